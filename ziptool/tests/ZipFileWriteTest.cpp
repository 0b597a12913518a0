/*
 * Checks how entries are added to a ZipFile and how the archive is written out. AddFile answers
 * problems with false and a logged warning, and the tests verify that the archive stays as it was.
 * The stream operator instead throws a CException when the archive contradicts itself or exceeds
 * the format's fields, and sets failbit when the stream cannot be positioned. Two special stream
 * buffers imitate sources that cannot be measured or that claim more bytes than they deliver.
 * Expected offsets and sizes come from 30-byte local headers, 46-byte central records and a
 * 22-byte end record.
 */
#include "TestSupport/LogCapture.h"
#include "ZipTestSupport.h"

#include "CException.h"

#include <gtest/gtest.h>

#include <ctime>
#include <sstream>

namespace Quorvel::zip
{
namespace
{
using TestSupport::LogCapture;

// Tokens are split at white space, so the hex text can be grouped freely, but each byte must stand
// as a token of its own: \"4B\" gives one byte, while \"504B\" would be cut down to its low byte.
std::string fromHex (const std::string& hex)
{
    std::string bytes;
    std::istringstream in (hex);
    std::string token;
    while (in >> token)
        bytes.push_back (static_cast<char> (std::stoi (token, nullptr, 16)));
    return bytes;
}

/** A stream buffer whose size cannot be measured: it refuses to seek. */
class UnseekableBuffer : public std::stringbuf
{
public:
    explicit UnseekableBuffer (const std::string& text)
        : std::stringbuf (text)
    {
    }

protected:
    // An offset of -1 is the standard library's sign for a failed seek. Both functions are
    // overridden because asking for a position goes through seekoff and moving to an absolute one
    // through seekpos.
    pos_type seekoff (off_type, std::ios_base::seekdir, std::ios_base::openmode) override { return pos_type (off_type (-1)); }
    pos_type seekpos (pos_type, std::ios_base::openmode) override { return pos_type (off_type (-1)); }
};

/** A stream buffer that claims a size but delivers only what it holds, as a
    file shrinking under us or a lying device would. */
class ClaimingBuffer : public std::stringbuf
{
public:
    ClaimingBuffer (const std::string& text, std::streamoff claimedSize)
        : std::stringbuf (text)
        , mClaimed (claimedSize)
    {
    }

protected:
    pos_type seekoff (off_type offset, std::ios_base::seekdir dir, std::ios_base::openmode mode) override
    {
        // Just the question for the end is answered with the claimed size, and the real position
        // does not move. Other seeks reach the real buffer, so the content can still be read from
        // its start.
        if (dir == std::ios_base::end && offset == 0)
            return pos_type (mClaimed);
        return std::stringbuf::seekoff (offset, dir, mode);
    }

private:
    std::streamoff mClaimed;
};

TEST (ZipFileWrite, OneEntryArchiveIsTheKnown113Bytes)
{
    const auto archive = test::archiveWith ({{"a.txt", "hello"}});
    ASSERT_EQ (archive.directories.size(), 1u);
    const auto& record = archive.directories[0];

    // The parts add up to 30 + 5 + 5 = 40 bytes for the local entry, 51 for the central record and
    // 22 for the end record, 113 together. The time and date bytes are placeholders.
    auto expected = fromHex (
        // local header and name, then the data
        "50 4B 03 04  00 00  00 00  00 00  00 00 00 00  86 A6 10 36  05 00 00 00  05 00 00 00  05 00  00 00 "
        "61 2E 74 78 74  68 65 6C 6C 6F "
        // central record at 40
        "50 4B 01 02  00 00  00 00  00 00  00 00  00 00 00 00  86 A6 10 36  05 00 00 00  05 00 00 00 "
        "05 00  00 00  00 00  00 00  00 00  00 00 00 00  00 00 00 00  61 2E 74 78 74 "
        // end record at 91: 1 record, size 51, offset 40
        "50 4B 05 06  00 00  00 00  01 00  01 00  33 00 00 00  28 00 00 00  00 00");
    ASSERT_EQ (expected.size(), 113u);
    // The record is stamped with the current time, so the placeholders are replaced before
    // comparing. The time is at 10 in the local header and at 40 + 12 = 52 in the central one,
    // with the date two bytes later.
    for (const std::size_t at : {10u, 52u})
    {
        test::putUInt16 (expected, at, record.modificationTime);
        test::putUInt16 (expected, at + 2, record.modificationDate);
    }

    const auto written = test::bytesOf (archive);
    EXPECT_EQ (written, expected);

    const auto read = test::readArchive (written);
    ASSERT_EQ (read.directories.size(), 1u);
    EXPECT_EQ (read.directories[0], record);
    EXPECT_EQ (read.datas, (std::map<std::string, std::string>{{"a.txt", "hello"}}));
}

TEST (ZipFileWrite, RecordIsStampedWithTheLocalTimeOfAdding)
{
    // Hours, minutes and half seconds are packed into 16 bits: 13:05:42 gives 13 * 2048 + 5 * 32 +
    // 21 = 26805. tm_year counts from 1900 and the format from 1980, hence the 80; tm_mon starts
    // at 0, hence the added 1.
    const auto dosStamp = [] (std::time_t when)
    {
        std::tm t{};
        localtime_r (&when, &t);
        return std::make_pair (static_cast<std::uint16_t> (t.tm_hour * 2048 + t.tm_min * 32 + t.tm_sec / 2),
                               static_cast<std::uint16_t> ((t.tm_year - 80) * 512 + (t.tm_mon + 1) * 32 + t.tm_mday));
    };

    // The clock may tick while the entry is added, so a stamp is taken on either side and a match
    // with one of them is enough.
    const auto before = dosStamp (std::time (nullptr));
    const auto archive = test::archiveWith ({{"a.txt", "hello"}});
    const auto after = dosStamp (std::time (nullptr));

    const auto& record = archive.directories.at (0);
    const auto stamp = std::make_pair (record.modificationTime, record.modificationDate);
    EXPECT_TRUE (stamp == before || stamp == after);

    EXPECT_EQ (record.versionMadeBy, 0);
    EXPECT_EQ (record.versionNeeded, 0);
    EXPECT_EQ (record.flags, 0);
    EXPECT_EQ (record.compressionMethod, 0);
    EXPECT_EQ (record.externalAttributes, 0u);
    EXPECT_TRUE (record.extraField.empty() && record.fileComment.empty());
}

TEST (ZipFileWrite, OffsetsFollowOneAnotherWithoutGaps)
{
    // The second content has the explicit length 3 because it starts with a zero byte, which would
    // otherwise make it empty.
    const auto archive = test::archiveWith ({{"a.txt", "hello"}, {"dir/b.bin", std::string ("\0\xff\x01", 3)}, {"empty", ""}});

    ASSERT_EQ (archive.directories.size(), 3u);
    EXPECT_EQ (archive.directories[0].localHeaderOffset, 0u);
    // Each offset is the previous one plus header, name and content, so the second entry starts at
    // 40 and the third at 82.
    EXPECT_EQ (archive.directories[1].localHeaderOffset, 30u + 5 + 5);
    EXPECT_EQ (archive.directories[2].localHeaderOffset, 40u + 30 + 9 + 3);
}

TEST (ZipFileWrite, EmptyArchiveIsTheEndRecordAlone)
{
    const auto written = test::bytesOf (ZipFile{});
    EXPECT_EQ (written, fromHex ("50 4B 05 06 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"));

    LogCapture log;
    // An archive without entries has no local header at its start, so reading it back gives the
    // same warning as a stream that is no archive.
    const auto read = test::readArchive (written);
    EXPECT_TRUE (read.datas.empty() && read.directories.empty());
    EXPECT_TRUE (log.Contains ("common", "warning", "there is no data in this zip, or it is corrupted"));
}

TEST (ZipFileWrite, AddingANameTwiceKeepsTheFirstContent)
{
    auto archive = test::archiveWith ({{"a.txt", "hello"}});

    LogCapture log;
    std::istringstream other ("other", std::ios::binary);
    EXPECT_FALSE (archive.AddFile ("a.txt", other));
    EXPECT_TRUE (log.Contains ("common", "warning", "This file a.txt is already in the ZipFile"));
    EXPECT_EQ (archive.datas.at ("a.txt"), "hello");
    EXPECT_EQ (archive.directories.size(), 1u);
}

TEST (ZipFileWrite, AddFileTakesTheWholeStreamFromItsFirstByte)
{
    std::istringstream in ("0123456789", std::ios::binary);
    // The stream stands in the middle and is marked as ended, yet all ten bytes must arrive. The
    // order matters: seekg clears eofbit, so setting the flag first would lose it.
    in.seekg (6);
    in.setstate (std::ios::eofbit);

    ZipFile archive;
    ASSERT_TRUE (archive.AddFile ("digits", in));
    EXPECT_EQ (archive.datas.at ("digits"), "0123456789");
    EXPECT_EQ (archive.directories.at (0).uncompressedSize, 10u);
    EXPECT_TRUE (in.eof()) << "the caller's stream flags are left alone";
}

TEST (ZipFileWrite, AddFileRefusesStreamsItCannotMeasureOrReadWhole)
{
    struct Case
    {
        const char* label;
        std::streambuf* buffer;
        const char* logged;
    };
    UnseekableBuffer unseekable ("content");
    ClaimingBuffer shortOfItsClaim ("only this", 1000);
    // The size is 5 * 1073741824 = 5368709120 bytes. The buffer really holds four, and the message
    // is about the 4 GiB limit, not about a short stream, so the claimed size is judged first.
    ClaimingBuffer over4GiB ("tiny", std::streamoff (5) << 30);
    // 4294967295 - 10 still fits a 32-bit field on its own; the entry's header and name push the
    // archive over the limit.
    ClaimingBuffer justUnder4GiB ("tiny", std::streamoff (0xFFFFFFFF) - 10);
    const Case cases[] = {
        {"unseekable", &unseekable, "the size of its stream cannot be measured"},
        {"no buffer", nullptr, "the size of its stream cannot be measured"},
        {"delivers less than it claims", &shortOfItsClaim, "its stream ended after 9 of 1000 bytes"},
        {"5 GiB", &over4GiB, "its 5368709120 bytes would make the ZipFile reach 4 GiB"},
        {"4 GiB once headers are counted", &justUnder4GiB, "its 4294967285 bytes would make the ZipFile reach 4 GiB"},
    };

    for (const auto& c : cases)
    {
        auto archive = test::archiveWith ({{"kept", "x"}});
        // The archive is written out before and after the refused call, so a change to its records
        // or bytes would be noticed, not just a new name.
        const auto before = test::bytesOf (archive);

        LogCapture log;
        std::istream in (c.buffer);
        EXPECT_FALSE (archive.AddFile ("new", in)) << c.label;
        EXPECT_TRUE (log.Contains ("common", "warning", std::string ("This file new cannot be added, ") + c.logged)) << c.label;
        EXPECT_EQ (archive.datas.count ("new"), 0u) << c.label;
        EXPECT_EQ (test::bytesOf (archive), before) << c.label;
    }
}

TEST (ZipFileWrite, AddFileRefusesAnEntryPastTheFormatsCountAndNameLimits)
{
    ZipFile archive;
    // The archive is filled directly to 65535 entries, the most a 16-bit count can hold, so the
    // next one has to be refused. Record and empty content are added in pairs, since a record
    // without bytes would be refused for a different reason.
    for (std::size_t i = 0; i < ZipFile::kMaxEntries; ++i)
    {
        ZipDirectory record;
        record.fileName = std::to_string (i);
        record.localHeaderOffset = static_cast<std::uint32_t> (i * (30 + record.fileName.size()));
        archive.datas.emplace (record.fileName, "");
        archive.directories.push_back (record);
    }

    LogCapture log;
    std::istringstream in ("x");
    EXPECT_FALSE (archive.AddFile ("one too many", in));
    EXPECT_TRUE (log.Contains ("common", "warning", "already holds 65535 entries"));
    EXPECT_EQ (archive.directories.size(), ZipFile::kMaxEntries);

    ZipFile small;
    EXPECT_FALSE (small.AddFile (std::string (65536, 'n'), in));
    EXPECT_TRUE (log.Contains ("common", "warning", "A file name of 65536 bytes is too long for the ZipFile"));
    // A name of 65535 bytes is the longest accepted, one less than the refused one above. The
    // stream can be used again because AddFile reads from its first byte.
    EXPECT_TRUE (small.AddFile (std::string (65535, 'n'), in));
}

TEST (ZipFileWrite, AddFileWithARecordMissingItsBytesChangesNothing)
{
    auto archive = test::archiveWith ({{"a.txt", "hello"}});
    // This leaves a record without its bytes. Adding a different file must then fail, and the
    // warning names the broken entry a.txt, not the new b.txt.
    archive.datas.erase ("a.txt");

    LogCapture log;
    std::istringstream in ("new");
    EXPECT_FALSE (archive.AddFile ("b.txt", in));
    EXPECT_TRUE (log.Contains ("common", "warning", "This file a.txt is in the directories entry but not in the data map"));
    EXPECT_TRUE (archive.datas.empty());
    EXPECT_EQ (archive.directories.size(), 1u);
}

TEST (ZipFileWrite, RecordWithoutBytesThrowsAfterWritingWhatCameBefore)
{
    auto archive = test::archiveWith ({{"a.txt", "hello"}, {"b.txt", "world"}});
    // The missing bytes come to light after the header of b.txt has gone out, so following this
    // exception the stream holds 40 + 35 = 75 bytes of an incomplete archive.
    archive.datas.erase ("b.txt");

    LogCapture log;
    std::ostringstream out (std::ios::binary);
    try
    {
        out << archive;
        FAIL() << "no exception";
    }
    catch (const CException& e)
    {
        EXPECT_STREQ (e.what(), "ZipFile is corrupted, a directory entry does not exist in datas(ziptool/src/ZipFile::Line 108)");
    }
    EXPECT_TRUE (log.Contains ("common", "error", "ZipFile is corrupted, a directory entry does not exist in datas"));
    // a.txt's header and bytes, then b.txt's header.
    EXPECT_EQ (out.str().size(), 40u + 35u);
}

TEST (ZipFileWrite, WriterRefusesWhatItsFieldsCannotHoldBeforeWritingAnything)
{
    struct Case
    {
        const char* label;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*spoil) (ZipFile&);
        const char* reason;
    };
    const Case cases[] = {
        {"65536 entries",
         [] (ZipFile& z)
         {
             // The archive already has one entry, so 65535 more make 65536, one too many. The
             // \"e\" in front of the number keeps the names distinct from a.txt and from one
             // another.
             for (std::size_t i = 0; i < ZipFile::kMaxEntries; ++i)
             {
                 ZipDirectory record;
                 record.fileName = "e" + std::to_string (i);
                 z.datas.emplace (record.fileName, "");
                 z.directories.push_back (record);
             }
         },
         "it holds 65536 entries"},
        {"long extra field", [] (ZipFile& z)
         { z.directories[0].extraField.assign (65536, 'x'); },
         "a name, extra field or comment is longer than 65535 bytes"},
        {"long comment", [] (ZipFile& z)
         { z.directories[0].fileComment.assign (70000, 'c'); },
         "a name, extra field or comment is longer than 65535 bytes"},
    };

