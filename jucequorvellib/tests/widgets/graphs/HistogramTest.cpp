// The histogram: its element, the harmonic schemes, restrictions, the drawing
// tools, the shift between view and parameters, the grow animation and its look.

#include "GraphEditorsTestSupport.h"

#include "widgets/graphs/Histogram.h"

#include "CException.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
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

// Bar k is bound to parameter 100 + k. Starting away from 0 makes a mix-up of bar index and
// parameter id show up as a failure.
constexpr unsigned kFirstId = 100;

// Drives a histogram against a table of parameter values. The table's values stand for the model
// and its edits for what the widget wrote, so a test can compare what was sent with what is shown.
class HistogramTest : public EnvelopeFixture
{
protected:
    /** Bars of 20 pixels over a height of 100 (a value of v at y = 100 - 100 v). */
    std::unique_ptr<Histogram> make (int bars, const std::string& attributes = {})
    {
        Element element ("<histogram " + attributes + ">" + MultipleParams (kFirstId, bars) + "</histogram>");
        // The values a test wants the bars to start from must be in the table before this call.
        std::unique_ptr<Histogram> histogram (Histogram::Create (NodeOf (element), "Harmonics", shared));
        // at() depends on this size; a test that resizes the histogram can no longer use it to aim
        // at a bar.
        histogram->setSize (20 * bars, 100);
        // Drops whatever was recorded during construction, so that later checks see just the
        // test's own gestures.
        table.edits.clear();
        return histogram;
    }

    // The value on the parameter side. With a shift, or while scaling past the range, it differs
    // from what GetBarValue or the working copy holds.
    float sent (int bar) { return table.values[kFirstId + static_cast<unsigned> (bar)]; }

    // The middle of the bar's column at the height of the value: bar 2 at 0.75 gives (50, 25).
    static juce::Point<float> at (int bar, float value) { return {20.0f * static_cast<float> (bar) + 10.0f, 100.0f * (1.0f - value)}; }

    // Tells a bar that was left alone from one that was written with the value it already had,
    // which comparing values cannot do.
    bool wrote (int bar) const
    {
        for (const auto id : WrittenIds (table))
            if (id == kFirstId + static_cast<unsigned> (bar))
                return true;
        return false;
    }
};

TEST_F (HistogramTest, ReadsItsOwnAttributesAndCountsItsParameters)
{
    EXPECT_EQ (make (16)->GetBarCount(), 16) << "16 bars without bars-count";
    try
    {
        make (15);
        // Reached when make does not throw, so a missing exception counts as a failure.
        ADD_FAILURE() << "15 parameters for 16 bars";
    }
    catch (const CException& error)
    {
        EXPECT_EQ (WidgetTesting::MessageOf (error), "Histogram: The number of bars is different from the number of parameters");
    }
    // The baseline tells whether the row is signed: 0.5 for a signed one, 0 otherwise.
    EXPECT_EQ (make (4, "bars-count=\"4\" signed=\"2\"")->GetBaseline(), 0.0f) << "only 1 signs";
    EXPECT_EQ (make (4, "bars-count=\"4\" signed=\"1\"")->GetBaseline(), 0.5f);
    EXPECT_EQ (make (4, "bars-count=\"4\" signed=\"true\"")->GetBaseline(), 0.0f) << "a word is 0";
    for (const char* bad : {"bars-count=\"4\" shift=\"half\"", "bars-count=\"many\""})
        EXPECT_THROW (make (4, bad), CException) << bad;
    // Common number parsers accept "nan" as a float, so it needs a check of its own besides plain
    // words.
    EXPECT_THROW (make (4, "bars-count=\"4\" shift=\"nan\""), CException);

    // The bars start from the parameters, not from an empty row.
    table.values[kFirstId + 2] = 0.7f;
    EXPECT_FLOAT_EQ (make (4, "bars-count=\"4\"")->GetBarValue (2), 0.7f);
}

