/*
 * Renders one note as a sum of sine harmonics, shaped by an envelope and a gain. Start fixes the
 * pitch and the number of harmonics, then SetEnvelope and SetAmplitudes supply what the next
 * RenderAdding uses. Release lets the envelope run out, whereas Reset resets it without a release.
 */
#include "refharmonelle/AdditiveVoice.h"

#include <cmath>

namespace Quorvel
{
namespace RefEngines
{
void AdditiveVoice::Start (uint8_t note, float gain, const float* partialGains, uint64_t age, float sampleRate) noexcept
{
    // Kept for GetPartialGains; RenderAdding does not apply them, so their effect has to be in the
    // amplitudes already.
    for (uint32_t p = 0; p < HarmonelleLayout::kPartialCount; ++p)
        mPartialGains[p] = partialGains[p];
    mNote = note;
    mGain = gain;
    mAge = age;
    mHeld = true;
    mFrames = 0;
    mPhase = 0.0;
    mSampleRate = sampleRate > 0.0f ? sampleRate : 44100.0;
    const double frequency = 440.0 * std::pow (2.0, (static_cast<double> (note) - 69.0) / 12.0);
    mIncrement = frequency / mSampleRate;
    // Harmonics at or above half the sample rate would fold back: they stay silent.
    mAudibleHarmonics = 0;
    // At 44100 Hz note 69 (440 Hz) keeps all 24 harmonics, while note 108 (about 4186 Hz) keeps 5.
    while (mAudibleHarmonics < HarmonelleLayout::kHarmonicCount && (mAudibleHarmonics + 1) * mIncrement < 0.5)
        ++mAudibleHarmonics;
    mEnvelope.NoteOn();
}

void AdditiveVoice::Release() noexcept
{
    mHeld = false;
    mEnvelope.NoteOff();
}

void AdditiveVoice::Reset() noexcept
{
    mHeld = false;
    mEnvelope.Reset();
}

void AdditiveVoice::SetEnvelope (float attackSeconds, float releaseSeconds, float sampleRate) noexcept
{
    mEnvelope.SetParameters (attackSeconds, 1.0f, 1.0f, releaseSeconds, sampleRate);
}

// Start leaves the amplitudes alone, so a reused voice holds those of its last note until this
// call.
void AdditiveVoice::SetAmplitudes (const float* amplitudes) noexcept
{
    for (uint32_t h = 0; h < HarmonelleLayout::kHarmonicCount; ++h)
        mAmplitudes[h] = amplitudes[h];
}

void AdditiveVoice::RenderAdding (float* mix, uint32_t frameCount) noexcept
{
    constexpr double kTwoPi = 6.283185307179586;
    for (uint32_t i = 0; i < frameCount; ++i)
    {
        // sin (h x) by the recurrence sin ((h + 1) x) = 2 cos x sin (h x) - sin ((h - 1) x).
        const double angle = kTwoPi * mPhase;
        const double twoCos = 2.0 * std::cos (angle);
        // Seeds are sin 0 and sin x, so the first step gives 2 cos x sin x = sin 2x.
        double previous = 0.0;
        double current = std::sin (angle);
        double sample = 0.0;
        for (uint32_t h = 0; h < mAudibleHarmonics; ++h)
        {
            sample += static_cast<double> (mAmplitudes[h]) * current;
            const double next = twoCos * current - previous;
            previous = current;
            current = next;
        }
        mix[i] += static_cast<float> (sample) * mGain * mEnvelope.Next();

        mPhase += mIncrement;
        // An audible fundamental has an increment below 0.5, so one subtraction is enough.
        if (mPhase >= 1.0)
            mPhase -= 1.0;
    }
    mFrames += frameCount;
}

} // namespace RefEngines
} // namespace Quorvel
