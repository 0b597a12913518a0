#pragma once

#include "DeclarativeUI/ISmartComponentListener.h"
#include "DeclarativeUI/SmartComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <rapidxml/rapidxml.hpp>

#include <string>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace DeclarativeUI
{
struct SShared;

/** The "mouse_dispatcher" action: hands the clicks, releases and drags of one
    component on top (the mask) to the components under it, as if the user had
    used the mouse on them, each target following the right or the left button.
    The mask keeps the front after every forwarded drag, so it keeps receiving
    the mouse. Message thread only. */
class MouseDispatcher : public ISmartComponentListener
{
public:
    static const std::string sTagNode;
    static const std::string sTagAttribute_MaskName;
    static const std::string sTagAttribute_EventTypeName;

    enum kEventType
    {
        kRightClick = 0,
        kLeftClick = 1
    };

    /** Finds the mask and the targets in the component tree; throws CException
        when one is missing or a child element is not a "smartcomponent". The
        caller owns the result. */
    static MouseDispatcher* Create (const rapidxml::xml_node<char>* node, const std::string& title,
                                    const SShared& shared);
    /** Reads the element's "smartcomponent" children into the dispatcher's targets. */
    static void GetDispatcherTargets (const rapidxml::xml_node<char>* node, const SShared& shared,
                                      MouseDispatcher& dispatcher);

    /** Starts listening to the mask. */
    MouseDispatcher (const std::string& name, SmartComponent* mask);
    ~MouseDispatcher() override;

    void addTarget (SmartComponent* target, kEventType type);

    void onMouseDown (kEventType type, const juce::MouseEvent& event);
    void onMouseUp (kEventType type, const juce::MouseEvent& event);
    void onMouseDrag (kEventType type, const juce::MouseEvent& event);

    void onSmartComponentClicked (SmartComponent* element, const juce::MouseEvent& event) override;
    void onSmartComponentReleased (SmartComponent* element, const juce::MouseEvent& event) override;
    void onSmartComponentDrag (SmartComponent* element, const juce::MouseEvent& event) override;
    void onSmartComponentDeleted (SmartComponent* element) override;

    SmartComponent* GetMask() const { return mMaskComponent; }
    std::size_t GetTargetCount() const { return mChildren.size(); }

private:
    /** A target is watched, not owned: one deleted before the mask is skipped. */
    struct ChildrenDispatcher
    {
        juce::Component::SafePointer<SmartComponent> mComponent;
        kEventType mEventType;
    };

    template <class Forward>
    void forEachTarget (kEventType type, Forward&& forward);
    template <class Forward>
    void byButton (const juce::MouseEvent& event, Forward&& forward);

    SmartComponent* mMaskComponent;
    std::vector<ChildrenDispatcher> mChildren;

    JUCE_DECLARE_NON_COPYABLE (MouseDispatcher)
};

} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
