#include "Params/ParameterUnits.h"

#include <iterator>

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

namespace
{
// By unit, in the order of the enumeration; kNoUnit shows nothing.
const std::string kUnitTexts[] = {"Hz", "%", "ms", "dB", "semitones", "cents", "octaves", "s", "s-ms", ""};
static_assert (std::size (kUnitTexts) == kNoUnit + 1, "one text per unit");
} // namespace

const std::string& TextOf (UnitName unit) noexcept
{
    const auto index = static_cast<std::size_t> (unit);
    return index < std::size (kUnitTexts) ? kUnitTexts[index] : kUnitTexts[kNoUnit];
}
} // namespace ParameterUnits

} // namespace WrapperLib
} // namespace Quorvel
