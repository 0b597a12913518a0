#pragma once

#include "math/mapping/IPotardMapping.h"

namespace Quorvel
{
namespace MappingTools
{
/** Envelope times in milliseconds, 11 to 40000, interpolated in a table of 21 points ("EnveloppeTime"). It has no inverse: normalising answers 0. */
class EnveloppeTimeMapping : public IPotardMapping
{
public:
    explicit EnveloppeTimeMapping (std::string kind)
        : IPotardMapping (std::move (kind))
    {
    }

    float GetMappedValue (float x) const override;
    float GetInputValueFromMappedValue (float y) const override;
};

} // namespace MappingTools
} // namespace Quorvel
