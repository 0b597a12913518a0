/*
 * Takes roots through logarithms; with a positive order, b = 0 gives e^-infinity, which is 0.
 */
#include "math/mapping/InvPowPotardMapping.h"

#include <cmath>

namespace Quorvel
{
namespace MappingTools
{
float InvPowPotardMapping::root (float b) const
{
    return std::exp (std::log (b) / mPower);
}

} // namespace MappingTools
} // namespace Quorvel
