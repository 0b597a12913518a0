// Buttons, the MIDI-assign dialog and the MIDI configuration toolbar in the real editor, through the harness.
#include "UiHarness/UiHarness.h"

#include "GUI/Editor/RuzavBaseView.h"
#include "GUI/Editor/RuzavUIBuilder.h"
#include "Controller/BaseController.h"
#include "dialogs/ParamMidiAssignDialog.h"

#include "TestSupport/TemporaryFolder.h"
#include "UiSupport/ImageCompare.h"
#include "UiSupport/MessageLoop.h"
#include "dialogs/ErrorMessageDialog.h"
#include "dialogs/OkCancelDialog.h"
#include "dialogs/UITexts.h"

#include <gtest/gtest.h>
#include <juce_graphics/juce_graphics.h>

#include <algorithm>

using Quorvel::UiHarness::Harness;

namespace
{
// All tests in this file load this layout, so the control names in their scripts and the pixel
// positions they read belong to it.
const std::string kFixture = std::string (TF_TEST_SOURCE_DIR) + "/data/buttons_gui.xml";

bool contains (const std::string& text, const std::string& part)
{
    // An empty part is found in every text, so callers must pass the words they mean.
    return text.find (part) != std::string::npos;
}

/** Runs one script and answers what it added to the transcript. */
std::string run (Harness& harness, const std::string& script)
{
    const auto added = harness.RunAdding (script);
    // A failed script is recorded without stopping: a fatal gtest assertion needs a function that
    // returns void, and the caller still wants the lines for its own messages.
    EXPECT_TRUE (added.ok) << added.lines;
    return added.lines;
}

Quorvel::JuceQuorvelLib::ParamMidiAssignDialog& assignDialog (Harness& harness)
{
    // The cast to a reference throws std::bad_cast if the builder holds another kind of dialog.
    // The pointer is dereferenced first, so the builder must already have its dialog.
    return dynamic_cast<Quorvel::JuceQuorvelLib::ParamMidiAssignDialog&> (
        *harness.Controller().GetMainUIBuilder()->GetMidiAssignDialog());
}
} // namespace

TEST (ButtonsHarnessTest, ClicksGiveTheParameterValuesOfEachKindOfButton)
{
    Harness harness ({{}, {}, kFixture});
    ASSERT_TRUE (harness.IsReady()) << harness.Transcript();

    // One script holds all four clicks, so the checks below search the same text and tell the
    // buttons apart by parameter name.
    auto out = run (harness, "click Toggle\nclick Inverted\nclick \"Midi Only\"\nclick \"Channel Step\"\n");
    // The three lines are matched as one string, which also proves that they follow each other
    // directly, with nothing between begin, perform and end.
    EXPECT_TRUE (contains (out, "host begin M1 Filter Close\nhost perform M1 Filter Close = 1.000000\nhost end M1 Filter Close")) << out;
    EXPECT_TRUE (contains (out, "host perform M2 Resonance = 1.000000")) << out << "an inverted button shows on at 0 and writes 1 going off";
    // Searching for the bare name rules out a begin, a perform and an end alike.
    EXPECT_FALSE (contains (out, "M3 Attack")) << out;
    EXPECT_TRUE (contains (out, "change MIDI Channel = 0.0625")) << out;

    out = run (harness, "click Reset\nhost \"Macro 4\" 0\n");
    EXPECT_TRUE (contains (out, "host perform M4 Decay = 1.000000")) << out;
    auto* reset = harness.Find ("Reset");
    ASSERT_NE (reset, nullptr);
    // The button goes off some time after the click, so the message loop has to run while waiting;
    // a check made at once could still see it on.
    EXPECT_TRUE (Quorvel::TestSupport::pumpUntil ([reset]
                                                  { return ! dynamic_cast<Quorvel::JuceQuorvelLib::Button&> (*reset).GetToggleState(); }))
        << "the timed reset ends with the button off";
    EXPECT_EQ (reset->getAlpha(), 1.0f);
    // Reads the whole transcript since the harness was built, not just the last script's part.
    EXPECT_FALSE (contains (harness.Transcript(), "error:")) << harness.Transcript();
}

