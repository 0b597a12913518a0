/*
 * Exercises the manager's operations on the edited level of the current preset: the slot being
 * edited picks either one child of a product or the whole preset, and the conversions, part loads
 * and child updates then work on that level. The tests set up the current preset and a few fake
 * parameters, select a slot and call one operation. They then compare the child lists, the
 * parameter values and the recorded hooks and listener events. Hooks pile up from every call, so
 * tests that compare them after selecting a slot clear them first.
 */
#include "PresetManagerTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using namespace Quorvel;
using namespace Quorvel::JuceQuorvelLib;
using namespace Quorvel::JuceQuorvelLib::PresetManagerTestSupport;
using Quorvel::JuceQuorvelLib::PresetTestSupport::TemporaryFolder;

namespace
{
// The fake wrapper takes id / 60000 as the slot, so kSlot2 + 4 = 120004 belongs to slot 2, while
// small ids such as 1 belong to slot 0.
constexpr std::uint32_t kSlot2 = 2 * 60000;

class EditedPresetTest : public MessageLoopFixture
{
protected:
    void SetUp() override
    {
        MessageLoopFixture::SetUp();
        manager.AddListener (&listener);
    }

    void TearDown() override
    {
        // The listener member is declared after the manager and so is destroyed before it;
        // removing it here keeps the manager from holding a pointer to a dead listener.
        manager.RemoveListener (&listener);
        MessageLoopFixture::TearDown();
    }

    /** A product Multi: a Corvasse single in slot 1 and a single of instrument in slot 2. */
    void makeCurrentProductWithSlot2 (InstrumentId instrument)
    {
        // The product itself is named Both, the name the tests expect when the whole preset is the
        // edited level.
        manager.SetCurrentPreset (makeProduct (makeSingle ("A", "One", kInstrumentCorvasse),
                                               makeSingle ("B", "Two", instrument)),
                                  0);
    }

    /** Saves file in its instrument's standard folder below root and attaches a
        catalogue that lists it; answers that folder. */
    std::string attachCatalogueListing (const TemporaryFolder& root, const PresetData& file)
    {
        const std::string folder = root.path() + "/" + GetStandardFolderName (file.id.instrument);
        EXPECT_TRUE (file.SaveToFile (folder)) << folder;
        auto catalogue = std::make_unique<FakePresetCatalogue>();
        // The path listed must be the one SaveToFile wrote, since a load finds the file through
        // the catalogue.
        catalogue->addNewPreset (file.id, file.id.GetFilePath (folder), 0, false);
        manager.AttachPresetBrowserController (std::move (catalogue));
        return folder;
    }

