#pragma once

namespace Quorvel
{
namespace RefEngines
{
/** A resonant low-pass filter in trapezoidal state-variable form, which stays
    stable while its cutoff moves from block to block. */
class StateVariableFilter
{
public:
    /** Cutoff in Hz (kept below Nyquist), resonance from 0 (none) to 1 (strong). */
    void SetParameters (float cutoff, float resonance, float sampleRate) noexcept;
    void Reset() noexcept { mState1 = mState2 = 0.0f; }

    /** Filters one sample. */
    float Process (float input) noexcept;

private:
    float mA1 = 1.0f;
    float mA2 = 0.0f;
    float mA3 = 0.0f;
    float mState1 = 0.0f;
    float mState2 = 0.0f;
};

} // namespace RefEngines
} // namespace Quorvel
