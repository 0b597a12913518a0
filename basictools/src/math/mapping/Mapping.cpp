/*
 * Converts between displayed and normalised values through a law that the constructor fetches from
 * the shared cache. Ordinary laws work in [0, 1], so mMin and mMax scale their side of the
 * conversion; table laws deal in displayed values and bypass that range. Normalised values are
 * clamped here in both directions, since the laws do not do it.
 */
#include "math/mapping/Mapping.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

#include "math/mapping/MappingTools.h"

namespace Quorvel
{
namespace MappingTools
{
namespace
{
// Drops decimals as the magnitude grows: 0.5 gets three, 5 two, 50 one and 500 none.
int automaticPrecision (float value)
{
    if (value == 0.0f)
        return 2;
    const float magnitude = std::fabs (value);
    if (magnitude < 1.0f)
        return 3;
    if (magnitude < 10.0f)
        return 2;
    if (magnitude < 100.0f)
        return 1;
    return 0;
}

/** value as it reads once printed with the given decimals. */
float roundedForDisplay (float value, int32_t precision)
{
    const int decimals = precision == -1 ? automaticPrecision (value) : precision;
    const double scale = std::pow (10.0, decimals);
    // Halves go away from zero here, so 2.5 with no decimals becomes 3 whatever the printing below
    // would do with a tie.
    double rounded = std::round (static_cast<double> (value) * scale) / scale;
    // Also turns a negative zero, such as -0.001 rounded to two decimals, into a plain 0.
    if (std::fabs (rounded) < std::numeric_limits<double>::epsilon())
        rounded = 0.0;

    // Sized by a first pass: a large value or precision never truncates the text.
    const int length = std::snprintf (nullptr, 0, "%.*f", decimals, rounded);
    if (length < 0)
        return static_cast<float> (rounded);
    std::string text (static_cast<std::size_t> (length) + 1, '\0');
    std::snprintf (&text[0], text.size(), "%.*f", decimals, rounded);
    return std::strtof (text.c_str(), nullptr);
}
} // namespace

Mapping::Mapping (float min, float max, const std::string& kind, int precision)
    : mMin (min)
    , mMax (max)
    , mPrecision (precision)
    , mFineTunePrecision (precision)
    , mPotardMapping (GetMapping (kind))
{
}

Mapping::~Mapping() = default;

float Mapping::NormalizeFloat (float displayed) const
{
    float t = displayed;
    if (! mPotardMapping->UsesTables())
    {
        const float range = mMax - mMin;
        // A range of zero width would divide by zero below; the law is given 0 instead.
        if (range == 0.0f)
        {
            t = 0.0f;
        }
        else
        {
            float clamped = displayed;
            if (clamped > mMax)
                clamped = mMax;
            if (clamped < mMin)
                clamped = mMin;
            t = (clamped - mMin) / range;
        }
    }

    const float x = mPotardMapping->GetInputValueFromMappedValue (t);
    return x < 0.0f ? 0.0f : std::min (x, 1.0f);
}

float Mapping::ScaleNormalized (float normalised) const
{
    const float x = normalised < 0.0f ? 0.0f : std::min (normalised, 1.0f);
    const float y = mPotardMapping->GetMappedValue (x);
    if (mPotardMapping->UsesTables())
        return y;
    // A law output of 0.25 in the range 20 to 220 shows as 20 + 0.25 * 200 = 70.
    return mMin + y * (mMax - mMin);
}

float Mapping::GetFineTuneOffset (float displayed) const
{
    // 3.14159 with a fine-tune precision of 3 and a display precision of 1 gives 3.142 - 3.1,
    // about 0.042.
    return roundedForDisplay (displayed, mFineTunePrecision) - roundedForDisplay (displayed, mPrecision);
}

} // namespace MappingTools
} // namespace Quorvel
