#include "Params/ParameterUnits.h"

#include <iterator>

namespace Quorvel
{
namespace WrapperLib
{
namespace ParameterUnits
{
namespace
{
// By unit, in the order of the enumeration; kNoUnit shows nothing.
const std::string kUnitTexts[] = {"Hz", "%", "ms", "dB", "semitones", "cents", "octaves", "s", "s-ms", ""};
static_assert (std::size (kUnitTexts) == kNoUnit + 1, "one text per unit");
} // namespace

std::map<std::string, UnitName> createUnitNameMap()
{
    std::map<std::string, UnitName> map;
    for (int unit = 0; unit < kNoUnit; ++unit)
        map[kUnitTexts[unit]] = static_cast<UnitName> (unit);
    map["noUnit"] = kNoUnit;
    return map;
}

const std::map<std::string, UnitName> gUnitNameMap = createUnitNameMap();

const std::string& TextOf (UnitName unit) noexcept
{
    const auto index = static_cast<std::size_t> (unit);
    return index < std::size (kUnitTexts) ? kUnitTexts[index] : kUnitTexts[kNoUnit];
}
} // namespace ParameterUnits

} // namespace WrapperLib
} // namespace Quorvel
