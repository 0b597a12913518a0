#pragma once

#include <array>
#include <cstddef>

namespace Quorvel
{
namespace Harmonelle
{
/** One corner of a piecewise-linear table: entry index holds value. */
struct HarmonelleBreakpoint
{
    int index;
    double value;
};

/** Builds a table whose entries lie on the straight lines between the
    breakpoints, each the single-precision value nearest to its line. The first
    breakpoint must be at index 0 and the last at Size - 1. Evaluated at compile
    time, so the tables exist before any static initialiser can use them. */
template <std::size_t Size, std::size_t Count>
constexpr std::array<float, Size> MakeHarmonelleTable (const HarmonelleBreakpoint (&points)[Count])
{
    std::array<float, Size> table{};
    std::size_t segment = 0;
    for (std::size_t i = 0; i < Size; ++i)
    {
        const int index = static_cast<int> (i);
        while (segment + 2 < Count && index > points[segment + 1].index)
            ++segment;
        const HarmonelleBreakpoint& from = points[segment];
        const HarmonelleBreakpoint& to = points[segment + 1];
        const double span = static_cast<double> (to.index - from.index);
        table[i] = static_cast<float> ((from.value * (to.index - index) + to.value * (index - from.index)) / span);
    }
    return table;
}

/** Partial frequencies in hertz, 0 to 50, fine at the low end. */
inline constexpr std::array<float, 1251> Harm50HerzTable =
    MakeHarmonelleTable<1251> ({{0, 0.0}, {500, 5.0}, {750, 10.0}, {950, 20.0}, {1250, 50.0}});

/** Decay adjustment factor, 1 to 2.25. */
inline constexpr std::array<float, 1251> HarmDecayAdjustTable =
    MakeHarmonelleTable<1251> ({{0, 1.0}, {1250, 2.25}});

/** Harmonic adjustment factor, 0.375 to 2.25 with 1 at the centre. */
inline constexpr std::array<float, 1251> HarmHarmonicAdjustTable =
    MakeHarmonelleTable<1251> ({{0, 0.375}, {625, 1.0}, {1250, 2.25}});

/** A 0 to 1 ratio, fine at the low end; scaled to 0..100 and 0..1000 by its laws. */
inline constexpr std::array<float, 1001> Harm100_0Table =
    MakeHarmonelleTable<1001> ({{0, 0.0}, {320, 0.08}, {560, 0.2}, {800, 0.5}, {1000, 1.0}});

/** Semitones, 0 to 25. */
inline constexpr std::array<float, 1251> Harm25_000SemitonesTable =
    MakeHarmonelleTable<1251> ({{0, 0.0}, {500, 1.0}, {900, 5.0}, {1200, 20.0}, {1250, 25.0}});

/** Seconds, 0 to 30. */
inline constexpr std::array<float, 1251> Harm30_000SecondsTable = MakeHarmonelleTable<1251> (
    {{0, 0.0}, {250, 0.05}, {375, 0.1}, {475, 0.2}, {625, 0.5}, {750, 1.0}, {850, 2.0}, {950, 4.0}, {1100, 10.0}, {1200, 20.0}, {1250, 30.0}});

/** The same curve as Harm100_0Table, which it shares. */
inline constexpr const float* Harm1000_5Table = Harm100_0Table.data();

} // namespace Harmonelle
} // namespace Quorvel
