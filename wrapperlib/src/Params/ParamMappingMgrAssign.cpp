// Map-assign mode, mapping reads and writes, and the mapped names of ParamMappingMgr.

#include "Params/ParamMappingMgr.h"
#include "Params/ParamMappingMgrHelpers.h"

#include "CLog.h"
#include "Params/IParamManager.h"
#include "Params/InstrumentParamDescProxy.h"
#include "Params/MappingSelector.h"
#include "Params/ParamIdSpace.h"
#include "Params/ParamInterface.h"
#include "Params/ParamValue.h"

#include <algorithm>
#include <cstring>

namespace Quorvel
{
namespace WrapperLib
{
namespace
{
using MappingDetail::logLine;
} // namespace

//==============================================================================
bool ParamMappingMgr::GetMappedParameter (std::uint32_t mappableId, const SMappableInfo& info, std::uint32_t& out,
                                          std::size_t index) const
{
    // An info without a family, or an index past the mappable's own mapping count, is refused
    // before anything is read; these early returns leave out untouched.
    if (index >= info.mNbMapping || info.mMappingParamInfo == nullptr)
        return false;

    const auto s = slotOfMappable (info);
    if (s < 0 || s >= static_cast<std::int32_t> (ParamIdSpace::kNbSlots))
        return false;

    const auto& mappings = mControllerTabs[static_cast<std::size_t> (s)].mMappings;
    const auto found = mappings.find (info.mMappingParamInfo->mName);
    if (found == mappings.end())
        return false;

    const auto& mapping = found->second;
    std::size_t occurrence = 0;
    // The family's lists run in parallel: entry k pairs one mappable with one mapping parameter,
    // and a mappable with several mappings appears several times. The bound on both sizes keeps k
    // valid if the lists differ in length.
    for (std::size_t k = 0; k < mapping.mMappableParamIds.size() && k < mapping.mMappingParamIds.size(); ++k)
    {
        // The counter advances only on entries of this mappable, because the first test
        // short-circuits. With ids A, B, A and index 1, k=0 is occurrence 0 and skipped, k=1 is
        // not counted, and k=2 is occurrence 1 and used.
        if (mapping.mMappableParamIds[k] != mappableId || occurrence++ != index)
            continue;

        // A family slot of -1 means that destinations lie in the mappable's own slot, so s takes
        // its place; other values, including -2, go to resolveStored as they are.
        const auto destSlot = info.mMappingParamInfo->mDestSlot == -1 ? s : info.mMappingParamInfo->mDestSlot;
        out = resolveStored (readStoredDestination (mapping.mMappingParamIds[k]), destSlot);
        // An unassigned mapping also returns false, but unlike the early returns it has set out to
        // kNoParam by then.
        return out != kNoParam;
    }
    return false;
}

// Looks up the info for callers that hold only an id. A parameter that is not a recorded mappable
// gives false, just like an unassigned mapping, so callers cannot tell the two apart.
bool ParamMappingMgr::GetMappedParameter (std::uint32_t mappableId, std::uint32_t& out, std::size_t index) const
{
    if (mMappables.empty() || mCurrentSlot >= ParamIdSpace::kNbSlots)
        return false;
    const auto* info = findMappable (mappableId);
    return info != nullptr && GetMappedParameter (mappableId, *info, out, index);
}

bool ParamMappingMgr::GetMappedParameter (std::uint32_t mappableId, std::uint32_t& out) const
{
    const auto* info = findMappable (mappableId);
    // Without an index the question has one answer only for a mappable with a single mapping, so
    // macros are refused here rather than answered with their first destination.
    if (info == nullptr || info->mNbMapping >= 2)
        return false;
    return GetMappedParameter (mappableId, out, 0);
}

// Returns true once the family's table is found, even if nothing is assigned and out is empty.
// False means that the mappable, its family or its slot table is not available; out has been
// cleared in either case.
bool ParamMappingMgr::GetAllMappedParameter (std::uint32_t mappableId, std::vector<std::uint32_t>& out) const
{
    out.clear();
    const auto* info = findMappable (mappableId);
    if (mMappables.empty() || mCurrentSlot >= ParamIdSpace::kNbSlots || info == nullptr || info->mMappingParamInfo == nullptr)
        return false;

    const auto s = slotOfMappable (*info);
    if (s < 0 || s >= static_cast<std::int32_t> (ParamIdSpace::kNbSlots) || mControllerTabs[static_cast<std::size_t> (s)].mMappings.count (info->mMappingParamInfo->mName) == 0)
        return false;

    for (std::size_t i = 0; i < info->mNbMapping; ++i)
    {
        std::uint32_t destination = kNoParam;
        // Unassigned mappings are skipped, so a position in out is not a mapping index: with only
        // mappings 0 and 2 assigned, out holds two ids and out[1] belongs to mapping 2.
        if (GetMappedParameter (mappableId, *info, destination, i))
            out.push_back (destination);
    }
    return true;
}

// Finds the parameters that store a mapping, not the destination they hold, so it succeeds for
// unassigned mappings too. SetMappedParameterModel relies on this to fill an empty mapping.
bool ParamMappingMgr::GetMappingAndAmountFromMappableParamId (std::uint32_t mappableId, std::size_t index,
                                                              std::uint32_t& mappingParamId,
                                                              std::uint32_t& amountParamId) const
{
    const auto* info = findMappable (mappableId);
    if (mCurrentSlot >= ParamIdSpace::kNbSlots || info == nullptr || index >= info->mNbMapping || info->mMappingParamInfo == nullptr)
        return false;

    const auto& mappings = mControllerTabs[mCurrentSlot].mMappings;
    const auto found = mappings.find (info->mMappingParamInfo->mName);
    if (found == mappings.end())
        return false;

    const auto& mapping = found->second;
    std::size_t occurrence = 0;
    for (std::size_t k = 0; k < mapping.mMappableParamIds.size() && k < mapping.mMappingParamIds.size(); ++k)
    {
        // Counts occurrences the same way as GetMappedParameter, so one index stands for the same
        // entry position within a family's lists in both functions.
        if (mapping.mMappableParamIds[k] != mappableId || occurrence++ != index)
            continue;
        mappingParamId = mapping.mMappingParamIds[k];
        // A family without amounts has a shorter or empty amount list. kNoParam then stands for
        // "no amount", the same mark by which IsMirroredMappable recognises a mirroring knob.
        amountParamId = k < mapping.mAmountParamIds.size() ? mapping.mAmountParamIds[k] : kNoParam;
        return true;
    }
    return false;
}

// The form of the stored number depends on slot: with -2 the whole parameter id is stored, with a
// fixed slot only the index within that slot. kNoParam is stored unchanged in both cases.
void ParamMappingMgr::SetMappedParamId (std::uint32_t mappingParamId, std::int32_t slot, std::uint32_t paramId)
{
    std::uint32_t stored = paramId;
    if (paramId != kNoParam && slot != -2)
    {
        std::uint32_t index = 0;
        std::uint32_t paramSlot = 0;
        // A destination that is internal, unknown to the description or in another slot is refused
        // before the batch opens, so the old mapping stays. Storing its index anyway would select
        // the parameter with the same index in the expected slot.
        if (ParamIdSpace::IsInternal (paramId) || ! mParamDescProxy.GetSlotParamIdxFromParamId (paramId, index, paramSlot)
            || static_cast<std::int32_t> (paramSlot) != slot)
        {
            logLine ("parameters", 4, "Can't set mapping: paramid ", paramId, " doesn't belong to slot ", slot);
            return;
        }
        stored = index;
    }

    // The batch ends after the parameter has been set, so the snapshot is rebuilt with the new
    // destination in it. Inside SetMappedParameterModel this is a nested batch and the rebuild
    // waits for the outer one.
    SnapshotBatch batch (*this);
    ParamValue value;
    value.InitData (4);
    // The integer's bits are copied as they are. Converting the number to a float would lose
    // exactness above 2^24 and could change the id.
    std::memcpy (value.GetMutableData(), &stored, 4);
    mParamManager.SetParamFromX (kControllerIdPlugIn, mappingParamId, value);
}

// slot must be the one used when the destination was written, with -1 already replaced by a real
// slot, since a stored index says nothing about which slot it belongs to.
std::uint32_t ParamMappingMgr::GetMappedParamId (std::uint32_t mappingParamId, std::int32_t slot) const
{
    return resolveStored (readStoredDestination (mappingParamId), slot);
}

void ParamMappingMgr::SetMappedParameterModel (std::uint32_t mappableId, std::uint32_t mappedId, std::int32_t mappingIndex)
{
    const auto* info = findMappable (mappableId);
    if (info == nullptr || mappingIndex < -1 || info->mMappingParamInfo == nullptr)
        return;

    const bool macro = info->mNbMapping >= 2;
    // A macro needs an explicit index, because -1 does not say which of its mappings to change.
    // The comparison is made in 64 bits after the sign test, so no negative index can turn into a
    // large unsigned one.
    if ((mappingIndex >= 0 && static_cast<std::uint64_t> (mappingIndex) >= info->mNbMapping)
        || (mappingIndex == -1 && macro))
        return;

    const auto index = static_cast<std::size_t> (mappingIndex == -1 ? 0 : mappingIndex);
    std::uint32_t mappingParam = kNoParam;
    std::uint32_t amountParam = kNoParam;
    if (! GetMappingAndAmountFromMappableParamId (mappableId, index, mappingParam, amountParam))
        return;

    // Everything below, including nested writes, shares this batch. The audio thread therefore
    // gets one new snapshot at the end instead of one per intermediate step.
    SnapshotBatch batch (*this);
    const auto familyDest = info->mMappingParamInfo->mDestSlot;
    // d is the slot for both reading the old destination and writing the new one. It may be -2, in
    // which case whole ids are read and stored.
    const std::int32_t d = familyDest != -1 ? familyDest : slotOfMappable (*info);
    const auto old = GetMappedParamId (mappingParam, d);

    // The old destination is recomputed with this macro left out while the stored mapping still
    // names it. After the write below, the old id could no longer be read back, and that parameter
    // would keep the macro's offset.
    if (macro && old != kNoParam)
        if (const auto* source = findParam (mappableId))
            ApplyMappableParamValueOnMapped (mappableId, source->GetParamValue(), old, kControllerIdPlugIn, true, false);

    SetMappedParamId (mappingParam, d, mappedId);

    if (mappedId != kNoParam)
    {
        // The new destination must be listened to, so that later direct changes of it reach the
        // manager and can update its base value and the knobs mirroring it.
        AddNewParamAsListener (mappedId);
        if (! macro)
        {
            // A knob takes over the value of its destination and not the reverse: the base comes
            // from the destination's present value when none is stored yet, and is then sent to
            // the mappables. Assigning a knob at 0.2 to a parameter at 0.7 thus starts from 0.7.
            const auto base = GetBaseValueForMappedIdAndInitBaseValueIfNeeded (mappedId, floatValueOf (mappedId), mBaseValues);
            storeBase (mappedId, base);
            UpdateMappablesValue (mappedId, ParamValue (base));
        }
        else if (const auto* source = findParam (mappableId))
        {
            // A macro adds to its destination, so its present value is applied at once; otherwise
            // the destination would not move until the macro is next turned.
            ApplyMappableParamValueOnMapped (mappableId, source->GetParamValue(), mappedId, kControllerIdPlugIn, false, false);
        }
    }

    // Both refreshes come after the write, because UpdateDisplayName reads the destination back
    // from the stored mapping.
    UpdateText (mappableId, mappedId, mappingIndex);
    UpdateDisplayName (mappableId);
}

bool ParamMappingMgr::SetMappedParameterNameFromGui (const std::string& mappableName, const std::string& mappedName,
                                                     std::int32_t mappingIndex, std::uint32_t indirection)
{
    std::uint32_t mappable = kNoParam;
    if (! lookUpSlot0 (mappableName, mappable))
        return false;
    const auto* info = findMappable (mappable);
    if (info == nullptr || info->mMappingParamInfo == nullptr)
        return false;

    const auto familyDest = info->mMappingParamInfo->mDestSlot;
    // Names are looked up per slot, so a real slot is needed here. A family with -1 or -2 falls
    // back to the mappable's own slot.
    const std::int32_t slot = familyDest >= 0 && familyDest <= kLastSlot ? familyDest : slotOfMappable (*info);

    std::uint32_t mapped = kNoParam;
    const bool found = slot >= 0 && mParamDescProxy.GetParamIdFromName (static_cast<std::uint32_t> (slot), mappedName, mapped);
    // A name that matches no parameter, such as the entry for an empty mapping, becomes kNoParam
    // and clears the mapping below. The function still returns false then, as the result only
    // tells whether the name was found.
    if (! found)
        mapped = kNoParam;

    // Replaces a chosen knob by what it points to, at most indirection times. If knob K drives
    // parameter P, choosing K with indirection 1 maps P, while 0 maps K itself. Each step uses up
    // one count, so knobs that point at each other cannot keep the loop going.
    while (indirection >= 1 && mapped != kNoParam && mParamDescProxy.GetDescriptor (mapped).mMappable)
    {
        const auto* knob = findMappable (mapped);
        std::uint32_t destination = kNoParam;
        if (knob != nullptr && knob->mNbMapping == 1 && mCurrentSlot < ParamIdSpace::kNbSlots && GetMappedParameter (mapped, destination, 0))
        {
            mapped = destination;
            --indirection;
        }
        else
        {
            // A chain that meets an unassigned knob or a macro before the count is used up has no
            // single end, so the mapping is cleared instead of stopping halfway.
            mapped = kNoParam;
            break;
        }
    }

    SetMappedParameterModel (mappable, mapped, mappingIndex);
    return found;
}

//==============================================================================
std::int32_t ParamMappingMgr::macroAssignMappingIndex() const
{
    // Gives -2 when no macro mapping is being assigned, -1 when the mode is on without a
    // particular mapping, and otherwise a mapping index from 0. Callers treat the two negative
    // results differently.
    const auto* parameter = optionalParam (OptionalParamIds::kMacroAssignIndex);
    if (parameter == nullptr || floatValueOf (parameter) == 0.0f)
        return -2;

    const auto n = static_cast<std::int32_t> (mParamDescProxy.GetDescriptor (parameter->GetParamId()).Items().size());
    if (n <= 0)
        return -1;
    // The normalised value picks one of n items, and the first item stands for -1. With n = 5, a
    // value of 0.1 gives item 0 and so -1, and 0.5 gives item 2 and so index 1. A value of 1.0
    // would give item 5, which the minimum brings back to 4, so index 3.
    return std::min (static_cast<std::int32_t> (floatValueOf (parameter) * static_cast<float> (n)), n - 1) - 1;
}

std::uint32_t ParamMappingMgr::SetCurrentMappableParamId (std::uint32_t paramId, bool publishTarget)
{
    return setCurrentMappableParamId (paramId, publishTarget, 0);
}

// Works out the source first and publishes its target afterwards. Only the outermost call may
// publish: the recursive step passes false, so the target parameter is set once, for the source
// finally chosen.
std::uint32_t ParamMappingMgr::setCurrentMappableParamId (std::uint32_t paramId, bool publishTarget, std::size_t depth)
{
    const auto* info = findMappable (paramId);
    if (info == nullptr)
        mCurrentMappableParamId = kNoParam;
    else
    {
        const auto& descriptor = mParamDescProxy.GetDescriptor (paramId);
        if (! descriptor.mMappable)
            mCurrentMappableParamId = kNoParam;
        else if (descriptor.mMapAssignable)
            mCurrentMappableParamId = paramId;
        else if (info->mNbMapping < 2)
        {
            // A knob that forwards to its destination: knobs mapped to each other stop after one round.
            std::uint32_t destination = kNoParam;
            // A chain without a loop cannot be longer than the number of mappables, so that number
            // bounds the depth.
            if (depth < mMappables.size() && GetMappedParameter (paramId, destination, 0))
                setCurrentMappableParamId (destination, false, depth + 1);
        }
        else
            mCurrentMappableParamId = kNoParam;
    }

    const auto targetId = optionalId (OptionalParamIds::kCurrentMapAssignTargetParamId);
    if (publishTarget && targetId != kNoParam)
    {
        std::uint32_t target = kNoParam;
        if (mCurrentMappableParamId != kNoParam)
        {
            std::int32_t index = 0;
            if (info != nullptr && info->mNbMapping >= 2)
            {
                index = macroAssignMappingIndex();
                // With macro assignment off, a macro cannot be the source, so the choice is
                // withdrawn. An index of -1 keeps the macro as source but leaves the published
                // target at none.
                if (index == -2)
                    mCurrentMappableParamId = kNoParam;
            }

            const auto* current = findMappable (mCurrentMappableParamId);
            if (current != nullptr && index >= 0)
                if (! GetMappedParameter (mCurrentMappableParamId, *current, target, static_cast<std::size_t> (index)))
                    target = kNoParam;
        }

        // The target parameter holds a float, so an id is published as its number, and -1 stands
        // for no target because ids are not negative.
        setFloat (targetId, target == kNoParam ? -1.0f : static_cast<float> (target), kControllerIdPlugIn);
    }

    return mCurrentMappableParamId;
}

// Uses the source chosen earlier by SetCurrentMappableParamId, and does nothing when there is
// none.
void ParamMappingMgr::SetNewMappedParamId (std::uint32_t paramId)
{
    const auto source = mCurrentMappableParamId;
    const auto* info = findMappable (source);
    if (source == kNoParam || mMappables.empty() || info == nullptr || info->mMappingParamInfo == nullptr)
        return;

    const auto familyDest = info->mMappingParamInfo->mDestSlot;
    const std::int32_t d = familyDest != -1 ? familyDest : slotOfMappable (*info);

    std::uint32_t slot = 0;
    const bool hasSlot = paramId != kNoParam && mParamDescProxy.GetSlotIdFromParamId (paramId, slot) && slot < ParamIdSpace::kNbSlots;
    // A family with a fixed slot accepts destinations in that slot only, whereas -2 accepts one in
    // any slot. The slot is checked here so that a misplaced choice leaves the mapping alone and
    // is logged.
    if (! hasSlot || (d != -2 && static_cast<std::int32_t> (slot) != d))
    {
        logLine ("gui", 3, "Cannot assign parameter ", source, " to parameter ", paramId, " on slot ",
                 d == -2 ? static_cast<std::int32_t> (slot) : d);
    }
    else
    {
        std::int32_t index = 0;
        if (info->mNbMapping >= 2)
        {
            index = macroAssignMappingIndex();
            if (index == -2)
                return;
        }
        // For a macro an index of -1 passes through and SetMappedParameterModel refuses it, so no
        // mapping changes until a particular one is selected.
        SetMappedParameterModel (source, paramId, index);
    }

    const auto targetId = optionalId (OptionalParamIds::kCurrentMapAssignTargetParamId);
    setFloat (targetId, paramId == kNoParam ? -1.0f : static_cast<float> (paramId), kControllerIdPlugIn);
}

//==============================================================================
std::vector<std::pair<std::string, std::string>> ParamMappingMgr::GetAvailablesParamNames (std::uint32_t mappableId,
                                                                                           bool showPrefix, std::int32_t,
                                                                                           std::int32_t)
{
    std::vector<std::pair<std::string, std::string>> result;
    const auto* info = findMappable (mappableId);
    if (mCurrentSlot >= ParamIdSpace::kNbSlots || info == nullptr || info->mMappingParamInfo == nullptr)
        return result;

    const auto& family = *info->mMappingParamInfo;
    const auto page = GetCurrentMappingPage (family.mMappingType);
    if (page >= family.mPages.size())
        return result;

    // The page is copied, since the slot's extra names and the empty entry are appended for this
    // call only and must not build up in the family description.
    auto candidates = family.mPages[page];
    const auto& mappings = mControllerTabs[mCurrentSlot].mMappings;
    const auto found = mappings.find (family.mName);
    if (found != mappings.end())
        for (const auto& extra : found->second.mExtraParamNames)
            candidates.emplace_back (extra, true);

    // The empty entry is added only if the page or the extra names do not list it already, so it
    // is not offered twice.
    if (family.mAllowEmpty
        && std::none_of (candidates.begin(), candidates.end(),
                         [] (const auto& c)
                         { return c.first == kParamMappingEmpty; }))
        candidates.emplace_back (kParamMappingEmpty, true);

    const std::int32_t slot = family.mDestSlot >= 0 && family.mDestSlot <= kLastSlot ? family.mDestSlot : slotOfMappable (*info);
    const auto prefix = showPrefix && slot >= 0 && slot <= kLastSlot ? family.mSlotPrefixes[static_cast<std::size_t> (slot)]
                                                                     : std::string();

    for (const auto& [name, selectable] : candidates)
    {
        if (! selectable)
            continue;
        if (name == kParamMappingEmpty)
            result.emplace_back (kParamMappingEmpty, kParamMappingEmpty);

        std::uint32_t id = kNoParam;
        // A name that the instrument in the slot does not have is left out, so the same page can
        // offer fewer entries for another instrument. For a candidate that is itself a knob, the
        // text is the name of what it drives, with the chain's prefixes after this slot's prefix.
        if (slot >= 0 && mParamDescProxy.GetParamIdFromName (static_cast<std::uint32_t> (slot), name, id))
            result.emplace_back (name, prefix + GetMappedDisplayName (id, showPrefix));
    }
    return result;
}

std::vector<std::pair<std::string, std::string>> ParamMappingMgr::GetAvailablesParamNames (const std::string& mappableName,
                                                                                           bool showPrefix,
                                                                                           std::int32_t mappingIndex,
                                                                                           std::int32_t indirection)
{
    std::uint32_t id = kNoParam;
    if (! lookUpSlot0 (mappableName, id))
        return {};
    return GetAvailablesParamNames (id, showPrefix, mappingIndex, indirection);
}

bool ParamMappingMgr::IsAssignedToAMacro (std::uint32_t paramId, std::uint32_t& macroNumber) const
{
    return isAssignedToAMacro (paramId, macroNumber, 0);
}

bool ParamMappingMgr::isAssignedToAMacro (std::uint32_t paramId, std::uint32_t& macroNumber, std::size_t depth) const
{
    const auto found = std::find (mMacroParamIds.begin(), mMacroParamIds.end(), paramId);
    if (found != mMacroParamIds.end())
    {
        // Macro numbers start at 1, which leaves 0 free for "none": the first entry of
        // mMacroParamIds gives 1. macroNumber is not written when the result is false.
        macroNumber = static_cast<std::uint32_t> (found - mMacroParamIds.begin()) + 1;
        return true;
    }

    const auto* info = findMappable (paramId);
    std::uint32_t destination = kNoParam;
    // A knob counts as assigned when its chain of destinations ends at a macro. The depth bound
    // makes knobs that point at each other end with false.
    if (depth < mMappables.size() && mCurrentSlot < ParamIdSpace::kNbSlots && info != nullptr && info->mNbMapping == 1
        && GetMappedParameter (paramId, destination, 0))
        return isAssignedToAMacro (destination, macroNumber, depth + 1);

    return false;
}

bool ParamMappingMgr::IsAssignedToAMacro (const std::string& name, std::uint32_t& macroNumber) const
{
    std::uint32_t id = kNoParam;
    return lookUpSlot0 (name, id) && IsAssignedToAMacro (id, macroNumber);
}

//==============================================================================
std::string ParamMappingMgr::macroName (std::uint32_t mappableId) const
{
    const auto found = std::find (mMacroParamIds.begin(), mMacroParamIds.end(), mappableId);
    if (found != mMacroParamIds.end())
    {
        const auto index = static_cast<std::size_t> (found - mMacroParamIds.begin());
        // A macro's own name wins if it has one; an empty or absent entry falls back to the
        // description's display name.
        if (index < mMacroNames.size() && ! mMacroNames[index].empty())
            return mMacroNames[index];
    }
    return mParamDescProxy.GetDescriptor (mappableId).DisplayName();
}

void ParamMappingMgr::GetMappedDisplayNameAndPrefix (std::uint32_t paramId, std::string& name, std::string& prefix) const
{
    getMappedDisplayNameAndPrefix (paramId, name, prefix, 0);
}

void ParamMappingMgr::getMappedDisplayNameAndPrefix (std::uint32_t paramId, std::string& name, std::string& prefix,
                                                     std::size_t depth) const
{
    // The description's own display name: the shown title is what this function produces.
    name = mParamDescProxy.GetDescriptor (paramId).DisplayName();

    const auto* info = findMappable (paramId);
    if (! mParamDescProxy.GetDescriptor (paramId).mMappable || info == nullptr)
        return;

    // A macro has several destinations and so cannot borrow the name of one. It shows its own name
    // and ends the chain here.
    if (info->mNbMapping >= 2)
    {
        name = macroName (paramId);
        return;
    }

    std::uint32_t destination = kNoParam;
    std::uint32_t slot = 0;
    // When the chain cannot be followed further, name already holds this parameter's own display
    // name and prefix what was gathered so far, so a knob without a destination still shows a
    // name.
    if (depth >= mMappables.size() || mCurrentSlot >= ParamIdSpace::kNbSlots || ! GetMappedParameter (paramId, destination, 0)
        || ! mParamDescProxy.GetSlotIdFromParamId (destination, slot) || slot >= ParamIdSpace::kNbSlots)
        return;

    // The successful GetMappedParameter above implies that the family pointer is set. Prefixes are
    // appended while the name is replaced at each step: for K1 to K2 to P, prefix holds K1's and
    // then K2's prefix, and name ends as that of P.
    prefix += info->mMappingParamInfo->mSlotPrefixes[slot];
    getMappedDisplayNameAndPrefix (destination, name, prefix, depth + 1);
}

std::string ParamMappingMgr::GetMappedDisplayName (std::uint32_t paramId, bool withPrefix) const
{
    std::string name;
    std::string prefix;
    GetMappedDisplayNameAndPrefix (paramId, name, prefix);
    if (! withPrefix)
        return name;
    // Without a name the prefix is dropped too, so that a caller testing for empty text does not
    // get a lone prefix.
    return name.empty() ? std::string() : prefix + name;
}

std::string ParamMappingMgr::selectorText (const SMappableInfo& info, std::uint32_t mappedId, bool withPrefix) const
{
    std::string name;
    std::string prefix;
    std::uint32_t slot = 0;
    if (mappedId != kNoParam && mParamDescProxy.GetSlotIdFromParamId (mappedId, slot) && slot < ParamIdSpace::kNbSlots)
    {
        // The first prefix comes from the selector's own family, for the slot of its direct
        // destination. The call below appends to it, so prefix must be set before and not after.
        prefix = info.mMappingParamInfo->mSlotPrefixes[slot];
        GetMappedDisplayNameAndPrefix (mappedId, name, prefix);
    }
    return withPrefix ? (name.empty() ? std::string() : prefix + name) : name;
}

void ParamMappingMgr::UpdateText (std::uint32_t mappableId, std::uint32_t mappedId, std::int32_t mappingIndex)
{
    const auto* info = findMappable (mappableId);
    if (info == nullptr)
        return;

    const auto found = mParamSelectors.find (mappableId);
    if (found == mParamSelectors.end())
        return;

    // The list is copied so that a selector being recorded or forgotten during an update does not
    // invalidate the loop's iterators.
    const auto selectors = found->second;
    for (auto* selector : selectors)
    {
        // A macro's whole-macro selector (-1) always shows the macro's name: a
        // rename refreshes it through mapping index -1 and must not blank it.
        const auto index = selector->GetMappingIndex();
        const bool macro = info->mNbMapping >= 2;
        // For a macro with mappingIndex 1, the selector of index 1 gets the destination's text,
        // the one of index 0 is left alone and the one of -1 gets the macro's name. For a knob, a
        // selector of -1 stands for its single mapping and is refreshed whichever index was
        // passed.
        if ((index == mappingIndex && ! (index == -1 && macro)) || (index == -1 && info->mNbMapping == 1))
            selector->UpdateText (selectorText (*info, mappedId, selector->ShowPrefix()));
        else if (index == -1 && macro)
            selector->UpdateText (macroName (mappableId));
    }
}

void ParamMappingMgr::showCurrentMapping (std::uint32_t mappableId, MappingSelector& selector) const
{
    const auto* info = findMappable (mappableId);
    if (info == nullptr)
        return;

    const auto index = selector.GetMappingIndex();
    if (index == -1 && info->mNbMapping >= 2)
    {
        selector.UpdateText (macroName (mappableId));
        return;
    }
    std::uint32_t mapped = kNoParam;
    // A knob's selector may carry -1, which is read as mapping 0. Indices below -1 also become 0
    // here, but the test on the next line rejects them before the lookup.
    const auto position = static_cast<std::size_t> (std::max (index, 0));
    const bool found = index >= -1 && GetMappedParameter (mappableId, *info, mapped, position);
    const auto text = found ? selectorText (*info, mapped, selector.ShowPrefix()) : std::string();
    selector.UpdateText (text.empty() ? kParamMappingEmpty : text);
}

// Works against the direction of the mappings: once this mappable's name has changed, knobs that
// mirror it show an outdated name and are renamed in turn.
void ParamMappingMgr::UpdateDisplayName (std::uint32_t mappableId)
{
    ChainGuard guard (mDisplayNameChain, mappableId);
    // For knobs A and B mirroring each other, A updates B, and B's attempt to update A again is
    // refused because A is still on the chain.
    if (! guard.Entered())
        return;

    mParamManager.SetParamDisplayName (mappableId, GetMappedDisplayName (mappableId, true));

    MappableAmountList list;
    GetAllMappablesAndAmountsForMapped (mappableId, list);
    for (const auto& entry : list)
        if (IsMirroredMappable (entry))
            UpdateDisplayName (entry.first);
}

} // namespace WrapperLib
} // namespace Quorvel
