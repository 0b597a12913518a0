/*
 * Plays one note by running an oscillator through a filter and scaling it by an envelope and a
 * gain. Start and Release only change the note state; Prepare carries pitch, pressure and settings
 * into the three parts, so it has to run after Start and before RenderAdding. The envelope decides
 * how long the voice sounds.
 */
#include "refsynth/SynthVoice.h"

#include <cmath>

namespace Quorvel
{
namespace RefEngines
{
void SynthVoice::Start (uint8_t note, uint8_t channel, float gain, uint64_t age) noexcept
{
    // A voice taken over while still sounding keeps its oscillator and filter state, which avoids
    // a jump in the waveform.
    if (! mEnvelope.IsActive())
    {
        mOscillator.Reset();
        mFilter.Reset();
    }
    mNote = note;
    mChannel = channel;
    mGain = gain;
    mPressure = 0.0f;
    mAge = age;
    mHeld = true;
    mEnvelope.NoteOn();
}

void SynthVoice::Release() noexcept
{
    // The voice is no longer held but stays active until the envelope has finished its release.
    mHeld = false;
    mEnvelope.NoteOff();
}

void SynthVoice::Reset() noexcept
{
    mHeld = false;
    mEnvelope.Reset();
    mOscillator.Reset();
    mFilter.Reset();
}

void SynthVoice::Prepare (const VoiceSettings& settings) noexcept
{
    // Note 69 gives 440 Hz, and 12 semitones more, note 81, give 880 Hz.
    const double pitch = static_cast<double> (mNote) + static_cast<double> (settings.mTransposeSemitones);
    mOscillator.SetFrequency (440.0 * std::pow (2.0, (pitch - 69.0) / 12.0), settings.mSampleRate);
    mOscillator.SetWaveform (settings.mWaveform);

    // The stronger of the two pressures counts, not their sum. At depth 0.5 and full pressure the
    // exponent is 2, so the cutoff is multiplied by 4.
    const float pressure = mPressure > settings.mChannelPressure ? mPressure : settings.mChannelPressure;
    const float cutoff = settings.mCutoff * std::exp2 (4.0f * settings.mPressureDepth * pressure);
    mFilter.SetParameters (cutoff, settings.mResonance, settings.mSampleRate);
    mEnvelope.SetParameters (settings.mAttack, settings.mDecay, settings.mSustain, settings.mRelease,
                             settings.mSampleRate);
}

void SynthVoice::RenderAdding (float* mix, uint32_t frameCount) noexcept
{
    // The envelope may end partway through; the remaining samples of mix are then left as they
    // were.
    for (uint32_t i = 0; i < frameCount && mEnvelope.IsActive(); ++i)
        mix[i] += mFilter.Process (mOscillator.Next()) * mEnvelope.Next() * mGain;

    if (! mEnvelope.IsActive())
        mHeld = false;
}

} // namespace RefEngines
} // namespace Quorvel
