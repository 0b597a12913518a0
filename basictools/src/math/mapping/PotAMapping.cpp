#include "math/mapping/PotAMapping.h"

namespace Quorvel
{
namespace MappingTools
{
float PotAMapping::GetMappedValue (float x) const
{
    return x * ((((1.92725f * x - 2.4292266f) * x + 1.5810138f) * x - 0.1339677f) * x + 0.054930616f);
}

float PotAMapping::GetInputValueFromMappedValue (float) const
{
    return 0.0f;
}

} // namespace MappingTools
} // namespace Quorvel
