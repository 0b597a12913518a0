#pragma once

#include "jucequorvellib/src/Preset/InstrumentTable.h"
#include "Params/ParamIdSpace.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Quorvel
{
namespace WrapperLib
{
/** The text that stands for "no destination" in selector lists and captions. */
extern const std::string kParamMappingEmpty;

/** One mapping family of the mapping description: which parameters the
    mappables of that family may drive, per case, per instrument or per slot. */
struct SMappingParamInfo
{
    /** How the page of a family is chosen at run time. */
    enum MappingType : std::int32_t
    {
        kMappingDefault = 0, ///< one page for every case
        kMappingInstrument = 1, ///< one page per InstrumentId of the slot
        kMappingSlot = 2 ///< one page per slot
    };

    /** A destination parameter name and whether the selector list offers it. */
    using Destination = std::pair<std::string, bool>;
    using Page = std::vector<Destination>;

    std::string mName;
    MappingType mMappingType = kMappingDefault;
    std::vector<Page> mPages;
    bool mDefaultMapping = true;
    std::vector<std::string> mSlotPrefixes = std::vector<std::string> (ParamIdSpace::kNbSlots);
    bool mAllowEmpty = true;
    std::int32_t mDestSlot = -1; ///< -1 the mappable's slot, -2 anywhere (global ids), else a fixed slot
};

/** One mappable parameter (a macro or a single-mapping knob) of slot 0. */
struct SMappableInfo
{
    const SMappingParamInfo* mMappingParamInfo = nullptr; ///< its family; not owned
    std::string mMappingParamName;
    std::string mAmountParamName;
    std::uint64_t mNbMapping = 1;
    std::int32_t mMappedSlot = -1; ///< -1: the current slot
};

/** The mapping tables of one slot. */
struct SControllerTabInfo
{
    /** One family's mapping and amount parameters in one slot. */
    struct SMapping
    {
        std::vector<std::uint32_t> mMappingParamIds;
        std::vector<std::uint32_t> mMappableParamIds; ///< same index; 0xFFFFFFFF when none matched
        std::vector<std::uint32_t> mAmountParamIds; ///< same index; 0xFFFFFFFF when none
        std::set<std::string> mExtraParamNames; ///< mapped destinations not on the current page
    };

    std::int32_t mSlot = 0;
    JuceQuorvelLib::InstrumentId mInstrumentId = JuceQuorvelLib::kInstrumentNone;
    std::map<std::string, SMapping> mMappings;
    std::set<std::uint32_t> mListenedParamIds;
};

} // namespace WrapperLib
} // namespace Quorvel
