/*
 * Exports presets into an archive and imports archives into a preset tree, through a test
 * manager's own methods and through the free functions that take a manager. A test puts an archive
 * in a temporary folder, runs one or more exchanges, then compares the returned presets with the
 * files on disk, the log lines and the catalogue. The tree sits one level below that folder, so a
 * file landing beside it can be noticed. Whether a catalogue is attached matters: the presets it
 * lists decide which packs and names count as taken.
 */
#include "PresetExchange/PresetExchangeTestSupport.h"
#include "PresetExchange/PresetExchange.h"
#include "PresetExchange/PresetExchangeResult.h"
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
        // The base fixture comes up before the manager is made and goes down after it is
        // destroyed, so the manager lives wholly inside it.
        MessageLoopFixture::SetUp();
        mManager = std::make_unique<TestPresetManager>();
        mManager->SetPresetsRoot (treeRoot());
        std::filesystem::create_directories (treeRoot());
    }

    void TearDown() override
    {
        // Destroying the manager here also ends the references handed out by attachCatalogue, so
        // they must not be used after the test body.
        mManager.reset();
        MessageLoopFixture::TearDown();
    }

    std::string treeRoot() const { return mFolder.file ("tree"); }

    FakePresetCatalogue& attachCatalogue()
    {
        auto catalogue = std::make_unique<FakePresetCatalogue>();
        // The reference is taken before the move: moving a unique_ptr passes on the ownership but
        // leaves the object where it is, so the test can go on inspecting the catalogue that the
        // manager now holds.
        FakePresetCatalogue& reference = *catalogue;
        mManager->AttachPresetBrowserController (std::move (catalogue));
        return reference;
    }

    /** Where the manager saves a user preset of that instrument, pack and name. */
    std::string userFile (InstrumentId instrument, const std::string& pack, const std::string& name) const
    {
        // Pack Keys and name Warm give the standard folder, then User/Keys/Warm; the file name is
        // the bare preset name without an extension.
        return treeRoot() + "/" + GetStandardFolderName (instrument) + "/User/" + pack + "/" + name;
    }

    PresetData readSaved (InstrumentId instrument, const std::string& pack, const std::string& name) const
    {
        PresetData saved;
        // EXPECT rather than ASSERT, because a gtest ASSERT can only return from a void function.
        // After a failed read the test goes on with whatever is in saved.
        EXPECT_TRUE (PresetData::ReadPresetFile (userFile (instrument, pack, name), saved, true)) << pack << "/" << name;
        return saved;
    }

    /** Every file of the temporary folder lies inside the preset tree or is the archive. */
    void expectNothingOutsideTheTree (const std::string& archiveName) const
    {
        // The listed paths are relative to the temporary folder, and rfind with position 0 matches
        // only at the start, so it acts as a "begins with tree/" test.
        for (const auto& file : allFiles (mFolder.path()))
            EXPECT_TRUE (file == archiveName || file.rfind ("tree/", 0) == 0) << file;
    }

    TemporaryFolder mFolder;
    std::unique_ptr<TestPresetManager> mManager;
};

// The current preset was stored with Cutoff 0.25 while the model holds 0.875; the archive must
// carry 0.875 for that preset and leave the other two as they were given.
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

    // One entry means the model was asked to prepare for saving once for the whole export, not
    // once per preset, and that no load was prepared.
    EXPECT_EQ (mManager->wrapper->calls, std::vector<std::string>{"SaveInPreset"});
    const std::vector<PresetData> imported = Import (path);
    ASSERT_EQ (imported.size(), 3u);
    // Import answers in the order of the entry names, not in the order of the export: Bass/Deep,
    // Keys/Bright, Keys/Warm.
    EXPECT_EQ (imported[0], bass);
    EXPECT_EQ (imported[1], other);
    // Comparing the whole preset with current would fail here, since the exported Cutoff is 0.875
    // and not 0.25; so the id and the value are checked apart.
    EXPECT_EQ (imported[2].id, current.id);
    EXPECT_FLOAT_EQ (imported[2].floatValues.at ("Cutoff"), 0.875f);
    // The live values go into a copy: the manager's current preset still holds 0.25 after the
    // export.
    EXPECT_EQ (mManager->GetCurrentPreset(), current);

    // A second reader that shares no code with the library checks the archive. This step stands
    // last because GTEST_SKIP leaves the test, and the checks above must run even where unzip is
    // absent.
    const std::string unzip = "/usr/bin/unzip";
    if (! std::filesystem::exists (unzip))
        GTEST_SKIP() << "unzip is not installed";
    EXPECT_EQ (runProgram ({unzip, "-t", path}), 0);
}

