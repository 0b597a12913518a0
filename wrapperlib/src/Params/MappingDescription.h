#pragma once

#include "Params/MappingRecords.h"
#include "xml/xml_tools.h"

#include <string>
#include <vector>

namespace Quorvel
{
namespace WrapperLib
{
/** Reader of the mapping description file "mapping.pref.xml": turns its entries
    into mapping families. Records are appended and never cleared, so a failed
    read keeps what was read before the failure. Message thread, once per manager. */
class MappingDescription
{
public:
    /** The file's name below the resources folder. */
    static const std::string kParamMappingDefaultFile;

    /** Element and attribute names of the file ("param_mapping" and "mapped_to"
        belong to the vocabulary but name nothing in this file). */
    static const std::string kTagBlock, kTagNbBlock, kTagParam, kTagInstrument, kTagSlot, kTagDestSlot,
        kTagAllowEmpty, kTagPrefixSlot, kTagCurrent, kTagAny, kTagDefaultMapping, kTagId, kTagDest,
        kTagParamMapping, kTagMappedTo, kTagName, kTagSelectable;

    /** Reads the entries below node with the given name prefix; recursive for
        blocks. False when an entry could not be read; throws CException for a
        missing attribute or a bad boolean, std::exception for a bad number. */
    static bool LoadMappedParams (const XmlNode& node, const std::string& prefix, std::vector<SMappingParamInfo>& records);

    /** Refills page index of the record from node's "dest" children; true when the page is not empty. */
    static bool LoadDefaultParams (const XmlNode& node, SMappingParamInfo& record, std::size_t index);

    /** One page per InstrumentId, filled from the "instrument" children. */
    static bool LoadInstruments (const XmlNode& node, SMappingParamInfo& record);

    /** One page per slot number up to the largest "id", filled from the "slot" children. */
    static bool LoadSlots (const XmlNode& node, SMappingParamInfo& record);

    /** prefix alone, name alone, or prefix + "_" + name. */
    static std::string MakeFullName (const std::string& prefix, const std::string& name);

private:
    MappingDescription() = delete;
};

} // namespace WrapperLib
} // namespace Quorvel
