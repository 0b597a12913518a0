#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace Quorvel
{
namespace TestSupport
{
/** How long a test waits, unless it says otherwise, for what another thread or
    process does. Generous, because a loaded machine or a sanitizer build may
    be many times slower than a quiet one; well below ctest's time-out, so a
    hang fails its own check with its own message. */
constexpr std::chrono::milliseconds kWaitLimit{30000};

/** Runs step() until condition() holds or timeout has passed, and answers
    condition(): something that came true during the last step still counts.
    The one deadline loop of the tests; waitUntil() and the message-loop pumps
    are built on it. Header-only, so that programs that link no test library
    (the real-host scenarios) wait the same way. */
inline bool pollUntil (const std::function<bool()>& condition, const std::function<void()>& step,
                       std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (! condition())
    {
        if (std::chrono::steady_clock::now() >= deadline)
            return condition();
        step();
    }
    return true;
}

/** Sleeps briefly between checks until condition() holds or timeout has
    passed; answers condition(). For work of another thread or process. */
inline bool waitUntil (const std::function<bool()>& condition, std::chrono::milliseconds timeout = kWaitLimit)
{
    return pollUntil (
        condition, []
        { std::this_thread::sleep_for (std::chrono::milliseconds (2)); },
        timeout);
}

} // namespace TestSupport
} // namespace Quorvel
