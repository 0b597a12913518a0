/*
 * Sends presets through Export and Import and checks the archive, the log and the files on disk.
 * Each archive entry is named after pack and name, as in "Keys/Warm", and that path decides
 * duplicates, import order and which presets are refused. Export signals failure by returning
 * false. Import returns an empty list when the path is not a regular file, and throws when an
 * archive's contents cannot be read. Tests that list the folder at the end also show that no
 * temporary file stays behind.
 */
#include "PresetExchange/PresetExchangeTestSupport.h"
#include "PresetExchange/PresetExchange.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

using namespace Quorvel;
using namespace Quorvel::JuceQuorvelLib;
using namespace Quorvel::JuceQuorvelLib::PresetTestSupport;
using namespace Quorvel::JuceQuorvelLib::PresetExchangeTestSupport;

namespace
{
class PresetExchangeTest : public LoggingFixture
{
protected:
    // gtest builds a new fixture object for each test, so an out.zip from one test is not seen by
    // the next.
    TemporaryFolder mFolder;
};

TEST_F (PresetExchangeTest, ExportKeepsFirstOfEachEntryAndImportReadsThemBackInNameOrder)
{
    const PresetData warm = makePreset ("Keys", "Warm", 0.25f);
    const PresetData deep = makePreset ("Bass", "Deep", 0.5f, kInstrumentPellane);
    // Shares pack and name with warm, so both map to "Keys/Warm". The first one, with 0.25, is
    // kept and the 0.75 is dropped.
    const PresetData warmAgain = makePreset ("Keys", "Warm", 0.75f);
    const std::string path = mFolder.file ("out.zip");

    ASSERT_TRUE (Export (path, {warm, deep, warmAgain}));

    const zip::ZipFile archive = readArchive (path);
    ASSERT_EQ (archive.directories.size(), 2u);
    EXPECT_EQ (archive.directories[0].fileName, "Keys/Warm");
    EXPECT_EQ (archive.directories[1].fileName, "Bass/Deep");
    EXPECT_EQ (archive.datas.at ("Keys/Warm"), presetText (warm));
    EXPECT_EQ (archive.datas.at ("Bass/Deep"), presetText (deep));

    const std::vector<PresetData> imported = Import (path);
    ASSERT_EQ (imported.size(), 2u);
    // The archive holds Keys/Warm first, as exported, but Import sorts by entry name and so
    // Bass/Deep comes back first.
    EXPECT_EQ (imported[0], deep);
    EXPECT_EQ (imported[1], warm);

    // Only the archive is left in the folder: no temporary file stays behind.
    EXPECT_EQ (allFiles (mFolder.path()), std::vector<std::string>{"out.zip"});
}

TEST_F (PresetExchangeTest, ExportOverAnExistingFileReplacesItOnlyOnSuccess)
{
    const std::string path = mFolder.file ("out.zip");
    // The old content is not a zip archive, so reading one entry back below proves that the file
    // was really replaced.
    writeWholeFile (path, "old archive");

    ASSERT_TRUE (Export (path, {makePreset ("Keys", "Warm")}));

    EXPECT_TRUE (mSink.Contains ("This file is already existing, delete it before exporting: " + path));
    EXPECT_EQ (readArchive (path).datas.size(), 1u);
}

TEST_F (PresetExchangeTest, FailedExportLeavesTheOldFileAndNoTemporaryFile)
{
    struct Case
    {
        const char* label;
        std::vector<PresetData> presets;
    };
    // Pack and name become an entry path, so parts that would change that path make the export
    // fail. In the first case a good preset precedes the bad one, showing that one bad preset
    // fails the whole export. The NUL case passes the length 3 because a plain C string would end
    // at the NUL and give just "a".
    const std::vector<Case> cases{
        {"pack is ..", {makePreset ("Keys", "Warm"), makePreset ("..", "Escape")}},
        {"name holds a slash", {makePreset ("Keys", "a/b")}},
        {"name holds a backslash", {makePreset ("Keys", "a\\b")}},
        {"empty pack", {makePreset ("", "Warm")}},
        {"name is .", {makePreset ("Keys", ".")}},
        {"name holds NUL", {makePreset ("Keys", std::string ("a\0b", 3))}},
    };

    for (const auto& test : cases)
    {
        SCOPED_TRACE (test.label);
        const std::string path = mFolder.file ("out.zip");
        writeWholeFile (path, "old archive");

        EXPECT_FALSE (Export (path, test.presets));

        EXPECT_EQ (readWholeFile (path), "old archive");
        EXPECT_EQ (allFiles (mFolder.path()), std::vector<std::string>{"out.zip"});
    }
}

TEST_F (PresetExchangeTest, ExportToAPlaceThatCannotHoldTheFileFails)
{
    const std::vector<PresetData> presets{makePreset ("Keys", "Warm")};

    // Export does not create the missing parent folder.
    EXPECT_FALSE (Export (mFolder.file ("missing/out.zip"), presets));

    // A folder in the way is neither removed nor replaced.
    std::filesystem::create_directories (mFolder.file ("taken/inside"));
    EXPECT_FALSE (Export (mFolder.file ("taken"), presets));
    EXPECT_TRUE (std::filesystem::is_directory (mFolder.file ("taken/inside")));
    // The folders still exist at this point, so the empty list means that allFiles reports files
    // only and that neither attempt left one.
    EXPECT_EQ (allFiles (mFolder.path()), std::vector<std::string>{});
}

TEST_F (PresetExchangeTest, ProductSingleTravelsAsItsFirstSlotUnderTheProductName)
{
    const PresetData single = makePreset ("Keys", "Warm", 0.3f);
    PresetData product = single;
    ASSERT_TRUE (PresetData::ConvertPresetToTonefieldSlot (product, 1, PresetDataId::Single));
    product.id.pack = "Products";
    product.id.name = "Stage";

    // Copied while product is still in slot form, so the two differ only in mode and name.
    PresetData multi = product;
    multi.id.mode = PresetDataId::Multi;
    multi.id.name = "Stage Multi";

    const std::string path = mFolder.file ("out.zip");
    ASSERT_TRUE (Export (path, {product, multi}));

    // The expected entry comes from converting slot 1 back after the renaming, so it holds the
    // single's sound under "Products/Stage". The multi is stored unconverted.
    PresetData expected = product;
    ASSERT_TRUE (PresetData::ConvertTonefieldSlotToPluginSingle (expected, 1));

    const zip::ZipFile archive = readArchive (path);
    EXPECT_EQ (archive.datas.at ("Products/Stage"), presetText (expected));
    EXPECT_EQ (archive.datas.at ("Products/Stage Multi"), presetText (multi));
    EXPECT_EQ (expected.id.instrument, kInstrumentCorvasse);
}

TEST_F (PresetExchangeTest, ImportOfAnythingButARegularFileGivesAnEmptyList)
{
    std::filesystem::create_directories (mFolder.file ("folder"));

    // A folder and a missing path are treated alike: a log line and an empty list, with no
    // exception.
    for (const std::string& path : {mFolder.file ("folder"), mFolder.file ("missing.zip")})
    {
        mSink.Clear();
        EXPECT_TRUE (Import (path).empty()) << path;
        EXPECT_TRUE (mSink.Contains ("can only import regular files : " + path)) << path;
    }
}

TEST_F (PresetExchangeTest, UnreadableArchivesAreReportedWithoutACrash)
{
    const std::string valid = archiveBytes ({{"Keys/Warm", presetText (makePreset ("Keys", "Warm"))}});

    std::string hugeSize = valid;
    // Stored sizes of the one entry: local header offsets 18 and 22, central record 20 and 24.
    const std::size_t central = 30 + 9 + presetText (makePreset ("Keys", "Warm")).size();
    // The central record starts after the 30 byte local header, the 9 characters of "Keys/Warm"
    // and the data, which holds only while the entry is stored uncompressed. Compressed and
    // uncompressed size are changed in both places, so the two headers agree on the false value.
    for (std::size_t offset : {std::size_t{18}, std::size_t{22}, central + 20, central + 24})
        putLittleEndian32 (hugeSize, offset, 0xFFFFFFFFu);

    // Where mustThrow is false, the test accepts either an exception or a normal return, as long
    // as nothing is imported.
    struct Case
    {
        const char* label;
        std::string bytes;
        bool mustThrow;
    };
    // Cutting the archive in half removes the directory at its end. The last case puts a good
    // entry before the bad one, so a partly filled list would be noticed.
    const std::vector<Case> cases{
        {"empty file", "", false},
        {"four bytes of garbage", "abcd", false},
        {"truncated archive", valid.substr (0, valid.size() / 2), true},
        {"4 GiB size fields", hugeSize, true},
        {"entry that is not a preset", archiveBytes ({{"Keys/Warm", "hello"}}), true},
        {"one good entry and one bad", archiveBytes ({{"A/x", presetText (makePreset ("A", "x"))}, {"B/y", "22 serialization::archive 99"}}), true},
    };

    for (const auto& test : cases)
    {
        SCOPED_TRACE (test.label);
        const std::string path = mFolder.file ("hostile.zip");
        writeWholeFile (path, test.bytes);
        // Cleared for each case, so an earlier case's message cannot satisfy the log check.
        mSink.Clear();

        bool threw = false;
        std::vector<PresetData> imported;
        try
        {
            imported = Import (path);
        }
        catch (const std::exception&)
        {
            threw = true;
        }

        EXPECT_TRUE (imported.empty());
        if (test.mustThrow)
        {
            EXPECT_TRUE (threw);
            EXPECT_TRUE (mSink.Contains ("Import : could not read"));
        }
    }
}

} // namespace
