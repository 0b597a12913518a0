#pragma once

#include "math/mapping/IPotardMapping.h"

namespace Quorvel
{
namespace MappingTools
{
/** y = 0.5 + 0.5 sign(u) |u|^p with u = 2x - 1: symmetric around the centre ("BipolarX"). */
class BipolarPolynomialPotardMapping : public IPotardMapping
{
public:
    BipolarPolynomialPotardMapping (std::string kind, float power)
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
