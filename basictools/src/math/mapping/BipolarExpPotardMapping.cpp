/*
 * Evaluates an exponential curve mirrored about (0.5, 0.5), and its logarithmic inverse, from the
 * order and scale held by the base class.
 */
#include "math/mapping/BipolarExpPotardMapping.h"

#include <cmath>

namespace Quorvel
{
namespace MappingTools
{
float BipolarExpPotardMapping::GetMappedValue (float x) const
{
    if (mPower == 0.0f)
        return x;
    // At x = 0 the scale cancels e^p - 1, so the lower half starts at 0.
    if (x <= 0.5f)
        return 0.5f * (1.0f - mCoefficient * (std::exp (mPower * (1.0f - 2.0f * x)) - 1.0f));
    return 0.5f + 0.5f * mCoefficient * (std::exp (mPower * (2.0f * x - 1.0f)) - 1.0f);
}

float BipolarExpPotardMapping::GetInputValueFromMappedValue (float y) const
{
    if (mPower == 0.0f)
        return y;
    if (y <= 0.5f)
        return 0.5f * (1.0f - std::log ((1.0f - 2.0f * y) / mCoefficient + 1.0f) / mPower);
    return 0.5f + 0.5f * std::log ((2.0f * y - 1.0f) / mCoefficient + 1.0f) / mPower;
}

} // namespace MappingTools
} // namespace Quorvel
