#include "PresetExchange/PresetExchangeTestSupport.h"
#include "PresetExchange/PresetExchange.h"
#include "PresetExchange/PresetManagerExchange.h"
#include "PresetManager/PresetManagerTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace Quorvel;
using namespace Quorvel::JuceQuorvelLib;
using namespace Quorvel::JuceQuorvelLib::PresetTestSupport;
using namespace Quorvel::JuceQuorvelLib::PresetExchangeTestSupport;

namespace
{
/** A manager with the fake wrapper, a preset tree below a temporary folder and,
    on request, an in-memory catalogue. */
class PresetManagerExchangeTest : public PresetManagerTestSupport::MessageLoopFixture
{
protected:
    void SetUp() override
    {
        MessageLoopFixture::SetUp();
        mManager = std::make_unique<TestPresetManager>();
        mManager->SetPresetsRoot (treeRoot());
        std::filesystem::create_directories (treeRoot());
    }

    void TearDown() override
    {
        mManager.reset();
        MessageLoopFixture::TearDown();
    }

    std::string treeRoot() const { return mFolder.file ("tree"); }

    FakePresetCatalogue& attachCatalogue()
    {
        auto catalogue = std::make_unique<FakePresetCatalogue>();
        FakePresetCatalogue& reference = *catalogue;
        mManager->AttachPresetBrowserController (std::move (catalogue));
        return reference;
    }

    /** Where the manager saves a user preset of that instrument, pack and name. */
    std::string userFile (InstrumentId instrument, const std::string& pack, const std::string& name) const
    {
        return treeRoot() + "/" + GetStandardFolderName (instrument) + "/User/" + pack + "/" + name;
    }

    PresetData readSaved (InstrumentId instrument, const std::string& pack, const std::string& name) const
    {
        PresetData saved;
        EXPECT_TRUE (PresetData::ReadPresetFile (userFile (instrument, pack, name), saved, true)) << pack << "/" << name;
        return saved;
    }

    /** Every file of the temporary folder lies inside the preset tree or is the archive. */
    void expectNothingOutsideTheTree (const std::string& archiveName) const
    {
        for (const auto& file : allFiles (mFolder.path()))
            EXPECT_TRUE (file == archiveName || file.rfind ("tree/", 0) == 0) << file;
    }

