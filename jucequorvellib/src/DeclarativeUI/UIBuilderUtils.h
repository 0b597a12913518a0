#pragma once

#include "DeclarativeUI/SShared.h"
#include "SConstants.h"
#include "math/mapping/Mapping.h"

#include <juce_graphics/juce_graphics.h>

#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** One copy of an "array" element: the alias values of that copy and the
    element ("array" or one of its "group" children) whose content is built. */
using AliasMap = std::map<std::string, std::string>;
using AliasCopy = std::pair<AliasMap, const rapidxml::xml_node<char>*>;

/** The most copies one "array" element may expand to: far beyond any real
    layout, small enough that a hostile range cannot exhaust the memory. */
constexpr std::size_t kMaxArrayCopies = 100000;

/** The longest text a constant substitution may produce; values that name
    other constants could otherwise grow a text exponentially. */
constexpr std::size_t kMaxSubstitutedText = 1u << 20;

/** The style named by an attribute's value (used as written); null for a null
    attribute. Throws CException "Style <name> not existing" for an unknown name. */
rapidxml::xml_node<char>* GetStyleNode (const rapidxml::xml_attribute<char>* attribute,
                                        const std::map<std::string, rapidxml::xml_node<char>*>& styles);

/** The node's first attribute of that name, else the style's; null when
    neither has it. The style's own "predefined-style" is not followed.
    Throws CException for a null node. */
rapidxml::xml_attribute<char>* GetFirstAttribute (const std::string& name, const rapidxml::xml_node<char>* node,
                                                  const rapidxml::xml_node<char>* style);

/** The element's "predefined-style" resolved in the build context. */
rapidxml::xml_node<char>* GetElementStyle (const rapidxml::xml_node<char>* node,
                                           const DeclarativeUI::SShared& shared);

/** The text with every text constant replaced by its value, in ascending name
    order; throws CException when the result would exceed kMaxSubstitutedText. */
std::string SubstituteText (const std::string& text, const std::map<std::string, std::string>& constants);
std::string SubstituteText (const std::string& text, const DeclarativeUI::SShared& shared);

/** An attribute's value as a string (empty for a null attribute). */
std::string AttributeText (const rapidxml::xml_attribute<char>* attribute);

/** The value of the node's attribute of that name; throws CException when it has none. */
std::string RequiredAttributeText (const rapidxml::xml_node<char>* node, const std::string& name);

/** The value of an arithmetic expression over the numeric constants. */
double EvaluateExpression (const std::string& text, const std::map<std::string, double>& constants);

/** The double truncated toward zero; throws CException naming what when it is
    not finite or outside the 32-bit range. */
std::int32_t TruncateToInt (double value, const std::string& what);

/** The copies of an "array" element with their alias maps, in build order. */
std::vector<AliasCopy> ReplaceNodeGetListOfAliasMap (const rapidxml::xml_node<char>* array,
                                                     const DeclarativeUI::SShared& shared);

/** Writes one copy's aliases into the text constants; each alias must name a
    declared text constant, else CException. */
void UpdateAliasMap (const AliasMap& aliases, std::map<std::string, std::string>& constants);

/** The first child element of that exact name, or null. */
rapidxml::xml_node<char>* FirstChild (const rapidxml::xml_node<char>* node, const char* name);

/** The element's name as a string. */
std::string NodeName (const rapidxml::xml_node<char>* node);

/** The whole text (blanks around it aside) as a decimal integer of 32 bits;
    false, with value untouched, for anything else. For numbers inside an
    attribute's text, such as lists. */
bool ParseWholeNumber (const std::string& text, std::int32_t& value);

/** The same for a finite decimal number. */
bool ParseNumber (const std::string& text, double& value);

/** The C library's reading of the number at the start of a text, as atoi and
    atof give it: blanks and a sign first, the number ends at the first
    character that cannot continue it, and a text without a number gives 0.
    Never an error; wholly (when given) tells whether the text, blanks around
    it aside, was nothing but the number. Integers stop at the 32-bit bounds,
    where atoi's result is undefined. */
