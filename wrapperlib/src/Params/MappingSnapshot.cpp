/*
 * Builds the flat tables of a snapshot and looks parameters up in them. Tables refer to each other
 * by index, and a run of sources or destinations is a first index and a count into one shared
 * vector. Build depends on its order: cell ids come first because later records call FindCell on
 * the half-built snapshot, destinations come before the mappables that index them, and the links
 * from destinations to mappables come last, once the mappables are sorted.
 */
#include "Params/MappingSnapshot.h"

#include <algorithm>
#include <map>

namespace Quorvel
{
namespace WrapperLib
{
std::uint32_t MappingSnapshot::FindCell (std::uint32_t paramId) const noexcept
{
    // Needs the ids sorted and free of duplicates, as GetParamIds returns them. The position found
    // is also the index into mCells, which has the same length and order.
    const auto found = std::lower_bound (mCellIds.begin(), mCellIds.end(), paramId);
    if (found == mCellIds.end() || *found != paramId)
        return kNone;
    return static_cast<std::uint32_t> (found - mCellIds.begin());
}

std::uint32_t MappingSnapshot::FindMappable (std::uint32_t paramId) const noexcept
{
    const auto found = std::lower_bound (mMappables.begin(), mMappables.end(), paramId,
                                         [] (const Mappable& m, std::uint32_t id)
                                         { return m.mParamId < id; });
    if (found == mMappables.end() || found->mParamId != paramId)
        return kNone;
    return static_cast<std::uint32_t> (found - mMappables.begin());
}

void MappingSnapshot::StoreValue (std::uint32_t paramId, float value) const noexcept
{
    const auto cell = FindCell (paramId);
    if (cell != kNone)
        mCells[cell].mValue.store (value, std::memory_order_relaxed);
}

void MappingSnapshot::StoreBase (std::uint32_t paramId, float base) const noexcept
{
    const auto cell = FindCell (paramId);
    if (cell == kNone)
        return;
    // The base goes in before the flag: through the release store, a reader that loads the flag
    // with acquire and sees true also sees this base, not an older one.
    mCells[cell].mBase.store (base, std::memory_order_relaxed);
    mCells[cell].mHasBase.store (true, std::memory_order_release);
}

void MappingSnapshot::ClearBase (std::uint32_t paramId) const noexcept
{
    const auto cell = FindCell (paramId);
    if (cell != kNone)
        mCells[cell].mHasBase.store (false, std::memory_order_release);
}

void MappingSnapshot::Builder::AddMappable (std::uint32_t mappableId, const std::vector<std::uint32_t>& destinations)
{
    mMappables.emplace_back (mappableId, destinations);
}

void MappingSnapshot::Builder::SetSources (std::uint32_t destinationId,
                                           const std::vector<std::pair<std::uint32_t, std::uint32_t>>& sources)
{
    mSources.emplace_back (destinationId, sources);
}

std::vector<std::uint32_t> MappingSnapshot::Builder::GetParamIds() const
{
    std::vector<std::uint32_t> ids;
    auto add = [&ids] (std::uint32_t id)
    {
        // A mirrored source has kNone as its amount id, which must not get a cell.
        if (id != kNone)
            ids.push_back (id);
    };

    for (const auto& [mappable, destinations] : mMappables)
    {
        add (mappable);
        for (auto d : destinations)
            add (d);
    }

    for (const auto& [destination, sources] : mSources)
    {
        add (destination);
        for (const auto& [m, a] : sources)
        {
            add (m);
            add (a);
        }
    }

    // unique drops only neighbouring duplicates, so the sort must come first: 7, 3, 7 becomes 3,
    // 7, giving cells 0 and 1.
    std::sort (ids.begin(), ids.end());
    ids.erase (std::unique (ids.begin(), ids.end()), ids.end());
    return ids;
}

std::unique_ptr<MappingSnapshot> MappingSnapshot::Builder::Build() const
{
    auto snapshot = std::make_unique<MappingSnapshot>();
    snapshot->mCellIds = GetParamIds();
    snapshot->mCells = std::make_unique<Cell[]> (snapshot->mCellIds.size());

    // Destinations, one record each, in id order.
    std::map<std::uint32_t, const std::vector<std::pair<std::uint32_t, std::uint32_t>>*> sourcesOf;
    // When a destination was declared more than once, the last list wins. The pointers stay valid
    // because Build leaves mSources unchanged.
    for (const auto& [destination, sources] : mSources)
        sourcesOf[destination] = &sources;

    std::map<std::uint32_t, std::uint32_t> destinationIndex;
    // A destination shared by several mappables gets one entry, since emplace skips a key already
    // there; the 0 is replaced by the real index below.
    for (const auto& [mappable, destinations] : mMappables)
        for (auto d : destinations)
            if (d != kNone)
                destinationIndex.emplace (d, 0u);

    for (auto& [id, index] : destinationIndex)
    {
        index = static_cast<std::uint32_t> (snapshot->mDestinations.size());
        Destination destination;
        destination.mParamId = id;
        destination.mCell = snapshot->FindCell (id);
        destination.mFirstSource = static_cast<std::uint32_t> (snapshot->mSources.size());

        const auto found = sourcesOf.find (id);
        if (found != sourcesOf.end())
            for (const auto& [m, a] : *found->second)
            {
                Source source;
                source.mMappableId = m;
                source.mAmountId = a;
                source.mMappableCell = snapshot->FindCell (m);
                source.mAmountCell = snapshot->FindCell (a);
                snapshot->mSources.push_back (source);
            }

        // The sources of one destination lie together: with two for the first destination and
        // three for the next, the runs are first 0, count 2 and first 2, count 3. A destination
        // without a declared list gets count 0.
        destination.mNbSources = static_cast<std::uint32_t> (snapshot->mSources.size()) - destination.mFirstSource;
        snapshot->mDestinations.push_back (destination);
    }

    auto sortedMappables = mMappables;
    std::sort (sortedMappables.begin(), sortedMappables.end(),
               [] (const auto& a, const auto& b)
               { return a.first < b.first; });

    for (const auto& [id, destinations] : sortedMappables)
    {
        Mappable mappable;
        mappable.mParamId = id;
        mappable.mCell = snapshot->FindCell (id);
        mappable.mFirstDestination = static_cast<std::uint32_t> (snapshot->mMappableDestinations.size());
        // Every id that passes the test was entered in destinationIndex above, so the lookup never
        // inserts a new entry.
        for (auto d : destinations)
            if (d != kNone)
                snapshot->mMappableDestinations.push_back (destinationIndex[d]);
        mappable.mNbDestinations =
            static_cast<std::uint32_t> (snapshot->mMappableDestinations.size()) - mappable.mFirstDestination;
        snapshot->mMappables.push_back (mappable);
    }

    for (auto& destination : snapshot->mDestinations)
        destination.mMappableIndex = snapshot->FindMappable (destination.mParamId);

    return snapshot;
}

} // namespace WrapperLib
} // namespace Quorvel
