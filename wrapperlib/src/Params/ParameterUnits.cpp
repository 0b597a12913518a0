#include "Params/ParameterUnits.h"

namespace Quorvel
{
namespace WrapperLib
{
namespace ParameterUnits
{
std::map<std::string, UnitName> createUnitNameMap()
{
    std::map<std::string, UnitName> map;
    map["Hz"] = kHz;
    map["%"] = kPercent;
    map["ms"] = kMs;
    map["dB"] = kDb;
    map["semitones"] = kSemitones;
    map["cents"] = kCents;
    map["octaves"] = kOctaves;
    map["s"] = kSeconds;
    map["s-ms"] = kSecondsMs;
    map["noUnit"] = kNoUnit;
    return map;
}

const std::map<std::string, UnitName> gUnitNameMap = createUnitNameMap();
} // namespace ParameterUnits

} // namespace WrapperLib
} // namespace Quorvel
