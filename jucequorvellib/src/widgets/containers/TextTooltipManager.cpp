/*
 * Sends a component's fixed tooltip text to the display, as a notification or as a bubble beside
 * the component, and makes a click hide it.
 */
#include "widgets/containers/TextTooltipManager.h"

namespace Quorvel
{
namespace JuceQuorvelLib
{
void TextTooltipManager::ShowTooltip (DeclarativeUI::SmartComponent* component)
{
    if (! mEnabled || mDisplay == nullptr || component == nullptr)
        return;
    const auto& text = component->GetTextTooltip();
    if (auto* manager = dynamic_cast<MessageManager*> (mDisplay))
        manager->ShowErrorNotif (text);
    else if (auto* bubble = dynamic_cast<Tooltip*> (mDisplay))
        bubble->Show (mCurrent, juce::String::fromUTF8 (text.c_str()));
}

void TextTooltipManager::onSmartComponentClicked (DeclarativeUI::SmartComponent*, const juce::MouseEvent&)
{
    Clean (kRefreshMs);
}

// With no body, a drag cannot restart the refresh timer that the preceding click stopped, as the
// base version would.
void TextTooltipManager::onSmartComponentDrag (DeclarativeUI::SmartComponent*, const juce::MouseEvent&)
{
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
