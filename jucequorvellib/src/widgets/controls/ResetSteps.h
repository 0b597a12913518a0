#pragma once

#include <algorithm>
#include <cmath>

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** The steps of a timed reset (a slider gliding back, a button fading out):
    steps of kStepMs, the last one taking what is left of the reset time, so
    the whole reset lasts the time the UI XML asked for. */
namespace ResetSteps
{
inline constexpr int kStepMs = 10;

/** How many steps a reset of resetMs takes; none for a reset time of 0 or less. */
inline int Count (int resetMs)
{
    return static_cast<int> (std::ceil (static_cast<float> (resetMs) / static_cast<float> (kStepMs)));
}

/** The wait before the next step once elapsedMs of the reset have gone: a
    whole step, or the rest of the reset time when that is shorter, never
    below 1 ms. */
inline int NextInterval (int resetMs, int elapsedMs)
{
    return std::max (1, std::min (resetMs - elapsedMs, kStepMs));
}
} // namespace ResetSteps

} // namespace JuceQuorvelLib
} // namespace Quorvel
