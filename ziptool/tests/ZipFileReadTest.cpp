/*
 * Checks what the reader returns for intact, foreign and odd archives. Most tests build bytes with
 * the test helpers, sometimes patch fields at known offsets, read them back and compare datas,
 * which maps names to stored bytes, and directories, which holds the central records. Streams
 * without an archive must give a logged warning and an empty result, while a bad central record
 * read on its own must throw. The offsets assume 30-byte local headers, 46-byte central records
 * and the short names used here.
 */
#include "TestSupport/LogCapture.h"
#include "ZipTestSupport.h"

#include "CException.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace Quorvel::zip
{
namespace
{
using TestSupport::LogCapture;

TEST (ZipFileRead, RoundTripKeepsNamesBytesAndRecords)
{
    // All 256 byte values are included, so a zero byte or line end treated specially would show
    // up.
    std::string binary;
    for (int i = 0; i < 256; ++i)
        binary.push_back (static_cast<char> (i));
    const auto written = test::archiveWith (
        {{"Keys/Warm Pad", "<preset/>"}, {"bin", binary}, {"empty", ""}, {"\xc3\xa9t\xc3\xa9", "utf-8 name"}});

    const auto read = test::readArchive (test::bytesOf (written));
    EXPECT_EQ (read.datas, written.datas);
    EXPECT_EQ (read.directories, written.directories);
}

TEST (ZipFileRead, StreamsThatHoldNoArchiveGiveTheWarningAndNothingElse)
{
    struct Case
    {
        const char* label;
        std::string bytes;
    };
    // The last case begins with a valid signature, but of a central record; an archive has to
    // begin with a local header to be read at all.
    const Case cases[] = {
        {"empty", ""},
        {"three bytes", "PK\x03"},
        {"four bytes, not a signature", "abcd"},
        {"text", "this is not a zip file at all"},
        {"central record first", "PK\x01\x02" + std::string (60, '\0')},
    };

    for (const auto& c : cases)
    {
        LogCapture log;
        ZipFile archive;
        EXPECT_NO_THROW (archive = test::readArchive (c.bytes)) << c.label;
        EXPECT_TRUE (archive.datas.empty() && archive.directories.empty()) << c.label;
        EXPECT_TRUE (log.Contains ("common", "warning", "there is no data in this zip, or it is corrupted")) << c.label;
    }
}

TEST (ZipFileRead, ReadsThroughTheBufferAndLeavesTheStreamsFlagsAlone)
{
    std::istringstream in (test::bytesOf (test::archiveWith ({{"a.txt", "hello"}})), std::ios::binary);
    // With failbit set, ordinary extraction from the stream would deliver nothing. The read works
    // because it goes to the stream buffer, and the flag must still be set afterwards.
    in.setstate (std::ios::failbit);

    ZipFile archive;
    archive << in;
    EXPECT_EQ (archive.datas.at ("a.txt"), "hello");
    EXPECT_TRUE (in.fail());
}

TEST (ZipFileRead, LocalExtraFieldsOfOtherToolsAreSkippedAndCompressedBytesComeBackAsStored)
{
    // Two entries as another tool writes them: extra fields in the local
    // headers (different from the central ones), the second one deflated.
    const std::string stored = "stored bytes";
    const std::string deflated ("\x4b\x4c\x4a\x06\x00", 5); // "abc", as it sits in the file
    const auto storedCrc = crc32 (0, stored.data(), stored.size());
    const std::uint32_t abcCrc = 0x352441C2;

    // The extra field is 2 id bytes, 2 length bytes holding 5, and 5 bytes of content. The
    // explicit length 9 is needed because a zero byte inside would end the literal early.
    std::string bytes = test::localHeader ("s.txt", std::string ("UT\x05\x00\x03\x01\x02\x03\x04", 9), 0, storedCrc,
                                           static_cast<std::uint32_t> (stored.size()), static_cast<std::uint32_t> (stored.size()))
        + stored;
    // The first entry takes 30 + 5 + 9 + 12 bytes, so this is 56. Leaving out the extra field
    // would place the second header 9 bytes too early.
    const auto secondOffset = static_cast<std::uint32_t> (bytes.size());
    bytes += test::localHeader ("d.txt", "", 8, abcCrc, 5, 3) + deflated;

    ZipDirectory first;
    first.versionMadeBy = 0x031E;
    first.versionNeeded = 20;
    first.crc = storedCrc;
    first.compressedSize = first.uncompressedSize = static_cast<std::uint32_t> (stored.size());
    first.fileName = "s.txt";
    first.extraField = std::string ("UT\x05\x00\x03\x01\x02\x03\x04", 9);
    first.fileComment = "a comment";
    // The copy takes over the version fields; whatever differs is then set one by one, including
    // the extra field and comment, which must be cleared.
    ZipDirectory second = first;
    second.compressionMethod = 8;
    second.crc = abcCrc;
    second.compressedSize = 5;
    second.uncompressedSize = 3;
    second.localHeaderOffset = secondOffset;
    second.fileName = "d.txt";
    second.extraField.clear();
    second.fileComment.clear();

    std::ostringstream central (std::ios::binary);
    central << first << second;
    const auto centralStart = static_cast<std::uint32_t> (bytes.size());
    // The end record is put together by hand. The central records take 46 + 5 + 9 + 9 = 69 and 46
    // + 5 = 51 bytes, 120 in total, and start at 56 + 40 = 96.
    bytes += central.str() + "PK\x05\x06" + std::string (4, '\0') + test::uint16Bytes (2) + test::uint16Bytes (2)
        + test::uint32Bytes (static_cast<std::uint32_t> (central.str().size())) + test::uint32Bytes (centralStart)
        + test::uint16Bytes (0);

    const auto archive = test::readArchive (bytes);
    EXPECT_EQ (archive.datas, (std::map<std::string, std::string>{{"s.txt", stored}, {"d.txt", deflated}}));
    ASSERT_EQ (archive.directories.size(), 2u);
    EXPECT_EQ (archive.directories[0], first);
    EXPECT_EQ (archive.directories[1], second);
}

TEST (ZipFileRead, EndRecordOffsetThatDisagreesIsLoggedAndTheWalkWins)
{
    auto bytes = test::bytesOf (test::archiveWith ({{"a.txt", "hello"}}));
    // The end record of this archive starts at 91, and its field at 16 gives the start of the
    // central directory, really 40. The false 12345 is logged, yet the entry is still found.
    test::putUInt32 (bytes, 91 + 16, 12345);

    LogCapture log;
    const auto archive = test::readArchive (bytes);
    EXPECT_EQ (archive.datas.at ("a.txt"), "hello");
    EXPECT_TRUE (log.Contains ("common", "error", "the position of the central directory computed by parsing the file and the one "
                                                  "using the end central dir are different"));
}

TEST (ZipFileRead, DuplicateNamesKeepTheFirstEntrysBytes)
{
    auto archive = test::archiveWith ({{"a.txt", "first"}, {"b.txt", "other"}});
    // Rename the second entry in both its headers, the way a careless tool
    // could write two entries of one name.
    auto bytes = test::bytesOf (archive);
    // The name must change in the local header, here at 70, and in the central record, below at
    // 177, or the two would disagree and the read would throw. Both names have five bytes, so
    // nothing shifts.
    bytes.replace (40 + 30, 5, "a.txt");
    bytes.replace (80 + 46 + 5 + 46, 5, "a.txt");

    const auto read = test::readArchive (bytes);
    // Both records survive, but datas has one slot per name and keeps the first bytes.
    EXPECT_EQ (read.directories.size(), 2u);
    EXPECT_EQ (read.datas, (std::map<std::string, std::string>{{"a.txt", "first"}}));
}

TEST (ZipFileRead, EntryNamesComeBackAsTheyAreAndNothingIsWrittenFromThem)
{
    // This is where the name would lead if it were opened relative to the working directory. A
    // leftover file is removed first so that it cannot fail the check.
    const auto probe = std::filesystem::current_path().parent_path() / "evil.txt";
    std::filesystem::remove (probe);

    const auto read = test::readArchive (test::bytesOf (test::archiveWith ({{"../evil.txt", "payload"}, {"/etc/evil", "x"}})));
    EXPECT_EQ (read.datas.at ("../evil.txt"), "payload");
    EXPECT_EQ (read.datas.at ("/etc/evil"), "x");
    EXPECT_FALSE (std::filesystem::exists (probe));
}

TEST (ZipFileRead, CentralRecordAndLocalDataCanBeReadOnTheirOwn)
{
    const auto written = test::archiveWith ({{"a.txt", "hello"}});
    std::istringstream in (test::bytesOf (written), std::ios::binary);

    in.seekg (40);
    ZipDirectory record;
    record << in;
    EXPECT_EQ (record, written.directories[0]);
    // The stream ends up directly behind the record, at 40 + 46 + 5 = 91, so records can be read
    // one after another.
    EXPECT_EQ (in.tellg(), 91);

    // The position is deliberately wrong: the data must be found through the record's offset, not
    // through where the stream stands.
    in.seekg (100);
    EXPECT_EQ (LoadLocalRecordData (record, in), "hello");
}

TEST (ZipFileRead, CentralRecordWithAWrongSignatureOrCutShortThrows)
{
    const auto bytes = test::bytesOf (test::archiveWith ({{"a.txt", "hello"}}));

    std::istringstream atData (bytes, std::ios::binary);
    // Offset 35 is the start of the data, and \"hell\" read as a little-endian number is
    // 0x6C6C6568, the 1819043176 of the message.
    atData.seekg (35);
    ZipDirectory record;
    try
    {
        record << atData;
        FAIL() << "no exception";
    }
    catch (const CException& e)
    {
        EXPECT_STREQ (e.what(), "incorrect file format, signature of dir central in zip file is 1819043176"
                                "(ziptool/src/ZipFile::Line 350)");
    }

    // The record starts at 40, so 20 of its 46 fixed bytes are left. The same record object has
    // been through both failed reads and must still equal a default one.
    std::istringstream cut (bytes.substr (0, 60), std::ios::binary);
    cut.seekg (40);
    EXPECT_THROW (record << cut, CException);
    EXPECT_EQ (record, ZipDirectory{}) << "a record cut short is not half filled";
}

} // namespace
} // namespace Quorvel::zip
