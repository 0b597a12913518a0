#pragma once

#include <cfloat>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

/*  The number conversions of the description reader. Descriptions written by
    hand rely on their lenient forms: a leading number is read and the rest of
    the text ignored, and a text without a number counts 0. */

namespace Quorvel
{
namespace WrapperLib
{
namespace DescriptionNumbers
{
/** The leading decimal integer of text, 0 when there is none. Values outside
        the int range keep their low 32 bits, as the C library's atoi does here. */
inline int LeadingInt (const std::string& text) noexcept
{
    const long long value = std::strtoll (text.c_str(), nullptr, 10);
    return static_cast<int> (static_cast<std::uint32_t> (static_cast<std::uint64_t> (value)));
}

/** The leading decimal number of text as a float, 0 when there is none.
        Magnitudes beyond the float range become infinities. */
inline float LeadingFloat (const std::string& text) noexcept
{
    const double value = std::strtod (text.c_str(), nullptr);
    if (value > static_cast<double> (FLT_MAX))
        return std::numeric_limits<float>::infinity();
    if (value < -static_cast<double> (FLT_MAX))
        return -std::numeric_limits<float>::infinity();
    return static_cast<float> (value);
}
} // namespace DescriptionNumbers

} // namespace WrapperLib
} // namespace Quorvel
