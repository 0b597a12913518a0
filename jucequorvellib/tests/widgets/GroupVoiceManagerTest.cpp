// The "groupvoicemanager" action over voice comboboxes and edit buttons built
// from a description: the assignment menu, a new group copied from the edited
// one, the lit edit buttons and the emitted group, the descriptions it
// refuses, and components deleted before the manager.

#include "DeclarativeUI/ActionsTestSupport.h"
#include "PresetManager/FakePresetParamWrapper.h"

#include "jucequorvellib/src/Preset/InstrumentTable.h"
#include "widgets/controls/Button.h"
#include "widgets/controls/Combobox.h"
#include "actions/GroupVoiceManager.h"
#include "widgets/containers/PopupMenuRunner.h"

#include <gtest/gtest.h>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace DeclarativeUI
{
namespace
{
// Serves both as the number of voices and as the number of groups each voice can choose from, so
// every voice can have a group of its own.
constexpr int kGroups = 4;
constexpr unsigned kEditedGroupParam = 20;

/** Answers every menu with one id and keeps what the last one offered. */
class AnsweringMenu : public IPopupMenuRunner
{
public:
    // Returns the prepared answer without showing anything or checking that the id was offered. A
    // test has to set answer before the click that opens the menu.
    int Show (juce::PopupMenu& menu, const juce::PopupMenu::Options&) override
    {
        // Cleared on each call, so offered describes the last menu only.
        offered.clear();
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& item = it.getItem();
            // Headers are written in brackets and separators as a bar, so one string comparison
            // covers ids, texts and order.
            if (item.isSectionHeader)
                offered += "[" + item.text.toStdString() + "]";
            else if (item.isSeparator)
                offered += " |";
            else
                offered += " " + std::to_string (item.itemID) + ":" + item.text.toStdString();
        }
        return answer;
    }
    // 0 means the menu was dismissed. Group n, counted from 0, has the id n + 1, and the entry for
    // a new group has kGroups + 1.
    int answer = 0;
    std::string offered;
};

// Writes a combobox and an edit button for each voice, numbered from 1. Voice 2 gets the parameter
// P12 and the row y = 60.
std::string voices (int count)
{
    std::string all;
    for (int i = 1; i <= count; ++i)
    {
        const auto n = std::to_string (i);
        const auto y = std::to_string (i * 30);
        all += R"(<combobox title="Voice )" + n + R"(" param="P1)" + n + R"(" x="0" y=")" + y
            + R"(" w="80" h="20"/><button title="Edit )" + n + R"(" x="100" y=")" + y + R"(" w="20" h="20"/>)";
    }
    // The recorder R is the target of the connection that manager writes, which is how the emitted
    // groups show up in Calls.
    return all + R"(<recorder title="R" x="300" y="0" w="10" h="10"/>)";
}

// The replace element in manager names this constant and runs it through the voice numbers.
const std::string kConstants = R"(<constants><string name="IDX_N" value=""/></constants>)";

// Only the replace range follows voiceCount, while nb-voices stays at the expression 2 * 2.
// Passing 5 therefore asks for one child more than the manager allows.
std::string manager (const std::string& attributes = {}, int voiceCount = kGroups)
{
    return R"(<groupvoicemanager title="GV" nb-voices="2 * 2" param="P20" )" + attributes
        + R"(><replace src="IDX_N" from="1" to=")" + std::to_string (voiceCount)
        + R"("/><children group_component="Voice IDX_N" edit_component="Edit IDX_N"/></groupvoicemanager>)"
          R"(<connect title="c" src="GV" signal="CurrentEditedGroupChanged" dest="R" slot="Int"/>)";
}

