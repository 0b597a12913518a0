/*
 * Moves the items of a layout back and forth between two places each time the "animate" slot is
 * called. The slot runs AnimateLayout, which has stackItems compute the rectangles and calls
 * StartAnimate with them. StartAnimate picks the direction from where the item stands, or turns
 * round a slide that is still running. The places come from the XML through SetSlideInfo, as
 * fractions of the layout component's size.
 */
#include "DeclarativeUI/ComponentAnimator.h"
#include "DeclarativeUI/UIBuilderUtils.h"

#include "DeclarativeUI/SShared.h"
#include "DeclarativeUI/SmartComponent.h"

#include "CException.h"
#include "math/ArithmeticExpression.h"

#include <cstdlib>
#include <memory>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace DeclarativeUI
{
const std::string ComponentAnimator::sTagNode = "component-animator";
const std::string ComponentAnimator::sSlot_Animate = "animate";

namespace
{

float position (const rapidxml::xml_node<char>* node, const char* name, const SShared& shared)
{
    const auto* attribute = node->first_attribute (name);
    return attribute == nullptr ? 0.0f
                                : static_cast<float> (ArithmeticExpression (attribute->value()).evaluate (shared.mDoubleConstants));
}
} // namespace

ComponentAnimator* ComponentAnimator::Create (const rapidxml::xml_node<char>* node, const std::string& name,
                                              const SShared& shared)
{
    auto animator = std::make_unique<ComponentAnimator> (name, GetLayoutAttribute (node, name, shared));
    for (auto* child = node->first_node(); child != nullptr; child = child->next_sibling())
    {
        if (child->type() != rapidxml::node_element)
            continue;
        const std::string childName = child->name();
        if (childName != "smartcomponent")
            throw CException ("[ComponentAnimator] Unknown node " + childName, "Create", __LINE__);
        const float initialX = position (child, "initial-pos-x", shared);
        const float initialY = position (child, "initial-pos-y", shared);
        const float finalX = position (child, "final-pos-x", shared);
        const float finalY = position (child, "final-pos-y", shared);
        const auto* title = child->first_attribute ("title");
        const auto* time = child->first_attribute ("time-ms");
        const auto* steps = child->first_attribute ("nb-step");
        // Without a title and both timing values the positions read above are dropped and the item
        // gets no entry.
        if (title != nullptr && time != nullptr && steps != nullptr)
        {
            const auto read = ElementAttributes (child, shared).Leniently();
            animator->SetSlideInfo (title->value(), read.Int (time), read.Int (steps), initialX, initialY, finalX,
                                    finalY);
        }
    }
    return animator.release();
}

ComponentAnimator::ComponentAnimator (const std::string& name, const LayoutAttribute& attribute)
    : SlidingLayout (name, attribute)
{
    // The items follow their parent's resizes proportionally.
    for (auto& item : mItems)
        item.mComponent->SetResizing (true);
    RegisterSlot (sSlot_Animate, std::function<void()> ([this]
                                                        { AnimateLayout (nullptr); }));
}

void ComponentAnimator::SetSlideInfo (const std::string& name, int durationMs, int stepCount, float initialX,
                                      float initialY, float finalX, float finalY)
{
    // Positions are stored only when setSlideTiming accepts the name; StartAnimate treats an item
    // without them differently.
    if (setSlideTiming (name, durationMs, stepCount))
        mSlidePositions[name] = {initialX, initialY, finalX, finalY};
}

void ComponentAnimator::AnimateLayout (SmartComponent*)
{
    if (mLayoutComponent == nullptr)
        return;
    // The component's current size is used for both directions, so the animation works within the
    // area it has.
    stackItems (mLayoutComponent->getWidth(), mLayoutComponent->getHeight(),
                [this] (SmartComponent* c, int x, int y, int w, int h)
                { StartAnimate (c, x, y, w, h); });
}

void ComponentAnimator::StartAnimate (SmartComponent* component, int x, int y, int w, int h)
{
    const std::string name = component->getName().toStdString();
    const int index = getComponentIndexFromName (name);
    const auto positions = mSlidePositions.find (name);
    component->setSize (w, h);
    // A call during a slide reverses it. The ends swap and the elapsed time is mirrored: 100 ms
    // into a 300 ms slide becomes 200 ms into the way back. At an even pace that is the same
    // point, so the item turns without a jump.
    if (auto* running = mSlideSet.RunningSlideOf (index))
    {
        std::swap (running->mStartX, running->mEndX);
        std::swap (running->mStartY, running->mEndY);
        running->mElapsedMs = mSlideSet.mDurationMs - running->mElapsedMs;
        return;
    }
    SlideInfo slide;
    slide.mStep = 0;
    slide.mIndex = index;
    // With no stored positions, the item slides from where it is to its stacked place.
    if (positions == mSlidePositions.end())
    {
        slide.mStartX = component->getX();
        slide.mStartY = component->getY();
        slide.mEndX = x;
        slide.mEndY = y;
    }
    else
    {
        const float W = static_cast<float> (mLayoutComponent != nullptr ? mLayoutComponent->getWidth() : 0);
        const float H = static_cast<float> (mLayoutComponent != nullptr ? mLayoutComponent->getHeight() : 0);
        const auto& p = positions->second;
        const float ix = p[0] * W, iy = p[1] * H, fx = p[2] * W, fy = p[3] * H;
        const float cx = static_cast<float> (component->getX()), cy = static_cast<float> (component->getY());
        // Within 10 pixels of the initial place on both axes, the item goes to the final one; from
        // anywhere else it goes to the initial one. With initial x 0 and final x 200 on the same
        // row, an item at x 6 slides from 0 to 200, and one at x 90 starts from 200 and slides to
        // 0. The tolerance absorbs rounding and small shifts.
        const bool nearInitial = ix - 10.0f <= cx && cx <= ix + 10.0f && iy - 10.0f <= cy && cy <= iy + 10.0f;
        slide.mStartX = static_cast<int> (nearInitial ? ix : fx);
        slide.mStartY = static_cast<int> (nearInitial ? iy : fy);
        slide.mEndX = static_cast<int> (nearInitial ? fx : ix);
        slide.mEndY = static_cast<int> (nearInitial ? fy : iy);
    }
    // This comes after setSize, so an item that needs no slide still takes its new size.
    if (index < 0 || (component->getX() == slide.mEndX && component->getY() == slide.mEndY))
        return;
    addSlide (slide);
}

// Visibility changes never start a slide here. With a tabbed group, hiding a visible item is
// refused so that it stays on screen for now.
bool ComponentAnimator::onSmartComponentSetVisible (SmartComponent* component, bool visible)
{
    if (! mListenComps || mTabbedGroup == nullptr)
        return true;
    return visible || ! component->isVisible();
}

// Both totals report the component's present size instead of a sum over the items, and 0 when
// there is no component.
int ComponentAnimator::getLayoutTotalHeight() const
{
    return mLayoutComponent != nullptr ? mLayoutComponent->getHeight() : 0;
}

int ComponentAnimator::getLayoutTotalWidth() const
{
    return mLayoutComponent != nullptr ? mLayoutComponent->getWidth() : 0;
}

} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
