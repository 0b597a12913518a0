#include "widgets/controls/TimerReset.h"

#include "widgets/controls/Slider.h"

#include <algorithm>
#include <cmath>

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

int TimerReset::totalSteps() const
{
    return static_cast<int> (std::ceil (static_cast<float> (mResetMs) / static_cast<float> (kAutomaticResetStep_ms)));
}

void TimerReset::launchTimer()
{
    if (mSlider == nullptr)
        return;
    Stop();
    mStepsLeft = totalSteps();
    mStartValue = mSlider->GetValue (0);
    if (mResetMs <= 0)
        return;
    mSlider->BeginEdit();
    mEditing = true;
    startTimer (std::min (mResetMs, kAutomaticResetStep_ms));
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
    const int steps = totalSteps();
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
        const int elapsed = kAutomaticResetStep_ms * (steps - mStepsLeft);
        startTimer (std::max (1, std::min (mResetMs - elapsed, kAutomaticResetStep_ms)));
        return;
    }
    mStepsLeft = 0;
    endEdit();
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
