// The velocity curve: parameters to handles, handles to parameters as one edit, and the note display.
#include "widgets/CurveTestSupport.h"

#include "widgets/graphs/VelocityCurveEditor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace
{
using namespace CurveTesting;
using Points = std::vector<std::pair<float, float>>;

/** A loaded 240 x 140 editor (200 x 100 pixels of handle travel) of at most maxPoints points. */
class VelocityCurveEditorTest : public ::testing::Test
{
protected:
    void SetUp() override { TestSupport::EnsureJuceGui(); }

    VelocityCurveEditor& load (int maxPoints, const Points& points, std::vector<unsigned> ids = {})
    {
        SetCurveParameters (table, maxPoints, points);
        if (ids.empty())
            ids = VelocityIds (maxPoints);
        editor = std::make_unique<VelocityCurveEditor> ("Velocity", &generator, ids, false, false, false, 0);
        editor->setBounds (0, 0, 240, 140);
        editor->UpdateAfterChildrenLoading();
        table.edits.clear();
        return *editor;
    }

    static void expectPoints (const Points& actual, const Points& expected, const char* what)
    {
        ASSERT_EQ (actual.size(), expected.size()) << what;
        for (std::size_t i = 0; i < actual.size(); ++i)
        {
            EXPECT_NEAR (actual[i].first, expected[i].first, 0.011f) << what << " point " << i;
            EXPECT_NEAR (actual[i].second, expected[i].second, 0.011f) << what << " point " << i;
        }
    }

    /** The writes of one whole curve of count points, inside one gesture. */
    static std::vector<std::string> oneEdit (int maxPoints, const Points& points)
    {
        std::vector<std::string> ids{"500"};
        for (std::size_t i = 0; i < 2 * points.size(); ++i)
            ids.push_back (std::to_string (kFirstPointId + i));
        std::vector<std::string> edits;
        for (const auto& id : ids)
            edits.push_back ("begin " + id);
        char line[48];
        std::snprintf (line, sizeof (line), "500=%.4f", static_cast<double> (points.size()) / maxPoints);
        edits.emplace_back (line);
        for (std::size_t i = 0; i < points.size(); ++i)
        {
            std::snprintf (line, sizeof (line), "%zu=%.4f", kFirstPointId + 2 * i, static_cast<double> (points[i].first));
            edits.emplace_back (line);
            std::snprintf (line, sizeof (line), "%zu=%.4f", kFirstPointId + 2 * i + 1, static_cast<double> (points[i].second));
            edits.emplace_back (line);
        }
        for (const auto& id : ids)
            edits.push_back ("end " + id);
        return edits;
    }

    WidgetTesting::ParameterTable table;
    DiscreteGenerator generator{table};
    std::unique_ptr<VelocityCurveEditor> editor;
};

TEST_F (VelocityCurveEditorTest, LoadingTakesTheCurveFromTheParameters)
{
    auto& e = load (4, {{0.0f, 0.0f}, {0.5f, 0.25f}, {1.0f, 1.0f}});
    EXPECT_EQ (e.GetMaxPoints(), 4);
    expectPoints (e.GetCurveData(), {{0.0f, 0.0f}, {0.5f, 0.25f}, {1.0f, 1.0f}}, "loaded");
    EXPECT_EQ (e.GetPoint (1)->getPosition(), juce::Point<int> (100, 75));
    EXPECT_TRUE (table.edits.empty()) << "loading writes nothing";
}

TEST_F (VelocityCurveEditorTest, AClickAddsAPointAndWritesTheCountAndEveryPairAsOneEdit)
{
    auto& e = load (4, {{0.0f, 0.0f}, {1.0f, 1.0f}});
    e.mouseDown (MouseAt (e, {120.0f, 70.0f}, {120.0f, 70.0f}));
    EXPECT_EQ (table.edits, oneEdit (4, {{0.0f, 0.0f}, {0.5f, 0.5f}, {1.0f, 1.0f}}));

    // At the maximum the click adds nothing but still writes the unchanged curve.
    e.mouseDown (MouseAt (e, {60.0f, 60.0f}, {60.0f, 60.0f}));
    table.edits.clear();
    e.mouseDown (MouseAt (e, {200.0f, 40.0f}, {200.0f, 40.0f}));
    EXPECT_EQ (e.GetPointCount(), 4u);
    EXPECT_EQ (table.edits, oneEdit (4, e.GetCurveData()));
}

TEST_F (VelocityCurveEditorTest, EachDragIsOneEditAndStaysBetweenTheNeighbours)
{
    auto& e = load (4, {{0.0f, 0.0f}, {0.5f, 0.5f}, {1.0f, 1.0f}});
    DragBy (*e.GetPoint (1), {{20.0f, 0.0f}, {500.0f, 0.0f}, {500.0f, 500.0f}});
    expectPoints (e.GetCurveData(), {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}}, "dragged past the right neighbour and the bottom");

    const auto count = [this] (const std::string& prefix)
    { return std::count_if (table.edits.begin(), table.edits.end(), [&] (const std::string& s)
                            { return s.rfind (prefix, 0) == 0; }); };
    EXPECT_EQ (count ("begin "), 7) << "one gesture for the count and three pairs";
    EXPECT_EQ (count ("end "), 7);
    EXPECT_EQ (count ("500="), 3) << "every step writes the whole curve";
    EXPECT_EQ (table.edits.front(), "begin 500");
    EXPECT_EQ (table.edits.back(), "end 605");
    const auto firstEnd = std::find (table.edits.begin(), table.edits.end(), "end 500");
    EXPECT_EQ (std::count_if (firstEnd, table.edits.end(), [] (const std::string& s)
                              { return s.find ('=') != std::string::npos; }),
               0)
        << "no write after the gesture closed";

    table.edits.clear();
    DragBy (*e.GetPoint (1), {{-100.0f, 0.0f}});
    EXPECT_EQ (table.edits, oneEdit (4, {{0.0f, 0.0f}, {0.5f, 0.0f}, {1.0f, 1.0f}})) << "a second drag is its own edit";

    table.edits.clear();
    auto& handle = *e.GetPoint (1);
    handle.mouseDown (MouseAt (handle, {5.0f, 5.0f}, {5.0f, 5.0f}));
    handle.mouseUp (MouseAt (handle, {5.0f, 5.0f}, {5.0f, 5.0f}));
    EXPECT_TRUE (table.edits.empty()) << "a left press without a move writes nothing";
}