class GroupVoiceManagerTest : public ActionsFixture
{
protected:
    void SetUp() override
    {
        ActionsFixture::SetUp();
        // Notices have to be let through here, because a test looks for the line logged when a
        // voice is assigned.
        TestSupport::LogCapture::EnableCategory ("gui", eLogNotice);
        TestSupport::LogCapture::EnableCategory ("parameters", eLogError);
        // Ids 11 to 14 are the group parameters of voices 1 to 4, the same P11 to P14 that voices
        // writes.
        for (unsigned id = 11; id <= 14; ++id)
            model.items[id] = kGroups;
        model.items[kEditedGroupParam] = kGroups;
        // Group n's values are the preset's child n, "Voice<n+1>_".
        voicePresets.GetEditedPresetDataId().instrument = kInstrumentGredle7;
        voicePresets.wrapper->Add (100, "Voice1_Level", 0);
        voicePresets.wrapper->Add (101, "Voice2_Level", 1);
        // Only the first group's level is set to 0.7, so finding that value at id 101 later proves
        // that the group was copied.
        voicePresets.wrapper->params[100].value = 0.7f;
    }

    // Writes the description to main.xml and builds it. The result is false when the description
    // is refused, and the reason is then in the log.
    bool BuildVoices (const std::string& components, const std::string& actions)
    {
        folder.write ("main.xml", "<rootnode>" + kConstants + R"(<components x="0" y="0" w="400" h="300">)" + components + "</components><actions>" + actions + "</actions></rootnode>");
        // The old builder has to go first. Without this line the assignment below would construct
        // the new one while the old one still held the same root.
        builder.reset();
        builder = std::make_unique<ActionsUIBuilder> (voicePresets, midi, &root, model, calls);
        return builder->BuildUI (folder.file ("main.xml"), "Test", false);
    }

    GroupVoiceManager* Manager() const { return Action<GroupVoiceManager> ("GV"); }

    // Voices count from 1 and groups from 0: SetGroup (2, 2) puts the third item into parameter
    // 12.
    void SetGroup (int voice, int group)
    {
        model.Set (static_cast<unsigned> (10 + voice), ActionModel::Item (group, kGroups));
    }

    // Calls the manager's click handler directly, so the manager must exist. A failed assertion in
    // here leaves only this helper, and the calling test goes on.
    void Click (const std::string& title)
    {
        auto* component = Component (title);
        ASSERT_NE (component, nullptr) << title;
        Manager()->onSmartComponentClicked (component, Mouse (*component, juce::ModifierKeys::leftButtonModifier));
    }

    /** The edit buttons as "1" for lit and "0" for dark, voice 1 first. */
    std::string Lit() const
    {
        std::string states;
        for (int i = 1; i <= kGroups; ++i)
        {
            auto* button = dynamic_cast<Button*> (Component ("Edit " + std::to_string (i)));
            // A missing button gives a question mark, so the comparison fails with a readable
            // string instead of a crash.
            states += button == nullptr ? "?" : button->GetToggleState() ? "1"
                                                                         : "0";
        }
        return states;
    }


    TestPresetManager voicePresets;
    AnsweringMenu menu;
    // Routes popup menus to the member above for as long as the fixture lives. It is declared
    // after menu, so it is destroyed before it.
    PopupMenuSeam::ScopedOverride seam{menu};
};

// Voice 3 starts in group 0 like the others. Choosing id 5 takes the lowest free group, 1, copies
// the edited group's values there and then edits it.
TEST_F (GroupVoiceManagerTest, CreateNewGroupCopiesTheEditedGroupAndMovesTheVoiceThere)
{
    // The parameter's own item does not decide the first edited group.
    model.values[kEditedGroupParam] = ActionModel::Item (3, kGroups);
    ASSERT_TRUE (BuildVoices (voices (kGroups), manager())) << log.GetText();
    ASSERT_NE (Manager(), nullptr);
    EXPECT_EQ (Manager()->GetVoices().size(), 4u);
    // The end of the build edits voice 1's group and says so once.
    EXPECT_EQ (Calls(), "R.Int(0)");
    // All four voices are still in group 0, the edited one, so every button is lit.
    EXPECT_EQ (Lit(), "1111");

    menu.answer = kGroups + 1;
    Click ("Voice 3");
    EXPECT_EQ (menu.offered, "[Assign To] 1:G1 | 5:Create New group");
    EXPECT_FALSE (log.GetLinesWith ("Assign Voice 2 to NEW group 1").empty()) << log.GetText();
    EXPECT_FLOAT_EQ (voicePresets.wrapper->Value (101), 0.7f);
    // The manager's index counts from 0, so 2 is the combobox titled Voice 3. The log line checked
    // above counts the same way.
    EXPECT_EQ (Manager()->GetVoiceGroupIdx (2), 1);
    EXPECT_EQ (Manager()->GetEditedGroup(), 1);
    EXPECT_EQ (Lit(), "0010");
    EXPECT_EQ (Calls(), "R.Int(0) R.Int(1)");
    // The menu edits the group without writing the edited-group parameter.
    EXPECT_EQ (Writes().find ("20="), std::string::npos) << Writes();
}

