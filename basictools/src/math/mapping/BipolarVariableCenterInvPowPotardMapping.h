#pragma once

#include "math/mapping/InvPowPotardMapping.h"

namespace Quorvel
{
namespace MappingTools
{
/** A power curve below the centre c and its mirror above it, meeting at
    (c, c): fine control around a centre that need not be 0.5
    ("BipolarVariableCenterInvPow(order,center)"). */
class BipolarVariableCenterInvPowPotardMapping : public InvPowPotardMapping
{
public:
    BipolarVariableCenterInvPowPotardMapping (std::string kind, float power, float center)
        : InvPowPotardMapping (std::move (kind), power)
        , mCenter (center)
    {
    }

    float GetMappedValue (float x) const override;
    float GetInputValueFromMappedValue (float y) const override;

    /** The centre c. */
    const float mCenter;
};

} // namespace MappingTools
} // namespace Quorvel
