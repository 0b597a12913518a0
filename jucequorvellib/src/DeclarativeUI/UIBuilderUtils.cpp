/*
 * Turns the XML attributes of a user interface description into typed values and expands its array
 * nodes into lists of copies. Free functions do the groundwork: they find an attribute on a node
 * or its style, substitute string constants, evaluate expressions and parse numbers either
 * strictly or from the start of a text. ElementAttributes builds on them for one node and turns
 * problems into exceptions that name the element, while its Lenient view accepts trailing text and
 * logs a warning. For arrays, each replace child yields alias maps, which UpdateAliasMap then
 * writes into the string constants before a copy is built from them.
 */
#include "DeclarativeUI/UIBuilderUtils.h"

#include "AColour.h"
#include "CException.h"
#include "CLog.h"
#include "math/ArithmeticExpression.h"
#include "stlutils.h"
#include "xml/xml_tools.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace
{
/** How a counted value of an array is written. */
enum ReplaceType
{
    kDecimal = 0,
    kLowerLetter = 1,
    kUpperLetter = 2
};

// For the letter forms the value must lie in 0 to 25, which expandReplace ensures: 2 gives "c" or
// "C". A decimal has no such limit.
std::string formatCount (std::int64_t value, ReplaceType form)
{
    if (form == kLowerLetter)
        return std::string (1, static_cast<char> ('a' + value));
    if (form == kUpperLetter)
        return std::string (1, static_cast<char> ('A' + value));
    return std::to_string (value);
}

bool isOneLetter (const rapidxml::xml_attribute<char>* attribute)
{
    // The cast to unsigned char is needed because the character functions are undefined for
    // negative values, which a plain char can hold for non-ASCII bytes.
    return attribute != nullptr && attribute->value_size() == 1
        && std::isalpha (static_cast<unsigned char> (attribute->value()[0])) != 0;
}

// Gives the place in the alphabet from 0, whatever the case: "c" and "C" are both 2. The attribute
// must have passed isOneLetter, since neither null nor an empty value is checked here.
int letterIndex (const rapidxml::xml_attribute<char>* attribute)
{
    return std::tolower (static_cast<unsigned char> (attribute->value()[0])) - 'a';
}

ReplaceType letterForm (const rapidxml::xml_attribute<char>* attribute)
{
    return std::islower (static_cast<unsigned char> (attribute->value()[0])) != 0 ? kLowerLetter : kUpperLetter;
}

std::int32_t evaluateCount (const rapidxml::xml_attribute<char>* attribute, const DeclarativeUI::SShared& shared)
{
    // A missing bound counts from or to 0. Otherwise the text may be an expression over the
    // numeric constants, and a result beyond 32 bits throws.
    if (attribute == nullptr)
        return 0;
    return TruncateToInt (EvaluateExpression (AttributeText (attribute), shared.mDoubleConstants),
                          std::string ("array attribute ") + attribute->name());
}

/** The copies one "replace" child adds for its item. */
void expandReplace (const rapidxml::xml_node<char>* replace, const rapidxml::xml_node<char>* item,
                    const DeclarativeUI::SShared& shared, std::vector<AliasCopy>& copies)
{
    const std::string base = AttributeText (replace->first_attribute ("src"));
    const auto* fromAttribute = replace->first_attribute ("from");
    const auto* toAttribute = replace->first_attribute ("to");

    std::int64_t from = 0;
    std::int64_t to = 0;
    ReplaceType form = kDecimal;
    // Letters count only when both ends are letters; with one letter and one number, both go
    // through the expression evaluator. The case comes from the first end alone, so from "a" to
    // "D" gives a, b, c, d.
    if (isOneLetter (fromAttribute) && isOneLetter (toAttribute))
    {
        from = letterIndex (fromAttribute);
        to = letterIndex (toAttribute);
        form = letterForm (fromAttribute);
    }
    else
    {
        from = evaluateCount (fromAttribute, shared);
        to = evaluateCount (toAttribute, shared);
    }

    // A further alias that counts along with the main one. It keeps its distance from the main
    // counter, so its value at any step is offset + k.
    struct SFollower
    {
        std::int64_t offset = 0;
        ReplaceType form = kDecimal;
    };
    std::map<std::string, SFollower> followers;
    // Reads src2, src3 and so on up to the first gap: with src2 and src4 but no src3, src4 is not
    // read.
    for (int n = 2;; ++n)
    {
        const std::string suffix = std::to_string (n);
        const auto* src = replace->first_attribute (("src" + suffix).c_str());
        if (src == nullptr)
            break;
        const auto* start = replace->first_attribute (("from" + suffix).c_str());
        SFollower follower;
        std::int64_t startValue = 0;
        if (start == nullptr)
            startValue = 0;
        else if (isOneLetter (start))
        {
            startValue = letterIndex (start);
            follower.form = letterForm (start);
            // The last letter reached must be at most index 25. Starting at "X" (23), a range of
            // three steps ends at 25 and passes; a range of four would end at 26 and throws.
            if (startValue + (to - from) >= 26)
                QUORVEL_THROW ("Can't use letters in array node because it would go after Z.");
        }
        else
            startValue = evaluateCount (start, shared);
        // With from 1, to 3 and from2 5 the offset is 4, so the follower runs 5, 6, 7 while the
        // main alias runs 1, 2, 3.
        follower.offset = startValue - from;
        followers[AttributeText (src)] = follower;
    }

    // An empty range adds no copy at all, so the item disappears from the result. This differs
    // from an item without a replace child, which is kept once.
    if (to < from)
        return;

    std::size_t itemCount = 0;
    for (auto* child = replace->first_node ("item"); child != nullptr; child = child->next_sibling ("item"))
        ++itemCount;
    // The size is worked out before any copy is made, so a huge range fails at once instead of
    // filling memory. A range of 0 to 9 with three item children makes 30. Copies from earlier
    // replace children are in the same vector and count towards the limit.
    const auto copiesOfThis = static_cast<std::uint64_t> (to - from + 1) * std::max<std::size_t> (itemCount, 1);
    if (copiesOfThis + copies.size() > kMaxArrayCopies)
        QUORVEL_THROW ("Array expands to more than " + std::to_string (kMaxArrayCopies) + " copies");

    // A 64-bit counter lets the loop end even when the upper bound is the largest 32-bit value.
    for (std::int64_t k = from; k <= to; ++k)
    {
        AliasMap aliases;
        if (! base.empty())
            aliases[base] = formatCount (k, form);
        // Written after the main alias, so a follower with the same name replaces it.
        for (const auto& [name, follower] : followers)
            aliases[name] = formatCount (follower.offset + k, follower.form);

        // Without item children each step of the count gives one copy, carrying just the counters.
        if (itemCount == 0)
        {
            logger().buildLog ("gui", 2, "[XML] Array - Duplicate node - No item - Add one duplicate. Src = ", base,
                               " Dest = ", k);
            copies.emplace_back (aliases, item);
            continue;
        }
        for (auto* child = replace->first_node ("item"); child != nullptr; child = child->next_sibling ("item"))
        {
            const auto* src = child->first_attribute ("src");
            check_required_attribute (src, __FILE__, __LINE__, "src", std::string());
            const auto* dest = child->first_attribute ("dest");
            check_required_attribute (dest, __FILE__, __LINE__, "dest", std::string());
            // The destination is substituted before it is stored, so it can use the counters: with
            // "#" at 2, "Knob#" becomes "Knob2". The map is shared by the item children of one
            // step, so a later one also sees the aliases set by earlier ones, and a repeated src
            // overwrites the previous value.
            aliases[AttributeText (src)] = SubstituteText (AttributeText (dest), aliases);
            // The numbered pairs follow the same rule as above: they are taken in order up to the
            // first missing number, and each can build on the one before.
            for (int n = 2;; ++n)
            {
                const std::string suffix = std::to_string (n);
                const auto* srcN = child->first_attribute (("src" + suffix).c_str());
                if (srcN == nullptr)
                    break;
                const auto* destN = child->first_attribute (("dest" + suffix).c_str());
                check_required_attribute (destN, __FILE__, __LINE__, "dest" + suffix, std::string());
                aliases[AttributeText (srcN)] = SubstituteText (AttributeText (destN), aliases);
            }
            logger().buildLog ("gui", 2, "[XML] Array - Duplicate node - Item - Add one duplicate. Src = ",
                               AttributeText (src), " Dest = ", AttributeText (dest));
            copies.emplace_back (aliases, item);
        }
    }
}

/** An exception's text without the place it was thrown from, which names
    our source, not the description being read. */
std::string problemOf (const std::exception& error)
{
    const std::string text = error.what();
    const auto line = text.rfind ("::Line ");
    const auto open = line == std::string::npos ? std::string::npos : text.rfind ('(', line);
    return open == std::string::npos ? text : text.substr (0, open);
}

bool isBlank (char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

/** The text without its leading and trailing blanks. */
std::string trimmed (const std::string& text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isBlank (text[begin]))
        ++begin;
    while (end > begin && isBlank (text[end - 1]))
        --end;
    return text.substr (begin, end - begin);
}

/** The whole text as a finite decimal number, false when it is anything else. */
bool parseNumberText (const std::string& text, double& value)
{
    const std::string number = trimmed (text);
    if (number.empty())
        return false;
    char* end = nullptr;
    // strtod reports overflow through errno but does not reset it on success, so a stale value
    // would reject a good number.
    errno = 0;
    value = std::strtod (number.c_str(), &end);
    // Requiring the end of the text rejects "12px", and the finite test rejects "inf" and "nan",
    // which strtod accepts. The output may have been written even when the result is false.
    return end == number.c_str() + number.size() && errno != ERANGE && std::isfinite (value);
}

/** The whole text as a decimal integer of 32 bits, false when it is anything else. */
bool parseIntegerText (const std::string& text, std::int32_t& value)
{
    const std::string number = trimmed (text);
    // Skips one sign. If nothing follows, as in "-" or an empty text, there is no number.
    std::size_t at = (! number.empty() && (number[0] == '-' || number[0] == '+')) ? 1 : 0;
    if (at == number.size())
        return false;
    std::int64_t result = 0;
    for (; at < number.size(); ++at)
    {
        if (std::isdigit (static_cast<unsigned char> (number[at])) == 0)
            return false;
        result = result * 10 + (number[at] - '0');
        // Checked after every digit, so the 64-bit sum cannot overflow however long the text is.
        // One more than the maximum is let through here because -2147483648 needs it; the test
        // after the sign is applied then rejects +2147483648.
        if (result > static_cast<std::int64_t> (std::numeric_limits<std::int32_t>::max()) + 1)
            return false;
    }
    if (number[0] == '-')
        result = -result;
    if (result > std::numeric_limits<std::int32_t>::max())
        return false;
    value = static_cast<std::int32_t> (result);
    return true;
}
} // namespace

