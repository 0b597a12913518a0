// The result list over many rows of its own: a long list keeps every row and
// paints from its view, scrolling through it all leaves every row and the
// selection as they were, an empty list paints nothing and takes no key, the
// painted range ends at the last row, a list that shrinks while scrolled keeps
// the view on rows that exist, and new rows replace the old ones while the
// selection stays with its row numbers.

#include "BrowserListTestSupport.h"

#include "widgets/containers/ZoomableComponent.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace BrowserListTests
{
class ResultListLongTest : public BrowserListFixture
{
protected:
    /** count rows named prefix followed by their index. */
    static std::vector<Row> RowsNamed (int count, const std::string& prefix)
    {
        std::vector<Row> rows (static_cast<std::size_t> (count));
        for (int i = 0; i < count; ++i)
            rows[static_cast<std::size_t> (i)].name = prefix + std::to_string (i);
        return rows;
    }

    void Paint (PresetBrowserResultList& list)
    {
        juce::Image image (juce::Image::ARGB, std::max (1, list.getWidth()), 300, true);
        juce::Graphics g (image);
        list.paintEntireComponent (g, true);
    }

    void ScrollTo (int y) { Find<ZoomableComponent> ("PRL Viewport")->GetViewport().setViewPosition (0, y); }
};

TEST_F (ResultListLongTest, ALongListHoldsEveryRowAndPaintsFromItsView)
{
    auto* list = BuildList (1);
    ASSERT_NE (list, nullptr);
    list->SetRows (RowsNamed (100000, "Row "));
    EXPECT_EQ (list->GetRowCount(), 100000);
    EXPECT_EQ (list->getHeight(), 100000 * list->GetRowHeight());
    EXPECT_EQ (list->GetRow (99999).name, "Row 99999");

    Paint (*list);
    // 200 px of view over 20 px rows: the ten in view and the partial one below.
    EXPECT_LE (list->GetIdxLastRowVisible() - list->GetIdxFirstRowVisible(), 11);

    ScrollTo (50000 * list->GetRowHeight());
    Paint (*list);
    EXPECT_GE (list->GetIdxFirstRowVisible(), 49999);
    EXPECT_LE (list->GetIdxLastRowVisible(), 50011);
    EXPECT_EQ (list->GetRow (50001).name, "Row 50001");
}

TEST_F (ResultListLongTest, ScrollingAWholeLongListLeavesEveryRowAndTheSelection)
{
    auto* list = BuildList (1);
    ASSERT_NE (list, nullptr);
    list->SetRows (RowsNamed (100000, "Row "));
    list->SetSelectedRows ({3}, false);
    const int page = 10 * list->GetRowHeight();
    for (int y = 0; y < list->getHeight(); y += 37 * page)
    {
        ScrollTo (y);
        Paint (*list);
    }
    Paint (*list);
    EXPECT_EQ (list->GetRows().size(), 100000u);
    EXPECT_EQ (list->GetRow (3).name, "Row 3") << "the selected row is still there to draw and drag";
    EXPECT_EQ (list->GetRow (77777).name, "Row 77777");
    EXPECT_EQ (list->GetSelectedRows(), std::vector<int>{3});
}

TEST_F (ResultListLongTest, AnEmptyListPaintsNothingAndTakesNoKey)
{
    auto* list = BuildList (5);
    ASSERT_NE (list, nullptr);
    list->SetRows ({});
    Paint (*list);
    EXPECT_EQ (list->getHeight(), 0);
    EXPECT_EQ (list->GetIdxFirstRowVisible(), 0);
    EXPECT_EQ (list->GetIdxLastRowVisible(), 0);
    EXPECT_TRUE (list->GetRow (0).name.empty()) << "a row outside the list is an empty row";
    EXPECT_EQ (list->GetRowIndexFromYPos (5), -1);
    list->SetSelectedRows ({0}, false);
    EXPECT_FALSE (list->keyPressed (juce::KeyPress (juce::KeyPress::downKey)));
}

TEST_F (ResultListLongTest, ThePaintedRangeEndsAtTheLastRow)
{
    // The view holds ten rows; the counts end inside, on and just past a screen.
    for (const int count : {25, 30, 31})
    {
        auto* list = BuildList (1);
        ASSERT_NE (list, nullptr);
        list->SetRows (RowsNamed (count, "Row "));
        ScrollTo (list->getHeight());
        Paint (*list);
        EXPECT_EQ (list->GetIdxLastRowVisible(), count) << count;
        EXPECT_EQ (list->GetRowIndexFromYPos (count * list->GetRowHeight()), -1) << count;

        // The down key at the last row wraps to the first.
        list->SetSelectedRows ({count - 1}, false);
        EXPECT_TRUE (list->keyPressed (juce::KeyPress (juce::KeyPress::downKey))) << count;
        EXPECT_EQ (list->GetSelectedRows(), std::vector<int>{0}) << count;
        list->GetListeners().erase (&listener);
    }
}

TEST_F (ResultListLongTest, AListThatShrinksWhileScrolledKeepsTheViewOnRowsThatExist)
{
    auto* list = BuildList (1);
    ASSERT_NE (list, nullptr);
    list->SetRows (RowsNamed (1000, "Row "));
    ScrollTo (900 * list->GetRowHeight());
    Paint (*list);

    list->SetRows (RowsNamed (30, "New "));
    EXPECT_EQ (list->getHeight(), 30 * list->GetRowHeight());
    Paint (*list);
    EXPECT_GT (list->GetIdxLastRowVisible(), list->GetIdxFirstRowVisible()) << "the view came back to the rows there are";
    EXPECT_LE (list->GetIdxLastRowVisible(), 30);
    EXPECT_EQ (list->GetRow (29).name, "New 29");
    EXPECT_TRUE (list->GetRow (900).name.empty());
}

TEST_F (ResultListLongTest, NewRowsReplaceTheOldAndTheSelectionStays)
{
    auto* list = BuildList (1);
    ASSERT_NE (list, nullptr);
    list->SetRows (RowsNamed (100, "Old "));
    ClickRow (*list, 4);
    ASSERT_EQ (list->GetSelectedRows(), std::vector<int>{4});
    Paint (*list);
    EXPECT_EQ (list->GetRow (4).name, "Old 4");

    list->SetRows (RowsNamed (100, "New "));
    EXPECT_EQ (list->GetRow (4).name, "New 4") << "no row of the old list is shown again";
    EXPECT_EQ (list->GetSelectedRows(), std::vector<int>{4});

    // A favourite toggled on a row is kept in the list's own row.
    listener.Take();
    ClickRow (*list, 4, 0, static_cast<float> (list->getWidth()) - 2.0f * static_cast<float> (list->GetRowHeight()));
    EXPECT_TRUE (list->GetRow (4).favorite);
    EXPECT_FALSE (list->GetRow (5).favorite);

    list->SetRows (NumberedRows (3));
    EXPECT_EQ (list->GetRowCount(), 3);
    EXPECT_EQ (list->GetRow (0).name, "Preset 1");
    EXPECT_EQ (list->GetRows().size(), 3u);
}

} // namespace BrowserListTests
} // namespace JuceQuorvelLib
} // namespace Quorvel
