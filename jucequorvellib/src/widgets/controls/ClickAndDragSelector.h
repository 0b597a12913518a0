#pragma once

#include "DeclarativeUI/ISmartComponentListener.h"
#include "DeclarativeUI/SShared.h"
#include "DeclarativeUI/SmartComponent.h"

#include <rapidxml/rapidxml.hpp>

#include <string>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
class Slider;

/** Lets the user press one of a group of buttons and sliders and sweep the
    pointer across the others ("click_and_drag_selector"): buttons passed take
    the state the pressed one took, sliders passed jump to the pointer (a curve
    drawn across a row of faders).

    Each slider the sweep presses begins an edit of its own; the selector ends
    it when the sweep moves on and at the release, so that at any time at most
    one edit of the group is open and a host recording automation sees closed
    gestures. Owns no component and draws nothing. Message thread only. */
class ClickAndDragSelector : public DeclarativeUI::ISmartComponentListener
{
public:
    static const std::string sTagNode;

    /** Builds the selector of a "click_and_drag_selector" element; the caller
        owns it. Throws CException for a configuration error. */
    static ClickAndDragSelector* Create (const rapidxml::xml_node<char>* node, const std::string& name,
                                         const DeclarativeUI::SShared& shared);

    /** parent is the coordinate space of the sweep; not owned. */
    ClickAndDragSelector (const std::string& name, DeclarativeUI::SmartComponent* parent);
    ~ClickAndDragSelector() override;

    /** Watches one more child; throws CException unless it triggers on mouse down. */
    void AddChild (DeclarativeUI::SmartComponent* child);

    void onSmartComponentClicked (DeclarativeUI::SmartComponent* element, const juce::MouseEvent& e) override;
    void onSmartComponentReleased (DeclarativeUI::SmartComponent* element, const juce::MouseEvent& e) override;
    void onSmartComponentDrag (DeclarativeUI::SmartComponent* element, const juce::MouseEvent& e) override;
    void onSmartComponentDeleted (DeclarativeUI::SmartComponent* element) override;

    const std::vector<DeclarativeUI::SmartComponent*>& GetChildren() const { return mChildren; }
    DeclarativeUI::SmartComponent* GetParent() const { return mParent; }
    /** The state or value the pressed child took; -1 between gestures. */
    float GetTargetValue() const { return mTargetValue; }
    /** Whether the current sweep has left the pressed slider. */
    bool IsActive() const { return mActive; }

private:
    /** The slider the sweep would press for a drag of pressed, null when none. */
    Slider* findTarget (Slider& pressed, juce::Component* underPointer, const juce::MouseEvent& e) const;
    /** Ends the edit of the slider the sweep pressed last, if it is still open. */
    void endSweptEdit();

    DeclarativeUI::SmartComponent* mParent;
    std::vector<DeclarativeUI::SmartComponent*> mChildren;
    bool mActive = false;
    float mTargetValue = -1.0f;
    /** The slider under the sweep: it may be one the selector does not watch,
        so it is held weakly. */
    juce::Component::SafePointer<Slider> mSwept;

    JUCE_DECLARE_NON_COPYABLE (ClickAndDragSelector)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
