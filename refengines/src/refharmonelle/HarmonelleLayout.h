#pragma once

#include <cstdint>

namespace Quorvel
{
namespace RefEngines
{
/** Where everything of the additive engine sits: its parameter runs, in table
    order with consecutive ids, and the two block layouts its panels read. The
    engine id of a parameter is kFirstId plus its table index. */
namespace HarmonelleLayout
{
constexpr uint32_t kPartialCount = 12;
constexpr uint32_t kSliceCount = 51;
constexpr uint32_t kHarmonicCount = 24;
constexpr uint32_t kKeyCount = 128;

// Slice data block: little-endian float32 words, 448 bytes.
constexpr uint32_t kSliceBlockSize = 448;
constexpr uint32_t kPresentWord = 0; ///< 1.0 when the slice holds a spectrum
constexpr uint32_t kFirstAmplitudeWord = 16; ///< amplitudes of harmonics 1 to 24 follow
constexpr float kPresent = 1.0f;

// Playing-position block: one record of six float32 words per partial.
constexpr uint32_t kPositionRecordWords = 6;
constexpr uint32_t kPositionBlockSize = kPartialCount * kPositionRecordWords * 4;
constexpr uint32_t kPositionWord = 4; ///< the playing slice as a normalised position
constexpr uint32_t kFractionWord = 5; ///< the way to the next slice, 0 to 1

/** Display scale of the slice delays and spans: seconds at normalised 1. */
constexpr float kMaxSliceSeconds = 10.0f;

constexpr uint32_t kFirstId = 2000;

// Table indexes of the runs, each run consecutive.
constexpr uint32_t kVolume = 0;
constexpr uint32_t kAttack = 1;
constexpr uint32_t kRelease = 2;
// Each partial's key range, keys 0 to 127: four runs of one parameter per partial.
constexpr uint32_t kOuterLowFirst = 3; ///< + partial index
constexpr uint32_t kInnerLowFirst = kOuterLowFirst + kPartialCount;
constexpr uint32_t kInnerHighFirst = kInnerLowFirst + kPartialCount;
constexpr uint32_t kOuterHighFirst = kInnerHighFirst + kPartialCount;
constexpr uint32_t kDumpState = kOuterHighFirst + kPartialCount;
constexpr uint32_t kSliceUsedFirst = kDumpState + 1; ///< + slice
constexpr uint32_t kSliceDelayFirst = kSliceUsedFirst + kSliceCount; ///< + slice
constexpr uint32_t kSliceSpanFirst = kSliceDelayFirst + kSliceCount; ///< + slice
constexpr uint32_t kSliceBlockFirst = kSliceSpanFirst + kSliceCount; ///< + 51 * partial index + slice
constexpr uint32_t kPlayingPositionFirst = kSliceBlockFirst + kPartialCount * kSliceCount; ///< + partial index
constexpr uint32_t kPlayingFractionFirst = kPlayingPositionFirst + kPartialCount; ///< + partial index
constexpr uint32_t kPlayingBlock = kPlayingFractionFirst + kPartialCount;
constexpr uint32_t kKeyLevelFirst = kPlayingBlock + 1; ///< + key
constexpr uint32_t kWaveLevelFirst = kKeyLevelFirst + kKeyCount; ///< + harmonic - 1
constexpr uint32_t kParamCount = kWaveLevelFirst + kHarmonicCount;

constexpr uint32_t IdOf (uint32_t index) noexcept
{
    return kFirstId + index;
}

/** Table index of the block of partial index p (0 to 11) and slice s. */
constexpr uint32_t SliceBlockIndex (uint32_t partialIndex, uint32_t slice) noexcept
{
    return kSliceBlockFirst + kSliceCount * partialIndex + slice;
}
} // namespace HarmonelleLayout

} // namespace RefEngines
} // namespace Quorvel
