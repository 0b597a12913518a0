#pragma once

#include "math/mapping/IPotardMapping.h"

namespace Quorvel
{
namespace MappingTools
{
/** Mixer times in milliseconds, 0 to 40525, interpolated in a table of 10 points ("MixerTime"). It has no inverse: normalising answers 0. */
class MixerTimeMapping : public IPotardMapping
{
public:
    explicit MixerTimeMapping (std::string kind)
        : IPotardMapping (std::move (kind))
    {
    }

    float GetMappedValue (float x) const override;
    float GetInputValueFromMappedValue (float y) const override;
};

} // namespace MappingTools
} // namespace Quorvel
