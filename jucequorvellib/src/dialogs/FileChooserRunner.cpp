/*
 * Blocks on the toolkit's file or folder chooser and hands back the full path picked, or an empty
 * string when nothing was picked.
 */
#include "dialogs/FileChooserRunner.h"

namespace Quorvel
{
namespace JuceQuorvelLib
{
std::string FileChooserRunner::Choose (const std::string& title, const juce::File& startFolder,
                                       const std::string& pattern, bool directory)
{
#if JUCE_MODAL_LOOPS_PERMITTED
    // The last argument asks for the native chooser; the UTF-8 conversions keep non-ASCII titles
    // and patterns intact.
    juce::FileChooser chooser (juce::String::fromUTF8 (title.c_str()), startFolder,
                               juce::String::fromUTF8 (pattern.c_str()), true);
    const bool chosen = directory ? chooser.browseForDirectory() : chooser.browseForFileToOpen();
    return chosen ? chooser.getResult().getFullPathName().toStdString() : std::string();
#else
    juce::ignoreUnused (title, startFolder, pattern, directory);
    jassertfalse; // the widgets need a synchronous chooser
    return {};
#endif
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
