#include "widgets/controls/ComboboxIconItem.h"

namespace Quorvel
{
namespace JuceQuorvelLib
{
ComboboxIconItem::ComboboxIconItem (const std::string& text)
    : SmartComponent (text)
{
    SetText (text);
}

bool ComboboxIconItem::isHighlightedByMenu() const
{
    // The menu wraps the item in a custom component of its own, which knows the highlight.
    for (auto* parent = getParentComponent(); parent != nullptr; parent = parent->getParentComponent())
        if (auto* wrapper = dynamic_cast<juce::PopupMenu::CustomComponent*> (parent))
            return wrapper->isItemHighlighted();
    return false;
}

void ComboboxIconItem::cpaint (juce::Graphics& g) const
{
    g.setColour (isHighlightedByMenu() && ! mActive ? mHoverColour : GetBackgroundColor());
    g.fillRect (getLocalBounds());
    DrawText (g);
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
