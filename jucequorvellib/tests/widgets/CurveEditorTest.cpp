// The curve view and the drawable curve: data blocks, quantised steps, tools, undo and redo.
#include "widgets/CurveTestSupport.h"

#include "widgets/graphs/CurveEditor.h"
#include "widgets/graphs/CurveSmallView.h"

#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace
{
using namespace CurveTesting;

// The ids are keys into the parameter table. sends() looks for 900 as text, so its prefix has to
// change together with kCurve.
constexpr unsigned kCurve = 900;
constexpr unsigned kQuantization = 901;
constexpr unsigned kTracking = 902;
constexpr unsigned kActive = 903;

// Tests put a curve into the table, build an editor with make(), draw with gesture() and read the
// outcome back through curve() and sends(). The editor and the test meet in the table, so what is
// checked is what was really written to the parameter.
class CurveEditorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestSupport::EnsureJuceGui();
        // Eight items make a value of k / 8 select index k.
        table.items[kQuantization] = std::vector<std::string> (8, "q");
        setCurve (std::vector<float> (48, 0.25f));
    }

    // Stores the floats as raw bytes, replacing the whole block, so the number of points follows
    // from its size. An editor that already exists is told of the change by UpdateViewFromModel.
    void setCurve (const std::vector<float>& values)
    {
        table.data[kCurve].assign (reinterpret_cast<const char*> (values.data()), values.size() * sizeof (float));
    }
    // Copies the bytes out, since a char buffer need not be aligned for float. Bytes beyond the
    // last whole float are dropped by the division.
    std::vector<float> curve()
    {
        const auto& bytes = table.data[kCurve];
        std::vector<float> values (bytes.size() / sizeof (float));
        std::memcpy (values.data(), bytes.data(), values.size() * sizeof (float));
        return values;
    }
    // Counts the recorded edits of the curve parameter by their "900:" prefix; edits of other ids
    // are left out.
    int sends() const
    {
        return static_cast<int> (std::count_if (table.edits.begin(), table.edits.end(),
                                                [] (const std::string& e)
                                                { return e.rfind ("900:", 0) == 0; }));
    }

    /** 480 x 200: ten pixels per point of a 48-point curve. */
    CurveEditor& make (std::vector<unsigned> ids = {kCurve, kQuantization},
                       std::vector<std::string> titles = {"Curve", "Quantization"})
    {
        // Assigning here destroys the editor of an earlier make(), so a reference returned by that
        // call must no longer be used.
        editor = std::make_unique<CurveEditor> ("Draw", ids, titles, CurveEditor::SCurveEditorAttribute(), &generator);
        editor->setBounds (0, 0, 480, 200);
        editor->UpdateAfterChildrenLoading();
        // Drops whatever loading recorded, so that sends() counts from the first gesture.
        table.edits.clear();
        return *editor;
    }

    /** A gesture through the real points, from the first to the last. */
    void gesture (const std::vector<juce::Point<float>>& points)
    {
        // Maps -1..+1 to pixels, with y pointing up: (-1, -0.5) becomes (0, 150) and (1, 0.5)
        // becomes (480, 50). The factors 240 and 100 are half the size set in make() and must
        // follow it.
        const auto at = [] (juce::Point<float> p)
        { return juce::Point<float> ((p.x + 1.0f) * 240.0f, (1.0f - p.y) * 100.0f); };
        const auto start = at (points.front());
        editor->mouseDown (MouseAt (*editor, start, start));
        for (std::size_t i = 1; i < points.size(); ++i)
            editor->mouseDrag (MouseAt (*editor, at (points[i]), start));
        editor->mouseUp (MouseAt (*editor, at (points.back()), start));
    }

    // Members are destroyed in reverse order, so the editor goes before the generator and the
    // table it was built on.
    WidgetTesting::ParameterTable table;
    DiscreteGenerator generator{table};
    TestSupport::LogCapture log;
    std::unique_ptr<CurveEditor> editor;
};

TEST_F (CurveEditorTest, ALineDragAcrossTheWholeCurveCommitsEveryPointButTheFirstAtTheRelease)
{
    auto& e = make();
    e.SetActive (CurveEditor::kLine);
    // The drag covers 47 intervals, so the line rises by 1 / 47 per point, from -0.5 at point 0 to
    // 0.5 at point 47. The release at pixel 480 is one past the last point and counts as point 47.
    gesture ({{-1.0f, -0.5f}, {0.0f, 0.0f}, {1.0f, 0.5f}});
    const auto values = curve();
    ASSERT_EQ (values.size(), 48u);
    EXPECT_FLOAT_EQ (values[0], 0.25f) << "the left end keeps its value";
    for (int i = 1; i < 48; ++i)
        EXPECT_NEAR (values[static_cast<std::size_t> (i)], -0.5f + static_cast<float> (i) / 47.0f, 1e-5f) << i;
    EXPECT_EQ (sends(), 1) << "shape tools write once, at the release";
    EXPECT_FALSE (e.IsPreviewActive());
}

