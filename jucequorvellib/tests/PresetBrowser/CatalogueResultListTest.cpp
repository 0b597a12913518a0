// The browser's result list over keys: rows read a page at a time in the order
// of the keys whatever order the catalogue hands them in, a bounded cache of
// pages, the key lookups that read no row, and a list of rows (a playlist)
// that never asks the catalogue.

#include "PresetBrowser/ResultList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <stdexcept>
#include <string>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace
{
ResultListData rowOf (std::uint64_t key)
{
    ResultListData row;
    row.editDataId().name = "Preset " + std::to_string (key);
    row.setCatalogueContent (key, ("/presets/" + std::to_string (key)).c_str(), false);
    return row;
}

class CatalogueResultList : public ::testing::Test
{
protected:
    void SetUp() override
    {
        list.setRowFetcher (
            [this] (const std::vector<std::uint64_t>& keys, std::vector<ResultListData>& rows)
            {
                fetches.push_back (keys.size());
                // The catalogue's order is not the list's: the rows come reversed,
                // and a key it no longer holds gives none.
                for (auto key = keys.rbegin(); key != keys.rend(); ++key)
                    if (*key != gone)
                        rows.push_back (rowOf (*key));
            });
    }

    /** count keys, descending from 10 * count, so that no row's key is its index. */
    static std::vector<std::uint64_t> keys (std::size_t count)
    {
        std::vector<std::uint64_t> result (count);
        for (std::size_t i = 0; i < count; ++i)
            result[i] = 10 * (count - i);
        return result;
    }

    ResultList list;
    std::vector<std::size_t> fetches;
    std::uint64_t gone = 0;
};

TEST_F (CatalogueResultList, RowsAreReadAPageAtATimeInTheOrderOfTheKeys)
{
    gone = 10 * (200 - 5);
    list.assignKeys (keys (200));
    EXPECT_EQ (list.size(), 200u);
    EXPECT_TRUE (fetches.empty()) << "assigning reads no row";

    for (std::size_t i = 0; i < ResultList::kPageRows; ++i)
    {
        if (i != 5)
        {
            EXPECT_EQ (list[i].getDBId(), list.keyAt (i)) << i;
        }
    }
    EXPECT_EQ (fetches, (std::vector<std::size_t>{ResultList::kPageRows}));
    EXPECT_EQ (list[1].name, "Preset " + std::to_string (list.keyAt (1)));

    // A preset gone from the catalogue keeps its place as an empty row.
    EXPECT_EQ (list[5].getDBId(), gone);
    EXPECT_TRUE (list[5].name.empty());
    EXPECT_TRUE (list[5].getPresetPath().empty());

    // The last page is short; the pages read stay at hand.
    EXPECT_EQ (list[199].getDBId(), 10u);
    EXPECT_EQ (list[0].getDBId(), 2000u);
    EXPECT_EQ (fetches, (std::vector<std::size_t>{ResultList::kPageRows, 200 % ResultList::kPageRows}));

    // Iteration goes through the same pages.
    std::vector<std::uint64_t> iterated;
    for (const auto& row : list)
        iterated.push_back (row.getDBId());
    EXPECT_EQ (iterated, keys (200));
    EXPECT_EQ (fetches.size(), 4u);
    EXPECT_THROW (list.at (200), std::out_of_range);

    // New keys drop the rows read for the old ones.
    list.assignKeys ({7, 3});
    EXPECT_EQ (list[0].name, "Preset 7");
    EXPECT_EQ (list[1].name, "Preset 3");
    EXPECT_EQ (fetches.back(), 2u);
}

TEST_F (CatalogueResultList, OnlyABoundedNumberOfPagesIsKept)
{
    const std::size_t pages = ResultList::kCachedPages + 1;
    list.assignKeys (keys (pages * ResultList::kPageRows));
    for (std::size_t page = 0; page < pages; ++page)
        EXPECT_EQ (list[page * ResultList::kPageRows].getDBId(), list.keyAt (page * ResultList::kPageRows));
    EXPECT_EQ (fetches.size(), pages);

    // The least recently read page went; the newest is still there.
    EXPECT_EQ (list[(pages - 1) * ResultList::kPageRows].getDBId(), list.keyAt ((pages - 1) * ResultList::kPageRows));
    EXPECT_EQ (fetches.size(), pages);
    EXPECT_EQ (list[0].getDBId(), list.keyAt (0));
    EXPECT_EQ (fetches.size(), pages + 1);
}

TEST_F (CatalogueResultList, KeyLookupsAndTheWholeListReadNoPage)
{
    list.assignKeys ({40, 30, 20, 10, 30});
    EXPECT_EQ (list.indexOfKey (20), 2);
    EXPECT_EQ (list.indexOfKey (30), 1) << "the first row of a key";
    EXPECT_EQ (list.indexOfKey (99), -1);
    EXPECT_EQ (list.firstIndexOfKeys ({10, 30}), 1) << "the first in the list's order, not the candidates'";
    EXPECT_EQ (list.firstIndexOfKeys ({99, 98}), -1);
    EXPECT_EQ (list.firstIndexOfKeys ({}), -1);
    EXPECT_TRUE (fetches.empty());

    // The whole list is read in long runs and leaves the cache alone.
    std::vector<std::uint64_t> many (1200);
    std::iota (many.begin(), many.end(), 1);
    list.assignKeys (many);
    const auto all = list.toVector();
    ASSERT_EQ (all.size(), many.size());
    for (std::size_t i = 0; i < many.size(); ++i)
        ASSERT_EQ (all[i].getDBId(), many[i]) << i;
    EXPECT_EQ (fetches, (std::vector<std::size_t>{500, 500, 200}));
    EXPECT_EQ (list[0].name, "Preset 1");
    EXPECT_EQ (fetches.size(), 4u);
}

TEST_F (CatalogueResultList, AListOfRowsNeverAsksTheCatalogue)
{
    // A playlist: a slot without a preset is a row of key 0, and a preset may
    // come twice.
    ResultListData empty;
    list.assignRows ({rowOf (5), empty, rowOf (5)});
    EXPECT_TRUE (list.holdsRows());
    EXPECT_EQ (list.size(), 3u);
    EXPECT_EQ (list[2].name, "Preset 5");
    EXPECT_EQ (list.indexOfKey (5), 0);
    EXPECT_EQ (list.keyAt (1), 0u);

    list.clear();
    EXPECT_TRUE (list.empty());
    list.push_back (rowOf (8));
    EXPECT_TRUE (list.holdsRows());
    EXPECT_EQ (list[0].name, "Preset 8");

    // Appending to a list of keys keeps the rows read so far, in order.
    list.assignKeys ({3, 2});
    list.push_back (rowOf (1));
    EXPECT_TRUE (list.holdsRows());
    std::vector<std::string> names;
    for (const auto& row : list)
        names.push_back (row.name);
    EXPECT_EQ (names, (std::vector<std::string>{"Preset 3", "Preset 2", "Preset 1"}));
    EXPECT_EQ (fetches.size(), 1u);
}

} // namespace
} // namespace JuceQuorvelLib
} // namespace Quorvel