//==============================================================================
rapidxml::xml_node<char>* GetStyleNode (const rapidxml::xml_attribute<char>* attribute,
                                        const std::map<std::string, rapidxml::xml_node<char>*>& styles)
{
    // No attribute means no style and gives null, but a name that is not in the map is an error
    // and throws.
    if (attribute == nullptr)
        return nullptr;
    const std::string name = AttributeText (attribute);
    const auto found = styles.find (name);
    if (found == styles.end())
        QUORVEL_THROW ("Style " + name + " not existing");
    return found->second;
}

rapidxml::xml_attribute<char>* GetFirstAttribute (const std::string& name, const rapidxml::xml_node<char>* node,
                                                  const rapidxml::xml_node<char>* style)
{
    if (node == nullptr)
        QUORVEL_THROW ("Node null when accessing to attribute " + name);
    // The node's own attribute wins over the style's, even when its value is empty. Null means
    // that neither has it, or that there is no style.
    if (auto* own = node->first_attribute (name.c_str(), name.size()))
        return own;
    if (style != nullptr)
        return style->first_attribute (name.c_str(), name.size());
    return nullptr;
}

rapidxml::xml_node<char>* GetElementStyle (const rapidxml::xml_node<char>* node, const DeclarativeUI::SShared& shared)
{
    return GetStyleNode (node->first_attribute ("predefined-style"), shared.mPredefinedStyles);
}

