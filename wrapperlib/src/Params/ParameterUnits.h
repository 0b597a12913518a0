#pragma once

#include <map>
#include <string>

namespace Quorvel
{
namespace WrapperLib
{
/** Units a description may give a parameter ("unit" attribute). */
namespace ParameterUnits
{
enum UnitName : int
{
    kHz = 0,
    kPercent = 1,
    kMs = 2,
    kDb = 3,
    kSemitones = 4,
    kCents = 5,
    kOctaves = 6,
    kSeconds = 7,
    kSecondsMs = 8,
    kNoUnit = 9
};

/** Builds the map from unit text ("Hz", "%", ... "noUnit") to unit. */
std::map<std::string, UnitName> createUnitNameMap();

/** The unit texts, built at start-up; the description reader looks "unit" up in it. */
extern const std::map<std::string, UnitName> gUnitNameMap;

/** The text a host shows after a value of unit: its key in gUnitNameMap, and
    empty for kNoUnit or a value that names no unit. */
const std::string& TextOf (UnitName unit) noexcept;
} // namespace ParameterUnits

} // namespace WrapperLib
} // namespace Quorvel