TEST_F (PresetManagerExchangeTest, ExportWithoutWrapperSendsThePresetsAsGiven)
{
    const PresetData current = makePreset ("Keys", "Warm", 0.25f);
    mManager->GetState().mCurrentPreset = current;
    // With no wrapper there are no live values to merge in, so the export must still succeed and
    // carry the stored 0.25.
    mManager->DropWrapper();

    const std::string path = mFolder.file ("export.zip");
    ASSERT_TRUE (ExportWithLiveValues (*mManager, path, {current}).Succeeded());
    EXPECT_EQ (Import (path), std::vector<PresetData>{current});
}

// Warm and Bright are already known in Keys, so the import needs another pack: Keys_1 is tried and
// found taken, Keys_2 is free. As that pack is empty, the preset names need no suffix.
TEST_F (PresetManagerExchangeTest, ReimportLandsInANewPackWithNamesUnchanged)
{
    FakePresetCatalogue& catalogue = attachCatalogue();
    const PresetData warm = makePreset ("Keys", "Warm");
    PresetData bright = makePreset ("Keys", "Bright");
    // The flag travels in the archive, so the checks below show that the import clears it, both in
    // the returned preset and in the saved file.
    bright.id.factory = true;
    catalogue.addPreset ("Warm", "Keys", kInstrumentCorvasse);
    catalogue.addPreset ("Bright", "Keys", kInstrumentCorvasse);
    // This entry belongs to another instrument and still blocks Keys_1, so a pack name counts as
    // taken across instruments.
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
    // The catalogue must know the preset under its new pack and with the path of the file really
    // written.
    EXPECT_EQ (catalogue.getPresetPath (imported[1].id), userFile (kInstrumentCorvasse, "Keys_2", "Warm"));
    // One refresh for two presets: the catalogue is updated once per import.
    EXPECT_EQ (catalogue.refreshCount, 1);
    expectNothingOutsideTheTree ("keys.zip");
}

// The tree is empty and the known Warm lies elsewhere, so it is the catalogue and not the folders
// on disk that makes Keys count as taken. Soft is not known itself but moves along, because one
// pack is chosen for the whole archive.
TEST_F (PresetManagerExchangeTest, ImportIntoAFreshTreeLandsInKeys1WhenKeysIsKnown)
{
    FakePresetCatalogue& catalogue = attachCatalogue();
    catalogue.addPreset ("Warm", "Keys", kInstrumentCorvasse, mFolder.file ("elsewhere/Keys/Warm"));

    const std::string path = mFolder.file ("keys.zip");
    ASSERT_TRUE (Export (path, {makePreset ("Keys", "Warm"), makePreset ("Keys", "Soft")}));

    const std::vector<PresetData> imported = ImportIntoPresetTree (*mManager, path).presets;

    ASSERT_EQ (imported.size(), 2u);
    EXPECT_EQ (allFiles (treeRoot()),
               (std::vector<std::string>{GetStandardFolderName (kInstrumentCorvasse) + "/User/Keys_1/Soft",
                                         GetStandardFolderName (kInstrumentCorvasse) + "/User/Keys_1/Warm"}));
}

