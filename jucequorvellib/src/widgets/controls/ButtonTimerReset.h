#pragma once

#include "widgets/controls/ResetSteps.h"

#include <juce_events/juce_events.h>

#include <string>

namespace Quorvel
{
namespace JuceQuorvelLib
{
class ButtonControlled;

/** The timed reset of a parameter button: when its parameter goes off, the
    button fades out in 10 ms steps (the last may be shorter) and shows off once
    its alpha falls below one half. A delay below 1 ms switches it off at once.
    Message thread only. */
class ButtonTimerReset : public juce::Timer
{
public:
    static const std::string sTagAttribute_AutomaticReset_ms;

    /** The longest step of the fade. */
    static constexpr int kStepMs = ResetSteps::kStepMs;

    explicit ButtonTimerReset (ButtonControlled* button);
    ~ButtonTimerReset() override;

    void SetResetMs (int ms) { mResetMs = ms; }
    int GetResetMs() const { return mResetMs; }

    /** Starts the fade over from the button's state. */
    void Launch();
    void Stop() { stopTimer(); }

    void timerCallback() override;

    int GetRemainingSteps() const { return mRemainingSteps; }

private:
    ButtonControlled* mButton;
    int mResetMs = 0;
    int mRemainingSteps = 0;
    float mStartAlpha = 0.0f;
    /** The time the steps run so far covered, so that the last one ends the delay. */
    int mElapsedMs = 0;
    int mCurrentIntervalMs = 0;

    JUCE_DECLARE_NON_COPYABLE (ButtonTimerReset)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
