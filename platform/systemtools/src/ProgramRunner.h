#pragma once

#include <string>
#include <vector>

namespace Quorvel
{
namespace Platform
{
/** What became of one program run. */
struct ProgramResult
{
    /** True when the program was started (found, executable). */
    bool started = false;

    /** The program's exit status; 128 + the signal number when a signal ended
        it; -1 when it was not started. */
    int exitStatus = -1;

    /** Its standard output and standard error, interleaved as written, when
        captured; at most ProgramRunner::kMaxCapturedBytes are kept. */
    std::string output;

    /** Why the program could not be started or waited for; empty otherwise. */
    std::string error;

    /** Started and ended with status 0. */
    bool succeeded() const { return started && exitStatus == 0; }
};

/** Starts programs from argument vectors and waits for them. No shell is ever
    involved, so every argument reaches the program exactly as given, blanks,
    quotes and dollar signs included.
*/
class ProgramRunner
{
public:
    /** Where the program's standard output and error go. */
    enum class Output
    {
        capture, ///< into ProgramResult::output
        discard ///< to /dev/null; use it for programs that leave children behind
        ///< (a daemon would keep a capture pipe open and the run would not end)
    };

    static constexpr std::size_t kMaxCapturedBytes = 1u << 20;

    /** Runs arguments[0] with the whole vector as its argument list and waits
        for it to end. A program name without "/" is looked up on the search
        path (PATH), as a shell would; a name with "/" is used as it stands.
        Standard input is /dev/null; the environment is inherited. An empty
        vector, or a program that cannot be started, gives started false and the
        reason in error. Safe to call from several threads at once. */
    static ProgramResult Run (const std::vector<std::string>& arguments, Output output = Output::capture);

    /** The argument vector as one readable line, for log lines only (never to
        be handed to a shell): each argument quoted as a shell word where needed. */
    static std::string Describe (const std::vector<std::string>& arguments);
};

} // namespace Platform
} // namespace Quorvel