// None of the three presets is known under its own pack, so the pack of the first entry, A, is
// kept and used for all. Only then are the names checked, each against the catalogue as it stands
// after the presets before it.
TEST_F (PresetManagerExchangeTest, UnknownPresetsKeepTheFirstPackAndTakenNamesAreRenamed)
{
    FakePresetCatalogue& catalogue = attachCatalogue();
    catalogue.addPreset ("y", "A", kInstrumentCorvasse); // known only once y has moved to pack A

    const std::string path = mFolder.file ("ab.zip");
    // The Cutoff values serve as marks: 0.75 is B/x and 0.5 is B/y, while A/x has the default
    // 0.25.
    ASSERT_TRUE (Export (path, {makePreset ("B", "y", 0.5f), makePreset ("A", "x"), makePreset ("B", "x", 0.75f)}));

    const std::vector<PresetData> imported = ImportIntoPresetTree (*mManager, path).presets;

    // Entry order A/x, B/x, B/y: all go to A; the second x meets the first one just saved.
    ASSERT_EQ (imported.size(), 3u);
    EXPECT_EQ (imported[0].id.name, "x");
    EXPECT_EQ (imported[1].id.name, "x_1");
    EXPECT_EQ (imported[2].id.name, "y_1");
    // The marks show which preset got the suffix: B/x became x_1 and B/y became y_1, so neither
    // replaced the preset that had the name first.
    EXPECT_FLOAT_EQ (readSaved (kInstrumentCorvasse, "A", "x_1").floatValues.at ("Cutoff"), 0.75f);
    EXPECT_FLOAT_EQ (readSaved (kInstrumentCorvasse, "A", "y_1").floatValues.at ("Cutoff"), 0.5f);
}

// Without a catalogue no preset counts as known, so neither pack nor name changes and the second
// import writes to the same file: 0.5 replaces 0.25.
TEST_F (PresetManagerExchangeTest, WithoutCatalogueNamesStayAndFilesAreOverwritten)
{
    const PresetData first = makePreset ("Keys", "Warm", 0.25f);
    const std::string path = mFolder.file ("keys.zip");
    ASSERT_TRUE (Export (path, {first}));
    ASSERT_EQ (ImportIntoPresetTree (*mManager, path).presets.size(), 1u);

    ASSERT_TRUE (Export (path, {makePreset ("Keys", "Warm", 0.5f)}));
    const std::vector<PresetData> again = ImportIntoPresetTree (*mManager, path).presets;

    ASSERT_EQ (again.size(), 1u);
    EXPECT_EQ (again[0].id.name, "Warm");
    EXPECT_FLOAT_EQ (readSaved (kInstrumentCorvasse, "Keys", "Warm").floatValues.at ("Cutoff"), 0.5f);
}

// A preset whose pack or name would lead to another folder is refused by itself; unlike a damaged
// entry, it does not make the whole import fail.
TEST_F (PresetManagerExchangeTest, EntriesThatWouldLeaveTheTreeAreRefusedAndTheRestGoOn)
{
    FakePresetCatalogue& catalogue = attachCatalogue();

    // Hand-made archive: the entry names lie, and two presets carry hostile identities.
    const std::string path = mFolder.file ("hostile.zip");
    // The archive is put together entry by entry because Export itself fails on a name with a
    // slash. The cases are a pack that is a parent step, a name that climbs up and a name that is
    // an absolute path.
    writeWholeFile (path, archiveBytes ({{"../../escape", presetText (makePreset ("..", "escape"))}, {"../name", presetText (makePreset ("Keys", "../../../escape"))}, {"/abs", presetText (makePreset ("Keys", "/tmp/escape"))}, {"Keys/Fine", presetText (makePreset ("Keys", "Fine"))}}));

    const std::vector<PresetData> imported = ImportIntoPresetTree (*mManager, path).presets;

    ASSERT_EQ (imported.size(), 1u);
    EXPECT_EQ (imported[0].id.pack, "Keys");
    EXPECT_EQ (imported[0].id.name, "Fine");
    // The exact listing is needed besides the check for files outside the tree: pack ".." with
    // name escape would resolve to a file next to User, which is still inside the tree.
    EXPECT_EQ (allFiles (treeRoot()),
               std::vector<std::string>{GetStandardFolderName (kInstrumentCorvasse) + "/User/Keys/Fine"});
    // Each refused preset leaves one log line, so three lines account for everything but Fine.
    EXPECT_EQ (mSink.GetLinesWith ("Import : refused a preset").size(), 3u);
    EXPECT_EQ (catalogue.entries.size(), 1u);
    expectNothingOutsideTheTree ("hostile.zip");
}

