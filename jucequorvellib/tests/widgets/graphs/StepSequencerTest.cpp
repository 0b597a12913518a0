// The step sequencer: its element and geometry, the draw, line and zero tools,
// the whole-row tools, the edit that a press opens and its release closes,
// what it reads back from its parameters, the tooltip step, and its look.

#include "GraphEditorsTestSupport.h"

#include "widgets/graphs/StepSequencer.h"

#include "CException.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace
{
using namespace EnvelopeTesting;
using namespace GraphEditorsTesting;
using WidgetTesting::Element;

// 16 steps: values 200..215, the playing step 216, joins 217..232, accents 233..248, the length 249.
constexpr unsigned kFirstId = 200;
// With n steps the parameters number 3 n + 2: three rows of n, the playing step and the length.
// For 16 steps that is 50, the default count used below.
constexpr unsigned kPlayingId = 216;
constexpr unsigned kFirstJoinId = 217;
constexpr unsigned kFirstAccentId = 233;
constexpr unsigned kLengthId = 249;

class StepSequencerTest : public EnvelopeFixture
{
protected:
    void SetUp() override
    {
        EnvelopeFixture::SetUp();
        // Set before a test builds its sequencer, so the full length is already there to be read.
        table.values[kLengthId] = 1.0f; // all 16 steps play
    }

    // Throws what the sequencer's creation throws, which the refusal test relies on. The journal
    // is cleared last, so a test sees only its own edits.
    std::unique_ptr<StepSequencer> make (const std::string& attributes = "max-step=\"16\"", int parameters = 50)
    {
        Element element ("<step-sequencer " + attributes + ">" + MultipleParams (kFirstId, parameters) + "</step-sequencer>");
        std::unique_ptr<StepSequencer> sequencer (StepSequencer::Create (NodeOf (element), "Steps", midi, shared));
        // 400 x 116: a margin of 16, steps of 24 and a steps area of 100 from y = 16, so v sits at y = 116 - 100 v.
        sequencer->setSize (400, 116);
        table.edits.clear();
        return sequencer;
    }

    // The middle of a step's column at the height of a value: step 0 at 0.5 is (28, 66).
    static juce::Point<float> at (int step, float value)
    {
        return {16.0f + 24.0f * static_cast<float> (step) + 12.0f, 116.0f - 100.0f * value};
    }

    // Reads the parameter itself and not the sequencer's copy, so it shows what was really
    // written.
    float value (int step) { return table.values[kFirstId + static_cast<unsigned> (step)]; }

    // The journal lines expected when the 16 step values are begun or ended together, in the order
    // of their ids.
    std::vector<std::string> editsOfAllSteps (const std::string& what) const
    {
        std::vector<std::string> edits;
        for (unsigned id = kFirstId; id < kFirstId + 16; ++id)
            edits.push_back (what + " " + std::to_string (id));
        return edits;
    }
};

TEST_F (StepSequencerTest, ReadsItsElementAndRefusesTooFewStepsOrParameters)
{
    struct Case
    {
        std::string attributes;
        int parameters;
        std::string message;
    };
    // Four steps need 3 * 4 + 2 = 14 parameters, so 13 is one too few. Two billion steps need
    // about six billion, more than a 32-bit int holds, and the count must still be found too
    // small. The messages are compared letter by letter, spelling included.
    const Case cases[] = {
        {"max-step=\"1\"", 50, "Invalid number of steps, must be at least 2"},
        {"", 50, "Invalid number of steps, must be at least 2"},
        {"max-step=\"4\"", 13, "Invalid number of parameters, missing lenght param"},
        {"max-step=\"2000000000\"", 50, "Invalid number of parameters, missing lenght param"},
    };
    for (const auto& c : cases)
    {
        try
        {
            make (c.attributes, c.parameters);
            ADD_FAILURE() << c.attributes << " with " << c.parameters << " parameters";
        }
        catch (const CException& error)
        {
            EXPECT_EQ (WidgetTesting::MessageOf (error), c.message) << c.attributes;
        }
    }
    EXPECT_EQ (make ("max-step=\"4\"", 14)->GetStepCount(), 4);

    // The colours may come from a predefined style.
    Element style ("<style name=\"Steps\" accent-color=\"FFFF0000\" max-step=\"2\"/>");
    // The map holds non-const nodes, hence the cast. The style element has to stay alive while the
    // sequencer is built, because the map only points to its node.
    shared.mPredefinedStyles["Steps"] = const_cast<rapidxml::xml_node<char>*> (NodeOf (style));
    EXPECT_EQ (make ("predefined-style=\"Steps\"", 8)->GetStepCount(), 2);
}

TEST_F (StepSequencerTest, LaysOutTheScaleTheNumberRowAndTheColumns)
{
    auto sequencer = make();
    sequencer->setSize (400, 200);
    // What the margin leaves is shared out among the steps: (400 - 16) / 16 = 24.
    EXPECT_EQ (sequencer->GetLeftMargin(), 16);
    EXPECT_EQ (sequencer->GetStepWidth(), 24.0f);
    EXPECT_EQ (sequencer->GetTop(), 28);
    EXPECT_EQ (sequencer->GetLengthBarHeight(), 20);
    EXPECT_EQ (sequencer->GetColumnX (0), 17);
    EXPECT_EQ (sequencer->GetColumnX (15), 17 + 15 * 24);
    EXPECT_EQ (sequencer->GetColumnWidth (0), 23) << "a pixel stays between columns";

    // Steps of 24.5 pixels: the columns alternate between 23 and 24 pixels.
    sequencer->setSize (408, 200);
    // The first edges lie at 16, 40.5 and 65. With 40.5 taken as pixel 40 the steps are 24 and 25
    // pixels wide, and less the gap that gives 23 and 24.
    EXPECT_EQ (sequencer->GetStepWidth(), 24.5f);
    EXPECT_EQ (sequencer->GetColumnWidth (0), 23);
    EXPECT_EQ (sequencer->GetColumnWidth (1), 24);
}

TEST_F (StepSequencerTest, TheDrawToolSetsTheStepUnderThePointerWithinRange)
{
    auto sequencer = make();
    Drag (*sequencer, at (0, 1.0f), {});
    EXPECT_EQ (value (0), 1.0f) << "the top of the steps area";
    Drag (*sequencer, at (1, 0.0f), {});
    EXPECT_EQ (value (1), 0.0f) << "the bottom";
    // The drag ends at y = 300, far below the steps area that stops at 116, so the value is held
    // at 0.
    Drag (*sequencer, at (2, 0.7f), {{at (2, 0.0f).x, 300.0f}});
    EXPECT_EQ (value (2), 0.0f) << "below the element";
    EXPECT_EQ (sequencer->GetStepValue (2), 0.0f) << "read back";

    // Past the right end the last step is drawn.
    Drag (*sequencer, {399.0f, 66.0f}, {});
    EXPECT_FLOAT_EQ (value (15), 0.5f);
}

TEST_F (StepSequencerTest, TheLineToolRedrawsTheRampFromThePressAtEachDrag)
{
    auto sequencer = make();
    // A value that lies on neither ramp, so a step the line did not touch can be recognised.
    for (int step = 0; step < 16; ++step)
        table.values[kFirstId + static_cast<unsigned> (step)] = 0.9f;
    CallSlot (*sequencer, StepSequencer::sSlot_SelectCurrentTool, 1);

    auto& s = *sequencer;
    s.mouseDown (MouseAt (s, at (2, 0.2f), at (2, 0.2f)));
    s.mouseDrag (MouseAt (s, at (6, 0.6f), at (2, 0.2f)));
    // From 0.2 at step 2 to 0.6 at step 6 the line rises by 0.1 a step.
    const float ramp[] = {0.2f, 0.3f, 0.4f, 0.5f, 0.6f};
    for (int step = 2; step <= 6; ++step)
        EXPECT_NEAR (value (step), ramp[step - 2], 1e-5f) << step;

    s.mouseDrag (MouseAt (s, at (0, 0.8f), at (2, 0.2f)));
    s.mouseUp (MouseAt (s, at (0, 0.8f), at (2, 0.2f), 0));
    // The second line runs from the press at step 2 back to step 0, which puts step 1 halfway at
    // 0.5. Steps 3 to 6 keep the first ramp, since a new drag does not restore what an earlier one
    // drew, and step 7 still has its 0.9.
    const float back[] = {0.8f, 0.5f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.9f};
    for (int step = 0; step <= 7; ++step)
        EXPECT_NEAR (value (step), back[step], 1e-5f) << step;
}

TEST_F (StepSequencerTest, ZeroRandomAndAllToTheCentreTools)
{
    auto sequencer = make();
    CallSlot (*sequencer, StepSequencer::sSlot_SelectCurrentTool, 2);
    // The pointer's height is ignored by this tool: 0.9 and 0.1 both become 0.5.
    Drag (*sequencer, at (3, 0.9f), {at (4, 0.1f)});
    EXPECT_EQ (value (3), 0.5f);
    EXPECT_EQ (value (4), 0.5f);

    // Choosing this tool changes the row at once, without a press. The values are random, so only
    // their range is checked, and that at least one moved.
    CallSlot (*sequencer, StepSequencer::sSlot_SelectCurrentTool, 3);
    int moved = 0;
    for (int step = 0; step < 16; ++step)
    {
        EXPECT_GE (value (step), 0.0f);
        EXPECT_LE (value (step), 1.0f);
        moved += value (step) != 0.5f ? 1 : 0;
        EXPECT_EQ (sequencer->GetStepValue (step), value (step)) << "read back at once";
    }
    EXPECT_GT (moved, 0);

    // Also acts at once. It then stays the current tool, and a drag finds nothing to draw with.
    CallSlot (*sequencer, StepSequencer::sSlot_SelectCurrentTool, 4);
    for (int step = 0; step < 16; ++step)
        EXPECT_EQ (value (step), 0.5f) << step;
    EXPECT_EQ (sequencer->GetCurrentTool(), 4);

    table.edits.clear();
    Drag (*sequencer, at (5, 1.0f), {at (6, 0.0f)});
    EXPECT_TRUE (WrittenIds (table).empty()) << "the mouse draws nothing until another tool is chosen";
}

TEST_F (StepSequencerTest, APressOpensOneEditOfEveryStepThatItsReleaseCloses)
{
    auto sequencer = make();
    auto& s = *sequencer;
    s.mouseDown (MouseAt (s, at (3, 0.5f), at (3, 0.5f)));
    // A press on step 3 begins an edit of the whole row, because the drag may go on to cross any
    // other step.
    EXPECT_EQ (Gestures (table), editsOfAllSteps ("begin"));
    EXPECT_TRUE (s.IsEditing());
    s.mouseDrag (MouseAt (s, at (4, 0.5f), at (3, 0.5f)));
    s.mouseUp (MouseAt (s, at (4, 0.5f), at (3, 0.5f), 0));
    auto expected = editsOfAllSteps ("begin");
    const auto ends = editsOfAllSteps ("end");
    expected.insert (expected.end(), ends.begin(), ends.end());
    EXPECT_EQ (Gestures (table), expected);

    // The scale column and the number row take no press: nothing is begun, so the release ends nothing.
    for (const auto& outside : {juce::Point<float> (5.0f, 60.0f), juce::Point<float> (100.0f, 5.0f)})
    {
        table.edits.clear();
        Drag (s, outside, {at (5, 0.9f)});
        EXPECT_TRUE (table.edits.empty()) << outside.toString();
    }

    // A release after the element was disabled still closes the edit; a disabled press opens none.
    table.edits.clear();
    s.mouseDown (MouseAt (s, at (3, 0.5f), at (3, 0.5f)));
    // Disabling alone is not what ends this edit; the release that follows has to get through.
    s.setEnabled (false);
    s.mouseUp (MouseAt (s, at (3, 0.5f), at (3, 0.5f), 0));
    EXPECT_EQ (Gestures (table), expected);
    table.edits.clear();
    Drag (s, at (3, 0.9f), {});
    EXPECT_TRUE (table.edits.empty());
}

TEST_F (StepSequencerTest, ReadsFlagsThePlayingStepAndTheLengthAndNamesTheHoveredStep)
{
    auto sequencer = make();
    // A flag counts as set from 0.5 upwards, so 0.5 joins and 0.49 does not.
    table.values[kFirstJoinId + 3] = 0.5f;
    table.values[kFirstJoinId + 4] = 0.49f;
    table.values[kFirstAccentId + 1] = 0.6f;
    table.values[kPlayingId] = 0.4f;
    table.values[kLengthId] = 0.5f;
    sequencer->UpdateViewFromModel (12345); // whatever the id
    EXPECT_TRUE (sequencer->IsJoined (3));
    EXPECT_FALSE (sequencer->IsJoined (4));
    EXPECT_TRUE (sequencer->IsAccented (1));
    // 0.4 * 16 = 6.4, which is step 6.
    EXPECT_EQ (sequencer->GetPlayingStep(), 6);
    EXPECT_EQ (sequencer->GetLength(), 8);
    // A value of 1 would give 16, one past the last step, so it is held at 15; a negative one is
    // held at 0.
    EXPECT_EQ (StepSequencer::FloatToEnumValue (16, 1.0f), 15);
    EXPECT_EQ (StepSequencer::FloatToEnumValue (16, -0.2f), 0);

    EXPECT_EQ (sequencer->GetTooltipName (kFirstId), "Step");
    sequencer->mouseMove (MouseAt (*sequencer, at (4, 0.5f), at (4, 0.5f), 0));
    // The name counts from 1, so step 4 is shown as 5. It follows the hovered step, although the
    // id passed in is that of step 0.
    EXPECT_EQ (sequencer->GetTooltipName (kFirstId), "Step 5");
    EXPECT_EQ (sequencer->GetCurrentViewedParamId(), kFirstId + 4);
    sequencer->mouseMove (MouseAt (*sequencer, {4.0f, 50.0f}, {4.0f, 50.0f}, 0));
    EXPECT_EQ (sequencer->GetHoveredStep(), 4) << "the scale column keeps the last step";
}

TEST_F (StepSequencerTest, LooksLikeItsReferences)
{
    // The parameters are filled in before the sequencer is built, so the first picture shows what
    // it reads by itself. The row includes both extremes, 0 and 1, and the flags mark two accents
    // and one join.
    const float values[] = {0.9f, 0.7f, 0.5f, 0.3f, 0.1f, 0.25f, 0.75f, 1.0f, 0.0f, 0.6f, 0.4f, 0.8f, 0.2f, 0.5f, 0.95f, 0.05f};
    for (unsigned step = 0; step < 16; ++step)
        table.values[kFirstId + step] = values[step];
    table.values[kFirstAccentId + 1] = 1.0f;
    table.values[kFirstAccentId + 7] = 1.0f;
    table.values[kFirstJoinId + 5] = 1.0f;
    table.values[kLengthId] = 11.5f / 16.0f; // 12 steps
    // The half places the value in the middle of step 10's range, away from the edges where
    // rounding could choose a neighbour.
    table.values[kPlayingId] = 10.5f / 16.0f;
    auto sequencer = make ("max-step=\"16\" off-color=\"FF5A6470\" accent-color=\"FFE89A3C\" current-color=\"FF6EC1E4\" "
                           "current-text-color=\"FF101317\" step-bg-color=\"FF262B32\" length-over-color=\"FF3A4350\"");
    sequencer->setSize (400, 200);
    sequencer->SetTextColour (kText);
    ExpectLooksLike (*sequencer, "step_sequencer_step10");

    // Near the start the trail begins at the left margin.
    table.values[kPlayingId] = 2.5f / 16.0f;
    sequencer->UpdateViewFromModel (kPlayingId);
    ExpectLooksLike (*sequencer, "step_sequencer_step2");
}

} // namespace
} // namespace JuceQuorvelLib
} // namespace Quorvel