std::string SubstituteText (const std::string& text, const std::map<std::string, std::string>& constants)
{
    std::string result = text;
    // Constants are applied in the map's alphabetical order, one pass each, and later ones also
    // act on text inserted by earlier ones. With A as "B1" and B as "x", "A" ends as "x1"; with A
    // as "x" and B as "A", "B" ends as "A". A name that begins another is applied first, so W
    // changes the start of W2.
    for (const auto& [name, value] : constants)
    {
        // An empty name would match at every position, and the counting loop below would not move
        // forward.
        if (name.empty() || result.find (name) == std::string::npos)
            continue;
        // The growth is bounded before the replacement is made.
        std::size_t occurrences = 0;
        for (auto at = result.find (name); at != std::string::npos; at = result.find (name, at + name.size()))
            ++occurrences;
        // The length test comes first because the subtraction is unsigned and would wrap for a
        // shorter value. A text of 100 characters with 5 uses of a 2-character name and a
        // 12-character value grows to 100 + 5 * 10 = 150.
        if (value.size() > name.size()
            && result.size() + occurrences * (value.size() - name.size()) > kMaxSubstitutedText)
            QUORVEL_THROW ("Text too long after the substitution of constant " + name);
        result = stlutils::replace_all (result, name, value);
    }
    return result;
}

std::string SubstituteText (const std::string& text, const DeclarativeUI::SShared& shared)
{
    return SubstituteText (text, shared.mStringConstants);
}

std::string AttributeText (const rapidxml::xml_attribute<char>* attribute)
{
    // The size is passed along instead of relying on a terminator. Null and an empty value give
    // the same result, so a caller that must tell them apart has to test the pointer.
    return attribute == nullptr ? std::string() : std::string (attribute->value(), attribute->value_size());
}

