#pragma once

#include <string>
#include <vector>

namespace Quorvel
{
namespace TestSupport
{
/** A stand-in program for tests: a small /bin/sh script written into a folder
    that records the argument vector of every call, exactly as the program
    received it, then runs an optional shell snippet and ends with a chosen
    exit status. It shows what a program started by the code under test was
    really given (a path with blanks, quotes or "$" arriving as one argument).
*/
class RecordingProgram
{
public:
    /** Writes the executable script folder/name. body is shell text run after
        the arguments are recorded (its positional parameters are the program's
        arguments), before the program exits with exitStatus. Throws
        std::runtime_error when the script cannot be written. */
    RecordingProgram (const std::string& folder, const std::string& name, int exitStatus = 0,
                      const std::string& body = {});

    /** The script's absolute path. */
    const std::string& path() const { return mPath; }

    /** The argument vectors of the calls so far (without the program name), oldest first. */
    std::vector<std::vector<std::string>> calls() const;

    /** The arguments of the last call; empty when there was none. */
    std::vector<std::string> lastCall() const;

    RecordingProgram (const RecordingProgram&) = delete;
    RecordingProgram& operator= (const RecordingProgram&) = delete;

private:
    std::string mPath;
    std::string mRecordPath;
};

} // namespace TestSupport
} // namespace Quorvel
