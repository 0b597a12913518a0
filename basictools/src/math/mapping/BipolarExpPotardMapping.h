#pragma once

#include "math/mapping/ExponentialPotardMapping.h"

namespace Quorvel
{
namespace MappingTools
{
/** The exponential curve mirrored around the centre: flat near 0.5, steep at both ends ("BipolarExp"). */
class BipolarExpPotardMapping : public ExponentialPotardMapping
{
public:
    using ExponentialPotardMapping::ExponentialPotardMapping;

    float GetMappedValue (float x) const override;
    float GetInputValueFromMappedValue (float y) const override;
};

} // namespace MappingTools
} // namespace Quorvel