TEST (ButtonsHarnessTest, LearnShowsTheAssignDialogAndItsEditsReachTheController)
{
    Harness harness ({{}, {}, kFixture});
    ASSERT_TRUE (harness.IsReady()) << harness.Transcript();
    auto& controller = harness.Controller();
    const auto macro1 = controller.GetSlotParamIdFromName (0, "Macro 1");

    // Learn has to be on before the other two clicks, or they would edit their parameters. Gain
    // Switch comes last because the dialog checked below belongs to the last button clicked.
    auto out = run (harness, "click Toolbar_MidiConfig_AssignOn\nclick Toggle\nclick \"Gain Switch\"\n");
    EXPECT_TRUE (contains (out, "change MIDI Assign = 1")) << out;
    EXPECT_FALSE (contains (out, "host perform M1 Filter Close")) << out << "with learn on a click only selects";
    EXPECT_FALSE (contains (out, "host perform Master Gain")) << out;
    {
        // The controller shows the dialog beside the clicked button (a macro learns
        // for its destinations instead; the gain learns for itself).
        auto& shown = assignDialog (harness);
        EXPECT_TRUE (shown.isVisible());
        EXPECT_EQ (shown.GetParamId(), controller.GetSlotParamIdFromName (0, "Gain"));
        EXPECT_EQ (shown.GetStatusLabel().getText(), "UNASSIGNED");
    }
    // Macro 1 is named explicitly here, which moves the dialog from the gain to the macro.
    out = run (harness, "assign Toggle \"Macro 1\"\n");
    EXPECT_TRUE (contains (out, "assign dialog Macro 1 shown")) << out;
    EXPECT_TRUE (contains (out, ": UNASSIGNED")) << out;

    // The channel argument counts from 0 while the label counts from 1, so channel 0 is shown as
    // "Ch 1".
    ASSERT_TRUE (controller.SetMIDICCAssigned (macro1, 74, 0));
    out = run (harness, "assigned \"Macro 1\"\n");
    EXPECT_TRUE (contains (out, "ASSIGNED TO: CC# 74, Ch 1")) << out;

    auto& dialog = assignDialog (harness);
    // The synchronous notification runs the slider's listeners before setValue returns, so the
    // entry can be read on the next line without pumping messages.
    dialog.GetMaxSlider().setValue (0.5, juce::sendNotificationSync);
    const auto* entry = controller.GetCurrentMidiConfig().GetEntry (74, 0);
    ASSERT_NE (entry, nullptr);
    // Half of the 7-bit range 0 to 127 is 63.5; the tolerance of 1 accepts it rounded either way.
    EXPECT_NEAR (entry->mMax, 64, 1) << "MAX moved the entry's range";

    // JUCE's triggerClick posts the click as a message instead of running it here, hence the wait
    // for the label.
    dialog.GetUnassignButton().triggerClick();
    EXPECT_TRUE (Quorvel::TestSupport::pumpUntil ([&dialog]
                                                  { return dialog.GetStatusLabel().getText() == "UNASSIGNED"; }));
    // Both start at 0, so the -1 expected below must have been written by the call.
    int cc = 0, channel = 0;
    controller.GetMIDICCAssigned (macro1, cc, channel);
    EXPECT_EQ (cc, -1);

    // The same toolbar button switches learn off again, since the first click left it on.
    out = run (harness, "click Toolbar_MidiConfig_AssignOn\n");
    EXPECT_TRUE (contains (out, "change MIDI Assign = 0")) << out;
    EXPECT_FALSE (dialog.isVisible()) << "learn off closes the dialog";
}

TEST (ButtonsHarnessTest, TheToolbarSavesOverwritesExportsDeletesAndImportsConfigurations)
{
    Harness harness ({{}, {}, kFixture});
    ASSERT_TRUE (harness.IsReady()) << harness.Transcript();
    auto& controller = harness.Controller();
    Quorvel::TestSupport::TemporaryFolder folder;
    // Nothing exists at this path yet; menu item 4 writes it and item 3 reads it back.
    const auto file = folder.file ("mine.mid");

    auto out = run (harness, "menu \"MIDI Toolbar\" 1 type:Studio\n");
    EXPECT_TRUE (contains (out, "menu MIDI Toolbar 1 answered 1")) << out;
    EXPECT_EQ (controller.GetCurrentMidiConfigName(), "Studio");
    EXPECT_TRUE (contains (out, "change ParamIdMidiAssignmentChanged = <24 bytes>")) << out << "every label is told";

    // Answer 2 instead of the earlier 1 shows that the overwrite path was taken.
    out = run (harness, "menu \"MIDI Toolbar\" 1 type:Studio overwrite\n");
    EXPECT_TRUE (contains (out, "answered 2")) << out << "an existing name asks to overwrite";

    // Both ways of dismissing the question run before the check, so a deletion by either one would
    // fail it. Studio must survive for the export that follows.
    out = run (harness, "menu \"MIDI Toolbar\" 2 escape\nmenu \"MIDI Toolbar\" 2 close\n");
    EXPECT_TRUE (controller.IsMidiConfigExistWithName ("Studio")) << out << "Escape and close never delete";

    // The order matters: item 4 exports Studio while it still exists, then item 2 with ok deletes
    // it.
    out = run (harness, "file \"" + file + "\"\nmenu \"MIDI Toolbar\" 4\nmenu \"MIDI Toolbar\" 2 ok\n");
    EXPECT_TRUE (contains (out, "menu MIDI Toolbar 2 answered 1")) << out;
    EXPECT_FALSE (controller.IsMidiConfigExistWithName ("Studio"));
    // Fatal, because the import below has nothing to read without this file.
    ASSERT_TRUE (juce::File (file).existsAsFile()) << out;

    // No new file command is given, so the import uses the path set for the export. Studio was
    // gone just before, so finding it again proves that the file carried it.
    out = run (harness, "menu \"MIDI Toolbar\" 3\n");
    EXPECT_TRUE (controller.IsMidiConfigExistWithName ("Studio")) << out << "the exported file brings it back";
    EXPECT_FALSE (contains (harness.Transcript(), "error:")) << harness.Transcript();
}

