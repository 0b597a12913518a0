// The browser's result list as a holder of whole rows: the rows in the order
// they came, the room that an emptied list keeps for the next query's rows, the
// key lookups, and playlist slots and repeated presets as rows like any other.

#include "PresetBrowser/ResultList.h"

#include <gtest/gtest.h>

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

/** count rows with keys descending from 10 * count, so that no row's key is its index. */
void fill (ResultList& list, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        list.push_back (rowOf (10 * (count - i)));
}

TEST (CatalogueResultList, TheListHoldsItsRowsInTheOrderTheyCame)
{
    ResultList list;
    fill (list, 200);
    ASSERT_EQ (list.size(), 200u);
    EXPECT_EQ (list[0].getDBId(), 2000u);
    EXPECT_EQ (list[199].getDBId(), 10u);
    EXPECT_EQ (list[5].name, "Preset 1950");
    EXPECT_EQ (list[5].getPresetPath(), "/presets/1950");
    EXPECT_EQ (list.keyAt (5), 1950u);
    EXPECT_THROW (list.at (200), std::out_of_range);

    std::vector<std::uint64_t> iterated;
    for (const auto& row : list)
        iterated.push_back (row.getDBId());
    ASSERT_EQ (iterated.size(), 200u);
    for (std::size_t i = 0; i < iterated.size(); ++i)
        ASSERT_EQ (iterated[i], list.keyAt (i)) << i;

    // A row moved in keeps its content.
    ResultListData moved = rowOf (7);
    list.push_back (std::move (moved));
    EXPECT_EQ (list[200].name, "Preset 7");
    EXPECT_EQ (list.rows().size(), 201u);
}

TEST (CatalogueResultList, AnEmptiedListKeepsItsRoomSoTheNextRowsMoveNone)
{
    ResultList list;
    list.reserve (300);
    fill (list, 300);
    const auto* first = &list[0];
    const auto room = list.capacity();

    // The next query's rows, as many as before: written where the old ones were.
    list.clear();
    EXPECT_TRUE (list.empty());
    EXPECT_EQ (list.capacity(), room);
    for (std::size_t i = 0; i < 300; ++i)
        list.emplace_back().editDataId().name = "Next " + std::to_string (i);
    EXPECT_EQ (&list[0], first);
    EXPECT_EQ (list[299].name, "Next 299");
    EXPECT_EQ (list.capacity(), room);
}

TEST (CatalogueResultList, KeyLookupsFindTheFirstRowOfAKey)
{
    ResultList list;
    for (const std::uint64_t key : {40, 30, 20, 10, 30})
        list.push_back (rowOf (key));
    EXPECT_EQ (list.indexOfKey (20), 2);
    EXPECT_EQ (list.indexOfKey (30), 1) << "the first row of a key";
    EXPECT_EQ (list.indexOfKey (99), -1);
}

TEST (CatalogueResultList, PlaylistSlotsAndRepeatedPresetsAreRowsLikeAnyOther)
{
    // A playlist: a slot without a preset is a row of key 0, and a preset may
    // come twice.
    ResultList list;
    list.push_back (rowOf (5));
    list.push_back (ResultListData());
    list.push_back (rowOf (5));
    EXPECT_EQ (list.size(), 3u);
    EXPECT_EQ (list[2].name, "Preset 5");
    EXPECT_EQ (list.indexOfKey (5), 0);
    EXPECT_EQ (list.keyAt (1), 0u);
    EXPECT_TRUE (list[1].getPresetPath().empty());

    list.clear();
    EXPECT_TRUE (list.empty());
    EXPECT_EQ (list.indexOfKey (5), -1);
    list.push_back (rowOf (8));
    EXPECT_EQ (list[0].name, "Preset 8");
}

} // namespace
} // namespace JuceQuorvelLib
} // namespace Quorvel
