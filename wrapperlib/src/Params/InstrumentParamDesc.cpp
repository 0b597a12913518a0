/*
 * Holds one instrument's parameter descriptions in two lists, host-visible and internal, and
 * resolves names, controller numbers and engine ids to them. An id is a position in its list, with
 * kInternalFlag set for the internal one. The host-visible ids may include a run of MIDI CC
 * helpers that live in a shared table, so positions after the run are shifted against the own
 * list. Names are found through a hash table that stores ids and reads the text from the
 * descriptors; a descriptor must therefore be in its list before it is indexed, and unindexed
 * before it is removed.
 */
#include "Params/InstrumentParamDesc.h"

#include "CLog.h"
#include "Params/ParamIdSpace.h"

#include <cstring>

namespace Quorvel
{
namespace WrapperLib
{
void InstrumentParamDesc::SetDescriptorVersion (std::uint8_t major, std::uint8_t minor, std::uint8_t patch)
{
    mVersionMajor = major;
    mVersionMinor = minor;
    mVersionPatch = patch;
}

void InstrumentParamDesc::SetInstrumentVersionString (const std::string& version)
{
    mInstrumentVersion = version;
}

// Reserves descriptors and name entries together, so that the adds that follow need not move
// either. The room is counted from the names indexed so far, not from earlier reservations.
void InstrumentParamDesc::AllocateVSTDescriptors (std::size_t count)
{
    mVstParamDescriptors.reserve (count);
    reserveNames (mNamedCount + count);
}

void InstrumentParamDesc::AllocateInternalDescriptors (std::size_t count)
{
    mInternalParamDescriptors.reserve (count);
    reserveNames (mNamedCount + count);
}

void InstrumentParamDesc::AddVstDescriptor (const ParameterDescriptor& descriptor, bool isFirstMidiHelper)
{
    AddVstDescriptor (ParameterDescriptor (descriptor), isFirstMidiHelper);
}

// The index is read before the push because the list's old size, shared helpers included, is the
// new descriptor's id. Indexing comes after the push, since indexName reads the name from the
// list. Later helpers flagged as first do not move mFirstMIDIHelper.
void InstrumentParamDesc::AddVstDescriptor (ParameterDescriptor&& descriptor, bool isFirstMidiHelper)
{
    const auto index = static_cast<std::uint32_t> (GetVstParametersSize());
    if (mFirstMIDIHelper == kUnsetIndex && isFirstMidiHelper)
        mFirstMIDIHelper = index;

    mVstParamDescriptors.push_back (std::move (descriptor));
    indexName (index);
}

void InstrumentParamDesc::AddInternalDescriptor (const ParameterDescriptor& descriptor)
{
    AddInternalDescriptor (ParameterDescriptor (descriptor));
}

void InstrumentParamDesc::AddInternalDescriptor (ParameterDescriptor&& descriptor)
{
    const auto index = static_cast<std::uint32_t> (mInternalParamDescriptors.size());
    mInternalParamDescriptors.push_back (std::move (descriptor));
    indexName (index | ParamIdSpace::kInternalFlag);
}

// The returned reference is for filling in the descriptor in place and lasts until the list next
// grows. The descriptor cannot be found by name until IndexLastDescriptor is called, which must
// wait until the name is final, as the name is hashed there.
ParameterDescriptor& InstrumentParamDesc::AppendUnindexedDescriptor (bool vstList, const ParameterDescriptor& prototype)
{
    auto& list = vstList ? mVstParamDescriptors : mInternalParamDescriptors;
    return list.emplace_back (prototype);
}

ParameterDescriptor& InstrumentParamDesc::AppendUnindexedDescriptor (bool vstList)
{
    auto& list = vstList ? mVstParamDescriptors : mInternalParamDescriptors;
    return list.emplace_back();
}

// Returns the id that held the name before, or kUnsetIndex if it was new; UnindexLastDescriptor
// needs this to undo the step. The list must not be empty, as the position is its size minus one.
std::uint32_t InstrumentParamDesc::IndexLastDescriptor (bool vstList, bool isFirstMidiHelper)
{
    if (vstList)
    {
        const auto index = static_cast<std::uint32_t> (GetVstParametersSize() - 1);
        if (mFirstMIDIHelper == kUnsetIndex && isFirstMidiHelper)
            mFirstMIDIHelper = index;
        return indexName (index);
    }
    return indexName (static_cast<std::uint32_t> (mInternalParamDescriptors.size() - 1) | ParamIdSpace::kInternalFlag);
}

// Takes back the latest IndexLastDescriptor and has to run before RemoveLastDescriptor, because
// the name is still read from the descriptor. It must also be the most recent name indexed:
// emptying an entry in the middle of a probe sequence would hide names that were placed beyond it.
void InstrumentParamDesc::UnindexLastDescriptor (bool vstList, std::uint32_t previousId)
{
    const std::size_t size = vstList ? GetVstParametersSize() : mInternalParamDescriptors.size();
    if (size == 0 || mNamedCount == 0)
        return;

    const auto index = static_cast<std::uint32_t> (size - 1);
    const std::uint32_t id = vstList ? index : index | ParamIdSpace::kInternalFlag;
    if (vstList && ownVstAt (index) == nullptr)
        return; // a shared helper was never indexed
    // Frees the marker again, so that a later helper can become the first.
    if (vstList && mFirstMIDIHelper == index)
        mFirstMIDIHelper = kUnsetIndex;

    const std::string& name = nameOf (id);
    auto& slot = mNameSlots[findNameSlot (name, hashName (name))];
    // The name leads to another descriptor or to a free entry, so there is nothing of this one to
    // take back.
    if (slot.id != id)
        return;

    // Nothing was indexed since: the entry was free before, or held previousId.
    if (previousId == kUnsetIndex)
    {
        slot = NameSlot();
        --mNamedCount;
    }
    else
    {
        slot.id = previousId;
    }
}

// Does not touch the name table, so an indexed descriptor has to be unindexed first. Shared
// helpers are not owned: dropping one just shortens the run, and nothing is destroyed.
void InstrumentParamDesc::RemoveLastDescriptor (bool vstList)
{
    if (vstList && mSharedHelperCount != 0 && mSharedHelpersAt + mSharedHelperCount == GetVstParametersSize())
    {
        // The last is the helpers' last: the run ends one earlier.
        if (--mSharedHelperCount == 0)
        {
            mSharedHelpersAt = kUnsetIndex;
            mSharedHelpers = nullptr;
            mUnlearnableHelpers = nullptr;
        }
        return;
    }

    auto& list = vstList ? mVstParamDescriptors : mInternalParamDescriptors;
    if (! list.empty())
        list.pop_back();
}

// Gives the helpers a block of ids without copying them. Only the pointer is kept, so the vector
// must outlive this description and must not reallocate. The full count is required because
// GetParamIdFromName turns a helper's number directly into an offset in the run.
void InstrumentParamDesc::AppendSharedMidiCCHelpers (const std::vector<ParameterDescriptor>& helpers,
                                                     SharedTable unlearnable)
{
    // One run per description, as its helpers are: a second would leave the first unreachable.
    if (mSharedHelperCount != 0 || helpers.size() != VSTParamIds::kNbMidiCCHelpers || unlearnable == nullptr)
    {
        logger().buildLog ("parameters", eLogError, QUORVEL_HERE, "MIDI CC helpers not shared: ",
                           QUORVEL_VAR (mSharedHelperCount), QUORVEL_VAR (helpers.size()));
        return;
    }

    mSharedHelpersAt = GetVstParametersSize();
    mSharedHelpers = helpers.data();
    mUnlearnableHelpers = unlearnable;
    mSharedHelperCount = helpers.size();
    if (mFirstMIDIHelper == kUnsetIndex)
        mFirstMIDIHelper = static_cast<std::uint32_t> (mSharedHelpersAt);
}

// Maps a host-visible id to the own list, or to null for a shared helper, which must not be
// written. With a run of 5 starting at 10, id 12 gives null and id 15 gives own element 10. The
// index must be below GetVstParametersSize(), as it is not checked.
ParameterDescriptor* InstrumentParamDesc::ownVstAt (std::size_t index) noexcept
{
    if (index < mSharedHelpersAt)
        return &mVstParamDescriptors[index];
    const auto offset = index - mSharedHelpersAt;
    return offset < mSharedHelperCount ? nullptr : &mVstParamDescriptors[index - mSharedHelperCount];
}

//==============================================================================
inline std::uint32_t InstrumentParamDesc::hashName (std::string_view name) noexcept
{
    // Eight bytes a step: names are a few words long and every descriptor of a
    // description is hashed as it is added, where the library's byte-wise hash
    // was a tenth of the read.
    constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;
    const char* bytes = name.data();
    std::size_t left = name.size();
    // Starting from the length keeps apart names that differ just by trailing zero bytes, since a
    // short last word is padded with zeros.
    std::uint64_t hash = left * kMultiplier;
    for (; left >= 8; left -= 8, bytes += 8)
    {
        // memcpy reads eight bytes at any alignment, which a cast pointer may not do.
        std::uint64_t word;
        std::memcpy (&word, bytes, sizeof (word));
        hash = (hash ^ word) * kMultiplier;
        hash ^= hash >> 29;
    }
    if (left > 0)
    {
        // The last bytes by fixed-size loads: a copy of a variable length is a call.
        std::uint64_t word = 0;
        // Loads the name's last eight bytes and shifts out those already hashed. For 11 bytes,
        // left is 3: the load covers bytes 3 to 10, and the shift by 40 bits leaves bytes 8 to 10
        // on a little-endian machine.
        if (name.size() >= 8)
        {
            std::memcpy (&word, bytes + left - 8, sizeof (word));
            word >>= 8 * (8 - left);
        }
        else
        {
            // Fewer than eight bytes in total: an eight-byte load would read outside the name. The
            // unsigned char cast stops sign extension from setting the higher bits.
            for (std::size_t i = 0; i < left; ++i)
                word |= static_cast<std::uint64_t> (static_cast<unsigned char> (bytes[i])) << (8 * i);
        }
        hash = (hash ^ word) * kMultiplier;
        hash ^= hash >> 29;
    }
    // A last multiplication carries the low bits upwards, and the upper half, the better mixed
    // one, is kept.
    hash *= kMultiplier;
    return static_cast<std::uint32_t> (hash >> 32);
}

// Does no range check: the id must belong to a descriptor already in its list. vstAt also covers
// the shared helpers.
inline const std::string& InstrumentParamDesc::nameOf (std::uint32_t slotParamId) const noexcept
{
    if (ParamIdSpace::IsInternal (slotParamId))
        return mInternalParamDescriptors[slotParamId & ~ParamIdSpace::kInternalFlag].Name();
    return vstAt (slotParamId).Name();
}

// Linear probing: returns the entry holding the name, or the free one where it would go. The mask
// needs a power-of-two size, and the loop ends only because indexName keeps a quarter of the
// entries free. The table must not be empty. Comparing hashes first spares most visits to the
// descriptors.
inline std::size_t InstrumentParamDesc::findNameSlot (std::string_view name, std::uint32_t hash) const noexcept
{
    const std::size_t mask = mNameSlots.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask)
    {
        const auto& slot = mNameSlots[i];
        if (slot.id == kUnsetIndex || (slot.hash == hash && nameOf (slot.id) == name))
            return i;
    }
}

// Keeps the table at most three quarters full: with 16 entries the 13th name makes 52 > 48 and
// doubles it. A name indexed twice leads to the newer descriptor; the count stays the same and the
// older id is returned.
std::uint32_t InstrumentParamDesc::indexName (std::uint32_t slotParamId)
{
    // A read reserves its names up front: growing is the rare case, checked here.
    if (4 * (mNamedCount + 1) > 3 * mNameSlots.size())
        reserveNames (mNamedCount + 1);

    const std::string& name = nameOf (slotParamId);
    const auto hash = hashName (name);
    // Looked up after any growth, because reserveNames moves the entries and would leave this
    // reference dangling.
    auto& slot = mNameSlots[findNameSlot (name, hash)];
    const std::uint32_t previous = slot.id;
    if (previous == kUnsetIndex)
    {
        ++mNamedCount;
        std::uint32_t helper = 0;
        // An empty name is fine here, as name[0] is then the terminating zero. The letter test
        // spares most names the full helper lookup.
        if (name[0] == 'M' && VSTParamIds::FindMidiCCHelper (name, helper))
            ++mHelperNamesakes;
    }
    slot = {slotParamId, hash};
    return previous;
}

// Grows to the smallest doubling that holds count names at three quarters full and never shrinks:
// for 100 names 128 is too small (384 < 400), so 256 is taken. Starting at 16 and doubling keeps
// the size a power of two, as the masks require.
void InstrumentParamDesc::reserveNames (std::size_t count)
{
    std::size_t size = mNameSlots.empty() ? 16 : mNameSlots.size();
    while (3 * size < 4 * count)
        size *= 2;
    if (size == mNameSlots.size())
        return;

    // After the swap, previous holds the old entries and mNameSlots the new, empty ones.
    std::vector<NameSlot> previous (size);
    previous.swap (mNameSlots);
    const std::size_t mask = size - 1;
    for (const auto& slot : previous)
    {
        if (slot.id == kUnsetIndex)
            continue;
        // The stored hash is reused and no names are compared: entries in the old table are
        // distinct already, so the first free place will do.
        std::size_t i = slot.hash & mask;
        while (mNameSlots[i].id != kUnsetIndex)
            i = (i + 1) & mask;
        mNameSlots[i] = slot;
    }
}

// An undeclared name is ignored without a message. Linking a controller number again replaces the
// earlier parameter.
void InstrumentParamDesc::LinkParamToSteinbergId (const std::string& name, std::int32_t controllerNumber)
{
    std::uint32_t slotParamId = 0;
    if (! GetParamIdFromName (name, slotParamId))
        return;

    mSteinbergIdToParamId.insert_or_assign (controllerNumber, slotParamId);

    // The size test keeps internal ids out, as their flag puts them beyond the list. A shared
    // helper gets the link too, but its descriptor stays as it is because it is not owned.
    if (slotParamId < GetVstParametersSize())
        if (auto* descriptor = ownVstAt (slotParamId))
        {
            descriptor->mVstFlags = 0;
            descriptor->mMidiAssignable = false;
        }
}

bool InstrumentParamDesc::GetParamIdFromName (std::string_view name, std::uint32_t& slotParamId) const
{
    // Own names come first, so a descriptor named like a helper hides the shared one. The count
    // check also protects findNameSlot from a table not yet allocated.
    if (mNamedCount != 0)
    {
        const auto& slot = mNameSlots[findNameSlot (name, hashName (name))];
        if (slot.id != kUnsetIndex)
        {
            slotParamId = slot.id;
            return true;
        }
    }

    // The shared helpers are not indexed: their names say where they are.
    std::uint32_t helper = 0;
    // With the run starting at 40, helper number 7 has id 47. The last comparison matters after
    // RemoveLastDescriptor has shortened the run. On failure slotParamId is left untouched.
    if (mSharedHelperCount == 0 || ! VSTParamIds::FindMidiCCHelper (name, helper) || helper >= mSharedHelperCount)
        return false;
    slotParamId = static_cast<std::uint32_t> (mSharedHelpersAt + helper);
    return true;
}

// A bad id is logged and answered with the default descriptor, so callers always get a valid
// reference. References into the own lists last until those lists change.
const ParameterDescriptor& InstrumentParamDesc::GetDescriptor (std::uint32_t slotParamId) const
{
    if (ParamIdSpace::IsInternal (slotParamId))
    {
        const std::uint32_t param_idx = slotParamId & ~ParamIdSpace::kInternalFlag;
        if (param_idx < mInternalParamDescriptors.size())
            return mInternalParamDescriptors[param_idx];

        logger().buildLog ("internal", eLogError, QUORVEL_HERE, "out of range internal param idx ",
                           QUORVEL_VAR (param_idx), QUORVEL_VAR (mInternalParamDescriptors.size()));
        return mDefaultDescriptor;
    }

    const std::uint32_t inId = slotParamId;
    if (inId < GetVstParametersSize())
        return vstAt (inId);

    logger().buildLog ("internal", eLogError, QUORVEL_HERE, "out of range vst param id ", QUORVEL_VAR (inId),
                       QUORVEL_VAR (GetVstParametersSize()));
    return mDefaultDescriptor;
}

// Null means either out of range or a shared helper; neither is logged, unlike in GetDescriptor.
ParameterDescriptor* InstrumentParamDesc::EditDescriptor (std::uint32_t slotParamId) noexcept
{
    if (ParamIdSpace::IsInternal (slotParamId))
    {
        const auto index = slotParamId & ~ParamIdSpace::kInternalFlag;
        return index < mInternalParamDescriptors.size() ? &mInternalParamDescriptors[index] : nullptr;
    }
    return slotParamId < GetVstParametersSize() ? ownVstAt (slotParamId) : nullptr;
}

bool InstrumentParamDesc::SetDescriptorPlugInsBinding (std::uint32_t slotParamId, std::int32_t engineParamId)
{
    ParameterDescriptor* descriptor = nullptr;

    if (ParamIdSpace::IsInternal (slotParamId))
    {
        const std::uint32_t param_index = slotParamId & ~ParamIdSpace::kInternalFlag;
        if (param_index >= mInternalParamDescriptors.size())
        {
            logger().buildLog ("parameters", eLogError, QUORVEL_HERE, "out of range internal param index ",
                               QUORVEL_VAR (param_index));
            return false;
        }
        descriptor = &mInternalParamDescriptors[param_index];
    }
    else
    {
        const std::uint32_t inParamId = slotParamId;
        if (inParamId >= GetVstParametersSize())
        {
            logger().buildLog ("parameters", eLogError, QUORVEL_HERE, "out of range vst param index ",
                               QUORVEL_VAR (inParamId));
            return false;
        }
        descriptor = ownVstAt (inParamId);
        if (descriptor == nullptr)
        {
            logger().buildLog ("parameters", eLogError, QUORVEL_HERE, "a MIDI CC helper has no engine parameter ",
                               QUORVEL_VAR (inParamId));
            return false;
        }
    }

    // The binding is kept in both directions. If two parameters are bound to one engine id, both
    // descriptors carry it, but the reverse lookup finds the later one. A negative id is stored as
    // its unsigned conversion, -1 as 4294967295, and has to be looked up in that form.
    descriptor->mBinding.mEngineParamId = engineParamId;
    mProcessorParamIdToParamId.insert_or_assign (static_cast<std::uint32_t> (engineParamId), slotParamId);
    return true;
}

bool InstrumentParamDesc::GetParamIdFromProcessorParamId (std::uint32_t engineParamId,
                                                          std::uint32_t& slotParamId) const
{
    const auto found = mProcessorParamIdToParamId.find (engineParamId);
    if (found == mProcessorParamIdToParamId.end())
        return false;

    slotParamId = found->second;
    return true;
}

void InstrumentParamDesc::AddEngineListenerParam (std::uint32_t slotParamId)
{
    mEngineListenerParamIds.insert (slotParamId);
}

// Returns 0 when found and 1 when not, the reverse of the bool lookups above. slotParamId is
// untouched on 1.
int InstrumentParamDesc::GetParamIdFromSteinbergId (std::int32_t controllerNumber, std::uint32_t& slotParamId) const
{
    const auto found = mSteinbergIdToParamId.find (controllerNumber);
    if (found != mSteinbergIdToParamId.end())
    {
        slotParamId = found->second;
        return 0;
    }

    logger().buildLog ("midi", eLogInfo,
                       "BaseController::getMidiControllerAssignment : VST reserved not defined in parameter for steinberg id",
                       controllerNumber);
    return 1;
}

// Affects the descriptors present now; any added later keep their own setting, so call it after
// they are in.
void InstrumentParamDesc::DisableMidiAssign()
{
    // An instrument played in a slot takes no MIDI CC assignment, whatever its description asks.
    for (auto& descriptor : mVstParamDescriptors)
        descriptor.mMidiAssignable = false;
    // Shared helpers cannot be changed in place, so the run is pointed at the second table
    // instead. Ids and positions stay the same, and a table shorter than the run is not taken, as
    // offsets would run past its end.
    if (mSharedHelpers != nullptr)
    {
        const auto& unlearnable = mUnlearnableHelpers();
        if (unlearnable.size() >= mSharedHelperCount)
            mSharedHelpers = unlearnable.data();
    }
}

void InstrumentParamDesc::GetDescriptorVersion (std::uint8_t& major, std::uint8_t& minor, std::uint8_t& patch) const
{
    major = mVersionMajor;
    minor = mVersionMinor;
    patch = mVersionPatch;
}

std::uint32_t InstrumentParamDesc::GetDescriptorVersion() const noexcept
{
    return EncodeVersion (mVersionMajor, mVersionMinor, mVersionPatch);
}

std::uint32_t InstrumentParamDesc::GetFirstMIDICCHelperVstIndex() const
{
    // Also read on the audio thread: the logger is reached only when the index is missing.
    if (mFirstMIDIHelper == kUnsetIndex)
        QUORVEL_ASSERT_REPORT (mFirstMIDIHelper != kUnsetIndex, "internal", QUORVEL_HERE,
                               "First midi helper index is not initialized ");
    // Still returns kUnsetIndex after the report, so callers have to be ready for it.
    return mFirstMIDIHelper;
}

// Relies on the reserved parameters standing directly before the first helper, in enum order. If
// there were 4 of them and the first helper had id 50, entry 1 would be 50 - 4 + 1 = 47. Without a
// helper there is no anchor, hence kUnsetIndex.
std::uint32_t InstrumentParamDesc::GetVstReservedParamId (VSTParamIds::Reserved which) const noexcept
{
    if (mFirstMIDIHelper == kUnsetIndex)
        return kUnsetIndex;

    return mFirstMIDIHelper - VSTParamIds::kNbReserved + static_cast<std::uint32_t> (which);
}

} // namespace WrapperLib
} // namespace Quorvel
