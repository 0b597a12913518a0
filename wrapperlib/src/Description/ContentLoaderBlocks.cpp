// ContentLoader: the "param" and "block" children of a parameter section, the
// numbering of parameters and the "IDX_" placeholder.

#include "Description/ContentLoader.h"

#include "CLog.h"
#include "Description/DescriptionNumbers.h"
#include "Description/DescriptionVocabulary.h"
#include "Description/DescriptionXml.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace Quorvel
{
namespace WrapperLib
{
using namespace DescriptionXml;

namespace
{
// Turns the children of a parameter section into a flat list of descriptors. A first recursive
// pass counts the parameters under the section and stores one count per element; the walk that
// follows needs those counts to move the running id past a block it has just read. The walk
// recurses into a block once per repetition it reads, extending the name and display prefixes, and
// from the second repetition on it tries to start from the descriptor made one repetition earlier.
// Ids must run without gaps, and the placeholder helper takes block numbers back out of finished
// parameter names.
constexpr const char* kCategory = "description";
constexpr const char* kIdxPlaceholder = "IDX_";
constexpr std::size_t kIdxPlaceholderSize = 4;

/** Counts stop growing here: far beyond any list a slot can hold, far below overflow. */
constexpr std::uint64_t kSaturatedCount = std::uint64_t{1} << 40;

// Caps a product without computing one that overflows: dividing the cap by a shows whether a * b
// would pass it. With a = 2^30 and b = 2^20 the quotient is 2^10, b is larger, and 2^40 comes
// back.
std::uint64_t saturatedMultiply (std::uint64_t a, std::uint64_t b)
{
    if (a != 0 && b > kSaturatedCount / a)
        return kSaturatedCount;
    return std::min (a * b, kSaturatedCount);
}

/** The repetition's own name or display name attribute ("block" + i + suffix), when given. */
const XmlAttribute* repetitionAttribute (const XmlNode& block, int repetition, const char* suffix)
{
    const std::string name = std::string (kXmlNodeBlock) + std::to_string (repetition) + suffix;
    return block.first_attribute (name.c_str(), name.size());
}

/** Where in paramName the block's repetition number starts: just after the
        first occurrence of blockName followed by a digit (or ending the name). */
std::size_t findBlockNumber (const std::string& blockName, const std::string& paramName)
{
    std::size_t from = 0;
    for (;;)
    {
        const auto found = paramName.find (blockName, from);
        if (found == std::string::npos)
            QUORVEL_THROW ("Couldn't find idx in block " + blockName + " for parameter " + paramName);

        const auto after = found + blockName.size();
        // For block "osc" and parameter "oscmix_osc2_tune" the first match is followed by 'm', so
        // the search goes on and returns the position of the 2. The cast is needed because isdigit
        // is undefined for a negative char.
        if (after == paramName.size() || std::isdigit (static_cast<unsigned char> (paramName[after])) != 0)
            return after;
        from = after;
    }
}
} // namespace

// Counts depth first, so an inner block is already multiplied out when its parent adds it. A block
// repeated 4 times that holds 3 params and an inner block of 2 repetitions with 5 params gets 3 +
// 10 = 13 for itself and adds 52 to its parent.
std::uint64_t ContentLoader::ComputeNumberOfParametersForEachBlock (const XmlNode& element, BlockCountMap& counts)
{
    std::uint64_t sum = 0;
    for (const XmlNode* block = FirstChild (element, kXmlNodeBlock); block != nullptr;
         block = NextSibling (*block, kXmlNodeBlock))
    {
        const std::string nbBlock = Require (*block, Attribute_kNbBlock, __FILE__, __LINE__);
        const std::uint64_t perRepetition = ComputeNumberOfParametersForEachBlock (*block, counts);
        const int repetitions = DescriptionNumbers::LeadingInt (nbBlock);
        if (repetitions >= 1)
            sum = std::min (sum + saturatedMultiply (perRepetition, static_cast<std::uint64_t> (repetitions)),
                            kSaturatedCount);
    }

    for (const XmlNode* param = FirstChild (element, kXmlNodeParam); param != nullptr;
         param = NextSibling (*param, kXmlNodeParam))
        sum = std::min (sum + 1, kSaturatedCount);

    // The entry is the size of one pass through the element, before its own repetitions are
    // applied, which is what the walk adds after a pass.
    counts[&element] = sum;
    return sum;
}

// Appends one descriptor per param in document order and recurses for blocks. counter is the last
// id given out and is a private copy, so the caller advances its own after the call.
// repeatDistance tells how many list entries back the same element was read in the previous
// repetition; 0 means there is none.
void ContentLoader::ReadAndInsertParamsTags (const XmlNode& element, const SPredefinedInfo& info,
                                             ParametersParsingHelper& helper, std::uint32_t counter,
                                             const std::string& namePrefix, const std::string& displayPrefix,
                                             bool underscore, std::size_t repeatDistance)
{
    logger().buildLog (kCategory, eLogInfo, "ReadAndInsertParamsTags ", NameOf (element),
                       ", inBlockNodeName:", namePrefix);

    // Numeric ids inside the element are relative to the first id it can give: entered with
    // counter 4, base is 5, and a param with id "0" gets 5.
    const std::uint32_t base = counter + 1;
    const bool logged = logger().isLevelActive (kCategory, eLogInfo);

    for (const XmlNode* child = element.first_node(); child != nullptr; child = child->next_sibling())
    {
        if (IsNamed (*child, kXmlNodeParam))
        {
            // What the previous repetition kept of this very element, when this is a later one.
            const RepeatedParamTag* earlier = nullptr;
            if (repeatDistance != 0)
            {
                // The tags cover the list from mRepeatedTagsBase on. With 20 entries, distance 6
                // and base 10, the list index is 14 and the tag index 4. The lower bound is tested
                // first because the subtraction is unsigned.
                const std::size_t index = helper.ListSize() - repeatDistance;
                if (index >= helper.mRepeatedTagsBase && index - helper.mRepeatedTagsBase < helper.mRepeatedTags.size())
                {
                    const auto& tag = helper.mRepeatedTags[index - helper.mRepeatedTagsBase];
                    if (tag.mElement == child)
                        earlier = &tag;
                }
            }

            // Made in place: a copy of the previous repetition's descriptor, or a
            // default one (ParamTagPrototype()) to read the element into.
            RepeatedParamTag repeated;
            auto& descriptor =
                earlier != nullptr ? helper.BeginRepeatedDescriptor (repeatDistance) : helper.BeginDescriptor();
            try
            {
                if (earlier != nullptr)
                {
                    repeated = *earlier;
                    ReadRepeatedParamTagInto (repeated, namePrefix, displayPrefix, underscore, descriptor, logged);
                }
                else
                {
                    ReadOneParamTagInto (*child, info, helper.mIsVst, namePrefix, displayPrefix, underscore,
                                         descriptor, &repeated);
                }
                // The id is checked before the commit, so a gap or a duplicate takes the discard
                // path and the descriptor is not committed.
                counter = CheckParamId (repeated.mId, descriptor.Name(), counter, base);
            }
            catch (...)
            {
                helper.DiscardDescriptor();
                throw;
            }
            helper.CommitDescriptor (false);
            // A tag is stored only while tags and list stay in step; otherwise tag n would
            // describe another entry than mRepeatedTagsBase + n.
            if (helper.mRepeatedTagsBase + helper.mRepeatedTags.size() + 1 == helper.ListSize())
                helper.mRepeatedTags.push_back (repeated);
            continue;
        }

        if (! IsNamed (*child, kXmlNodeBlock))
            QUORVEL_THROW ("Node not enabled " + NameOf (*child) + " under parent " + NameOf (element));

        const XmlNode& block = *child;
        const std::string name = Require (block, Attribute_kName, __FILE__, __LINE__);
        const XmlAttribute* displayAttribute = Find (block, Attribute_kDisplayName);
        const std::string display = displayAttribute != nullptr ? ValueOf (*displayAttribute) : std::string();

        // The returned id is not kept because a block uses up none: an id written on it has to be
        // the one its first parameter will get.
        CheckParamId (block, "Block " + name, counter, base);

        const int repetitions = DescriptionNumbers::LeadingInt (Require (block, Attribute_kNbBlock, __FILE__, __LINE__));
        const XmlAttribute* firstAttribute = Find (block, Attribute_kFirstBlock);
        const unsigned long first = firstAttribute != nullptr ? std::stoul (ValueOf (*firstAttribute), nullptr, 10) : 1ul;
        const XmlAttribute* underscoreAttribute = Find (block, Attribute_kUnderscore);
        const bool childUnderscore =
            underscoreAttribute != nullptr ? BoolOf (*underscoreAttribute, kXmlNodeBlock, Attribute_kUnderscore) : true;

        const auto found = helper.mBlockCounts.find (&block);
        const std::uint64_t perRepetition = found != helper.mBlockCounts.end() ? found->second : 0;

        // A repetition without parameters adds nothing and fails exactly as the
        // first one does, so one stands for all of them, however many are asked.
        const int readRepetitions = perRepetition == 0 ? std::min (repetitions, 1) : repetitions;

        // Every repetition adds the same descriptors in the same order: the
        // later ones take those of the one before again, still in the cache,
        // with names of the same length but at a power of ten.
        std::size_t previousStart = helper.ListSize();
        for (int i = 1; i <= readRepetitions; ++i)
        {
            const std::size_t start = helper.ListSize();
            // The first repetition takes over the enclosing distance, since its counterpart lies
            // in the parent's previous pass; later ones look back by the length of the pass just
            // done. With starts 10, 14 and 18 the distance is 4 from i = 2 on.
            const std::size_t distance = i == 1 ? repeatDistance : start - previousStart;
            previousStart = start;
            // Tests the requested count, not the reduced one, so an empty block asked for 5 times
            // still has its number in names and messages.
            const std::string suffix =
                repetitions == 1 ? std::string() : std::to_string (static_cast<unsigned long> (i - 1) + first);

            const XmlAttribute* ownName = repetitionAttribute (block, i, "_name");
            const std::string repName = ownName != nullptr ? ValueOf (*ownName) : name + suffix;

            const XmlAttribute* ownDisplay = repetitionAttribute (block, i, "_displayname");
            const std::string repDisplay = ownDisplay != nullptr ? ValueOf (*ownDisplay)
                : displayAttribute != nullptr                    ? display + suffix
                                                                 : repName;

            // The separator follows the enclosing block's setting; childUnderscore applies one
            // level down. Prefix "part1" and repetition "osc2" give "part1_osc2", or "part1osc2"
            // with underscore off.
            const std::string newNamePrefix =
                namePrefix.empty() ? repName : namePrefix + (underscore ? "_" : "") + repName;
            const std::string newDisplayPrefix =
                displayPrefix.empty() ? repDisplay : displayPrefix + (underscore ? " " : "") + repDisplay;

            ReadAndInsertParamsTags (block, info, helper, counter, newNamePrefix, newDisplayPrefix, childUnderscore,
                                     distance);
            // The recursive call advanced its own copy, so the ids it used are added here; without
            // this the next child would be given the same ids again.
            counter += static_cast<std::uint32_t> (perRepetition);
        }
    }
}

namespace
{
// Works out the id an element asks for without judging it. A number is an offset from base, so "3"
// with base 5 gives 8, whatever current is.
std::uint32_t paramIdOf (const XmlAttribute* id, std::uint32_t current, std::uint32_t base)
{
    if (id == nullptr)
        return current + 1;

    const std::string value = ValueOf (*id);
    if (value == "next")
        return current + 1;

    return static_cast<std::uint32_t> (DescriptionNumbers::LeadingInt (value)) + base;
}
} // namespace

std::uint32_t ContentLoader::GetParamId (const XmlNode& element, std::uint32_t current, std::uint32_t base)
{
    return paramIdOf (Find (element, Attribute_kId), current, base);
}

std::uint32_t ContentLoader::CheckParamId (const XmlNode& element, const std::string& label, std::uint32_t current,
                                           std::uint32_t base)
{
    return CheckParamId (Find (element, Attribute_kId), label, current, base);
}

// Accepts one value, current + 1. An id equal to current is reported as a duplicate, and other
// ids, lower ones included, as a gap: with current 7, both 9 and 3 throw "Missing param id 8".
std::uint32_t ContentLoader::CheckParamId (const XmlAttribute* idAttribute, const std::string& label,
                                           std::uint32_t current, std::uint32_t base)
{
    const std::uint32_t id = paramIdOf (idAttribute, current, base);
    if (id == current)
        QUORVEL_THROW ("Duplicate param id " + std::to_string (current) + " in " + label);

    const std::uint32_t expected = current + 1;
    if (id != expected)
        QUORVEL_THROW ("Missing param id " + std::to_string (expected) + " (" + label + " has id "
                       + std::to_string (id) + ")");
    return expected;
}

// Replaces "IDX_" and the block name after it by the number that block has in paramName, plus
// offset. "slot_IDX_osc" for "osc2_tune" gives "slot_2" with offset 0 and "slot_1" with -1.
// paramName must be the full name with its block prefixes, or the number is not found.
std::string ContentLoader::ReplaceBlockIdx (const std::string& text, const std::string& paramName, int offset)
{
    if (text.size() < kIdxPlaceholderSize)
        return text;

    std::string result = text;
    std::size_t position = result.find (kIdxPlaceholder);
    while (position != std::string::npos)
    {
        const std::size_t start = position + kIdxPlaceholderSize;
        const std::size_t next = result.find (kIdxPlaceholder, start);
        const std::size_t separator = result.find ('_', start);
        // The block name ends at the next placeholder, the next underscore or the end of the text,
        // whichever comes first, so it cannot contain an underscore itself.
        const std::size_t end = std::min ({next, separator, result.size()});

        const std::string blockName = result.substr (start, end - start);
        if (blockName.empty())
            QUORVEL_THROW ("Empty block name in '" + text + "' for parameter " + paramName);

        const std::size_t digitsStart = findBlockNumber (blockName, paramName);
        std::size_t digitsEnd = digitsStart;
        while (digitsEnd < paramName.size() && paramName[digitsEnd] >= '0' && paramName[digitsEnd] <= '9')
            ++digitsEnd;
        const std::string digits = paramName.substr (digitsStart, digitsEnd - digitsStart);

        int number = 0;
        try
        {
            number = std::stoi (digits, nullptr, 10);
        }
        catch (const std::logic_error&)
        {
            // std::stoi throws invalid_argument for empty digits, as when the block name ends
            // paramName, and out_of_range for too many; both derive from logic_error.
            QUORVEL_THROW ("Bad block index for parameter " + paramName + ": " + digits);
        }

        const std::string replacement = std::to_string (static_cast<long long> (number) + offset);
        const std::size_t replacedSize = kIdxPlaceholderSize + blockName.size();
        result.replace (position, replacedSize, replacement);

        if (next == std::string::npos)
            break;
        // next was found before the text changed, so it moves by the change in length. In
        // "IDX_osc_IDX_env" next is 8; replacing 7 characters by "2" moves it to 2.
        position = next - replacedSize + replacement.size();
    }
    return result;
}

} // namespace WrapperLib
} // namespace Quorvel
