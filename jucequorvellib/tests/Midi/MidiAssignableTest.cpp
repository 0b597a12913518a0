/*
 * Checks the per-parameter state that lets a control be MIDI-learned, mapped or used as a map
 * target. A state is initialised from a fake controller's capabilities and an owner component,
 * then switched through its modes, and the tests read back its label and the highlight it paints.
 * Highlights are observed by painting into a small image rather than by asking the state for a
 * colour. The last tests cover label ownership while states move inside a vector, and a widget
 * that holds one state per parameter.
 */
#include "DeclarativeUI/FakeParameterControllers.h"
#include "jucequorvellib/src/Midi/MidiAssignable.h"

#include "CException.h"
#include "UiSupport/JuceGui.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace
{
using DeclarativeUI::BoundWidget;
using DeclarativeUI::FakeAssignments;
using DeclarativeUI::FakeGenerator;
using DeclarativeUI::FakeParameterController;
using DeclarativeUI::FakeParameterModel;
using DeclarativeUI::SmartComponent;

// Copying would leave two states owning one label. The nothrow move matters because a growing
// std::vector moves its elements only when moving cannot throw or copying is impossible.
static_assert (! std::is_copy_constructible_v<MidiAssignable>, "the label is owned once");
static_assert (std::is_nothrow_move_constructible_v<MidiAssignable>, "entries move without copying the label");

/** The highlight PaintMidiAssignement leaves on the graphics context, or none. */
struct Highlight
{
    bool fill;
    juce::Colour colour;
};

// PaintMidiAssignement only sets the colour and reports whether to fill, so the fill is done here
// and the colour read from a pixel. White is set first, so a call that sets no colour shows up as
// white instead of a tint.
Highlight highlightOf (const MidiAssignable& midi)
{
    juce::Image image (juce::Image::ARGB, 4, 4, true);
    juce::Graphics g (image);
    g.setColour (juce::Colours::white);
    const bool fill = midi.PaintMidiAssignement (g);
    g.fillAll();
    return {fill, image.getPixelAt (2, 2)};
}

// The tint is the named colour at half alpha. The tolerances absorb rounding, since an ARGB image
// stores 8-bit channels premultiplied by alpha.
void expectTint (const Highlight& highlight, juce::Colour expected, const char* what)
{
    EXPECT_TRUE (highlight.fill) << what;
    const juce::Colour tint = expected.withAlpha (0.5f);
    EXPECT_NEAR (highlight.colour.getAlpha(), tint.getAlpha(), 2) << what;
    EXPECT_NEAR (highlight.colour.getRed(), tint.getRed(), 3) << what;
    EXPECT_NEAR (highlight.colour.getGreen(), tint.getGreen(), 3) << what;
    EXPECT_NEAR (highlight.colour.getBlue(), tint.getBlue(), 3) << what;
}

class MidiAssignableTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestSupport::EnsureJuceGui();
        owner.setSize (60, 40);
    }

    /** A state initialised for parameter 74 with the given capabilities. */
    MidiAssignable make (bool learnable, bool mappable, bool target)
    {
        model.midiAssignable = learnable;
        model.mappable = mappable;
        model.mapTarget = target;
        // The controller is destroyed when make returns, so the state has to work afterwards with
        // what Init took from it. The model belongs to the fixture and is overwritten by the next
        // call to make.
        FakeParameterController controller (74, model);
        MidiAssignable midi;
        midi.Init (assignments, &owner, &controller);
        return midi;
    }

    FakeParameterModel model;
    FakeAssignments assignments;
    SmartComponent owner{"owner"};
};

TEST_F (MidiAssignableTest, LearnModeShowsTheLabelAndItsTint)
{
    MidiAssignable midi = make (true, false, false);
    ASSERT_NE (midi.GetLabel(), nullptr);
    EXPECT_EQ (midi.GetLabel()->getParentComponent(), &owner);
    // The label is a strip 15 high along the bottom of the 60 by 40 owner, hence y = 40 - 15 = 25.
    EXPECT_EQ (midi.GetLabel()->getBounds(), juce::Rectangle<int> (0, 25, 60, 15));
    EXPECT_FALSE (midi.GetLabel()->isVisible());

    midi.SetMidiAssignOn (true);
    EXPECT_TRUE (midi.GetLabel()->isVisible());
    expectTint (highlightOf (midi), juce::Colours::blueviolet, "unassigned");

    // The second number is counted from zero but shown from one: {74, 0} reads "74[1]" and {1, 2}
    // reads "1[3]".
    assignments.assigned[74] = {74, 0};
    midi.UpdateMidiLabel (74);
    EXPECT_EQ (midi.GetLabel()->GetText(), "74[1]");
    expectTint (highlightOf (midi), juce::Colours::red, "assigned");

    assignments.assigned[74] = {1, 2};
    midi.UpdateMidiLabel (74);
    EXPECT_EQ (midi.GetLabel()->GetText(), "1[3]");

    midi.SetMidiAssignOn (false);
    EXPECT_FALSE (midi.GetLabel()->isVisible());
    EXPECT_FALSE (highlightOf (midi).fill);
    // Leaving learn mode only hides the label; its text is still there when the mode comes back.
    midi.SetMidiAssignOn (true);
    EXPECT_EQ (midi.GetLabel()->GetText(), "1[3]");
}

