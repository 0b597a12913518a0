#pragma once

#include "math/mapping/IPotardMapping.h"

namespace Quorvel
{
namespace MappingTools
{
/** y = x^p; "linear" is the order 1. */
class PolynomialPotardMapping : public IPotardMapping
{
public:
    PolynomialPotardMapping (std::string kind, float power)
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
