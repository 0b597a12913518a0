#pragma once

#include "DeclarativeUI/SShared.h"

#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <map>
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

/** The element behind a node handle that the builder's interface passes untyped. */
inline const rapidxml::xml_node<char>* AsXmlNode (const void* node)
{
    return static_cast<const rapidxml::xml_node<char>*> (node);
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