TEST_F (CurveEditorTest, ShapeToolsCommitTheirPreviewOrNothing)
{
    // Pixel 240 is point 24, and 0.01 further right is pixel 242.4, still point 24, so that sine
    // has no width and must write nothing. The full sine spans 47 intervals and is near its peak
    // at point 12: 0.5 * sin (12 * 2 pi / 47) = 0.4997. The square changes sign at half the span,
    // 23.5, hence -0.5 at point 23 and 0.5 at point 24.
    const struct
    {
        const char* name;
        int tool;
        std::vector<juce::Point<float>> points;
        std::vector<std::pair<int, float>> expected; ///< (index, value) after the release
    } cases[] = {
        {"line back to the press x", CurveEditor::kLine, {{0.0f, 0.5f}, {0.5f, 0.9f}, {0.0f, -0.5f}}, {{23, 0.25f}, {24, 0.25f}, {30, 0.25f}}},
        {"curve rightwards", CurveEditor::kCurve, {{-1.0f, 0.0f}, {1.0f, 0.5f}}, {{0, 0.25f}, {1, 0.5f * (1.0f - std::exp (-1.0f / 47.0f)) / (1.0f - std::exp (-1.0f))}, {47, 0.5f}}},
        {"curve leftwards", CurveEditor::kCurve, {{1.0f, 0.0f}, {-1.0f, 0.5f}}, {{0, 0.25f}, {47, 0.5f}}},
        {"sine over one point", CurveEditor::kSine, {{0.0f, 0.0f}, {0.01f, 0.8f}}, {{23, 0.25f}, {24, 0.25f}}},
        {"sine period", CurveEditor::kSine, {{-1.0f, 0.0f}, {1.0f, 0.5f}}, {{0, 0.25f}, {12, 0.5f * std::sin (12.0f * 6.2831855f / 47.0f)}, {47, 0.0f}}},
        {"square", CurveEditor::kSquare, {{-1.0f, 0.0f}, {1.0f, 0.5f}}, {{0, 0.25f}, {23, -0.5f}, {24, 0.5f}, {47, 0.5f}}},
        {"unknown tool", 9, {{-1.0f, 0.0f}, {1.0f, 0.5f}}, {{10, 0.25f}, {40, 0.25f}}},
    };
    for (const auto& c : cases)
    {
        // The expected 0.25 marks points the tool left alone, so the curve is reset for each case,
        // before make() loads it.
        setCurve (std::vector<float> (48, 0.25f));
        auto& e = make();
        e.SetActive (c.tool);
        gesture (c.points);
        const auto values = curve();
        for (const auto& [index, value] : c.expected)
            EXPECT_NEAR (values[static_cast<std::size_t> (index)], value, 1e-5f) << c.name << " point " << index;
        // A drag without width could divide zero by zero; a NaN at a point that is not listed in
        // the case would show up here.
        for (const auto v : values)
            EXPECT_TRUE (std::isfinite (v)) << c.name;
    }
}

TEST_F (CurveEditorTest, NoiseCarriesItsStateFromGestureToGesture)
{
    auto& e = make();
    e.SetActive (CurveEditor::kNoise);
    gesture ({{-1.0f, 0.0f}, {1.0f, 1.0f}});
    const auto first = curve();
    EXPECT_FLOAT_EQ (first[0], 0.25f);
    // 907633515 * 1e-10 is about 0.0908, so point 1 ends near 0.3408.
    EXPECT_FLOAT_EQ (first[1], 0.25f + 907633515.0f * 1e-10f) << "the first value added 0, the second the next state";
    setCurve (std::vector<float> (48, 0.25f));
    // The same editor is kept and given the starting curve again, so a different result can only
    // come from the noise state it carried over.
    e.UpdateViewFromModel (kCurve);
    gesture ({{-1.0f, 0.0f}, {1.0f, 1.0f}});
    EXPECT_NE (curve()[1], first[1]);
    for (const auto v : curve())
        EXPECT_LE (std::abs (v), 1.0f) << "the parameter only holds -1..+1";
}

