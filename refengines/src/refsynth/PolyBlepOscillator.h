#pragma once

namespace Quorvel
{
namespace RefEngines
{
/** A band-limited oscillator: saw and square with polynomial band-limited steps
    (PolyBLEP) at their discontinuities, and a plain triangle, whose harmonics fall
    fast enough not to need it. */
class PolyBlepOscillator
{
public:
    enum class Waveform
    {
        Saw = 0,
        Square = 1,
        Triangle = 2
    };

    void SetFrequency (double frequency, double sampleRate) noexcept;
    void SetWaveform (Waveform waveform) noexcept { mWaveform = waveform; }
    void Reset() noexcept { mPhase = 0.0; }

    /** The next sample, from -1 to 1. */
    float Next() noexcept;

private:
    double mPhase = 0.0;
    double mIncrement = 0.0;
    Waveform mWaveform = Waveform::Saw;
};

} // namespace RefEngines
} // namespace Quorvel
