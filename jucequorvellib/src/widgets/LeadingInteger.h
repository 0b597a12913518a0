#pragma once

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** The decimal integer a text begins with (blanks and a sign allowed), 0 when
    it begins with none; a number beyond 32 bits is held at the nearest bound
    instead of overflowing. */
inline int LeadingInteger (const std::string& text)
{
    errno = 0;
    const long value = std::strtol (text.c_str(), nullptr, 10);
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int> (value);
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
