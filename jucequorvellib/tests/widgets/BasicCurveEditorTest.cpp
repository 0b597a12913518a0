// The handle curve: adding, ordering, constraints, gaps and scaling.
#include "widgets/CurveTestSupport.h"

#include "widgets/graphs/BasicCurveEditor.h"

#include <gtest/gtest.h>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace
{
using CurveTesting::MouseAt;

/** 240 x 140 with the default 40-pixel handles: 200 x 100 pixels of travel. */
struct LoadedEditor
{
    // The bounds must be set before UpdateAfterChildrenLoading, because the height at that moment
    // becomes the reference height by which handles and gap are scaled after a later resize. A
    // different height argument therefore changes the reference, not just the size.
    explicit LoadedEditor (BasicCurveEditor::SAttributes a = {}, int height = 140)
        : editor ("Curve", a.seqXAxisConstraint, a.firstXAxisFixed, a.lastXAxisFixed, a.gapSize)
    {
        TestSupport::EnsureJuceGui();
        editor.setBounds (0, 0, 240, height);
        editor.UpdateAfterChildrenLoading();
    }
    // Returns top-left corners in curve order, not centres. A centre lies half a handle further
    // right and down, so corner (0, 100) of a 40-pixel handle has its centre at (20, 120).
    std::vector<juce::Point<int>> corners() const
    {
        std::vector<juce::Point<int>> all;
        for (std::size_t i = 0; i < editor.GetPointCount(); ++i)
            all.push_back (editor.GetPoint (i)->getPosition());
        return all;
    }
    // Sends just the press, straight to the editor and in its own coordinates, so adding a handle
    // may not depend on a release.
    void clickAt (float x, float y, bool right = false)
    {
        editor.mouseDown (MouseAt (editor, {x, y}, {x, y}, right));
    }
    BasicCurveEditor editor;
};

TEST (BasicCurveEditorTest, ALoadedEditorShowsTwoEndHandlesJoinedByAStraightLine)
{
    LoadedEditor e;
    EXPECT_EQ (e.editor.GetPointSize(), 40);
    // The travel is the editor's size less one handle: 240 - 40 = 200 across and 140 - 40 = 100
    // down. The curve starts at the bottom left and ends at the top right.
    EXPECT_EQ (e.corners(), (std::vector<juce::Point<int>>{{0, 100}, {200, 0}}));
    const auto bounds = e.editor.GetCurvePath().getBounds();
    EXPECT_EQ (bounds, juce::Rectangle<float> (20.0f, 20.0f, 200.0f, 100.0f)) << "centre to centre";
}

TEST (BasicCurveEditorTest, AClickAddsAHandleCentredUnderThePointerInCurveOrderUpToTheMaximum)
{
    LoadedEditor e;
    // Cleared first, so that the flag checked below can only have been set by the click.
    e.editor.SetEdited (false);
    // Half a handle is taken off the pointer position: (120, 70) becomes corner (100, 50).
    e.clickAt (120.0f, 70.0f);
    EXPECT_EQ (e.corners(), (std::vector<juce::Point<int>>{{0, 100}, {100, 50}, {200, 0}}));
    EXPECT_TRUE (e.editor.GetEdited());
    // Indices must follow the curve order after an insertion in the middle, so the former handle 1
    // is now 2.
    for (std::size_t i = 0; i < e.editor.GetPointCount(); ++i)
        EXPECT_EQ (e.editor.GetPoint (i)->GetIndex(), static_cast<int> (i));

    // A handle whose left edge equals an existing one goes after it.
    e.clickAt (120.0f, 30.0f);
    EXPECT_EQ (e.editor.GetPoint (2)->getPosition(), juce::Point<int> (100, 10));

    e.clickAt (120.0f, 70.0f, true);
    EXPECT_EQ (e.editor.GetPointCount(), 4u) << "the right button adds nothing";

    // This loop ends because a click on the same spot still adds a handle; coincident handles are
    // allowed.
    while (e.editor.GetPointCount() < 32)
        e.clickAt (60.0f, 60.0f);
    e.clickAt (60.0f, 60.0f);
    EXPECT_EQ (e.editor.GetPointCount(), 32u) << "the 33rd handle is refused";
}

TEST (BasicCurveEditorTest, DragsStopAtTheNeighboursAndInsideTheEditor)
{
    // The handles start at (0, 100), (100, 50) and (200, 0). A neighbour limits x and may be
    // reached exactly, while y is limited by the editor: 140 - 40 = 100 is the lowest corner.
    const struct
    {
        const char* name;
        int index;
        juce::Point<float> offset;
        juce::Point<int> expected;
    } cases[] = {
        {"middle past its right neighbour", 1, {500.0f, 0.0f}, {200, 50}},
        {"middle past its left neighbour", 1, {-500.0f, 0.0f}, {0, 50}},
        {"middle below the bottom", 1, {0.0f, 500.0f}, {100, 100}},
        {"first to the right stops at the second", 0, {300.0f, 0.0f}, {100, 100}},
        {"last upwards stops at the top", 2, {0.0f, -300.0f}, {200, 0}},
    };
    for (const auto& c : cases)
    {
        // A fresh editor for each case keeps one drag from moving the neighbours that limit the
        // next.
        LoadedEditor e;
        e.clickAt (120.0f, 70.0f);
        CurveTesting::DragBy (*e.editor.GetPoint (static_cast<std::size_t> (c.index)), {c.offset});
        EXPECT_EQ (e.editor.GetPoint (static_cast<std::size_t> (c.index))->getPosition(), c.expected) << c.name;
    }
}

TEST (BasicCurveEditorTest, EndHandlesAreFixedOnlyByTheValueOne)
{
    // The number is read first and then compared with 1, so "2" leaves a handle free while "1abc"
    // fixes it.
    const struct
    {
        const char* xml;
        bool first;
        bool last;
        int gap;
    } cases[] = {
        {R"(<basiccurveeditor firstxaxisfixed="1" lastxaxisfixed="1" gap-size="5"/>)", true, true, 5},
        {R"(<basiccurveeditor firstxaxisfixed="2" lastxaxisfixed="0"/>)", false, false, 0},
        {R"(<basiccurveeditor firstxaxisfixed="1" seqxaxisconstraint="1"/>)", true, false, 0},
        // The leading integer decides: a word is 0, and so no gap.
        {R"(<basiccurveeditor firstxaxisfixed="true" lastxaxisfixed="1abc" gap-size="x"/>)", false, true, 0},
    };
    for (const auto& c : cases)
    {
        const WidgetTesting::Element element (c.xml);
        const auto a = BasicCurveEditor::ReadAttributes (element.node());
        EXPECT_EQ (a.firstXAxisFixed, c.first) << c.xml;
        EXPECT_EQ (a.lastXAxisFixed, c.last) << c.xml;
        EXPECT_EQ (a.gapSize, c.gap) << c.xml;

        LoadedEditor e (a);
        e.clickAt (120.0f, 70.0f);
        // Fixing an end locks x alone: y goes from 100 to 80 in both cases. The 50 pixels to the
        // right stay short of the middle handle at 100, so a free handle is not stopped by its
        // neighbour.
        CurveTesting::DragBy (*e.editor.GetPoint (0), {{50.0f, -20.0f}});
        EXPECT_EQ (e.editor.GetPoint (0)->getPosition(), juce::Point<int> (c.first ? 0 : 50, 80)) << c.xml;
        // 200 - 60 = 140 is still right of the middle handle, so what stops this move can only be
        // the fixed axis.
        CurveTesting::DragBy (*e.editor.GetPoint (2), {{-60.0f, 0.0f}});
        EXPECT_EQ (e.editor.GetPoint (2)->getX(), c.last ? 200 : 140) << c.xml;
    }
}

TEST (BasicCurveEditorTest, ARightPressRemovesOnlyAMiddleHandle)
{
    LoadedEditor e;
    e.clickAt (120.0f, 70.0f);
    // Index 2 is the last of three handles. Since neither end goes away, the index stays valid
    // through the loop.
    for (const std::size_t end : {std::size_t (0), std::size_t (2)})
    {
        auto& handle = *e.editor.GetPoint (end);
        handle.mouseDown (MouseAt (handle, {5.0f, 5.0f}, {5.0f, 5.0f}, true));
        handle.mouseUp (MouseAt (handle, {5.0f, 5.0f}, {5.0f, 5.0f}, true));
        EXPECT_EQ (e.editor.GetPointCount(), 3u);
    }
    // The removal happens on the press, so no release is sent and the reference is not used again.
    // The last handle then moves up from index 2 to 1.
    auto& middle = *e.editor.GetPoint (1);
    middle.mouseDown (MouseAt (middle, {5.0f, 5.0f}, {5.0f, 5.0f}, true));
    EXPECT_EQ (e.corners(), (std::vector<juce::Point<int>>{{0, 100}, {200, 0}}));
    EXPECT_EQ (e.editor.GetPoint (1)->GetIndex(), 1);
}

TEST (BasicCurveEditorTest, TheGapScalesWithTheHeightAndCoincidentHandlesKeepTheOldLine)
{
    BasicCurveEditor::SAttributes a;
    a.gapSize = 5;
    LoadedEditor e (a, 100); // reference height 100, 40-pixel handles
    // The height doubles while the width stays, so the factor is 200 / 100 = 2: the gap grows from
    // 5 to 10 pixels and the travel is 160 across and 120 down.
    e.editor.setBounds (0, 0, 240, 200);
    // Handles are now 80 pixels: centres (40, 160) and (200, 40); the line stops 10 pixels short of each.
    juce::Path::Iterator it (e.editor.GetCurvePath());
    ASSERT_TRUE (it.next());
    EXPECT_EQ (it.elementType, juce::Path::Iterator::startNewSubPath);
    // The line runs along (160, -120), which is 200 long, so 10 pixels from the centre (40, 160)
    // is about (48, 154).
    EXPECT_NEAR (std::hypot (it.x1 - 40.0f, it.y1 - 160.0f), 10.0f, 1.5f);

    // Both handles on one spot: no piece, the old line stays.
    const auto before = e.editor.GetCurvePath().getBounds();
    // With no distance between the centres there is no direction along which to cut the gap.
    e.editor.GetPoint (1)->setTopLeftPosition (e.editor.GetPoint (0)->getPosition());
    e.editor.UpdateCurve();
    EXPECT_EQ (e.editor.GetCurvePath().getBounds(), before);
}

TEST (BasicCurveEditorTest, ResizingScalesTheHandlesAndAZeroHeightLoadDividesByNothing)
{
    LoadedEditor e;
    e.clickAt (120.0f, 70.0f);
    // Both sides double, so the corner (100, 50) doubles too and the handle keeps its relative
    // place, halfway along a travel of 400 x 200.
    e.editor.setBounds (0, 0, 480, 280);
    EXPECT_EQ (e.editor.GetPoint (1)->getWidth(), 80);
    EXPECT_EQ (e.editor.GetPoint (1)->getPosition(), juce::Point<int> (200, 100));

    BasicCurveEditor flat ("Flat", false, false, false, 3);
    // Loading at height 0 leaves nothing to divide a later height by. The real height arrives only
    // after loading, and the curve must not pick up an infinite or undefined coordinate from it.
    flat.setBounds (0, 0, 240, 0);
    flat.UpdateAfterChildrenLoading();
    EXPECT_EQ (flat.GetPointSize(), 40) << "no reference height: the natural size";
    flat.setBounds (0, 0, 240, 140);
    EXPECT_EQ (flat.GetPointCount(), 2u);
    EXPECT_TRUE (flat.GetCurvePath().getBounds().isFinite());
}

} // namespace
} // namespace JuceQuorvelLib
} // namespace Quorvel
