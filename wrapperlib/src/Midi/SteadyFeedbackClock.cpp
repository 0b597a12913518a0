/*
 * Takes time from a monotonic clock, so intervals between readings stay right when the system time
 * is changed.
 */
#include "Midi/SteadyFeedbackClock.h"

#include <thread>

namespace Quorvel::WrapperLib
{
IFeedbackClock::TimePoint SteadyFeedbackClock::now() const
{
    return std::chrono::steady_clock::now();
}

void SteadyFeedbackClock::pause (std::chrono::microseconds duration)
{
    std::this_thread::sleep_for (duration);
}

} // namespace Quorvel::WrapperLib
