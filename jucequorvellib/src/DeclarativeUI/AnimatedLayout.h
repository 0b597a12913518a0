#pragma once

#include "DeclarativeUI/SlidingLayout.h"

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace DeclarativeUI
{
/** A layout whose re-layouts slide: a moved item takes its new size at once
    and slides to its new place over a fixed duration. The layout component
    grows at once but shrinks only when a slide ends; tied to a tabbed group, the
    page being hidden stays on screen until the slides are over. */
class AnimatedLayout : public SlidingLayout
{
public:
    static const std::string sTagNode;

    /** Throws CException for element errors and for children other than "smartcomponent". */
    static AnimatedLayout* Create (const rapidxml::xml_node<char>* node, const std::string& name, const SShared& shared);

    AnimatedLayout (const std::string& name, const LayoutAttribute& attribute);

    /** Sets the duration and step count shared by all slides when an item has that name. */
    void SetSlideInfo (const std::string& name, int durationMs, int stepCount);

    bool onSmartComponentSetVisible (SmartComponent* component, bool visible) override;
    void ResizeLayout (SmartComponent* component) override;
    void ChangeBounds (SmartComponent* component, int x, int y, int w, int h) override;

    int GetDurationMs() const { return mSlideSet.mDurationMs; }
};

} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
