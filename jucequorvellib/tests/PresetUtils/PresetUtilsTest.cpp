/*
 * Checks how a designer's preset folder is turned into factory presets of another pack, and how
 * the rename tables are applied on the way. The folder test works on a temporary copy and reads
 * the converted files back, while the rename rules are checked on presets in memory through
 * ConvertOnePreset. The remaining tests cover a folder that does not exist, for which the
 * conversion only logs a message.
 */
#include "Preset/PresetTestSupport.h"
#include "ModulePath.h"
#include "PresetUtils/PresetUtils.h"
#include "Resources.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace Quorvel;
using namespace Quorvel::JuceQuorvelLib;
using namespace Quorvel::JuceQuorvelLib::PresetTestSupport;

namespace
{
class PresetUtilsTest : public LoggingFixture
{
protected:
    /** A copy of the designer's fixture folder: reading repairs files in place. */
    std::string copyFixture()
    {
        const std::filesystem::path source = std::filesystem::path (TF_TEST_SOURCE_DIR) / "PresetUtils/data/presetmatrix";
        std::filesystem::copy (source, mFolder.file ("presetmatrix"), std::filesystem::copy_options::recursive);
        // Answers the pack folder inside the copy. The conversion writes to a Factory folder next
        // to it, so the whole parent is copied and results stay within the temporary folder.
        return mFolder.file ("presetmatrix/Mara Lind");
    }

    PresetData readConverted (const std::string& name) const
    {
        PresetData preset;
        // A file that can't be read is reported under its name, but the test goes on with whatever
        // the preset then holds.
        EXPECT_TRUE (PresetData::ReadPresetFile (mFolder.file ("presetmatrix/Factory/Essentials/" + name), preset, true))
            << name;
        return preset;
    }

    TemporaryFolder mFolder;
};

TEST_F (PresetUtilsTest, FolderBecomesFactoryPresetsOfTheTargetPackWithRenamedTypes)
{
    const std::string folder = copyFixture();

    ConvertFolderToFactory (folder, GetFactoryTypeRenames(), GetFactoryPackRenames());

    // The notes file in the same folder is no preset, so it must not turn up among the results.
    EXPECT_EQ (listFiles (mFolder.file ("presetmatrix/Factory")),
               (std::vector<std::string>{"Essentials/Glass Bells", "Essentials/Low Rumble", "Essentials/Odd One",
                                         "Essentials/Split Stage"}));

    struct Expected
    {
        const char* name;
        const char* type;
    };
    for (const auto& expected : {Expected{"Glass Bells", "Keyboards"}, Expected{"Low Rumble", "Bass"},
                                 Expected{"Odd One", "Ambient"}, Expected{"Split Stage", "_Multis_"}})
    {
        SCOPED_TRACE (expected.name);
        const PresetData preset = readConverted (expected.name);
        EXPECT_EQ (preset.id.name, expected.name);
        EXPECT_EQ (preset.id.pack, "Essentials");
        EXPECT_EQ (preset.id.type, expected.type);
        EXPECT_TRUE (preset.id.factory);
    }

    // Children change pack and origin, never type.
    const PresetData multi = readConverted ("Split Stage");
    ASSERT_EQ (multi.children.size(), 2u);
    for (const auto& child : multi.children)
    {
        EXPECT_EQ (child.pack, "Essentials");
        EXPECT_TRUE (child.factory);
    }
    // The type tables apply to the preset itself only: "Basses" stays here, although a preset of
    // its own with that type would not keep it.
    EXPECT_EQ (multi.children[0].type, "Leads");
    EXPECT_EQ (multi.children[1].type, "Basses");
    EXPECT_FLOAT_EQ (multi.floatValues.at ("_Slot2_Drive"), 0.75f);

    EXPECT_TRUE (mSink.Contains ("Invalid preset : could not read data Mara Lind notes"));
    // One line for each of the four presets. The notes file is logged as invalid and gets no such
    // line.
    EXPECT_EQ (mSink.GetLinesWith ("Convert file ").size(), 4u);
    EXPECT_TRUE (mSink.Contains (" to  p : Glass Bells"));
}

TEST_F (PresetUtilsTest, RenamesTakeTheFirstMatchingRowAndAreNotChained)
{
    struct Case
    {
        std::string type;
        std::string pack;
        std::string expectedType;
        std::string expectedPack;
    };
    // The first two rows show that renames are not chained: "Keybaords" becomes "Keyboards" and
    // stops there, although "Keyboards" on its own becomes "Keys". Several old pack names lead to
    // the same new one, texts without a row stay as they are, and the last case shows that upper
    // and lower case matter.
    const std::vector<Case> cases{
        {"Keybaords", "ML", "Keyboards", "Essentials"},
        {"Keyboards", "Mara Lind", "Keys", "Essentials"},
        {"FX", "TFC1", "SFX", "Essentials"},
        {"Unknown", "Someone Else", "Unknown", "Someone Else"},
        {"pads", "ml", "pads", "ml"},
    };

    for (const auto& test : cases)
    {
        SCOPED_TRACE (test.type + " / " + test.pack);
        PresetData preset;
        preset.id = PresetDataId (test.pack, "Name", test.type, "Ann", PresetDataId::Single);
        // The child starts with the same type and pack as its parent, so the checks below show
        // that only its pack is renamed.
        preset.children.push_back (PresetDataId (test.pack, "Child", test.type, "Ann", PresetDataId::Single));

        ConvertOnePreset (preset, GetFactoryTypeRenames(), GetFactoryPackRenames());

        EXPECT_EQ (preset.id.type, test.expectedType);
        EXPECT_EQ (preset.id.pack, test.expectedPack);
        EXPECT_EQ (preset.children[0].type, test.type);
        EXPECT_EQ (preset.children[0].pack, test.expectedPack);
        EXPECT_TRUE (preset.id.factory);
        EXPECT_TRUE (preset.children[0].factory);
    }

    // A row with an empty old text sorts first and so takes every value.
    PresetData preset;
    preset.id.type = "Basses";
    // The empty text matches "Basses" first and gives "Any", so the row meant for "Basses" is
    // never reached. The empty pack table renames nothing.
    ConvertOnePreset (preset, {{"", "Any"}, {"Basses", "Bass"}}, {});
    EXPECT_EQ (preset.id.type, "Any");
}

TEST_F (PresetUtilsTest, MissingFolderIsLoggedAndWritesNothing)
{
    ConvertFolderToFactory (mFolder.file ("missing/Mara Lind"), GetFactoryTypeRenames(), GetFactoryPackRenames());

    EXPECT_TRUE (mSink.Contains ("could not list the presets of "));
    // No file may appear, not even under a Factory folder next to the missing one.
    EXPECT_EQ (listFiles (mFolder.path()), std::vector<std::string>{});
}

TEST_F (PresetUtilsTest, MainConvertFunLooksForTheTargetPackOfTheWorkingCopy)
{
    // Has to be the very path that MainConvertFun builds for itself, since the function takes no
    // argument and the log line is compared with it.
    const std::string folder = GetFolder (Resources::GetComponentFolder()) + "/jucequorvellib/tests/data/presetmatrix/"
        + kConvertedFactoryPack;
    // MainConvertFun works on the real working copy and not on a temporary folder, so it may run
    // here only when there is nothing for it to convert.
    if (std::filesystem::exists (folder))
        GTEST_SKIP() << "a developer's conversion folder exists; converting it is not a test's business";

    MainConvertFun();

    EXPECT_TRUE (mSink.Contains ("could not list the presets of " + folder));
}

} // namespace