TEST_F (HistogramTest, SchemesFillTheRowWithTheHarmonicSeriesOfAWaveform)
{
    struct Case
    {
        const std::string* slot;
        int bars;
        std::vector<float> expected;
    };
    // Bar b stands for harmonic n = b + 1. Sawtooth is 1/n; square is 1/n and triangle 1/n² on odd
    // n, with 0 on even n; sine has the first harmonic alone. The triangle phases are 0.5 at n = 3
    // and 7 and 0 elsewhere.
    const Case cases[] = {
        {&Histogram::sSlot_SawtoothHarmonics, 4, {1.0f, 0.5f, 1.0f / 3.0f, 0.25f}},
        {&Histogram::sSlot_TrianglePhases, 8, {0.0f, 0.0f, 0.5f, 0.0f, 0.0f, 0.0f, 0.5f, 0.0f}},
        {&Histogram::sSlot_TriangleHarmonics, 4, {1.0f, 0.0f, 1.0f / 9.0f, 0.0f}},
        {&Histogram::sSlot_SquareHarmonics, 4, {1.0f, 0.0f, 1.0f / 3.0f, 0.0f}},
        {&Histogram::sSlot_SineHarmonics, 4, {1.0f, 0.0f, 0.0f, 0.0f}},
    };
    for (const auto& c : cases)
    {
        // Removes what the previous scheme sent, so each case has to produce its own values.
        table.values.clear();
        auto histogram = make (c.bars, "bars-count=\"" + std::to_string (c.bars) + "\"");
        CallSlot (*histogram, *c.slot);
        for (int bar = 0; bar < c.bars; ++bar)
        {
            // Both sides are compared: the value must reach the parameter and also be shown by the
            // bar.
            EXPECT_FLOAT_EQ (sent (bar), c.expected[static_cast<std::size_t> (bar)]) << *c.slot << " bar " << bar;
            EXPECT_FLOAT_EQ (histogram->GetBarValue (bar), c.expected[static_cast<std::size_t> (bar)]) << *c.slot;
        }
    }

    // "Reset" goes to the bottom, in a signed row too, and past any restriction.
    auto histogram = make (4, "bars-count=\"4\" signed=\"1\"");
    CallSlot (*histogram, Histogram::sSlot_SawtoothHarmonics);
    // Comes after the sawtooth on purpose: bars 1 and 3 already hold 0.5 and 0.25 when restriction
    // 1 disables them, so a reset that skipped disabled bars would leave them standing.
    CallSlot (*histogram, Histogram::sSlot_SwitchRestriction, 1);
    CallSlot (*histogram, Histogram::sSlot_Reset);
    for (int bar = 0; bar < 4; ++bar)
    {
        EXPECT_EQ (sent (bar), 0.0f) << bar;
        EXPECT_EQ (histogram->GetBarValue (bar), 0.0f) << bar;
    }
}

TEST_F (HistogramTest, RestrictionsChooseTheHarmonicsThatMayBeDrawn)
{
    auto histogram = make (8, "bars-count=\"8\"");
    // Lists the bars left editable. As harmonics, 1 keeps the odd ones, 2 the even ones, 3 the
    // powers of two (1, 2, 4, 8) and 4 the multiples of three (3, 6). An unknown number such as 9
    // restricts nothing, like 0.
    const std::vector<std::pair<int, std::vector<int>>> editable = {
        {0, {0, 1, 2, 3, 4, 5, 6, 7}},
        {1, {0, 2, 4, 6}},
        {2, {1, 3, 5, 7}},
        {3, {0, 1, 3, 7}},
        {4, {2, 5}},
        {9, {0, 1, 2, 3, 4, 5, 6, 7}},
    };
    for (const auto& [restriction, bars] : editable)
    {
        CallSlot (*histogram, Histogram::sSlot_SwitchRestriction, restriction);
        std::vector<int> found;
        for (int bar = 0; bar < 8; ++bar)
            if (! histogram->IsBarDisabled (bar))
                found.push_back (bar);
        EXPECT_EQ (found, bars) << "restriction " << restriction;
    }

    // Octaves only: harmonic 3 stays, harmonic 4 is drawn.
    CallSlot (*histogram, Histogram::sSlot_SwitchRestriction, 3);
    // An empty list of further points makes this a press and release in place. Bar 2 is harmonic
    // 3, which is not an octave.
    Drag (*histogram, at (2, 0.75f), {});
    EXPECT_FALSE (wrote (2));
    Drag (*histogram, at (3, 0.75f), {});
    EXPECT_FLOAT_EQ (sent (3), 0.75f);
}

