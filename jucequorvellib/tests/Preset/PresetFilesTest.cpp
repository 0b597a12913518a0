/*
 * Exercises presets on disk inside temporary folders: saving, reading back, repairing a moved
 * file, deleting, the side file that holds the favourite of a factory preset, and the helpers for
 * names, paths and the root folder. The instrument folder comes from rootFor, GetFilePath adds
 * User or Factory, pack and name, and tests check files and log lines against that path. Failures
 * are provoked with bad values, damaged text or a file size limit, after which the earlier file
 * must be unchanged. The size limit, the environment variable and the Resources singleton belong
 * to the whole process, so their changes are undone within the test.
 */
#include "FakePresetCatalogue.h"
#include "jucequorvellib/src/Preset/PresetData.h"
#include "jucequorvellib/src/Preset/PresetDataFactoryModified.h"
#include "jucequorvellib/src/Preset/PresetWriteLock.h"
#include "files/AtomicFileWriter.h"
#include "jucequorvellib/src/Preset/PresetFolders.h"
#include "jucequorvellib/src/Preset/PresetNames.h"
#include "PresetTestSupport.h"
#include "Resources.h"
#include "TestSupport/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <optional>
#include <thread>
#include <type_traits>

#include <sys/resource.h>

using namespace Quorvel;
using namespace Quorvel::JuceQuorvelLib;
using namespace Quorvel::JuceQuorvelLib::PresetTestSupport;
using Quorvel::TestSupport::ScopedEnvironment;

namespace
{
/** Makes every write beyond a few bytes fail, as a full disk would, for one scope. */
class FileSizeLimit
{
public:
    // The limit and the signal handler apply to the whole process, so keep the scope around the
    // call under test and run no other writer during it.
    explicit FileSizeLimit (rlim_t bytes)
    {
        // Going over the limit raises SIGXFSZ, which by default ends the process. When the signal
        // is ignored, the write returns an error that the code under test can report.
        mOldHandler = std::signal (SIGXFSZ, SIG_IGN);
        ::getrlimit (RLIMIT_FSIZE, &mOld);
        rlimit limited = mOld;
        // Lowers the soft limit alone. A process without privileges could not raise a lowered hard
        // limit again, and the destructor would then fail to restore it.
        limited.rlim_cur = bytes;
        ::setrlimit (RLIMIT_FSIZE, &limited);
    }
    // Restores the limit before the handler, so the old handler is not in force while the small
    // limit still applies.
    ~FileSizeLimit()
    {
        ::setrlimit (RLIMIT_FSIZE, &mOld);
        std::signal (SIGXFSZ, mOldHandler);
    }

private:
    rlimit mOld{};
    void (*mOldHandler) (int) = nullptr;
};

class PresetFilesTest : public LoggingFixture
{
protected:
    /** The instrument folder of the preset's instrument inside the test tree. */
    std::string rootFor (const PresetData& preset) const
    {
        // This is the folder SaveToFile and DeleteFile expect; they work out the remaining path
        // from the identity.
        return mTree.path() + "/" + GetStandardFolderName (preset.id.instrument);
    }

    // The timestamp is fixed and the variation defined, so a read has nothing to fill in and
    // results can be compared directly. Gain holds a very small value, which has to survive the
    // trip through text as well.
    static PresetData makePreset (const std::string& name = "Warm Pad", const std::string& pack = "My Pack",
                                  bool factory = false)
    {
        PresetData preset;
        preset.id = PresetDataId (pack, name, "Pad", "Sam", PresetDataId::Single);
        preset.id.instrument = kInstrumentCorvasse;
        preset.id.factory = factory;
        preset.id.variation = 0;
        preset.id.timestamp = 1700000000;
        preset.floatValues = {{"Cutoff", 0.25f}, {"Gain", 1e-5f}};
        preset.dataValues = {{"Patch", "A1 B2"}};
        return preset;
    }

    // Parses the file straight from the stream, bypassing ReadPresetFile with its repair of name
    // and pack and its look at the side file. Tests use it to see what is really stored.
    static PresetData readRaw (const std::string& path)
    {
        std::ifstream in (path, std::ios::binary);
        PresetData preset;
        preset << in;
        return preset;
    }

    // gtest builds a new fixture object for each test, so each starts with a tree of its own.
    TemporaryFolder mTree;
};
} // namespace

