#pragma once

#include "CSingleton.h"

#include <juce_graphics/juce_graphics.h>
#include <rapidxml/rapidxml.hpp>

#include <map>
#include <string>

namespace Quorvel
{
namespace JuceQuorvelLib
{
struct SConstants;

/** The process-wide registry of the user interface's colours: nineteen named
    colours with built-in defaults that the look-and-feel section may override,
    skins (style name to colour, per skin) that text colours follow, and the
    parser of colour values written in the UI XML. */
class AColour : public CSingleton<AColour>
{
public:
    static const std::string sTagNode_Colour;
    /** Transparent white: "no colour given" wherever a colour is optional. */
    static const juce::Colour sDefaultColour;

    static const std::string sComboBoxText;
    static const std::string sComboBoxBg;
    static const std::string sPopupMenuBg;
    static const std::string sPopupMenuActiveBg;
    static const std::string sPopupMenuText;
    static const std::string sPopupMenuActiveText;
    static const std::string sLabelPassive;
    static const std::string sLabelActiveBlue;
    static const std::string sLabelActiveOrange;
    static const std::string sBackgroundDarkBlue;
    static const std::string sFlinde2DarkGrey;
    static const std::string sFlinde2Grey;
    static const std::string sFlinde2Blue;
    static const std::string sSmartComponentDefaultText;
    static const std::string sSmartComponentHover;
    static const std::string sWindowBg;
    static const std::string sWindowTitleText;
    static const std::string sWindowTitleTextInactive;
    static const std::string sWindowTitleBg;

    /** Enters the nineteen defaults. */
    AColour();
    virtual ~AColour();

    /** The colour of a named colour; an unknown name logs and answers opaque red. */
    juce::Colour GetColour (const std::string& name) const;

    /** The colour of a style in a skin; throws CException for an unknown (or
        empty) skin and for an unknown style. */
    juce::Colour GetColour (const std::string& skin, const std::string& style) const;

    /** Replaces the colour of one of the named colours; an unknown name throws
        and stores nothing, since code reads only the fixed names. */
    void SetColour (const std::string& name, const juce::Colour& colour);

    /** Reads one skin element: its "style" children, from the first of them on,
        each with "name" and "color". A skin of the same name is merged. */
    void AddSkin (const rapidxml::xml_node<char>* node, const SConstants& constants);

    /** The number of named colours (always the nineteen defaults). */
    std::size_t GetColourCount() const { return mColours.size(); }

    /** The colour of an XML attribute, after the string constants of the build
        context are substituted; throws for a missing attribute or a malformed value. */
    static juce::Colour GetColorFromAttribute (const rapidxml::xml_attribute<char>* attribute,
                                               const SConstants& constants);

    /** Parses a colour value: a JUCE colour name (any case), or six (RRGGBB,
        opaque) or eight (AARRGGBB) hexadecimal digits with an optional "0x".
        A text of another length throws CException; one of six or eight that
        begins with no hexadecimal digit throws the number reader's
        std::invalid_argument. */
    static juce::Colour GetColorFromString (const std::string& text);

    /** The text read as a hexadecimal AARRGGBB number; throws when it begins with no digit. */
    static juce::Colour GetColorFromARGBString (const std::string& text);

    /** The same number with its alpha forced to FF. */
    static juce::Colour GetColorFromRGBString (const std::string& text);

private:
    std::map<std::string, juce::Colour> mColours;
    std::map<std::string, std::map<std::string, juce::Colour>> mSkins;

    JUCE_DECLARE_NON_COPYABLE (AColour)
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
