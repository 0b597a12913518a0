/*
 * Fades a button out before showing it off. Launch sets the step count and starting alpha, then
 * timerCallback lowers the alpha and restarts the timer while steps remain.
 */
#include "widgets/controls/ButtonTimerReset.h"

#include "widgets/controls/ButtonControlled.h"

#include <algorithm>

namespace Quorvel
{
namespace JuceQuorvelLib
{
const std::string ButtonTimerReset::sTagAttribute_AutomaticReset_ms = "automatic-reset-ms";

ButtonTimerReset::ButtonTimerReset (ButtonControlled* button)
    : mButton (button)
{
}

ButtonTimerReset::~ButtonTimerReset()
{
    stopTimer();
}

void ButtonTimerReset::Launch()
{
    if (mButton == nullptr)
        return;
    stopTimer();
    mRemainingSteps = ResetSteps::Count (mResetMs);
    mStartAlpha = mButton->GetToggleState() ? 1.0f : 0.0f;
    mElapsedMs = 0;
    if (mResetMs < 1)
    {
        // The qualified call bypasses ButtonControlled's override, which would write the
        // parameter.
        mButton->Button::SetToggleState (false);
        return;
    }
    // A restarted fade begins opaque, whatever alpha an earlier one had reached.
    mButton->setAlpha (1.0f);
    mCurrentIntervalMs = ResetSteps::NextInterval (mResetMs, 0);
    startTimer (mCurrentIntervalMs);
}

void ButtonTimerReset::timerCallback()
{
    if (mButton == nullptr)
        return;
    stopTimer();
    mElapsedMs += mCurrentIntervalMs;
    const int steps = std::max (1, ResetSteps::Count (mResetMs));
    // With four steps from alpha 1 the ticks give 0.75, 0.5 and 0.25; the third is the first below
    // one half and switches the button off.
    const float alpha = static_cast<float> (mRemainingSteps - 1) * mStartAlpha / static_cast<float> (steps);
    mButton->setAlpha (alpha);
    if (mRemainingSteps >= 2)
    {
        // Steps of 10 ms until what is left of the delay is shorter.
        mCurrentIntervalMs = ResetSteps::NextInterval (mResetMs, mElapsedMs);
        startTimer (mCurrentIntervalMs);
        --mRemainingSteps;
    }
    if (alpha < 0.5f)
    {
        mButton->Button::SetToggleState (false);
        mButton->setAlpha (1.0f);
    }
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
