#pragma once

#include "math/mapping/IPotardMapping.h"

namespace Quorvel
{
namespace MappingTools
{
/** Base of the power laws whose roots are taken as e^(ln(b) / p); it only
    holds the order and is never used on its own. */
class InvPowPotardMapping : public IPotardMapping
{
public:
    /** The order p. */
    const float mPower;

protected:
    InvPowPotardMapping (std::string kind, float power)
        : IPotardMapping (std::move (kind))
        , mPower (power)
    {
    }

    /** b^(1/p), computed as e^(ln(b) / p). */
    float root (float b) const;
};

} // namespace MappingTools
} // namespace Quorvel
