// The data side of the preset information editor: the merged record of the
// selected results, the checks that refuse an edit, and the writes.

#include "FilledCatalogueFixture.h"

#include "PresetBrowser/ICatalogueNameChoice.h"
#include "PresetBrowser/PresetInfoController.h"

#include <gtest/gtest.h>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace
{
using namespace CatalogueTestSupport;
using Names = std::vector<std::string>;
namespace fs = std::filesystem;

/** A name field as the editor's combo box answers: the typed text, the
    index of a chosen item, the list it reloads. */
class FakeNameChoice : public ICatalogueNameChoice
{
public:
    // The database is held by reference and must outlive this object. The default selection 0
    // stands for the first item, which the controller treats like typed text, while a later index
    // means a chosen entry.
    FakeNameChoice (const Database& database, std::string typed, int selected = 0)
        : mDatabase (database)
        , text (std::move (typed))
        , selectedIdx (selected)
    {
    }
    int GetSelectedIdx() const override { return selectedIdx; }
    std::string GetSelectedText() const override { return text; }
    const std::vector<std::string>& GetItems() const override { return items; }
    // The names come from Packs whatever table the edit concerns, so a new type is never found in
    // the reloaded list. The counter lets a test tell whether a reload happened at all.
    void RefreshAll() override
    {
        ++refreshes;
        items.clear();
        mDatabase.getResultsAsVector ("SELECT name FROM Packs ORDER BY LOWER(name)", items);
    }
    // The shown text is recorded and the typed one is left alone, so a test can tell that the
    // controller set it again.
    void SetText (const std::string& shown) override { setTexts.push_back (shown); }

    const Database& mDatabase;
    std::string text;
    int selectedIdx;
    std::vector<std::string> items;
    Names setTexts;
    int refreshes = 0;
};

class PresetInfoControllerTest : public FilledCatalogue
{
protected:
    // The query runs before any test selects presets, because rows are looked up in its result
    // list.
    void SetUp() override
    {
        FilledCatalogue::SetUp();
        queryByName();
        info = std::make_unique<PresetInfoController> (*controller);
    }

    void TearDown() override
    {
        // The controller under test refers to the fixture's controller, so it goes first.
        info.reset();
        FilledCatalogue::TearDown();
    }

    // Gives the position in the current result list, not the database key. An unknown name records
    // a failure and returns -1, and the test runs on.
    int rowOf (const std::string& name) const
    {
        const auto& rows = controller->getModel().getResultList();
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i].name == name)
                return static_cast<int> (i);
        ADD_FAILURE() << name << " is not a result";
        return -1;
    }

    void select (const Names& names)
    {
        std::vector<int> rows;
        for (const auto& name : names)
            rows.push_back (rowOf (name));
        info->queryPresetData (rows);
    }

    // A column name can't be bound as a parameter, so it is joined into the text. The pack name is
    // bound, which lets names with an apostrophe through unescaped.
    std::string packsColumn (const std::string& name, const std::string& column) const
    {
        return cell (controller->getDatabase(), "SELECT " + column + " FROM Packs WHERE name = ?", {SqlValue (name)});
    }

    std::string presetColumn (const std::string& name, const std::string& column) const
    {
        return cell (controller->getDatabase(), "SELECT " + column + " FROM Preset_Id WHERE name = ?", {SqlValue (name)});
    }

    std::unique_ptr<PresetInfoController> info;
};

TEST_F (PresetInfoControllerTest, TheRecordMergesTheSelectionAndFlagsWhatDiffers)
{
    select ({"Alpha", "Delta"});
    // This is a reference to the controller's own record, so the later selections show through it
    // without fetching it again.
    const auto& record = info->getPresetDBInfo();
    EXPECT_EQ (record.mPresetKeys, (Names{keyOf ("Alpha"), keyOf ("Delta")}));
    EXPECT_EQ (info->GetSelectedPresetNumber(), 2u);
    // A field on which the selected presets agree keeps its value, here the type. One on which
    // they differ, here the pack, is left empty and its flag is set, which tells it from a field
    // that is empty in all of them.
    EXPECT_EQ (record.mTypeName, "Lead");
    EXPECT_EQ (record.mTypeId, info->getTypeId ("Lead"));
    EXPECT_EQ (record.mPackName, "");
    EXPECT_EQ (record.mPackId, "");
    EXPECT_TRUE (record.mDiffering.test (PresetDBInfo::kPackId));
    EXPECT_TRUE (record.mDiffering.test (PresetDBInfo::kPackName));
    EXPECT_TRUE (record.mDiffering.test (PresetDBInfo::kName));
    EXPECT_TRUE (record.mDiffering.test (PresetDBInfo::kSoundDesigner)); // Ann and Bob
    EXPECT_EQ (record.mInstrumentName, GetInstrumentName (kInstrumentToneField));
    EXPECT_TRUE (record.mHasFactoryPreset);

    select ({"Gamma"});
    EXPECT_EQ (record.mName, "Gamma");
    EXPECT_EQ (record.mPackName, "Vintage");
    EXPECT_EQ (record.mPackId, info->getPackId ("Vintage"));
    EXPECT_EQ (record.mFavorite, "0");
    // Both sides are made canonical because the same file may be spelled differently, for instance
    // through a symbolic link.
    EXPECT_EQ (fs::canonical (record.mFilePath), fs::canonical (paths["Gamma"]));
    EXPECT_TRUE (record.mDiffering.none());
    Names characteristics;
    info->getActiveCharacteristics (characteristics);
    EXPECT_EQ (characteristics, (Names{"Dark", "Soft"}));

    // No rows: the record stays as it was.
    info->queryPresetData ({});
    EXPECT_EQ (record.mName, "Gamma");

    EXPECT_EQ (info->getTypeId (""), "");
    EXPECT_EQ (info->getTypeId ("Nothing"), "");
    EXPECT_EQ (info->getPackId ("Nothing"), "");

    // The keys are set by hand to give a fixed text: they are joined in order into a bracketed
    // list as an SQL IN clause takes it.
    info->getPresetDBInfo().mPresetKeys = {"4", "17"};
    EXPECT_EQ (info->getInParam(), "(4, 17)");
}

