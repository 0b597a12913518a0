// The action elements in the real editor: a UI description wired by its
// actions, driven by a script, and descriptions that do not build.

#include "ActionsFixture.h"

#include "TestSupport/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>

using Quorvel::UiHarness::ActionsFixture;
using Quorvel::UiHarness::Harness;
using Quorvel::UiHarness::description;

namespace
{
bool has (const std::string& text, const std::string& part)
{
    return text.find (part) != std::string::npos;
}

// Googletest builds a new fixture object for each test, so each one opens its own editor and no
// parameter value or component state carries over from another test.
class ActionsHarnessTest : public ActionsFixture
{
protected:
    // The assertions inside Open are fatal ones. When the editor does not build, googletest skips
    // the test body, so the tests can use the harness without checking it again.
    void SetUp() override { Open (TF_TEST_SOURCE_DIR "/data/actions_gui.xml"); }
};

TEST_F (ActionsHarnessTest, SignalDispatchersForwardByIndexToAllThroughATableAndByGeneratedSlots)
{
    // The signal comes before the show commands because those write the state at the moment they
    // run. Run answers only the lines this script added, so a later check cannot be met by a line
    // from an earlier step.
    auto out = Run ("signal Source ComponentDraggedY 0\n"
                    "show \"Lamp 0\"\nshow \"Lamp 1\"\nshow \"Caption A\"\nshow \"Caption B\"\nshow Bar\n");
    EXPECT_TRUE (has (out, "show Lamp 0: \"0\" colour FFB8C0CC shown")) << out;
    EXPECT_TRUE (has (out, "show Lamp 1: \"1\" colour FFB8C0CC hidden")) << out;
    EXPECT_TRUE (has (out, "show Caption A: \"zero\"")) << out;
    EXPECT_TRUE (has (out, "show Caption B: \"zero\"")) << out;
    EXPECT_TRUE (has (out, "show Bar: \"\" colour FFB8C0CC shown 60 x 10")) << out;

    // Index 1: the second lamp, the second word; the table forwards nothing.
    out = Run ("signal Source ComponentDraggedY 1\nshow \"Lamp 1\"\nshow \"Caption B\"\nshow Bar\n");
    // This lamp was hidden after index 0, so being shown now is the effect of index 1.
    EXPECT_TRUE (has (out, "show Lamp 1: \"1\" colour FFB8C0CC shown")) << out;
    EXPECT_TRUE (has (out, "show Caption B: \"one\"")) << out;
    // Still the 60 x 10 seen after index 0: the width did not follow index 1.
    EXPECT_TRUE (has (out, "show Bar: \"\" colour FFB8C0CC shown 60 x 10")) << out;

    // A generated slot drives the table's dispatcher with its own index.
    out = Run ("click \"Step Button\"\nshow Bar\n");
    // The script sends no signal to Source, so the change from 60 to 120 comes from the button
    // alone.
    EXPECT_TRUE (has (out, "show Bar: \"\" colour FFB8C0CC shown 120 x 10")) << out;

    // No fourth lamp, word or table entry: logged, nothing called.
    out = Run ("signal Source ComponentDraggedY 3\nshow \"Caption A\"\n");
    // Warnings from the log land in the same output as the show lines, and the text must match
    // letter for letter.
    EXPECT_TRUE (has (out, "The SignalDispatcher Toggle One doesnt have children index 3")) << out;
    EXPECT_TRUE (has (out, "Index 3 out of range for SignalDispatcher Widths in Reindex mode.")) << out;
    // The caption keeps the word of index 1, which shows that the out-of-range index left it
    // untouched.
    EXPECT_TRUE (has (out, "show Caption A: \"one\"")) << out;
}

TEST_F (ActionsHarnessTest, TheMaskHandsTheLeftButtonToTheKnobUnderIt)
{
    // The mask does not trigger on the press: it tells of the click at the
    // release, so the knob gets its press then, after the drags it could not
    // take yet, and the gesture is an edit that moves nothing: the host sees
    // the knob touched and let go, with no value.
    const auto out = Run ("host Gain 0.25\ndrag Mask 0 -125\n");
    const auto begin = out.find ("host begin Master Gain");
    // Both positions are checked against npos before they are compared. npos is the largest value
    // of its type, so with the end line absent the order check alone would still pass.
    const auto end = out.find ("host end Master Gain");
    EXPECT_NE (begin, std::string::npos) << out;
    EXPECT_NE (end, std::string::npos) << out;
    EXPECT_LT (begin, end) << out;
    EXPECT_FALSE (has (out, "host perform")) << out;
    EXPECT_FALSE (has (out, "Macro 2")) << "the right-button knob stays\n"
                                        << out;
}

TEST_F (ActionsHarnessTest, DataDispatchersFollowAStepAndSplitABlob)
{
    // The script sets the source only; the target's change has to come from the dispatcher.
    auto out = Run ("param \"Step Source\" 0.5\n");
    EXPECT_TRUE (has (out, "change Step Source = 0.5 origin 2")) << out;
    EXPECT_TRUE (has (out, "change Step Target = 0.75 origin")) << out;

    // Three floats of 4 bytes make the 12 bytes. Split A must get the word at byte 0 and Split B
    // the one at byte 8; as the three values differ, a wrong offset would show.
    out = Run ("data Blob 0.25 9 0.625\n");
    EXPECT_TRUE (has (out, "change Blob = <12 bytes> origin 2")) << out;
    EXPECT_TRUE (has (out, "change Split A = 0.25 origin")) << out;
    EXPECT_TRUE (has (out, "change Split B = 0.625 origin")) << out;
    EXPECT_FALSE (has (out, "= 9")) << "the skipped word is written nowhere\n"
                                    << out;
}

TEST_F (ActionsHarnessTest, ConvertersGiveALabelItsTextAndColourFromTheStart)
{
    // Nothing is set before this show, so the text and colour must already be in place once the
    // editor is built.
    auto out = Run ("show Swatch\n");
    // The colour is written as alpha, red, green, blue: FFFF0000 is opaque red.
    EXPECT_TRUE (has (out, "show Swatch: \"Red\" colour FFFF0000")) << out;
    out = Run ("param \"Colour Choice\" 1\nshow Swatch\n");
    EXPECT_TRUE (has (out, "show Swatch: \"Blue\" colour FF0000FF")) << out;
}

TEST_F (ActionsHarnessTest, TheCopierCopiesARowAndPastesItAtTheChosenRow)
{
    // The setup runs by itself and its lines are dropped. It writes the Cell 1 parameters, so in
    // one script with the clicks it would break the check below that no Cell 1 changes.
    Run ("param \"Copy Sel 1\" 1\nparam \"Cell 1 A\" 0.25\nparam \"Cell 1 B\" 0.75\nparam \"Copy Target\" 0.9\n");
    const auto out = Run ("click \"Copy Button\"\nclick \"Paste Button\"\nshow \"Paste Note\"\n");
    // The two cells of the row hold different values, so a paste that swapped them would fail.
    EXPECT_TRUE (has (out, "change Cell 2 A = 0.25 origin")) << out;
    EXPECT_TRUE (has (out, "change Cell 2 B = 0.75 origin")) << out;
    EXPECT_FALSE (has (out, "change Cell 1")) << out;
    EXPECT_TRUE (has (out, "show Paste Note: \"pasted into row 2\"")) << out;
}

// A plain test without the fixture: Open demands an editor that builds, while here each
// description must fail, each in a harness of its own.
TEST (ActionsHarnessErrors, MalformedActionsEndTheBuildWithTheirError)
{
    // Shared by all cases. Label A exists, so the cases that target it fail on their slot or
    // argument and not on an unknown component.
    const std::string components = R"(<components x="0" y="0" w="200" h="100">
        <label title="A" x="0" y="0" w="10" h="10"/><smartcomponent title="Mask" x="0" y="0" w="200" h="100"/>
      </components>)";
    // Each pair holds the content of the actions element and the start of the error it must give.
    // A message may stop early, as the one ending in "(" does, which leaves the remainder
    // unchecked.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"(<signal_dispatcher title="D" slot_transfered="Void_AddIdx" nb-generated-slots="-1"/>)",
         "SignalDispatcher D: \"nb-generated-slots\" must be between 0 and 100000, not -1"},
        {R"(<signal_dispatcher title="D" slot_transfered="ReindexVoid" arguments="1,x"><target title="A" slot="SetWidth"/></signal_dispatcher>)",
         "SignalDispatcher D: bad argument \"x\"  for ReindexVoid. Expected integer or \"_\"."},
        {R"(<signal_dispatcher title="D" slot_transfered="SignalAllInt"><target title="A" slot="SetText"/></signal_dispatcher>)",
         "The SignalDispatcher D should connect to a slot void(int) for component A"},
        {R"(<mouse_dispatcher title="M" mask-name="Nobody"/>)", "Maskcomponent Nobody not found for MouseDispatcher M"},
        {R"(<data_dispatcher title="D" param="Blob" internal="1"><data_block forward_to="Split A" block_size="-4"/></data_dispatcher>)",
         "[DATA DISPATCHER] block_size must not be negative: -4"},
        {R"(<data_dispatcher title="D" param="Blob" internal="1"><data_block skip="-1"/></data_dispatcher>)",
         "[DATA DISPATCHER] skip must not be negative: -1"},
        {R"(<discrete_param_converter title="C" type="string" param="Colour Choice" internal="1"><child string="a"/></discrete_param_converter>)",
         "IViewControlled - The parameter Colour Choice(attached to None) have 3 discrete values but this not match "
         "to the component nb values (1)"},
        {R"(<discrete_signal_converter title="C" type="colour"/>)", "[discrete_signal_converter] Unknown type colour"},
        {R"(<param_copier title="P" selectors_count="1"><multiple_params param="Copy Sel 1"/><multiple_params param="Cell 1 B"/>
             <multiple_params param="Cell 1 A"/><multiple_params param="Copy Target"/></param_copier>)",
         "[ParamCopier] the last parameter of a group ("},
        {R"(<param_copier title="P" selectors_count="2"><multiple_params param="Copy Sel 1"/></param_copier>)",
         "[ParamCopier] invalid number of parameters :1"},
    };
    Quorvel::TestSupport::TemporaryFolder folder;
    int index = 0;
    for (const auto& [action, message] : cases)
    {
        // The counter gives each case its own file, from broken0.xml to broken9.xml.
        const auto name = "broken" + std::to_string (index++) + ".xml";
        folder.write (name, R"(<rootnode><database instruments="Tone Field,Corvasse"/>)" + components + "<actions>" + action + "</actions></rootnode>");
        // The constructor returns even when the build fails; IsReady then answers false and the
        // transcript holds the error. The harness is destroyed at the end of each pass, before the
        // next one starts.
        Harness harness ({{}, description(), folder.file (name)});
        EXPECT_FALSE (harness.IsReady()) << action;
        // The harness puts every description in place of the product's own file.
        const auto all = harness.Transcript();
        // The check that follows must be fatal: with npos as the start, substr would throw.
        const auto line = all.find ("[XML] Error on parse file ");
        ASSERT_NE (line, std::string::npos) << action << "\n"
                                            << all;
        // Cuts out the error line alone, so the expected message cannot be matched elsewhere in
        // the transcript.
        const auto text = all.substr (line, all.find ('\n', line) - line);
        // Joining the file name and the message makes the message start right after the separator,
        // not just appear somewhere in the line.
        EXPECT_TRUE (has (text, "tonefield2_gui.xml : " + message)) << action << "\n"
                                                                    << text;
    }
}

} // namespace