// An archive that cannot be read completely is rejected as a whole: no file is written, nothing is
// catalogued and the result carries no presets.
TEST_F (PresetManagerExchangeTest, DamagedArchivesFailAndLeaveTheStoredPresetsAsTheyWere)
{
    FakePresetCatalogue& catalogue = attachCatalogue();
    const PresetData stored = makePreset ("Keys", "Warm", 0.125f);
    // The stored preset is on disk but not in the catalogue, so an import that went ahead would
    // keep pack Keys and write to this very file. Its Cutoff of 0.125 differs from the archived
    // 0.25, so an overwrite would show in the bytes.
    ASSERT_TRUE (PresetData::WritePresetFile (userFile (kInstrumentCorvasse, "Keys", "Warm"), stored));
    const std::string storedBytes = readWholeFile (userFile (kInstrumentCorvasse, "Keys", "Warm"));
    const std::vector<std::string> storedFiles = allFiles (treeRoot());
    const std::string good = presetText (makePreset ("Keys", "Warm"));
    std::string truncated = archiveBytes ({{"Keys/Warm", good}, {"Keys/Soft", good}});
    // A zip file closes with an end record of 22 bytes when it has no comment, so cutting 40 bytes
    // removes that record and part of the directory before it.
    truncated.resize (truncated.size() - 40);

    std::string hugeSize = archiveBytes ({{"Keys/Warm", good}});
    // Offsets 18 and 22 of a zip local header hold the compressed and the uncompressed size. Both
    // now claim one byte less than 4 GiB for an entry of a few bytes, which the reader must
    // reject.
    putLittleEndian32 (hugeSize, 18, 0xFFFFFFFFu);
    putLittleEndian32 (hugeSize, 22, 0xFFFFFFFFu);

    // In the last case Keys/Zzz sorts after Keys/Warm, so a good preset has been met before the
    // bad one; it must not have been saved by then.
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

        const PresetExchangeResult result = ImportIntoPresetTree (*mManager, path);

        EXPECT_EQ (result.outcome, PresetExchangeResult::Outcome::failed);
        EXPECT_EQ (result.message, "Import failed: the file is damaged or is not a preset archive.");
        EXPECT_TRUE (result.presets.empty());
        // A second import through the manager's plain method; the checks after it cover the traces
        // of both calls.
        EXPECT_TRUE (mManager->Import (path).empty());
        EXPECT_EQ (allFiles (treeRoot()), storedFiles);
        EXPECT_EQ (readWholeFile (userFile (kInstrumentCorvasse, "Keys", "Warm")), storedBytes);
        EXPECT_TRUE (catalogue.entries.empty());
        EXPECT_EQ (catalogue.refreshCount, 0);
        expectNothingOutsideTheTree ("damaged.zip");
    }
}

// A file that does not exist and a valid archive without entries have the same effect: no presets,
// no files and no refresh of the catalogue.
TEST_F (PresetManagerExchangeTest, ImportOfAMissingFileOrAnEmptyArchiveSavesNothing)
{
    FakePresetCatalogue& catalogue = attachCatalogue();
    const std::string empty = mFolder.file ("empty.zip");
    writeWholeFile (empty, archiveBytes ({}));

    for (const std::string& path : {mFolder.file ("missing.zip"), empty})
    {
        EXPECT_TRUE (ImportIntoPresetTree (*mManager, path).presets.empty()) << path;
        EXPECT_EQ (catalogue.refreshCount, 0);
    }
    EXPECT_EQ (allFiles (treeRoot()), std::vector<std::string>{});
}