TEST_F (PresetFilesTest, SavedPresetReadsBackFromItsPlaceInTheTree)
{
    const PresetData preset = makePreset();
    ASSERT_TRUE (preset.SaveToFile (rootFor (preset)));

    const std::string path = mTree.path() + "/Corvasse V3/User/My Pack/Warm Pad";
    EXPECT_EQ (preset.id.GetFilePath (rootFor (preset)), path);
    EXPECT_EQ (listFiles (mTree.path()), (std::vector<std::string>{"Corvasse V3/User/My Pack/Warm Pad"}))
        << "no temporary file is left behind";
    EXPECT_TRUE (mSink.Contains ("save preset to file : " + path));

    PresetData back;
    ASSERT_TRUE (PresetData::ReadPresetFile (path, back, true));
    EXPECT_EQ (back, preset);
    EXPECT_TRUE (mSink.Contains ("+ preset Warm Pad in bank My Pack from file " + path));

    // The identity-only read has to agree with the full read of the same file.
    PresetDataId id;
    ASSERT_TRUE (PresetData::ReadPresetId (path, id));
    EXPECT_EQ (id, preset.id);
}

TEST_F (PresetFilesTest, LargeValuesSurviveTheReadBackCheck)
{
    // A value in display units keeps only 8 significant digits in the archive.
    PresetData preset = makePreset();
    // Eight digits do not identify each float uniquely, so an exact comparison after writing could
    // refuse a good save. The value below it lies just under 1e-5 and uses the full eight digits.
    preset.floatValues["Delay Time ms"] = 12345.678f;
    preset.floatValues["Tiny"] = 9.9999997e-06f;
    ASSERT_TRUE (preset.SaveToFile (rootFor (preset)));

    PresetData back;
    ASSERT_TRUE (PresetData::ReadPresetFile (preset.id.GetFilePath (rootFor (preset)), back, true));
    EXPECT_EQ (back, preset);
}

