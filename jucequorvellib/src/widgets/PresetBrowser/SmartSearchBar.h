#pragma once

#include "widgets/controls/TextBox.h"

#include <string>

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** The text field that narrows the result list to presets whose name holds the
    text. Only the characters of preset names are accepted, at most as many as a
    preset name may have. "SearchChanged" is announced whenever the stored text
    changes and once more after the user has stopped typing for the refresh delay,
    so a listener that waits for the pause re-filters once per burst of keys.
    Message thread only. */
class SmartSearchBar : public TextBox
    , public juce::Timer
    , public juce::KeyListener
{
public:
    static const std::string sTagNode;
    static const std::string sTag_RefreshDelay;
    static const std::string sSignal_UpdateResult;
    static constexpr int kDefaultDelay = 250;

    SmartSearchBar (const std::string& title, const TextBox::STextBoxAttribute& attributes);
    ~SmartSearchBar() override;

    /** Always editable, whatever the element says; "refresh-delay" in milliseconds
        (text that is not a number reads as 0). */
    static SmartSearchBar* Create (const void* node, const std::string& title, const DeclarativeUI::SShared& shared);

    /** Applies from the next key press. */
    void SetWaitingDelay (int milliseconds) { mWaitingDelay = milliseconds; }
    int GetWaitingDelay() const { return mWaitingDelay; }
    void clearText();

    void TextChanged() override;
    bool keyPressed (const juce::KeyPress& key, juce::Component* originatingComponent) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void timerCallback() override;
    void BoundsChanged() override;

private:
    int mWaitingDelay = kDefaultDelay;
    DeclarativeUI::SignalOf<void()> mSignalUpdateResult;

    JUCE_DECLARE_NON_COPYABLE (SmartSearchBar)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
