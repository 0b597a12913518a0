/*
 * Evaluates mappings by walking the published snapshot depth first. A query finds its mappable
 * through visitMappable; collectDestination then computes one value, appends it, and goes on
 * through collectDestinations when that destination is itself a mappable. The caller's baseValues
 * list is the working state: a base found or added for one destination is used again by later
 * steps and by later calls with the same list. A destination reached by two paths is appended
 * twice, in order of evaluation.
 */
#include "Params/MappingSnapshotReader.h"

#include <algorithm>
#include <array>

namespace Quorvel
{
namespace WrapperLib
{
namespace
{
/** Longest mapping chain the audio thread follows (a chain never holds a mappable twice). */
constexpr std::size_t kMaxAudioChain = 64;

float clamp01 (float value) noexcept { return std::min (1.0f, std::max (0.0f, value)); }
} // namespace

template <typename Visit>
void MappingSnapshotReader::visitMappable (std::uint32_t mappableId, Visit&& visit) const
{
    // The scope must outlive visit, because the snapshot could be freed once the reader count
    // drops. The chain lives on the stack, so the walk allocates nothing for it.
    MappingSnapshotPublisher::ReadScope scope (mSnapshots);
    const auto* snapshot = scope.Get();
    if (snapshot == nullptr)
        return;

    const auto index = snapshot->FindMappable (mappableId);
    if (index == MappingSnapshot::kNone)
        return;

    std::array<std::uint32_t, kMaxAudioChain> chain{};
    visit (*snapshot, index, chain.data());
}

float MappingSnapshotReader::GetBaseOrAdd (std::uint32_t mappedId, float current, BaseValueList& list)
{
    for (const auto& [id, base] : list)
        if (id == mappedId)
            return base;
    // The current value is taken as base only the first time; later calls get the same entry, so
    // contributions are not added on top of earlier results.
    list.emplace_back (mappedId, current);
    return current;
}

void MappingSnapshotReader::SetBase (std::uint32_t mappedId, float value, BaseValueList& list)
{
    for (auto& [id, base] : list)
        if (id == mappedId)
        {
            base = value;
            return;
        }
    list.emplace_back (mappedId, value);
}

void MappingSnapshotReader::CopyBaseValueList (BaseValueList& out) const
{
    MappingSnapshotPublisher::ReadScope scope (mSnapshots);
    const auto* snapshot = scope.Get();
    if (snapshot == nullptr)
        return;

    for (std::uint32_t c = 0; c < snapshot->GetNbCells(); ++c)
    {
        const auto& cell = snapshot->GetCell (c);
        // Acquire pairs with the release store in StoreBase, so the relaxed load of the base sees
        // the value stored before the flag, or a newer one.
        if (cell.mHasBase.load (std::memory_order_acquire))
            out.emplace_back (snapshot->GetCellParamId (c), cell.mBase.load (std::memory_order_relaxed));
    }
}

void MappingSnapshotReader::GetAllDestinationsForMappable (std::uint32_t mappableId, float value,
                                                           BaseValueList& destinations, BaseValueList& baseValues,
                                                           MappableAmountList& scratch) const
{
    visitMappable (mappableId,
                   [&] (const MappingSnapshot& snapshot, std::uint32_t index, std::uint32_t* chain)
                   { collectDestinations (snapshot, index, value, destinations, baseValues, scratch, chain, 0); });
}

void MappingSnapshotReader::GetAllDestinationsOnMapped (std::uint32_t mappableId, float value, std::uint32_t mappedId,
                                                        BaseValueList& destinations, BaseValueList& baseValues,
                                                        MappableAmountList& scratch) const
{
    visitMappable (mappableId,
                   [&] (const MappingSnapshot& snapshot, std::uint32_t index, std::uint32_t* chain)
                   {
                       // Enters the mappable as collectDestinations would at depth 0, then goes on
                       // at depth 1, so a chain that leads back to it stops there.
                       chain[0] = index;
                       const auto& mappable = snapshot.GetMappables()[index];
                       for (std::uint32_t j = 0; j < mappable.mNbDestinations; ++j)
                       {
                           const auto d = snapshot.GetMappableDestinations()[mappable.mFirstDestination + j];
                           if (snapshot.GetDestinations()[d].mParamId == mappedId)
                           {
                               collectDestination (snapshot, mappableId, d, value, destinations, baseValues, scratch,
                                                   chain, 1);
                               return;
                           }
                       }
                   });
}

void MappingSnapshotReader::collectDestinations (const MappingSnapshot& snapshot, std::uint32_t mappableIndex,
                                                 float value, BaseValueList& destinations, BaseValueList& baseValues,
                                                 MappableAmountList& scratch, std::uint32_t* chain,
                                                 std::size_t depth) const
{
    // A chain holds each mappable once, so it is never longer than their number.
    if (depth >= std::min (kMaxAudioChain, snapshot.GetMappables().size()))
        return;
    // Breaks cycles: when mappable 0 maps to mappable 1 and that one back to 0, the chain is 0, 1
    // and the second visit to 0 returns here.
    for (std::size_t k = 0; k < depth; ++k)
        if (chain[k] == mappableIndex)
            return;
    chain[depth] = mappableIndex;

    const auto& mappable = snapshot.GetMappables()[mappableIndex];
    for (std::uint32_t j = 0; j < mappable.mNbDestinations; ++j)
        collectDestination (snapshot, mappable.mParamId,
                            snapshot.GetMappableDestinations()[mappable.mFirstDestination + j], value, destinations,
                            baseValues, scratch, chain, depth + 1);
}

void MappingSnapshotReader::collectDestination (const MappingSnapshot& snapshot, std::uint32_t mappableId,
                                                std::uint32_t destinationIndex, float value,
                                                BaseValueList& destinations, BaseValueList& baseValues,
                                                MappableAmountList& scratch, std::uint32_t* chain,
                                                std::size_t depth) const
{
    const auto& destination = snapshot.GetDestinations()[destinationIndex];
    const auto* sources = snapshot.GetSources().data() + destination.mFirstSource;

    scratch.clear();
    for (std::uint32_t s = 0; s < destination.mNbSources; ++s)
        scratch.emplace_back (sources[s].mMappableId, sources[s].mAmountId);

    auto cellValue = [&snapshot] (std::uint32_t cell)
    { return cell == MappingSnapshot::kNone ? 0.0f : snapshot.GetCell (cell).mValue.load (std::memory_order_relaxed); };

    float base = 0.0f;
    const auto* first = std::find_if (sources, sources + destination.mNbSources,
                                      [mappableId] (const auto& source)
                                      { return source.mMappableId == mappableId; });
    // A mirrored source has no amount: the destination takes the moved mappable's value as its new
    // base, replacing one already in the list. Otherwise the base is the listed one, or the
    // destination's current value.
    if (first != sources + destination.mNbSources && first->IsMirrored())
    {
        base = value;
        SetBase (destination.mParamId, base, baseValues);
    }
    else
        base = GetBaseOrAdd (destination.mParamId, cellValue (destination.mCell), baseValues);

    // The mappable that moved counts with its new value: its cell holds what the
    // controller last heard, and a host may hand the value to the audio thread alone.
    float contribution = 0.0f;
    // An amount of 0.5 is neutral, 0 gives the full negative swing and 1 the full positive one.
    // Amount 0.75 and value 0.8 contribute (0.75 - 0.5) * 2 * 0.8 = 0.4, so a base of 0.3 gives
    // 0.7. Mirrored sources are left out, as they have no amount id.
    for (std::uint32_t s = 0; s < destination.mNbSources; ++s)
        if (sources[s].mMappableId != kNoParam && sources[s].mAmountId != kNoParam)
            contribution += (cellValue (sources[s].mAmountCell) - 0.5f) * 2.0f
                * (sources[s].mMappableId == mappableId ? value : cellValue (sources[s].mMappableCell));

    // Clamped once, after the sum, so opposite contributions cancel first: 0.9 + 0.4 - 0.5 gives
    // 0.8, where clamping at each step would give 0.5.
    const auto result = clamp01 (base + contribution);
    destinations.emplace_back (destination.mParamId, result);

    // Mirrored mappables, the moved one included, are given the base and not the result, so the
    // contributions of other mappables do not flow back into them.
    for (std::uint32_t s = 0; s < destination.mNbSources; ++s)
        if (sources[s].IsMirrored())
            destinations.emplace_back (sources[s].mMappableId, base);

    // The chain goes on with the clamped result, not with the value in the cell. depth is passed
    // unchanged because the caller has already counted the mappable that led here.
    if (destination.mMappableIndex != MappingSnapshot::kNone)
        collectDestinations (snapshot, destination.mMappableIndex, result, destinations, baseValues, scratch, chain,
                             depth);
}

} // namespace WrapperLib
} // namespace Quorvel
