/*
 * Checks crc32 against known checksums, showing that its first argument does not influence the
 * result and that a null pointer is accepted when the length is zero.
 */
#include "Crc32.h"

#include <gtest/gtest.h>

#include <string>

namespace Quorvel::zip
{
namespace
{
TEST (Crc32, StandardCheckValuesWhateverTheStartValue)
{
    struct Case
    {
        std::string bytes;
        std::uint32_t expected;
    };
    const Case cases[] = {
        {"123456789", 0xCBF43926u},
        {"hello", 0x3610A686u},
        {"", 0u},
        {std::string ("\0\0\0\0", 4), 0x2144DF1Cu},
    };

    // The last start value is the first case's own checksum, so passing an earlier result does not
    // continue it.
    for (const auto& c : cases)
        for (const std::uint32_t start : {0u, 1u, 0xFFFFFFFFu, 0xCBF43926u})
            EXPECT_EQ (crc32 (start, c.bytes.data(), c.bytes.size()), c.expected)
                << "bytes '" << c.bytes << "' start " << start;
}

TEST (Crc32, NullPointerWithZeroLengthIsTheEmptyChecksum)
{
    EXPECT_EQ (crc32 (0, nullptr, 0), 0u);
}

} // namespace
} // namespace Quorvel::zip
