#pragma once

#include "common/AdsrEnvelope.h"
#include "refharmonelle/HarmonelleLayout.h"

#include <cstdint>

namespace Quorvel
{
namespace RefEngines
{
/** One note of the additive engine: 24 harmonics of the note's pitch whose
    amplitudes the engine sets per stretch, under an attack-release envelope. */
class AdditiveVoice
{
public:
    /** Starts a note with a gain (its velocity) and each partial's gain (its key range) at sampleRate. */
    void Start (uint8_t note, float gain, const float* partialGains, uint64_t age, float sampleRate) noexcept;
    void Release() noexcept;
    void Reset() noexcept;

    /** Envelope times in seconds; taken for the stretch that follows. */
    void SetEnvelope (float attackSeconds, float releaseSeconds, float sampleRate) noexcept;
    /** Amplitudes of harmonics 1 to 24 for the stretch that follows. */
    void SetAmplitudes (const float* amplitudes) noexcept;
    /** Adds frameCount samples to mix and advances the note's clock. */
    void RenderAdding (float* mix, uint32_t frameCount) noexcept;

    bool IsActive() const noexcept { return mEnvelope.IsActive(); }
    bool IsHeld() const noexcept { return mHeld; }
    uint8_t GetNote() const noexcept { return mNote; }
    uint64_t GetAge() const noexcept { return mAge; }
    /** What the key range of each partial lets through of this note. */
    const float* GetPartialGains() const noexcept { return mPartialGains; }
    /** Seconds since the note started. */
    float GetSeconds() const noexcept { return static_cast<float> (static_cast<double> (mFrames) / mSampleRate); }

private:
    AdsrEnvelope mEnvelope;
    float mAmplitudes[HarmonelleLayout::kHarmonicCount] = {};
    float mPartialGains[HarmonelleLayout::kPartialCount] = {};
    uint32_t mAudibleHarmonics = 0;
    double mPhase = 0.0; ///< of the fundamental, 0 to 1
    double mIncrement = 0.0;
    double mSampleRate = 44100.0;
    uint64_t mFrames = 0;
    uint64_t mAge = 0;
    float mGain = 0.0f;
    uint8_t mNote = 0;
    bool mHeld = false;
};

} // namespace RefEngines
} // namespace Quorvel
