#pragma once

#include "math/mapping/PowerLawPotardMapping.h"

namespace Quorvel
{
namespace MappingTools
{
/** y = x^p; "linear" is the order 1. */
class PolynomialPotardMapping : public PowerLawPotardMapping
{
public:
    using PowerLawPotardMapping::PowerLawPotardMapping;

    float GetMappedValue (float x) const override;
    float GetInputValueFromMappedValue (float y) const override;
};

} // namespace MappingTools
} // namespace Quorvel
