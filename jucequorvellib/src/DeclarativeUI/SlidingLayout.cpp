/*
 * Animates a layout's items from a timer: addSlide queues a slide and starts the timer, each
 * timerCallback lets mSlideSet advance the items, and the timer stops once TickAll answers false.
 */
#include "DeclarativeUI/SlidingLayout.h"

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace DeclarativeUI
{
SlidingLayout::SlidingLayout (const std::string& name, const LayoutAttribute& attribute)
    : Layout (name, attribute)
{
}

SlidingLayout::~SlidingLayout()
{
    // Stopped before the slides are cleared, so no further tick is due on a layout being
    // destroyed.
    stopTimer();
    mSlideSet.mSlides.clear();
}

bool SlidingLayout::setSlideTiming (const std::string& name, int durationMs, int stepCount)
{
    // An unknown name leaves the slide set's timing as it was.
    if (getComponentIndexFromName (name) < 0)
        return false;
    mSlideSet.mDurationMs = durationMs;
    mSlideSet.mStepCount = stepCount;
    return true;
}

void SlidingLayout::addSlide (const SlideInfo& slide)
{
    // The timer rests while the list grows, then restarts.
    stopTimer();
    mSlideSet.mSlides.push_back (slide);
    startTimer (1);
}

void SlidingLayout::ChangeLayoutSize (int w, int h)
{
    mSlideSet.ResizeLayoutComponent (mLayoutComponent, w, h, mAllGUILoading);
}

void SlidingLayout::timerAction (SlideInfo& slide, const AnimationClock::TimePoint& now)
{
    mSlideSet.TickOne (slide, now, mItems, mLayoutComponent);
}

void SlidingLayout::timerCallback()
{
    if (mSlideSet.mSlides.empty())
        return;
    if (! mSlideSet.TickAll (mItems, mLayoutComponent))
        stopTimer();
}

} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