TEST_F (HistogramTest, AShiftOfAHalfShowsWhatWasDrawn)
{
    for (int bar = 0; bar < 4; ++bar)
        table.values[kFirstId + static_cast<unsigned> (bar)] = 0.5f; // shown as the bottom
    auto histogram = make (4, "bars-count=\"4\" shift=\"0.5\"");
    // The view is the parameter less the shift, wrapped into 0 to 1, so 0.5 is shown as 0.
    EXPECT_EQ (histogram->GetBarValue (0), 0.0f);

    Drag (*histogram, at (0, 0.25f), {});
    // Drawing adds the shift: 0.25 is sent as 0.75 and must still be shown as 0.25.
    EXPECT_FLOAT_EQ (sent (0), 0.75f);
    EXPECT_FLOAT_EQ (histogram->GetBarValue (0), 0.25f);

    // The top wraps to 0.5 on its way out and to 0 on its way back: a bar that stood up shows the top.
    Drag (*histogram, at (0, 1.0f), {});
    // 1.0 + 0.5 wraps from 1.5 to 0.5, the same value the bottom sends. The parameter cannot tell
    // the two apart, so the bar's previous height decides what is shown: bar 0 stood at 0.25 and
    // shows 1.
    EXPECT_FLOAT_EQ (sent (0), 0.5f);
    EXPECT_FLOAT_EQ (histogram->GetBarValue (0), 1.0f);
    Drag (*histogram, at (1, 1.0f), {});
    EXPECT_FLOAT_EQ (sent (1), 0.5f);
    EXPECT_FLOAT_EQ (histogram->GetBarValue (1), 0.0f) << "a bar at the bottom shows the wrap";

    // A change coming from the model takes the same way back through the shift: 0.75 is shown as
    // 0.25.
    table.values[kFirstId + 2] = 0.75f;
    histogram->UpdateViewFromModel (kFirstId + 2);
    EXPECT_FLOAT_EQ (histogram->GetBarValue (2), 0.25f);
    histogram->UpdateViewFromModel (999); // bound to no bar
}

TEST_F (HistogramTest, LineEraserAndModifierToolsDrawOverTheDraggedRange)
{
    auto histogram = make (8, "bars-count=\"8\"");
    // Tool 1 draws a line: from 0.2 at bar 1 to 0.6 at bar 5 each bar rises by 0.1, including the
    // bars between that got no pointer position.
    CallSlot (*histogram, Histogram::sSlot_SwitchTool, 1);
    Drag (*histogram, at (1, 0.2f), {at (5, 0.6f)});
    const float ramp[] = {0.2f, 0.3f, 0.4f, 0.5f, 0.6f};
    for (int bar = 1; bar <= 5; ++bar)
        EXPECT_NEAR (sent (bar), ramp[bar - 1], 1e-5f) << bar;

    // By modifier: the right button erases from the press to the pointer, shift draws a line.
    CallSlot (*histogram, Histogram::sSlot_SwitchTool, 4);
    // Dragged from right to left, so the range must work in both directions. The pointer's height
    // of 0.9 has no effect on erasing.
    Drag (*histogram, at (4, 0.9f), {at (2, 0.9f)}, juce::ModifierKeys::rightButtonModifier);
    for (int bar = 2; bar <= 4; ++bar)
        EXPECT_EQ (sent (bar), 0.0f) << bar;
    EXPECT_NEAR (sent (5), 0.6f, 1e-5f) << "outside the range";
    // Shift selects the line under tool 4: bars 5 to 7 run from 1 to 0, with 0.5 halfway.
    Drag (*histogram, at (5, 1.0f), {at (7, 0.0f)}, juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier);
    EXPECT_FLOAT_EQ (sent (5), 1.0f);
    EXPECT_FLOAT_EQ (sent (6), 0.5f);
    EXPECT_FLOAT_EQ (sent (7), 0.0f);
    Drag (*histogram, at (0, 0.8f), {});
    EXPECT_FLOAT_EQ (sent (0), 0.8f) << "no modifier: the pen";

    // An unknown tool draws nothing.
    table.edits.clear();
    CallSlot (*histogram, Histogram::sSlot_SwitchTool, 7);
    Drag (*histogram, at (0, 0.1f), {at (3, 0.1f)});
    EXPECT_TRUE (table.edits.empty());
}

