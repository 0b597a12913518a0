#pragma once

#include <cstdint>

#include "common/AdsrEnvelope.h"
#include "refsynth/PolyBlepOscillator.h"
#include "refsynth/StateVariableFilter.h"

namespace Quorvel
{
namespace RefEngines
{
/** The sound settings every voice of the synthesiser shares for one stretch of a block. */
struct VoiceSettings
{
    PolyBlepOscillator::Waveform mWaveform = PolyBlepOscillator::Waveform::Saw;
    float mSampleRate = 44100.0f;
    float mTransposeSemitones = 0.0f; ///< octave shift plus pitch bend
    float mCutoff = 8000.0f; ///< Hz, before pressure
    float mResonance = 0.2f;
    float mPressureDepth = 0.5f; ///< 0 to 1: up to four octaves of cutoff at full pressure
    float mChannelPressure = 0.0f; ///< 0 to 1
    float mAttack = 0.01f, mDecay = 0.3f, mSustain = 0.7f, mRelease = 0.3f;
};

/** One voice of the synthesiser: oscillator, filter and envelope for one note. */
class SynthVoice
{
public:
    /** Starts a note; gain comes from the velocity curve. */
    void Start (uint8_t note, uint8_t channel, float gain, uint64_t age) noexcept;
    /** Releases the note. */
    void Release() noexcept;
    /** Silences at once. */
    void Reset() noexcept;

    /** Takes the settings for the stretch that follows. */
    void Prepare (const VoiceSettings& settings) noexcept;
    /** Adds frameCount samples to mix. */
    void RenderAdding (float* mix, uint32_t frameCount) noexcept;

    void SetPressure (float pressure) noexcept { mPressure = pressure; }

    bool IsActive() const noexcept { return mEnvelope.IsActive(); }
    bool IsHeld() const noexcept { return mHeld; }
    uint8_t GetNote() const noexcept { return mNote; }
    uint8_t GetChannel() const noexcept { return mChannel; }
    uint64_t GetAge() const noexcept { return mAge; }

private:
    PolyBlepOscillator mOscillator;
    StateVariableFilter mFilter;
    AdsrEnvelope mEnvelope;
    uint8_t mNote = 0;
    uint8_t mChannel = 0;
    bool mHeld = false;
    float mGain = 0.0f;
    float mPressure = 0.0f;
    uint64_t mAge = 0;
};

} // namespace RefEngines
} // namespace Quorvel
