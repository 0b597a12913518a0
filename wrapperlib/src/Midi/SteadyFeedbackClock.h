#pragma once

#include "Midi/IFeedbackClock.h"

namespace Quorvel::WrapperLib
{
/** The real clock: std::chrono::steady_clock and a sleep of the calling thread. */
class SteadyFeedbackClock : public IFeedbackClock
{
public:
    TimePoint now() const override;
    void pause (std::chrono::microseconds duration) override;
};

} // namespace Quorvel::WrapperLib
