#include "math/mapping/PolynomialPotardMapping.h"

#include <cmath>
#include <utility>

namespace Quorvel
{
namespace MappingTools
{
PolynomialPotardMapping::PolynomialPotardMapping (std::string kind, float power, Shape shape)
    : PowerLawPotardMapping (std::move (kind), power)
    , mShape (shape)
{
}

// The bipolar curve is sign(u)·|u|^p, which for integer orders is the signed
// power and for fractional ones is the only real curve that its inverse undoes
// (a fractional power of a negative number has no real value).

float PolynomialPotardMapping::GetMappedValue (float x) const
{
    switch (mShape)
    {
        case Shape::inverse:
            return 1.0f - std::pow (1.0f - x, mPower);
        case Shape::bipolar:
        {
            const float u = 2.0f * x - 1.0f;
            const float magnitude = std::pow (std::fabs (u), mPower);
            return 0.5f + 0.5f * (u < 0.0f ? -magnitude : magnitude);
        }
        case Shape::rising:
            break;
    }
    return std::pow (x, mPower);
}

float PolynomialPotardMapping::GetInputValueFromMappedValue (float y) const
{
    switch (mShape)
    {
        case Shape::inverse:
            return 1.0f - std::pow (1.0f - y, 1.0f / mPower);
        case Shape::bipolar:
            if (y > 0.5f)
                return 0.5f + 0.5f * std::pow (2.0f * y - 1.0f, 1.0f / mPower);
            return 0.5f - 0.5f * std::pow (1.0f - 2.0f * y, 1.0f / mPower);
        case Shape::rising:
            break;
    }
    return std::pow (y, 1.0f / mPower);
}

} // namespace MappingTools
} // namespace Quorvel
