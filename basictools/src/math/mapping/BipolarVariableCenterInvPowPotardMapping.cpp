#include "math/mapping/BipolarVariableCenterInvPowPotardMapping.h"

#include <cmath>

namespace Quorvel
{
namespace MappingTools
{
// A centre of 0 or 1 leaves one half of the curve empty; that half answers the
// centre itself instead of dividing by zero.

float BipolarVariableCenterInvPowPotardMapping::GetMappedValue (float x) const
{
    const float c = mCenter;
    if (x <= c)
        return c > 0.0f ? c * std::pow (x / c, mPower) : c;
    if (c >= 1.0f)
        return c;
    return c + (1.0f - c) * (1.0f - std::pow (1.0f - (x - c) / (1.0f - c), mPower));
}

float BipolarVariableCenterInvPowPotardMapping::GetInputValueFromMappedValue (float y) const
{
    const float c = mCenter;
    if (y <= c)
        return c > 0.0f ? c * root (y / c) : c;
    if (c >= 1.0f)
        return c;
    return c + (1.0f - c) * (1.0f - root (1.0f - (y - c) / (1.0f - c)));
}

} // namespace MappingTools
} // namespace Quorvel