// The prefix ends in a blank, and the blank has to survive: the entry reads Part 1, not Part1.
TEST_F (GroupVoiceManagerTest, TheMenuOffersTheGroupsInUseWithThePrefixAsWritten)
{
    // Each voice n then goes to group n - 1, which leaves no group free.
    ASSERT_TRUE (BuildVoices (voices (kGroups), manager (R"(group-prefix="Part ")"))) << log.GetText();
    for (int voice = 1; voice <= kGroups; ++voice)
        SetGroup (voice, voice - 1);

    // Every group in use: no new one is offered.
    menu.answer = 0;
    Click ("Voice 1");
    EXPECT_EQ (menu.offered, "[Assign To] 1:Part 1 2:Part 2 3:Part 3 4:Part 4");
    // Dismissed: nothing moves.
    EXPECT_EQ (Manager()->GetVoiceGroupIdx (0), 0);

    menu.answer = 3;
    Click ("Voice 1");
    EXPECT_EQ (Manager()->GetVoiceGroupIdx (0), 2);
    // Id 3 is group 2, which voice 3 already uses. Buttons 1 and 3 are lit, so the edited group
    // has moved along with voice 1.
    EXPECT_EQ (Lit(), "1010");
}

TEST_F (GroupVoiceManagerTest, EditButtonsAndTheEditedGroupParameter)
{
    ASSERT_TRUE (BuildVoices (voices (kGroups), manager())) << log.GetText();
    SetGroup (2, 2);
    SetGroup (4, 2);
    // Drops what the build itself emitted, so the strings below hold only what the clicks and
    // changes cause.
    calls.clear();

    Click ("Edit 2");
    // Voices 2 and 4 share group 2, so clicking one edit button lights both.
    EXPECT_EQ (Lit(), "0101");
    EXPECT_EQ (Calls(), "R.Int(2)");

    // The parameter moving to the group already edited emits nothing.
    model.Set (kEditedGroupParam, ActionModel::Item (2, kGroups));
    EXPECT_EQ (Calls(), "R.Int(2)");
    model.Set (kEditedGroupParam, ActionModel::Item (0, kGroups));
    // Moving the parameter to item 0 edits the group that voices 1 and 3 still share.
    EXPECT_EQ (Lit(), "1010");
    EXPECT_EQ (Calls(), "R.Int(2) R.Int(0)");

    // "EditGroup1" goes back to voice 1's group and says so even unchanged.
    Invoke<void()> (*Manager(), GroupVoiceManager::sSlot_EditGroup1);
    EXPECT_EQ (Calls(), "R.Int(2) R.Int(0) R.Int(0)");

    // Takes the groups in use and returns the lowest free one: with 0, 1 and 3 taken that is 2,
    // and -1 once all four are taken.
    EXPECT_EQ (Manager()->GetNextAvailableGroupIdx ({}), 0);
    EXPECT_EQ (Manager()->GetNextAvailableGroupIdx ({0, 1, 3}), 2);
    EXPECT_EQ (Manager()->GetNextAvailableGroupIdx ({0, 1, 2, 3}), -1);
    // 0 is also a real group, so only the log line tells an invalid index from a voice in group 0.
    EXPECT_EQ (Manager()->GetVoiceGroupIdx (4), 0);
    EXPECT_FALSE (log.GetLinesWith ("GroupVoiceManager : Invalid Voice Idx : 4").empty());
}

