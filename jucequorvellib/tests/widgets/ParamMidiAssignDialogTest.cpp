// The MIDI-assign callout over a fake assignment manager.
#include "widgets/WidgetTestSupport.h"

#include "dialogs/ParamMidiAssignDialog.h"

#include <gtest/gtest.h>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace WidgetTests
{
namespace
{
// Runs the dialog made by the real builder over a fake editor that records each edit as a line in
// calls. The tests work on parameter 5, and SetParamId followed by Update is what brings the
// dialog to show it.
class ParamMidiAssignDialogTest : public WidgetFixture
{
protected:
    void SetUp() override
    {
        WidgetFixture::SetUp();
        builder = Build ("", "<dialog_midi_assign/>");
        // A fatal failure in SetUp keeps googletest from running the test body, so the tests can
        // use dialog without checking it for null.
        ASSERT_TRUE (built) << log.GetText();
        // The placement test depends on this size: its expected positions assume a root of 1000 x
        // 600.
        root.setSize (1000, 600);
        dialog = dynamic_cast<ParamMidiAssignDialog*> (builder->GetMidiAssignDialog());
        ASSERT_NE (dialog, nullptr);
        builder->editor.Add ("Default");
        // assign stores its ranges under "Default", so that configuration has to exist and be the
        // current one.
        builder->editor.currentName = "Default";
    }

    // Assigns parameter 5 behind the dialog's back; the dialog shows it after an Update or a
    // change message. The calls are cleared last, so that a test sees just the edits made by the
    // dialog.
    void assign (int controller, int channel, int min = 0, int max = 127, bool relative = false)
    {
        builder->editor.SetMIDICCAssigned (5, controller, channel);
        builder->editor.configs["Default"][{controller, channel}].range = {min, max, relative};
        builder->editor.calls.clear();
    }

    /** Tells the dialog that the assignments of paramId changed, as the plug-in does. */
    void tellChanged (std::uint32_t paramId)
    {
        // The record starts with the parameter id in the machine's own byte order; the other 20
        // bytes stay zero. An id of 0xFFFFFFFF stands for every parameter.
        std::vector<std::uint8_t> record (24, 0);
        std::memcpy (record.data(), &paramId, 4);
        builder->data[FakeMidiEditor::kChangedId] = record;
        dialog->UpdateViewFromModel (FakeMidiEditor::kChangedId);
    }

    // The dialog pointer below is a plain one into what this builder made, so the builder must
    // live as long as the test uses it.
    std::unique_ptr<WidgetBuilder> builder;
    ParamMidiAssignDialog* dialog = nullptr;
};

TEST_F (ParamMidiAssignDialogTest, AnUnassignedParameterShowsGreyedDisabledControls)
{
    EXPECT_EQ (dialog->getWidth(), 310);
    EXPECT_EQ (dialog->getHeight(), 120);
    EXPECT_FALSE (dialog->isVisible());
    dialog->SetParamId (5);
    dialog->Update();
    EXPECT_EQ (dialog->GetParamNameLabel().getText(), "P5");
    EXPECT_EQ (dialog->GetStatusLabel().getText(), "UNASSIGNED");
    EXPECT_EQ (dialog->GetStatusLabel().findColour (juce::Label::textColourId), juce::Colours::grey);
    EXPECT_EQ (dialog->GetAssignmentLabel().getText(), "");
    EXPECT_EQ (dialog->GetMinSlider().getValue(), 0.0);
    // With nothing assigned the sliders show the full range, 0 to 1.
    EXPECT_EQ (dialog->GetMaxSlider().getValue(), 1.0);
    EXPECT_FALSE (dialog->GetMinSlider().isEnabled());
    EXPECT_FALSE (dialog->GetUnassignButton().isEnabled());
    // The relative toggle shows as on here although it cannot be used, so its state alone does not
    // tell whether there is an assignment.
    EXPECT_TRUE (dialog->GetRelativeToggle().getToggleState());
    EXPECT_FALSE (dialog->GetRelativeToggle().isEnabled());
}

TEST_F (ParamMidiAssignDialogTest, AnAssignmentShowsItsControllerAndItsEditsReachTheManager)
{
    // Channels count from 0 inside and from 1 on screen, so channel 15 reads "Ch 16". Numbers 128
    // and 129 are not controllers but aftertouch and pitch-bend, and their text leaves the channel
    // out.
    const struct
    {
        int controller;
        int channel;
        const char* text;
    } cases[] = {{74, 0, "CC# 74, Ch 1"}, {7, 15, "CC# 7, Ch 16"}, {128, 2, "Aftertouch"}, {129, 0, "Pitch-bend"}};
    for (const auto& c : cases)
    {
        assign (c.controller, c.channel, 0, 127);
        dialog->SetParamId (5);
        dialog->Update();
        EXPECT_EQ (dialog->GetStatusLabel().getText(), "ASSIGNED TO:");
        EXPECT_EQ (dialog->GetAssignmentLabel().getText(), c.text);
        // Takes the assignment away again, so that the next case starts from an unassigned
        // parameter.
        builder->editor.SetMIDICCAssigned (5, -1, -1);
    }

    // A minimum of 127 becomes 127 / 127 = 1.0 on the slider, which cannot be mistaken for the
    // unassigned default of 0.
    assign (74, 0, 127, 127, true);
    dialog->Update();
    EXPECT_EQ (dialog->GetMinSlider().getValue(), 1.0);
    EXPECT_TRUE (dialog->GetRelativeToggle().getToggleState());
    EXPECT_TRUE (dialog->GetMaxSlider().isEnabled());
    EXPECT_TRUE (builder->editor.calls.empty()) << "showing the assignment edits nothing";

    // The synchronous notification runs the dialog's handler before setValue returns, so no
    // message loop is needed here.
    dialog->GetMaxSlider().setValue (0.5, juce::sendNotificationSync);
    dialog->GetRelativeToggle().triggerClick();
    // triggerClick posts a message rather than clicking at once, so the loop must run for the
    // click to arrive. Doing this after each click also fixes the order of the calls compared
    // below.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    dialog->GetUnassignButton().triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    // The toggle was on, so one click sends "relative 0". Unassigning is sent as controller -1 and
    // channel -1.
    EXPECT_EQ (builder->editor.calls, (std::vector<std::string>{"minmax 74 0", "relative 0", "assign 5 -1 -1"}));
    EXPECT_EQ (dialog->GetStatusLabel().getText(), "UNASSIGNED");
}

TEST_F (ParamMidiAssignDialogTest, AnAssignmentOutsideTheTableIsShownAndEditedAsNone)
{
    // Controller 200 is above the highest number the dialog can show, 129, so it reports none and
    // logs the fact.
    builder->editor.forcedAssignment = {200, 3};
    dialog->SetParamId (5);
    dialog->Update();
    EXPECT_EQ (dialog->GetStatusLabel().getText(), "UNASSIGNED");
    EXPECT_NE (log.GetText().find ("assignment outside the table"), std::string::npos);
    dialog->GetMaxSlider().setValue (0.5, juce::sendNotificationSync);
    // The edit is dropped, as there is no valid assignment whose range it could change.
    EXPECT_TRUE (builder->editor.calls.empty());
}

TEST_F (ParamMidiAssignDialogTest, ItFollowsItsOwnParameterAndClosesWhenLearnGoesOff)
{
    dialog->SetParamId (5);
    dialog->Update();
    // The dialog is not updated here, so it keeps showing the old state until a change message
    // names its parameter.
    assign (74, 0);
    tellChanged (6);
    EXPECT_EQ (dialog->GetStatusLabel().getText(), "UNASSIGNED") << "another parameter's change";
    tellChanged (5);
    EXPECT_EQ (dialog->GetAssignmentLabel().getText(), "CC# 74, Ch 1");
    builder->editor.SetMIDICCAssigned (5, -1, -1);
    tellChanged (0xFFFFFFFFu);
    EXPECT_EQ (dialog->GetStatusLabel().getText(), "UNASSIGNED") << "every parameter's change";

    dialog->Open ("");
    // Learn going on leaves the dialog open; the value falling back to 0 closes it.
    model.values[FakeMidiEditor::kLearnId] = 1.0f;
    dialog->UpdateViewFromModel (FakeMidiEditor::kLearnId);
    EXPECT_TRUE (dialog->isVisible());
    model.values[FakeMidiEditor::kLearnId] = 0.0f;
    dialog->UpdateViewFromModel (FakeMidiEditor::kLearnId);
    EXPECT_FALSE (dialog->isVisible());
}

TEST_F (ParamMidiAssignDialogTest, ItSitsBesideTheWidgetWhereThereIsRoom)
{
    // The dialog is 310 x 120 and keeps 20 pixels away, left and above by preference. In the first
    // case 400 - 20 - 310 = 70 and 300 - 20 - 120 = 160. In the second both would be negative, so
    // it goes right, 100 + 50 + 20 = 170, and below, 0 + 20 + 20 = 40.
    const struct
    {
        juce::Rectangle<int> widget;
        juce::Point<int> at;
        bool left;
        bool above;
    } cases[] = {
        {{400, 300, 50, 20}, {70, 160}, true, true},
        {{100, 0, 50, 20}, {170, 40}, false, false},
        {{900, 580, 50, 20}, {570, 440}, true, true},
    };
    for (const auto& c : cases)
    {
        juce::Component widget;
        widget.setBounds (c.widget);
        root.addAndMakeVisible (widget);
        dialog->PlaceNextToComponent (widget);
        EXPECT_EQ (dialog->getPosition(), c.at) << c.widget.toString();
        EXPECT_EQ (dialog->IsPlacedLeft(), c.left) << c.widget.toString();
        EXPECT_EQ (dialog->IsPlacedAbove(), c.above) << c.widget.toString();
        // The root does not own the widget, which is a local of this pass, so it is taken out
        // before it is destroyed.
        root.removeChildComponent (&widget);
    }
}

} // namespace
} // namespace WidgetTests
} // namespace JuceQuorvelLib
} // namespace Quorvel