TEST (ButtonsHarnessTest, ThePanelOfButtonsRenders)
{
    Harness harness ({{}, {}, kFixture});
    ASSERT_TRUE (harness.IsReady()) << harness.Transcript();
    Quorvel::TestSupport::TemporaryFolder folder;
    const auto png = folder.file ("buttons.png");
    run (harness, "click Toggle\npng \"" + png + "\"\n");
    const auto image = juce::ImageFileFormat::loadFrom (juce::File (png));
    // Fatal, since pixels of an image that failed to load would say nothing about the buttons.
    ASSERT_TRUE (image.isValid());
    // The toggle is on: its active background; the plain button beside it is off.
    EXPECT_EQ (image.getPixelAt (30, 92), juce::Colour (0xFFE89A3Cu));
    // Colours are compared exactly, so both points must lie on flat background, clear of text and
    // smoothed edges.
    EXPECT_EQ (image.getPixelAt (30, 32), juce::Colour (0xFF2E333Bu));
}

TEST (ButtonsHarnessTest, ButtonsAndDialogsMatchTheirReference)
{
    using namespace Quorvel::JuceQuorvelLib;
    Harness harness ({{}, {}, kFixture});
    ASSERT_TRUE (harness.IsReady()) << harness.Transcript();
    auto& controller = harness.Controller();
    // Assigned before the dialog opens, so that the picture shows Macro 1 with an assignment
    // instead of "UNASSIGNED".
    ASSERT_TRUE (controller.SetMIDICCAssigned (controller.GetSlotParamIdFromName (0, "Macro 1"), 74, 0));
    run (harness, "click Toggle\nclick Toolbar_MidiConfig_AssignOn\nassign \"Channel Step\" \"Macro 1\"\n");

    // The editor with the assign dialog beside a button, then the OK/Cancel
    // dialog refusing a name and the error dialog, as their windows show them.
    auto& view = harness.View().GetComponent();
    OkCancelDialog okCancel ("Save", MidiTexts::kSaveConfigAsName, QuorvelDialog::DoNothing, {}, {});
    okCancel.AddTextEntry ("name", "", "a/b", 25, 32, QuorvelDialog::DoNothing, false);
    // The result is dropped on purpose: the call is made for the refusal it leaves showing in the
    // dialog.
    okCancel.IsTxtValid ("a/b");
    ErrorMessageDialog error ("The preset could not be loaded.");
    // The top 440 rows are for the editor and 220 more for the two dialogs, which start at y =
    // 450, at x = 10 and x = 420.
    juce::Image sheet (juce::Image::ARGB, 780, 440 + 220, true);
    {
        // The scope ends the graphics context before the sheet is compared, so no drawing is still
        // pending in it.
        juce::Graphics g (sheet);
        g.fillAll (juce::Colour (0xFF101214u));
        g.drawImageAt (view.createComponentSnapshot (view.getLocalBounds()), 0, 0);
        g.drawImageAt (okCancel.createComponentSnapshot (okCancel.getLocalBounds()), 10, 450);
        g.drawImageAt (error.createComponentSnapshot (error.getLocalBounds()), 420, 450);
    }
    const auto result = Quorvel::TestSupport::ImageCompare::CompareWithFile (
        sheet, std::string (TF_TEST_SOURCE_DIR) + "/reference/buttons_and_dialogs.png",
        std::string (TF_TEST_BINARY_DIR) + "/buttons_and_dialogs.actual.png");
    EXPECT_TRUE (result.matches) << result.message;
}