// An id without a name still yields " V", while kInstrumentNone yields an empty text, so an empty
// result is no test for an unknown instrument.
TEST_F (PresetFilesTest, FolderNamesOfThePresetTree)
{
    struct Case
    {
        InstrumentId instrument;
        const char* folder;
    };
    const Case cases[] = {
        {kInstrumentToneField, "Tone Field 2"},
        {kInstrumentPellane, "Pellane V3"},
        {kInstrumentNimbarra, "Nimbarra V"},
        {kInstrumentDummyVst3, "Dummy Vst3"},
        {static_cast<InstrumentId> (99), " V"},
        {kInstrumentNone, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ (GetStandardFolderName (c.instrument), c.folder);

    PresetDataId factory ("Pack", "Name", "", "", PresetDataId::Single);
    factory.factory = true;
    // The instrument folder is passed in and not derived from the identity, which has no
    // instrument here. In the next call the slash at the end of the root is not doubled.
    EXPECT_EQ (factory.GetFilePath ("/root/Tone Field 2"), "/root/Tone Field 2/Factory/Pack/Name");
    EXPECT_EQ (factory.GetFilePath ("/root/"), "/root/Factory/Pack/Name");
    factory.pack.clear();
    EXPECT_EQ (factory.GetFilePath ("root"), "root/Factory/Name") << "an empty element adds nothing";
    EXPECT_EQ (GetPresetFeaturedFilename(), "presets.featured.xml");
}

TEST_F (PresetFilesTest, OverwritingAPresetLogsFirst)
{
    PresetData preset = makePreset();
    ASSERT_TRUE (preset.SaveToFile (rootFor (preset)));
    preset.floatValues["Cutoff"] = 0.75f;
    // The first save logs too, and the count below concerns the second one.
    mSink.Clear();
    ASSERT_TRUE (preset.SaveToFile (rootFor (preset)));

    const std::string path = preset.id.GetFilePath (rootFor (preset));
    const auto logs = mSink.GetLinesWith ("Writing preset to a file that already exists.\"" + path + "\"");
    ASSERT_EQ (logs.size(), 1u);
    EXPECT_NE (logs[0].find ("[ WritePresetFile ] "), std::string::npos) << logs[0];
    // 0.75 has an exact binary form, so plain equality is enough after the trip through text.
    EXPECT_EQ (readRaw (path).floatValues.at ("Cutoff"), 0.75f);
}

// Name and pack become path elements, so a ".." or a slash in them could lead out of the pack
// folder. Empty fields are refused with a text of their own; the other rows share one.
TEST_F (PresetFilesTest, NamesThatAreNoPlainFileNameAreNeitherSavedNorDeleted)
{
    struct Case
    {
        std::string name, pack, log;
    };
    const std::string refusedSave = "can not save a preset whose name or pack is not a valid file name : ";
    // The name with a zero inside needs the explicit length 3: built from the plain literal it
    // would end after "a" and be a valid name. Holding std::string in Case keeps the zero as well.
    const Case cases[] = {
        {"", "Pack", "can not save a preset that has no pack nor preset name : p :  sd : Sam pk : Pack"},
        {"Name", "", "can not save a preset that has no pack nor preset name : p : Name sd : Sam pk :  i :"},
        {".", "Pack", refusedSave},
        {"..", "Pack", refusedSave},
        {"Name", "..", refusedSave},
        {"../../x", "Pack", refusedSave},
        {"Name", "a/b", refusedSave},
        {"a\\b", "Pack", refusedSave},
        {std::string ("a\0b", 3), "Pack", refusedSave},
    };

    // A tree one level down, so that a file escaping it would show in the sandbox.
    const std::string sandbox = mTree.path();
    for (const auto& c : cases)
    {
        PresetData preset = makePreset (c.name, c.pack);
        mSink.Clear();
        // With pack "Pack", the name "../../x" would resolve to "a/b/Corvasse V3/x", out of the
        // User folder but still inside the sandbox, where the listing after the loop would find
        // it.
        EXPECT_FALSE (preset.SaveToFile (sandbox + "/a/b/Corvasse V3")) << c.name << "/" << c.pack;
        EXPECT_TRUE (mSink.Contains (c.log)) << c.name << "/" << c.pack;
        EXPECT_TRUE (mSink.Contains ("[ SaveToFile ] "));

        mSink.Clear();
        EXPECT_FALSE (preset.DeleteFile (sandbox + "/a/b/Corvasse V3"));
        // Deleting refuses the same names with its own two texts; the first two rows, with an
        // empty field, expect the first of them.
        EXPECT_TRUE (mSink.Contains (c.pack.empty() || c.name.empty() ? "can not delete a preset that has no bank nor preset name : "
                                                                      : "can not delete a preset whose name or pack is not a valid file name : "));
    }
    EXPECT_TRUE (listFiles (sandbox).empty());
}

// Saving includes a check of the written data before the old file is replaced, so a failed check
// costs the new data and not the stored preset.
TEST_F (PresetFilesTest, APresetThatCannotBeReadBackNeverReplacesAGoodOne)
{
    const PresetData good = makePreset();
    ASSERT_TRUE (good.SaveToFile (rootFor (good)));
    const std::string path = good.id.GetFilePath (rootFor (good));
    // Keeps the raw text, so a rewrite that parses to an equal preset but differs in its bytes
    // would also be noticed.
    const std::string before = readWholeFile (path);

    // A NaN is unequal even to itself, so no copy read back could match it; an infinity has to be
    // refused at the same check.
    for (const float bad : {std::nanf (""), std::numeric_limits<float>::infinity()})
    {
        PresetData broken = good;
        broken.floatValues["Cutoff"] = bad;
        mSink.Clear();
        EXPECT_FALSE (broken.SaveToFile (rootFor (broken)));
        EXPECT_TRUE (mSink.Contains ("Failed to check for errors in file \"" + path + "\" with error : ")) << bad;
        EXPECT_EQ (readWholeFile (path), before);
        EXPECT_EQ (listFiles (mTree.path()).size(), 1u) << "the temporary file is gone";
    }
}

TEST_F (PresetFilesTest, AFailedWriteKeepsTheOldFile)
{
    const PresetData good = makePreset();
    ASSERT_TRUE (good.SaveToFile (rootFor (good)));
    const std::string path = good.id.GetFilePath (rootFor (good));
    const std::string before = readWholeFile (path);

    PresetData changed = good;
    changed.floatValues["Cutoff"] = 0.5f;
    mSink.Clear();
    {
        // Sixteen bytes are less than the archive's header, so the write breaks off early. The
        // inner block lifts the limit before the checks, whose output could be going to a file
        // too.
        FileSizeLimit full (16);
        EXPECT_FALSE (changed.SaveToFile (rootFor (changed)));
    }
    EXPECT_TRUE (mSink.Contains ("Failed to write data to \"" + path + "\" with error : ")) << mSink.GetLines().back();
    EXPECT_EQ (readWholeFile (path), before);
    EXPECT_EQ (listFiles (mTree.path()).size(), 1u);
}

// The place on disk outranks the identity stored in the file. The read takes name and pack from
// the last two path elements and writes them back, leaving values and timestamp as they were.
TEST_F (PresetFilesTest, APresetMovedOnDiskTakesItsNewNameAndPack)
{
    const PresetData preset = makePreset ("Old", "A");
    ASSERT_TRUE (preset.SaveToFile (rootFor (preset)));
    const std::string oldPath = preset.id.GetFilePath (rootFor (preset));

    // Moved by the user into another pack folder and renamed.
    const std::string newPath = rootFor (preset) + "/User/B/New";
    std::filesystem::create_directories (rootFor (preset) + "/User/B");
    std::filesystem::rename (oldPath, newPath);

    PresetData moved;
    ASSERT_TRUE (PresetData::ReadPresetFile (newPath, moved, true));
    EXPECT_EQ (moved.id.name, "New");
    EXPECT_EQ (moved.id.pack, "B");

    // Read without any repair, so this shows that the correction reached the file and not just the
    // returned preset.
    const PresetData stored = readRaw (newPath);
    EXPECT_EQ (stored.id.name, "New");
    EXPECT_EQ (stored.id.pack, "B");
    EXPECT_EQ (stored.floatValues, preset.floatValues);
    EXPECT_EQ (stored.dataValues, preset.dataValues);
    EXPECT_EQ (stored.id.timestamp, preset.id.timestamp);

    // The catalogue's scan repairs through the identity-only read.
    const std::string otherPath = rootFor (preset) + "/User/C/Other";
    // The copy holds the identity B and New under the path C/Other, so it needs a repair of its
    // own.
    writeWholeFile (otherPath, readWholeFile (newPath));
    PresetDataId id;
    ASSERT_TRUE (PresetData::ReadPresetId (otherPath, id));
    EXPECT_EQ (id.name, "Other");
    EXPECT_EQ (id.pack, "C");
    EXPECT_EQ (readRaw (otherPath).id.name, "Other");
    // The renamed file and its copy; the two repairs left no further file behind.
    EXPECT_EQ (listFiles (mTree.path()).size(), 2u);
}

TEST_F (PresetFilesTest, ARepairThatCannotBeWrittenFailsTheRead)
{
    const PresetData preset = makePreset ("Old", "A");
    const std::string path = rootFor (preset) + "/User/B/New";
    // WritePresetFile takes the path separately from the identity, so it can store pack A and name
    // Old under B/New, which makes a repair due at the next read.
    ASSERT_TRUE (PresetData::WritePresetFile (path, preset));
    const std::string before = readWholeFile (path);

    mSink.Clear();
    PresetData data;
    PresetDataId id;
    {
        FileSizeLimit full (16);
        // When the corrected identity cannot be stored, both reads return false instead of handing
        // out a name that the file does not hold.
        EXPECT_FALSE (PresetData::ReadPresetFile (path, data, true));
        EXPECT_FALSE (PresetData::ReadPresetId (path, id));
    }
    EXPECT_TRUE (mSink.Contains ("[ ReadPresetFile ] Invalid preset : could not read data B New"));
    EXPECT_TRUE (mSink.Contains ("[ CheckPresetDataAgainstFileSystem ] Failed to write data to "));
    EXPECT_EQ (readWholeFile (path), before);
}

TEST_F (PresetFilesTest, UnreadableFilesAreReportedAndLeftAlone)
{
    mSink.Clear();
    PresetData data;
    const std::string missing = mTree.file ("Corvasse V3/User/P/Missing");
    EXPECT_FALSE (PresetData::ReadPresetFile (missing, data, true));
    EXPECT_TRUE (mSink.Contains ("[ ReadPresetFile ] Could not read preset. File not found: " + missing));

    const std::string damaged = mTree.file ("Corvasse V3/User/P/Damaged");
    // Begins like the archives written here and then breaks off, so opening succeeds and parsing
    // fails.
    const std::string garbage = "22 serialization::archive 10 0 5 0 5 4 Dama";
    writeWholeFile (damaged, garbage);
    mSink.Clear();
    EXPECT_FALSE (PresetData::ReadPresetFile (damaged, data, true));
    EXPECT_TRUE (mSink.Contains ("Invalid preset : could not read data P Damaged"));

    // ReadPresetId stays silent on a damaged and on a missing file, unlike ReadPresetFile. A
    // caller that wants a message has to log it.
    mSink.Clear();
    PresetDataId id;
    id.name = "untouched";
    EXPECT_FALSE (PresetData::ReadPresetId (damaged, id));
    EXPECT_FALSE (PresetData::ReadPresetId (missing, id));
    EXPECT_TRUE (mSink.GetLines().empty());
    EXPECT_EQ (readWholeFile (damaged), garbage);
}

// The preset is saved with an undefined variation and the read works it out: 0.9 among the three
// of Lumarch gives 2.7, hence index 2. The instrument changes because Corvasse does not derive its
// variation from a parameter.
TEST_F (PresetFilesTest, ReadingComputesAMissingVariation)
{
    PresetData preset = makePreset();
    preset.id.instrument = kInstrumentLumarch;
    preset.id.variation = PresetDataId::kUndefinedVariation;
    preset.floatValues["SYNTH_MODE"] = 0.9f;
    ASSERT_TRUE (preset.SaveToFile (rootFor (preset)));

    PresetData back;
    ASSERT_TRUE (PresetData::ReadPresetFile (preset.id.GetFilePath (rootFor (preset)), back, true));
    EXPECT_EQ (back.id.variation, 2);
}

// The path is rebuilt from the identity, so deleting needs the same root as saving. A second
// attempt returns false and logs, so an absent file does not count as a success.
TEST_F (PresetFilesTest, DeletingByIdentity)
{
    const PresetData preset = makePreset();
    ASSERT_TRUE (preset.SaveToFile (rootFor (preset)));
    const std::string path = preset.id.GetFilePath (rootFor (preset));

    mSink.Clear();
    EXPECT_TRUE (preset.DeleteFile (rootFor (preset)));
    EXPECT_FALSE (std::filesystem::exists (path));
    EXPECT_TRUE (mSink.Contains ("[ DeleteFile ] File deleted : \"" + path + "\""));

    mSink.Clear();
    EXPECT_FALSE (preset.DeleteFile (rootFor (preset)));
    EXPECT_TRUE (mSink.Contains ("The file does not exist : " + preset.id.ToString()));
}

//==============================================================================
TEST_F (PresetFilesTest, AFavouriteOnAFactoryPresetLivesInItsSideFile)
{
    // The last argument makes this a factory preset, so its path runs through Factory instead of
    // User.
    PresetData preset = makePreset ("Grand", "Pianos", true);
    ASSERT_TRUE (preset.SaveToFile (rootFor (preset)));
    const std::string path = preset.id.GetFilePath (rootFor (preset));
    const std::string presetText = readWholeFile (path);

    PresetDataId id;
    ASSERT_TRUE (PresetData::ReadPresetId (path, id));
    EXPECT_FALSE (id.favorite) << "no side file: the file's own flag";

    PresetDataId favourite = preset.id;
    favourite.favorite = true;
    ASSERT_TRUE (PresetData::WritePresetFactoryModifiedInfo (path, favourite));

    // The side file mirrors the preset's path under FactoryEdit, a folder next to the instrument
    // folders, and adds ".info" to the name.
    const std::string sidePath = mTree.path() + "/FactoryEdit/Corvasse V3/Factory/Pianos/Grand.info";
    EXPECT_EQ (PresetDataFactoryModified::GetSideFilePath (path), sidePath);
    // Comparing the whole text makes a change of the side file's format fail here. The last number
    // is the favourite flag.
    EXPECT_EQ (readWholeFile (sidePath), "22 serialization::archive 10 0 5 1\n");
    EXPECT_EQ (readWholeFile (path), presetText) << "the factory file itself is never rewritten";

    PresetData back;
    ASSERT_TRUE (PresetData::ReadPresetFile (path, back, true));
    EXPECT_TRUE (back.id.favorite);
    ASSERT_TRUE (PresetData::ReadPresetId (path, id));
    EXPECT_TRUE (id.favorite);

    // A side file holding 0 wins over a favourite stored in the file.
    preset.id.favorite = true;
    // Writes the flag into the preset file itself, so that the file says favourite while the side
    // file, rewritten next, says the opposite.
    ASSERT_TRUE (PresetData::WritePresetFile (path, preset));
    favourite.favorite = false;
    ASSERT_TRUE (PresetData::WritePresetFactoryModifiedInfo (path, favourite));
    ASSERT_TRUE (PresetData::ReadPresetFile (path, back, true));
    EXPECT_FALSE (back.id.favorite);

    // A side file of a newer archive version is not read.
    writeWholeFile (sidePath, "22 serialization::archive 11 0 5 0\n");
    // With the side file refused, the flag in the preset file counts again, and that has been true
    // since the rewrite above. Had the 0 of the side file been read, the result would be false.
    ASSERT_TRUE (PresetData::ReadPresetFile (path, back, true));
    EXPECT_TRUE (back.id.favorite);
    // The id still holds a favourite from the earlier read, so it is reset before the call to make
    // the check after it meaningful.
    EXPECT_FALSE (PresetData::ReadPresetFactoryModifiedInfo (path, id = PresetDataId()));
    EXPECT_FALSE (id.favorite);
}

// Writing a side file works for a user path as well, and the file does exist here. It is the read
// that passes over it, because a user preset carries its flag in its own file.
TEST_F (PresetFilesTest, UserPresetsNeverReadASideFile)
{
    const PresetData preset = makePreset ("Mine", "Pack", false);
    ASSERT_TRUE (preset.SaveToFile (rootFor (preset)));
    const std::string path = preset.id.GetFilePath (rootFor (preset));

    PresetDataId favourite = preset.id;
    favourite.favorite = true;
    ASSERT_TRUE (PresetData::WritePresetFactoryModifiedInfo (path, favourite));
    ASSERT_TRUE (std::filesystem::exists (mTree.path() + "/FactoryEdit/Corvasse V3/User/Pack/Mine.info"));

    PresetData back;
    ASSERT_TRUE (PresetData::ReadPresetFile (path, back, true));
    EXPECT_FALSE (back.id.favorite);
}

TEST_F (PresetFilesTest, SideFilesAreNeverWrittenOutsideTheTree)
{
    PresetDataId id;
    id.favorite = true;
    // The tree sits one level below the temporary folder, so a file written beside it would still
    // appear in the final listing.
    const std::string tree = mTree.path() + "/root";
    // The side path is built from the elements of the preset's path, so "." and ".." are refused,
    // and so is a path too short to contain an instrument folder.
    for (const std::string& path : {tree + "/Inst/Factory/../Name", tree + "/Inst/Factory/Pack/..",
                                    tree + "/Inst/./Pack/Name", std::string ("Pack/Name")})
    {
        mSink.Clear();
        EXPECT_FALSE (PresetData::WritePresetFactoryModifiedInfo (path, id)) << path;
        EXPECT_TRUE (mSink.Contains ("can not write the factory edit file of a preset outside the preset tree : "));
    }
    EXPECT_TRUE (listFiles (mTree.path()).empty());
}

//==============================================================================
TEST_F (PresetFilesTest, WritesAndReadsOfOneFileNeverSeeAHalfFile)
{
    PresetData first = makePreset();
    PresetData second = makePreset();
    // The second version has 200 values more than the first, so the two differ clearly in length
    // and a file mixed from both would match neither.
    for (int i = 0; i < 200; ++i)
        second.floatValues["Value " + std::to_string (i)] = static_cast<float> (i) / 200.0f;
    const std::string path = first.id.GetFilePath (rootFor (first));
    // The file has to exist before the loops start, or an early read would fail because there is
    // nothing to open.
    ASSERT_TRUE (PresetData::WritePresetFile (path, first));

    std::atomic<bool> done{false};
    // The writer counts its failures here and the main thread checks the number later, so no gtest
    // assertion runs in the second thread.
    std::atomic<int> failedWrites{0};
    std::thread writer ([&]
                        {
        for (int i = 0; i < 100; ++i)
            if (! PresetData::WritePresetFile(path, i % 2 == 0 ? second : first))
                ++failedWrites;
        done = true; });

    int reads = 0, failedReads = 0, strangeReads = 0;
    // Goes on for at least 10 reads even if the writer finishes at once, so that the zero counts
    // below rest on something.
    while (! done || reads < 10)
    {
        // A fresh preset for each read, so values left from the previous round cannot hide a
        // partial result. Either version is correct, as the reader cannot know which write came
        // last.
        PresetData back;
        if (! PresetData::ReadPresetFile (path, back, true))
            ++failedReads;
        else if (back != first && back != second)
            ++strangeReads;
        ++reads;
    }
    // Joining first makes sure that the failure count is final when it is checked.
    writer.join();

    EXPECT_EQ (failedWrites, 0);
    EXPECT_EQ (failedReads, 0);
    EXPECT_EQ (strangeReads, 0);
    EXPECT_EQ (listFiles (mTree.path()).size(), 1u);
}

// The catalogue holds the write lock around calls that take it again, which
// only a recursive mutex allows.
static_assert (std::is_same_v<decltype (GetPresetFileWriteMutex()), std::recursive_mutex&>,
               "the preset write lock is taken again by the thread that holds it");

// A writer destroyed without Commit has to remove its temporary file and leave the target alone.
// The inner block ends the first writer's life before the folder is listed.
TEST (PresetWriteLockTest, AnUncommittedPresetWriteLeavesNothing)
{
    TemporaryFolder folder;
    const std::string target = folder.file ("target");
    writeWholeFile (target, "old");
    {
        AtomicFileWriter writer (target);
        std::string error;
        ASSERT_TRUE (writer.Open (error)) << error;
        ASSERT_TRUE (writer.Write ("new", error)) << error;
        // The text is already on disk under the temporary name before the commit, while the target
        // still holds "old".
        EXPECT_EQ (readWholeFile (writer.GetTemporaryPath()), "new");
    }
    EXPECT_EQ (listFiles (folder.path()), (std::vector<std::string>{"target"}));
    EXPECT_EQ (readWholeFile (target), "old");

    AtomicFileWriter writer (target);
    std::string error;
    // The chain keeps the required order of opening, writing and committing, and stops at the
    // first failure so that its error text is the one shown.
    ASSERT_TRUE (writer.Open (error) && writer.Write ("new", error) && writer.Commit (error)) << error;
    EXPECT_EQ (readWholeFile (target), "new");
    EXPECT_EQ (listFiles (folder.path()).size(), 1u);
}

//==============================================================================
TEST (PresetNamesTest, NameBase)
{
    // A number after the last underscore is cut off; a sign or blank before the digits and letters
    // after them do not prevent this. The name stays whole if no number follows, as in "Pad_x", or
    // if it does not fit a 32-bit integer, as in the row with eleven digits.
    const std::pair<const char*, const char*> cases[] = {
        {"Pad_12", "Pad"},
        {"Pad_12b", "Pad"},
        {"Pad_-3", "Pad"},
        {"Pad_ 4", "Pad"},
        {"Pad_", "Pad_"},
        {"Pad_x", "Pad_x"},
        {"A_B_2", "A_B"},
        {"12", "12"},
        {"Pad_99999999999", "Pad_99999999999"},
        {"", ""},
    };
    for (const auto& [name, base] : cases)
        EXPECT_EQ (GetNameBase (name), base) << name;
}

// A free base name is used as it is. If it is taken, the counter goes onto the full name passed in
// and not onto the base: "Bass_2" becomes "Bass_2_1", then "Bass_2_2". Without a catalogue the
// base counts as free.
TEST (PresetNamesTest, NewNamesAvoidTheCatalogue)
{
    FakePresetCatalogue catalogue;
    EXPECT_EQ (GetNewPresetName (&catalogue, "Bass_2"), "Bass");
    EXPECT_EQ (GetNewPresetName (nullptr, "Bass_2"), "Bass");

    catalogue.addPreset ("Bass");
    EXPECT_EQ (GetNewPresetName (&catalogue, "Bass_2"), "Bass_2_1");
    catalogue.addPreset ("Bass_2_1", "Other", kInstrumentDuv);
    EXPECT_EQ (GetNewPresetName (&catalogue, "Bass_2"), "Bass_2_2") << "any instrument, any pack";

    EXPECT_EQ (GetNewBankName (nullptr, "Pack_3"), "Pack");
    // "Pack" counts as taken through the first preset, which was added without naming a pack, so
    // this line depends on the default that addPreset uses.
    EXPECT_EQ (GetNewBankName (&catalogue, "Pack_3"), "Pack_3_1");
    EXPECT_EQ (GetNewBankName (&catalogue, "Fresh"), "Fresh");
}

TEST (PresetNamesTest, CataloguePresenceAndVersionTexts)
{
    FakePresetCatalogue catalogue;
    catalogue.addPreset ("Bass", "Pack", kInstrumentCorvasse, "/p/Bass");
    PresetDataId id ("Pack", "Bass", "", "", PresetDataId::Single);
    id.instrument = kInstrumentCorvasse;
    EXPECT_TRUE (IsPresetOnDB (&catalogue, id));
    EXPECT_FALSE (IsPresetOnDB (nullptr, id));
    // The same name and pack under another instrument is a different preset for the lookup.
    id.instrument = kInstrumentDuv;
    EXPECT_FALSE (IsPresetOnDB (&catalogue, id));

    EXPECT_EQ (GetInstrumentVersion (kInstrumentToneField), "2.1.2.80");
    EXPECT_EQ (GetInstrumentVersion (kInstrumentPellane), "3");
    EXPECT_EQ (GetInstrumentVersion (static_cast<InstrumentId> (27)), "0");
}

TEST (PresetFoldersTest, PathOrderAndQuoting)
{
    const PathLess less;
    EXPECT_TRUE (less ("/a/b", "/a/b/c"));
    EXPECT_TRUE (less ("/a/b c", "/a/b/c")) << "full texts, not elements: ' ' < '/'";
    EXPECT_TRUE (less ("/a/z", "/a/\xc3\xa9"));
    // Equal paths must not order before each other, or a sorted container using this comparison
    // would misbehave.
    EXPECT_FALSE (less ("/a", "/a"));

    // An ampersand is the escape sign: it goes before each inner quote and is itself doubled, and
    // the whole text is put in quotes.
    EXPECT_EQ (QuotePath ("/a \"b\" & c"), "\"/a &\"b&\" && c\"");

    // Three dots are an ordinary file name, unlike one or two. A backslash is refused although
    // Linux would accept it in a name. The last row needs its explicit length 2, or the zero would
    // be lost and "a" would pass.
    const std::pair<std::string, bool> names[] = {
        {"Pad", true},
        {"My Pad_2", true},
        {"", false},
        {".", false},
        {"..", false},
        {"...", true},
        {"a/b", false},
        {"a\\b", false},
        {std::string ("a\0", 2), false},
    };
    for (const auto& [name, safe] : names)
        EXPECT_EQ (IsSafePathElement (name), safe) << name;
}

//==============================================================================
class PresetsRootTest : public LoggingFixture
{
protected:
    // Destroying the singleton after the variable is set means that the instance created next
    // starts under this test's data folder and keeps nothing from an earlier test.
    void SetUp() override
    {
        LoggingFixture::SetUp();
        mDataHome.emplace ("XDG_DATA_HOME", mFolder.file ("data"));
        CSingleton<Resources>::destroyInstance();
    }

    // Undoes the setup in reverse: the singleton goes first, so no instance configured with this
    // test's folders outlives them, then the environment change ends, then the base fixture
    // finishes.
    void TearDown() override
    {
        CSingleton<Resources>::destroyInstance();
        mDataHome.reset();
        LoggingFixture::TearDown();
    }

    TemporaryFolder mFolder;
    // Optional, because its value depends on the temporary folder and its end has to come at a
    // fixed point in TearDown.
    std::optional<ScopedEnvironment> mDataHome;
};

// The folder in the program data wins when it exists. Until then a folder named preset beside the
// resources is used, and created if needed.
TEST_F (PresetsRootTest, ProgramDataPresetsOrAFolderBesideTheResources)
{
    CSingleton<Resources>::getInstance()->SetResourcesFolder (mFolder.file ("install/resources"));

    const std::string besideResources = mFolder.file ("install/preset");
    EXPECT_EQ (GetPresetsDatabaseFolder(), besideResources);
    EXPECT_TRUE (std::filesystem::is_directory (besideResources)) << "created on first use";
    EXPECT_TRUE (mSink.Contains ("[CONF] Presets located on " + besideResources));

    const std::string programData = mFolder.file ("data") + "/Quorvel/Presets";
    // Created after the first call, so the second one shows that the answer is looked up anew: it
    // moves from install/preset to data/Quorvel/Presets.
    std::filesystem::create_directories (programData);
    EXPECT_EQ (GetPresetsDatabaseFolder(), programData);
}