    TemporaryFolder mFolder;
    std::unique_ptr<TestPresetManager> mManager;
};

TEST_F (PresetManagerExchangeTest, ExportCarriesTheLiveValuesOfTheLoadedPresetAndPassesUnzipTest)
{
    const PresetData current = makePreset ("Keys", "Warm", 0.25f);
    mManager->GetState().mCurrentPreset = current;
    mManager->wrapper->Add (5, "Cutoff", -1, 0.0f);
    mManager->wrapper->params.at (5).value = 0.875f; // edited since the preset was saved

    const PresetData other = makePreset ("Keys", "Bright", 0.5f);
    const PresetData bass = makePreset ("Bass", "Deep", 0.5f, kInstrumentPellane);
    const std::string path = mFolder.file ("export.zip");

    ASSERT_TRUE (mManager->Export (path, {other, current, bass}));

    EXPECT_EQ (mManager->wrapper->calls, std::vector<std::string>{"SaveInPreset"});
    const std::vector<PresetData> imported = Import (path);
    ASSERT_EQ (imported.size(), 3u);
    EXPECT_EQ (imported[0], bass);
    EXPECT_EQ (imported[1], other);
    EXPECT_EQ (imported[2].id, current.id);
    EXPECT_FLOAT_EQ (imported[2].floatValues.at ("Cutoff"), 0.875f);
    EXPECT_EQ (mManager->GetCurrentPreset(), current);

    const std::string unzip = "/usr/bin/unzip";
    if (! std::filesystem::exists (unzip))
        GTEST_SKIP() << "unzip is not installed";
    EXPECT_EQ (runProgram ({unzip, "-t", path}), 0);
}

TEST_F (PresetManagerExchangeTest, ExportWithoutWrapperSendsThePresetsAsGiven)
{
    const PresetData current = makePreset ("Keys", "Warm", 0.25f);
    mManager->GetState().mCurrentPreset = current;
    mManager->DropWrapper();

    const std::string path = mFolder.file ("export.zip");
    ASSERT_TRUE (ExportWithLiveValues (*mManager, path, {current}));
    EXPECT_EQ (Import (path), std::vector<PresetData>{current});
}

TEST_F (PresetManagerExchangeTest, ReimportLandsInANewPackWithNamesUnchanged)
{
    FakePresetCatalogue& catalogue = attachCatalogue();
    const PresetData warm = makePreset ("Keys", "Warm");
    PresetData bright = makePreset ("Keys", "Bright");
    bright.id.factory = true;
    catalogue.addPreset ("Warm", "Keys", kInstrumentCorvasse);
    catalogue.addPreset ("Bright", "Keys", kInstrumentCorvasse);
    catalogue.addPreset ("Other", "Keys_1", kInstrumentPellane); // Keys_1 is taken too

    const std::string path = mFolder.file ("keys.zip");
    ASSERT_TRUE (Export (path, {warm, bright}));

    const std::vector<PresetData> imported = mManager->Import (path);

    ASSERT_EQ (imported.size(), 2u);
    for (const auto& preset : imported)
    {
        EXPECT_EQ (preset.id.pack, "Keys_2");
        EXPECT_FALSE (preset.id.factory);
        const PresetData saved = readSaved (kInstrumentCorvasse, "Keys_2", preset.id.name);
        EXPECT_EQ (saved.id.pack, "Keys_2");
        EXPECT_FALSE (saved.id.factory);
    }
    EXPECT_EQ (imported[0].id.name, "Bright");
    EXPECT_EQ (imported[1].id.name, "Warm");
    EXPECT_EQ (catalogue.getPresetPath (imported[1].id), userFile (kInstrumentCorvasse, "Keys_2", "Warm"));
    EXPECT_EQ (catalogue.refreshCount, 1);
    expectNothingOutsideTheTree ("keys.zip");
}

TEST_F (PresetManagerExchangeTest, ImportIntoAFreshTreeLandsInKeys1WhenKeysIsKnown)
{
    FakePresetCatalogue& catalogue = attachCatalogue();
    catalogue.addPreset ("Warm", "Keys", kInstrumentCorvasse, mFolder.file ("elsewhere/Keys/Warm"));

    const std::string path = mFolder.file ("keys.zip");
    ASSERT_TRUE (Export (path, {makePreset ("Keys", "Warm"), makePreset ("Keys", "Soft")}));

    const std::vector<PresetData> imported = ImportIntoPresetTree (*mManager, path);

    ASSERT_EQ (imported.size(), 2u);
    EXPECT_EQ (allFiles (treeRoot()),
               (std::vector<std::string>{GetStandardFolderName (kInstrumentCorvasse) + "/User/Keys_1/Soft",
                                         GetStandardFolderName (kInstrumentCorvasse) + "/User/Keys_1/Warm"}));
}

TEST_F (PresetManagerExchangeTest, UnknownPresetsKeepTheFirstPackAndTakenNamesAreRenamed)
{
    FakePresetCatalogue& catalogue = attachCatalogue();
    catalogue.addPreset ("y", "A", kInstrumentCorvasse); // known only once y has moved to pack A

    const std::string path = mFolder.file ("ab.zip");
    ASSERT_TRUE (Export (path, {makePreset ("B", "y", 0.5f), makePreset ("A", "x"), makePreset ("B", "x", 0.75f)}));

    const std::vector<PresetData> imported = ImportIntoPresetTree (*mManager, path);

    // Entry order A/x, B/x, B/y: all go to A; the second x meets the first one just saved.
    ASSERT_EQ (imported.size(), 3u);
    EXPECT_EQ (imported[0].id.name, "x");
    EXPECT_EQ (imported[1].id.name, "x_1");
    EXPECT_EQ (imported[2].id.name, "y_1");
    EXPECT_FLOAT_EQ (readSaved (kInstrumentCorvasse, "A", "x_1").floatValues.at ("Cutoff"), 0.75f);
    EXPECT_FLOAT_EQ (readSaved (kInstrumentCorvasse, "A", "y_1").floatValues.at ("Cutoff"), 0.5f);
}

TEST_F (PresetManagerExchangeTest, WithoutCatalogueNamesStayAndFilesAreOverwritten)
{
    const PresetData first = makePreset ("Keys", "Warm", 0.25f);
    const std::string path = mFolder.file ("keys.zip");
    ASSERT_TRUE (Export (path, {first}));
    ASSERT_EQ (ImportIntoPresetTree (*mManager, path).size(), 1u);

    ASSERT_TRUE (Export (path, {makePreset ("Keys", "Warm", 0.5f)}));
    const std::vector<PresetData> again = ImportIntoPresetTree (*mManager, path);

    ASSERT_EQ (again.size(), 1u);
    EXPECT_EQ (again[0].id.name, "Warm");
    EXPECT_FLOAT_EQ (readSaved (kInstrumentCorvasse, "Keys", "Warm").floatValues.at ("Cutoff"), 0.5f);
}

TEST_F (PresetManagerExchangeTest, EntriesThatWouldLeaveTheTreeAreRefusedAndTheRestGoOn)
{
    FakePresetCatalogue& catalogue = attachCatalogue();

    // Hand-made archive: the entry names lie, and two presets carry hostile identities.
    const std::string path = mFolder.file ("hostile.zip");
    writeWholeFile (path, archiveBytes ({{"../../escape", presetText (makePreset ("..", "escape"))}, {"../name", presetText (makePreset ("Keys", "../../../escape"))}, {"/abs", presetText (makePreset ("Keys", "/tmp/escape"))}, {"Keys/Fine", presetText (makePreset ("Keys", "Fine"))}}));

    const std::vector<PresetData> imported = ImportIntoPresetTree (*mManager, path);

    ASSERT_EQ (imported.size(), 1u);
    EXPECT_EQ (imported[0].id.pack, "Keys");
    EXPECT_EQ (imported[0].id.name, "Fine");
    EXPECT_EQ (allFiles (treeRoot()),
               std::vector<std::string>{GetStandardFolderName (kInstrumentCorvasse) + "/User/Keys/Fine"});
    EXPECT_EQ (mSink.GetLinesWith ("Import : refused a preset").size(), 3u);
    EXPECT_EQ (catalogue.entries.size(), 1u);
    expectNothingOutsideTheTree ("hostile.zip");
}

TEST_F (PresetManagerExchangeTest, DamagedArchivesSaveNothing)
{
    FakePresetCatalogue& catalogue = attachCatalogue();
    const std::string good = presetText (makePreset ("Keys", "Warm"));
    std::string truncated = archiveBytes ({{"Keys/Warm", good}, {"Keys/Soft", good}});
    truncated.resize (truncated.size() - 40);

    std::string hugeSize = archiveBytes ({{"Keys/Warm", good}});
    putLittleEndian32 (hugeSize, 18, 0xFFFFFFFFu);
    putLittleEndian32 (hugeSize, 22, 0xFFFFFFFFu);

    const std::vector<std::pair<const char*, std::string>> cases{
        {"truncated", truncated},
        {"4 GiB size field", hugeSize},
        {"one entry is not a preset", archiveBytes ({{"Keys/Warm", good}, {"Keys/Zzz", "not a preset"}})},
    };

    for (const auto& [label, bytes] : cases)
    {
        SCOPED_TRACE (label);
        const std::string path = mFolder.file ("damaged.zip");
        writeWholeFile (path, bytes);

        EXPECT_THROW (ImportIntoPresetTree (*mManager, path), std::exception);

        EXPECT_EQ (allFiles (treeRoot()), std::vector<std::string>{});
        EXPECT_TRUE (catalogue.entries.empty());
        EXPECT_EQ (catalogue.refreshCount, 0);
        expectNothingOutsideTheTree ("damaged.zip");
    }
}

TEST_F (PresetManagerExchangeTest, ImportOfAMissingFileOrAnEmptyArchiveSavesNothing)
{
    FakePresetCatalogue& catalogue = attachCatalogue();
    const std::string empty = mFolder.file ("empty.zip");
    writeWholeFile (empty, archiveBytes ({}));

    for (const std::string& path : {mFolder.file ("missing.zip"), empty})
    {
        EXPECT_TRUE (ImportIntoPresetTree (*mManager, path).empty()) << path;
        EXPECT_EQ (catalogue.refreshCount, 0);
    }
    EXPECT_EQ (allFiles (treeRoot()), std::vector<std::string>{});
}

} // namespace
