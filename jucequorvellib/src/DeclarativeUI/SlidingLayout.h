#pragma once

#include "DeclarativeUI/Layout.h"
#include "DeclarativeUI/LayoutSlides.h"

#include <juce_events/juce_events.h>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace DeclarativeUI
{
/** Base of the layouts whose items slide to their places: it holds the
    slides, runs them on its timer and keeps the layout component's shrink
    pending until they end. Where the items go is the derived layout's. */
class SlidingLayout : public Layout
    , public juce::Timer
{
public:
    using SlideInfo = DeclarativeUI::SlideInfo;

    ~SlidingLayout() override;

    void ChangeLayoutSize (int w, int h) override;

    void timerAction (SlideInfo& slide, const AnimationClock::TimePoint& now);
    void timerCallback() override;

    AnimationClock& GetClock() { return mSlideSet.mClock; }
    const std::vector<SlideInfo>& GetSlides() const { return mSlideSet.mSlides; }

protected:
    SlidingLayout (const std::string& name, const LayoutAttribute& attribute);

    /** Sets the duration and step count shared by all slides when an item has
        that name; false, changing nothing, when none has. */
    bool setSlideTiming (const std::string& name, int durationMs, int stepCount);

    /** Starts a slide; the timer restarts so that its first tick is one period away. */
    void addSlide (const SlideInfo& slide);

    LayoutSlides mSlideSet;
};

} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
