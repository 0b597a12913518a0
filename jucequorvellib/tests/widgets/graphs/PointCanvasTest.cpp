/*
 * Drives the canvas in two ways: as geometry, turning units into pixels and pixels into zones, and
 * as the keeper of the edit that a mouse press opens. The fixture builds a widget over parameters
 * 10 and 20 of a fake model, whose journal records each begin, value and end in order. The
 * geometry tests set an area, columns or zones and then query them. The edit tests press, send and
 * release, and compare the whole journal, so a missing, doubled or misplaced end shows up.
 */
#include "DeclarativeUI/FakeParameterControllers.h"

#include "widgets/graphs/PointCanvas.h"

#include "UiSupport/JuceGui.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace
{
using DeclarativeUI::BoundWidget;
using DeclarativeUI::FakeGenerator;
using DeclarativeUI::FakeParameterModel;
using Journal = std::vector<std::string>;

/** An editor as the widgets hold the canvas: a member over the widget's own parameters. */
class CanvasWidget : public BoundWidget
{
public:
    using BoundWidget::BoundWidget;
    // As a member, the canvas is created after the widget's base and destroyed before it, so an
    // edit still open at destruction can be closed through parameters that still exist.
    PointCanvas canvas{*this, *this};
};

class PointCanvasTest : public ::testing::Test
{
protected:
    void SetUp() override { TestSupport::EnsureJuceGui(); }

    // The order of these members matters: the generator refers to the model and the widget to the
    // generator. The model also outlives the widget, so its journal can be read after the widget
    // is gone.
    FakeParameterModel model;
    FakeGenerator generator{model};
    std::unique_ptr<CanvasWidget> widget = std::make_unique<CanvasWidget> (&generator, std::vector<unsigned>{10, 20});
    // A shorthand that is valid only as long as the widget; after widget.reset() it must not be
    // touched.
    PointCanvas& canvas = widget->canvas;
};

TEST_F (PointCanvasTest, UnitValuesGoToPixelsAndBackAtTheEdgesOfAnyArea)
{
    // An area at the origin, one moved off it and one a single pixel in size with a negative
    // corner, so that a forgotten offset shows. In the second, unit 0.25 lies at x = 12 + 0.25 *
    // 77 = 31.25 and y = 40 - 0.25 * 33 = 31.75.
    const juce::Rectangle<float> areas[] = {{0.0f, 0.0f, 200.0f, 100.0f},
                                            {12.0f, 7.0f, 77.0f, 33.0f},
                                            {-5.0f, 3.5f, 1.0f, 1.0f}};
    for (const auto& area : areas)
    {
        canvas.SetArea (area);
        for (const float unit : {0.0f, 1.0f, 0.5f, 0.25f})
        {
            SCOPED_TRACE (area.toString() + " unit " + juce::String (unit));
            EXPECT_FLOAT_EQ (canvas.UnitX (canvas.PixelX (unit)), unit);
            EXPECT_FLOAT_EQ (canvas.UnitY (canvas.PixelY (unit)), unit);
        }
        // Unit 0 is the left and the bottom edge, 1 the right and the top.
        EXPECT_EQ (canvas.ToPixel ({0.0f, 0.0f}), area.getBottomLeft());
        EXPECT_EQ (canvas.ToPixel ({1.0f, 1.0f}), area.getTopRight());
        // A pixel beyond the area (a drag leaving the editor) stays on its edge.
        EXPECT_EQ (canvas.ToUnit (area.getTopLeft() - juce::Point<float> (50.0f, 50.0f)), juce::Point<float> (0.0f, 1.0f));
        EXPECT_EQ (canvas.ToUnit (area.getBottomRight() + juce::Point<float> (50.0f, 50.0f)),
                   juce::Point<float> (1.0f, 0.0f));
    }
}

TEST_F (PointCanvasTest, AnEmptyAreaOrANonNumberMapsToZero)
{
    canvas.SetArea ({10.0f, 10.0f, 0.0f, 0.0f});
    EXPECT_EQ (canvas.ToUnit ({10.0f, 10.0f}), juce::Point<float> (0.0f, 0.0f));
    // Above a normal area y would be held at 1; without a height there is nothing to divide by,
    // and the answer is 0.
    EXPECT_EQ (canvas.ToUnit ({500.0f, -500.0f}), juce::Point<float> (0.0f, 0.0f));
    canvas.SetArea ({0.0f, 0.0f, 100.0f, 100.0f});
    // Limiting alone does not catch a NaN, since its comparisons are false, so it needs its own
    // rule.
    EXPECT_EQ (canvas.UnitX (std::numeric_limits<float>::quiet_NaN()), 0.0f);
}

TEST_F (PointCanvasTest, TheMouseFindsTheColumnPaintingDrawsAtEveryPixel)
{
    // Widths that do not divide by the count leave fractional edges, where the two could part.
    const struct
    {
        float left, width;
        int count;
    } layouts[] = {{0.0f, 200.0f, 8}, {7.0f, 301.0f, 16}, {11.0f, 97.0f, 7}, {0.0f, 33.0f, 32}};
    for (const auto& layout : layouts)
    {
        canvas.SetArea ({layout.left, 4.0f, layout.width, 50.0f});
        canvas.SetColumns (layout.count);
        ASSERT_EQ (canvas.GetZoneCount(), layout.count);
        for (int px = static_cast<int> (layout.left); px < static_cast<int> (layout.left + layout.width); ++px)
        {
            const juce::Point<float> pixel (static_cast<float> (px), 20.0f);
            // Searches the zones one by one for the first that contains the pixel, as an
            // independent answer to hold against the two lookups.
            int painted = -1;
            for (int zone = 0; zone < canvas.GetZoneCount() && painted == -1; ++zone)
                if (canvas.GetZone (zone).contains (pixel))
                    painted = zone;
            SCOPED_TRACE (juce::String (layout.width) + "/" + juce::String (layout.count) + " at " + juce::String (px));
            ASSERT_EQ (canvas.ZoneAt (pixel), painted);
            ASSERT_EQ (canvas.ColumnAt (pixel.x), painted);
        }
        for (int column = 0; column < layout.count; ++column)
            EXPECT_EQ (canvas.ColumnAt (canvas.ColumnEdge (column)), column) << "a column starts on its own edge";
        // Compared exactly: adding up fractional widths must not leave a sliver at the right end.
        EXPECT_EQ (canvas.ColumnEdge (layout.count), layout.left + layout.width);
        // Above or below the columns there is no zone; right of them the drag keeps the last column.
        EXPECT_EQ (canvas.ZoneAt ({layout.left + 1.0f, 2.0f}), -1);
        // The area runs from y = 4 to y = 54, and the bottom edge itself is already outside.
        EXPECT_EQ (canvas.ZoneAt ({layout.left + 1.0f, 54.0f}), -1);
        EXPECT_EQ (canvas.ColumnAt (layout.left - 1.0f), -1);
        EXPECT_EQ (canvas.ColumnAt (layout.left + layout.width + 40.0f), layout.count - 1);
    }
}

TEST_F (PointCanvasTest, TheNearestZoneWithinReachIsPickedAndATieGoesToTheLowerOne)
{
    // Zones 0 and 2 are the same rectangle, so an answer of 0 shows that the lower index wins.
    canvas.SetZones ({{0.0f, 0.0f, 10.0f, 10.0f}, {20.0f, 0.0f, 10.0f, 10.0f}, {0.0f, 0.0f, 10.0f, 10.0f}});
    EXPECT_EQ (canvas.NearestZone ({24.0f, 5.0f}, 2.0f), 1);
    // Reach is measured to the centres: (15, 5) is 10 from both (5, 5) and (25, 5), though only 5
    // from the nearer edges. A reach of exactly 10 still counts and 9 does not.
    EXPECT_EQ (canvas.NearestZone ({15.0f, 5.0f}, 10.0f), 0);
    EXPECT_EQ (canvas.NearestZone ({15.0f, 5.0f}, 9.0f), -1);
    EXPECT_EQ (canvas.NearestZone ({5.0f, 5.0f}, 0.0f), 0);
    EXPECT_EQ (canvas.ZoneAt ({5.0f, 5.0f}), 0);
    EXPECT_EQ (canvas.ZoneAt ({15.0f, 5.0f}), -1);
    // An index past the last zone gives an empty rectangle.
    EXPECT_TRUE (canvas.GetZone (3).isEmpty());
}

TEST_F (PointCanvasTest, APressOpensOneEditThatTheReleaseClosesWithClampedValuesBetween)
{
    // The pressed zone is only remembered; no zone has to be laid out for it.
    canvas.Press (1, std::vector<unsigned>{10, 20});
    EXPECT_TRUE (canvas.IsPressed());
    EXPECT_EQ (canvas.GetPressedZone(), 1);
    canvas.Send (10, 1.5f, false);
    canvas.Send (20, -0.5f, false);
    canvas.Send (10, 0.25f, false);
    canvas.Release();
    canvas.Release();
    EXPECT_FALSE (canvas.IsPressed());
    EXPECT_EQ (canvas.GetPressedZone(), -1);
    // Both parameters begin before the first value and end after the last; 1.5 arrives as 1.00 and
    // -0.5 as 0.00, and the second release leaves no trace.
    EXPECT_EQ (model.edits, (Journal{"begin 10", "begin 20", "10=1.00", "20=0.00", "10=0.25", "end 10", "end 20"}));
}

TEST_F (PointCanvasTest, ASecondPressClosesTheEditTheFirstLeftOpen)
{
    canvas.Press (0, std::vector<unsigned>{10});
    // Uses the overload that takes controllers instead of ids. The first edit must end before this
    // one begins, or the two would overlap.
    canvas.Press (1, std::vector<IParameterController*>{widget->GetParameterController (20)});
    canvas.Release();
    EXPECT_EQ (model.edits, (Journal{"begin 10", "end 10", "begin 20", "end 20"}));
}

TEST_F (PointCanvasTest, APressWithoutParametersDragsWithoutAnEdit)
{
    // Being pressed does not depend on the zone number: -1 with no parameters still counts as a
    // drag, but not as an edit.
    canvas.Press (-1, std::vector<unsigned>{});
    EXPECT_TRUE (canvas.IsPressed());
    EXPECT_FALSE (canvas.IsEditing());
    canvas.Send (10, 0.5f, false);
    canvas.Release();
    EXPECT_EQ (model.edits, (Journal{"10=0.50"}));
}

TEST_F (PointCanvasTest, DisablingTheEditorMidDragClosesTheEditOnce)
{
    canvas.Press (0, std::vector<unsigned>{10, 20});
    widget->setEnabled (false);
    // The state is checked before the release, so it was the disabling that ended the edit.
    EXPECT_FALSE (canvas.IsPressed());
    EXPECT_FALSE (canvas.IsEditing());
    // The release the disabled editor still passes on closes nothing more.
    canvas.Release();
    widget->setEnabled (true);
    EXPECT_EQ (model.edits, (Journal{"begin 10", "begin 20", "end 10", "end 20"}));
}

TEST_F (PointCanvasTest, DestroyingTheEditorMidDragClosesTheEdit)
{
    canvas.Press (0, std::vector<unsigned>{20});
    widget.reset();
    EXPECT_EQ (model.edits, (Journal{"begin 20", "end 20"}));
}

/** Points 1 and 2 at (0.2, 0.5) and (0.8, 0.5) in the editor's units; point n writes parameter 10 n. */
class PointCanvasPressNearestTest : public PointCanvasTest
{
protected:
    // Presses at a place in units with a limit of 0.01, which is compared with a squared distance:
    // x = 0.25 is 0.05 from point 1, and 0.0025 is within the limit, while x = 0.5 is 0.3 from
    // either point, and 0.09 is not.
    int press (float x, float y)
    {
        return canvas.PressNearest (
            1, 2, {x, y}, 0.01f, [] (int point)
            { return juce::Point<float> (point == 1 ? 0.2f : 0.8f, 0.5f); },
            [this] (int point)
            { return std::vector<IParameterController*>{widget->GetParameterController (10u * static_cast<unsigned> (point))}; });
    }
};

TEST_F (PointCanvasPressNearestTest, APressOpensTheEditOfThePointWithinReachAndTheReleaseClosesIt)
{
    EXPECT_EQ (press (0.25f, 0.5f), 1);
    EXPECT_EQ (canvas.GetPressedZone(), 1);
    canvas.Release();
    EXPECT_EQ (canvas.GetPressedZone(), -1);
    EXPECT_EQ (model.edits, (Journal{"begin 10", "end 10"}));
}

TEST_F (PointCanvasPressNearestTest, APressOutOfReachOpensNothingAndClosesAnEarlierEdit)
{
    EXPECT_EQ (press (0.5f, 0.5f), -1);
    EXPECT_FALSE (canvas.IsPressed());
    EXPECT_TRUE (model.edits.empty());
    press (0.8f, 0.5f);
    // A miss after a hit without a release between them still ends the open edit, and begins none.
    press (0.5f, 0.5f);
    EXPECT_EQ (model.edits, (Journal{"begin 20", "end 20"}));
}

TEST_F (PointCanvasPressNearestTest, APressClosesTheEditAnEarlierPressLeftOpen)
{
    press (0.2f, 0.5f);
    press (0.8f, 0.5f);
    EXPECT_EQ (model.edits, (Journal{"begin 10", "end 10", "begin 20"}));
    canvas.Release();
    EXPECT_EQ (model.edits.back(), "end 20");
}

} // namespace
} // namespace JuceQuorvelLib
} // namespace Quorvel