std::int32_t ReadLeadingInt (const std::string& text, bool* wholly = nullptr);
double ReadLeadingDouble (const std::string& text, bool* wholly = nullptr);

/** Whether the text begins with a number, as ReadLeadingInt and
    ReadLeadingDouble read it (blanks and a sign first): the standard
    string-to-number conversions refuse a text that does not. */
bool BeginsWithInt (const std::string& text);
bool BeginsWithNumber (const std::string& text);

/** Reads one UI element's typed attributes, each on the element first and then
    on the style given (none: the element's own only). A missing required
    attribute, or a value that is not of its type, throws CException in one
    form that names the element, its title (when it has one) and the attribute:
    `slider "Cutoff": attribute dest_offset: "one" is not a number`.
    Booleans are "0" or "1" or the name of a numeric constant that rounds to
    one of them; integers are decimal; expressions are ArithmeticExpression
    over the numeric constants; colours are AColour's forms after the string
    constants are substituted. A light view: the node, the style and the
    constants must outlive it. */
class ElementAttributes
{
public:
    ElementAttributes (const rapidxml::xml_node<char>* node, std::string title, const SConstants& constants,
                       const rapidxml::xml_node<char>* style = nullptr);

    /** The same for an element named by its own "title" attribute (none: empty). */
    ElementAttributes (const rapidxml::xml_node<char>* node, const SConstants& constants,
                       const rapidxml::xml_node<char>* style = nullptr);

    /** The name that a malformed boolean's message gives as its node (the
        element's name unless set): some elements are reported by their title. */
    ElementAttributes& NameBooleanNodeAs (std::string label);

    /** The attribute of that name, on the element and then the style; null when neither has it. */
    const rapidxml::xml_attribute<char>* Find (const std::string& name) const;
    bool Has (const std::string& name) const { return Find (name) != nullptr; }

    /** The text of a required attribute. */
    std::string Text (const std::string& name) const;
    std::string Text (const std::string& name, const std::string& fallback) const;

    float Float (const std::string& name) const;
    float Float (const std::string& name, float fallback) const;

    /** A decimal number kept in double precision. */
    double Double (const std::string& name) const;

    std::int32_t Int (const std::string& name) const;
    std::int32_t Int (const std::string& name, std::int32_t fallback) const;

    bool Bool (const std::string& name) const;
    bool Bool (const std::string& name, bool fallback) const;

    double Expression (const std::string& name) const;
    double Expression (const std::string& name, double fallback) const;

    /** An expression truncated toward zero; out of the 32-bit range is an error. */
    std::int32_t IntExpression (const std::string& name) const;
    std::int32_t IntExpression (const std::string& name, std::int32_t fallback) const;

    juce::Colour Colour (const std::string& name) const;
    juce::Colour Colour (const std::string& name, juce::Colour fallback) const;

    /** The same readings of an attribute found by the caller (null: missing
        and required); the message names the attribute by its own name. */
    float Float (const rapidxml::xml_attribute<char>* attribute) const;
    double Double (const rapidxml::xml_attribute<char>* attribute) const;
    std::int32_t Int (const rapidxml::xml_attribute<char>* attribute) const;
    /** An integer written with the build's string constants (they are substituted first). */
    std::int32_t SubstitutedInt (const rapidxml::xml_attribute<char>* attribute) const;
    bool Bool (const rapidxml::xml_attribute<char>* attribute) const;
    double Expression (const rapidxml::xml_attribute<char>* attribute) const;
    std::int32_t IntExpression (const rapidxml::xml_attribute<char>* attribute) const;
    /** An integer expression written with the build's string constants (they are substituted first). */
    std::int32_t SubstitutedIntExpression (const rapidxml::xml_attribute<char>* attribute) const;
    juce::Colour Colour (const rapidxml::xml_attribute<char>* attribute) const;

