#include "widgets/controls/ClickAndDragSelector.h"

#include "DeclarativeUI/UIBuilderUtils.h"
#include "widgets/controls/Button.h"
#include "widgets/controls/Slider.h"

#include "CException.h"
#include "CLog.h"
#include "xml/xml_tools.h"

#include <algorithm>
#include <map>

namespace Quorvel
{
namespace JuceQuorvelLib
{
using namespace DeclarativeUI;

const std::string ClickAndDragSelector::sTagNode = "click_and_drag_selector";

namespace
{
using Node = rapidxml::xml_node<char>;

bool isVerticalStyle (int style)
{
    return style == Slider::kVerticalFader || style == Slider::kVerticalBar || style == Slider::kVerticalFaderAndBar
        || style == Slider::kDraggableIcon;
}

bool isHorizontalStyle (int style)
{
    return style == Slider::kHorizontalFader || style == Slider::kHorizontalBar
        || style == Slider::kHorizontalFaderAndBar;
}

/** The slider a component belongs to: itself, or the slider whose part it is
    (the value editor of a draggable number). */
Slider* sliderOf (juce::Component* component)
{
    for (; component != nullptr; component = component->getParentComponent())
        if (auto* slider = dynamic_cast<Slider*> (component))
            return slider;
    return nullptr;
}
} // namespace

ClickAndDragSelector* ClickAndDragSelector::Create (const Node* node, const std::string& name, const SShared& shared)
{
    std::map<std::string, std::string> constants = shared.mStringConstants;

    const auto* parentName = node->first_attribute ("parent-name");
    check_required_attribute (parentName, __FILE__, __LINE__, "parent-name", std::string());
    const std::string parentTitle = SubstituteText (AttributeText (parentName), constants);
    SmartComponent* parent =
        shared.mRootComponent != nullptr ? shared.mRootComponent->GetChild (parentTitle, true, 0) : nullptr;
    if (parent == nullptr)
        QUORVEL_THROW ("Parentcomponent " + parentTitle + " not found for ClickAndDragSelector " + name);

    auto selector = std::make_unique<ClickAndDragSelector> (name, parent);
    // An element without an "array" child is its own single item.
    const Node* items = node->first_node ("array");
    for (const auto& [aliases, item] : ReplaceNodeGetListOfAliasMap (items != nullptr ? items : node, shared))
    {
        UpdateAliasMap (aliases, constants);
        for (const auto* child = item->first_node ("children"); child != nullptr;
             child = child->next_sibling ("children"))
        {
            const auto* component = child->first_attribute ("component");
            check_required_attribute (component, __FILE__, __LINE__, "component", std::string());
            const std::string childName = SubstituteText (AttributeText (component), constants);
            auto* watched = parent->GetChild (childName, true, 0);
            if (watched == nullptr)
                QUORVEL_THROW ("Child component " + childName + " not found for ClickAndDragSelector " + name);
            selector->AddChild (watched);
        }
    }
    return selector.release();
}

ClickAndDragSelector::ClickAndDragSelector (const std::string& name, SmartComponent* parent)
    : ISmartComponentListener (name)
    , mParent (parent)
{
}

ClickAndDragSelector::~ClickAndDragSelector()
{
    endSweptEdit();
    for (auto* child : mChildren)
        child->RemoveListener (this);
}

void ClickAndDragSelector::AddChild (SmartComponent* child)
{
    jassert (child != nullptr);
    if (child == nullptr)
        return;
    // Only a child that tells of its press at once can start a sweep before the pointer moves on.
    if (! child->IsTriggerOnMouseDown())
        QUORVEL_THROW ("Button " + child->getName().toStdString()
                       + " should be trigonmousedown to be used on ClickAndDragSelector");
    mChildren.push_back (child);
    child->AddListener (this);
}

void ClickAndDragSelector::endSweptEdit()
{
    if (auto* swept = mSwept.getComponent())
        swept->EndPressEdit();
    mSwept = nullptr;
}

void ClickAndDragSelector::onSmartComponentClicked (SmartComponent* element, const juce::MouseEvent&)
{
    if (element == nullptr)
        return;
    if (auto* button = dynamic_cast<Button*> (element))
    {
        // A gesture whose release never reached the selector leaves nothing open for this one.
        endSweptEdit();
        mTargetValue = button->GetToggleState() ? 1.0f : 0.0f;
        logger().buildLog ("gui", eLogDebug, "Click on button ", element->getName().toStdString(),
                           " on the ClickAndDragSelector : ", mTargetValue);
        return;
    }
    if (auto* slider = dynamic_cast<Slider*> (element))
    {
        // The sweep presses the sliders it passes; those presses arrive here too
        // and must not end the edit they have just begun.
        if (slider != mSwept.getComponent())
            endSweptEdit();
        slider->SetOwnDragSuppressed (false);
        slider->SetPressKeepsCursor (true);
        mTargetValue = slider->GetValue (0);
        logger().buildLog ("gui", eLogDebug, "Click on slider ", element->getName().toStdString(),
                           " on the ClickAndDragSelector : ", mTargetValue);
    }
}

Slider* ClickAndDragSelector::findTarget (Slider& pressed, juce::Component* underPointer,
                                          const juce::MouseEvent& e) const
{
    if (auto* slider = dynamic_cast<Slider*> (underPointer))
        return slider;
    // Off the row of sliders the probe keeps the press's row (or column), so
    // that the sweep's height does not matter. The sweep's own parent is asked
    // first: a top level that is not on screen yet finds nothing.
    const auto probeIn = [&] (juce::Component& space) -> Slider*
    {
        const auto press = e.getEventRelativeTo (&space).getMouseDownPosition();
        juce::Point<int> probe;
        const int style = pressed.GetStyle();
        if (isVerticalStyle (style))
            probe = {press.x + e.getDistanceFromDragStartX(), press.y};
        else if (isHorizontalStyle (style))
            probe = {press.x, press.y + e.getDistanceFromDragStartY()};
        return sliderOf (space.getComponentAt (probe));
    };
    if (auto* found = probeIn (*mParent))
        return found;
    auto* top = pressed.getTopLevelComponent();
    return top != nullptr && top != mParent ? probeIn (*top) : nullptr;
}

void ClickAndDragSelector::onSmartComponentDrag (SmartComponent* element, const juce::MouseEvent& e)
{
    // Without a parent (a watched child went away) or a press seen, there is no sweep.
    if (element == nullptr || mParent == nullptr || mTargetValue < 0.0f)
        return;
    const auto atPointer = mParent->getLocalPoint (element, e.getEventRelativeTo (element).getPosition());
    auto* under = mParent->getComponentAt (atPointer);

    if (auto* button = dynamic_cast<Button*> (under))
    {
        const bool target = mTargetValue > 0.0f;
        if (button->GetToggleState() != target)
        {
            logger().buildLog ("gui", eLogInfo, "Drag on button ", element->getName().toStdString(), "->",
                               button->getName().toStdString(), " on the ClickAndDragSelector : ", mTargetValue);
            // A parameter button writes its parameter with its state.
            button->SetToggleState (target);
        }
    }

    auto* pressed = dynamic_cast<Slider*> (element);
    if (pressed == nullptr)
        return;
    auto* target = findTarget (*pressed, under, e);
    if (target == nullptr)
        return;

    if (target != pressed && ! mActive)
    {
        mActive = true;
        pressed->SetOwnDragSuppressed (true);
        pressed->mouseExit (e);
        // The pressed slider's own edit ends here: from now on only the slider
        // under the sweep has one open.
        pressed->EndPressEdit();
    }
    if (! mActive)
        return;
    if (target != mSwept.getComponent())
    {
        endSweptEdit();
        // The pressed slider, once left, is ended as soon as the sweep leaves it again.
        if (target != pressed)
            pressed->EndPressEdit();
    }
    mSwept = target;
    target->SetOwnDragSuppressed (true);
    target->SetPressKeepsCursor (false);
    target->mouseDown (e);
}

void ClickAndDragSelector::onSmartComponentReleased (SmartComponent* element, const juce::MouseEvent&)
{
    endSweptEdit();
    if (auto* pressed = dynamic_cast<Slider*> (element))
        pressed->SetOwnDragSuppressed (false);
    mTargetValue = -1.0f;
    mActive = false;
}

void ClickAndDragSelector::onSmartComponentDeleted (SmartComponent* element)
{
    if (element == mSwept.getComponent())
        mSwept = nullptr;
    mParent = nullptr;
    for (auto* child : mChildren)
        if (child != element)
            child->RemoveListener (this);
    mChildren.clear();
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