std::string RequiredAttributeText (const rapidxml::xml_node<char>* node, const std::string& name)
{
    // Looks at the node alone; unlike ElementAttributes::Find, it does not fall back to a style.
    const auto* attribute = node->first_attribute (name.c_str());
    check_required_attribute (attribute, __FILE__, __LINE__, name, std::string());
    return AttributeText (attribute);
}

double EvaluateExpression (const std::string& text, const std::map<std::string, double>& constants)
{
    ArithmeticExpression expression (text);
    return expression.evaluate (constants);
}

std::int32_t TruncateToInt (double value, const std::string& what)
{
    // The fraction goes first and the range is tested afterwards, so 2147483647.9 passes as
    // 2147483647 and -0.5 gives 0. Infinity and NaN survive trunc and are caught by the finite
    // test.
    const double truncated = std::trunc (value);
    if (! std::isfinite (truncated) || truncated < static_cast<double> (std::numeric_limits<std::int32_t>::min())
        || truncated > static_cast<double> (std::numeric_limits<std::int32_t>::max()))
        QUORVEL_THROW ("Value out of range for " + what);
    return static_cast<std::int32_t> (truncated);
}

bool ParseWholeNumber (const std::string& text, std::int32_t& value)
{
    return parseIntegerText (text, value);
}

bool ParseNumber (const std::string& text, double& value)
{
    return parseNumberText (text, value);
}

namespace
{
/** What a C conversion read at the start of a text: whether there was a number, whether
    nothing but blanks followed it, and (for integers) whether it fits in 32 bits. */
struct LeadingNumber
{
    bool begins = false;
    bool wholly = false;
    // Stays true for floating-point readings, where overflow shows as an infinite value instead.
    bool inRange = true;
};

/** Whether the conversion that stopped at end took the text, blanks after it aside. */
LeadingNumber leadingOf (const std::string& text, const char* end)
{
    // The end pointer must come from this same string's c_str(). For "12 " both begins and wholly
    // are true, for "12px" only begins, and for "px" neither, since the conversion did not
    // advance.
    const char* begin = text.c_str();
    const char* rest = end;
    while (*rest != 0 && isBlank (*rest))
        ++rest;
    return {end != begin, end != begin && rest == begin + text.size(), true};
}

LeadingNumber readLeadingInteger (const std::string& text, long long& value)
{
    char* end = nullptr;
    errno = 0;
    value = std::strtoll (text.c_str(), &end, 10);
    auto reading = leadingOf (text, end);
    // strtoll works with at least 64 bits, so both its own overflow and the 32-bit limits have to
    // be tested. For "3000000000" a number begins, but it is out of range and so does not count as
    // wholly read.
    reading.inRange = errno != ERANGE && value >= std::numeric_limits<std::int32_t>::min()
        && value <= std::numeric_limits<std::int32_t>::max();
    reading.wholly = reading.wholly && reading.inRange;
    return reading;
}

LeadingNumber readLeadingDouble (const std::string& text, double& value)
{
    char* end = nullptr;
    // An overflow comes back as an infinite value with wholly still true for a text such as
    // "1e999", so callers that need a finite number test for it.
    value = std::strtod (text.c_str(), &end);
    return leadingOf (text, end);
}

std::int32_t saturatedInt (long long value)
{
    const long long low = std::numeric_limits<std::int32_t>::min();
    const long long high = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t> (std::clamp (value, low, high));
}
} // namespace

std::int32_t ReadLeadingInt (const std::string& text, bool* wholly)
{
    // Does not fail: "12px" gives 12, "px" gives 0 and "3000000000" gives 2147483647, each with
    // wholly false. The flag pointer may be null.
    long long value = 0;
    const auto reading = readLeadingInteger (text, value);
    if (wholly != nullptr)
        *wholly = reading.wholly;
    return saturatedInt (value);
}

double ReadLeadingDouble (const std::string& text, bool* wholly)
{
    // Text that does not start with a number gives 0. Unlike the integer form, the result is not
    // limited and can be infinite.
    double value = 0.0;
    const auto reading = readLeadingDouble (text, value);
    if (wholly != nullptr)
        *wholly = reading.wholly;
    return value;
}

bool BeginsWithInt (const std::string& text)
{
    // The start is enough: "3.5" qualifies through its 3, while ".5" does not, although
    // BeginsWithNumber accepts it.
    long long ignored = 0;
    return readLeadingInteger (text, ignored).begins;
}

bool BeginsWithNumber (const std::string& text)
{
    double ignored = 0.0;
    return readLeadingDouble (text, ignored).begins;
}

