#pragma once

#include "math/mapping/IPotardMapping.h"

namespace Quorvel
{
namespace MappingTools
{
/** The audio-taper potentiometer curve, a fixed polynomial ("PotA"). It has no inverse: normalising answers 0. */
class PotAMapping : public IPotardMapping
{
public:
    explicit PotAMapping (std::string kind)
        : IPotardMapping (std::move (kind))
    {
    }

    float GetMappedValue (float x) const override;
    float GetInputValueFromMappedValue (float y) const override;
};

} // namespace MappingTools
} // namespace Quorvel
