#pragma once

#include "math/mapping/PowerLawPotardMapping.h"

namespace Quorvel
{
namespace MappingTools
{
/** y = 0.5 + 0.5 sign(u) |u|^p with u = 2x - 1: symmetric around the centre ("BipolarX"). */
class BipolarPolynomialPotardMapping : public PowerLawPotardMapping
{
public:
    using PowerLawPotardMapping::PowerLawPotardMapping;

    float GetMappedValue (float x) const override;
    float GetInputValueFromMappedValue (float y) const override;
};

} // namespace MappingTools
} // namespace Quorvel