    TestPresetManager manager;
    RecordingListener listener;
};

// Slot 2 of a product selects childGroups[1], the group index being the slot minus one. Slot 0, a
// slot without a child and a preset that is no product all select the children of the whole
// preset.
TEST_F (EditedPresetTest, EditedLevelIsSlotOfProductOrWholePreset)
{
    makeCurrentProductWithSlot2 (kInstrumentGredle7);
    auto& current = manager.GetState().mCurrentPreset;
    current.childGroups[1] = {PresetDataId(), PresetDataId()};

    manager.SetSlotEdited (2);
    // Addresses are compared, not contents: the answer must be the list inside the current preset,
    // not an equal copy.
    EXPECT_EQ (&manager.GetEditedPresetChild(), &current.childGroups[1]);
    EXPECT_EQ (manager.GetEditedPresetDataId().name, "Two");

    manager.SetSlotEdited (0);
    EXPECT_EQ (&manager.GetEditedPresetChild(), &current.children);
    EXPECT_EQ (manager.GetEditedPresetDataId().name, "Both");

    manager.SetSlotEdited (3); // names no child
    EXPECT_EQ (&manager.GetEditedPresetChild(), &current.children);

    // With another instrument at the top the preset is no longer a product, so slot 2 has no
    // meaning although its group is still there.
    current.id.instrument = kInstrumentCorvasse;
    manager.SetSlotEdited (2);
    EXPECT_EQ (&manager.GetEditedPresetChild(), &current.children);
}

TEST_F (EditedPresetTest, UpdateEditedChildStoresListAndMarksModified)
{
    makeCurrentProductWithSlot2 (kInstrumentGredle7);
    std::vector<PresetDataId> parts (3);
    parts[2].name = "Part";

    manager.SetSlotEdited (2);
    manager.UpdateCurrentEditedPresetChild (parts);
    EXPECT_EQ (manager.GetCurrentPreset().childGroups[1], parts);

    // Cleared so that the check below proves that the second call sets the mark, not the first.
    manager.GetState().mModified = false;
    // Slot 3 names no child. Reading falls back to the whole preset's children, but storing must
    // not overwrite them; the preset is marked as modified all the same.
    manager.SetSlotEdited (3);
    const auto children = manager.GetCurrentPreset().children;
    manager.UpdateCurrentEditedPresetChild (parts);
    EXPECT_EQ (manager.GetCurrentPreset().children, children);
    EXPECT_TRUE (manager.IsPresetModified());
    EXPECT_EQ (listener.events.back(), "modified:Both:0");
}

// The single becomes a multi with two equal parts: the sound of part 0, 0.8, is copied to part 1,
// and both parts carry the id the single had.
TEST_F (EditedPresetTest, SingleToMultiOfWholeInstrument7PresetCopiesPartZero)
{
    auto& current = manager.GetState().mCurrentPreset;
    current = makeSingle ("Duo", "Keys", kInstrumentKelvo6);
    manager.wrapper->Add (1, "PROG1_Cut", 0);
    manager.wrapper->Add (2, "PROG2_Cut", 1);
    manager.wrapper->params[1].value = 0.8f;
    // Copied beforehand, because the conversion switches current.id to Multi while the parts keep
    // the Single id.
    const PresetDataId single = current.id;

    manager.ConvertCurrentEditedPresetFromSingleToMulti (true);

    EXPECT_EQ (current.children, std::vector<PresetDataId> (2, single));
    EXPECT_EQ (current.childGroups.size(), 2u);
    EXPECT_EQ (current.id.mode, PresetDataId::Multi);
    EXPECT_FLOAT_EQ (manager.wrapper->Value (2), 0.8f);
    // There is one copied part and so one loading frame, with slot 0 for the whole preset; the
    // mode is set after the frame has closed.
    EXPECT_EQ (manager.hooks, std::vector<std::string> ({"loading+0", "loading-0", "mode0"}));
    EXPECT_EQ (listener.events, std::vector<std::string> ({"current"}));
    EXPECT_FALSE (manager.IsPresetModified());
    EXPECT_TRUE (mSink.Contains ("[ ConvertCurrentEditedPresetFromSingleToMulti ] Convert Single To Multi "));

    // Already a multi: only the log.
    listener.events.clear();
    manager.hooks.clear();
    manager.ConvertCurrentEditedPresetFromSingleToMulti (true);
    EXPECT_TRUE (listener.events.empty());
    EXPECT_TRUE (manager.hooks.empty());
}

// Converting slot 2 turns only that child into a multi and fills its own group, which has to be
// created first as the preset has no groups.
TEST_F (EditedPresetTest, SingleToMultiOnInstrument13SlotHasTwelvePartsAndKeepsGroups)
{
    makeCurrentProductWithSlot2 (kInstrumentGredle7);
    auto& current = manager.GetState().mCurrentPreset;
    // A preset from an archive older than groups: none at all.
    current.childGroups.clear();
    manager.SetSlotEdited (2);
    // SetSlotEdited has recorded "edited2"; left in place it would shift the pairs counted below
    // by one.
    manager.hooks.clear();
    manager.wrapper->Add (kSlot2 + 1, "_Slot2_Voice1_Cut", 0);
    manager.wrapper->Add (kSlot2 + 5, "_Slot2_Voice5_Cut", 4);
    manager.wrapper->Add (kSlot2 + 12, "_Slot2_Voice12_Cut", 11);
    manager.wrapper->params[kSlot2 + 1].value = 0.3f;

    manager.ConvertCurrentEditedPresetFromSingleToMulti (true);

    ASSERT_EQ (current.childGroups.size(), 2u);
    ASSERT_EQ (current.childGroups[1].size(), 12u);
    EXPECT_EQ (current.childGroups[1][11].name, "Two");
    EXPECT_EQ (current.children[1].mode, PresetDataId::Multi);
    EXPECT_EQ (current.id.mode, PresetDataId::Multi);
    EXPECT_FLOAT_EQ (manager.wrapper->Value (kSlot2 + 5), 0.3f);
    EXPECT_FLOAT_EQ (manager.wrapper->Value (kSlot2 + 12), 0.3f);

    // Twelve parts less the source make 11 copies, each framed by a loading hook before and after.
    // That gives 22 entries plus the final mode2, so i runs over 0, 2, up to 20 and stops before
    // the mode entry.
    std::size_t framed = 0;
    for (std::size_t i = 0; i + 1 < manager.hooks.size(); i += 2)
        framed += manager.hooks[i] == "loading+2" && manager.hooks[i + 1] == "loading-2";
    EXPECT_EQ (framed, 11u);
    EXPECT_EQ (manager.hooks.back(), "mode2");
}

// An instrument without parts still gets the Multi mode, but the three leftover children are
// dropped rather than filled.
TEST_F (EditedPresetTest, SingleToMultiOfNonMultiInstrumentEmptiesPartList)
{
    auto& current = manager.GetState().mCurrentPreset;
    current = makeSingle ("Solo", "Lone", kInstrumentLumarch);
    current.children.resize (3);

    manager.ConvertCurrentEditedPresetFromSingleToMulti (false);
    EXPECT_TRUE (current.children.empty());
    EXPECT_EQ (current.id.mode, PresetDataId::Multi);
}

// Only the mode goes back to Single; the parts stay in the preset, so a return to a multi does not
// have to start from nothing.
TEST_F (EditedPresetTest, MultiToSingleKeepsPartsAndValues)
{
    auto& current = manager.GetState().mCurrentPreset;
    current = makeSingle ("Duo", "Keys", kInstrumentKelvo6);
    current.id.mode = PresetDataId::Multi;
    current.children.resize (2);
    const auto before = current;

    manager.ConvertCurrentEditedPresetFromMultiToSingle();

    EXPECT_EQ (current.id.mode, PresetDataId::Single);
    EXPECT_EQ (current.children, before.children);
    EXPECT_EQ (current.floatValues, before.floatValues);
    EXPECT_EQ (listener.events, std::vector<std::string> ({"current"}));
}

// The file's first part is loaded into part 3 of slot 2, so Voice1_Cut of the file must reach
// _Slot2_Voice4_Cut; the file's Voice2_Cut of 0.9 must go nowhere.
TEST_F (EditedPresetTest, LoadSingleFileIntoPartOfEditedSlot)
{
    TemporaryFolder root;
    PresetData file = makeSingle ("Voices", "Choir", kInstrumentGredle7, "Voice1_Cut", 0.25f);
    file.floatValues["Voice2_Cut"] = 0.9f;
    const std::string folder = attachCatalogueListing (root, file);

    makeCurrentProductWithSlot2 (kInstrumentGredle7);
    manager.GetState().mCurrentPreset.childGroups[1].resize (12);
    manager.SetSlotEdited (2);
    manager.hooks.clear();
    manager.wrapper->Add (kSlot2 + 4, "_Slot2_Voice4_Cut", 3, 0.5f);
    manager.wrapper->Add (kSlot2 + 5, "_Slot2_Voice5_Cut", 4, 0.5f);
    // The value 0.1 differs from the default 0.5 and from both values in the file, so a stray
    // reset or copy would show.
    manager.wrapper->params[kSlot2 + 5].value = 0.1f;

    // No real slot is passed; the load lands in the edited slot 2, as the hooks confirm.
    EXPECT_TRUE (manager.LoadSingleFromFileIntoModel (file.id, 0xFFFFFFFFu, 3));

    EXPECT_FLOAT_EQ (manager.wrapper->Value (kSlot2 + 4), 0.25f);
    EXPECT_FLOAT_EQ (manager.wrapper->Value (kSlot2 + 5), 0.1f); // other parts untouched
    EXPECT_EQ (manager.GetCurrentPreset().childGroups[1][3], file.id);
    EXPECT_EQ (manager.hooks, std::vector<std::string> ({"loading+2", "loading-2"}));

    // A file that went since the catalogue listed it: the part keeps its sound and its preset.
    std::filesystem::remove (file.id.GetFilePath (folder));
    // The catalogue still lists the file, so the failure comes only when it is read. 0.6 is
    // neither the default nor the file's value and must survive.
    manager.wrapper->params[kSlot2 + 4].value = 0.6f;
    EXPECT_FALSE (manager.LoadSingleFromFileIntoModel (file.id, 0xFFFFFFFFu, 4));
    EXPECT_FLOAT_EQ (manager.wrapper->Value (kSlot2 + 4), 0.6f);
    EXPECT_FLOAT_EQ (manager.wrapper->Value (kSlot2 + 5), 0.1f);
    EXPECT_EQ (manager.GetCurrentPreset().childGroups[1][4], PresetDataId());
}

// Values of the model win over those of the file, and the file fills in what the model lacks.
TEST_F (EditedPresetTest, SinglePresetFromOnePartMergesModelOverFile)
{
    TemporaryFolder root;
    PresetData file = makeSingle ("Voices", "Choir", kInstrumentGredle7, "Voice1_Cut", 0.1f);
    file.floatValues["Voice1_Res"] = 0.3f;
    attachCatalogueListing (root, file);

    auto& current = manager.GetState().mCurrentPreset;
    current = makeSingle ("Voices", "Stack", kInstrumentGredle7);
    current.id.mode = PresetDataId::Multi;
    current.children.resize (12);
    // Part 0 holds 0.0 in the model; it must not end up in the result, which is made from part 1.
    manager.wrapper->Add (1, "Voice1_Cut", 0);
    manager.wrapper->Add (2, "Voice2_Cut", 1);
    manager.wrapper->params[2].value = 0.7f;

    const PresetData result = manager.CreateSinglePresetFromOneChildOfCurrentState (file.id, 1);

    EXPECT_EQ (result.id.name, "Choir");
    EXPECT_EQ (result.id.mode, PresetDataId::Single);
    EXPECT_TRUE (result.children.empty());
    EXPECT_TRUE (result.childGroups.empty());
    // Voice2_Cut of the model, 0.7, is renamed to Voice1_Cut as a single has one part, and
    // replaces the file's 0.1. Voice1_Res has no parameter in the model, so the file's 0.3 stays.
    EXPECT_EQ (result.floatValues, (std::map<std::string, float>{{"Voice1_Cut", 0.7f}, {"Voice1_Res", 0.3f}}));
}

} // namespace
