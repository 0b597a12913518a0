#pragma once

#include "DeclarativeUI/IViewControlled.h"
#include "DeclarativeUI/SShared.h"
#include "widgets/containers/TooltipManager.h"

namespace Quorvel
{
namespace JuceQuorvelLib
{
class MessageManagerControlled;

/** Shows "name: value" of the parameter of the control under the mouse in a
    message manager's notification, refreshed every 50 ms while the mouse stays
    on it or drags it. With a parameter-bound message manager it hands the
    watching to it instead (the plug-in side then composes the text). Acts only
    on bindings whose parameter tooltip is on. */
class ParamTooltipManager : public TooltipManager<DeclarativeUI::IViewControlled>
{
public:
    explicit ParamTooltipManager (juce::Component* display)
        : TooltipManager (display)
    {
    }

    void ShowTooltip (DeclarativeUI::IViewControlled* binding) override;
    void onSmartComponentDrag (DeclarativeUI::SmartComponent* component, const juce::MouseEvent& event) override;
    void onSmartComponentEntry (DeclarativeUI::SmartComponent* component, const juce::MouseEvent& event) override;
    void onSmartComponentExit (DeclarativeUI::SmartComponent* component, const juce::MouseEvent& event) override;
    virtual void onSmartComponentMouseMove (DeclarativeUI::SmartComponent* component,
                                            const juce::MouseEvent& event) override;

    /** The watch step: hands the control's binding to the controlled message manager. */
    void UpdateParamToWatch (MessageManagerControlled* display, DeclarativeUI::SmartComponent* component);

private:
    MessageManagerControlled* controlledDisplay() const;
};

struct SParameterAttribute;

/** What a parameter-bound widget's Create does last: it records itself (with
    its binding) in the build's parameter tooltip manager, when the build has
    one and the element keeps its parameter tooltip ("param-tooltip", on by
    default). Widgets that show no parameter tooltip simply never call it. */
void RecordParamTooltip (const DeclarativeUI::SShared& shared, const SParameterAttribute& parameters,
                         DeclarativeUI::SmartComponent& widget, DeclarativeUI::IViewControlled& binding);

} // namespace JuceQuorvelLib
} // namespace Quorvel
