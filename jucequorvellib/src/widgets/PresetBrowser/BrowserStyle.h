#pragma once

#include "SConstants.h"

#include <juce_graphics/juce_graphics.h>

#include <string>

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** The named constants the browser views take their look from instead of
    attributes, so that one place of the UI description restyles the whole
    browser. Lookups throw CException naming the missing constant. */
namespace BrowserStyle
{
/** A string constant holding hexadecimal ARGB text, string constants substituted
    into its name first; throws "Color constant is missing : " + name. */
juce::Colour GetColour (const SConstants& constants, const std::string& name);

/** A string constant read as it is (a font name); throws the colour message, as
    the font is part of the same colour-and-font style set. */
std::string GetFontName (const SConstants& constants, const std::string& name);

/** A double constant; throws "Font size constant is missing : " + name. */
float GetSize (const SConstants& constants, const std::string& name);

/** The named font at a point height. A font that cannot be found falls back to
    the toolkit's default: painting never throws. */
juce::Font FontAt (const std::string& name, float height);

/** A size in pixels at the width the view had when it was loaded, turned into a
    fraction of that width; the size itself when the width is not positive. */
float RelativeToWidth (float pixels, int width);
} // namespace BrowserStyle

} // namespace JuceQuorvelLib
} // namespace Quorvel
