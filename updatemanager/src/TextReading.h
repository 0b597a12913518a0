#pragma once

#include <Poco/String.h>

#include <cstddef>
#include <limits>
#include <string>

namespace Quorvel
{
namespace UpdateManager
{
/** Whether text starts with prefix, letters compared without case. */
inline bool StartsWithNoCase (const std::string& text, const std::string& prefix)
{
    return text.size() >= prefix.size() && Poco::icompare (text.substr (0, prefix.size()), prefix) == 0;
}

/** A decimal number as servers write one: digits only (no sign, no blank), at
    most maxDigits of them and within Number's range; value is left as it was
    when text is anything else. */
template <class Number>
bool ReadDecimal (const std::string& text, std::size_t maxDigits, Number& value)
{
    if (text.empty() || text.size() > maxDigits)
        return false;
    Number number = 0;
    for (char c : text)
    {
        if (c < '0' || c > '9')
            return false;
        const auto digit = static_cast<Number> (c - '0');
        if (number > (std::numeric_limits<Number>::max() - digit) / 10)
            return false;
        number = number * 10 + digit;
    }
    value = number;
    return true;
}

} // namespace UpdateManager
} // namespace Quorvel
