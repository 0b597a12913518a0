#pragma once

#include "widgets/controls/ResetSteps.h"

#include <juce_events/juce_events.h>

namespace Quorvel
{
namespace JuceQuorvelLib
{
class Slider;

/** Glides a released slider back to its parameter's reset value in steps of
    kAutomaticResetStep_ms, the last step being the remainder of the reset
    time, so the whole glide lasts the time the UI XML asked for.

    The glide is one host edit of its own: it begins when the glide starts and
    ends with the last step, or when the glide is cut short (a new press, the
    slider going away), so that a host recording automation sees a closed
    gesture. Message thread only. */
class TimerReset : private juce::Timer
{
public:
    static constexpr int kAutomaticResetStep_ms = ResetSteps::kStepMs;

    explicit TimerReset (Slider* slider)
        : mSlider (slider)
    {
    }
    ~TimerReset() override;

    /** Starts a glide from the slider's current value; without a reset time nothing. */
    void launchTimer();
    /** Ends a running glide where it is (its edit is closed). */
    void Stop();

    void SetResetMs (int milliseconds) { mResetMs = milliseconds; }
    int GetResetMs() const { return mResetMs; }
    bool IsGliding() const { return isTimerRunning(); }
    /** The wait before the next step, 0 when idle. */
    int GetStepInterval() const { return getTimerInterval(); }

    /** One step of the glide; public so that tests can step it without waiting. */
    void timerCallback() override;

private:
    void endEdit();

    Slider* mSlider;
    int mResetMs = 0;
    int mStepsLeft = 0;
    float mStartValue = 0.0f;
    bool mEditing = false;

    JUCE_DECLARE_NON_COPYABLE (TimerReset)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
