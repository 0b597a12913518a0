/*
 * Keeps the user interface's colours in two maps, one of fixed names and one of skins with their
 * styles, and parses colour texts from XML. The constructor fills the fixed names, SetColour
 * replaces their values, and AddSkin fills the skins. AddSkin passes each attribute through
 * GetColorFromAttribute, which substitutes constants, to GetColorFromString, which tries colour
 * names before hexadecimal numbers. A lookup by fixed name falls back to red, whereas a lookup by
 * skin and style throws, so a skin must be added before its styles are asked for.
 */
#include "AColour.h"

#include "SConstants.h"

#include "CException.h"
#include "CLog.h"
#include "stlutils.h"

#include <stdexcept>

namespace Quorvel
{
namespace JuceQuorvelLib
{
const std::string AColour::sTagNode_Colour = "colour";
const juce::Colour AColour::sDefaultColour = juce::Colours::transparentWhite;

const std::string AColour::sComboBoxText = "combobox-text";
const std::string AColour::sComboBoxBg = "combobox-bg";
const std::string AColour::sPopupMenuBg = "popupmenu-bg";
const std::string AColour::sPopupMenuActiveBg = "popupmenu-active-bg";
const std::string AColour::sPopupMenuText = "popupmenu-text";
const std::string AColour::sPopupMenuActiveText = "popupmenu-active-text";
const std::string AColour::sLabelPassive = "label-passive";
const std::string AColour::sLabelActiveBlue = "label-active-blue";
const std::string AColour::sLabelActiveOrange = "label-active-orange";
const std::string AColour::sBackgroundDarkBlue = "bg-darkblue";
const std::string AColour::sFlinde2DarkGrey = "flinde-darkgrey";
const std::string AColour::sFlinde2Grey = "flinde-grey";
const std::string AColour::sFlinde2Blue = "flinde-blue";
const std::string AColour::sSmartComponentDefaultText = "sc-default-text";
const std::string AColour::sSmartComponentHover = "sc-hover";
const std::string AColour::sWindowBg = "window-bg";
const std::string AColour::sWindowTitleText = "window-title-text";
const std::string AColour::sWindowTitleTextInactive = "window-title-text-inactive";
const std::string AColour::sWindowTitleBg = "window-title-bg";

namespace
{
// The mask keeps the low 32 bits, so "1FF112233" gives 0xFF112233. Reading stops at a bad
// character, so "12zz56" gives 0x12, and a number beyond 64 bits throws std::out_of_range.
std::uint32_t readHexNumber (const std::string& text)
{
    // std::stoull skips leading blanks, accepts "0x" in base 16 and stops at
    // the first character that is not a digit; it throws when there is none.
    return static_cast<std::uint32_t> (std::stoull (text, nullptr, 16) & 0xFFFFFFFFull);
}

// The copy goes by value_size because rapidxml can be told to leave values unterminated. A missing
// attribute and an empty one both give an empty string, so callers that must tell them apart test
// the pointer first.
std::string attributeValue (const rapidxml::xml_attribute<char>* attribute)
{
    return attribute == nullptr ? std::string() : std::string (attribute->value(), attribute->value_size());
}
} // namespace

AColour::AColour()
{
    // Values are AARRGGBB; sSmartComponentHover has alpha 00 and is therefore fully transparent.
    // This is the one place that inserts into mColours, so a new named colour needs an entry here
    // before GetColour or SetColour will know it.
    const std::pair<const std::string*, std::uint32_t> defaults[] = {
        {&sComboBoxText, 0xFFFFFFFF}, {&sComboBoxBg, 0xFF050505}, {&sPopupMenuBg, 0xFF2A2F39}, {&sPopupMenuActiveBg, 0xFFD3D3D3}, {&sPopupMenuText, 0xFFD3D3D3}, {&sPopupMenuActiveText, 0xFF2A2F39}, {&sLabelPassive, 0xFF7AACDE}, {&sLabelActiveBlue, 0xFFBFDFFF}, {&sLabelActiveOrange, 0xFFFF9900}, {&sBackgroundDarkBlue, 0xFF0F1D2A}, {&sFlinde2DarkGrey, 0xFF1A1A1A}, {&sFlinde2Grey, 0xFFD1D1D1}, {&sFlinde2Blue, 0xFF008FF7}, {&sSmartComponentDefaultText, 0xFF000000}, {&sSmartComponentHover, 0x00FFFFFF}, {&sWindowBg, 0xFF2B2B2B}, {&sWindowTitleText, 0xFFB3B3B3}, {&sWindowTitleTextInactive, 0xFFB3B3B3}, {&sWindowTitleBg, 0xFF2B2B2B}};
    for (const auto& [name, argb] : defaults)
        mColours.emplace (*name, juce::Colour (argb));
}

AColour::~AColour() = default;

juce::Colour AColour::GetColour (const std::string& name) const
{
    const auto found = mColours.find (name);
    if (found == mColours.end())
    {
        logger().buildLog ("gui", eLogError, QUORVEL_HERE, "Colour ", name, " not found.");
        return juce::Colour (0xFFFF0000);
    }
    return found->second;
}

juce::Colour AColour::GetColour (const std::string& skin, const std::string& style) const
{
    const auto foundSkin = mSkins.find (skin);
    // AddSkin creates a skin only when it reaches a named style, so a skin element without styles
    // ends up here as unknown.
    if (foundSkin == mSkins.end() || foundSkin->second.empty())
        QUORVEL_THROW ("This skin doesn't exist");
    const auto foundStyle = foundSkin->second.find (style);
    if (foundStyle == foundSkin->second.end())
        QUORVEL_THROW ("This font style doesn't exist");
    return foundStyle->second;
}

void AColour::SetColour (const std::string& name, const juce::Colour& colour)
{
    // Searches rather than using operator[], which would add an entry for a misspelt name.
    const auto found = mColours.find (name);
    if (found == mColours.end())
        QUORVEL_THROW ("Colour " + name + " not defined.");
    found->second = colour;
}

void AColour::AddSkin (const rapidxml::xml_node<char>* node, const SConstants& constants)
{
    if (node == nullptr)
        return;
    const std::string skin = attributeValue (node->first_attribute ("name"));
    // The first child is picked by name but next_sibling() takes none, so later siblings are read
    // as styles whatever their element name. If one of them throws, the styles read before it stay
    // stored.
    for (const auto* style = node->first_node ("style"); style != nullptr; style = style->next_sibling())
    {
        const auto* name = style->first_attribute ("name");
        if (name == nullptr)
            QUORVEL_THROW ("Attribute (name) required not defined in style of skin " + skin);
        // The entry exists before its colour is read, so a malformed colour
        // leaves it with the colour it held.
        auto& colour = mSkins[skin].emplace (attributeValue (name), juce::Colour (0x00000000u)).first->second;
        // emplace leaves an existing entry alone, so this assignment is what lets a repeated style
        // take the newest colour.
        colour = GetColorFromAttribute (style->first_attribute ("color"), constants);
    }
}

juce::Colour AColour::GetColorFromAttribute (const rapidxml::xml_attribute<char>* attribute,
                                             const SConstants& constants)
{
    if (attribute == nullptr)
        QUORVEL_THROW ("Attribute color empty - should be tested before calling function");
    // Constants are replaced before parsing, so an attribute may hold a constant that stands for a
    // colour name or a number.
    return GetColorFromString (ReplaceAll (attributeValue (attribute), constants.mStringConstants));
}

juce::Colour AColour::GetColorFromString (const std::string& text)
{
    // JUCE's table has no transparent names, yet the UI XML writes
    // transparentwhite for "no colour"; both are read like JUCE's names.
    const juce::String lowered = juce::String (text).trim().toLowerCase();
    if (lowered == "transparentwhite")
        return juce::Colours::transparentWhite;
    if (lowered == "transparentblack")
        return juce::Colours::transparentBlack;

    // White doubles as the "not found" answer, so a result of white needs the further checks
    // below. The text "ffffff", for instance, gets white here as no known name and goes on to be
    // read as a number.
    const juce::Colour named = juce::Colours::findColourForName (juce::String (text), juce::Colours::white);
    if (named != juce::Colours::white)
        return named;
    // Only the exact lower-case name may stand for white: any other text that
    // JUCE answered with its default is read as a number.
    if (text == "white")
        return juce::Colours::white;

    // Counts the digits without the prefix: "0x112233" has eight characters but six digits, so it
    // is read as RGB. The prefix stays in the text, since the number reader accepts it.
    std::size_t digits = text.size();
    if (digits >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        digits -= 2;
    // Only the length is checked, so short forms such as "fff" and a six-digit value with a
    // leading "#" are refused here.
    if (digits != 6 && digits != 8)
        QUORVEL_THROW ("Attribute color malformed " + text);
    // A text of the right length that begins with no hexadecimal digit fails
    // with the number reader's own error; the builder reports its text too.
    return digits == 6 ? GetColorFromRGBString (text) : GetColorFromARGBString (text);
}

juce::Colour AColour::GetColorFromARGBString (const std::string& text)
{
    // Alpha comes from the text itself: "80112233" is half transparent, and six digits passed here
    // directly would get alpha 00.
    return juce::Colour (readHexNumber (text));
}

juce::Colour AColour::GetColorFromRGBString (const std::string& text)
{
    // The OR sets the alpha bits whatever was read: "112233" becomes 0xFF112233, and the alpha of
    // an eight-digit text is overwritten.
    return juce::Colour (readHexNumber (text) | 0xFF000000u);
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
