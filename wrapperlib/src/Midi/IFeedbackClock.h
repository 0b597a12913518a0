#pragma once

#include <chrono>

namespace Quorvel::WrapperLib
{
/** Time as the feedback manager needs it: the steady clock for the window that
    follows a hardware move, and the pause that paces the SysEx stream. Tests give
    a manual clock so that both are exact and nothing sleeps. */
class IFeedbackClock
{
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    virtual ~IFeedbackClock() = default;

    virtual TimePoint now() const = 0;

    /** Blocks the calling thread for about the given time. */
    virtual void pause (std::chrono::microseconds duration) = 0;
};

} // namespace Quorvel::WrapperLib