TEST_F (VelocityCurveEditorTest, ARightPressRemovesAMiddlePointAndWritesTheCurve)
{
    auto& e = load (4, {{0.0f, 0.0f}, {0.5f, 0.5f}, {1.0f, 1.0f}});
    auto& end = *e.GetPoint (0);
    end.mouseDown (MouseAt (end, {5.0f, 5.0f}, {5.0f, 5.0f}, true));
    EXPECT_EQ (table.edits, oneEdit (4, {{0.0f, 0.0f}, {0.5f, 0.5f}, {1.0f, 1.0f}})) << "the end handle stays";

    table.edits.clear();
    auto& middle = *e.GetPoint (1);
    middle.mouseDown (MouseAt (middle, {5.0f, 5.0f}, {5.0f, 5.0f}, true));
    EXPECT_EQ (table.edits, oneEdit (4, {{0.0f, 0.0f}, {1.0f, 1.0f}}));
}

TEST_F (VelocityCurveEditorTest, ParameterChangesMoveTheHandles)
{
    auto& e = load (4, {{0.0f, 0.0f}, {0.5f, 0.5f}, {1.0f, 1.0f}});
    table.values[603] = 0.25f;
    e.UpdateViewFromModel (603);
    EXPECT_EQ (e.GetPoint (1)->getPosition(), juce::Point<int> (100, 75));

    table.values[610] = 0.9f; // point 5 of a 3-point curve
    e.UpdateViewFromModel (610);
    EXPECT_EQ (e.GetPointCount(), 3u);

    table.values[kCountId] = 4.0f / 4.0f;
    e.UpdateViewFromModel (kCountId);
    ASSERT_EQ (e.GetPointCount(), 4u);
    EXPECT_EQ (e.GetPoint (2)->getPosition(), juce::Point<int> (200, 100)) << "new handles wait at the bottom right";
    EXPECT_EQ (e.GetPoint (3)->getPosition(), juce::Point<int> (200, 100));

    table.values[kCountId] = 1.0f / 4.0f;
    e.UpdateViewFromModel (kCountId);
    EXPECT_EQ (e.GetPointCount(), 4u) << "fewer than two points is no curve";
    EXPECT_TRUE (table.edits.empty());
}

TEST_F (VelocityCurveEditorTest, ANoteVelocityLightsAMarkThatIsGoneAfterTwentyTicks)
{
    const struct
    {
        float value;
        bool lit;
    } cases[] = {{0.5f, true}, {1.0f, true}, {0.0f, false}, {1.2f, false}, {-0.3f, false}, {std::numeric_limits<float>::quiet_NaN(), false}};
    for (const auto& c : cases)
    {
        auto& e = load (4, {{0.0f, 0.0f}, {1.0f, 1.0f}});
        table.values[kFirstDisplayId + 7] = c.value;
        e.UpdateViewFromModel (kFirstDisplayId + 7);
        EXPECT_EQ (e.GetDisplayCountdown (7), c.lit ? 20 : 0) << c.value;
        EXPECT_EQ (e.isTimerRunning(), c.lit) << c.value;
        if (! c.lit)
            continue;
        EXPECT_EQ (e.GetDisplayVelocity (7), c.value);
        e.timerCallback();
        EXPECT_EQ (e.GetDisplayCountdown (7), 19);
        for (int tick = 1; tick < 20; ++tick)
            e.timerCallback();
        EXPECT_EQ (e.GetDisplayCountdown (7), 0);
        EXPECT_FALSE (e.isTimerRunning());
    }

    // Two notes: the timer runs until both have faded.
    auto& e = load (4, {{0.0f, 0.0f}, {1.0f, 1.0f}});
    table.values[kFirstDisplayId] = 0.3f;
    e.UpdateViewFromModel (kFirstDisplayId);
    for (int tick = 0; tick < 10; ++tick)
        e.timerCallback();
    table.values[kFirstDisplayId + 1] = 0.6f;
    e.UpdateViewFromModel (kFirstDisplayId + 1);
    for (int tick = 0; tick < 10; ++tick)
        e.timerCallback();
    EXPECT_TRUE (e.isTimerRunning());
    for (int tick = 0; tick < 10; ++tick)
        e.timerCallback();
    EXPECT_FALSE (e.isTimerRunning());
}

