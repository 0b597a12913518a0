#include "widgets/controls/MappedValueText.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
int AutomaticDecimals (double value)
{
    if (value == 0.0)
        return 2;
    const double magnitude = std::fabs (value);
    if (magnitude < 1.0)
        return 3;
    if (magnitude < 10.0)
        return 2;
    if (magnitude < 100.0)
        return 1;
    return 0;
}

std::string MappedValueText (double value, int precision)
{
    // More decimals than a double holds only pad with zeros; the bound keeps a
    // wild precision from the XML from asking for an absurd text.
    constexpr int kMostDecimals = 40;
    int decimals = precision == -1 ? AutomaticDecimals (value) : precision;
    if (decimals < 0)
        decimals = 0;
    if (decimals > kMostDecimals)
        decimals = kMostDecimals;

    const double scale = std::pow (10.0, decimals);
    double rounded = std::round (value * scale) / scale;
    if (! std::isfinite (rounded))
        rounded = value;
    if (std::fabs (rounded) < std::numeric_limits<double>::epsilon())
        rounded = 0.0;

    // Sized by a first pass: a large value with many decimals has no fixed bound.
    const int length = std::snprintf (nullptr, 0, "%.*f", decimals, rounded);
    if (length <= 0)
        return {};
    std::vector<char> text (static_cast<std::size_t> (length) + 1);
    std::snprintf (text.data(), text.size(), "%.*f", decimals, rounded);
    return std::string (text.data(), static_cast<std::size_t> (length));
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
