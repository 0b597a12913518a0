#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** A typing filter that drops a fixed set of characters (those a file name
    may not hold) and keeps the editor within a maximum length. */
class RemoveCharactersFilter : public juce::TextEditor::InputFilter
{
public:
    /** maxLength 0 or less: no limit. */
    RemoveCharactersFilter (const juce::String& charactersToRemove, int maxLength);

    juce::String filterNewText (juce::TextEditor& editor, const juce::String& newText) override;

private:
    juce::String mCharactersToRemove;
    int mMaxLength;

    JUCE_DECLARE_NON_COPYABLE (RemoveCharactersFilter)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
