#include "widgets/PresetBrowser/SmartSearchBar.h"

#include "DeclarativeUI/UIBuilderUtils.h"
#include "ValidChars.h"
#include "jucequorvellib/src/Preset/PresetData.h"

#include <algorithm>
#include <cstdlib>

namespace Quorvel
{
namespace JuceQuorvelLib
{
const std::string SmartSearchBar::sTagNode = "smartsearchbar";
const std::string SmartSearchBar::sTag_RefreshDelay = "refresh-delay";
const std::string SmartSearchBar::sSignal_UpdateResult = "SearchChanged";

SmartSearchBar::SmartSearchBar (const std::string& title, const TextBox::STextBoxAttribute& attributes)
    : TextBox (title, attributes)
{
    RegisterSignal (sSignal_UpdateResult, DeclarativeUI::e_void_void, &mSignalUpdateResult);
    GetEditor().addKeyListener (this);
    // What is typed here is matched against preset names: the same characters and length.
    SetInputRestrictions (PresetData::kNameMaxLength, valid_chars);
}

SmartSearchBar::~SmartSearchBar()
{
    stopTimer();
    GetEditor().removeKeyListener (this);
}

SmartSearchBar* SmartSearchBar::Create (const void* node, const std::string& title,
                                        const DeclarativeUI::SShared& shared)
{
    auto attributes = TextBox::GetTextBoxAttribute (node, shared);
    attributes.editable = true;
    // Read before the bar exists, so that a bad value leaves nothing behind.
    const auto* delay = AsXmlNode (node)->first_attribute (sTag_RefreshDelay.c_str());
    // A delay that is no number reads as 0, which the timer takes as its shortest period.
    const int waitingDelay =
        delay != nullptr ? ElementAttributes (AsXmlNode (node), title, shared).Leniently().Int (delay) : -1;
    auto* bar = new SmartSearchBar (title, attributes);
    if (delay != nullptr)
        bar->SetWaitingDelay (waitingDelay);
    return bar;
}

void SmartSearchBar::clearText()
{
    SetTextBoxText ("");
}

void SmartSearchBar::TextChanged()
{
    TextBox::TextChanged();
    mSignalUpdateResult();
}

bool SmartSearchBar::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    return keyPressed (key);
}

bool SmartSearchBar::keyPressed (const juce::KeyPress&)
{
    // Restarted before the editor handles the key, so the pause is measured from the last key.
    stopTimer();
    startTimer (std::max (1, mWaitingDelay));
    return false;
}

void SmartSearchBar::timerCallback()
{
    stopTimer();
    mSignalUpdateResult();
}

void SmartSearchBar::BoundsChanged()
{
    TextBox::BoundsChanged();
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
