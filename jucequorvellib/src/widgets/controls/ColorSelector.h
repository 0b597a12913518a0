#pragma once

#include "DeclarativeUI/Signals.h"

#include <juce_gui_extra/juce_gui_extra.h>

#include <string>
#include <utility>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace DeclarativeUI
{
class SmartComponent;
}

/** The designer's colour window: a picker that edits a list of named colours.
    Every change writes the whole list to "color.txt" in the Desktop folder of
    the home folder (nowhere when that folder is missing) and emits
    "ColorChanged". Backspace and Space step through the list. Message thread only. */
class ColorSelector : public juce::DocumentWindow
    , public DeclarativeUI::Signals
    , public juce::ChangeListener
{
public:
    static const std::string sSignal_ColorChanged;

    /** Connects "ColorChanged" to the target's "UpdateOnColorChanged" when a
        target is given; throws CException when that fails. */
    explicit ColorSelector (DeclarativeUI::SmartComponent* target);
    ~ColorSelector() override;

    /** Shows the entry being edited in the title and the picker. */
    void Update();
    /** Writes the list; an unwritable file is skipped silently. */
    void SaveColorInFile() const;
    /** Where the list goes: "~/Desktop/" with HOME for the "~" when it is set,
        then "/color.txt". */
    static std::string ColourFilePath();

    bool keyStateChanged (bool isKeyDown) override;
    void closeButtonPressed() override { setVisible (false); }
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    juce::ColourSelector mPicker;
    std::vector<std::pair<juce::Colour, std::string>> mColours;
    std::int32_t mCurrentIndex = -1;

    /** Moves the index by delta, wrapping around the list, and shows the entry. */
    void SelectRelative (int delta);

private:
    DeclarativeUI::SignalOf<void()> mColorChanged;

    JUCE_DECLARE_NON_COPYABLE (ColorSelector)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