// A bank export gets ids only and reads the presets from the files the catalogue names. Four ids
// are asked for, two files can be read, and the export goes on without the rest.
TEST_F (PresetManagerExchangeTest, BankExportLeavesOutAPresetItCannotReadAndSaysSo)
{
    FakePresetCatalogue& catalogue = attachCatalogue();
    const PresetData warm = makePreset ("Keys", "Warm", 0.25f);
    const PresetData soft = makePreset ("Keys", "Soft", 0.5f);
    for (const PresetData* preset : {&warm, &soft})
    {
        const std::string file = userFile (kInstrumentCorvasse, "Keys", preset->id.name);
        ASSERT_TRUE (PresetData::WritePresetFile (file, *preset));
        catalogue.addPreset (preset->id.name, "Keys", kInstrumentCorvasse, file);
    }
    // Catalogued, but its file is gone or is not a preset.
    catalogue.addPreset ("Gone", "Keys", kInstrumentCorvasse, mFolder.file ("tree/gone"));
    writeWholeFile (mFolder.file ("broken"), "not a preset");
    catalogue.addPreset ("Broken", "Keys", kInstrumentCorvasse, mFolder.file ("broken"));

    // Sets the same three fields that addPreset was given above; the others keep their defaults.
    const auto idOf = [] (const std::string& name)
    {
        PresetDataId id;
        id.name = name;
        id.pack = "Keys";
        id.instrument = kInstrumentCorvasse;
        return id;
    };
    const std::string path = mFolder.file ("bank.zip");
    const PresetExchangeResult result =
        ExportBank (*mManager, path, {idOf ("Warm"), idOf ("Gone"), idOf ("Soft"), idOf ("Broken")});

    EXPECT_EQ (result.outcome, PresetExchangeResult::Outcome::doneWithSkips);
    EXPECT_EQ (result.done, 2u);
    EXPECT_EQ (result.skipped, 2u);
    EXPECT_EQ (result.message, "Exported 2 presets. 2 presets could not be read and were left out.");
    // Gone and Broken fail for different reasons, a missing file and an unreadable one, yet give
    // the same kind of log line, one each.
    EXPECT_EQ (mSink.GetLinesWith ("could not be read, it is left out").size(), 2u);
    EXPECT_TRUE (mSink.Contains ("Export : the file of " + idOf ("Gone").ToString()));

    // Only the readable presets are in the archive: no nameless entry.
    const zip::ZipFile archive = readArchive (path);
    std::vector<std::string> names;
    for (const auto& entry : archive.directories)
        names.push_back (entry.fileName);
    // The archive keeps the order of the ids, Warm before Soft; the sorting by name seen elsewhere
    // happens on import.
    EXPECT_EQ (names, (std::vector<std::string>{"Keys/Warm", "Keys/Soft"}));
}

