#pragma once

#include "math/mapping/PowerLawPotardMapping.h"

namespace Quorvel
{
namespace MappingTools
{
/** The polynomial laws of one order p; they differ only in the curve's shape. */
class PolynomialPotardMapping : public PowerLawPotardMapping
{
public:
    enum class Shape
    {
        /** y = x^p; "linear" is the order 1 ("X"). */
        rising,
        /** y = 1 - (1 - x)^p: steep at the start, flat at the end ("InvX"). */
        inverse,
        /** y = 0.5 + 0.5 sign(u) |u|^p with u = 2x - 1: symmetric around the centre ("BipolarX"). */
        bipolar,
    };

    PolynomialPotardMapping (std::string kind, float power, Shape shape);

    float GetMappedValue (float x) const override;
    float GetInputValueFromMappedValue (float y) const override;

    const Shape mShape;
};

} // namespace MappingTools
} // namespace Quorvel
