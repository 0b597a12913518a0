#pragma once

#include "DeclarativeUI/ISharedComponentsFactory.h"
#include "widgets/containers/TooltipManager.h"

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** Shows the fixed tooltip texts of components (their "tooltip" attribute) in
    a message manager's notification or in a bubble. Any click hides it; it
    comes back on the next entry or double click. */
class TextTooltipManager : public TooltipManager<DeclarativeUI::SmartComponent>
    , public DeclarativeUI::ITextTooltipRecorder
{
public:
    explicit TextTooltipManager (juce::Component* display)
        : TooltipManager (display)
    {
    }

    void RecordComponent (DeclarativeUI::SmartComponent* component, DeclarativeUI::SmartComponent* listened) override
    {
        TooltipManager::RecordComponent (component, listened);
    }

    void ShowTooltip (DeclarativeUI::SmartComponent* component) override;
    void onSmartComponentClicked (DeclarativeUI::SmartComponent* component, const juce::MouseEvent& event) override;
    void onSmartComponentDrag (DeclarativeUI::SmartComponent* component, const juce::MouseEvent& event) override;
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
