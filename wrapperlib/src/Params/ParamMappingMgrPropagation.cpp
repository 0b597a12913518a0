// Macro value propagation of ParamMappingMgr: message-thread propagation,
// parameter notifications, and the snapshot the audio thread reads through
// MappingSnapshotReader.

#include "Params/ParamMappingMgr.h"
#include "Params/ParamMappingMgrHelpers.h"

#include "CLog.h"
#include "Params/IParamManager.h"
#include "Params/InstrumentParamDescProxy.h"
#include "Params/InternalParamIds.h"
#include "Params/ParamIdSpace.h"
#include "Params/ParamInterface.h"
#include "Params/ParamValue.h"

#include <algorithm>
#include <cctype>

namespace Quorvel
{
namespace WrapperLib
{
namespace
{
using MappingDetail::logLine;
using MappingDetail::kMidiAssignId;
using MappingDetail::leadingNumber;

constexpr std::uint32_t kSelectedForMidiCCId =
    ParamIdSpace::MakeParamId (0, InternalParamIds::kCurrentParamIdSelectedForMidiCCAssignment, true);

// A NaN comes out as 0, because std::max keeps its first argument when the comparison fails; with
// the arguments of std::max swapped it would come out as 1.
float clamp01 (float value) noexcept { return std::min (1.0f, std::max (0.0f, value)); }

// The type is tested first because GetValue reports an assertion for anything but a float. Data
// values count as 0 in all the arithmetic below.
float floatOf (const ParamValue& value) { return value.GetType() == kType_Float ? value.GetValue() : 0.0f; }

} // namespace

// Pushes id onto the chain unless it is already there, which means that the same parameter is
// being handled further up the call stack. The caller has to test Entered() and give up when it is
// false.
ParamMappingMgr::ChainGuard::ChainGuard (std::vector<std::uint32_t>& chain, std::uint32_t id)
    : mChain (chain)
{
    mEntered = std::find (chain.begin(), chain.end(), id) == chain.end();
    if (mEntered)
        chain.push_back (id);
}

ParamMappingMgr::ChainGuard::~ChainGuard()
{
    // A guard that found its id already present pushed nothing, so popping here would remove the
    // entry of another guard. Guards are scoped objects destroyed in reverse order, so the last
    // entry is the one this guard added.
    if (mEntered)
        mChain.pop_back();
}

//==============================================================================
void ParamMappingMgr::GetAllMappablesAndAmountsForMapped (std::uint32_t mappedId, MappableAmountList& out) const
{
    // There is no reverse index from destination to sources, so this scans the mappings of every
    // tab. Matches are appended to out, which is not cleared first.
    for (std::uint32_t s = 0; s < ParamIdSpace::kNbSlots; ++s)
        for (const auto& [familyName, mapping] : mControllerTabs[s].mMappings)
        {
            const auto* family = findFamily (familyName);
            if (family == nullptr)
            {
                logLine ("parameters", 4, QUORVEL_HERE, "Can't find mapping family ", familyName);
                continue;
            }

            // A family with mDestSlot -1 has its destinations in the slot of the tab being
            // scanned: for s = 2, d is 2. Any other value is taken as a fixed slot.
            const std::int32_t d = family->mDestSlot == -1 ? static_cast<std::int32_t> (s) : family->mDestSlot;

            for (std::size_t k = 0; k < mapping.mMappingParamIds.size(); ++k)
            {
                // The stored destination has to be resolved against slot d first; only the result
                // can be compared with a parameter id.
                if (resolveStored (readStoredDestination (mapping.mMappingParamIds[k]), d) != mappedId)
                    continue;

                // The three id vectors are parallel and k indexes them all. Where one is shorter
                // than mMappingParamIds, kNoParam takes its place, so users of the list must
                // expect it in either half of a pair.
                const auto mappable = k < mapping.mMappableParamIds.size() ? mapping.mMappableParamIds[k] : kNoParam;
                // Mappings of this type count only while the slot of their mappable is the
                // selected controller tab. The list for one destination can therefore change with
                // mCurrentControllerTab although no mapping was edited.
                if (family->mMappingType == SMappingParamInfo::kMappingSlot)
                {
                    const auto* info = findMappable (mappable);
                    if (info == nullptr)
                        continue;
                    // A negative mMappedSlot ties the mappable to no slot of its own, so the tab
                    // being scanned is used.
                    const auto mappableSlot = info->mMappedSlot < 0 ? static_cast<std::int32_t> (s) : info->mMappedSlot;
                    if (mappableSlot != mCurrentControllerTab)
                        continue;
                }

                out.emplace_back (mappable, k < mapping.mAmountParamIds.size() ? mapping.mAmountParamIds[k] : kNoParam);
            }
        }
}

// An amount is stored as 0..1 with 0.5 as neutral, and is spread to -1..1 here. With the macro at
// 0.8, amount 0.75 adds (0.75 - 0.5) * 2 * 0.8 = 0.4 and amount 0.25 adds -0.4. The sum is not
// clamped; callers clamp after combining it with the base or the value.
float ParamMappingMgr::GetTotalMacroContribution (const MappableAmountList& list, std::uint32_t excluded) const
{
    float sum = 0.0f;
    for (const auto& [mappable, amount] : list)
        if (mappable != kNoParam && mappable != excluded && amount != kNoParam)
            sum += (floatValueOf (amount) - 0.5f) * 2.0f * floatValueOf (mappable);
    return sum;
}

float ParamMappingMgr::GetBaseValueForMappedIdAndInitBaseValueIfNeeded (std::uint32_t mappedId, float current,
                                                                        BaseValueList& list) const
{
    return MappingSnapshotReader::GetBaseOrAdd (mappedId, current, list);
}

void ParamMappingMgr::UpdateBaseValueForMappedIdAndInitBaseValueIfNeeded (std::uint32_t mappedId, float value,
                                                                          BaseValueList& list) const
{
    MappingSnapshotReader::SetBase (mappedId, value, list);
}

// The base is the destination's value without macro contributions. A mirrored mappable carries
// that base itself, so its new value replaces the stored one. For other mappables the stored base
// is used, and the destination's current value serves as the start value if there is none yet.
float ParamMappingMgr::GetBaseValue (std::uint32_t mappableId, const ParamValue& value, std::uint32_t mappedId,
                                     const MappableAmountList& list, BaseValueList& baseValues) const
{
    const auto first = std::find_if (list.begin(), list.end(),
                                     [mappableId] (const auto& entry)
                                     { return entry.first == mappableId; });
    if (first != list.end() && IsMirroredMappable (*first))
    {
        const auto mirrored = floatOf (value);
        UpdateBaseValueForMappedIdAndInitBaseValueIfNeeded (mappedId, mirrored, baseValues);
        return mirrored;
    }

    return GetBaseValueForMappedIdAndInitBaseValueIfNeeded (mappedId, floatValueOf (mappedId), baseValues);
}

void ParamMappingMgr::ApplyMappableParamValue (std::uint32_t mappableId, const ParamValue& value, ControllerId origin)
{
    if (origin == kControllerIdHardwareDisplay)
        return;

    // Stored before the origin test below, so that the snapshot also follows values which this
    // class wrote itself.
    storeSnapshotValue (mappableId, value);

    // Values with these origins were written by the propagation itself.
    // ApplyMappableParamValueOnMapped continues to further destinations by an explicit call, so
    // carrying on from here would propagate them a second time.
    if (origin == kControllerIdMacroMapping || origin == kControllerIdMacroMapping2)
        return;

    const auto* info = findMappable (mappableId);
    if (info == nullptr)
        return;

    // The chain holds the mappables on the current propagation path. If A drives B and B drives A,
    // the second arrival at A is refused, which ends the recursion.
    ChainGuard guard (mPropagationChain, mappableId);
    if (! guard.Entered())
    {
        logLine ("parameters", 4, "Mapping loop: parameter ", mappableId,
                 " is mapped back onto itself through its destinations; propagation stopped there");
        return;
    }

    for (std::size_t i = 0; i < info->mNbMapping; ++i)
    {
        std::uint32_t mapped = kNoParam;
        if (GetMappedParameter (mappableId, mapped, i))
            ApplyMappableParamValueOnMapped (mappableId, value, mapped, origin, false, false);
    }
}

// Recomputes the destination from its base and all its sources instead of adding a difference, so
// repeated calls do not accumulate. With base 0.5 and a contribution of 0.4 the result is 0.9;
// with 0.8 it is clamped to 1, while the stored base stays 0.5 and is there again when the macro
// goes down.
void ParamMappingMgr::ApplyMappableParamValueOnMapped (std::uint32_t mappableId, const ParamValue& value,
                                                       std::uint32_t mappedId, ControllerId origin,
                                                       bool excludeSource, bool fromAmount)
{
    MappableAmountList list;
    GetAllMappablesAndAmountsForMapped (mappedId, list);

    const auto base = GetBaseValue (mappableId, value, mappedId, list, mBaseValues);
    storeBase (mappedId, base);

    // The sum reads the mappables through floatValueOf and not from the value argument, so the
    // source parameter must already hold its new value when this method is called.
    const auto contribution = GetTotalMacroContribution (list, excludeSource ? mappableId : kNoParam);
    const auto result = clamp01 (base + contribution);

    // The origin decides how ParamChangedNotification treats this write: its last step ignores
    // kControllerIdMacroMapping but lets kControllerIdMacroMapping2 through to
    // UpdateMappablesValue.
    setFloat (mappedId, result, fromAmount ? kControllerIdMacroMapping2 : kControllerIdMacroMapping);
    UpdateMirroredParamValues (list, ParamValue (base), mappedId);

    // A destination can be a mappable too, so its clamped result is passed on. The original origin
    // is handed over, because ApplyMappableParamValue stops at the macro mapping origins.
    if (mParamDescProxy.GetDescriptor (mappedId).mMappable)
        ApplyMappableParamValue (mappedId, ParamValue (result), origin);
}

// The inverse of the propagation: finds the base that makes the given value come out again. A
// destination set to 0.9 with contributions of 0.4 gets base 0.5. If it is set to 0.2 instead, the
// base is held at 0.
void ParamMappingMgr::UpdateMappablesValue (std::uint32_t mappedId, const ParamValue& value)
{
    // This uses a chain of its own, as the mirrored knobs written below carry
    // kControllerIdMacroMapping2, an origin that ParamChangedNotification passes on to this
    // method.
    ChainGuard guard (mBaseUpdateChain, mappedId);
    if (! guard.Entered())
    {
        logLine ("parameters", 4, "Mapping loop: knobs mirroring parameter ", mappedId,
                 " lead back to it; base value update stopped there");
        return;
    }

    MappableAmountList list;
    GetAllMappablesAndAmountsForMapped (mappedId, list);
    const auto base = clamp01 (floatOf (value) - GetTotalMacroContribution (list, kNoParam));
    storeBase (mappedId, base);
    UpdateMirroredParamValues (list, ParamValue (base), mappedId);
}

void ParamMappingMgr::UpdateMirroredParamValues (const MappableAmountList& list, const ParamValue& value,
                                                 std::uint32_t mappedId)
{
    for (const auto& entry : list)
    {
        if (! IsMirroredMappable (entry))
            continue;

        // Writing only when the value differs keeps knobs that already show the base from sending
        // further change notifications.
        if (const auto* parameter = findParam (entry.first))
            if (parameter->GetParamValue() != value)
                mParamManager.SetParamFromX (kControllerIdMacroMapping2, entry.first, value);

        // The text is refreshed even when the value was already equal.
        UpdateText (entry.first, mappedId, 0);
    }
}

//==============================================================================
void ParamMappingMgr::selectEditedMacro()
{
    const auto* macroEdited = optionalParam (OptionalParamIds::kMacroEdited);
    if (macroEdited == nullptr)
        return;

    // The first item of the list stands for no macro, hence the minus one. The counts are signed
    // so that an empty list gives -1 instead of wrapping.
    const auto n = static_cast<std::int64_t> (mParamDescProxy.GetDescriptor (macroEdited->GetParamId()).Items().size()) - 1;
    const auto nbMacros = static_cast<std::int64_t> (mMacroParamIds.size());
    if (n != nbMacros)
        logLine ("parameters", 4, "The parameter ", OptionalParamIds::kOptionalNames[OptionalParamIds::kMacroEdited],
                 " has ", n, " macros, but there are actually ", nbMacros,
                 " macro parameters defined in the XML.", "\n",
                 "[LOG] ## (A macro is a param with mappable=\"1\" and nb_mapping=\"X\", X > 1)");

    // Turns the normalised value into a macro index, with -1 for none. With 4 macros there are 5
    // items: 0.5 gives item 2 and so index 1, while 1.0 gives 5, is limited to 4 and becomes index
    // 3. At 0 the index is -1 and nothing is selected.
    std::int64_t j = -1;
    if (n + 1 > 0)
        j = std::min (static_cast<std::int64_t> (floatValueOf (macroEdited) * static_cast<float> (n + 1)), n) - 1;

    // A count mismatch is only logged above, so the index has to be checked against the real
    // number of macros.
    if (j >= 0 && j < nbMacros)
        SetCurrentMappableParamId (mMacroParamIds[static_cast<std::size_t> (j)], true);
}

// Works through numbered cases whose order matters, as a case that handles the change usually
// returns. Case 3 does not return, so a change of the edited macro also reaches the later cases.
void ParamMappingMgr::ParamChangedNotification (std::uint32_t paramId, const ParamValue& value, ControllerId origin)
{
    if (origin == kControllerIdHardwareDisplay)
        return;

    // Done before the cases because they return early; otherwise the audio thread would miss the
    // changes they handle.
    storeSnapshotValue (paramId, value);
    const auto number = floatOf (value);

    const auto mapAssignId = optionalId (OptionalParamIds::kMapAssignModeOn);
    const auto macroEditedId = optionalId (OptionalParamIds::kMacroEdited);
    const auto macroAssignId = optionalId (OptionalParamIds::kMacroAssignIndex);
    const auto tabId = optionalId (OptionalParamIds::kMapControllerTab);

    // 1. Map-assign mode.
    if (paramId == mapAssignId)
    {
        // Switching a mode on switches its rivals off. Switching off only clears the flag, so the
        // zeros that the modes send one another cannot turn anything back on or go back and forth.
        if (number > 0.0f)
        {
            setFloat (kMidiAssignId, 0.0f, kControllerIdPlugIn);
            setFloat (macroAssignId, 0.0f, kControllerIdPlugIn);
            setFloat (macroEditedId, 0.0f, kControllerIdPlugIn);
            setFloat (kSelectedForMidiCCId, -1.0f, kControllerIdPlugIn);
            SetCurrentMappableParamId (kNoParam, true);
        }
        mMapAssignModeOn = number > 0.0f;
        return;
    }

    // 2. Macro-assign mode.
    if (paramId == macroAssignId)
    {
        if (number > 0.0f)
        {
            setFloat (kMidiAssignId, 0.0f, kControllerIdPlugIn);
            setFloat (mapAssignId, 0.0f, kControllerIdPlugIn);
            if (macroEditedId != kNoParam && floatValueOf (macroEditedId) > 0.0f)
                selectEditedMacro();
        }
        mMacroAssignModeOn = number > 0.0f;
        return;
    }

    // 3. Another macro chosen while macro-assign mode is on.
    if (paramId == macroEditedId && macroAssignId != kNoParam && floatValueOf (macroAssignId) > 0.0f)
        selectEditedMacro();

    // 4. MIDI learn ends both assign modes.
    if (paramId == kMidiAssignId && number > 0.0f)
    {
        setFloat (mapAssignId, 0.0f, kControllerIdPlugIn);
        setFloat (macroAssignId, 0.0f, kControllerIdPlugIn);
        return;
    }

    // 5. The selected controller tab.
    if (paramId == tabId)
    {
        SnapshotBatch batch (*this);
        // Splits 0..1 into thirds: 0.34 gives tab 1, and 1.0 gives 3, which is limited to 2.
        const auto tab = std::min (std::max (static_cast<std::int32_t> (number * 3.0f), 0), 2);
        const auto oldTab = mCurrentControllerTab;

        // During a preset load the tab members are left alone and LoadCurrentSlot is not called.
        if (mPresetManager == nullptr || ! mPresetManager->IsLoadingPreset())
        {
            mCurrentControllerTab = tab;
            mCurrentSlot = static_cast<std::uint32_t> (tab);
            LoadCurrentSlot();
        }

        // Selecting the same tab again reloads the slot but keeps the assign mode.
        if (oldTab == tab)
            return;

        setFloat (macroAssignId, 0.0f, kControllerIdPlugIn);
        if (macroEditedId != kNoParam && mCurrentControllerTab != 0)
            setFloat (macroEditedId, 0.0f, kControllerIdPlugIn);
        return;
    }

    // 6. The hardware tab buttons.
    const auto firstButton = optionalId (OptionalParamIds::kControllerTabSelect);
    // The lower bound must be tested before the subtraction, which is unsigned and would wrap for
    // smaller ids. The buttons are expected to have consecutive ids, one per slot.
    if (tabId != kNoParam && firstButton != kNoParam && value.GetType() == kType_Float && paramId >= firstButton
        && paramId - firstButton < ParamIdSpace::kNbSlots)
    {
        if (mMapAssignModeOn || mMacroAssignModeOn)
            logLine ("gui", 2, "Cannot process hw event to select slot : mapping in progress");
        else if (isSinglePreset())
            logLine ("gui", 2, "Cannot process hw event to select slot : preset is a single");
        else if (number == 1.0f)
        {
            logLine ("gui", 1, "Process hw event to select slot");
            // Writes the value that case 5 turns back into the same index: button 2 gives 2/3,
            // which times 3 is tab 2 again.
            setFloat (tabId, static_cast<float> (paramId - firstButton) / 3.0f, kControllerIdPlugIn);
            return;
        }

        // A refused press or a release writes back the tab's own value, so the selection stays as
        // it is.
        setFloat (tabId, floatValueOf (tabId), kControllerIdPlugIn);
        return;
    }

    const auto& descriptor = mParamDescProxy.GetDescriptor (paramId);

    // 7. An amount moved: recompute the destination of its mapping.
    if (descriptor.mIsMappingAmountParam)
    {
        std::uint32_t slot = 0;
        std::uint32_t mappable = kNoParam;
        if (! mParamDescProxy.GetSlotIdFromParamId (paramId, slot)
            || ! GetMappableParamIdFromAmountParam (descriptor.Name(), mappable, slot))
            return;

        // Amount names are numbered from the mappable's own amount parameter on,
        // so the distance to that number is the mapping's index.
        const auto& info = mMappables.at (mappable);
        // The number starts right after the stem that GetMappingFamily returns. If the mappable's
        // own amount parameter is numbered 3 and this one 5, the mapping index is 2; for its own
        // amount parameter it is 0.
        const auto stem = GetMappingFamily (descriptor.Name());
        const auto n = leadingNumber (descriptor.Name(), stem.size());
        const auto first = info.mAmountParamName == descriptor.Name()
            ? n
            : leadingNumber (info.mAmountParamName, GetMappingFamily (info.mAmountParamName).size());
        // Both numbers are unsigned, so a smaller n would wrap to a huge index in the subtraction
        // below.
        if (n < first)
            return;

        std::uint32_t mapped = kNoParam;
        if (GetMappedParameter (mappable, info, mapped, static_cast<std::size_t> (n - first)))
            if (const auto* source = findParam (mappable))
                ApplyMappableParamValueOnMapped (mappable, source->GetParamValue(), mapped, origin, false, true);
        return;
    }

    // 8. A macro was renamed.
    if (descriptor.mIsMacroNameParam)
    {
        const auto found = std::find (mMacroNameParamIds.begin(), mMacroNameParamIds.end(), paramId);
        if (found == mMacroNameParamIds.end())
            return;

        // The vectors of name ids, names and macro ids are parallel, so the position found in one
        // is used for all three.
        const auto i = static_cast<std::size_t> (found - mMacroNameParamIds.begin());
        std::string name;
        if (value.GetType() == kType_Data && value.GetData() != nullptr)
        {
            const auto* bytes = static_cast<const char*> (value.GetData());
            const auto size = static_cast<std::size_t> (value.GetDataSize());
            // Stops at the first zero byte, or at the end of the block if there is none, so the
            // data need not be terminated. Eight bytes holding "Bass" and four zeros give "Bass".
            // A value without data leaves the name empty.
            name.assign (bytes, std::find (bytes, bytes + size, '\0'));
        }
        mMacroNames[i] = name;

        const auto macro = mMacroParamIds[i];
        UpdateText (macro, kNoParam, -1);
        UpdateDisplayName (macro);

        // The macro may itself be a destination, so the mappables that drive it get their texts
        // updated as well.
        MappableAmountList list;
        GetAllMappablesAndAmountsForMapped (macro, list);
        for (const auto& entry : list)
            UpdateText (entry.first, macro, -1);
        return;
    }

    // 9. A destination edited directly: its new base value.
    if (origin == kControllerIdMacroMapping)
        return;

    // Results written with kControllerIdMacroMapping are kept out because they were just computed
    // from the stored base, and deriving a base from a clamped result could alter it.
    UpdateMappablesValue (paramId, value);
}

//==============================================================================
void ParamMappingMgr::storeSnapshotValue (std::uint32_t paramId, const ParamValue& value)
{
    // Writes into the current snapshot in place, so a plain value change needs no rebuild. Nothing
    // is stored for data values or while there is no current snapshot.
    if (value.GetType() != kType_Float)
        return;
    if (const auto* snapshot = mSnapshots.GetCurrent())
        snapshot->StoreValue (paramId, value.GetValue());
}

void ParamMappingMgr::rebuildSnapshot()
{
    mSnapshotDirty = false;

    MappingSnapshot::Builder builder;
    // Several mappables can drive one destination; the set makes sure its sources are gathered
    // only once.
    std::set<std::uint32_t> destinations;

    for (const auto& [id, info] : mMappables)
    {
        std::vector<std::uint32_t> mapped;
        for (std::size_t i = 0; i < info.mNbMapping; ++i)
        {
            std::uint32_t destination = kNoParam;
            if (GetMappedParameter (id, info, destination, i))
            {
                // Indices without a destination are left out, so a position in this vector is not
                // a mapping index: with 0 and 2 assigned, they end up at positions 0 and 1.
                mapped.push_back (destination);
                destinations.insert (destination);
            }
        }
        builder.AddMappable (id, mapped);
    }

    for (auto destination : destinations)
    {
        MappableAmountList list;
        GetAllMappablesAndAmountsForMapped (destination, list);
        builder.SetSources (destination, list);
    }

    auto snapshot = builder.Build();
    // Values and bases must be filled in before Publish, or a reader could see unset ones. Relaxed
    // stores are enough here because no other thread can reach the snapshot yet.
    for (std::uint32_t c = 0; c < snapshot->GetNbCells(); ++c)
        snapshot->GetCell (c).mValue.store (floatValueOf (snapshot->GetCellParamId (c)), std::memory_order_relaxed);
    for (const auto& [id, base] : mBaseValues)
        snapshot->StoreBase (id, base);

    mSnapshots.Publish (std::move (snapshot));
}

void ParamMappingMgr::GetAllDestinationsParamIdsAndValueForMappable (std::uint32_t mappableId, const ParamValue& value,
                                                                     BaseValueList& destinations,
                                                                     BaseValueList& baseValues,
                                                                     MappableAmountList& scratch) const
{
    // Works on the reader instead of the maps used above. The result lists and the scratch list
    // are supplied by the caller, which can reuse them between calls.
    mAudioReader.GetAllDestinationsForMappable (mappableId, floatOf (value), destinations, baseValues, scratch);
}

void ParamMappingMgr::GetAllDestinationsParamIdsAndValueOnMapped (std::uint32_t mappableId, const ParamValue& value,
                                                                  std::uint32_t mappedId, BaseValueList& destinations,
                                                                  BaseValueList& baseValues,
                                                                  MappableAmountList& scratch) const
{
    mAudioReader.GetAllDestinationsOnMapped (mappableId, floatOf (value), mappedId, destinations, baseValues, scratch);
}

} // namespace WrapperLib
} // namespace Quorvel
