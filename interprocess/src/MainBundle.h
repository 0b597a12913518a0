#pragma once

#include <string>

namespace Quorvel
{
namespace IPC
{
/** The running program's resources: files shipped in the folder that holds
    its executable. */
class MainBundle
{
public:
    /** The folder that really holds the running executable, however it was
        started (through PATH, a symlink, a relative name); empty when it
        cannot be told. */
    static std::string GetFolder();

    /** The path of the resource name beside the executable; empty when no
        such file exists. */
    static std::string CopyResourcePath (const std::string& name);
};

} // namespace IPC
} // namespace Quorvel
