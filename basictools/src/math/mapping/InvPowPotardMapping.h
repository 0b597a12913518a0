#pragma once

#include "math/mapping/PowerLawPotardMapping.h"

namespace Quorvel
{
namespace MappingTools
{
/** Base of the power laws whose roots are taken as e^(ln(b) / p); it is
    never used on its own. */
class InvPowPotardMapping : public PowerLawPotardMapping
{
protected:
    using PowerLawPotardMapping::PowerLawPotardMapping;

    /** b^(1/p), computed as e^(ln(b) / p). */
    float root (float b) const;
};

} // namespace MappingTools
} // namespace Quorvel