TEST_F (MidiAssignableTest, MappingTints)
{
    MidiAssignable source = make (false, true, false);
    source.SetMappingEnabled (true);
    expectTint (highlightOf (source), juce::Colours::green, "source");
    source.SetCurrentParamSelected (true);
    expectTint (highlightOf (source), juce::Colours::red, "selected source");

    MidiAssignable target = make (false, false, true);
    target.SetMappingEnabled (true);
    target.SetCurrentParamSelected (true); // not learnable nor mappable: ignored
    // A possible target stays unmarked until a map source has been chosen, even with mapping
    // enabled.
    EXPECT_FALSE (highlightOf (target).fill);
    target.SetMapSourceWasChosen (true);
    expectTint (highlightOf (target), juce::Colours::darkcyan, "possible target");
    target.SetIsCurrentMapTarget (true);
    expectTint (highlightOf (target), juce::Colours::red, "current target");

    // Disabling the owner suppresses the highlight although all the flags set above are still on.
    owner.setEnabled (false);
    EXPECT_FALSE (highlightOf (target).fill);
}

TEST_F (MidiAssignableTest, SelectedParameterGetsItsOutlineEvenWithoutFill)
{
    MidiAssignable midi = make (true, false, true);
    midi.SetMacroAssignEnabled (true);
    midi.SetMapSourceWasChosen (false);
    midi.SetCurrentParamSelected (true);
    juce::Image image (juce::Image::ARGB, 60, 40, true);
    juce::Graphics g (image);
    EXPECT_FALSE (midi.PaintMidiAssignement (g));
    // The alpha check is needed because an untouched transparent pixel also has brightness 0;
    // together the two lines prove opaque black was drawn near the left edge.
    EXPECT_EQ (image.getPixelAt (1, 20).getAlpha(), 255);
    EXPECT_EQ (image.getPixelAt (1, 20).getBrightness(), 0.0f);
}

TEST_F (MidiAssignableTest, WithoutCapabilitiesNothingIsOn)
{
    MidiAssignable fresh;
    EXPECT_FALSE (fresh.IsAnyAssignModeOn());
    MidiAssignable none = make (false, false, false);
    none.SetMidiAssignOn (true);
    none.SetMappingEnabled (true);
    none.SetMacroAssignEnabled (true);
    EXPECT_FALSE (none.IsAnyAssignModeOn());
    EXPECT_EQ (none.GetLabel(), nullptr);

    // A null controller is accepted and leaves a state whose modes cannot be switched on, whereas
    // a null owner makes Init throw.
    MidiAssignable inert;
    inert.Init (assignments, &owner, nullptr);
    inert.SetMidiAssignOn (true);
    EXPECT_FALSE (inert.IsAnyAssignModeOn());
    EXPECT_THROW (inert.Init (assignments, nullptr, nullptr), CException);
}

TEST_F (MidiAssignableTest, LabelsSurviveTheirListGrowing)
{
    FakeParameterController controller (74, model);
    {
        std::vector<MidiAssignable> states;
        for (int i = 0; i < 9; ++i) // more than any first capacity: the vector moves its elements
        {
            states.emplace_back();
            states.back().Init (assignments, &owner, &controller);
        }
        EXPECT_EQ (owner.getNumChildComponents(), 9);
        for (const auto& state : states)
            EXPECT_EQ (state.GetLabel()->getParentComponent(), &owner);
    }
    // Destroying the vector destroys the labels, which take themselves off the owner; a label
    // leaked during a move would still be counted here.
    EXPECT_EQ (owner.getNumChildComponents(), 0);
}

TEST_F (MidiAssignableTest, BoundWidgetGivesEachParameterItsState)
{
    FakeGenerator generator (model);
    BoundWidget widget (&generator, {10, 20});
    widget.setSize (50, 30);
    widget.InitMidiAssignable (assignments, &widget);
    EXPECT_EQ (widget.getNumChildComponents(), 2);
    widget.AttachExclusiveMultipleParamId ({10, 20, 30, 40});
    widget.InitMidiAssignable (assignments, &widget);
    // Initialising again after attaching four ids gives four labels, not six, so the two earlier
    // ones must be gone.
    EXPECT_EQ (widget.getNumChildComponents(), 4);

    assignments.assigned[30] = {7, 15};
    widget.GetMidiAssignablePtr (30)->UpdateMidiLabel (30);
    EXPECT_EQ (widget.GetMidiAssignable (30).GetLabel()->GetText(), "7[16]");
}

} // namespace
} // namespace JuceQuorvelLib
} // namespace Quorvel
