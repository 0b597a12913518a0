#include "AFont.h"

#include "CException.h"
#include "CLog.h"
#include "Resources.h"

#include <ft2build.h>
#include <freetype/freetype.h>

#include <fstream>
#include <iterator>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace
{
/** Whether FreeType can open the bytes as a font face. JUCE hands font bytes to
    FreeType without checking the result, and crashes on bytes that are not a
    font, so a broken file is refused here first. */
bool isReadableFont (const std::vector<char>& bytes)
{
    FT_Library library = nullptr;
    if (FT_Init_FreeType (&library) != 0)
        return false;
    FT_Face face = nullptr;
    const bool readable = FT_New_Memory_Face (library, reinterpret_cast<const FT_Byte*> (bytes.data()),
                                              static_cast<FT_Long> (bytes.size()), 0, &face)
        == 0;
    if (face != nullptr)
        FT_Done_Face (face);
    FT_Done_FreeType (library);
    return readable;
}
} // namespace

AFont::AFont()
    : mInstalledTypefaces (juce::Font::findAllTypefaceNames())
{
}

AFont::~AFont() = default;

juce::Font AFont::GetFont (const std::string& name)
{
    auto installed = mIsInstalled.find (name);
    if (installed == mIsInstalled.end())
        installed =
            mIsInstalled.emplace (name, SInstalled{mInstalledTypefaces.contains (juce::String (name), false)}).first;
    if (installed->second.installed)
        return juce::Font (juce::String (name), juce::Font().getHeight(), juce::Font::plain);

    logger().buildLog ("gui", eLogInfo, "Font ", name, " not available on the system");

    const auto cached = mLoadedFonts.find (name);
    if (cached != mLoadedFonts.end())
        return cached->second;

    // A failure is not remembered: a font file installed meanwhile is found
    // by the next request, which logs its own search again.
    juce::Font font = LoadFont (name);
    mLoadedFonts.emplace (name, font);
    return font;
}

void AFont::ForgetLookups()
{
    for (auto entry = mIsInstalled.begin(); entry != mIsInstalled.end();)
        entry = entry->second.kept ? std::next (entry) : mIsInstalled.erase (entry);
}

void AFont::KeepLookups()
{
    for (auto& [name, installed] : mIsInstalled)
        installed.kept = true;
}

juce::Font AFont::LoadFont (const std::string& name)
{
    const std::string relative = "fonts/" + name;
    std::string folder;
    if (! CSingleton<Resources>::getInstance()->GetAbsoluteFolder (relative, folder, true))
        QUORVEL_THROW ("Font " + name + " not existing on folder fonts/");

    const std::string path = folder + relative;
    std::ifstream file (path, std::ios::binary);
    if (! file)
        QUORVEL_THROW ("Failed to open file " + path);

    file.seekg (0, std::ios::end);
    const std::streamoff size = file.tellg();
    file.seekg (0, std::ios::beg);
    std::vector<char> bytes (size > 0 ? static_cast<std::size_t> (size) : 0);
    if (size <= 0 || ! file.read (bytes.data(), size))
        QUORVEL_THROW ("Failed to open file " + path);

    if (! isReadableFont (bytes))
        QUORVEL_THROW ("Failed to open file " + path);

    auto typeface = juce::Typeface::createSystemTypefaceFor (bytes.data(), bytes.size());
    // A file FreeType cannot read still gives a typeface, but one without a name.
    if (typeface == nullptr || typeface->getName().isEmpty())
        QUORVEL_THROW ("Failed to open file " + path);
    return juce::Font (typeface);
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
