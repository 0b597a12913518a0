#pragma once

#include <cfloat>
#include <charconv>
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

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

/** The value of text when it is nothing but a plain decimal number
        ("-12", "0.25"), read as the C library reads it; nullopt for any other
        form, which the C library reads instead. Both round correctly to double,
        so the answers agree; the C library's decimal point follows the locale. */
inline std::optional<double> PlainDecimal (std::string_view text) noexcept
{
    // The digits are gathered into an integer on the way, while it stays exact.
    constexpr std::size_t kExactDigits = 15; // below 2^53: a double holds the integer exactly
    std::uint64_t mantissa = 0;
    std::size_t digits = 0;
    std::size_t fractionDigits = 0;
    const auto take = [&] (char c) noexcept
    {
        if (++digits <= kExactDigits)
            mantissa = mantissa * 10 + static_cast<std::uint64_t> (c - '0');
    };

    const bool negative = text.size() > 0 && text[0] == '-';
    std::size_t i = negative ? 1 : 0;
    const std::size_t digitsStart = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9')
        take (text[i++]);
    if (i == digitsStart)
        return std::nullopt;
    if (i < text.size() && text[i] == '.')
    {
        const std::size_t fraction = ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9')
            take (text[i++]);
        if (i == fraction)
            return std::nullopt;
        fractionDigits = i - fraction;
    }
    if (i != text.size())
        return std::nullopt;

    static const bool pointIsDot = []
    {
        const char* point = std::localeconv()->decimal_point;
        return point != nullptr && point[0] == '.' && point[1] == '\0';
    }();
    if (! pointIsDot)
        return std::nullopt;

    // An exact integer divided by an exact power of ten (up to 1e22) is one
    // correctly rounded operation: the same double as the full conversion.
    if (digits <= kExactDigits)
    {
        static constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7,
                                                  1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
        const double magnitude = static_cast<double> (mantissa) / kPowersOfTen[fractionDigits];
        return negative ? -magnitude : magnitude;
    }

    double value = 0.0;
    const auto result = std::from_chars (text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size())
        return std::nullopt;
    return value;
}

/** The leading decimal number of text as a float, 0 when there is none.
        Magnitudes beyond the float range become infinities. */
inline float LeadingFloat (std::string_view text)
{
    double value = 0.0;
    if (const auto plain = PlainDecimal (text))
        value = *plain;
    else
        value = std::strtod (std::string (text).c_str(), nullptr);

    if (value > static_cast<double> (FLT_MAX))
        return std::numeric_limits<float>::infinity();
    if (value < -static_cast<double> (FLT_MAX))
        return -std::numeric_limits<float>::infinity();
    return static_cast<float> (value);
}
} // namespace DescriptionNumbers

} // namespace WrapperLib
} // namespace Quorvel