TEST_F (HistogramTest, TheOffsetToolScalesTheBarsAboutZero)
{
    // One bar for each behaviour: bar 1 is on the baseline and cannot grow, bar 2 passes the top,
    // and bars 0 and 3 stay in range.
    const float start[] = {0.5f, 0.0f, 0.8f, 0.25f};
    for (unsigned bar = 0; bar < 4; ++bar)
        table.values[kFirstId + bar] = start[bar];
    auto histogram = make (4, "bars-count=\"4\"");
    CallSlot (*histogram, Histogram::sSlot_SwitchTool, 3);

    // Two steps of a fifth of the height upwards: each bar grows by 1.2 twice.
    Drag (*histogram, {10.0f, 50.0f}, {{10.0f, 30.0f}, {10.0f, 10.0f}});
    EXPECT_NEAR (sent (0), 0.72f, 1e-5f);
    EXPECT_NEAR (sent (3), 0.36f, 1e-5f);
    EXPECT_EQ (sent (2), 1.0f) << "the sent value is clamped";
    EXPECT_NEAR (histogram->GetOffsetValues()[2], 1.152f, 1e-5f) << "the working copy is not";
    EXPECT_FALSE (wrote (1)) << "a bar at the baseline stays";

    // Downwards shrinks them.
    Drag (*histogram, {10.0f, 50.0f}, {{10.0f, 100.0f}});
    // 50 px down is a factor of 0.5, so bar 0 goes from 0.72 to 0.36.
    EXPECT_NEAR (sent (0), 0.36f, 1e-5f);
}

TEST_F (HistogramTest, TheAnimationGrowsTheBarsToTheirValues)
{
    auto histogram = make (4, "bars-count=\"4\"");
    // Gives the bars heights to grow to; these values become the targets of the animation.
    CallSlot (*histogram, Histogram::sSlot_SawtoothHarmonics);
    int triggered = 0;
    ASSERT_TRUE (WidgetTesting::Listen<void()> (*histogram, Histogram::sSignal_AnimationTriggered, [&triggered]
                                                { ++triggered; }));

    CallSlot (*histogram, Histogram::sSlot_Animate);
    EXPECT_TRUE (histogram->isTimerRunning());
    EXPECT_EQ (histogram->GetBarValue (0), 0.0f) << "the bars start from the baseline";
    // The ticks are made by hand, so the test needs no message loop and no waiting.
    histogram->timerCallback();
    CallSlot (*histogram, Histogram::sSlot_Animate);
    // Starts again in mid-run: a restart would have put the step back to 0 and sent the signal a
    // second time.
    EXPECT_EQ (histogram->GetAnimationStep(), 1) << "a second start is ignored";
    EXPECT_EQ (triggered, 1);

    // Counts the tick already made above. The bound of 20 in the loop ends the test even if the
    // timer never stops.
    int ticks = 1;
    float previous = histogram->GetBarValue (0);
    while (histogram->isTimerRunning() && ticks < 20)
    {
        histogram->timerCallback();
        ++ticks;
        EXPECT_GE (histogram->GetBarValue (0), previous) << "it only grows";
        previous = histogram->GetBarValue (0);
    }
    // The whole growth may take 11 ticks at most, and the bars must then stand exactly at their
    // targets, not just near them.
    EXPECT_LE (ticks, 11);
    EXPECT_FLOAT_EQ (histogram->GetBarValue (1), 0.5f);
    EXPECT_FLOAT_EQ (histogram->GetBarValue (3), 0.25f);

    // A model change while it runs becomes that bar's target and restarts it.
    CallSlot (*histogram, Histogram::sSlot_Animate);
    histogram->timerCallback();
    histogram->timerCallback();
    // Changing the table does not notify the widget, so the update has to be called by hand. After
    // two ticks the step falls back to 0 and bar 1 now heads for 0.9.
    table.values[kFirstId + 1] = 0.9f;
    histogram->UpdateViewFromModel (kFirstId + 1);
    EXPECT_EQ (histogram->GetAnimationStep(), 0);
    for (int tick = 0; tick < 11 && histogram->isTimerRunning(); ++tick)
        histogram->timerCallback();
    EXPECT_FALSE (histogram->isTimerRunning());
    EXPECT_FLOAT_EQ (histogram->GetBarValue (1), 0.9f);

    // Nothing to grow: the first tick ends it. Signed bars grow both ways from the middle.
    auto flat = make (2, "bars-count=\"2\"");
    // The table still holds the values of the earlier animation, so both bars are put to 0, the
    // baseline of an unsigned row.
    for (unsigned bar = 0; bar < 2; ++bar)
        table.values[kFirstId + bar] = 0.0f;
    flat->UpdateViewFromModel (kFirstId);
    flat->UpdateViewFromModel (kFirstId + 1);
    flat->Animate();
    flat->timerCallback();
    EXPECT_FALSE (flat->isTimerRunning());

    table.values[kFirstId] = 0.1f;
    table.values[kFirstId + 1] = 0.9f;
    // Built after the two values are set, so the bars take 0.1 and 0.9 as their targets, one on
    // each side of the baseline at 0.5.
    auto bipolar = make (2, "bars-count=\"2\" signed=\"1\"");
    bipolar->Animate();
    for (int tick = 0; tick < 4; ++tick)
        bipolar->timerCallback();
    // After four ticks bar 0 must be on its way, below the middle but not yet down at 0.1.
    EXPECT_LT (bipolar->GetBarValue (0), 0.5f);
    EXPECT_GT (bipolar->GetBarValue (0), 0.1f);
    EXPECT_GT (bipolar->GetBarValue (1), 0.5f);
    for (int tick = 0; tick < 8 && bipolar->isTimerRunning(); ++tick)
        bipolar->timerCallback();
    EXPECT_FALSE (bipolar->isTimerRunning());
    EXPECT_FLOAT_EQ (bipolar->GetBarValue (0), 0.1f);
    EXPECT_FLOAT_EQ (bipolar->GetBarValue (1), 0.9f);
}