    /** The mapping set by "mapping" (its law, linear when missing), "mapping-min" and
        "mapping-max", both bounds then required; none when the element has none of the three. */
    std::optional<MappingTools::Mapping> OwnMapping() const;

    /** The error about this element: its name and title, then the problem. */
    [[noreturn]] void Fail (const std::string& problem) const;

    /** The C library's readings of this element's attributes (see Lenient below). */
    class Lenient;
    Lenient Leniently() const;

private:
    const rapidxml::xml_attribute<char>& required (const std::string& name) const;
    [[noreturn]] void failValue (const rapidxml::xml_attribute<char>& attribute, const std::string& problem) const;
    std::int32_t integer (const rapidxml::xml_attribute<char>* attribute, const std::string& text) const;
    double evaluate (const rapidxml::xml_attribute<char>* attribute, const std::string& text) const;
    std::int32_t integerExpression (const rapidxml::xml_attribute<char>* attribute, const std::string& text) const;

    const rapidxml::xml_node<char>* mNode;
    const rapidxml::xml_node<char>* mStyle;
    std::string mTitle;
    std::string mBooleanNodeLabel;
    const SConstants& mConstants;
};

/** The C library's readings (ReadLeadingInt, ReadLeadingDouble), for the
    attributes whose text was always read that way: "abc" gives 0, " 2.5xyz"
    gives 2.5, "true" and "no" give 0. A text that is not wholly a number
    is read all the same, with a warning that names the element, its title
    and the attribute. A required attribute that is missing is still an
    error, and so is a float or double that is not finite ("inf", "1e999"):
    nothing drawn or stored can use one. Integers saturate at 32 bits.
    It holds its own copy of the element's reader, so that
    `ElementAttributes (node, shared).Leniently()` may be kept in a variable. */
class ElementAttributes::Lenient
{
public:
    explicit Lenient (const ElementAttributes& element)
        : mElement (element)
    {
    }

    std::int32_t Int (const std::string& name) const;
    std::int32_t Int (const std::string& name, std::int32_t fallback) const;
    std::int32_t Int (const rapidxml::xml_attribute<char>* attribute) const;

    double Double (const std::string& name) const;
    double Double (const std::string& name, double fallback) const;
    double Double (const rapidxml::xml_attribute<char>* attribute) const;

    float Float (const std::string& name) const;
    float Float (const std::string& name, float fallback) const;
    float Float (const rapidxml::xml_attribute<char>* attribute) const;

    /** The readings of the standard string-to-number conversions (std::stoi,
        std::stof): the same, except that a text that does not begin with a
        number is an error ("is not a whole number", "is not a number"), and
        so is an integer beyond 32 bits ("is out of range for a whole number"). */
    std::int32_t IntAtStart (const std::string& name) const;
    std::int32_t IntAtStart (const std::string& name, std::int32_t fallback) const;
    std::int32_t IntAtStart (const rapidxml::xml_attribute<char>* attribute) const;
    /** The same, of the text with the build's string constants substituted. */
    std::int32_t SubstitutedIntAtStart (const rapidxml::xml_attribute<char>* attribute) const;

    float FloatAtStart (const std::string& name) const;
    float FloatAtStart (const std::string& name, float fallback) const;
    float FloatAtStart (const rapidxml::xml_attribute<char>* attribute) const;

private:
    void warnUnlessWhole (const rapidxml::xml_attribute<char>& attribute, bool wholly, double value) const;
    std::int32_t integerAtStart (const rapidxml::xml_attribute<char>* attribute, const std::string& text) const;

    const ElementAttributes mElement;
};

inline ElementAttributes::Lenient ElementAttributes::Leniently() const
{
    return Lenient (*this);
}

/** The element behind a node handle that the builder's interface passes untyped. */
inline const rapidxml::xml_node<char>* AsXmlNode (const void* node)
{
    return static_cast<const rapidxml::xml_node<char>*> (node);
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
