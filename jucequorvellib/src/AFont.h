#pragma once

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
        loadable from the resources. Nothing is cached after a failure. */
    juce::Font GetFont (const std::string& name);

    /** Reads "fonts/" + name from the first resource folder that holds it. */
    juce::Font LoadFont (const std::string& name);

    /** Whether a font file of that name is cached. */
    bool IsLoaded (const std::string& name) const { return mLoadedFonts.count (name) != 0; }

private:
    std::map<std::string, juce::Font> mLoadedFonts;
    juce::StringArray mInstalledTypefaces;

    JUCE_DECLARE_NON_COPYABLE (AFont)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
