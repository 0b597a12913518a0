/*
 * Runs a two-integrator low-pass filter: SetParameters turns cutoff and resonance into three
 * coefficients, and Process applies them sample by sample, carrying two states from call to call.
 */
#include "refsynth/StateVariableFilter.h"

#include <cmath>

namespace Quorvel
{
namespace RefEngines
{
void StateVariableFilter::SetParameters (float cutoff, float resonance, float sampleRate) noexcept
{
    const float highest = 0.45f * sampleRate;
    const float frequency = cutoff < 10.0f ? 10.0f : (cutoff > highest ? highest : cutoff);
    const float r = resonance < 0.0f ? 0.0f : (resonance > 1.0f ? 1.0f : resonance);

    // The clamp to 0.45 of the sample rate (21600 Hz at 48000) keeps this angle below pi/2, where
    // tan has its pole.
    const float g = std::tan (3.14159265358979f * frequency / sampleRate);
    // Damping runs from 2 down to 0.1 and never reaches zero, so full resonance still decays.
    const float k = 2.0f - 1.9f * r;
    mA1 = 1.0f / (1.0f + g * (g + k));
    mA2 = g * mA1;
    mA3 = g * mA2;
}

float StateVariableFilter::Process (float input) noexcept
{
    const float v3 = input - mState2;
    const float v1 = mA1 * mState1 + mA2 * v3;
    const float v2 = mState2 + mA2 * mState1 + mA3 * v3;
    mState1 = 2.0f * v1 - mState1;
    mState2 = 2.0f * v2 - mState2;
    return v2;
}

} // namespace RefEngines
} // namespace Quorvel
