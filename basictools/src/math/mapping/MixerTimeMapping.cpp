#include "math/mapping/MixerTimeMapping.h"

#include <cmath>

namespace Quorvel
{
namespace MappingTools
{
/** Mixer times in milliseconds at every ninth of the normalised range. */
static const float kTableTimeMixer[10] = {0.0f, 57.0f, 170.0f, 348.0f, 779.0f,
                                          1557.0f, 3720.0f, 11584.0f, 22395.0f, 40525.0f};

float MixerTimeMapping::GetMappedValue (float x) const
{
    // Not-a-number would index the table anywhere: it counts as 0.
    if (std::isnan (x) || x < 0.0f)
        return kTableTimeMixer[0];
    if (x >= 1.0f)
        return kTableTimeMixer[9];

    const float position = 9.0f * x;
    const int i = static_cast<int> (position);
    if (i >= 9)
        return kTableTimeMixer[9];
    const float f = position - static_cast<float> (i);
    return (1.0f - f) * kTableTimeMixer[i] + f * kTableTimeMixer[i + 1];
}

float MixerTimeMapping::GetInputValueFromMappedValue (float) const
{
    return 0.0f;
}

} // namespace MappingTools
} // namespace Quorvel