// A default PresetData stands for a preset that could not be read: it is counted as skipped, and
// the export fails only if nothing else is left.
TEST_F (PresetManagerExchangeTest, ExportOfPresetsThatCouldNotBeReadCountsThemOrFails)
{
    struct Case
    {
        const char* label;
        std::vector<PresetData> presets;
        PresetExchangeResult::Outcome outcome;
        std::size_t done;
        std::size_t skipped;
        const char* message;
    };
    // The last case differs from the unreadable ones: a name with a slash stops the whole export,
    // so nothing is counted as done or as skipped.
    const std::vector<Case> cases{
        {"all readable", {makePreset ("Keys", "Warm")}, PresetExchangeResult::Outcome::done, 1, 0, "Exported 1 preset."},
        {"one unreadable", {PresetData(), makePreset ("Keys", "Warm")}, PresetExchangeResult::Outcome::doneWithSkips, 1, 1, "Exported 1 preset. 1 preset could not be read and was left out."},
        {"none readable", {PresetData(), PresetData()}, PresetExchangeResult::Outcome::failed, 0, 2, "Export failed: none of the presets could be read."},
        {"a name that cannot be a file name", {makePreset ("Keys", "a/b")}, PresetExchangeResult::Outcome::failed, 0, 0, "Export failed: the preset \"a/b\" could not be put into the archive."},
    };

    for (const auto& test : cases)
    {
        SCOPED_TRACE (test.label);
        const std::string path = mFolder.file ("out.zip");
        // An earlier archive at the target shows that a failed export leaves the existing file
        // alone instead of emptying it first.
        writeWholeFile (path, "old archive");

        const PresetExchangeResult result = mManager->ExportPresets (path, test.presets);

        EXPECT_EQ (result.outcome, test.outcome);
        EXPECT_EQ (result.done, test.done);
        EXPECT_EQ (result.skipped, test.skipped);
        EXPECT_EQ (result.message, test.message);
        // This exports a second time to the same path, so the file checked below has been through
        // both calls.
        EXPECT_EQ (mManager->Export (path, test.presets), result.Succeeded());
        if (result.Succeeded())
            EXPECT_EQ (readArchive (path).datas.size(), test.done);
        else
            EXPECT_EQ (readWholeFile (path), "old archive");
        expectNothingOutsideTheTree ("out.zip");
    }
}

// A failure while the files are put in place affects only the preset concerned, in contrast to a
// damaged archive, which stops everything beforehand.
TEST_F (PresetManagerExchangeTest, AnImportedFileThatCannotReplaceItsTargetIsCountedAndTheOthersLand)
{
    FakePresetCatalogue& catalogue = attachCatalogue();
    // A folder where the preset Soft would go: its rename fails at the commit.
    std::filesystem::create_directories (userFile (kInstrumentCorvasse, "Keys", "Soft") + "/inside");

    const std::string path = mFolder.file ("keys.zip");
    // By name the order is Airy, Soft, Warm, so the blocked preset is the middle one: one preset
    // lands before the failure and one after it.
    ASSERT_TRUE (Export (path, {makePreset ("Keys", "Warm"), makePreset ("Keys", "Soft"), makePreset ("Keys", "Airy")}));

    const PresetExchangeResult result = mManager->ImportPresets (path);

    EXPECT_EQ (result.outcome, PresetExchangeResult::Outcome::doneWithSkips);
    EXPECT_EQ (result.done, 2u);
    EXPECT_EQ (result.skipped, 1u);
    EXPECT_EQ (result.message, "Imported 2 presets. 1 preset could not be imported.");
    ASSERT_EQ (result.presets.size(), 2u);
    EXPECT_EQ (result.presets[0].id.name, "Airy");
    EXPECT_EQ (result.presets[1].id.name, "Warm");
    EXPECT_FLOAT_EQ (readSaved (kInstrumentCorvasse, "Keys", "Warm").floatValues.at ("Cutoff"), 0.25f);
    EXPECT_TRUE (std::filesystem::is_directory (userFile (kInstrumentCorvasse, "Keys", "Soft") + "/inside"));
    EXPECT_TRUE (mSink.Contains ("Import : could not save to file "));

    // Only the saved presets are recorded, in one call, and no temporary file stays.
    ASSERT_EQ (catalogue.entries.size(), 2u);
    // Entries follow the import order without Soft, so index 0 is Airy and index 1 is Warm.
    EXPECT_EQ (catalogue.entries[1].path, userFile (kInstrumentCorvasse, "Keys", "Warm"));
    EXPECT_EQ (catalogue.refreshCount, 1);
    for (const auto& file : allFiles (treeRoot()))
        EXPECT_EQ (file.find (".tmp"), std::string::npos) << file;
}

} // namespace
