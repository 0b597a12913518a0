#pragma once

#include "refharmonelle/HarmonelleLayout.h"

#include <cstdint>

namespace Quorvel
{
namespace RefEngines
{
/** When each time slice plays. Slice 0 starts with the note; slice s follows
    slice s - 1 after its delay (the spectrum of s - 1 holds) and its span (the
    spectrum moves from s - 1 to s). Only the leading run of used slices plays,
    as the time-slice line shows it; slice 0 always plays. Plain values: built
    and read on the audio thread. */
class SliceTimeline
{
public:
    /** Where a moment of a note falls. */
    struct Position
    {
        uint32_t mSlice = 0; ///< the slice last reached
        float mFraction = 0.0f; ///< the way from mSlice to the next slice point, 0 to 1
        float mBlend = 0.0f; ///< weight of the next slice's spectrum, 0 during the delay
    };

    /** used[s] is exactly 1 for a used slice; delays and spans are in seconds. */
    void Rebuild (const float* used, const float* delaySeconds, const float* spanSeconds) noexcept;

    /** The position seconds after the note started. */
    Position At (float seconds) const noexcept;

    uint32_t GetSliceCount() const noexcept { return mCount; }
    /** Seconds from the note's start to slice point s. */
    float GetStart (uint32_t slice) const noexcept { return mStart[slice]; }

private:
    uint32_t mCount = 1;
    float mStart[HarmonelleLayout::kSliceCount] = {};
    float mAnchor[HarmonelleLayout::kSliceCount] = {};
};

} // namespace RefEngines
} // namespace Quorvel
