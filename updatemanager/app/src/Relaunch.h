#pragma once

#include <string>
#include <vector>

namespace Quorvel
{
namespace Updater
{
/** Hands the process over to the program that started the updater, once the
    update is installed: the process image is replaced, so the relaunched
    program keeps the updater's process id, environment and open terminal. */
class Relaunch
{
public:
    /** The program to start: the first argument, without one enclosing pair of
        double quotes (a caller may have quoted it for a shell). Empty when
        there are no arguments. */
    static std::string ProgramPath (const std::vector<std::string>& arguments);

    /** The argument vector the program receives: its path as ProgramPath
        gives it, then the other arguments exactly as given. */
    static std::vector<std::string> ArgumentVector (const std::vector<std::string>& arguments);

    /** The file descriptors open in this process now, in ascending order. */
    static std::vector<int> OpenDescriptors();

    /** Replaces the process image with the program (execv: no shell, no
        search of PATH). The descriptors the updater opened itself (its X
        connection, sockets, files) are closed on the way; those in inherited,
        which the process got from its caller, and the standard streams are
        passed on. Returns only when the program could not be started, with
        errno set. */
    static void Exec (const std::vector<std::string>& arguments, const std::vector<int>& inherited = {});
};

} // namespace Updater
} // namespace Quorvel
