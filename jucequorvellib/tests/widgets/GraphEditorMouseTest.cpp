// The mouse arithmetic the graph editors share: which point a press picks,
// how far a slow drag moves a value, and the mapping between model and screen.

#include "widgets/graphs/GraphEditorMouse.h"

#include "WidgetFakes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace Quorvel::JuceQuorvelLib;
using namespace Quorvel::JuceQuorvelLib::GraphEditorMouse;

namespace
{
// Points are numbered from 1 while the vector counts from 0, hence the shift by one in the
// callback. An empty vector gives the range 1 to 0, which must not call back at all.
int pick (const std::vector<juce::Point<float>>& points, float x, float y, float hitDistance)
{
    return NearestPoint (1, static_cast<int> (points.size()), x, y, hitDistance,
                         [&points] (int point)
                         { return points[static_cast<std::size_t> (point - 1)]; });
}
} // namespace

TEST (GraphEditorMouseTest, PicksTheNearestPointWithinReachAndTheLowerOfATie)
{
    const std::vector<juce::Point<float>> points = {{0.0f, 0.0f}, {0.5f, 0.0f}, {1.0f, 0.0f}};
    struct Case
    {
        // The reach is compared with the squared distance. A press at (0.45, 0.05) is 0.0025 +
        // 0.0025 = 0.005 from point 2, within 0.01.
        float x, y, hit;
        int expected;
    } const cases[] = {
        {0.1f, 0.0f, 0.02f, 1},
        {0.45f, 0.05f, 0.01f, 2},
        {0.99f, 0.0f, 0.01f, 3},
        {0.25f, 0.0f, 0.1f, 1}, // halfway: the lower number wins
        {0.25f, 0.0f, 0.01f, -1}, // the squared distance 0.0625 is beyond reach
        {0.0f, 0.5f, 0.25f, 1}, // exactly at the hit distance still picks
    };
    for (const auto& c : cases)
        EXPECT_EQ (pick (points, c.x, c.y, c.hit), c.expected) << c.x << ", " << c.y << " within " << c.hit;
    EXPECT_EQ (pick ({}, 0.0f, 0.0f, 1.0f), -1) << "no points, nothing picked";
}

// A negative precision of -n divides the mouse travel by n: -1 moves the value one to one, -4 at a
// quarter of the speed.
TEST (GraphEditorMouseTest, DragsByThePrecisionChosenAtThePressAndStaysInTheUnitRange)
{
    DragPrecision drag (0, -4, -1, -5);
    EXPECT_EQ (drag.GetCurrent(), -1) << "0 keeps the fallback";

    drag.Press (juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), 0.2f, 0.3f);
    EXPECT_EQ (drag.GetCurrent(), -1);
    // Travel counts from the press: 0.3 - 0.2 = 0.1, added to 0.5.
    EXPECT_FLOAT_EQ (drag.DragX (0.5f, 0.3f), 0.6f);
    EXPECT_FLOAT_EQ (drag.DragY (0.5f, 0.1f), 0.3f);
    EXPECT_EQ (drag.DragX (0.5f, 2.0f), 1.0f);
    EXPECT_EQ (drag.DragY (0.5f, -2.0f), 0.0f);

    // Ctrl with the left button and the right button alone both choose the second precision: 0.5 +
    // (0.6 - 0.2) / 4 = 0.6.
    for (const int mods : {static_cast<int> (juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::leftButtonModifier),
                           static_cast<int> (juce::ModifierKeys::rightButtonModifier)})
    {
        drag.Press (juce::ModifierKeys (mods), 0.2f, 0.3f);
        EXPECT_EQ (drag.GetCurrent(), -4);
        EXPECT_FLOAT_EQ (drag.DragX (0.5f, 0.6f), 0.6f);
    }

    drag.Release();
    // The release clears the start point but keeps the precision of -4: 0.5 + 0.1 / 4 = 0.525.
    EXPECT_FLOAT_EQ (drag.DragX (0.5f, 0.1f), 0.525f) << "after the release the drag counts from 0";
    EXPECT_EQ (drag.DragX (0.5f, std::numeric_limits<float>::quiet_NaN()), 0.0f);
    // Infinity becomes 0, not the upper limit 1 that a plain clamp would give.
    EXPECT_EQ (ClampUnit (std::numeric_limits<float>::infinity()), 0.0f);
}

TEST (GraphEditorMouseTest, MapsModelAndScreenBothWays)
{
    // The values are the left edge, the width, the top edge and the height in model units. The top
    // is the larger y, because screen y grows downwards.
    const LinearAxes axes{-0.1f, 1.2f, 1.1f, 1.2f};
    EXPECT_EQ (axes.ToScreen (-0.1f, 1.1f, 121, 121), juce::Point<int> (0, 0));
    EXPECT_EQ (axes.ToScreen (0.5f, 0.5f, 121, 121), juce::Point<int> (60, 60));
    // 60.5 is half of 121 pixels, so x is -0.1 + 0.5 * 1.2 = 0.5. The fraction matters: ToScreen
    // gives whole pixels and returns 60 for the same value.
    const auto model = axes.ToModel ({60.5f, 60.5f}, 121, 121);
    EXPECT_NEAR (model.x, 0.5f, 1e-5f);
    EXPECT_NEAR (model.y, 0.5f, 1e-5f);
    const auto empty = axes.ToModel ({1.0f, 1.0f}, 0, 0);
    EXPECT_TRUE (std::isfinite (empty.x) && std::isfinite (empty.y)) << "a zero-sized graph divides by one pixel";
}
