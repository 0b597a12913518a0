/*
 * Moves layout items from their old places to new ones by elapsed time. TickAll drives every slide
 * with one clock reading; TickOne advances a slide, places its component and resets it when its
 * time is up. A reset slide stays in mSlides, idle, until none is running, and then the list is
 * cleared. A shrink stored by ResizeLayoutComponent is applied by a slide that runs out its time.
 */
#include "DeclarativeUI/LayoutSlides.h"

#include "DeclarativeUI/SmartComponent.h"

#include <algorithm>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace DeclarativeUI
{
void SlideInfo::reset()
{
    mStartX = mStartY = mEndX = mEndY = -1;
    mStep = -1;
    mIndex = -1;
    mElapsedMs = 0.0;
}

namespace
{
int interpolate (int start, int end, double elapsed, int durationMs)
{
    // A duration of zero or less is at its end at once.
    const double f = durationMs <= 0 ? 1.0 : elapsed / durationMs;
    // From 100 to 40 over 500 ms, 250 ms gives 70; 600 ms would give 28, which checkVal holds at
    // 40.
    return SlideInfo::checkVal (start, end, static_cast<int> (start + (end - start) * f));
}
} // namespace

int SlideInfo::computeX (int durationMs) const
{
    return interpolate (mStartX, mEndX, mElapsedMs, durationMs);
}

int SlideInfo::computeY (int durationMs) const
{
    return interpolate (mStartY, mEndY, mElapsedMs, durationMs);
}

int SlideInfo::checkVal (int start, int end, int value)
{
    return end >= start ? std::min (value, end) : std::max (value, end);
}

void LayoutSlides::TickOne (SlideInfo& slide, const AnimationClock::TimePoint& now,
                            const std::vector<Layout::SLayoutItem>& items, SmartComponent* layoutComponent)
{
    // Also true of a slide already reset, whose corners are all -1, so it stays finished on later
    // ticks.
    if (slide.mStartX == slide.mEndX && slide.mStartY == slide.mEndY)
    {
        slide.reset();
        return;
    }
    slide.mElapsedMs += static_cast<double> (AnimationClock::WholeMs (slide.mLastTick, now));
    slide.mLastTick = now;
    // The item list empties when an item is deleted: nothing is left to move.
    if (slide.mIndex < 0 || slide.mIndex >= static_cast<int> (items.size()))
    {
        slide.reset();
        return;
    }
    auto* component = items[static_cast<std::size_t> (slide.mIndex)].mComponent;
    component->setTopLeftPosition (slide.computeX (mDurationMs), slide.computeY (mDurationMs));
    component->repaint();
    // At exactly the duration the item is already at its end, but the slide finishes one tick
    // later.
    if (slide.mElapsedMs > mDurationMs || mDurationMs <= 0)
    {
        if (mPendingWidth != -1 && mPendingHeight != -1 && layoutComponent != nullptr)
        {
            layoutComponent->setSize (mPendingWidth, mPendingHeight);
            mPendingWidth = mPendingHeight = -1;
        }
        slide.reset();
    }
    else
        ++slide.mStep;
}

bool LayoutSlides::TickAll (const std::vector<Layout::SLayoutItem>& items, SmartComponent* layoutComponent)
{
    if (mSlides.empty())
        return false;
    const auto now = mClock.Now();
    bool running = false;
    for (std::size_t i = 0; i < mSlides.size(); ++i)
    {
        auto& slide = mSlides[i];
        // The first tick only starts the timing: zero time has elapsed, so the item is placed at
        // its start.
        if (slide.mLastTick == AnimationClock::TimePoint{})
            slide.mLastTick = now;
        TickOne (slide, now, items, layoutComponent);
        running = running || slide.mStep != -1;
    }
    if (running)
        return true;
    mSlides.clear();
    for (const auto& item : items)
        item.mComponent->applyRequiredVisibleStatus();
    return false;
}

// The pointer refers into mSlides and dangles once TickAll clears the list.
SlideInfo* LayoutSlides::RunningSlideOf (int index)
{
    for (auto& slide : mSlides)
        if (slide.mIndex == index && slide.mStep != -1)
            return &slide;
    return nullptr;
}

void LayoutSlides::ResizeLayoutComponent (SmartComponent* layoutComponent, int w, int h, bool guiLoading)
{
    if (layoutComponent == nullptr)
        return;
    // Both sides must hold or grow: 200 x 100 to 300 x 80 waits as a whole, width included.
    if (guiLoading || (w >= layoutComponent->getWidth() && h >= layoutComponent->getHeight()))
        layoutComponent->setSize (w, h);
    else
    {
        mPendingWidth = w;
        mPendingHeight = h;
    }
}

} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
