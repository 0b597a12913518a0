/*
 * Steps a phase from 0 towards 1 and computes each sample from it, smoothing the jumps of saw and
 * square with a correction that acts within one increment of the jump. The phase moves on after
 * the sample is taken, so the first sample after a reset is the one at phase 0.
 */
#include "refsynth/PolyBlepOscillator.h"

#include <cmath>

namespace Quorvel
{
namespace RefEngines
{
namespace
{
/** The residual that turns a naive unit step at phase 0 into a band-limited one. */
double PolyBlep (double phase, double increment) noexcept
{
    if (phase < increment)
    {
        const double t = phase / increment;
        return t + t - t * t - 1.0;
    }
    if (phase > 1.0 - increment)
    {
        const double t = (phase - 1.0) / increment;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}
} // namespace

void PolyBlepOscillator::SetFrequency (double frequency, double sampleRate) noexcept
{
    // Keep below Nyquist so the step correction stays well-formed.
    const double increment = frequency / sampleRate;
    mIncrement = increment < 0.0 ? 0.0 : (increment > 0.45 ? 0.45 : increment);
}

float PolyBlepOscillator::Next() noexcept
{
    double value = 0.0;
    switch (mWaveform)
    {
        case Waveform::Saw:
            // At phase 0 the correction is -1 and just below 1 it is close to +1, so both sides of
            // the jump meet near 0.
            value = 2.0 * mPhase - 1.0 - PolyBlep (mPhase, mIncrement);
            break;

        case Waveform::Square:
        {
            // Moves the falling step at 0.5 to phase 0, where PolyBlep expects a step.
            double shifted = mPhase + 0.5;
            if (shifted >= 1.0)
                shifted -= 1.0;
            value = (mPhase < 0.5 ? 1.0 : -1.0) + PolyBlep (mPhase, mIncrement) - PolyBlep (shifted, mIncrement);
            break;
        }

        case Waveform::Triangle:
            value = 1.0 - 4.0 * std::fabs (mPhase - 0.5);
            break;
    }

    mPhase += mIncrement;
    // One subtraction is enough, since the increment is at most 0.45.
    if (mPhase >= 1.0)
        mPhase -= 1.0;
    return static_cast<float> (value);
}

} // namespace RefEngines
} // namespace Quorvel
