#pragma once

#include "math/mapping/IPotardMapping.h"

namespace Quorvel
{
namespace MappingTools
{
/** y = 1 - (1 - x)^p: steep at the start, flat at the end ("InvX"). */
class InvPolynomialPotardMapping : public IPotardMapping
{
public:
    InvPolynomialPotardMapping (std::string kind, float power)
        : IPotardMapping (std::move (kind))
        , mPower (power)
    {
    }

    float GetMappedValue (float x) const override;
    float GetInputValueFromMappedValue (float y) const override;

    /** The order p. */
    const float mPower;
};

} // namespace MappingTools
} // namespace Quorvel
