#pragma once

#include "Params/MappingSnapshotPublisher.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace Quorvel
{
namespace WrapperLib
{
/** The audio thread's whole view of the macro mapping: it reads the snapshot
    the mapping manager publishes and evaluates mappings from it. Real-time
    safe: it never locks or waits, and allocates only when one of the caller's
    vectors outgrows its capacity (the caller reserves room and checks). */
class MappingSnapshotReader
{
public:
    using MappableAmountList = std::vector<std::pair<std::uint32_t, std::uint32_t>>;
    using BaseValueList = std::vector<std::pair<std::uint32_t, float>>;

    static constexpr std::uint32_t kNoParam = 0xFFFFFFFFu;

    explicit MappingSnapshotReader (const MappingSnapshotPublisher& snapshots) noexcept
        : mSnapshots (snapshots)
    {
    }

    /** Appends the published base values to out. */
    void CopyBaseValueList (BaseValueList& out) const;

    /** The values that every destination of a mappable takes for value, including
        destinations that are mappables themselves (chains stop at a mappable
        already on the chain). Appends to destinations and baseValues; scratch is
        overwritten. */
    void GetAllDestinationsForMappable (std::uint32_t mappableId, float value, BaseValueList& destinations,
                                        BaseValueList& baseValues, MappableAmountList& scratch) const;

    /** The same for the one destination mappedId of a mappable. */
    void GetAllDestinationsOnMapped (std::uint32_t mappableId, float value, std::uint32_t mappedId,
                                     BaseValueList& destinations, BaseValueList& baseValues,
                                     MappableAmountList& scratch) const;

    /** The base value of mappedId in list, added as current when missing. */
    static float GetBaseOrAdd (std::uint32_t mappedId, float current, BaseValueList& list);

    /** Sets the base value of mappedId in list, adding it when missing. */
    static void SetBase (std::uint32_t mappedId, float value, BaseValueList& list);

private:
    /** Calls visit (snapshot, index, chain) for a published mappable; does nothing
        when no snapshot is published or the mappable is not in it. */
    template <typename Visit>
    void visitMappable (std::uint32_t mappableId, Visit&& visit) const;

    void collectDestinations (const MappingSnapshot& snapshot, std::uint32_t mappableIndex, float value,
                              BaseValueList& destinations, BaseValueList& baseValues, MappableAmountList& scratch,
                              std::uint32_t* chain, std::size_t depth) const;
    void collectDestination (const MappingSnapshot& snapshot, std::uint32_t mappableId, std::uint32_t destinationIndex,
                             float value, BaseValueList& destinations, BaseValueList& baseValues,
                             MappableAmountList& scratch, std::uint32_t* chain, std::size_t depth) const;

    const MappingSnapshotPublisher& mSnapshots;

    MappingSnapshotReader (const MappingSnapshotReader&) = delete;
    MappingSnapshotReader& operator= (const MappingSnapshotReader&) = delete;
};

} // namespace WrapperLib
} // namespace Quorvel
