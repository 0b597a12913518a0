#pragma once

#include "CException.h"
#include "CSingleton.h"

#include <juce_graphics/juce_graphics.h>

#include <map>
#include <string>

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** Fonts by name: the family name of an installed typeface, or the file name of
    a font shipped in the "fonts/" folder of the resources, loaded once and kept
    for the life of the instance. */
class AFont : public CSingleton<AFont>
{
public:
    /** Enumerates the installed typefaces, which is slow, once. */
    AFont();
    virtual ~AFont();

    /** The font of that name; throws CException when it is neither installed nor
        loadable from the resources. A failure is remembered, and thrown again
        without a new search, until ForgetLookups. */
    juce::Font GetFont (const std::string& name);

    /** Forgets the names looked up and the fonts that could not be loaded (the
        loaded ones stay), so that the next GetFont of a failed name searches
        the resource folders again. The UI builder calls it as a build starts,
        since a build may add folders: a build searches each font once,
        whatever the number of elements that name it. */
    void ForgetLookups()
    {
        mFailures.clear();
        mIsInstalled.clear();
    }

    /** Reads "fonts/" + name from the first resource folder that holds it. */
    juce::Font LoadFont (const std::string& name);

    /** Whether a font file of that name is cached. */
    bool IsLoaded (const std::string& name) const { return mLoadedFonts.count (name) != 0; }

private:
    std::map<std::string, juce::Font, std::less<>> mLoadedFonts;
    std::map<std::string, CException, std::less<>> mFailures;
    /** Whether a name asked for is one of mInstalledTypefaces, which does not
        change while the instance lives; bounded by ForgetLookups. */
    std::map<std::string, bool, std::less<>> mIsInstalled;
    juce::StringArray mInstalledTypefaces;

    JUCE_DECLARE_NON_COPYABLE (AFont)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
