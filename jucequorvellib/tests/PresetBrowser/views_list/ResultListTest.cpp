// The result list: its style constants, selection by click, Shift and Command,
// the double-click time-out, the favourite and remove zones, the arrow and
// delete keys, the painted range inside the viewport, dragging rows out and the
// playlist reorder.

#include "BrowserListTestSupport.h"

#include "widgets/containers/ZoomableComponent.h"

#include <gtest/gtest.h>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace BrowserListTests
{
namespace
{
using Strings = std::vector<std::string>;

/** A drag-and-drop container around the list, as the editor's top level is. */
class DragHost : public juce::Component
    , public juce::DragAndDropContainer
{
};
} // namespace

// The empty derivation only gives these tests a suite name of their own; BuildList, ClickRow, the
// listener, the clock now, the log and the root all come from the fixture.
class ResultListTest : public BrowserListFixture
{
};

// The message is matched with the constant's name appended, so a build refused over a different
// constant does not pass. BROWSER_FONT stands among the colours because its absence is reported
// with the colour message.
TEST_F (ResultListTest, EachMissingStyleConstantIsNamed)
{
    const Strings colours{"BROWSER_GLOB_COLOR_1", "BROWSER_SPEC_COLOR_2", "BROWSER_GLOB_COLOR_6",
                          "BROWSER_GLOB_COLOR_3", "BROWSER_SPEC_COLOR_4", "BROWSER_SPEC_COLOR_3",
                          "BROWSER_GLOB_COLOR_2", "BROWSER_FONT"};
    const Strings sizes{"BROWSER_FONTSIZE_TEXT", "BROWSER_LINE_HEIGHT"};
    const auto expectRefused = [this] (const std::string& constant, const std::string& message)
    {
        EXPECT_FALSE (Build (ListPanel(), StyleConstants (constant))) << constant;
        EXPECT_NE (log.GetText().find (message + constant), std::string::npos) << constant << "\n"
                                                                               << log.GetText();
        // Without the clearing, messages of earlier rounds would pile up in the log and be
        // searched again for the next constant.
        log.Clear();
    };
    for (const auto& constant : colours)
        expectRefused (constant, "Color constant is missing : ");
    for (const auto& constant : sizes)
        expectRefused (constant, "Font size constant is missing : ");
}

// The row height follows the width in proportion: 20 px at a width of 380, 40 px at 760.
TEST_F (ResultListTest, RowsScaleWithTheWidthOnceLoaded)
{
    auto* list = BuildList (40);
    ASSERT_NE (list, nullptr);
    EXPECT_TRUE (list->IsLoaded());
    EXPECT_EQ (list->GetRowHeight(), 20);
    EXPECT_EQ (list->getHeight(), 40 * 20);
    EXPECT_EQ (list->GetViewport(), Find<ZoomableComponent> ("PRL Viewport"));

    // The height of 10 asked for here does not last: the list sets itself to rows times row
    // height, 40 * 40 = 1600.
    list->setSize (760, 10);
    EXPECT_EQ (list->GetRowHeight(), 40);
    EXPECT_EQ (list->getHeight(), 40 * 40) << "the list stays as tall as its rows";
    // With 40 px rows y 79 is the last pixel of row 1, and y 1600 is the first pixel past row 39,
    // so it answers -1.
    EXPECT_EQ (list->GetRowIndexFromYPos (79), 1);
    EXPECT_EQ (list->GetRowIndexFromYPos (40 * 40), -1);
    EXPECT_EQ (list->GetYPosFromRowIndex (3), 120);
    // Row 40 is one past the end and answers 0, not 1600, so a caller cannot tell a bad index from
    // the top of the list by the result alone.
    EXPECT_EQ (list->GetYPosFromRowIndex (40), 0);
}

TEST_F (ResultListTest, OnlyTheRowsInTheViewAreInThePaintedRange)
{
    // The two counts differ a thousandfold while the expected ranges are the same: the range has
    // to depend on the view, not on the number of rows.
    for (const int count : {100, 100000})
    {
        auto* list = BuildList (count);
        ASSERT_NE (list, nullptr);
        auto* viewport = Find<ZoomableComponent> ("PRL Viewport");
        // 200 px of view over 20 px rows: ten rows, one above and the partial one below.
        EXPECT_EQ (list->GetIdxFirstRowVisible(), 0) << count;
        EXPECT_EQ (list->GetIdxLastRowVisible(), 10) << count;
        // At y 1005 row 50 is cut by 5 px at the top, and the range starts one row above it, at
        // 49.
        viewport->GetViewport().setViewPosition (0, 50 * 20 + 5);
        EXPECT_EQ (list->GetIdxFirstRowVisible(), 49) << count;
        const auto area = viewport->GetViewArea();
        // With 200 px of view this is (1005 + 200 - 1) / 20 + 1 = 61, so the range spans 61 - 49 =
        // 12, the limit checked next.
        EXPECT_EQ (list->GetIdxLastRowVisible(), (area.getY() + area.getHeight() - 1) / 20 + 1) << count;
        EXPECT_LE (list->GetIdxLastRowVisible() - list->GetIdxFirstRowVisible(), 12) << count;
        // The next pass builds another list, so the shared listener is taken off this one first.
        list->GetListeners().erase (&listener);
    }
}

TEST_F (ResultListTest, ClicksSelectWithShiftAndCommand)
{
    auto* list = BuildList (40);
    ASSERT_NE (list, nullptr);
    const int shift = juce::ModifierKeys::shiftModifier;
    const int command = juce::ModifierKeys::commandModifier;
    // Each step starts from the selection the step before it left, so the order of the table
    // matters and a step cannot be taken out alone.
    struct SStep
    {
        int row;
        int modifiers;
        std::vector<int> selection;
    };
    const std::vector<SStep> steps{
        {4, shift, {4}}, // Shift with nothing selected is a plain click
        {7, shift, {4, 5, 6, 7}}, // the range from the last selected row
        {2, shift, {2, 3, 4, 5, 6, 7}}, // the anchor is the last selected row, 7
        {9, command, {2, 3, 4, 5, 6, 7, 9}},
        {3, command, {2, 4, 5, 6, 7, 9}},
        {5, 0, {5}}, // a plain click inside a multiple selection keeps that row alone
        {5, 0, {5}}, // the only selected row again: told again, unchanged
    };
    for (const auto& step : steps)
    {
        // Row 3 with Command shows the toggle: it is already selected by then, so the click takes
        // it out and leaves its neighbours.
        ClickRow (*list, step.row, step.modifiers);
        EXPECT_EQ (list->GetSelectedRows(), step.selection) << "row " << step.row;
        // One click tells exactly one event. This has to be an ASSERT, because front() on an empty
        // vector is undefined.
        ASSERT_EQ (listener.events.size(), 1u);
        // rfind with position 0 is a test for "starts with". Take also empties the record, so the
        // next step counts from zero.
        EXPECT_EQ (listener.Take().front().rfind ("selection", 0), 0u);
    }

    // Below the last row nothing is selected and nothing is told.
    list->setSize (380, 40 * 20);
    // Without this second the click could be dropped by the double-click time-out, and the check
    // would hold without testing the position, 5 px below the end of row 39.
    now += std::chrono::seconds (1);
    list->mouseUp (MouseAt (*list, {60.0f, 40.0f * 20.0f + 5.0f}));
    EXPECT_TRUE (listener.events.empty());
}

TEST_F (ResultListTest, AClickWithinTheDoubleClickTimeOutIsIgnored)
{
    auto* list = BuildList (10);
    ASSERT_NE (list, nullptr);
    ClickRow (*list, 1);
    listener.Take();
    // mouseUp is called directly so that the test alone decides how far the clock moves between
    // the clicks.
    now += std::chrono::milliseconds (juce::MouseEvent::getDoubleClickTimeout() - 50);
    list->mouseUp (MouseAt (*list, {60.0f, 3.0f * 20.0f + 10.0f}));
    EXPECT_EQ (list->GetSelectedRows(), std::vector<int> ({1}));
    EXPECT_TRUE (listener.events.empty());
    // The clock is now 50 ms past the time-out counted from the first click, but only 100 ms past
    // the ignored one. The click is taken, so an ignored click does not start the time-out again.
    now += std::chrono::milliseconds (100);
    list->mouseUp (MouseAt (*list, {60.0f, 3.0f * 20.0f + 10.0f}));
    EXPECT_EQ (list->GetSelectedRows(), std::vector<int> ({3}));
}

TEST_F (ResultListTest, TheFavouriteZoneTogglesWithoutSelectingAndTheRemoveZoneEmptiesAPlaylistEntry)
{
    auto* list = BuildList (10);
    ASSERT_NE (list, nullptr);
    ClickRow (*list, 2);
    listener.Take();
    // W = 380, h = 20: the favourite zone lies between 330 and 350.
    ClickRow (*list, 6, 0, 340.0f);
    EXPECT_TRUE (list->GetRows()[6].favorite);
    EXPECT_EQ (list->GetSelectedRows(), std::vector<int> ({2}));
    // The toggle is followed by a selection event that repeats the unchanged row 2, so listeners
    // must expect a selection they already know.
    EXPECT_EQ (listener.Take(), Strings ({"favourite 6 on", "selection 2"}));
    ClickRow (*list, 6, 0, 340.0f);
    EXPECT_EQ (listener.Take(), Strings ({"favourite 6 off", "selection 2"}));

    // Outside playlist mode the last h pixels are an ordinary click.
    ClickRow (*list, 4, 0, 370.0f);
    EXPECT_EQ (listener.Take(), Strings ({"selection 4"}));
    list->SetPlaylistMode (true);
    ClickRow (*list, 7, 0, 370.0f);
    // Removing empties the entry but keeps its place, so the rows behind it keep their indices.
    // The event carries -1 for the emptied row, and the selection stays on row 4.
    EXPECT_TRUE (list->GetRows()[7].name.empty());
    EXPECT_EQ (listener.Take(), Strings ({"row 7 -1", "selection 4"}));
}

TEST_F (ResultListTest, ArrowsStepAndWrapAndDeleteWorksOnlyInPlaylistMode)
{
    auto* list = BuildList (100);
    ASSERT_NE (list, nullptr);
    auto& view = Find<ZoomableComponent> ("PRL Viewport")->GetViewport();
    const juce::KeyPress up (juce::KeyPress::upKey), down (juce::KeyPress::downKey),
        del (juce::KeyPress::deleteKey);

    // With no row selected the key is not consumed; the answer false lets it travel on to other
    // components.
    EXPECT_FALSE (list->keyPressed (down)) << "no selection, no step";
    ClickRow (*list, 0);
    listener.Take();
    EXPECT_TRUE (list->keyPressed (up));
    EXPECT_EQ (list->GetSelectedRows(), std::vector<int> ({99}));
    // A hundred rows make 2000 px, and a view of 200 px scrolls to 1800 at most, which is 90 * 20.
    // Up from row 0 therefore has to land at the very end.
    EXPECT_GE (view.getViewPositionY(), 90 * 20) << "a wrapped step scrolls at once";
    EXPECT_TRUE (list->keyPressed (down));
    EXPECT_EQ (list->GetSelectedRows(), std::vector<int> ({0}));
    EXPECT_EQ (view.getViewPositionY(), 0);
    EXPECT_TRUE (list->keyPressed (down));
    EXPECT_EQ (listener.Take(), Strings ({"selection 99", "selection 0", "selection 1"}));

    // Outside playlist mode the delete key is refused and the selected row 1 keeps its name.
    EXPECT_FALSE (list->keyPressed (del));
    EXPECT_FALSE (list->GetRows()[1].name.empty());
    list->SetPlaylistMode (true);
    // Command adds row 5 to the row 1 left by the arrow steps, so the delete key acts on two rows.
    ClickRow (*list, 5, juce::ModifierKeys::commandModifier);
    listener.Take();
    EXPECT_TRUE (list->keyPressed (del));
    EXPECT_TRUE (list->GetRows()[1].name.empty());
    EXPECT_TRUE (list->GetRows()[5].name.empty());
    EXPECT_TRUE (list->GetSelectedRows().empty());
    // Each emptied row is told by itself, in row order, and one selection event without numbers
    // closes the series.
    EXPECT_EQ (listener.Take(), Strings ({"row 1 -1", "row 5 -1", "selection"}));
}

TEST_F (ResultListTest, SelectionOperationsIgnoreRowsOutsideTheList)
{
    auto* list = BuildList (5);
    ASSERT_NE (list, nullptr);
    // The list has rows 0 to 4, so 7 and -1 lie beyond either end and must leave the selection
    // empty.
    list->AddRowToSelection (7);
    list->ToggleRowSelection (-1);
    EXPECT_TRUE (list->GetSelectedRows().empty());
    list->AddRowToSelection (3);
    // Adding a selected row again does not store it twice.
    list->AddRowToSelection (3);
    // The range runs from the last selected row, 3, towards 9 and is cut at the last row, which
    // gives 3 and 4.
    list->AddRangeOfRows (9);
    EXPECT_EQ (list->GetSelectedRows(), std::vector<int> ({3, 4}));
    list->SetHighlightedRow (2);
    list->SetSelectedRows ({1}, true);
    EXPECT_EQ (list->GetHighlightedRow(), -1) << "a selection ends the hardware highlight";
    list->ClearSelectedRows();
    EXPECT_TRUE (list->GetSelectedRows().empty());
}

TEST_F (ResultListTest, DraggingFromASelectionDragsItAllAndLeavesItShown)
{
    // The root belongs to the fixture and outlives this local host, so it is taken out of the host
    // again before the test ends.
    DragHost host;
    host.setSize (400, 300);
    auto* list = BuildList (40);
    ASSERT_NE (list, nullptr);
    host.addAndMakeVisible (root);
    std::vector<std::string> signals;
    WidgetTesting::Listen<void (int)> (*list, PresetBrowserResultList::sSignal_StartDraggingPresetList,
                                       [&signals] (int count)
                                       { signals.push_back ("list " + std::to_string (count)); });
    WidgetTesting::Listen<void (int)> (*list, PresetBrowserResultList::sSignal_StartDraggingPreset,
                                       [&signals] (int multi)
                                       { signals.push_back ("one " + std::to_string (multi)); });

    // The selection is given out of order on purpose: the dragged rows come out sorted as 2, 4, 6,
    // while the selection keeps the order it was given.
    list->SetSelectedRows ({6, 2, 4}, false);
    // y 90 lies in row 4, a member of the selection, which is why the whole selection is dragged
    // and not this row alone.
    const juce::Point<float> press (60.0f, 4.0f * 20.0f + 10.0f);
    list->mouseDrag (MouseAt (*list, press.translated (0.0f, 1.0f), 0, press));
    EXPECT_TRUE (signals.empty()) << "less than 2 pixels is no drag";
    list->mouseDrag (MouseAt (*list, press.translated (0.0f, 30.0f), 0, press));
    EXPECT_EQ (list->GetDraggedRows(), std::vector<int> ({2, 4, 6}));
    EXPECT_EQ (list->GetSelectedRows(), std::vector<int> ({6, 2, 4}));
    // Several rows give only the list signal; a single row, further down, gives the list signal
    // and then the one for a single preset.
    EXPECT_EQ (signals, Strings ({"list 3"}));

    // The release ends the drag without a click.
    list->mouseUp (MouseAt (*list, press.translated (0.0f, 30.0f), 0, press));
    EXPECT_TRUE (listener.events.empty());

    // A single row outside the selection, row 0 included, is dragged alone.
    signals.clear();
    const juce::Point<float> first (60.0f, 10.0f);
    list->mouseDrag (MouseAt (*list, first.translated (0.0f, 30.0f), 0, first));
    EXPECT_EQ (list->GetDraggedRows(), std::vector<int> ({0}));
    EXPECT_EQ (signals, Strings ({"list 1", "one 0"}));
    list->mouseUp (MouseAt (*list, first.translated (0.0f, 30.0f), 0, first));

    juce::Point<int> offset;
    const auto image = list->CreateDragImage ({25, 10}, offset);
    // The image is narrower than the row by 19 px on either side, 342 px in all, and the offset is
    // the given position negated.
    EXPECT_EQ (image.getWidth(), 380 - 2 * 19);
    EXPECT_EQ (image.getHeight(), 20);
    EXPECT_EQ (offset, juce::Point<int> (-25, -10));
    host.removeChildComponent (&root);
}

TEST_F (ResultListTest, APlaylistReorderSwapsMovesAndNeverTouchesRowsBelowTheList)
{
    auto* list = BuildList (6);
    ASSERT_NE (list, nullptr);
    list->SetPlaylistMode (true);
    // These rows are kept as the reference state. SetRows is handed a copy each time, so the same
    // start can be restored between the cases.
    auto rows = NumberedRows (6);
    rows[4].Reset(); // an empty slot of the playlist
    list->SetRows (std::vector<Row> (rows));

    DragHost host;
    host.setSize (400, 300);
    host.addAndMakeVisible (root);
    // The 5 px of movement pass the 2 px threshold, so the list notes the dragged row. The move
    // and drop are then fed in by hand, without a real mouse.
    const auto dragRow = [&] (int row)
    {
        const juce::Point<float> press (60.0f, static_cast<float> (row * 20 + 10));
        list->mouseDrag (MouseAt (*list, press.translated (0.0f, 5.0f), 0, press));
        list->mouseUp (MouseAt (*list, press.translated (0.0f, 5.0f), 0, press));
    };
    // The description must be kPresetDrag and the position is in the list's own coordinates, so y
    // 65 means row 3.
    const auto details = [&] (int y)
    {
        return juce::DragAndDropTarget::SourceDetails (juce::var (juce::String (PresetBrowserResultList::kPresetDrag)),
                                                       list, juce::Point<int> (60, y));
    };

    dragRow (1);
    EXPECT_TRUE (list->isInterestedInDragSource (details (0)));
    // The preview already changes the rows, but the listener hears of it only at the drop: its
    // record then holds a single event, with the target before the source.
    list->itemDragMove (details (3 * 20 + 5));
    EXPECT_EQ (list->GetRows()[1].name, "Preset 4") << "the preview shows the swap";
    list->itemDropped (details (3 * 20 + 5));
    EXPECT_EQ (listener.Take(), Strings ({"row 3 1 swap"}));
    EXPECT_EQ (list->GetRows()[3].name, "Preset 2");
    EXPECT_EQ (list->GetRows()[1].name, "Preset 4");

    // Onto an empty slot: a move, and the old place is emptied.
    list->SetRows (std::vector<Row> (rows));
    dragRow (0);
    list->itemDragMove (details (4 * 20 + 5));
    list->itemDropped (details (4 * 20 + 5));
    // A move is told as two events, first the filled slot with the row it came from, then the
    // emptied source with -1.
    EXPECT_EQ (listener.Take(), Strings ({"row 4 0", "row 0 -1"}));
    EXPECT_EQ (list->GetRows()[4].name, "Preset 1");
    EXPECT_TRUE (list->GetRows()[0].name.empty());

    // Onto itself, and below the last row: nothing moves and nothing is told.
    for (const int y : {2 * 20 + 5, 6 * 20 + 40})
    {
        list->SetRows (std::vector<Row> (rows));
        dragRow (2);
        // Passing over row 3 first makes a preview swap, so the move after it has to undo that
        // preview. y 45 is row 2 itself, and y 160 lies below the end of row 5 at 120.
        list->itemDragMove (details (3 * 20 + 5));
        list->itemDragMove (details (y));
        list->itemDropped (details (y));
        EXPECT_TRUE (listener.Take().empty()) << y;
        for (std::size_t r = 0; r < rows.size(); ++r)
            EXPECT_EQ (list->GetRows()[r].name, rows[r].name) << "y " << y << " row " << r;
    }

    list->SetPlaylistMode (false);
    EXPECT_FALSE (list->isInterestedInDragSource (details (0))) << "reordering is for playlists only";
    host.removeChildComponent (&root);
}

TEST_F (ResultListTest, NothingIsPaintedBeforeLoading)
{
    // Constructed directly and not through the builder, so the list never goes through loading.
    PresetBrowserResultList::SStyle style;
    style.backgroundColour = juce::Colours::red;
    style.lineHeight = 20.0f;
    PresetBrowserResultList list ("PRL Body", style, kInstrumentToneField);
    list.setSize (100, 100);
    // The image starts fully transparent, so an alpha of 0 afterwards shows that not even the red
    // background was drawn.
    juce::Image image (juce::Image::ARGB, 100, 100, true);
    {
        juce::Graphics g (image);
        list.cpaint (g);
    }
    EXPECT_EQ (image.getPixelAt (50, 50).getAlpha(), 0);
    EXPECT_EQ (list.GetRows().size(), 1u) << "one empty row at construction";
}

TEST_F (ResultListTest, LooksLikeItsReference)
{
    auto* list = BuildList (40);
    ASSERT_NE (list, nullptr);
    auto rows = NumberedRows (40);
    // One picture covers several looks: a favourite, a featured row that is also selected, a
    // multi, a plain selected row and, through the mouse move, row 6 under the pointer.
    rows[1].favorite = true;
    rows[3].featured = true;
    rows[5].productMulti = true;
    list->SetRows (std::move (rows));
    list->SetSelectedRows ({2, 3}, false);
    list->mouseMove (MouseAt (*list, {60.0f, 6.0f * 20.0f + 10.0f}));
    // The viewport is compared and not the list, which is 800 px tall and mostly scrolled out of
    // view.
    auto* panel = Find<ZoomableComponent> ("PRL Viewport");
    ExpectLooksLike (*panel, "result_list");
}

} // namespace BrowserListTests
} // namespace JuceQuorvelLib
} // namespace Quorvel
