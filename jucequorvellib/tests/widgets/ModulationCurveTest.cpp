// The modulation curve: its axes and curve on screen, the press that moves a
// point onto the pointer, drags within range, and unbound positions.

#include "EnvelopeTestSupport.h"

#include "widgets/graphs/ModulationCurve.h"

#include "CException.h"
#include "TestSupport/LogCapture.h"
#include "ReferencePicture.h"

#include <gtest/gtest.h>

using namespace Quorvel;
using namespace Quorvel::JuceQuorvelLib;
using namespace Quorvel::JuceQuorvelLib::EnvelopeTesting;
using WidgetTesting::Element;

namespace
{
// Parameters 300 to 303 are, in order, the left level, the middle point's x and y, and the right
// level. Tests change the table directly or through the mouse and compare the two sides.
class ModulationCurveTest : public EnvelopeFixture
{
protected:
    void SetUp() override
    {
        // The base set-up runs first, because the next line replaces the whole table.
        EnvelopeFixture::SetUp();
        table.values = {{300, 0.0f}, {301, 0.5f}, {302, 0.5f}, {303, 1.0f}};
    }

    // The order of the ids gives them their roles, so a test swaps one id to unbind a position or
    // passes fewer to have the list refused.
    std::unique_ptr<ModulationCurve> make (const std::vector<std::string>& ids = {"300", "301", "302", "303"})
    {
        std::string children;
        for (const auto& id : ids)
            children += "<multiple_params param=\"" + id + "\"/>";
        Element element ("<modulation-curve line-color=\"FFE89A3C\" background-color=\"FF1B1E23\" "
                         "arrow-color=\"FF8A929E\">"
                         + children + "</modulation-curve>");
        std::unique_ptr<ModulationCurve> curve (ModulationCurve::Create (NodeOf (element), "Curve", shared));
        curve->setSize (221, 241);
        // Edits made while the curve is created are dropped, so the tests see just those of their
        // own gestures.
        table.edits.clear();
        return curve;
    }

    // Goes through the curve's own axes, so the curve must have its size already. The results are
    // whole pixels, about 1/200 of a unit each.
    static juce::Point<float> screen (const ModulationCurve& curve, float x, float y)
    {
        int sx = 0, sy = 0;
        curve.GetAxes().RealToScreen (x, y, &sx, &sy);
        return {static_cast<float> (sx), static_cast<float> (sy)};
    }
};
} // namespace

TEST_F (ModulationCurveTest, DrawsTwoHundredPixelsPerUnitWithTheCurveThroughItsMiddle)
{
    auto curve = make();
    // Screen y grows downwards: level 0 lies at 220 and level 1 at 20, while x runs from 11 to
    // 211.
    EXPECT_EQ (screen (*curve, 0.0f, 0.0f), juce::Point<float> (11.0f, 220.0f));
    EXPECT_EQ (screen (*curve, 0.5f, 0.5f), juce::Point<float> (111.0f, 120.0f));
    EXPECT_EQ (screen (*curve, 1.0f, 1.0f), juce::Point<float> (211.0f, 20.0f));

    // Left 0, right 1, middle (0.5, 0.5): the straight diagonal through the middle point.
    const auto path = curve->GetCurvePath();
    juce::PathFlatteningIterator flat (path);
    // Flattening turns the curve into short straight pieces, and the end of each is checked. At x
    // 111 the diagonal is at 220 - 100 = 120.
    while (flat.next())
        EXPECT_NEAR (flat.y2, 220.0f - (flat.x2 - 11.0f), 0.6f) << "on the diagonal at x " << flat.x2;

    // The middle point at (1, 0) bends it below the diagonal.
    table.values[301] = 1.0f;
    table.values[302] = 0.0f;
    // The table was changed without the curve being involved, so it has to be told to read the
    // values again.
    curve->UpdateViewFromModel (0);
    const auto bentPath = curve->GetCurvePath(); // the iterator keeps a reference to it
    juce::PathFlatteningIterator bent (bentPath);
    // Below on screen means a larger y. One piece more than 5 pixels under the diagonal is enough.
    bool below = false;
    while (bent.next())
        below = below || bent.y2 > 220.0f - (bent.x2 - 11.0f) + 5.0f;
    EXPECT_TRUE (below);

    table.values[301] = 0.3f;
    table.values[302] = 0.9f;
    curve->UpdateViewFromModel (0);
    WidgetTesting::ExpectMatchesReference (Render (*curve), "widgets/envelopes/reference/modulation_curve", "rendered/modulation_curve");
}

