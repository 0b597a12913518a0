#pragma once

#include "math/mapping/PowerLawPotardMapping.h"

namespace Quorvel
{
namespace MappingTools
{
/** y = 1 - (1 - x)^p: steep at the start, flat at the end ("InvX"). */
class InvPolynomialPotardMapping : public PowerLawPotardMapping
{
public:
    using PowerLawPotardMapping::PowerLawPotardMapping;

    float GetMappedValue (float x) const override;
    float GetInputValueFromMappedValue (float y) const override;
};

} // namespace MappingTools
} // namespace Quorvel