std::vector<AliasCopy> ReplaceNodeGetListOfAliasMap (const rapidxml::xml_node<char>* array,
                                                     const DeclarativeUI::SShared& shared)
{
    // The array is the first item, ahead of its groups. Without a replace child of its own it
    // therefore still contributes one copy with no aliases.
    std::vector<const rapidxml::xml_node<char>*> items{array};
    bool groupSeen = false;
    for (auto* child = array->first_node(); child != nullptr; child = child->next_sibling())
    {
        // Other children may come before the first group, but not after it, because from then on
        // each child has to be an item of its own.
        if (NodeName (child) == "group")
        {
            groupSeen = true;
            items.push_back (child);
        }
        else if (groupSeen)
            QUORVEL_THROW ("Group failed in " + NodeName (array)
                           + ": as soon as there is a group, we cant have different children - move it to a group "
                             "wihtout replace");
    }

    std::vector<AliasCopy> copies;
    for (const auto* item : items)
    {
        const auto* replace = item->first_node ("replace");
        if (replace == nullptr)
        {
            copies.emplace_back (AliasMap(), item);
            continue;
        }
        // Several replace children of one item add up rather than multiply: ranges of 3 and 2
        // steps give 5 copies, not 6.
        for (; replace != nullptr; replace = replace->next_sibling ("replace"))
            expandReplace (replace, item, shared, copies);
    }
    logger().buildLog ("gui", 2, "[XML] Array - Duplicate node ", copies.size(), " times.");
    return copies;
}

void UpdateAliasMap (const AliasMap& aliases, std::map<std::string, std::string>& constants)
{
    for (const auto& [name, value] : aliases)
    {
        // An alias may only change a constant that already exists, so a misspelt name fails
        // instead of being added unnoticed. Changes made before the failing alias stay in place.
        const auto found = constants.find (name);
        if (found == constants.end())
            QUORVEL_THROW ("Constants " + name + " has not be defined in constants");
        // The value is substituted with the constants as they stand now, including aliases already
        // written by this loop. With A set to "2" first, an alias B of "KA" becomes "K2" if no
        // other constant matches.
        found->second = SubstituteText (value, constants);
    }
}

rapidxml::xml_node<char>* FirstChild (const rapidxml::xml_node<char>* node, const char* name)
{
    // A null name matches a child of any name, as first_node does.
    return node == nullptr ? nullptr : node->first_node (name);
}

std::string NodeName (const rapidxml::xml_node<char>* node)
{
    return node == nullptr ? std::string() : std::string (node->name(), node->name_size());
}

//==============================================================================
ElementAttributes::ElementAttributes (const rapidxml::xml_node<char>* node, std::string title,
                                      const SConstants& constants, const rapidxml::xml_node<char>* style)
    : mNode (node)
    , mStyle (style)
    , mTitle (std::move (title))
    , mBooleanNodeLabel (NodeName (node))
    , mConstants (constants)
{
    // Checked in debug builds; otherwise a null node shows up as an exception when the first
    // attribute is looked up. The node and the style are kept as plain pointers, so the XML
    // document must outlive this object.
    jassert (node != nullptr);
}

// Takes the title from the node itself, not from the style. The null test is needed here because
// this argument is evaluated before the other constructor's assertion runs.
ElementAttributes::ElementAttributes (const rapidxml::xml_node<char>* node, const SConstants& constants,
                                      const rapidxml::xml_node<char>* style)
    : ElementAttributes (node, AttributeText (node == nullptr ? nullptr : node->first_attribute ("title")), constants,
                         style)
{
}

ElementAttributes& ElementAttributes::NameBooleanNodeAs (std::string label)
{
    // Changes the node name used when reading booleans and in their error text; other messages
    // keep the real name. Returns the object so that calls can be chained.
    mBooleanNodeLabel = std::move (label);
    return *this;
}

const rapidxml::xml_attribute<char>* ElementAttributes::Find (const std::string& name) const
{
    return GetFirstAttribute (name, mNode, mStyle);
}

void ElementAttributes::Fail (const std::string& problem) const
{
    // Gives messages such as: knob "Cutoff": followed by the problem, with the quoted part left
    // out when there is no title. Callers use the attribute right after a failed null test, so
    // this must not return.
    QUORVEL_THROW (NodeName (mNode) + (mTitle.empty() ? std::string() : " \"" + mTitle + "\"") + ": " + problem);
}

void ElementAttributes::failValue (const rapidxml::xml_attribute<char>& attribute, const std::string& problem) const
{
    Fail ("attribute " + std::string (attribute.name(), attribute.name_size()) + ": \"" + AttributeText (&attribute)
          + "\" " + problem);
}

