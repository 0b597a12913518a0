#pragma once

namespace Quorvel
{
namespace Harmonelle
{
/** Reads a non-decreasing table of N + 1 entries (N = integer part of n) at the
    normalised position v, interpolating linearly, and normalises the result by
    the first and last entries: 0 at or below 0, 1 at or above 1. Not-a-number
    counts as 0. Allocation-free, for any thread. */
float CHarmonelleMapFromParameterValue (float v, const float* table, float n);

/** The inverse of CHarmonelleMapFromParameterValue: the normalised position
    whose interpolated entry is table[0] + v (table[N] - table[0]). */
float CHarmonelleMapToParameterValue (float v, const float* table, float n);

} // namespace Harmonelle
} // namespace Quorvel
