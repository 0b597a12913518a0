#include "math/mapping/HarmonelleInterpolation.h"

#include <cmath>
#include <optional>

namespace Quorvel
{
namespace Harmonelle
{
namespace
{
/** The answer both ways for an input at or outside the ends of [0, 1] and for a
    table of fewer than two entries; none where the table has to be read. */
std::optional<float> answerWithoutTable (float v, float n)
{
    // Not-a-number would turn into an arbitrary table index.
    if (std::isnan (v) || v <= 0.0f)
        return 0.0f;
    if (v >= 1.0f)
        return 1.0f;
    if (static_cast<int> (n) < 1)
        return 0.0f;
    return std::nullopt;
}
} // namespace

float CHarmonelleMapFromParameterValue (float v, const float* table, float n)
{
    if (const auto answer = answerWithoutTable (v, n))
        return *answer;
    const int last = static_cast<int> (n);

    const float x = v * n;
    const int i = static_cast<int> (x);
    if (i >= last) // v just below 1 may round up to n
        return 1.0f;

    const float t = table[i] + (x - static_cast<float> (i)) * (table[i + 1] - table[i]);
    return (t - table[0]) / (table[last] - table[0]);
}

float CHarmonelleMapToParameterValue (float v, const float* table, float n)
{
    if (const auto answer = answerWithoutTable (v, n))
        return *answer;
    const int last = static_cast<int> (n);

    const float target = table[0] + v * (table[last] - table[0]);

    // Halving search for the entry nearest to the target.
    int step = 1;
    while (step * 2 <= last)
        step *= 2;
    int position = step;
    if (table[position] == target)
        return static_cast<float> (position) / n;
    float distance = std::fabs (table[position] - target);

    for (; step > 0; step /= 2)
    {
        const int candidates[2] = {position - step, position + step};
        for (const int candidate : candidates)
        {
            if (candidate < 0 || candidate > last)
                continue;
            if (table[candidate] == target)
                return static_cast<float> (candidate) / n;
            const float candidateDistance = std::fabs (table[candidate] - target);
            if (candidateDistance < distance)
            {
                position = candidate;
                distance = candidateDistance;
                break;
            }
        }
    }

    int h = position;
    if (table[h] > target)
    {
        if (h == 0)
            return 0.0f;
        --h;
    }
    if (h >= last) // the target rounded onto or past the last entry
        return 1.0f;

    const float width = table[h + 1] - table[h];
    if (! (width > 0.0f))
        return static_cast<float> (h) / n;
    return (static_cast<float> (h) + (target - table[h]) / width) / n;
}

} // namespace Harmonelle
} // namespace Quorvel
