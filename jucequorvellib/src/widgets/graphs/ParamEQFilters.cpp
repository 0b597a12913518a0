/*
 * Turns normalised parameter values into hertz, decibels and Q by reading breakpoint tables
 * linearly, then builds four second-order filters from them and evaluates their magnitude. The
 * constructor fixes which breakpoints lie on the axis, and both directions of the frequency law
 * rely on that pair. Design must run before any response is read, because it fills the shared
 * coefficients that the response methods only read. Until then they are zero and a band's
 * magnitude comes out as 0.
 */
#include "widgets/graphs/ParamEQFilters.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>
#include <complex>

namespace Quorvel
{
namespace JuceQuorvelLib
{
// Must stay in rising order, since the searches stop at the last entry at or below a frequency.
// The index clamp in FrequencyOfValue is tied to the count of eleven.
const std::array<float, 11> ParamEQFilters::kTableParamEqShelvCutOff = {
    {20.0f, 130.105f, 319.81f, 661.677f, 1204.197f, 2018.0f, 3242.058f, 5129.896f, 8095.801f, 12761.026f, 20000.0f}};
// Linear gain factors. The 1.0 sits at index 9 of 0 to 18, which is what makes value 0.5 flat.
const std::array<float, 19> ParamEQFilters::kLogMappingTable = {
    {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f, 8.0f, 9.0f, 10.0f}};
// The entries are used as Q, so a higher entry gives a narrower peak.
const std::array<float, 6> ParamEQFilters::kTableParamEqPeakBandWidth = {{1.0f, 2.0f, 4.0f, 8.0f, 16.0f, 20.0f}};

namespace
{
/** The highest frequency the drawing filters take: the tangent of their design diverges at half the rate. */
constexpr double kHighestDrawnFrequency = ParamEQFilters::kDrawingSampleRate * 0.499;
} // namespace

ParamEQFilters::ParamEQFilters (const SAxis& axis)
    : mAxis (axis)
{
    const auto lastAtOrBelow = [] (float f)
    {
        // Stays -1 when the axis starts below the first breakpoint: 12 Hz gives -1, so the law
        // then begins at index 0, 20 Hz.
        int found = -1;
        for (std::size_t i = 0; i < kTableParamEqShelvCutOff.size(); ++i)
            if (kTableParamEqShelvCutOff[i] <= f)
                found = static_cast<int> (i);
        return found;
    };
    mLowBreakpoint = lastAtOrBelow (static_cast<float> (mAxis.freqMin));
    mHighBreakpoint = lastAtOrBelow (static_cast<float> (mAxis.freqMax));
}

//==============================================================================
float ParamEQFilters::Interpolate (const float* table, std::size_t count, float value)
{
    // Returning here keeps table[i + 1] below inside the table.
    if (value >= 1.0f)
        return table[count - 1];
    // Written as a negation so that a value that is not a number also takes the first entry
    // instead of becoming an index.
    if (! (value >= 0.0f))
        return table[0];
    const float t = value * static_cast<float> (count - 1);
    const auto i = static_cast<std::size_t> (t);
    const float phase = t - static_cast<float> (i);
    return (1.0f - phase) * table[i] + phase * table[i + 1];
}

float ParamEQFilters::GainOfValue (float value)
{
    // Value 0.6 reads position 10.8, between 2 and 3, so the factor is 2.8 and the gain about 8.9
    // dB.
    return 20.0f * std::log10 (Interpolate (kLogMappingTable.data(), kLogMappingTable.size(), value));
}

float ParamEQFilters::QOfValue (float value) const
{
    // Three decades, such as 20 to 20000 Hz, leave the table's Q unscaled, and a wider axis lowers
    // it. On that axis value 0.5 gives Q 6, halfway between 4 and 8.
    const float decades = std::log10 (static_cast<float> (mAxis.freqMax) / static_cast<float> (mAxis.freqMin));
    return Interpolate (kTableParamEqPeakBandWidth.data(), kTableParamEqPeakBandWidth.size(), value)
        * std::pow (2.0f, 1.0f - decades / 3.0f);
}

bool ParamEQFilters::HasBandLimits (int bandIndex) const
{
    const auto b = static_cast<std::size_t> (bandIndex);
    // The strict comparison also keeps the divisor in ValueOfFrequency above zero.
    return mAxis.bandMin[b] >= 0 && mAxis.bandMin[b] < mAxis.bandMax[b];
}

float ParamEQFilters::FrequencyOfValue (float value, int bandIndex) const
{
    const int lo = mLowBreakpoint;
    // The number of segments between the breakpoints above freqMin and up to freqMax. The default
    // axis has 10, so value 0.5 lands on index 5, 2018 Hz.
    const int span = mHighBreakpoint - lo - 1;
    // The clamp matters when freqMin is 20000 or more, where lo + 1 would be 11.
    const auto breakpoint = [] (int i)
    { return kTableParamEqShelvCutOff[static_cast<std::size_t> (std::clamp (i, 0, 10))]; };
    float f = 0.0f;
    if (value >= 1.0f)
        f = static_cast<float> (mAxis.freqMax);
    else if (! (value >= 0.0f))
        f = breakpoint (lo + 1);
    else if (span < 1)
        // An axis too narrow to hold two breakpoints: straight from one end to the other.
        f = static_cast<float> (mAxis.freqMin)
            + value * static_cast<float> (mAxis.freqMax - mAxis.freqMin);
    else
    {
        const float t = value * static_cast<float> (span);
        const int i = static_cast<int> (t);
        const float phase = t - static_cast<float> (i);
        f = (1.0f - phase) * breakpoint (lo + 1 + i) + phase * breakpoint (lo + 2 + i);
    }
    if (HasBandLimits (bandIndex))
    {
        const auto b = static_cast<std::size_t> (bandIndex);
        // The position is linear in hertz over 20 to 20000, whatever the axis. With limits 100 and
        // 1100, 2018 Hz gives s = 0.1 and so 200 Hz.
        const float s = std::clamp ((f - 20.0f) / (20000.0f - 20.0f), 0.0f, 1.0f);
        f = static_cast<float> (mAxis.bandMin[b]) * (1.0f - s) + static_cast<float> (mAxis.bandMax[b]) * s;
    }
    return f;
}

float ParamEQFilters::ValueOfFrequency (float f, int bandIndex) const
{
    if (HasBandLimits (bandIndex))
    {
        const auto b = static_cast<std::size_t> (bandIndex);
        const float low = static_cast<float> (mAxis.bandMin[b]);
        const float high = static_cast<float> (mAxis.bandMax[b]);
        // Undoes the band limits first, so the search below works on the table's own scale: 200 Hz
        // within 100 to 1100 goes back to 2018 Hz.
        const float a = std::clamp ((f - low) / (high - low), 0.0f, 1.0f);
        f = 20.0f * (1.0f - a) + 20000.0f * a;
    }
    const auto& bp = kTableParamEqShelvCutOff;
    const int lo = mLowBreakpoint;
    const int hi = mHighBreakpoint;
    const int span = hi - lo - 1;
    if (span < 1)
        return (f - static_cast<float> (mAxis.freqMin))
            / static_cast<float> (mAxis.freqMax - mAxis.freqMin);
    // Searching from the top makes the first match the segment that holds f.
    for (int i = hi; i >= lo + 1; --i)
    {
        const auto k = static_cast<std::size_t> (i);
        if (f >= bp[k])
        {
            // Frequencies from the last breakpoint up all read as 1. Leaving here also avoids
            // reading bp[k + 1] past the end when hi is 10.
            if (i == hi)
                return 1.0f;
            return (static_cast<float> (i - lo - 1) + (f - bp[k]) / (bp[k + 1] - bp[k])) / static_cast<float> (span);
        }
    }
    return 0.0f;
}

//==============================================================================
void ParamEQFilters::Design (const std::array<float, kBandCount>& frequency, const std::array<float, kBandCount>& gain,
                             const std::array<float, 2>& width)
{
    auto& c = mCoefficients;
    const double root2 = std::sqrt (2.0);
    for (int band = 1; band <= kBandCount; ++band)
    {
        const auto b = static_cast<std::size_t> (band - 1);
        // The lower bound matters because a band limit may be 0 Hz, which would make k zero.
        const double f = std::clamp (static_cast<double> (FrequencyOfValue (frequency[b], static_cast<int> (b))), 1.0,
                                     kHighestDrawnFrequency);
        const double g = GainOfValue (gain[b]);
        // Bilinear transform with prewarping, which places the corner or centre exactly at f.
        const double k = std::tan (juce::MathConstants<double>::pi * f / kDrawingSampleRate);
        const double k2 = k * k;
        // At least 1 for boost and cut alike. A cut swaps the boost's numerator and denominator,
        // making its response the reciprocal. A gain of exactly 0 dB takes the cut branch with v =
        // 1, where both sides are equal and the band is flat.
        const double v = std::pow (10.0, std::abs (g) / 20.0);
        const bool boost = g > 0.0;
        double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
        if (band == 1)
        {
            if (boost)
            {
                // Here v weights the k2 terms, so the gain is v at 0 Hz and falls to 1 at half the
                // rate.
                const double d = 1.0 + root2 * k + k2;
                b0 = (1.0 + std::sqrt (2.0 * v) * k + v * k2) / d;
                b1 = 2.0 * (v * k2 - 1.0) / d;
                b2 = (1.0 - std::sqrt (2.0 * v) * k + v * k2) / d;
                a1 = 2.0 * (k2 - 1.0) / d;
                a2 = (1.0 - root2 * k + k2) / d;
            }
            else
            {
                const double d = 1.0 + std::sqrt (2.0 * v) * k + v * k2;
                b0 = (1.0 + root2 * k + k2) / d;
                b1 = 2.0 * (k2 - 1.0) / d;
                b2 = (1.0 - root2 * k + k2) / d;
                a1 = 2.0 * (v * k2 - 1.0) / d;
                a2 = (1.0 - std::sqrt (2.0 * v) * k + v * k2) / d;
            }
        }
        else if (band == 4)
        {
            if (boost)
            {
                // Here v weights the constant terms instead, which puts the gain at the top of the
                // spectrum.
                const double d = 1.0 + root2 * k + k2;
                b0 = (v + std::sqrt (2.0 * v) * k + k2) / d;
                b1 = 2.0 * (k2 - v) / d;
                b2 = (v - std::sqrt (2.0 * v) * k + k2) / d;
                a1 = 2.0 * (k2 - 1.0) / d;
                a2 = (1.0 - root2 * k + k2) / d;
            }
            else
            {
                const double d = v + std::sqrt (2.0 * v) * k + k2;
                // This is d divided by v. The a terms are divided by v as well, so they share the
                // normalisation of the b terms.
                const double d2 = 1.0 + std::sqrt (2.0 / v) * k + k2 / v;
                b0 = (1.0 + root2 * k + k2) / d;
                b1 = 2.0 * (k2 - 1.0) / d;
                b2 = (1.0 - root2 * k + k2) / d;
                a1 = 2.0 * (k2 / v - 1.0) / d2;
                a2 = (1.0 - std::sqrt (2.0 / v) * k + k2 / v) / d2;
            }
        }
        else
        {
            // Bands 2 and 3 read width entries 0 and 1.
            const double q = QOfValue (width[b - 1]);
            if (boost)
            {
                // Only the k / q term carries v, so the gain is v at the centre and 1 at both ends
                // of the spectrum.
                const double d = 1.0 + k / q + k2;
                b0 = (1.0 + v * k / q + k2) / d;
                b1 = 2.0 * (k2 - 1.0) / d;
                b2 = (1.0 - v * k / q + k2) / d;
                a1 = b1;
                a2 = (1.0 - k / q + k2) / d;
            }
            else
            {
                const double d = 1.0 + v * k / q + k2;
                b0 = (1.0 + k / q + k2) / d;
                b1 = 2.0 * (k2 - 1.0) / d;
                b2 = (1.0 - k / q + k2) / d;
                a1 = b1;
                a2 = (1.0 - v * k / q + k2) / d;
            }
        }
        // Each set is scaled so that a0 is 1. It is not stored, and BandResponse counts on that.
        c[b] = b0;
        c[4 + b] = b1;
        c[8 + b] = b2;
        c[12 + b] = a1;
        c[16 + b] = a2;
    }
}

double ParamEQFilters::BandResponse (int band, double f) const
{
    const auto b = static_cast<std::size_t> (band - 1);
    const auto& c = mCoefficients;
    const double w = 2.0 * juce::MathConstants<double>::pi * f / kDrawingSampleRate;
    const std::complex<double> z1 = std::polar (1.0, w);
    const std::complex<double> z2 = std::polar (1.0, 2.0 * w);
    // Both polynomials are multiplied by z squared, which has magnitude 1 on the unit circle and
    // leaves the ratio unchanged.
    const double numerator = std::abs (c[b] * z2 + c[4 + b] * z1 + c[8 + b]);
    const double denominator = std::abs (z2 + c[12 + b] * z1 + c[16 + b]);
    return denominator > 0.0 ? numerator / denominator : 1.0;
}

double ParamEQFilters::Response (const std::array<int, kBandCount>& on, double f) const
{
    // The bands act in series, so linear magnitudes multiply. With no band on, the result is 1, a
    // flat curve.
    double product = 1.0;
    for (int band = 1; band <= kBandCount; ++band)
        if (on[static_cast<std::size_t> (band - 1)] != 0)
            product *= BandResponse (band, f);
    return product;
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