const rapidxml::xml_attribute<char>& ElementAttributes::required (const std::string& name) const
{
    // Because a missing attribute throws, the reference is valid and the overloads that take a
    // name can pass its address on without a test.
    const auto* attribute = Find (name);
    if (attribute == nullptr)
        Fail ("Attribute (" + name + ") required not defined");
    return *attribute;
}

std::string ElementAttributes::Text (const std::string& name) const
{
    return AttributeText (&required (name));
}

std::string ElementAttributes::Text (const std::string& name, const std::string& fallback) const
{
    const auto* attribute = Find (name);
    // The fallback stands for a missing attribute; one that is present but empty gives an empty
    // text.
    return attribute == nullptr ? fallback : AttributeText (attribute);
}

std::optional<MappingTools::Mapping> ElementAttributes::OwnMapping() const
{
    const auto* law = Find ("mapping");
    // Any one of the three attributes asks for a mapping, and then both limits are required: a
    // lone mapping-min fails on the missing mapping-max. Without a law the mapping is linear.
    if (law == nullptr && ! Has ("mapping-min") && ! Has ("mapping-max"))
        return std::nullopt;
    const float low = Float ("mapping-min");
    const float high = Float ("mapping-max");
    return MappingTools::Mapping (low, high, law != nullptr ? AttributeText (law) : std::string ("linear"), -1);
}

double ElementAttributes::Double (const rapidxml::xml_attribute<char>* attribute) const
{
    if (attribute == nullptr)
        Fail ("Attribute required not defined");
    double value = 0.0;
    if (! ParseNumber (AttributeText (attribute), value))
        failValue (*attribute, "is not a number");
    return value;
}

float ElementAttributes::Float (const rapidxml::xml_attribute<char>* attribute) const
{
    const double value = Double (attribute);
    // A number can fit a double but not a float: 1e39 turns infinite in the conversion and is
    // refused.
    if (! std::isfinite (static_cast<float> (value)))
        failValue (*attribute, "is out of range");
    return static_cast<float> (value);
}

std::int32_t ElementAttributes::integer (const rapidxml::xml_attribute<char>* attribute, const std::string& text) const
{
    if (attribute == nullptr)
        Fail ("Attribute required not defined");
    // The parsed text comes separately because it may have been substituted, while the attribute
    // supplies the name and the original text for the message. "12.0" is refused here, as no
    // fraction is accepted.
    std::int32_t value = 0;
    if (! ParseWholeNumber (text, value))
        failValue (*attribute, "is not a whole number");
    return value;
}

std::int32_t ElementAttributes::Int (const rapidxml::xml_attribute<char>* attribute) const
{
    return integer (attribute, AttributeText (attribute));
}

std::int32_t ElementAttributes::SubstitutedInt (const rapidxml::xml_attribute<char>* attribute) const
{
    // String constants are replaced first, so a constant's name may stand where a number is
    // expected. A null attribute gives an empty text here and is reported by integer.
    return integer (attribute, SubstituteText (AttributeText (attribute), mConstants.mStringConstants));
}

bool ElementAttributes::Bool (const rapidxml::xml_attribute<char>* attribute) const
{
    if (attribute == nullptr)
        Fail ("Attribute required not defined");
    try
    {
        return ReadBool (attribute, mBooleanNodeLabel, mConstants.mDoubleConstants);
    }
    catch (const CException&)
    {
        // Replaces the original message with one that names the element and the accepted values.
        // Nothing is returned after the handler, which relies on Fail throwing.
        Fail ("Invalid argument for attribute " + std::string (attribute->name(), attribute->name_size()) + " in node "
              + mBooleanNodeLabel + ": required 0 or 1");
    }
}

double ElementAttributes::evaluate (const rapidxml::xml_attribute<char>* attribute, const std::string& text) const
{
    if (attribute == nullptr)
        Fail ("Attribute required not defined");
    try
    {
        return EvaluateExpression (text, mConstants.mDoubleConstants);
    }
    catch (const CException& error)
    {
        // Keeps the evaluator's explanation but drops its source position and puts the element and
        // attribute in front.
        Fail ("attribute " + std::string (attribute->name(), attribute->name_size()) + ": " + problemOf (error));
    }
}

std::int32_t ElementAttributes::integerExpression (const rapidxml::xml_attribute<char>* attribute,
                                                   const std::string& text) const
{
    // Applies the same limits as TruncateToInt, but reports a failure with the element and the
    // attribute's text. An expression that yields 7.9 gives 7.
    const double truncated = std::trunc (evaluate (attribute, text));
    if (! std::isfinite (truncated) || truncated < static_cast<double> (std::numeric_limits<std::int32_t>::min())
        || truncated > static_cast<double> (std::numeric_limits<std::int32_t>::max()))
        failValue (*attribute, "is out of range for a whole number");
    return static_cast<std::int32_t> (truncated);
}

