/*
 * Turns names from the UI description's constant maps into colours, font names, sizes and fonts
 * for painting. A missing constant throws CException, while a missing font is logged and replaced
 * by a default. The only state kept between calls is the table of resolved fonts inside FontAt,
 * which is shared by its callers and lasts until the program ends.
 */
#include "widgets/PresetBrowser/BrowserStyle.h"

#include "AFont.h"
#include "CException.h"
#include "CLog.h"
#include "graphics/ADrawable.h"
#include "DeclarativeUI/UIBuilderUtils.h"

#include <algorithm>
#include <map>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace BrowserStyle
{
namespace
{
const std::string& stringConstant (const SConstants& constants, const std::string& name)
{
    const auto found = constants.mStringConstants.find (name);
    if (found == constants.mStringConstants.end())
        throw CException ("Color constant is missing : " + name, __FILE__, __LINE__);
    return found->second;
}
} // namespace

juce::Colour GetColour (const SConstants& constants, const std::string& name)
{
    // The constant's value may itself mention other string constants, so they are replaced before
    // the text is parsed as a colour.
    const std::string text = SubstituteText (stringConstant (constants, name), constants.mStringConstants);
    return ADrawable::GetColorFromARGBString (text);
}

std::string GetFontName (const SConstants& constants, const std::string& name)
{
    return stringConstant (constants, name);
}

float GetSize (const SConstants& constants, const std::string& name)
{
    const auto found = constants.mDoubleConstants.find (name);
    if (found == constants.mDoubleConstants.end())
        throw CException ("Font size constant is missing : " + name, __FILE__, __LINE__);
    return static_cast<float> (found->second);
}

juce::Font FontAt (const std::string& name, float height)
{
    // The views paint every visible row with these fonts: look each name up once
    // (the font cache logs on every lookup of a font file), failures included.
    static std::map<std::string, juce::Font> resolved;
    auto found = resolved.find (name);
    if (found == resolved.end())
    {
        juce::Font font;
        try
        {
            font = CSingleton<AFont>::getInstance()->GetFont (name);
        }
        catch (const CException& e)
        {
            logger().buildLog ("gui", eLogWarning, "browser font ", name, " unavailable, default used: ", e.what());
        }
        // After a failure this stores the default font under the name, so later paints neither
        // retry nor log again.
        found = resolved.emplace (name, font).first;
    }
    // The cached font keeps its own height; the lower bound of 1 covers zero and negative heights.
    return found->second.withHeight (std::max (1.0f, height));
}

float RelativeToWidth (float pixels, int width)
{
    // For example, 12 pixels at width 600 give 0.02.
    return width > 0 ? pixels / static_cast<float> (width) : pixels;
}

} // namespace BrowserStyle
} // namespace JuceQuorvelLib
} // namespace Quorvel