TEST_F (VelocityCurveEditorTest, UnusableParameterListsAreRefusedAtConstruction)
{
    const struct
    {
        std::size_t size;
        const char* message;
    } cases[] = {
        {100, "Velocity curve editor - Velocity binds 100 parameters; it needs 128 velocity display parameters and the point count first"},
        {128, "Velocity curve editor - Velocity binds 128 parameters; it needs 128 velocity display parameters and the point count first"},
        {129 + 7, "Velocity curve editor - Wrong number of curve parameters"},
    };
    for (const auto& c : cases)
    {
        auto ids = VelocityIds (4);
        ids.resize (c.size, 700);
        try
        {
            VelocityCurveEditor e ("Velocity", &generator, ids, false, false, false, 0);
            ADD_FAILURE() << c.size;
        }
        catch (const CException& error)
        {
            EXPECT_EQ (WidgetTesting::MessageOf (error), c.message);
        }
    }
    VelocityCurveEditor fine ("Velocity", &generator, VelocityIds (4), false, false, false, 0);
    EXPECT_EQ (fine.GetMaxPoints(), 4);
}

TEST_F (VelocityCurveEditorTest, UnboundPositionsAreNeitherReadNorWritten)
{
    auto ids = VelocityIds (3);
    ids[129 + 3] = DeclarativeUI::IViewControlled::kInvalidParamId; // y of point 1
    ids[5] = DeclarativeUI::IViewControlled::kInvalidParamId; // a display slot
    auto& e = load (3, {{0.0f, 0.0f}, {0.5f, 0.5f}, {1.0f, 1.0f}}, ids);
    e.UpdateViewFromModel (DeclarativeUI::IViewControlled::kInvalidParamId);
    EXPECT_EQ (e.GetDisplayCountdown (5), 0);
    e.mouseDown (MouseAt (e, {60.0f, 60.0f}, {60.0f, 60.0f}));
    ASSERT_FALSE (table.edits.empty());
    for (const auto& edit : table.edits)
    {
        EXPECT_EQ (edit.find ("4294967295"), std::string::npos) << edit;
        EXPECT_EQ (edit.rfind ("1000", 0), std::string::npos) << edit << ": never through the first entry";
        EXPECT_EQ (edit.rfind ("603", 0), std::string::npos) << edit;
    }
}

TEST_F (VelocityCurveEditorTest, SetCurveDataClampsAndRefusesTooManyPoints)
{
    auto& e = load (3, {{0.0f, 0.0f}, {1.0f, 1.0f}});
    e.SetCurveData ({{-0.5f, 2.0f}, {0.4f, 0.6f}, {1.0f, 0.0f}});
    expectPoints (e.GetCurveData(), {{0.0f, 1.0f}, {0.4f, 0.6f}, {1.0f, 0.0f}}, "clamped");
    EXPECT_TRUE (table.edits.empty()) << "showing a curve writes nothing";

    try
    {
        e.SetCurveData ({{0.0f, 0.0f}, {0.2f, 0.2f}, {0.4f, 0.4f}, {1.0f, 1.0f}});
        ADD_FAILURE();
    }
    catch (const CException& error)
    {
        EXPECT_EQ (WidgetTesting::MessageOf (error), "Velocity curve editor - Trying to load too many points");
    }
    expectPoints (e.GetCurveData(), {{0.0f, 1.0f}, {0.4f, 0.6f}, {1.0f, 0.0f}}, "unchanged");

    EXPECT_FLOAT_EQ (e.LinearInterpolation (0.0f, 0.0f, 2.0f, 1.0f, 1.0f), 0.5f);
    EXPECT_TRUE (std::isfinite (e.LinearInterpolation (3.0f, 0.2f, 3.0f, 0.8f, 3.0f))) << "a vertical segment";
}

} // namespace
} // namespace JuceQuorvelLib
} // namespace Quorvel
