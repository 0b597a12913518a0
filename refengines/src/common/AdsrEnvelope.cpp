/*
 * Steps a level through attack, decay, sustain and release, one sample for each call of Next.
 * SetParameters turns times into per-sample steps and touches neither stage nor level, so it can
 * run while a note sounds. NoteOn and NoteOff change only the stage.
 */
#include "common/AdsrEnvelope.h"

#include <cmath>

namespace Quorvel
{
namespace RefEngines
{
namespace
{
// Below this level a releasing voice counts as silent.
constexpr float kSilence = 1.0e-4f;

// For 0.01 s at 48000 Hz this gives 480 samples and a factor of about 0.981, which multiplied 480
// times yields kSilence. Times under one sample give 0, a jump in one step, and avoid a division
// by zero.
float CoefficientFor (float seconds, float sampleRate)
{
    // Reaches about -80 dB after the given time.
    const float samples = seconds * sampleRate;
    return samples < 1.0f ? 0.0f : std::exp (std::log (kSilence) / samples);
}
} // namespace

void AdsrEnvelope::SetParameters (float attackSeconds, float decaySeconds, float sustainLevel, float releaseSeconds,
                                  float sampleRate) noexcept
{
    const float attackSamples = attackSeconds * sampleRate;
    mAttackStep = attackSamples < 1.0f ? 1.0f : 1.0f / attackSamples;
    mDecayCoefficient = CoefficientFor (decaySeconds, sampleRate);
    mReleaseCoefficient = CoefficientFor (releaseSeconds, sampleRate);
    mSustain = sustainLevel < 0.0f ? 0.0f : (sustainLevel > 1.0f ? 1.0f : sustainLevel);
}

void AdsrEnvelope::NoteOn() noexcept
{
    mStage = Stage::Attack;
}

void AdsrEnvelope::NoteOff() noexcept
{
    if (mStage != Stage::Idle)
        mStage = Stage::Release;
}

void AdsrEnvelope::Reset() noexcept
{
    mStage = Stage::Idle;
    mLevel = 0.0f;
}

float AdsrEnvelope::Next() noexcept
{
    switch (mStage)
    {
        case Stage::Idle:
            return 0.0f;

        case Stage::Attack:
            mLevel += mAttackStep;
            if (mLevel >= 1.0f)
            {
                mLevel = 1.0f;
                mStage = Stage::Decay;
            }
            break;

        case Stage::Decay:
            mLevel = mSustain + (mLevel - mSustain) * mDecayCoefficient;
            // This also holds when the sustain was raised above the current level.
            if (mLevel - mSustain < kSilence)
            {
                mLevel = mSustain;
                mStage = Stage::Sustain;
            }
            break;

        case Stage::Sustain:
            mLevel = mSustain;
            // With a sustain of zero the envelope goes idle without a NoteOff.
            if (mLevel < kSilence)
                Reset();
            break;

        case Stage::Release:
            mLevel *= mReleaseCoefficient;
            if (mLevel < kSilence)
                Reset();
            break;
    }
    return mLevel;
}

} // namespace RefEngines
} // namespace Quorvel
