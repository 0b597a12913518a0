#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Quorvel
{
namespace TestSupport
{
/** How a child process ended and what it wrote. */
struct ChildResult
{
    /** The exit code; -1 when the child did not exit normally. */
    int exitCode = -1;
    /** The signal that ended the child; 0 when it exited. */
    int signal = 0;
    /** Standard output and standard error, interleaved as written. */
    std::string output;

    bool succeeded() const { return signal == 0 && exitCode == 0; }

    /** "exit code 3" or "signal 11 (Segmentation fault)", then the output. */
    std::string describe() const;
};

/** Runs body in a forked copy of this process, so that a crash, a hang cut by
    the test's timeout or a module that cannot be unloaded stays out of the test
    runner. The child's exit code is what body answers. Call it before the test
    starts threads of its own: only the calling thread lives on in the child. */
ChildResult RunInChildProcess (const std::function<int()>& body);

/** Starts a program with an argument vector (never through a shell), the
    current environment changed by environment (an empty value unsets the
    variable) and waits for it. */
ChildResult RunProgram (const std::vector<std::string>& arguments,
                        const std::map<std::string, std::string>& environment = {});

} // namespace TestSupport
} // namespace Quorvel
