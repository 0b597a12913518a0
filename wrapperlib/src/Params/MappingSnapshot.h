#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace Quorvel
{
namespace WrapperLib
{
/** What the audio thread needs of the macro mapping, frozen at one moment: every
    mappable with its resolved destinations, every destination with its sources,
    and one value cell per parameter involved. The tables never change once the
    snapshot is published; only the cells do, through atomics the message thread
    keeps up to date, so the audio thread reads without a lock or an allocation. */
class MappingSnapshot
{
public:
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;

    /** Current value and base value (value without macro contributions) of one parameter. */
    struct Cell
    {
        std::atomic<float> mValue{0.0f};
        std::atomic<float> mBase{0.0f};
        std::atomic<bool> mHasBase{false};
    };

    /** One entry of a destination's source list: cell indexes, kNone when absent. */
    struct Source
    {
        std::uint32_t mMappableId = kNone;
        std::uint32_t mAmountId = kNone;
        std::uint32_t mMappableCell = kNone;
        std::uint32_t mAmountCell = kNone;

        bool IsMirrored() const noexcept { return mMappableId != kNone && mAmountId == kNone; }
    };

    /** A mapped parameter with its source list. */
    struct Destination
    {
        std::uint32_t mParamId = kNone;
        std::uint32_t mCell = kNone;
        std::uint32_t mFirstSource = 0;
        std::uint32_t mNbSources = 0;
        std::uint32_t mMappableIndex = kNone; ///< the destination is itself a mappable
    };

    /** A mappable with its destinations, one per mapping that has one, in mapping order. */
    struct Mappable
    {
        std::uint32_t mParamId = kNone;
        std::uint32_t mCell = kNone;
        std::uint32_t mFirstDestination = 0;
        std::uint32_t mNbDestinations = 0;
    };

    /** The message thread builds a snapshot through these, then publishes it. */
    class Builder;

    /** Index of the cell of a parameter, kNone when it takes no part. */
    std::uint32_t FindCell (std::uint32_t paramId) const noexcept;

    /** Index into GetMappables() of a mappable, kNone when unknown. */
    std::uint32_t FindMappable (std::uint32_t paramId) const noexcept;

    Cell& GetCell (std::uint32_t index) const noexcept { return mCells[index]; }
    std::uint32_t GetNbCells() const noexcept { return static_cast<std::uint32_t> (mCellIds.size()); }
    std::uint32_t GetCellParamId (std::uint32_t index) const noexcept { return mCellIds[index]; }

    const std::vector<Mappable>& GetMappables() const noexcept { return mMappables; }
    const std::vector<Destination>& GetDestinations() const noexcept { return mDestinations; }
    const std::vector<Source>& GetSources() const noexcept { return mSources; }
    const std::vector<std::uint32_t>& GetMappableDestinations() const noexcept { return mMappableDestinations; }

    /** Message thread: stores a parameter's value or base when it takes part. */
    void StoreValue (std::uint32_t paramId, float value) const noexcept;
    void StoreBase (std::uint32_t paramId, float base) const noexcept;
    void ClearBase (std::uint32_t paramId) const noexcept;

private:
    std::vector<std::uint32_t> mCellIds; ///< sorted
    std::unique_ptr<Cell[]> mCells;
    std::vector<Mappable> mMappables; ///< sorted by id
    std::vector<std::uint32_t> mMappableDestinations;
    std::vector<Destination> mDestinations;
    std::vector<Source> mSources;
};

/** Collects the tables of a snapshot on the message thread. */
class MappingSnapshot::Builder
{
public:
    /** Declares a mappable; destinations are then added in mapping order. */
    void AddMappable (std::uint32_t mappableId, const std::vector<std::uint32_t>& destinations);

    /** Declares the source list of a destination (mappable id, amount id). */
    void SetSources (std::uint32_t destinationId, const std::vector<std::pair<std::uint32_t, std::uint32_t>>& sources);

    /** Values and bases are filled by the caller afterwards through StoreValue / StoreBase. */
    std::unique_ptr<MappingSnapshot> Build() const;

    /** Every parameter id the snapshot will hold a cell for, sorted. */
    std::vector<std::uint32_t> GetParamIds() const;

private:
    std::vector<std::pair<std::uint32_t, std::vector<std::uint32_t>>> mMappables;
    std::vector<std::pair<std::uint32_t, std::vector<std::pair<std::uint32_t, std::uint32_t>>>> mSources;
};

} // namespace WrapperLib
} // namespace Quorvel
