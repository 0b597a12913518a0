#pragma once

#include "CException.h"
#include "CSingleton.h"

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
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
        loadable from the resources. Nothing of a failure is kept: the next
        request searches the resource folders again. */
    juce::Font GetFont (const std::string& name);

    /** Forgets whether the names looked up are installed typefaces, except
        those kept by KeepLookups; the loaded fonts stay. */
    void ForgetLookups();

    /** Makes ForgetLookups keep the names looked up so far: a process that
        builds many trees from files naming arbitrary fonts (a fuzzer) looks up
        the fonts every tree asks for once, and forgets only what each file
        added. */
    void KeepLookups();

    /** Reads "fonts/" + name from the first resource folder that holds it. */
    juce::Font LoadFont (const std::string& name);

    /** Whether a font file of that name is cached. */
    bool IsLoaded (const std::string& name) const { return mLoadedFonts.count (name) != 0; }

private:
    struct SInstalled
    {
        bool installed = false;
        bool kept = false;
    };

    std::map<std::string, juce::Font, std::less<>> mLoadedFonts;
    /** Whether a name asked for is one of mInstalledTypefaces, which does not
        change while the instance lives; as many as the names the UI files
        use, fewer after ForgetLookups. */
    std::map<std::string, SInstalled, std::less<>> mIsInstalled;
    juce::StringArray mInstalledTypefaces;

    JUCE_DECLARE_NON_COPYABLE (AFont)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
