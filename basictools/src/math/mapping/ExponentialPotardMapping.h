#pragma once

#include "math/mapping/IPotardMapping.h"

namespace Quorvel
{
namespace MappingTools
{
/** y = k (e^(p x) - 1) with k = 1 / (e^p - 1), so that 0 and 1 map onto themselves ("Exp"). An order of 0 is the limit of the curve, the identity. */
class ExponentialPotardMapping : public IPotardMapping
{
public:
    ExponentialPotardMapping (std::string kind, float power);

    float GetMappedValue (float x) const override;
    float GetInputValueFromMappedValue (float y) const override;

    /** The order p. */
    const float mPower;
    /** The scale k = 1 / (e^p - 1), computed once. */
    const float mCoefficient;
};

} // namespace MappingTools
} // namespace Quorvel
