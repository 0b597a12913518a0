#pragma once

#include <exception>
#include <type_traits>
#include <utility>

namespace Quorvel
{
namespace WrapperLib
{
/** The one barrier between the host and the plug-in's own code.

    A host is foreign code built without knowledge of our exceptions: one that
    unwinds out of a VST3 call terminates the host's whole process, with every
    other plug-in and the user's unsaved project. Every host-facing operation
    of the processor and the controller runs its body through run(), which
    logs whatever was thrown and answers the operation's failure value instead.

    Not for process(): logging may block, so the audio thread keeps its own
    handler, which only counts. */
class HostCallGuard
{
public:
    /** Answers body(), or failure (logged in category, naming operation) when
        body throws. */
    template <typename Body, typename Result = std::invoke_result_t<Body&>>
    static Result run (const char* category, const char* operation, std::invoke_result_t<Body&> failure,
                       Body&& body) noexcept
    {
        static_assert (std::is_nothrow_copy_constructible_v<Result>, "the failure value is handed back as is");
        try
        {
            return std::forward<Body> (body)();
        }
        catch (const std::exception& e)
        {
            report (category, operation, e.what());
        }
        catch (...)
        {
            report (category, operation, nullptr);
        }
        return failure;
    }

private:
    /** Logs the escaped exception; never throws itself. */
    static void report (const char* category, const char* operation, const char* what) noexcept;
};

} // namespace WrapperLib
} // namespace Quorvel