TEST_F (CurveEditorTest, FreeHandWritesWhileTheMouseMovesAndEraseAtTheRelease)
{
    auto& e = make();
    // No tool is chosen, so this also checks that free hand is the default. The x of -0.5 is pixel
    // 120, point 12; point 20 lies beyond the stroke and keeps its value.
    gesture ({{-1.0f, 0.0f}, {-0.5f, 1.0f}, {-0.5f, -1.0f}});
    EXPECT_EQ (sends(), 2) << "one live write (a vertical move writes nothing), one at the release";
    EXPECT_FLOAT_EQ (curve()[0], 0.0f);
    EXPECT_NEAR (curve()[12], 1.0f, 0.03f);
    EXPECT_FLOAT_EQ (curve()[20], 0.25f);

    table.edits.clear();
    e.SetActive (CurveEditor::kErase);
    // The stroke runs from point 24 to pixel 384, point 38, so point 30 is erased and point 45 is
    // not. Its two drags write nothing, which leaves the one write at the release.
    gesture ({{0.0f, 0.0f}, {0.5f, 0.0f}, {0.6f, 0.0f}});
    EXPECT_EQ (sends(), 1);
    EXPECT_FLOAT_EQ (curve()[30], 0.0f);
    EXPECT_FLOAT_EQ (curve()[45], 0.25f);

    // A curve of one point: the free-hand line has no span to divide by.
    setCurve ({0.1f});
    auto& single = make();
    gesture ({{-1.0f, 0.0f}, {0.5f, 0.7f}});
    ASSERT_EQ (curve().size(), 1u);
    EXPECT_FLOAT_EQ (curve()[0], 0.7f);
    // The inverse of the mapping in gesture(): the middle pixel is the real point (0, 0).
    EXPECT_EQ (single.RealPointAt ({240.0f, 100.0f}), juce::Point<float> (0.0f, 0.0f));
}

TEST_F (CurveEditorTest, UndoAndRedoStepThroughWholeCurves)
{
    auto& e = make();
    // The loaded curve is itself the first undo entry, so a depth of 1 means there is nothing to
    // go back to.
    e.Undo();
    EXPECT_EQ (sends(), 0) << "nothing before the first edit";
    EXPECT_EQ (e.GetUndoDepth(), 1u);

    e.SetActive (CurveEditor::kLine);
    gesture ({{-1.0f, 0.0f}, {1.0f, 1.0f}});
    const auto edited = curve();
    EXPECT_EQ (e.GetUndoDepth(), 2u);

    e.Undo();
    EXPECT_EQ (curve(), std::vector<float> (48, 0.25f));
    EXPECT_EQ (e.GetRedoDepth(), 1u);
    e.Redo();
    EXPECT_EQ (curve(), edited);
    e.Undo();

    // The line tool is still active and the drag does not move in x, so nothing is committed and
    // the redo entry from the Undo above has to survive.
    gesture ({{-1.0f, 0.0f}, {-1.0f, 0.5f}});
    EXPECT_EQ (e.GetUndoDepth(), 1u) << "an edit that changes nothing records nothing";
    EXPECT_EQ (e.GetRedoDepth(), 1u);
    gesture ({{-1.0f, 0.0f}, {0.0f, -1.0f}});
    EXPECT_EQ (e.GetRedoDepth(), 0u) << "a new edit forgets what was undone";

    // A change from outside is recorded too.
    setCurve (std::vector<float> (48, -0.75f));
    // The depth was 2 after the last gesture; taking in the outside curve adds the third entry.
    e.UpdateViewFromModel (kCurve);
    EXPECT_EQ (e.GetUndoDepth(), 3u);
}

TEST_F (CurveEditorTest, WhileDrawingIsSuspendedDragsChangeNothing)
{
    auto& e = make();
    e.SetActive (CurveEditor::kLine);
    e.SetDrawingAllowed (false);
    gesture ({{-1.0f, 0.0f}, {1.0f, 1.0f}});
    EXPECT_EQ (curve(), std::vector<float> (48, 0.25f));
    EXPECT_FALSE (e.IsPreviewActive());
    EXPECT_EQ (sends(), 0);
}

