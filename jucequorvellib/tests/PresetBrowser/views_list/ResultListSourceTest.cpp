// The result list over a row source: a long list builds only the rows it paints
// or is asked for, an empty source paints nothing, a count that shrinks while the
// view is scrolled keeps the view on rows that exist, a last page that is only
// partly filled builds no row past the end, and a new source replaces the rows
// built from the previous one while the selection stays with its rows.

#include "BrowserListTestSupport.h"

#include "widgets/containers/ZoomableComponent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace BrowserListTests
{
class ResultListSourceTest : public BrowserListFixture
{
protected:
    /** A source of count rows named after their index, which records every row it builds. */
    PresetBrowserResultList::RowBuilder CountingSource (const std::string& prefix = "Row ")
    {
        return [this, prefix] (int row)
        {
            built.push_back (row);
            Row content;
            content.name = prefix + std::to_string (row);
            return content;
        };
    }

    void Paint (PresetBrowserResultList& list)
    {
        juce::Image image (juce::Image::ARGB, std::max (1, list.getWidth()), 300, true);
        juce::Graphics g (image);
        list.paintEntireComponent (g, true);
    }

    void ScrollTo (int y) { Find<ZoomableComponent> ("PRL Viewport")->GetViewport().setViewPosition (0, y); }

    std::vector<int> built;
};

TEST_F (ResultListSourceTest, OnlyThePaintedRowsAreBuilt)
{
    auto* list = BuildList (1);
    ASSERT_NE (list, nullptr);
    list->SetRowSource (100000, CountingSource());
    EXPECT_EQ (list->GetRowCount(), 100000);
    EXPECT_EQ (list->getHeight(), 100000 * list->GetRowHeight());
    EXPECT_TRUE (built.empty()) << "nothing is built before a paint";

    Paint (*list);
    // 200 px of view over 20 px rows: the ten in view and the partial one below.
    EXPECT_LE (built.size(), 11u);
    EXPECT_EQ (*std::max_element (built.begin(), built.end()), list->GetIdxLastRowVisible() - 1);

    built.clear();
    ScrollTo (50000 * list->GetRowHeight());
    Paint (*list);
    ASSERT_FALSE (built.empty());
    for (const int row : built)
        EXPECT_TRUE (row >= list->GetIdxFirstRowVisible() && row < list->GetIdxLastRowVisible()) << row;
    EXPECT_EQ (list->GetRow (50001).name, "Row 50001");

    // A painted row is built once, however often it is painted again.
    built.clear();
    Paint (*list);
    EXPECT_TRUE (built.empty());
}

TEST_F (ResultListSourceTest, ScrollingAWholeLongListKeepsABoundedSetOfBuiltRows)
{
    auto* list = BuildList (1);
    ASSERT_NE (list, nullptr);
    list->SetRowSource (100000, CountingSource());
    list->SetSelectedRows ({3}, false);
    const int page = 10 * list->GetRowHeight();
    for (int y = 0; y < list->getHeight(); y += 37 * page)
    {
        ScrollTo (y);
        Paint (*list);
    }
    Paint (*list);
    EXPECT_LE (list->GetBuiltRowCount(), 2048u + 20u);
    EXPECT_EQ (list->GetRow (3).name, "Row 3") << "the selected row is still there to draw and drag";
}

TEST_F (ResultListSourceTest, AnEmptySourcePaintsAndBuildsNothing)
{
    auto* list = BuildList (5);
    ASSERT_NE (list, nullptr);
    list->SetRowSource (0, CountingSource());
    Paint (*list);
    EXPECT_TRUE (built.empty());
    EXPECT_EQ (list->getHeight(), 0);
    EXPECT_EQ (list->GetIdxFirstRowVisible(), 0);
    EXPECT_EQ (list->GetIdxLastRowVisible(), 0);
    EXPECT_TRUE (list->GetRow (0).name.empty()) << "a row outside the list is an empty row";
    EXPECT_EQ (list->GetRowIndexFromYPos (5), -1);
    list->SetSelectedRows ({0}, false);
    EXPECT_FALSE (list->keyPressed (juce::KeyPress (juce::KeyPress::downKey)));
}

TEST_F (ResultListSourceTest, ALastPartialPageBuildsNoRowPastTheEnd)
{
    // The view holds ten rows; the counts end inside, on and just past a page.
    for (const int count : {25, 30, 31})
    {
        built.clear();
        auto* list = BuildList (1);
        ASSERT_NE (list, nullptr);
        list->SetRowSource (count, CountingSource());
        ScrollTo (list->getHeight());
        Paint (*list);
        ASSERT_FALSE (built.empty()) << count;
        EXPECT_EQ (*std::max_element (built.begin(), built.end()), count - 1) << count;
        EXPECT_EQ (list->GetIdxLastRowVisible(), count) << count;

        // The down key at the last row wraps to the first.
        list->SetSelectedRows ({count - 1}, false);
        EXPECT_TRUE (list->keyPressed (juce::KeyPress (juce::KeyPress::downKey))) << count;
        EXPECT_EQ (list->GetSelectedRows(), std::vector<int>{0}) << count;
    }
}

TEST_F (ResultListSourceTest, ACountThatShrinksWhileScrolledKeepsTheViewOnRowsThatExist)
{
    auto* list = BuildList (1);
    ASSERT_NE (list, nullptr);
    list->SetRowSource (1000, CountingSource());
    ScrollTo (900 * list->GetRowHeight());
    Paint (*list);

    built.clear();
    list->SetRowSource (30, CountingSource ("New "));
    EXPECT_EQ (list->getHeight(), 30 * list->GetRowHeight());
    Paint (*list);
    ASSERT_FALSE (built.empty()) << "the view came back to the rows there are";
    for (const int row : built)
        EXPECT_LT (row, 30);
    EXPECT_LE (list->GetIdxLastRowVisible(), 30);
    EXPECT_EQ (list->GetRow (29).name, "New 29");
    EXPECT_TRUE (list->GetRow (900).name.empty());
}

TEST_F (ResultListSourceTest, ANewSourceReplacesTheBuiltRowsAndTheSelectionStays)
{
    auto* list = BuildList (1);
    ASSERT_NE (list, nullptr);
    list->SetRowSource (100, CountingSource ("Old "));
    ClickRow (*list, 4);
    ASSERT_EQ (list->GetSelectedRows(), std::vector<int>{4});
    Paint (*list);
    EXPECT_EQ (list->GetRow (4).name, "Old 4");

    list->SetRowSource (100, CountingSource ("New "));
    EXPECT_EQ (list->GetRow (4).name, "New 4") << "no row of the old source is shown again";
    EXPECT_EQ (list->GetSelectedRows(), std::vector<int>{4});

    // A favourite toggled on a built row is the content the listener is told.
    listener.Take();
    ClickRow (*list, 4, 0, static_cast<float> (list->getWidth()) - 2.0f * static_cast<float> (list->GetRowHeight()));
    EXPECT_TRUE (list->GetRow (4).favorite);

    // Given rows take over from the source and keep their edits.
    list->SetRows (NumberedRows (3));
    EXPECT_EQ (list->GetRowCount(), 3);
    EXPECT_EQ (list->GetRow (0).name, "Preset 1");
    EXPECT_EQ (list->GetRows().size(), 3u);
}

} // namespace BrowserListTests
} // namespace JuceQuorvelLib
} // namespace Quorvel
