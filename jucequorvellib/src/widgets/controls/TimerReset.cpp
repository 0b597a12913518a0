#include "widgets/controls/TimerReset.h"

#include "widgets/controls/Slider.h"

namespace Quorvel
{
namespace JuceQuorvelLib
{
TimerReset::~TimerReset()
{
    stopTimer();
    // The slider is going away with us: nothing may be written any more, only
    // the host's gesture closed.
    endEdit();
}

void TimerReset::launchTimer()
{
    if (mSlider == nullptr)
        return;
    Stop();
    mStepsLeft = ResetSteps::Count (mResetMs);
    mStartValue = mSlider->GetValue (0);
    if (mResetMs <= 0)
        return;
    mSlider->BeginEdit();
    mEditing = true;
    startTimer (ResetSteps::NextInterval (mResetMs, 0));
}

void TimerReset::Stop()
{
    stopTimer();
    endEdit();
}

void TimerReset::endEdit()
{
    if (! mEditing)
        return;
    mEditing = false;
    if (mSlider != nullptr)
        mSlider->EndEdit();
}

void TimerReset::timerCallback()
{
    if (mSlider == nullptr)
        return;
    stopTimer();
    const int steps = ResetSteps::Count (mResetMs);
    if (steps <= 0 || mStepsLeft <= 0)
    {
        endEdit();
        return;
    }
    const float reset = mSlider->GetResetViewValue();
    // The last step writes the reset value itself, free of rounding.
    const float value = mStepsLeft <= 1 ? reset
                                        : reset
            + static_cast<float> (mStepsLeft - 1) * (mStartValue - reset) / static_cast<float> (steps);
    mSlider->SetValue (value);
    if (mStepsLeft >= 2)
    {
        --mStepsLeft;
        // Every step lasts the step time except the last, which takes what is
        // left of the reset time.
        startTimer (ResetSteps::NextInterval (mResetMs, kAutomaticResetStep_ms * (steps - mStepsLeft)));
        return;
    }
    mStepsLeft = 0;
    endEdit();
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
