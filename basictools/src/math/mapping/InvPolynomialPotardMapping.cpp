/*
 * Evaluates a power curve measured back from the end of the range, and its inverse: with order 2,
 * 0.5 maps to 0.75 and back.
 */
#include "math/mapping/InvPolynomialPotardMapping.h"

#include <cmath>

namespace Quorvel
{
namespace MappingTools
{
float InvPolynomialPotardMapping::GetMappedValue (float x) const
{
    return 1.0f - std::pow (1.0f - x, mPower);
}

float InvPolynomialPotardMapping::GetInputValueFromMappedValue (float y) const
{
    return 1.0f - std::pow (1.0f - y, 1.0f / mPower);
}

} // namespace MappingTools
} // namespace Quorvel
