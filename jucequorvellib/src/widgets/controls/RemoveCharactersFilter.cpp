#include "widgets/controls/RemoveCharactersFilter.h"

namespace Quorvel
{
namespace JuceQuorvelLib
{
RemoveCharactersFilter::RemoveCharactersFilter (const juce::String& charactersToRemove, int maxLength)
    : mCharactersToRemove (charactersToRemove)
    , mMaxLength (maxLength)
{
}

juce::String RemoveCharactersFilter::filterNewText (juce::TextEditor& editor, const juce::String& newText)
{
    juce::String result = newText;
    if (mCharactersToRemove.isNotEmpty())
        result = result.removeCharacters (mCharactersToRemove);
    if (mMaxLength > 0)
    {
        // What the new text may add: the limit less what stays of the editor's content.
        const int room = mMaxLength - (editor.getTotalNumChars() - editor.getHighlightedRegion().getLength());
        result = room <= 0 ? juce::String() : result.substring (0, room);
    }
    return result;
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
