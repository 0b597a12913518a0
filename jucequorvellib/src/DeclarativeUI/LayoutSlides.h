#pragma once

#include "DeclarativeUI/AnimationClock.h"
#include "DeclarativeUI/Layout.h"

#include <cstdint>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace DeclarativeUI
{
/** One item sliding from where it stood to its new top-left corner. */
struct SlideInfo
{
    std::int32_t mStartX = -1, mStartY = -1, mEndX = -1, mEndY = -1;
    /** Ticks done; -1 once the slide has finished. */
    std::int32_t mStep = -1;
    /** Position of the moved item in the layout's items. */
    std::int32_t mIndex = -1;
    AnimationClock::TimePoint mLastTick{};
    double mElapsedMs = 0.0;

    void reset();
    int computeX (int durationMs) const;
    int computeY (int durationMs) const;
    /** value kept from passing end in the direction of travel. */
    static int checkVal (int start, int end, int value);
};

/** The slides of an animated layout or a component animator, with the
    layout component's pending shrink. The position of a slide follows the time
    elapsed, counted in whole milliseconds on each tick, not the tick count. */
class LayoutSlides
{
public:
    std::vector<SlideInfo> mSlides;
    std::int32_t mDurationMs = 500;
    std::int32_t mStepCount = 10;
    std::int32_t mPendingWidth = -1;
    std::int32_t mPendingHeight = -1;
    AnimationClock mClock;

    /** One tick of one slide; it does nothing once the item list has gone. */
    void TickOne (SlideInfo& slide, const AnimationClock::TimePoint& now, const std::vector<Layout::SLayoutItem>& items,
                  SmartComponent* layoutComponent);
    /** One tick of all slides; false once all have finished and been removed,
        the items then showing their requested visibility. */
    bool TickAll (const std::vector<Layout::SLayoutItem>& items, SmartComponent* layoutComponent);
    /** The running slide of the item at index, or null. */
    SlideInfo* RunningSlideOf (int index);
    /** Sets the layout component's size at once when it grows (or while the GUI loads); a shrink waits as the
        pending size until the slides end. */
    void ResizeLayoutComponent (SmartComponent* layoutComponent, int w, int h, bool guiLoading);
};

} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