double ElementAttributes::Expression (const rapidxml::xml_attribute<char>* attribute) const
{
    return evaluate (attribute, AttributeText (attribute));
}

std::int32_t ElementAttributes::IntExpression (const rapidxml::xml_attribute<char>* attribute) const
{
    return integerExpression (attribute, AttributeText (attribute));
}

std::int32_t ElementAttributes::SubstitutedIntExpression (const rapidxml::xml_attribute<char>* attribute) const
{
    // Two kinds of constants take part: string constants are replaced in the text, then numeric
    // ones are used in the evaluation. With the string constant N as "3", "N+1" is evaluated as
    // "3+1" and gives 4.
    return integerExpression (attribute, SubstituteText (AttributeText (attribute), mConstants.mStringConstants));
}

juce::Colour ElementAttributes::Colour (const rapidxml::xml_attribute<char>* attribute) const
{
    if (attribute == nullptr)
        Fail ("Attribute required not defined");
    try
    {
        // Colour problems are caught as any standard exception, wider than the CException handled
        // for booleans and expressions, so those too are reported with the element's name.
        return AColour::GetColorFromAttribute (attribute, mConstants);
    }
    catch (const std::exception& error)
    {
        Fail ("attribute " + std::string (attribute->name(), attribute->name_size()) + ": " + problemOf (error));
    }
}

float ElementAttributes::Float (const std::string& name) const
{
    // The overloads that take a name without a fallback follow this pattern: a missing attribute
    // throws in required, and the value is then parsed by the pointer overload.
    return Float (&required (name));
}

float ElementAttributes::Float (const std::string& name, float fallback) const
{
    const auto* attribute = Find (name);
    // The fallback covers a missing attribute alone. One that is present but malformed still
    // throws, here and in the other overloads with a fallback.
    return attribute == nullptr ? fallback : Float (attribute);
}

double ElementAttributes::Double (const std::string& name) const
{
    return Double (&required (name));
}

std::int32_t ElementAttributes::Int (const std::string& name) const
{
    return Int (&required (name));
}

std::int32_t ElementAttributes::Int (const std::string& name, std::int32_t fallback) const
{
    const auto* attribute = Find (name);
    return attribute == nullptr ? fallback : Int (attribute);
}

bool ElementAttributes::Bool (const std::string& name) const
{
    return Bool (&required (name));
}

bool ElementAttributes::Bool (const std::string& name, bool fallback) const
{
    const auto* attribute = Find (name);
    return attribute == nullptr ? fallback : Bool (attribute);
}

double ElementAttributes::Expression (const std::string& name) const
{
    return Expression (&required (name));
}

double ElementAttributes::Expression (const std::string& name, double fallback) const
{
    const auto* attribute = Find (name);
    return attribute == nullptr ? fallback : Expression (attribute);
}

std::int32_t ElementAttributes::IntExpression (const std::string& name) const
{
    return IntExpression (&required (name));
}

std::int32_t ElementAttributes::IntExpression (const std::string& name, std::int32_t fallback) const
{
    const auto* attribute = Find (name);
    return attribute == nullptr ? fallback : IntExpression (attribute);
}

juce::Colour ElementAttributes::Colour (const std::string& name) const
{
    return Colour (&required (name));
}

juce::Colour ElementAttributes::Colour (const std::string& name, juce::Colour fallback) const
{
    const auto* attribute = Find (name);
    return attribute == nullptr ? fallback : Colour (attribute);
}

//==============================================================================
void ElementAttributes::Lenient::warnUnlessWhole (const rapidxml::xml_attribute<char>& attribute, bool wholly,
                                                  double value) const
{
    // Leftover text is not an error in the lenient readings: it is logged with the value that was
    // used, and reading goes on.
    if (wholly)
        return;
    logger().buildLog ("gui", 3, NodeName (mElement.mNode),
                       mElement.mTitle.empty() ? std::string() : " \"" + mElement.mTitle + "\"", ": attribute ",
                       std::string (attribute.name(), attribute.name_size()), ": \"", AttributeText (&attribute),
                       "\" is not wholly a number, read as ", value);
}

std::int32_t ElementAttributes::Lenient::Int (const rapidxml::xml_attribute<char>* attribute) const
{
    if (attribute == nullptr)
        mElement.Fail ("Attribute required not defined");
    bool wholly = false;
    // The most tolerant integer reading: "px" gives 0 and a number that is too large gives the
    // nearest 32-bit limit, both with a warning instead of an exception.
    const std::int32_t value = ReadLeadingInt (AttributeText (attribute), &wholly);
    warnUnlessWhole (*attribute, wholly, value);
    return value;
}

