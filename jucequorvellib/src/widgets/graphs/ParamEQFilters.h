#pragma once

#include <array>
#include <cstddef>

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** The equaliser's laws from parameter values to hertz, decibels and Q, and
    the four filters its curve is drawn with (band 1 a low shelf, bands 2 and 3
    peaks, band 4 a high shelf) with their magnitude response. It knows no
    component, so the curve's maths is checked without drawing anything. */
class ParamEQFilters
{
public:
    static constexpr int kBandCount = 4;
    static constexpr double kDrawingSampleRate = 44100.0;

    static const std::array<float, 11> kTableParamEqShelvCutOff;
    static const std::array<float, 19> kLogMappingTable;
    static const std::array<float, 6> kTableParamEqPeakBandWidth;

    /** The frequency axis in Hz (a rising range of positive frequencies) and,
        per band (0 to 3), an optional range its frequency values span instead
        (used when 0 <= min < max). */
    struct SAxis
    {
        int freqMin = 12;
        int freqMax = 20000;
        std::array<int, kBandCount> bandMin{{-1, -1, -1, -1}};
        std::array<int, kBandCount> bandMax{{-1, -1, -1, -1}};
    };

    explicit ParamEQFilters (const SAxis& axis);

    /** The frequency in Hz that a frequency value gives band (0 to 3). */
    float FrequencyOfValue (float value, int bandIndex) const;
    /** The frequency value of band (0 to 3) nearest to f Hz: the inverse of FrequencyOfValue. */
    float ValueOfFrequency (float f, int bandIndex) const;
    /** The gain in dB of a gain value: 0.5 is flat, the range is +-20 dB. */
    static float GainOfValue (float value);
    /** The filter Q of a width value on this axis. */
    float QOfValue (float value) const;
    bool HasBandLimits (int bandIndex) const;

    /** Designs the four filters from each band's frequency and gain value and
        the two peaks' width values. */
    void Design (const std::array<float, kBandCount>& frequency, const std::array<float, kBandCount>& gain,
                 const std::array<float, 2>& width);

    /** Magnitude of one band (1 to 4), or of the bands that are on together, at f Hz. */
    double BandResponse (int band, double f) const;
    double Response (const std::array<int, kBandCount>& on, double f) const;

    /** A table read at value in [0, 1] (clamped), linearly between its entries. */
    static float Interpolate (const float* table, std::size_t count, float value);

private:
    SAxis mAxis;
    /** First and last breakpoints of the cut-off table on the axis (see the frequency law). */
    int mLowBreakpoint = -1;
    int mHighBreakpoint = 10;
    /** b0[4], b1[4], b2[4], a1[4], a2[4]: one column per band. */
    std::array<double, 20> mCoefficients{};
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