TEST_F (CurveEditorTest, QuantisationShowsHeldStepsAndABadBlockIsLogged)
{
    // The ramp rises by 1 / 24 per point, so neighbours differ and equal heights can only come
    // from quantisation.
    std::vector<float> ramp;
    for (int i = 0; i < 48; ++i)
        ramp.push_back (-1.0f + static_cast<float> (i) / 24.0f);
    setCurve (ramp);
    table.values[kQuantization] = 1.0f / 8.0f; // index 1: 16 steps
    CurveSmallView view ("View", {kCurve, kQuantization}, {"Curve", "Quantization"}, juce::Colours::white, &generator);
    view.setBounds (0, 0, 480, 200);
    view.UpdateAfterChildrenLoading();
    EXPECT_EQ (view.GetQuantizationSteps(), 16);
    // With 48 / 16 = 3 points per step, an index goes down to the nearest multiple of 3: 5 becomes
    // 3 and 47 becomes 45.
    for (const auto& [i, q] : std::vector<std::pair<int, int>>{{0, 0}, {2, 0}, {3, 3}, {5, 3}, {47, 45}})
        EXPECT_EQ (view.QuantisedIndex (i), q) << i;
    std::vector<float> heights;
    for (juce::Path::Iterator it (view.GetCurvePath()); it.next();)
        heights.push_back (it.y1);
    // The path has one element before the points, so point i is at heights[i + 1]: heights[1] to
    // heights[3] are points 0 to 2, and heights[4] starts the next step.
    ASSERT_EQ (heights.size(), 49u);
    EXPECT_EQ (heights[1], heights[3]) << "points 0..2 share one step";
    EXPECT_NE (heights[3], heights[4]);

    // 160 bytes are 40 whole floats, fewer than the 48 loaded before, and 3 bytes are not even
    // one. In both cases the path must be emptied, not left showing the old curve.
    for (const std::size_t size : {std::size_t (160), std::size_t (3)})
    {
        table.data[kCurve].resize (size);
        log.Clear();
        view.UpdateViewFromModel (kCurve);
        EXPECT_TRUE (log.Contains ("parameters", "error", "Data number incorrect P900")) << size << log.GetText();
        EXPECT_TRUE (view.GetCurvePath().isEmpty());
    }
}

TEST_F (CurveEditorTest, TheViewNeedsItsCurveAndNamesUnknownTitles)
{
    // Ids and titles are paired by position. The constructor only logs the title it does not know;
    // the absence of a curve is reported later, as an exception from UpdateAfterChildrenLoading.
    CurveSmallView noCurve ("Lost", {kQuantization, 904}, {"Quantization", "Colour"}, juce::Colours::white, &generator);
    EXPECT_TRUE (log.Contains ("parameters", "error", "Invalid param name for curve view"));
    try
    {
        noCurve.UpdateAfterChildrenLoading();
        ADD_FAILURE();
    }
    catch (const CException& error)
    {
        EXPECT_EQ (WidgetTesting::MessageOf (error), "Not curve param id for curve-small-view Lost");
    }
}

TEST_F (CurveEditorTest, TrackingLightsThePassedPointsAndActiveHidesTheCurve)
{
    // The direction is carried as an offset of 100 on the position: 100.5 is 0.5 moving right,
    // -99.5 is 0.5 moving left, and a plain 0.5 has no direction. In the last case point 30 ages
    // although it lies between the start and point 35, because a move to the left does not pass
    // it.
    const struct
    {
        float tracking;
        int direction;
        int freshAt; ///< a point whose age is 0 after two updates
        int oldAt; ///< a point that aged, -1 when every age is 0
    } cases[] = {
        {0.5f, 0, 40, -1},
        {100.5f, 1, 35, 40},
        {-99.5f, -1, 35, 30},
    };
    for (const auto& c : cases)
    {
        // The previous case left the view inactive and the tracking moved, so both are set again
        // before the new view loads them.
        table.values[kTracking] = 0.0f;
        table.values[kActive] = 1.0f;
        CurveSmallView view ("View", {kCurve, kTracking, kActive}, {"Curve", "Tracking", "Active"}, juce::Colours::white, &generator);
        view.setBounds (0, 0, 480, 200);
        view.UpdateAfterChildrenLoading(); // tracking index 23 or 24, no motion
        table.values[kTracking] = c.tracking;
        view.UpdateViewFromModel (kTracking);
        EXPECT_EQ (view.GetDirection(), c.direction) << c.tracking;
        EXPECT_EQ (view.GetAges()[static_cast<std::size_t> (c.freshAt)], 0) << c.tracking;
        if (c.oldAt >= 0)
        {
            EXPECT_GT (view.GetAges()[static_cast<std::size_t> (c.oldAt)], 0) << c.tracking;
        }
        EXPECT_TRUE (view.IsActive());

        table.values[kActive] = 0.0f;
        // This is a copy, so it still holds the ages from before the update.
        const auto ages = view.GetAges();
        view.UpdateViewFromModel (kActive);
        EXPECT_FALSE (view.IsActive());
        EXPECT_EQ (view.GetAges(), ages) << "ages stop while inactive";
    }
    // A position far outside the curve is held at its end.
    table.values[kTracking] = 40.0f;
    CurveSmallView view ("View", {kCurve, kTracking}, {"Curve", "Tracking"}, juce::Colours::white, &generator);
    view.setBounds (0, 0, 480, 200);
    view.UpdateAfterChildrenLoading();
    EXPECT_EQ (view.GetAges().size(), 48u);
}

} // namespace
} // namespace JuceQuorvelLib
} // namespace Quorvel