TEST_F (PresetInfoControllerTest, FactoryPresetsAreDeletedOnlyInSoundDesignMode)
{
    // Beta is a factory preset and Delta is not, so one factory preset is enough to refuse the
    // whole selection.
    select ({"Delta", "Beta"});
    EXPECT_FALSE (info->CheckDeletePresetCredentials());
    controller->SetSoundDesignModeActive (true);
    EXPECT_TRUE (info->CheckDeletePresetCredentials());
    controller->SetSoundDesignModeActive (false);

    select ({"Delta", "O'Neil"});
    EXPECT_TRUE (info->CheckDeletePresetCredentials());
    // The mode is off again here, so this also shows that user presets need no special mode. Both
    // the file and the row go, while Beta, no longer selected, keeps its row.
    info->DeleteSelectedPresets();
    EXPECT_FALSE (fs::exists (paths["Delta"]));
    EXPECT_FALSE (fs::exists (paths["O'Neil"]));
    EXPECT_EQ (keyOf ("Delta"), "");
    EXPECT_NE (keyOf ("Beta"), "");
}

TEST_F (PresetInfoControllerTest, ATypedPackOrTypeIsAddedOnlyWhenNew)
{
    const auto& database = controller->getDatabase();
    const auto packs = [&database]
    { return column (database, "SELECT name FROM Packs ORDER BY name"); };
    const Names before = packs();

    // An existing pack of either kind: nothing added, the text stays as typed.
    FakeNameChoice core (database, "Core");
    // The pack exists already, so the comparison with the earlier list would show a duplicate.
    info->saveListChange (core, "Packs");
    EXPECT_EQ (packs(), before);
    EXPECT_TRUE (core.setTexts.empty());

    // A chosen entry other than the first, an empty text or another table: nothing.
    FakeNameChoice chosen (database, "Chosen", 2), empty (database, ""), other (database, "Other");
    info->saveListChange (chosen, "Packs");
    info->saveListChange (empty, "Packs");
    info->saveListChange (other, "Sound_Designers");
    EXPECT_EQ (packs(), before);
    EXPECT_EQ (chosen.refreshes + empty.refreshes + other.refreshes, 0);

    FakeNameChoice fresh (database, "Fresh");
    info->saveListChange (fresh, "Packs");
    // The factory flag of a new pack follows the sound design mode: 0 here with the mode off, 1
    // for Shipped below with it on.
    EXPECT_EQ (packsColumn ("Fresh", "factory"), "0");
    EXPECT_EQ (fresh.refreshes, 1);
    EXPECT_TRUE (fresh.setTexts.empty()); // the reloaded list holds it

    controller->SetSoundDesignModeActive (true);
    FakeNameChoice shipped (database, "Shipped");
    info->saveListChange (shipped, "Packs");
    EXPECT_EQ (packsColumn ("Shipped", "factory"), "1");

    // Types: the reloaded (pack) list lacks it, so the text is shown again.
    FakeNameChoice brass (database, "Brass");
    info->saveListChange (brass, "Types");
    EXPECT_NE (info->getTypeId ("Brass"), "");
    EXPECT_EQ (brass.setTexts, (Names{"Brass"}));
}

