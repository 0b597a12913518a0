/*
 * Turns a re-layout into slides. Without a tabbed group, a visibility change makes
 * onSmartComponentSetVisible run ResizeLayout, which has stackItems work out the item rectangles
 * and pass them to ChangeBounds. That either places the item at once or hands a slide to addSlide.
 * Create builds the layout and its slide timing from XML.
 */
#include "DeclarativeUI/AnimatedLayout.h"
#include "DeclarativeUI/UIBuilderUtils.h"

#include "DeclarativeUI/SmartComponent.h"

#include "CException.h"

#include <cstdlib>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace DeclarativeUI
{
const std::string AnimatedLayout::sTagNode = "animated-layout";

// The unique_ptr frees the layout if a bad child throws; on success the caller owns the result.
AnimatedLayout* AnimatedLayout::Create (const rapidxml::xml_node<char>* node, const std::string& name,
                                        const SShared& shared)
{
    auto layout = std::make_unique<AnimatedLayout> (name, GetLayoutAttribute (node, name, shared));
    for (auto* child = node->first_node(); child != nullptr; child = child->next_sibling())
    {
        if (child->type() != rapidxml::node_element)
            continue;
        const std::string childName = child->name();
        if (childName != "smartcomponent")
            throw CException ("[LAYOUT] Unknown node " + childName, "Create", __LINE__);
        const auto* title = child->first_attribute ("title");
        const auto* time = child->first_attribute ("time-ms");
        const auto* steps = child->first_attribute ("nb-step");
        // A child that lacks one of the three attributes is skipped without an error.
        if (title != nullptr && time != nullptr && steps != nullptr)
        {
            const auto read = ElementAttributes (child, shared).Leniently();
            layout->SetSlideInfo (title->value(), read.Int (time), read.Int (steps));
        }
    }
    return layout.release();
}

AnimatedLayout::AnimatedLayout (const std::string& name, const LayoutAttribute& attribute)
    : SlidingLayout (name, attribute)
{
}

void AnimatedLayout::SetSlideInfo (const std::string& name, int durationMs, int stepCount)
{
    setSlideTiming (name, durationMs, stepCount);
}

bool AnimatedLayout::onSmartComponentSetVisible (SmartComponent* component, bool visible)
{
    // While mListenComps is off, a visibility change goes through without a re-layout.
    if (! mListenComps)
        return true;
    if (mTabbedGroup == nullptr)
    {
        ResizeLayout (component);
        return true;
    }
    // The page being hidden stays on screen until the slides end.
    return visible || ! component->isVisible();
}

void AnimatedLayout::ResizeLayout (SmartComponent*)
{
    if (mLayoutComponent == nullptr)
        return;
    // Only the stacking direction uses the total of the layout; the other one keeps the
    // component's current size.
    const bool row = mHorizontal;
    const int W = row ? getLayoutTotalWidth() : mLayoutComponent->getWidth();
    const int H = row ? mLayoutComponent->getHeight() : getLayoutTotalHeight();
    stackItems (W, H, [this] (SmartComponent* c, int x, int y, int w, int h)
                { ChangeBounds (c, x, y, w, h); });
}

void AnimatedLayout::ChangeBounds (SmartComponent* component, int x, int y, int w, int h)
{
    if (component->getBounds() == juce::Rectangle<int> (x, y, w, h))
        return;
    const int index = getComponentIndexFromName (component->getName().toStdString());
    // Index 0 or below, a hidden item and a GUI that is still loading all skip the slide and take
    // the new bounds at once.
    if (index <= 0 || ! component->isVisible() || mAllGUILoading)
    {
        component->setBounds (x, y, w, h);
        return;
    }
    // setSize leaves the top-left corner alone, so the start read below is still the old place: an
    // item at y 40 bound for y 100 slides from 40 to 100.
    component->setSize (w, h);
    SlideInfo slide;
    slide.mStartX = component->getX();
    slide.mStartY = component->getY();
    slide.mEndX = x;
    slide.mEndY = y;
    slide.mStep = 0;
    slide.mIndex = index;
    addSlide (slide);
}

} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