TEST_F (HistogramTest, LooksLikeItsReferences)
{
    auto histogram = make (16);
    // Still 20 px for each of the 16 bars, but 120 high to suit the reference picture.
    histogram->setSize (320, 120);
    histogram->SetBackgroundColor (juce::Colour (0xff101317));
    histogram->SetForegroundColour (kAccent);
    CallSlot (*histogram, Histogram::sSlot_SawtoothHarmonics);
    // Applied after the scheme so that the picture has disabled bars that still carry a height.
    CallSlot (*histogram, Histogram::sSlot_SwitchRestriction, 1);
    ExpectLooksLike (*histogram, "histogram_sawtooth_odd");

    // Swings between 0.05 and 0.95, so bars fall on both sides of the middle without touching the
    // top or bottom.
    for (unsigned bar = 0; bar < 16; ++bar)
        table.values[kFirstId + bar] = 0.5f + 0.45f * std::sin (static_cast<float> (bar) * 0.7f);
    auto bipolar = make (16, "signed=\"1\"");
    bipolar->setSize (320, 120);
    bipolar->SetForegroundColour (juce::Colour (0xff6ec1e4));
    ExpectLooksLike (*bipolar, "histogram_signed");

    // The default foreground (transparent white) shows only the slots, white at alpha 0.1.
    auto plain = make (4, "bars-count=\"4\"");
    CallSlot (*plain, Histogram::sSlot_SineHarmonics);
    const auto image = Render (*plain);
    // Alpha 0.1 of 255 is 25.5, hence 26 give or take 1. x = 10 is the middle of bar 0, which
    // stands at full height, so a visible foreground would change this pixel.
    EXPECT_NEAR (image.getPixelAt (10, 50).getAlpha(), 26, 1);
    EXPECT_EQ (image.getPixelAt (0, 50).getAlpha(), 0) << "between the slots";
}

} // namespace
} // namespace JuceQuorvelLib
} // namespace Quorvel
