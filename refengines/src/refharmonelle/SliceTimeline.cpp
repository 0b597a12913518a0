/*
 * Turns the delays and spans of the slices into running start times, then finds for a moment of a
 * note the slice it has reached and how far it has moved towards the next. At reads what the last
 * Rebuild stored.
 */
#include "refharmonelle/SliceTimeline.h"

#include <cmath>

namespace Quorvel
{
namespace RefEngines
{
namespace
{
float NonNegative (float seconds)
{
    return std::isfinite (seconds) && seconds > 0.0f ? seconds : 0.0f;
}
} // namespace

void SliceTimeline::Rebuild (const float* used, const float* delaySeconds, const float* spanSeconds) noexcept
{
    mCount = 1;
    while (mCount < HarmonelleLayout::kSliceCount && used[mCount] == 1.0f)
        ++mCount;

    mStart[0] = mAnchor[0] = 0.0f;
    for (uint32_t s = 1; s < mCount; ++s)
    {
        // With a delay of 1 and a span of 2 for slice 1, the move begins at 1 and ends at 3; At
        // (2) then gives slice 0, fraction 2/3 and blend 0.5.
        mAnchor[s] = mStart[s - 1] + NonNegative (delaySeconds[s]);
        mStart[s] = mAnchor[s] + NonNegative (spanSeconds[s]);
    }
}

SliceTimeline::Position SliceTimeline::At (float seconds) const noexcept
{
    Position position;
    uint32_t slice = 0;
    // Start times never fall from one slice to the next, so the search can stop at the first later
    // one; slices of no length are passed over.
    while (slice + 1 < mCount && mStart[slice + 1] <= seconds)
        ++slice;
    position.mSlice = slice;
    if (slice + 1 >= mCount)
        return position; // the last slice holds

    const uint32_t next = slice + 1;
    const float whole = mStart[next] - mStart[slice];
    position.mFraction = whole > 0.0f ? (seconds - mStart[slice]) / whole : 0.0f;
    const float span = mStart[next] - mAnchor[next];
    if (seconds >= mAnchor[next] && span > 0.0f)
        position.mBlend = (seconds - mAnchor[next]) / span;
    position.mFraction = position.mFraction < 0.0f ? 0.0f : (position.mFraction > 1.0f ? 1.0f : position.mFraction);
    position.mBlend = position.mBlend < 0.0f ? 0.0f : (position.mBlend > 1.0f ? 1.0f : position.mBlend);
    return position;
}

} // namespace RefEngines
} // namespace Quorvel
