#pragma once

#include "DeclarativeUI/SmartComponent.h"

#include <string>

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** A drawn entry of a combobox's pop-up: the item text on a background that
    shows the hover colour while the menu highlights the entry. */
class ComboboxIconItem : public DeclarativeUI::SmartComponent
{
public:
    explicit ComboboxIconItem (const std::string& text);

    /** The entry of the parameter's current item keeps its own background. */
    void SetActive (bool active) { mActive = active; }
    bool IsActive() const { return mActive; }

    void cpaint (juce::Graphics& g) const override;

private:
    bool isHighlightedByMenu() const;

    bool mActive = false;

    JUCE_DECLARE_NON_COPYABLE (ComboboxIconItem)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
