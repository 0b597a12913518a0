// The description's number readers: the plain decimal form is read without the
// C library and must give exactly what the C library gives for every text.

#include "Description/DescriptionNumbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

namespace Quorvel::WrapperLib
{
namespace
{
// The reference the reader is held to: strtod's value narrowed to float. Text without a leading
// number gives 0 and anything after a number is ignored, so "12abc" gives 12.
float libraryFloat (const std::string& text)
{
    const double value = std::strtod (text.c_str(), nullptr);
    // Converting a double outside float's range is undefined in C++, so both ends are set to
    // infinity by hand. The cut is at FLT_MAX itself, without rounding: "3.4028235e38" is slightly
    // above it as a double and gives infinity, although FLT_MAX is the nearest float.
    if (value > static_cast<double> (FLT_MAX))
        return std::numeric_limits<float>::infinity();
    if (value < -static_cast<double> (FLT_MAX))
        return -std::numeric_limits<float>::infinity();
    return static_cast<float> (value);
}

bool sameFloat (float a, float b)
{
    // Comparing bits tells -0 from 0, which == would not. NaNs count as equal whatever their sign
    // or payload.
    return std::memcmp (&a, &b, sizeof (a)) == 0 || (std::isnan (a) && std::isnan (b));
}

TEST (DescriptionNumbersTest, LeadingFloatAgreesWithTheCLibraryOnEveryForm)
{
    const char* const texts[] = {
        "0", "0.5", "-0.5", "-0", "1", "20000", "0.1", "0.30000000000000004", "3.4028235e38", "1e39", "-1e39",
        "340282356779733661637539395458142568448", "1000000000000000000000000000000000000000000000",
        "12abc",
        " 0.25", "+0.75", "0x1p3", "inf", "-nan", ".5", "5.", "-.5", "", "abc", "1e-50", "0.000001",
        "123456789012345678901234567890", "0.1234567890123456789012345", "1,5", "-", "--1", "1.2.3",
        // Around the 15 digits that a double holds exactly.
        "999999999999999", "9999999999999999", "-0.00000000000001", "0.000000000000001", "16777217",
        "0.33333334326744", "33554431.5"};
    for (const char* text : texts)
        EXPECT_TRUE (sameFloat (DescriptionNumbers::LeadingFloat (text), libraryFloat (text)))
            << '"' << text << "\": " << DescriptionNumbers::LeadingFloat (text) << " vs " << libraryFloat (text);

    // The seed differs between runs, so a failure prints it; fixing it here repeats the same
    // texts.
    const auto seed = std::random_device()();
    std::mt19937 random (seed);
    std::uniform_int_distribution<int> digits (1, 12), digit (0, 9), sign (0, 1);
    for (int i = 0; i < 20000; ++i)
    {
        std::string text = sign (random) != 0 ? "-" : "";
        // With up to 12 digits on either side of the point, texts reach 24 digits and so fall on
        // both sides of the 15 digit limit.
        for (int n = digits (random); n > 0; --n)
            text += static_cast<char> ('0' + digit (random));
        if (sign (random) != 0)
        {
            text += '.';
            for (int n = digits (random); n > 0; --n)
                text += static_cast<char> ('0' + digit (random));
        }
        ASSERT_TRUE (sameFloat (DescriptionNumbers::LeadingFloat (text), libraryFloat (text))) << text << ", seed " << seed;
    }
}

} // namespace
} // namespace Quorvel::WrapperLib
