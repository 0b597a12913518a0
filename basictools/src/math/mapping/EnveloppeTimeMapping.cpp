#include "math/mapping/EnveloppeTimeMapping.h"

#include <cmath>

namespace Quorvel
{
namespace MappingTools
{
/** Envelope times in milliseconds at every twentieth of the normalised range. */
static const float sTableTempsEnv4Pts[21] = {11.0f, 22.0f, 53.0f, 98.0f, 153.0f, 231.0f, 334.0f,
                                             488.0f, 713.0f, 1038.0f, 1524.0f, 1992.0f, 3129.0f, 3700.0f,
                                             6017.0f, 7900.0f, 11931.0f, 15200.0f, 21340.0f, 27435.0f, 40000.0f};

float EnveloppeTimeMapping::GetMappedValue (float x) const
{
    // Not-a-number would index the table anywhere: it counts as 0.
    if (std::isnan (x) || x < 0.0f)
        return sTableTempsEnv4Pts[0];
    if (x >= 1.0f)
        return sTableTempsEnv4Pts[20];

    const float position = 20.0f * x;
    const int i = static_cast<int> (position);
    if (i >= 20)
        return sTableTempsEnv4Pts[20];
    const float f = position - static_cast<float> (i);
    return (1.0f - f) * sTableTempsEnv4Pts[i] + f * sTableTempsEnv4Pts[i + 1];
}

float EnveloppeTimeMapping::GetInputValueFromMappedValue (float) const
{
    return 0.0f;
}

} // namespace MappingTools
} // namespace Quorvel
