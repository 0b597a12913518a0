#include "math/mapping/PolynomialPotardMapping.h"

#include <cmath>

namespace Quorvel
{
namespace MappingTools
{
float PolynomialPotardMapping::GetMappedValue (float x) const
{
    return std::pow (x, mPower);
}

float PolynomialPotardMapping::GetInputValueFromMappedValue (float y) const
{
    return std::pow (y, 1.0f / mPower);
}

} // namespace MappingTools
} // namespace Quorvel
