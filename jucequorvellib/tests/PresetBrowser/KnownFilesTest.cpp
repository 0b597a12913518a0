/*
 * Checks a table that keeps, under the path of a preset file, its last save time, key id and seen
 * flag. A lookup turns a path into an entry, or npos when the path is not held, and the other
 * accessors take that entry. The tests cover growth far beyond the reserved size, replacement of a
 * stored path, the empty path as a key, and the parsing of stored times into unsigned 64-bit
 * numbers.
 */
#include "PresetBrowser/KnownFiles.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace
{
TEST (KnownFilesTest, FindsReplacesAndMarksEntriesWellPastItsReservation)
{
    KnownFiles known;
    known.reserve (4);
    // With i = 499 the path ends in Pack49/Preset 499, the time is 1700000499 and the key id is
    // "500", so a mixed-up entry shows in its values.
    constexpr int kCount = 5000; // several regrowths of the index and the text buffer
    for (int i = 0; i < kCount; ++i)
        known.insert ("/presets/Tone Field 2/Factory/Pack" + std::to_string (i % 50) + "/Preset " + std::to_string (i),
                      std::to_string (1700000000 + i), std::to_string (i + 1), false);
    ASSERT_EQ (known.size(), static_cast<std::size_t> (kCount));

    // Steps of 499 sample eleven entries from 0 to 4990, both early ones that lived through the
    // regrowths and late ones.
    for (int i = 0; i < kCount; i += 499)
    {
        const auto entry =
            known.find ("/presets/Tone Field 2/Factory/Pack" + std::to_string (i % 50) + "/Preset " + std::to_string (i));
        ASSERT_NE (entry, KnownFiles::npos) << i;
        EXPECT_EQ (known.timeLastSave (entry), std::to_string (1700000000 + i));
        EXPECT_EQ (known.keyId (entry), std::to_string (i + 1));
        EXPECT_FALSE (known.seen (entry));
    }
    // A prefix, an extension and another case are other files.
    EXPECT_NE (known.find ("/presets/Tone Field 2/Factory/Pack1/Preset 1"), KnownFiles::npos);
    EXPECT_EQ (known.find ("/presets/Tone Field 2/Factory/Pack1/Preset"), KnownFiles::npos);
    EXPECT_EQ (known.find ("/presets/Tone Field 2/Factory/Pack1/Preset 1x"), KnownFiles::npos);
    EXPECT_EQ (known.find ("/presets/tone field 2/Factory/Pack1/Preset 1"), KnownFiles::npos);
    EXPECT_EQ (known.find (""), KnownFiles::npos);

    // A second insertion of a path replaces what is stored for it.
    const std::string path = "/presets/Tone Field 2/Factory/Pack7/Preset 7";
    // The size must stay at 5000 here, and all three stored values change, the key id even to an
    // empty text.
    known.insert (path, "42", "", true);
    EXPECT_EQ (known.size(), static_cast<std::size_t> (kCount));
    const auto entry = known.find (path);
    ASSERT_NE (entry, KnownFiles::npos);
    EXPECT_EQ (known.timeLastSave (entry), "42");
    EXPECT_EQ (known.keyId (entry), "");
    EXPECT_TRUE (known.seen (entry));

    const auto other = known.find ("/presets/Tone Field 2/Factory/Pack8/Preset 8");
    known.setSeen (other);
    EXPECT_TRUE (known.seen (other));
}

TEST (KnownFilesTest, AnEmptyTableFindsNothing)
{
    KnownFiles known;
    EXPECT_EQ (known.find ("/any"), KnownFiles::npos);
    known.insert ("", "1", "2", false); // an empty path is a key like another
    EXPECT_NE (known.find (""), KnownFiles::npos);
}

TEST (KnownFilesTest, StoredTimesReadAsTheStandardLibraryReadsThem)
{
    struct Case
    {
        const char* text;
        std::uint64_t expected;
    };
    // 9999999999999999999 is above the signed 64-bit maximum, so the parse has to be unsigned
    // throughout. Leading blanks, zeros and a plus sign are accepted, and reading stops at the
    // first character that is no digit.
    const Case numbers[] = {
        {"0", 0},
        {"1700000000", 1700000000},
        {"0001700000000", 1700000000},
        {"9999999999999999999", 9999999999999999999ull},
        {"18446744073709551615", std::numeric_limits<std::uint64_t>::max()},
        {" 12", 12},
        {"12abc", 12},
        {"+7", 7},
    };
    for (const auto& c : numbers)
        EXPECT_EQ (KnownFiles::parseTime (c.text), c.expected) << c.text;

    for (const char* text : {"", "abc", " ", "x12"})
        EXPECT_THROW (KnownFiles::parseTime (text), std::invalid_argument) << '"' << text << '"';
    // This is one more than the largest 64-bit value accepted above, so it must throw instead of
    // wrapping to 0.
    EXPECT_THROW (KnownFiles::parseTime ("18446744073709551616"), std::out_of_range);
}

} // namespace
} // namespace JuceQuorvelLib
} // namespace Quorvel