TEST_F (ModulationCurveTest, APressMovesThePointOntoThePointerWithinRange)
{
    table.values[300] = 0.55f;
    auto curve = make();
    // (0.05, 0.6) is within reach of the left point (squared distance 0.005).
    const juce::Point<float> press (0.05f / 1.0999999f * 221.0f + 0.055f / 1.0999999f * 221.0f,
                                    (1.1f - 0.6f) / 1.2f * 241.0f);
    curve->mouseDown (MouseAt (*curve, press, press));
    // Points count from 1: left, middle, right.
    EXPECT_EQ (curve->GetSelectedPoint(), 1);
    // The press alone has taken the value from 0.55 to 0.6. The tolerance is one pixel.
    EXPECT_NEAR (table.values[300], 0.6f, 0.005f) << "before any drag";
    curve->mouseUp (MouseAt (*curve, press, press, 0));
    // A press without a drag is still one complete gesture, with a single begin and a single end.
    EXPECT_EQ (Gestures (table), (std::vector<std::string>{"begin 300", "end 300"}));

    // A press above the top, still within reach of the right point at 1, sends 1, not 1.05.
    const auto above = screen (*curve, 1.0f, 1.05f);
    curve->mouseDown (MouseAt (*curve, above, above));
    EXPECT_EQ (curve->GetSelectedPoint(), 3);
    EXPECT_EQ (table.values[303], 1.0f);
    curve->mouseUp (MouseAt (*curve, above, above, 0));
}

TEST_F (ModulationCurveTest, TheMiddlePointFollowsThePointerAndStaysInRange)
{
    auto curve = make();
    const auto from = screen (*curve, 0.5f, 0.5f);
    Drag (*curve, from, {screen (*curve, 0.7f, 0.2f)});
    EXPECT_NEAR (table.values[301], 0.7f, 0.01f);
    EXPECT_NEAR (table.values[302], 0.2f, 0.01f);
    // Starts where the last drag left the point, or it would not be picked up. The target is in
    // raw pixels, far left of and below the curve, so both values stop at 0.
    Drag (*curve, screen (*curve, 0.7f, 0.2f), {{-400.0f, 900.0f}});
    EXPECT_EQ (table.values[301], 0.0f);
    EXPECT_EQ (table.values[302], 0.0f);
    // The end points only move up and down.
    Drag (*curve, screen (*curve, 1.0f, 1.0f), {screen (*curve, 0.6f, 0.4f)});
    // The pointer also went left to 0.6, but only its level of 0.4 arrives.
    EXPECT_NEAR (table.values[303], 0.4f, 0.01f);
}

TEST_F (ModulationCurveTest, PicksTheEarlierOfTwoPointsInOnePlace)
{
    table.values[301] = 0.0f;
    table.values[302] = 0.0f; // the middle point onto the left one
    auto curve = make();
    // Both points are at (0, 0) and equally near, so the first in order wins and the left one
    // stays reachable.
    EXPECT_TRUE (curve->pickPoint (0.0f, 0.0f));
    EXPECT_EQ (curve->GetSelectedPoint(), 1);
    // The nearest point, the right one at (1, 1), is 0.26 away in squared distance, which is out
    // of reach.
    EXPECT_FALSE (curve->pickPoint (0.5f, 0.9f));
}

TEST_F (ModulationCurveTest, UnboundPositionsReadZeroAndAreNeverWritten)
{
    // A value under id 1 that would show up as 0.9 if "-1" were taken for parameter 1.
    table.values[1] = 0.9f;
    auto curve = make ({"-1", "301", "302", "303"});
    EXPECT_EQ (curve->GetPoint (1).y, 0.0f);
    Drag (*curve, screen (*curve, 0.0f, 0.0f), {screen (*curve, 0.0f, 0.8f)});
    EXPECT_TRUE (table.edits.empty());
    // Reading the model again must not bring in a value from the drag either.
    curve->UpdateViewFromModel (0);
    EXPECT_EQ (curve->GetPoint (1).y, 0.0f);
}

TEST_F (ModulationCurveTest, RefusesAShortListAndIgnoresTheMouseWhenDisabled)
{
    EXPECT_EQ (WidgetTesting::RefusalOf ([&]
                                         { make ({"300", "301", "302"}); }),
               "ModulationCurve Curve needs 4 parameters (left level, middle x, middle y, right level), got 3");
    auto curve = make();
    curve->setEnabled (false);
    // Starts exactly on the middle point, which an enabled curve would pick, so the empty list of
    // edits comes from disabling it.
    Drag (*curve, screen (*curve, 0.5f, 0.5f), {screen (*curve, 0.9f, 0.9f)});
    EXPECT_TRUE (table.edits.empty());
}