std::int32_t ElementAttributes::Lenient::Int (const std::string& name) const
{
    return Int (&mElement.required (name));
}

std::int32_t ElementAttributes::Lenient::Int (const std::string& name, std::int32_t fallback) const
{
    const auto* attribute = mElement.Find (name);
    return attribute == nullptr ? fallback : Int (attribute);
}

double ElementAttributes::Lenient::Double (const rapidxml::xml_attribute<char>* attribute) const
{
    if (attribute == nullptr)
        mElement.Fail ("Attribute required not defined");
    bool wholly = false;
    const double value = ReadLeadingDouble (AttributeText (attribute), &wholly);
    // Trailing text is tolerated but a value that is not finite is not, so "1e999" throws while
    // "2.5dB" gives 2.5 with a warning.
    if (! std::isfinite (value))
        mElement.failValue (*attribute, "is out of range");
    warnUnlessWhole (*attribute, wholly, value);
    return value;
}

double ElementAttributes::Lenient::Double (const std::string& name) const
{
    return Double (&mElement.required (name));
}

double ElementAttributes::Lenient::Double (const std::string& name, double fallback) const
{
    const auto* attribute = mElement.Find (name);
    return attribute == nullptr ? fallback : Double (attribute);
}

float ElementAttributes::Lenient::Float (const rapidxml::xml_attribute<char>* attribute) const
{
    // Double has already rejected infinite values and logged any leftover text, so what remains is
    // a number too large for a float.
    const double value = Double (attribute);
    if (! std::isfinite (static_cast<float> (value)))
        mElement.failValue (*attribute, "is out of range");
    return static_cast<float> (value);
}

float ElementAttributes::Lenient::Float (const std::string& name) const
{
    return Float (&mElement.required (name));
}

float ElementAttributes::Lenient::Float (const std::string& name, float fallback) const
{
    const auto* attribute = mElement.Find (name);
    return attribute == nullptr ? fallback : Float (attribute);
}

std::int32_t ElementAttributes::Lenient::integerAtStart (const rapidxml::xml_attribute<char>* attribute,
                                                         const std::string& text) const
{
    if (attribute == nullptr)
        mElement.Fail ("Attribute required not defined");
    long long read = 0;
    const auto reading = readLeadingInteger (text, read);
    // Stricter than Int: the text must start with a number that fits. "12px" gives 12 with a
    // warning, but "px" and "3000000000" throw, where Int would give 0 and 2147483647.
    if (! reading.begins)
        mElement.failValue (*attribute, "is not a whole number");
    if (! reading.inRange)
        mElement.failValue (*attribute, "is out of range for a whole number");
    // The range has been tested, so this just narrows the type and does not change the value.
    const std::int32_t value = saturatedInt (read);
    warnUnlessWhole (*attribute, reading.wholly, value);
    return value;
}

std::int32_t ElementAttributes::Lenient::IntAtStart (const rapidxml::xml_attribute<char>* attribute) const
{
    return integerAtStart (attribute, AttributeText (attribute));
}

std::int32_t ElementAttributes::Lenient::SubstitutedIntAtStart (const rapidxml::xml_attribute<char>* attribute) const
{
    // The check applies to the substituted text, while messages quote the attribute as written.
    return integerAtStart (attribute, SubstituteText (AttributeText (attribute), mElement.mConstants.mStringConstants));
}

std::int32_t ElementAttributes::Lenient::IntAtStart (const std::string& name) const
{
    return IntAtStart (&mElement.required (name));
}

std::int32_t ElementAttributes::Lenient::IntAtStart (const std::string& name, std::int32_t fallback) const
{
    const auto* attribute = mElement.Find (name);
    return attribute == nullptr ? fallback : IntAtStart (attribute);
}

float ElementAttributes::Lenient::FloatAtStart (const rapidxml::xml_attribute<char>* attribute) const
{
    if (attribute == nullptr)
        mElement.Fail ("Attribute required not defined");
    // Float alone would turn a text without a number into 0, so the start is tested first.
    // Trailing text is still accepted with Float's warning.
    if (! BeginsWithNumber (AttributeText (attribute)))
        mElement.failValue (*attribute, "is not a number");
    return Float (attribute);
}

float ElementAttributes::Lenient::FloatAtStart (const std::string& name) const
{
    return FloatAtStart (&mElement.required (name));
}

float ElementAttributes::Lenient::FloatAtStart (const std::string& name, float fallback) const
{
    const auto* attribute = mElement.Find (name);
    return attribute == nullptr ? fallback : FloatAtStart (attribute);
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