    for (const auto& c : cases)
    {
        auto archive = test::archiveWith ({{"a.txt", "hello"}});
        c.spoil (archive);

        LogCapture log;
        std::ostringstream out (std::ios::binary);
        EXPECT_THROW (out << archive, CException) << c.label;
        // These limits are checked before the first byte goes out, unlike the missing bytes in the
        // test above, so the output is still empty.
        EXPECT_TRUE (out.str().empty()) << c.label;
        EXPECT_TRUE (log.Contains ("common", "error", std::string ("ZipFile is too large for the zip format, ") + c.reason)) << c.label;
    }
}

TEST (ZipFileWrite, StreamThatCannotBePositionedIsFailedAndEmpty)
{
    UnseekableBuffer buffer ("");
    std::ostream out (&buffer);
    // No exception is expected here: a stream that refuses to seek is reported through its own
    // failbit, so callers have to check the stream after writing.
    out << test::archiveWith ({{"a.txt", "hello"}});
    EXPECT_TRUE (out.fail());
    EXPECT_TRUE (buffer.str().empty());
}

TEST (ZipFileWrite, WriterStartsAtTheBeginningOfTheStream)
{
    std::stringstream out (std::string (200, '#'), std::ios::in | std::ios::out | std::ios::binary);
    // The position 150 must be ignored. The archive covers the first 113 of 200 bytes and the
    // remaining 87 stay, so writing over longer content does not shorten it.
    out.seekp (150);
    out << test::archiveWith ({{"a.txt", "hello"}});
    const auto bytes = out.str();
    EXPECT_EQ (bytes.substr (0, 4), "PK\x03\x04");
    EXPECT_EQ (bytes.substr (113), std::string (87, '#'));
}

} // namespace
} // namespace Quorvel::zip
