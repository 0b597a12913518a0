/*
 * Evaluates a normalised exponential curve and its logarithmic inverse.
 */
#include "math/mapping/ExponentialPotardMapping.h"

#include <cmath>

namespace Quorvel
{
namespace MappingTools
{
ExponentialPotardMapping::ExponentialPotardMapping (std::string kind, float power)
    : IPotardMapping (std::move (kind))
    , mPower (power)
    , mCoefficient (1.0f / (std::exp (power) - 1.0f))
{
}

float ExponentialPotardMapping::GetMappedValue (float x) const
{
    // For order 0 the constructor's scale is 1 / 0, an infinity, and multiplying it by 0 would
    // give not-a-number, so it must not be used.
    if (mPower == 0.0f)
        return x;
    return mCoefficient * (std::exp (mPower * x) - 1.0f);
}

float ExponentialPotardMapping::GetInputValueFromMappedValue (float y) const
{
    if (mPower == 0.0f)
        return y;
    return std::log (y / mCoefficient + 1.0f) / mPower;
}

} // namespace MappingTools
} // namespace Quorvel
