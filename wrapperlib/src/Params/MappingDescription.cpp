/*
 * Turns an XML tree of mapping entries into family records appended to the caller's list.
 * LoadMappedParams walks the children, recurses through blocks to build up names, and hands each
 * parameter's record to the loader that fits its kind of children. The loaders all fill their
 * pages through LoadDefaultParams. Failure travels in two ways: a false result stops the walk at
 * every level of recursion, while a missing attribute or a malformed number throws straight out of
 * it.
 */
#include "Params/MappingDescription.h"

#include "CLog.h"
#include "Params/ParamIdSpace.h"

#include <algorithm>
#include <stdexcept>

namespace Quorvel
{
namespace WrapperLib
{
const std::string MappingDescription::kParamMappingDefaultFile = "/mapping.pref.xml";

const std::string MappingDescription::kTagBlock = "block";
const std::string MappingDescription::kTagNbBlock = "nbblock";
const std::string MappingDescription::kTagParam = "param";
const std::string MappingDescription::kTagInstrument = "instrument";
const std::string MappingDescription::kTagSlot = "slot";
const std::string MappingDescription::kTagDestSlot = "dest_slot";
const std::string MappingDescription::kTagAllowEmpty = "allow_empty";
const std::string MappingDescription::kTagPrefixSlot = "prefix_slot";
const std::string MappingDescription::kTagCurrent = "current";
const std::string MappingDescription::kTagAny = "any";
const std::string MappingDescription::kTagDefaultMapping = "default_mapping";
const std::string MappingDescription::kTagId = "id";
const std::string MappingDescription::kTagDest = "dest";
const std::string MappingDescription::kTagParamMapping = "param_mapping";
const std::string MappingDescription::kTagMappedTo = "mapped_to";
const std::string MappingDescription::kTagName = "name";
const std::string MappingDescription::kTagSelectable = "selectable";

namespace
{
// Callers use the result without a null test, so they depend on the check throwing when the
// attribute is absent.
const XmlAttribute* requiredAttribute (const XmlNode& node, const std::string& name)
{
    const auto* attribute = node.first_attribute (name.c_str(), name.size());
    check_required_attribute (attribute, __FILE__, __LINE__, name, std::string());
    return attribute;
}

std::string attributeText (const XmlAttribute* attribute)
{
    // Depending on the parse flags, rapidxml values need not end in a zero byte, so the length is
    // passed explicitly.
    return std::string (attribute->value(), attribute->value_size());
}

/** A small non-negative decimal: the format has nothing else here, and a
        negative or huge number would size pages or repeat blocks without end. */
std::size_t readUnsigned (const XmlAttribute* attribute, std::size_t limit)
{
    const auto text = attributeText (attribute);
    // The conversion stops at the first character that is not a digit, so "12x" would pass as 12;
    // used is then 2 against a size of 3, and the text is refused. With a limit of 1024, "1024" is
    // accepted while "1025" and "-1" throw. Empty text already throws in the conversion.
    std::size_t used = 0;
    const long long number = std::stoll (text, &used);
    if (used != text.size() || number < 0 || static_cast<unsigned long long> (number) > limit)
        throw std::out_of_range ("Number out of range for attribute " + std::string (attribute->name()) + ": " + text);
    return static_cast<std::size_t> (number);
}

bool readOptionalBool (const XmlNode& node, const std::string& name, const std::string& nodeName)
{
    const auto* attribute = node.first_attribute (name.c_str(), name.size());
    // An absent attribute counts as true, so a file has to switch a flag off explicitly.
    return attribute == nullptr || ReadBool (attributeText (attribute), nodeName, name);
}

/** Repetition counts and slot numbers stay small in real files. */
constexpr std::size_t kMaxBlockRepeat = 1024;
constexpr std::size_t kMaxSlotId = 1024;
} // namespace

// "osc" and "cutoff" give "osc_cutoff". The empty checks keep a top-level entry, which may have no
// prefix, from starting with a stray underscore.
std::string MappingDescription::MakeFullName (const std::string& prefix, const std::string& name)
{
    if (prefix.empty())
        return name;
    if (name.empty())
        return prefix;
    return prefix + "_" + name;
}

bool MappingDescription::LoadMappedParams (const XmlNode& node, const std::string& prefix,
                                           std::vector<SMappingParamInfo>& records)
{
    for (auto* child = node.first_node(); child != nullptr; child = child->next_sibling())
    {
        // Comments and text are nodes too, but carry no attributes, so the required name below
        // would throw on them.
        if (child->type() != rapidxml::node_element)
            continue;

        // The name is read before the element's kind is looked at, so even an element that is
        // skipped further down must have one.
        const auto fullName = MakeFullName (prefix, attributeText (requiredAttribute (*child, kTagName)));
        const std::string element (child->name(), child->name_size());

        if (element == kTagBlock)
        {
            const auto count = readUnsigned (requiredAttribute (*child, kTagNbBlock), kMaxBlockRepeat);
            // A block read once adds no number to its name. A block "fx" holding "mix" gives
            // "fx_mix" for a count of 1, "fx1_mix" and "fx2_mix" for 2, and nothing for 0.
            if (count == 1)
            {
                if (! LoadMappedParams (*child, fullName, records))
                    return false;
            }
            else
            {
                for (std::size_t i = 1; i <= count; ++i)
                    if (! LoadMappedParams (*child, fullName + std::to_string (i), records))
                        return false;
            }
            continue;
        }

        if (element != kTagParam)
            continue;

        const auto* instrument = child->first_node (kTagInstrument.c_str(), kTagInstrument.size());
        const auto* slot = child->first_node (kTagSlot.c_str(), kTagSlot.size());
        const auto* dest = child->first_node (kTagDest.c_str(), kTagDest.size());
        // Each comparison adds 0 or 1, so the sum counts kinds, not children: five slot children
        // still give 1. Mixed kinds are refused because a record has a single mapping type, which
        // decides how its pages are indexed.
        const int kinds = (instrument != nullptr) + (slot != nullptr) + (dest != nullptr);
        if (kinds != 1)
        {
            logger().buildLog (
                "parameters", 4, QUORVEL_HERE, "[XML] Mapping : param ", fullName,
                " needs exactly one kind of children among dest, instrument and slot");
            return false;
        }

        SMappingParamInfo record;
        record.mName = fullName;
        record.mMappingType = instrument != nullptr ? SMappingParamInfo::kMappingInstrument
            : slot != nullptr                       ? SMappingParamInfo::kMappingSlot
                                                    : SMappingParamInfo::kMappingDefault;
        record.mDefaultMapping = readOptionalBool (*child, kTagDefaultMapping, fullName);

        // The two keywords become -1 and -2, and other text must be a whole number: "2" is slot 2,
        // while "2a" leaves used at 1 and throws.
        const auto destSlot = attributeText (requiredAttribute (*child, kTagDestSlot));
        if (destSlot == kTagCurrent)
            record.mDestSlot = -1;
        else if (destSlot == kTagAny)
            record.mDestSlot = -2;
        else
        {
            std::size_t used = 0;
            record.mDestSlot = static_cast<std::int32_t> (std::stoi (destSlot, &used));
            if (used != destSlot.size())
                throw std::invalid_argument ("Invalid dest_slot " + destSlot);
        }

        record.mAllowEmpty = readOptionalBool (*child, kTagAllowEmpty, fullName);

        // The attributes are numbered from 0, as in "prefix_slot0"; a missing one leaves an empty
        // prefix at its position.
        for (std::size_t s = 0; s < ParamIdSpace::kNbSlots; ++s)
        {
            const auto name = kTagPrefixSlot + std::to_string (s);
            const auto* attribute = child->first_attribute (name.c_str(), name.size());
            record.mSlotPrefixes[s] = attribute != nullptr ? attributeText (attribute) : std::string();
        }

        // The record joins the list before its pages are read, so a failure below leaves it there,
        // possibly with incomplete pages. The reference stays valid because nothing else is
        // appended until the next child.
        records.push_back (std::move (record));
        auto& stored = records.back();

        bool ok = false;
        if (stored.mMappingType == SMappingParamInfo::kMappingInstrument)
            ok = LoadInstruments (*child, stored);
        else if (stored.mMappingType == SMappingParamInfo::kMappingSlot)
            ok = LoadSlots (*child, stored);
        else
        {
            // LoadDefaultParams reaches its page with at(), which throws if the page does not
            // exist yet.
            stored.mPages.resize (1);
            ok = LoadDefaultParams (*child, stored, 0);
        }

        if (! ok)
            return false;
    }

    return true;
}

bool MappingDescription::LoadDefaultParams (const XmlNode& node, SMappingParamInfo& record, std::size_t index)
{
    auto& page = record.mPages.at (index);
    // Clearing first means that a second entry for the same instrument or slot replaces the
    // earlier page instead of extending it.
    page.clear();

    for (auto it = xml_tools::BeginNodes (node, kTagDest.c_str()); it != xml_tools::EndNodes(); ++it)
    {
        const auto name = attributeText (requiredAttribute (*it, kTagName));
        page.emplace_back (name, readOptionalBool (*it, kTagSelectable, kTagSelectable));
    }

    // An entry without destinations counts as a failure, which ends the whole read.
    return ! page.empty();
}

bool MappingDescription::LoadInstruments (const XmlNode& node, SMappingParamInfo& record)
{
    // Pages are indexed by instrument id, and an instrument the file leaves out keeps an empty
    // page without an error.
    record.mPages.resize (JuceQuorvelLib::kInstrumentIdCount);

    for (auto it = xml_tools::BeginNodes (node, kTagInstrument.c_str()); it != xml_tools::EndNodes(); ++it)
    {
        const auto id = JuceQuorvelLib::GetInstrumentId (attributeText (requiredAttribute (*it, kTagName)));
        if (! LoadDefaultParams (*it, record, static_cast<std::size_t> (id)))
        {
            logger().buildLog ("parameters", 4, "[XML] Mapping : instrument ",
                               JuceQuorvelLib::GetInstrumentName (id), " not found.");
            return false;
        }
    }

    return true;
}

bool MappingDescription::LoadSlots (const XmlNode& node, SMappingParamInfo& record)
{
    // The first pass finds the largest id so that the pages exist before the second pass fills
    // them. Ids 0 and 3 give four pages, with pages 1 and 2 left empty; the limit on ids also
    // bounds this allocation.
    std::size_t nbPages = 0;
    for (auto it = xml_tools::BeginNodes (node, kTagSlot.c_str()); it != xml_tools::EndNodes(); ++it)
        nbPages = std::max (nbPages, readUnsigned (requiredAttribute (*it, kTagId), kMaxSlotId) + 1);

    record.mPages.resize (nbPages);

    for (auto it = xml_tools::BeginNodes (node, kTagSlot.c_str()); it != xml_tools::EndNodes(); ++it)
        if (! LoadDefaultParams (*it, record, readUnsigned (requiredAttribute (*it, kTagId), kMaxSlotId)))
            return false;

    return true;
}

} // namespace WrapperLib
} // namespace Quorvel
