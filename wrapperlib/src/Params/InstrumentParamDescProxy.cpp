/*
 * Maps each slot to an index in the description store and answers parameter queries through that
 * mapping. ParamIdSpace splits a parameter id into slot, list index and internal flag; the slot
 * picks the description, which then answers for the index or name. There are two ways to a
 * description: findDescription is silent, while GetInstrumentParamDesc logs and throws, and
 * descriptionOrNull turns that throw into null. Slots hold indexes, not pointers, so a slot may be
 * mapped before its description exists; lookups through it fail until the store has grown.
 */
#include "Params/InstrumentParamDescProxy.h"

#include "CLog.h"
#include "Params/ParamIdSpace.h"
#include "Params/VSTParamIds.h"

#include <stdexcept>

namespace Quorvel
{
namespace WrapperLib
{
namespace
{
} // namespace

// GetParamIdFromPrefixedName parses against this text, so it must agree with what
// JuceQuorvelLib::GetSlotPrefix writes for slots above 0.
const std::string InstrumentParamDescProxy::kSlotPrefix = "_Slot";

InstrumentParamDescProxy::InstrumentParamDescProxy (std::uint32_t nbSlots, InstrumentParamDescArray& store)
    : mStore (store)
    , mSlotToDescriptorsIndex (nbSlots, -1)
{
    SetInstrumentIndexForSlot (0, 0);

    // A store that already has entries is left as it is; an empty one gets entry 0, so that the
    // index just given to slot 0 resolves.
    if (mStore.Size() == 0)
        mStore.Resize (1);
}

// The index is not checked against the store: one beyond its end is stored and answers true, and
// lookups then treat the slot as having no description.
bool InstrumentParamDescProxy::SetInstrumentIndexForSlot (std::uint32_t slot, std::int32_t index)
{
    if (slot >= mSlotToDescriptorsIndex.size())
    {
        const std::uint32_t inSlotId = slot;
        logger().buildLog ("internal", eLogError, QUORVEL_HERE, "out of range slot id ", QUORVEL_VAR (inSlotId),
                           QUORVEL_VAR (mSlotToDescriptorsIndex.size()));
        return false;
    }

    mSlotToDescriptorsIndex[slot] = index;
    return true;
}

std::int32_t InstrumentParamDescProxy::GetInstrumentIndexForSlot (std::uint32_t slot) const noexcept
{
    return slot < mSlotToDescriptorsIndex.size() ? mSlotToDescriptorsIndex[slot] : -1;
}

// Tells whether an index is set, not whether the store has a description for it; findDescription
// checks both.
bool InstrumentParamDescProxy::HasInstrumentInSlot (std::uint32_t slot) const noexcept
{
    return GetInstrumentIndexForSlot (slot) >= 0;
}

const InstrumentParamDesc* InstrumentParamDescProxy::findDescription (std::uint32_t slot) const noexcept
{
    const auto index = GetInstrumentIndexForSlot (slot);
    // The sign test must come before the cast, which would turn -1 into a huge index. Together the
    // two tests guarantee the range that the unchecked access below relies on.
    if (index < 0 || static_cast<std::size_t> (index) >= mStore.Size())
        return nullptr;

    return &mStore[static_cast<std::size_t> (index)];
}

const InstrumentParamDesc& InstrumentParamDescProxy::GetInstrumentParamDesc (std::uint32_t slot) const
{
    if (slot >= mSlotToDescriptorsIndex.size())
    {
        const std::uint32_t inSlotId = slot;
        logger().buildLog ("parameters", eLogError, QUORVEL_HERE, "out of range slot id ", QUORVEL_VAR (inSlotId),
                           QUORVEL_VAR (mSlotToDescriptorsIndex.size()));
        logger().StopWorkingThread();
        throw std::out_of_range ("out of range slot id");
    }

    const auto index = mSlotToDescriptorsIndex[slot];
    if (index < 0)
    {
        logger().buildLog ("parameters", eLogError, QUORVEL_HERE, "slot ", slot,
                           " is not mapped to an InstrumentParamDesc");
        logger().StopWorkingThread();
        throw std::out_of_range ("empty slot");
    }

    // The checked access matters here: a slot mapped beyond the store's end throws
    // std::out_of_range too, though without the log lines above.
    return mStore.At (static_cast<std::size_t> (index));
}

InstrumentParamDesc& InstrumentParamDescProxy::GetInstrumentParamDesc (std::uint32_t slot)
{
    // Shares the checks of the const overload. Casting const away is sound because mStore refers
    // to a non-const store, whose entries are not const objects.
    return const_cast<InstrumentParamDesc&> (
        static_cast<const InstrumentParamDescProxy&> (*this).GetInstrumentParamDesc (slot));
}

// Catches all three failures of GetInstrumentParamDesc: bad slot, empty slot and index beyond the
// store. Failure costs an exception, and for a bad or empty slot also a log and the stop of the
// log worker, so callers that expect empty slots use findDescription.
const InstrumentParamDesc* InstrumentParamDescProxy::descriptionOrNull (std::uint32_t slot) const
{
    try
    {
        return &GetInstrumentParamDesc (slot);
    }
    catch (const std::out_of_range&)
    {
        return nullptr;
    }
}

const InstrumentParamDesc*
InstrumentParamDescProxy::GetInstrumentParamDescFromInstId (JuceQuorvelLib::InstrumentId id) const
{
    const auto index = static_cast<std::uint32_t> (id);
    // Entry 0 is the player's own description and not an instrument's, so id 0 is refused even
    // though the entry exists.
    if (index == 0 || index >= mStore.Size())
        return nullptr;

    return &mStore[index];
}

std::size_t InstrumentParamDescProxy::GetVstParametersSize (std::uint32_t slot) const
{
    const auto* description = findDescription (slot);
    return description != nullptr ? description->GetVstParametersSize() : 0;
}

std::size_t InstrumentParamDescProxy::GetInternalParametersSize (std::uint32_t slot) const
{
    const auto* description = findDescription (slot);
    return description != nullptr ? description->GetInternalParametersSize() : 0;
}

// The unset index has two causes: the slot has no description, or its description has no helpers.
std::uint32_t InstrumentParamDescProxy::GetFirstMIDICCHelperVstIndex (std::uint32_t slot) const
{
    const auto* description = descriptionOrNull (slot);
    return description != nullptr ? description->GetFirstMIDICCHelperVstIndex() : InstrumentParamDesc::kUnsetIndex;
}

bool InstrumentParamDescProxy::IsMidiCCHelper (std::uint32_t firstHelper, std::uint32_t index) noexcept
{
    // With firstHelper 100 the helpers are 100 to 2179. With the unset value 0xFFFFFFFF the first
    // comparison already rejects every real list index.
    return firstHelper <= index && index < firstHelper + VSTParamIds::kNbMidiCCHelpers;
}

const ParameterDescriptor& InstrumentParamDescProxy::GetDescriptor (std::uint32_t slot,
                                                                    std::uint32_t slotParamId) const
{
    const auto* description = descriptionOrNull (slot);
    // A bad id in a described slot answers that description's own default descriptor, not
    // mEmptyDescriptor. The latter lives in this proxy, so a reference to it must not outlive the
    // proxy.
    return description != nullptr ? description->GetDescriptor (slotParamId) : mEmptyDescriptor;
}

const ParameterDescriptor& InstrumentParamDescProxy::GetDescriptor (std::uint32_t paramId) const
{
    const auto slot = ParamIdSpace::GetSlot (paramId);
    const auto index = ParamIdSpace::GetSlotParamIndex (paramId);
    const bool internal = ParamIdSpace::IsInternal (paramId);

    // The list to check depends on the internal flag: the same index can be valid in one list and
    // beyond the end of the other.
    if (IsOutOfRange (slot, index, ! internal))
        return mEmptyDescriptor;

    // IsOutOfRange has checked the slot, its description and the index.
    return (*findDescription (slot)).GetDescriptor (ParamIdSpace::GetSlotParamId (paramId));
}

bool InstrumentParamDescProxy::GetSlotParamIdxFromParamId (std::uint32_t paramId, std::uint32_t& index,
                                                           std::uint32_t& slot) const
{
    // Both outputs are written before the check, so callers must look at the result before using
    // them.
    index = ParamIdSpace::GetSlotParamIndex (paramId);
    slot = ParamIdSpace::GetSlot (paramId);
    return ! IsOutOfRange (slot, index, ! ParamIdSpace::IsInternal (paramId));
}

bool InstrumentParamDescProxy::GetParamIdFromSlotParamIdx (std::uint32_t slot, std::uint32_t index, bool isVst,
                                                           std::uint32_t& paramId) const
{
    if (IsOutOfRange (slot, index, isVst))
        return false;

    // For example, slot 2 and index 5 give 120005 for a VST parameter and 0x8001D4C5 for an
    // internal one.
    paramId = ParamIdSpace::MakeParamId (slot, index, ! isVst);
    return true;
}

bool InstrumentParamDescProxy::IsKnownParamId (std::uint32_t paramId) const noexcept
{
    // Goes through findDescription because descriptionOrNull would log and throw inside on an
    // empty slot.
    const auto* description = findDescription (ParamIdSpace::GetSlot (paramId));
    if (description == nullptr)
        return false;
    const auto index = ParamIdSpace::GetSlotParamIndex (paramId);
    return ParamIdSpace::IsInternal (paramId) ? index < description->GetInternalParametersSize()
                                              : index < description->GetVstParametersSize();
}

bool InstrumentParamDescProxy::IsOutOfRange (std::uint32_t slot, std::uint32_t index, bool isVst) const
{
    // A missing description counts as out of range, so a false result also promises that the slot
    // resolves. Callers rely on this to fetch the description without another test.
    const auto* description = descriptionOrNull (slot);
    if (description == nullptr)
        return true;

    const std::uint32_t inSlotParamIdx = index;
    const std::uint32_t inSlotId = slot;

    if (isVst)
    {
        if (index < description->GetVstParametersSize())
            return false;

        logger().buildLog ("parameters", eLogError, "InstrumentParamDescProxy: out of range vst param index ",
                           QUORVEL_VAR (inSlotParamIdx), QUORVEL_VAR (inSlotId));
        return true;
    }

    if (index < description->GetInternalParametersSize())
        return false;

    logger().buildLog ("parameters", eLogError, "InstrumentParamDescProxy: out of range internal param index ",
                       QUORVEL_VAR (inSlotParamIdx), QUORVEL_VAR (inSlotId));
    return true;
}

bool InstrumentParamDescProxy::GetSlotIdFromParamId (std::uint32_t paramId, std::uint32_t& slot) const
{
    slot = ParamIdSpace::GetSlot (paramId);
    // Tests the slot table alone; neither the parameter index nor the slot's description is looked
    // at.
    if (slot < mSlotToDescriptorsIndex.size())
        return true;

    const std::uint32_t outSlotId = slot;
    logger().buildLog ("internal", eLogError, QUORVEL_HERE, "out of range slot id ", QUORVEL_VAR (outSlotId),
                       QUORVEL_VAR (mSlotToDescriptorsIndex.size()));
    return false;
}

bool InstrumentParamDescProxy::SetDescriptorPlugInsBinding (std::uint32_t paramId, std::int32_t engineParamId)
{
    const auto slot = ParamIdSpace::GetSlot (paramId);
    // Besides refusing a bad index, this check keeps the throwing GetInstrumentParamDesc below
    // from throwing.
    if (IsOutOfRange (slot, ParamIdSpace::GetSlotParamIndex (paramId), ! ParamIdSpace::IsInternal (paramId)))
        return false;

    return GetInstrumentParamDesc (slot).SetDescriptorPlugInsBinding (ParamIdSpace::GetSlotParamId (paramId),
                                                                      engineParamId);
}

bool InstrumentParamDescProxy::GetParamIdFromProcessorParamIdInSlot (std::uint32_t slot, std::uint32_t engineParamId,
                                                                     std::uint32_t& paramId) const
{
    const auto* description = descriptionOrNull (slot);
    if (description == nullptr)
        return false;

    std::uint32_t slotParamId = 0;
    if (! description->GetParamIdFromProcessorParamId (engineParamId, slotParamId))
        return false;

    const bool internal = ParamIdSpace::IsInternal (slotParamId);
    // The description answers an index with bit 31 marking the internal list. The flag is stripped
    // for the range check, but the full id is passed on below so that the result keeps it.
    const auto index = slotParamId & ~ParamIdSpace::kInternalFlag;
    if (IsOutOfRange (slot, index, ! internal))
        return false;

    paramId = ParamIdSpace::SlotParamIdToParamId (slot, slotParamId);
    return true;
}

bool InstrumentParamDescProxy::GetSlotParamIdFromName (std::uint32_t slot, std::string_view name,
                                                       std::uint32_t& slotParamId) const
{
    const auto* description = descriptionOrNull (slot);
    return description != nullptr && description->GetParamIdFromName (name, slotParamId);
}

bool InstrumentParamDescProxy::GetParamIdFromName (std::uint32_t slot, std::string_view name,
                                                   std::uint32_t& paramId) const
{
    std::uint32_t slotParamId = 0;
    if (! GetSlotParamIdFromName (slot, name, slotParamId))
        return false;

    // The internal flag travels with the per-instrument id, so a name from the internal list
    // yields an internal parameter id.
    paramId = ParamIdSpace::SlotParamIdToParamId (slot, slotParamId);
    return true;
}

std::string InstrumentParamDescProxy::GetPrefixedName (std::uint32_t slot, const std::string& name)
{
    return JuceQuorvelLib::GetSlotPrefix (slot) + name;
}

bool InstrumentParamDescProxy::GetParamIdFromPrefixedName (std::string_view prefixedName,
                                                           std::uint32_t& paramId) const
{
    std::uint32_t slot = 0;
    std::string_view name = prefixedName;

    // A text shorter than the prefix is safe here, since substr clamps the length, and it simply
    // compares unequal.
    if (prefixedName.substr (0, kSlotPrefix.size()) == kSlotPrefix)
    {
        auto position = kSlotPrefix.size();
        std::uint64_t number = 0;
        bool hasDigits = false;
        bool overflow = false;

        while (position < prefixedName.size() && prefixedName[position] >= '0' && prefixedName[position] <= '9')
        {
            number = number * 10 + static_cast<std::uint64_t> (prefixedName[position] - '0');
            // The flag stays set once raised, so further digits that wrap the 64-bit number cannot
            // bring it back into range.
            overflow = overflow || number > 0xFFFFFFFFull;
            hasDigits = true;
            ++position;
        }

        // Digits and a closing underscore are both required before slot and name change.
        // "_Slot2_Gain" looks up "Gain" in slot 2, while "_Slot_Gain" and "_Slot2" keep the
        // defaults and are looked up whole in slot 0.
        if (hasDigits && position < prefixedName.size() && prefixedName[position] == '_')
        {
            // A number too large for a slot names no slot: the lookup below fails.
            slot = overflow ? 0xFFFFFFFFu : static_cast<std::uint32_t> (number);
            name = prefixedName.substr (position + 1);
        }
    }

    return GetParamIdFromName (slot, name, paramId);
}

int InstrumentParamDescProxy::GetParamIdFromSteinbergId (std::uint32_t slot, std::int32_t controllerNumber,
                                                         std::uint32_t& slotParamId) const
{
    const auto* description = descriptionOrNull (slot);
    // The result is a status code, not a bool: 1 means failure, and slotParamId is then left
    // untouched.
    if (description == nullptr)
        return 1;

    return description->GetParamIdFromSteinbergId (controllerNumber, slotParamId);
}

} // namespace WrapperLib
} // namespace Quorvel
