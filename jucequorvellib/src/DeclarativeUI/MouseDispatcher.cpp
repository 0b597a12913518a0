/*
 * Passes mouse events received by one component, the mask, on to a list of target components.
 * Create looks up the mask and the targets by name, and the constructor registers the dispatcher
 * as a listener of the mask. Each event from the mask goes through byButton, which picks the
 * target type from the buttons held, and then through forEachTarget, which calls the matching
 * mouse method on the targets still alive. The mask pointer is dropped when the mask is deleted,
 * and forwarding ends there.
 */
#include "DeclarativeUI/MouseDispatcher.h"

#include "DeclarativeUI/SShared.h"
#include "DeclarativeUI/UIBuilderUtils.h"

#include "CException.h"
#include "xml/xml_tools.h"

#include <memory>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace DeclarativeUI
{
const std::string MouseDispatcher::sTagNode = "mouse_dispatcher";
const std::string MouseDispatcher::sTagAttribute_MaskName = "mask-name";
const std::string MouseDispatcher::sTagAttribute_EventTypeName = "event_type";

namespace
{
SmartComponent* findInTree (const SShared& shared, const std::string& name)
{
    // A missing root gives the same null as an unknown name; both callers turn it into an
    // exception that names the component.
    return shared.mRootComponent != nullptr ? shared.mRootComponent->GetChild (name, true, 0) : nullptr;
}
} // namespace

MouseDispatcher* MouseDispatcher::Create (const rapidxml::xml_node<char>* node, const std::string& title,
                                          const SShared& shared)
{
    const std::string maskName = RequiredAttributeText (node, sTagAttribute_MaskName);
    auto* mask = findInTree (shared, maskName);
    if (mask == nullptr)
        throw CException ("Maskcomponent " + maskName + " not found for MouseDispatcher " + title, "Create", __LINE__);

    // Held by a unique_ptr because reading the targets can throw: the dispatcher is then
    // destroyed, and its destructor takes it off the mask's listeners.
    auto dispatcher = std::make_unique<MouseDispatcher> (title, mask);
    GetDispatcherTargets (node, shared, *dispatcher);
    return dispatcher.release();
}

void MouseDispatcher::GetDispatcherTargets (const rapidxml::xml_node<char>* node, const SShared& shared,
                                            MouseDispatcher& dispatcher)
{
    for (auto* child = node->first_node(); child != nullptr; child = child->next_sibling())
    {
        // Built with its length, as rapidxml can be told to leave names without a terminating
        // zero.
        const std::string childName (child->name(), child->name_size());
        if (childName != "smartcomponent")
            throw CException ("[MOUSE DISPATCHER] Unknown node " + childName, "GetDispatcherTargets", __LINE__);
        const std::string title = RequiredAttributeText (child, "title");
        auto* target = findInTree (shared, title);
        if (target == nullptr)
            QUORVEL_THROW ("The MouseDispatcher target component " + title + " has not been found.");
        const std::string type = RequiredAttributeText (child, sTagAttribute_EventTypeName);
        // Only the exact text "right_click" selects the right button; any other text selects the
        // left one.
        dispatcher.addTarget (target, type == "right_click" ? kRightClick : kLeftClick);
    }
}

MouseDispatcher::MouseDispatcher (const std::string& name, SmartComponent* mask)
    : ISmartComponentListener (name)
    , mMaskComponent (mask)
{
    if (mMaskComponent != nullptr)
        mMaskComponent->AddListener (this);
}

MouseDispatcher::~MouseDispatcher()
{
    if (mMaskComponent != nullptr)
        mMaskComponent->RemoveListener (this);
}

// Targets are served in the order they were added. A component added once with each type follows
// both buttons, and one added twice with the same type gets each event twice.
void MouseDispatcher::addTarget (SmartComponent* target, kEventType type)
{
    mChildren.push_back ({target, type});
}

//==============================================================================
template <class Forward>
void MouseDispatcher::forEachTarget (kEventType type, Forward&& forward)
{
    // A target's handler may delete other targets (a rebuild, a closing panel):
    // each is checked just before its turn.
    for (std::size_t i = 0; i < mChildren.size(); ++i)
        if (mChildren[i].mEventType == type)
            if (auto* target = mChildren[i].mComponent.getComponent())
                forward (*target);
}

template <class Forward>
void MouseDispatcher::byButton (const juce::MouseEvent& event, Forward&& forward)
{
    // The right-button targets first, then the left-button ones.
    if (event.mods.isRightButtonDown())
        forward (kRightClick);
    // Not an "else": with both buttons held, the event is forwarded once for each type.
    if (event.mods.isLeftButtonDown())
        forward (kLeftClick);
}

// The target's own method is called directly with the event as received, so positions are not
// converted to the target's coordinates. The same holds for releases and drags.
void MouseDispatcher::onMouseDown (kEventType type, const juce::MouseEvent& event)
{
    forEachTarget (type, [&event] (SmartComponent& target)
                   { target.mouseDown (event); });
}

void MouseDispatcher::onMouseUp (kEventType type, const juce::MouseEvent& event)
{
    forEachTarget (type, [&event] (SmartComponent& target)
                   { target.mouseUp (event); });
}

void MouseDispatcher::onMouseDrag (kEventType type, const juce::MouseEvent& event)
{
    forEachTarget (type, [this, &event] (SmartComponent& target)
                   {
                       // The target comes to the front for its drag and takes the keyboard focus
                       // if it can. The mask is raised again after each target, or that target
                       // would stay above it and catch the mouse. The mask is tested each time
                       // because a drag handler may have led to its deletion.
                       target.toFront (true);
                       target.mouseDrag (event);
                       if (mMaskComponent != nullptr)
                           mMaskComponent->toFront (true); });
}

void MouseDispatcher::onSmartComponentClicked (SmartComponent*, const juce::MouseEvent& event)
{
    byButton (event, [this, &event] (kEventType type)
              { onMouseDown (type, event); });
}

// In a JUCE release event the modifiers still show the button that was let go, so byButton finds
// the same targets as for the press.
void MouseDispatcher::onSmartComponentReleased (SmartComponent*, const juce::MouseEvent& event)
{
    byButton (event, [this, &event] (kEventType type)
              { onMouseUp (type, event); });
}

void MouseDispatcher::onSmartComponentDrag (SmartComponent*, const juce::MouseEvent& event)
{
    byButton (event, [this, &event] (kEventType type)
              { onMouseDrag (type, event); });
}

void MouseDispatcher::onSmartComponentDeleted (SmartComponent* element)
{
    if (element != mMaskComponent)
        return;
    // Without this the destructor would call RemoveListener on a deleted component.
    mMaskComponent = nullptr;
    // This can happen while an event is being forwarded: forEachTarget reads the size again at
    // each step, so it stops after the current target.
    mChildren.clear();
}

} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
