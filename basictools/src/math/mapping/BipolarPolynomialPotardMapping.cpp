#include "math/mapping/BipolarPolynomialPotardMapping.h"

#include <cmath>

namespace Quorvel
{
namespace MappingTools
{
// The curve is sign(u)·|u|^p, which for integer orders is the signed power and
// for fractional ones is the only real curve that the inverse below undoes
// (a fractional power of a negative number has no real value).

float BipolarPolynomialPotardMapping::GetMappedValue (float x) const
{
    const float u = 2.0f * x - 1.0f;
    const float magnitude = std::pow (std::fabs (u), mPower);
    return 0.5f + 0.5f * (u < 0.0f ? -magnitude : magnitude);
}

float BipolarPolynomialPotardMapping::GetInputValueFromMappedValue (float y) const
{
    if (y > 0.5f)
        return 0.5f + 0.5f * std::pow (2.0f * y - 1.0f, 1.0f / mPower);
    return 0.5f - 0.5f * std::pow (1.0f - 2.0f * y, 1.0f / mPower);
}

} // namespace MappingTools
} // namespace Quorvel
