/*
 * Damages small archives in memory and checks that reading them ends in the expected CException
 * without a large allocation. The usual path starts from an archive made by the test helpers,
 * patches bytes at fixed offsets or builds contradicting records, and hands the result to
 * readExpectingError, which reads it under an allocation counter and returns the exception text
 * for matching. The patched offsets rest on the exact layout of twoEntryArchive, so its names and
 * contents cannot change length without moving them. Later tests cut the archive at each length,
 * call LoadLocalRecordData directly and apply repeatable random damage.
 */
#include "TestSupport/AllocationCounter.h"
#include "TestSupport/LogCapture.h"
#include "ZipTestSupport.h"

#include "CException.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <random>

namespace Quorvel::zip
{
namespace
{
using TestSupport::LogCapture;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// No hostile archive may cost more than a small multiple of its own size.
constexpr std::size_t kAllocationLimit = 1 << 20;

// Two entries: a.txt's local entry at 0, b.txt's at 40, the central records at
// 80 and 131, the end record at 182; 204 bytes.
std::string twoEntryArchive()
{
    return test::bytesOf (test::archiveWith ({{"a.txt", "hello"}, {"b.txt", "world"}}));
}

// A central record here takes 46 fixed bytes plus a 5-byte name, so the second one starts at 80 +
// 51 = 131 and the end record at 131 + 51 = 182.
constexpr std::size_t kCentralB = 131;
constexpr std::size_t kEnd = 182;

/** Reads bytes expecting a CException whose text holds expected; answers the text. */
std::string readExpectingError (const std::string& bytes, const std::string& label)
{
    // The counter is created before the read and asked after it, so allocations made on the way to
    // the exception count as well.
    TestSupport::AllocationCounter probe;
    std::string text;
    try
    {
        test::readArchive (bytes);
        // ADD_FAILURE records the failure and goes on, which a function returning a value needs;
        // FAIL would return without one. The text then stays empty, so the caller's match fails
        // too.
        ADD_FAILURE() << label << ": no exception";
    }
    catch (const CException& e)
    {
        text = e.what();
    }
    EXPECT_LT (probe.largest(), kAllocationLimit) << label;
    return text;
}

TEST (ZipFileHostile, DamagedFieldsEndInTheirError)
{
    struct Case
    {
        const char* label;
        std::function<void (std::string&)> spoil;
        std::string expected;
    };
    // The messages print signatures in decimal: 0x12345678 appears as 305419896. A local offset of
    // 1 reads the bytes 4B 03 04 00 from inside the first header, little-endian 0x0004034B, which
    // is 262987. In the CRC case, offset 36 is the second data byte of a.txt (30 header bytes, 5
    // name bytes, then 'h' at 35), so 'e' becomes 'E' while both headers still agree with each
    // other.
    const Case cases[] = {
        {"end record on disk 1", [] (std::string& b)
         { test::putUInt16 (b, kEnd + 4, 1); },
         "We dont support more than one disk, this disk id is 1the central dir records start on disk 0"
         "(ziptool/src/ZipFile::Line 215)"},
        {"central directory on disk 2", [] (std::string& b)
         { test::putUInt16 (b, kEnd + 6, 2); },
         "We dont support more than one disk, this disk id is 0the central dir records start on disk 2"
         "(ziptool/src/ZipFile::Line 215)"},
        {"record counts differ", [] (std::string& b)
         { test::putUInt16 (b, kEnd + 8, 1); },
         "We dont support more than one disk, this disk id is (ziptool/src/ZipFile::Line 227)"},
        {"unknown signature among central records", [] (std::string& b)
         { test::putUInt32 (b, kCentralB, 0x12345678); },
         "incorrect file format, signature of end dir central in zip file is 305419896(ziptool/src/ZipFile::Line 201)"},
        {"record count larger than the file",
         [] (std::string& b)
         {
             // Both counts are raised together, because unequal counts end in the different error
             // of an earlier case. With 65535 records promised and two present, the third read
             // meets the end record, whose signature 0x06054B50 is the 101010256 in the message.
             test::putUInt16 (b, kEnd + 8, 0xFFFF);
             test::putUInt16 (b, kEnd + 10, 0xFFFF);
         },
         "incorrect file format, signature of dir central in zip file is 101010256(ziptool/src/ZipFile::Line 350)"},
        {"local offset points into a header", [] (std::string& b)
         { test::putUInt32 (b, kCentralB + 42, 1); },
         "incorrect file format, signature of local header in zip file is 262987(ziptool/src/ZipFile::Line 274)"},
        {"local header disagrees with its record", [] (std::string& b)
         { test::putUInt16 (b, 40 + 8, 8); },
         "incorrect local header always <local value>[<directory value>]\n"},
        {"local offset past the end", [] (std::string& b)
         { test::putUInt32 (b, kCentralB + 42, 100000); },
         "the local header of b.txt at offset 100000 lies outside the zip file(ziptool/src/ZipFile::Line 420)"},
        {"huge size in a local header", [] (std::string& b)
         { test::putUInt32 (b, 40 + 18, 0xFFFFFFF0); },
         "the zip file ends inside a local entry at offset 70(ziptool/src/ZipFile::Line 410)"},
        {"4 GiB sizes in both headers",
         [] (std::string& b)
         {
             // 58 and 62 are the compressed and uncompressed sizes in b.txt's local header (40 +
             // 18 and 40 + 22), followed by the same two fields in its central record. Changing
             // all four keeps the headers in agreement, so the mismatch error cannot hide the size
             // check.
             for (const std::size_t at : {std::size_t{58}, std::size_t{62}, kCentralB + 20, kCentralB + 24})
                 test::putUInt32 (b, at, 0xFFFFFFFF);
         },
         "the zip file ends inside a local entry"},
        {"name length past the end in a central record", [] (std::string& b)
         { test::putUInt16 (b, kCentralB + 28, 0xFFFF); },
         "the zip file ends inside a central directory record"},
        {"stored bytes that do not match their CRC", [] (std::string& b)
         { b[36] ^= 0x20; },
         "incorrect file format, the crc32 of a.txt in zip file is"},
    };

    for (const auto& c : cases)
    {
        // Each case damages its own new copy, so damage does not add up from one case to the next.
        auto bytes = twoEntryArchive();
        c.spoil (bytes);
        LogCapture log;
        const auto text = readExpectingError (bytes, c.label);
        // A substring is enough because several cases give only the beginning or the middle of
        // their message.
        EXPECT_THAT (text, HasSubstr (c.expected)) << c.label;
        // The source position in parentheses is cut off before the log is searched; the part in
        // front of the first parenthesis has to appear there.
        EXPECT_TRUE (log.Contains ("common", "error", text.substr (0, text.find ('(')))) << c.label << ": the error is logged too";
    }
}

TEST (ZipFileHostile, LocalHeaderMismatchListsEveryComparedField)
{
    auto bytes = twoEntryArchive();
    // Offset 14 of the local header at 40 is its CRC. 0x01020304 is printed as 16909060, with the
    // untouched central value in brackets behind it.
    test::putUInt32 (bytes, 40 + 14, 0x01020304);
    const auto worldCrc = std::to_string (crc32 (0, "world", 5));

    // The whole text is compared, including the run of 284 spaces and the fields that agree, so
    // any change to the wording or spacing of the message fails here.
    EXPECT_EQ (readExpectingError (bytes, "crc"),
               "incorrect local header always <local value>[<directory value>]\n" + std::string (284, ' ')
                   + "crc32, compressedsize, uncompressed, compressmethod, filename \n16909060[" + worldCrc
                   + "]\n5[5]\n5[5]\n0[0]\nb.txt[b.txt]\n(ziptool/src/ZipFile::Line 328)");
}

TEST (ZipFileHostile, EntriesThatShareBytesAreRefused)
{
    struct Case
    {
        const char* label;
        std::function<ZipFile()> build;
        const char* expected;
    };
    const Case cases[] = {
        {"two records on one local entry",
         []
         {
             auto z = test::archiveWith ({{"a.txt", "hello"}});
             // The copied record keeps offset 0, so both records claim the same local entry.
             z.directories.push_back (z.directories[0]);
             return z;
         },
         "the local entry of a.txt at offset 0 overlaps another entry"},
        {"an entry hidden inside another's bytes",
         []
         {
             // The hidden entry is complete and has a matching CRC, so its position is the thing
             // left to object to. It takes 30 + 5 + 3 = 38 bytes.
             const auto hidden = test::localHeader ("b.txt", "", 0, crc32 (0, "xyz", 3), 3, 3) + "xyz";
             auto z = test::archiveWith ({{"a.txt", hidden}});
             ZipDirectory b;
             b.fileName = "b.txt";
             b.crc = crc32 (0, "xyz", 3);
             b.compressedSize = b.uncompressedSize = 3;
             // The data of a.txt starts at 30 + 5 = 35, exactly where the hidden header begins.
             // Bytes 35 to 73 therefore belong to both entries.
             b.localHeaderOffset = 35;
             // The writer looks up the bytes of each record by name and throws when they are
             // missing, so b.txt needs an entry in datas too.
             z.datas.emplace ("b.txt", "xyz");
             z.directories.push_back (b);
             return z;
         },
         "the local entry of b.txt at offset 35 overlaps another entry"},
        {"an entry inside the central directory",
         []
         {
             auto z = test::archiveWith ({{"a.txt", "hello"}});
             auto& a = z.directories[0];
             a.fileComment = test::localHeader ("a.txt", "", 0, a.crc, 5, 5) + "hello";
             // The central record starts at 40 and its comment follows 46 fixed bytes and the
             // 5-byte name, which puts the local header inside the comment at 91. That header
             // matches its record in name, CRC and sizes.
             a.localHeaderOffset = 40 + 46 + 5;
             return z;
         },
         "the local entry of a.txt at offset 91 runs into the central directory"},
    };

    for (const auto& c : cases)
        EXPECT_THAT (readExpectingError (test::bytesOf (c.build()), c.label), HasSubstr (c.expected)) << c.label;
}

TEST (ZipFileHostile, EveryTruncationFailsCleanly)
{
    const auto whole = twoEntryArchive();
    for (std::size_t length = 0; length < whole.size(); ++length)
    {
        const auto label = "length " + std::to_string (length);
        // Below four bytes there is no complete signature, so the reader logs a warning and
        // returns an empty archive. From four bytes on the first local signature is present, and
        // the cut has to be reported as an exception.
        if (length < 4)
        {
            LogCapture log;
            EXPECT_TRUE (test::readArchive (whole.substr (0, length)).datas.empty()) << label;
            EXPECT_TRUE (log.Contains ("common", "warning", "there is no data in this zip, or it is corrupted")) << label;
        }
        else
        {
            EXPECT_THAT (readExpectingError (whole.substr (0, length), label), StartsWith ("incorrect file format")) << label;
        }
    }
}

TEST (ZipFileHostile, DataDescriptorArchivesAreRefused)
{
    // Sizes and CRC after the bytes, zeros in the local header, as a streaming
    // writer leaves them.
    const auto crc = crc32 (0, "hello", 5);
    std::string bytes = test::localHeader ("a.txt", "", 0, 0, 0, 0) + "hello" + test::uint32Bytes (0x08074B50)
        + test::uint32Bytes (crc) + test::uint32Bytes (5) + test::uint32Bytes (5);
    // Offset 6 holds the flags of the local header. Bit 3, value 8, announces a data descriptor
    // and is set in the central record as well, so the two agree.
    test::putUInt16 (bytes, 6, 8);
    ZipDirectory record;
    record.flags = 8;
    record.crc = crc;
    record.compressedSize = record.uncompressedSize = 5;
    record.fileName = "a.txt";
    std::ostringstream central (std::ios::binary);
    central << record;
    const auto centralStart = static_cast<std::uint32_t> (bytes.size());
    // The single record is 46 + 5 = 51 bytes long and starts behind the 40-byte local entry and
    // its 16-byte descriptor, at 56.
    bytes += central.str() + "PK\x05\x06" + std::string (4, '\0') + test::uint16Bytes (1) + test::uint16Bytes (1)
        + test::uint32Bytes (51) + test::uint32Bytes (centralStart) + test::uint16Bytes (0);

    EXPECT_THAT (readExpectingError (bytes, "data descriptor"), StartsWith ("incorrect file format"));
}

TEST (ZipFileHostile, LoadLocalRecordDataNeverAllocatesFromALyingSize)
{
    auto bytes = twoEntryArchive();
    // Offsets 18 and 22 are the two sizes in a.txt's header. The record passed in gets the same
    // values below, so header and record agree and the read has to stop at the real end of the
    // stream.
    test::putUInt32 (bytes, 18, 0xFFFFFFFF);
    test::putUInt32 (bytes, 22, 0xFFFFFFFF);
    auto record = test::archiveWith ({{"a.txt", "hello"}}).directories[0];
    record.compressedSize = record.uncompressedSize = 0xFFFFFFFF;

    std::istringstream in (bytes, std::ios::binary);
    TestSupport::AllocationCounter probe;
    try
    {
        LoadLocalRecordData (record, in);
        FAIL() << "no exception";
    }
    catch (const CException& e)
    {
        EXPECT_THAT (e.what(), HasSubstr ("the zip file ends inside the data of a local entry at offset 35"));
    }
    EXPECT_LT (probe.largest(), kAllocationLimit);
}

TEST (ZipFileHostile, RandomDamageEitherReadsOrThrowsTheArchiveError)
{
    const auto whole = test::bytesOf (test::archiveWith ({{"a.txt", "hello"}, {"dir/b.bin", std::string (300, '\x07')}, {"c", ""}}));
    // A fixed seed makes mt19937 give the same sequence on each run. The generator is not
    // restarted per round, so repeating a reported round means running the ones before it as well.
    const unsigned seed = 20261217;
    std::mt19937 random (seed);

    for (int round = 0; round < 3000; ++round)
    {
        auto bytes = whole;
        // One to four bytes are overwritten. A draw may hit the same position twice or store the
        // value already there, so a round can leave the archive readable, and a normal return is
        // accepted.
        const int flips = 1 + static_cast<int> (random() % 4);
        for (int i = 0; i < flips; ++i)
            bytes[random() % bytes.size()] = static_cast<char> (random());

        TestSupport::AllocationCounter probe;
        // CException is the one type caught; anything else escapes and fails the test.
        try
        {
            test::readArchive (bytes);
        }
        catch (const CException&)
        {
        }
        ASSERT_LT (probe.largest(), kAllocationLimit) << "seed " << seed << " round " << round;
    }
}

} // namespace
} // namespace Quorvel::zip
