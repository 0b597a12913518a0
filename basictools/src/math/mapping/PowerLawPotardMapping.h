#pragma once

#include "math/mapping/IPotardMapping.h"

namespace Quorvel
{
namespace MappingTools
{
/** Base of the laws set by one order p (the polynomial and power laws); it only
    holds the order, the curve is the derived law's. */
class PowerLawPotardMapping : public IPotardMapping
{
public:
    /** Abstract, so only a derived law is ever built from it. */
    PowerLawPotardMapping (std::string kind, float power)
        : IPotardMapping (std::move (kind))
        , mPower (power)
    {
    }

    /** The order p. */
    const float mPower;
};

} // namespace MappingTools
} // namespace Quorvel
