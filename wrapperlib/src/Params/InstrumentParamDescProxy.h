#pragma once

#include "Params/InstrumentParamDescArray.h"
#include "jucequorvellib/src/Preset/InstrumentTable.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Quorvel
{
namespace WrapperLib
{
/** The slot table over the description store: which instrument each slot shows,
    and every descriptor and name query of the parameter model by parameter id.

    Only GetInstrumentParamDesc() throws (std::out_of_range); every other query
    answers a bad or empty slot with a neutral result. The id conversions and
    GetDescriptor(paramId) are used on the audio thread: on the success path they
    are arithmetic and table reads, without allocation or lock. */
class InstrumentParamDescProxy
{
public:
    /** Prefix of slot-qualified parameter names. */
    static const std::string kSlotPrefix;

    /** One empty slot per slot, then slot 0 shows instrument index 0. The store
        defaults to the process-wide one; tests pass their own. */
    explicit InstrumentParamDescProxy (std::uint32_t nbSlots,
                                       InstrumentParamDescArray& store = *InstrumentParamDescArray::getInstance());

    /** Stores the instrument index a slot shows (-1 empties it); false, logged, for a bad slot. */
    bool SetInstrumentIndexForSlot (std::uint32_t slot, std::int32_t index);

    /** The index a slot shows; -1 for an empty or bad slot. */
    std::int32_t GetInstrumentIndexForSlot (std::uint32_t slot) const noexcept;

    bool HasInstrumentInSlot (std::uint32_t slot) const noexcept;

    std::uint32_t GetNbSlots() const noexcept { return static_cast<std::uint32_t> (mSlotToDescriptorsIndex.size()); }

    /** The slot's description. A bad or empty slot is logged, the log worker is
        stopped and std::out_of_range is thrown. */
    const InstrumentParamDesc& GetInstrumentParamDesc (std::uint32_t slot) const;
    InstrumentParamDesc& GetInstrumentParamDesc (std::uint32_t slot);

    /** The description of an instrument, or null for id 0 or an id beyond the store. */
    const InstrumentParamDesc* GetInstrumentParamDescFromInstId (JuceQuorvelLib::InstrumentId id) const;

    /** List sizes of the slot's description; 0 for a bad or empty slot, without a log. */
    std::size_t GetVstParametersSize (std::uint32_t slot) const;
    std::size_t GetInternalParametersSize (std::uint32_t slot) const;

    /** The slot description's first MIDI CC helper; 0xFFFFFFFF for a bad or empty slot. */
    std::uint32_t GetFirstMIDICCHelperVstIndex (std::uint32_t slot) const;

    /** firstHelper <= index < firstHelper + 2080. */
    static bool IsMidiCCHelper (std::uint32_t firstHelper, std::uint32_t index) noexcept;

    /** The descriptor of a per-instrument id in a slot; the empty descriptor for a bad or empty slot. */
    const ParameterDescriptor& GetDescriptor (std::uint32_t slot, std::uint32_t slotParamId) const;

    /** The descriptor of a parameter id; the empty descriptor when out of range. */
    const ParameterDescriptor& GetDescriptor (std::uint32_t paramId) const;

    /** Decodes an id (always written); false when out of range. */
    bool GetSlotParamIdxFromParamId (std::uint32_t paramId, std::uint32_t& index, std::uint32_t& slot) const;

    /** slot * 60000 + index, bit 31 set when not isVst; false (output untouched) when out of range. */
    bool GetParamIdFromSlotParamIdx (std::uint32_t slot, std::uint32_t index, bool isVst,
                                     std::uint32_t& paramId) const;

    /** True for a bad or empty slot and for an index beyond the list (logged). */
    bool IsOutOfRange (std::uint32_t slot, std::uint32_t index, bool isVst) const;

    /** Whether paramId names a parameter of a described slot. Logs nothing, so
        the audio thread checks ids from a host or a snapshot with it before
        GetDescriptor, which logs an unknown id. */
    bool IsKnownParamId (std::uint32_t paramId) const noexcept;

    /** Writes the id's slot; true when the slot exists, empty or not. */
    bool GetSlotIdFromParamId (std::uint32_t paramId, std::uint32_t& slot) const;

    bool SetDescriptorPlugInsBinding (std::uint32_t paramId, std::int32_t engineParamId);

    /** The parameter id bound to an engine id in a slot; false when unbound or out of range. */
    bool GetParamIdFromProcessorParamIdInSlot (std::uint32_t slot, std::uint32_t engineParamId,
                                               std::uint32_t& paramId) const;

    /** The per-instrument id of an exact name in a slot. */
    bool GetSlotParamIdFromName (std::uint32_t slot, std::string_view name, std::uint32_t& slotParamId) const;

    /** slot * 60000 + the per-instrument id of an exact name in a slot. */
    bool GetParamIdFromName (std::uint32_t slot, std::string_view name, std::uint32_t& paramId) const;

    /** The slot prefix ("" for slot 0, "_Slot<n>_" otherwise) followed by name. */
    static std::string GetPrefixedName (std::uint32_t slot, const std::string& name);

    /** The inverse of GetPrefixedName: "_Slot<n>_<name>" looks name up in slot n,
        anything else the whole text in slot 0. */
    bool GetParamIdFromPrefixedName (std::string_view prefixedName, std::uint32_t& paramId) const;

    /** 0 and the per-instrument id linked to a VST3 controller number; 1 when none, bad or empty slot. */
    int GetParamIdFromSteinbergId (std::uint32_t slot, std::int32_t controllerNumber, std::uint32_t& slotParamId) const;

private:
    /** The slot's description without logging or throwing; null for a bad or empty slot. */
    const InstrumentParamDesc* findDescription (std::uint32_t slot) const noexcept;

    /** GetInstrumentParamDesc that answers null instead of throwing (its logs stay). */
    const InstrumentParamDesc* descriptionOrNull (std::uint32_t slot) const;

    InstrumentParamDescArray& mStore;
    std::vector<std::int32_t> mSlotToDescriptorsIndex;
    ParameterDescriptor mEmptyDescriptor;
};

} // namespace WrapperLib
} // namespace Quorvel