// Covers both orders of destruction: a component that goes before the manager, and one that
// outlives it.
TEST_F (GroupVoiceManagerTest, ComponentsDeletedBeforeTheManagerAreLeftSafely)
{
    ASSERT_TRUE (BuildVoices (voices (kGroups), manager())) << log.GetText();
    DeleteComponent ("Voice 2");
    // Losing one component empties both lists, not just that voice's entry.
    EXPECT_TRUE (Manager()->GetVoices().empty());
    EXPECT_TRUE (Manager()->GetGroupIdxs().empty());

    // The survivors still reach a live manager, which has nothing left to do.
    Click ("Edit 1");
    // The click changes nothing, so the buttons keep the state the build gave them.
    EXPECT_EQ (Lit(), "1111");

    // The manager goes first, then a survivor is clicked and goes: neither may
    // reach the manager after its end.
    auto* survivor = Component ("Edit 1");
    ASSERT_NE (survivor, nullptr);
    // The owner is looked up while everything is still alive, because it is needed at the end to
    // take the button out.
    auto* owner = dynamic_cast<SmartComponent*> (survivor->getParentComponent());
    ASSERT_NE (owner, nullptr);
    builder.reset();
    // A real press and release goes through the component itself, since Click needs a manager.
    survivor->mouseDown (Mouse (*survivor, juce::ModifierKeys::leftButtonModifier));
    survivor->mouseUp (Mouse (*survivor, juce::ModifierKeys::leftButtonModifier));
    // The button is taken out of its parent's map before it is deleted, so the parent keeps no
    // entry for it.
    delete owner->ReleaseChildInMap ("Edit 1");
}

TEST_F (GroupVoiceManagerTest, DescriptionsThatDoNotBuild)
{
    // Returns the last parse error, the whole log if there is none, or a marker when the
    // description was built after all. Clearing the log first keeps the previous case's error from
    // matching.
    const auto errorOf = [this] (const std::string& components, const std::string& actions)
    {
        log.Clear();
        if (BuildVoices (components, actions))
            return std::string ("(built)");
        const auto lines = log.GetLinesWith ("[XML] Error on parse file");
        return lines.empty() ? log.GetText() : lines.back();
    };
    // A complete fifth pair of components, so the case with five children fails on their number
    // and not on a component that can't be found.
    const std::string extra = R"(<combobox title="Voice 5" param="P11" x="0" y="200" w="80" h="20"/>)"
                              R"(<button title="Edit 5" x="100" y="200" w="20" h="20"/>)";
    const struct
    {
        std::string actions;
        std::string message;
    } cases[] = {
        {manager ({}, 5), "Too many children [5] for component GV_Listener[Max=4]"},
        {R"(<groupvoicemanager title="GV" param="P20"/>)", "nb-voices"},
        {R"(<groupvoicemanager title="GV" nb-voices="4" param="P20"><children group_component="Voice 1"/></groupvoicemanager>)",
         "edit_component"},
        {R"(<groupvoicemanager title="GV" nb-voices="4" param="P20"><children group_component="Nobody" edit_component="Edit 1"/></groupvoicemanager>)",
         "Child component Nobody not found for GroupVoiceManager GV"},
        {R"(<groupvoicemanager title="GV" nb-voices="4" param="P20"><children group_component="Edit 1" edit_component="Edit 1"/></groupvoicemanager>)",
         "Child component Edit 1 should be a combobox for GroupVoiceManager GV"},
        {R"(<groupvoicemanager title="GV" nb-voices="4" param="P20"><children group_component="Voice 1" edit_component="Voice 2"/></groupvoicemanager>)",
         "Child component Voice 2 should be a button for GroupVoiceManager GV"},
    };
    for (const auto& c : cases)
    {
        const auto error = errorOf (voices (kGroups) + extra, c.actions);
        // Two checks for each case: the build stopped with a parse error, and the error names the
        // expected cause.
        EXPECT_NE (error.find ("[XML] Error on parse file"), std::string::npos) << c.actions << "\n"
                                                                                << error;
        EXPECT_NE (error.find (c.message), std::string::npos) << c.actions << "\n"
                                                              << error;
    }
}

} // namespace
} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