TEST_F (PresetInfoControllerTest, AnEmptyCommentIsWrittenOnlyForOnePreset)
{
    const Names three{"Alpha", "Beta", "Gamma"};
    std::vector<std::string> keys;
    for (const auto& name : three)
        keys.push_back (keyOf (name));
    // All three get a comment first, so that an unwanted overwrite with the empty one would be
    // visible.
    controller->SetColumnForAllPresets (keys, "comment", "Kept");

    select (three);
    // The edit is left at its defaults, so its comment is empty. For several presets that may just
    // mean that their comments differ, and writing it would wipe them all; for a single preset it
    // means that the user cleared it.
    PresetDBInfo edit;
    EXPECT_FALSE (info->shouldUpdateComments (edit));
    info->saveChange (edit, false);
    for (const auto& name : three)
        EXPECT_EQ (presetColumn (name, "comment"), "Kept") << name;

    select ({"Beta"});
    EXPECT_TRUE (info->shouldUpdateComments (edit));
    info->saveChange (edit, false);
    EXPECT_EQ (presetColumn ("Beta", "comment"), "");
    EXPECT_EQ (presetColumn ("Alpha", "comment"), "Kept");

    // A rename carries the file; the favourite flag of the record goes with it.
    select ({"Delta"});
    edit.mName = "Delta Two";
    edit.mFavorite = "1";
    info->saveChange (edit, false);
    // The renamed file stays in its folder. The paths map still holds the old location, which is
    // why it can be used to check that nothing is left there.
    EXPECT_TRUE (fs::exists (fs::path (paths["Delta"]).parent_path() / "Delta Two"));
    EXPECT_FALSE (fs::exists (paths["Delta"]));
    EXPECT_EQ (presetColumn ("Delta Two", "favorite"), "1");

    select ({"Gamma", "Alpha"});
    // The flag is written for the whole selection and needs no edit record.
    info->SaveFavorite (true);
    EXPECT_EQ (presetColumn ("Gamma", "favorite"), "1");
    EXPECT_EQ (presetColumn ("Alpha", "favorite"), "1");
}

TEST_F (PresetInfoControllerTest, CharacteristicsAreReplacedByExactlyTheGivenOnes)
{
    select ({"Alpha", "Beta"});
    // Both presets get the same two characteristics, whatever they had before.
    EXPECT_TRUE (info->saveCharacteristics ({"Soft", "Warm"}));
    Names characteristics;
    info->getActiveCharacteristics (characteristics);
    EXPECT_EQ (characteristics, (Names{"Soft", "Warm"}));
    // Beta is read alone as well, because the reading above was made with both presets selected
    // and doesn't show that each one was written.
    select ({"Beta"});
    characteristics.clear();
    info->getActiveCharacteristics (characteristics);
    EXPECT_EQ (characteristics, (Names{"Soft", "Warm"}));
}

TEST_F (PresetInfoControllerTest, AnEditIsRefusedOnlyWhenItTakesAnotherPresetsNameAndPack)
{
    struct Case
    {
        Names selected;
        std::string name, pack;
        bool refused;
        const char* why;
    };
    // An empty name or pack means that the preset keeps its own. Beta renamed to Alpha stays in
    // Core, where Alpha already is, so it is refused; Delta renamed to Alpha stays in Mine and
    // passes. Renaming Alpha and Beta to Same would put two of that name into Core, while Alpha
    // and Gamma end up in Core and Vintage.
    const Case cases[] = {
        {{"Delta"}, "", "", false, "a comment-only edit"},
        {{"Delta"}, "Delta", "Mine", false, "its own name and pack"},
        {{"Delta"}, "Alpha", "", false, "Alpha lives in another pack"},
        {{"Beta"}, "Alpha", "", true, "Alpha is in Core, current or not"},
        {{"Delta"}, "O'Neil", "Rock'n", true, "moved onto O'Neil"},
        {{"Delta"}, "", "Rock'n", false, "moved beside O'Neil"},
        {{"Delta"}, "abC", "", false, "abC of Mine is another instrument's"},
        {{"Alpha", "Beta"}, "Same", "", true, "two selected presets of one pack"},
        {{"Alpha", "Gamma"}, "Same", "", false, "two selected presets of two packs"},
    };
    for (const auto& c : cases)
    {
        select (c.selected);
        PresetDBInfo edit;
        edit.mName = c.name;
        edit.mPackName = c.pack;
        // The comment is filled in for each case to show that it has no say in the outcome.
        edit.mComment = "new words";
        EXPECT_EQ (info->WouldTakeAnotherPresetsPlace (edit), c.refused) << c.why;
    }
}

TEST_F (PresetInfoControllerTest, NamesOfDotsOnlyAreRefused)
{
    // A name is refused when it has at least one character and all of them are dots. "." and ".."
    // mean the folder itself and its parent in a path, while a dot beside other characters is
    // fine.
    const std::pair<std::string, bool> names[] = {{".", true}, {"..", true}, {"....", true}, {"", false}, {"a.b", false}, {".hidden", false}, {"v1.", false}};
    for (const auto& [text, refused] : names)
    {
        EXPECT_EQ (PresetInfoController::IsDotsOnly (text), refused) << text;
        // The pointers to members let one loop put the text into each of the three name fields in
        // turn, with the others left empty.
        for (auto field : {&PresetDBInfo::mName, &PresetDBInfo::mSoundDesigner, &PresetDBInfo::mPackName})
        {
            PresetDBInfo edit;
            edit.*field = text;
            // The result is the refused text itself, and an empty string means that nothing was
            // refused.
            EXPECT_EQ (PresetInfoController::FindRefusedName (edit), refused ? text : "") << text;
        }
    }
    // The comment is no name.
    PresetDBInfo comment;
    comment.mComment = "..";
    EXPECT_EQ (PresetInfoController::FindRefusedName (comment), "");
}

} // namespace
} // namespace JuceQuorvelLib
} // namespace Quorvel
