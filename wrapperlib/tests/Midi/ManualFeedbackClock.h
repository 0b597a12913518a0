#pragma once

#include "Midi/IFeedbackClock.h"

#include <memory>
#include <vector>

namespace Quorvel::WrapperLib::Testing
{
/** A clock that only moves when told to, or by the pauses it is asked for;
    records each pause so tests can check the pacing without sleeping. */
class ManualFeedbackClock : public IFeedbackClock
{
public:
    struct State
    {
        TimePoint now = TimePoint (std::chrono::seconds (1000));
        std::vector<std::chrono::microseconds> pauses;
    };

    ManualFeedbackClock()
        : mState (std::make_shared<State>())
    {
    }

    std::shared_ptr<State> state() const { return mState; }

    TimePoint now() const override { return mState->now; }

    void pause (std::chrono::microseconds duration) override
    {
        mState->pauses.push_back (duration);
        mState->now += duration;
    }

private:
    std::shared_ptr<State> mState;
};

} // namespace Quorvel::WrapperLib::Testing
