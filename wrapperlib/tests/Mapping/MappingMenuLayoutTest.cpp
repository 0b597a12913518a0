/*
 * Checks how a mapping menu is cut into groups and how its JUCE popup is filled. The first test
 * compares the computed layout with expected groups for lists around the limit of 20 entries. The
 * second builds real menus and reads their items back through JUCE's iterator.
 */
#include "Params/MappingMenuLayout.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

namespace Quorvel
{
namespace MappingTests
{
namespace
{
using WrapperLib::MappingMenuLayout;

// Both ends are included; a last below first gives an empty list.
std::vector<int> range (int first, int last)
{
    std::vector<int> ids;
    for (int id = first; id <= last; ++id)
        ids.push_back (id);
    return ids;
}

TEST (MappingMenuLayoutTest, LongListsAreCutIntoPartsAndLive)
{
    struct Case
    {
        std::size_t nbEntries;
        std::vector<std::pair<std::string, std::vector<int>>> groups; // empty: flat
    };
    // Up to 20 entries stay flat. Beyond that each full 20 becomes a part and the rest goes to
    // "Live": 45 gives 1 to 20, 21 to 40 and 41 to 45, while 40 leaves "Live" present but empty.
    const Case cases[] = {
        {0, {}},
        {20, {}},
        {21, {{"Part 1", range (1, 20)}, {"Live", {21}}}},
        {40, {{"Part 1", range (1, 20)}, {"Part 2", range (21, 40)}, {"Live", {}}}},
        {45, {{"Part 1", range (1, 20)}, {"Part 2", range (21, 40)}, {"Live", range (41, 45)}}},
    };

    for (const auto& c : cases)
    {
        const MappingMenuLayout layout (c.nbEntries);
        EXPECT_EQ (c.groups.empty(), layout.IsFlat()) << c.nbEntries;
        // Stops the test on a different group count, since the loop below indexes both lists by
        // the same number.
        ASSERT_EQ (c.groups.size(), layout.GetGroups().size()) << c.nbEntries;
        for (std::size_t g = 0; g < c.groups.size(); ++g)
        {
            EXPECT_EQ (c.groups[g].first, layout.GetGroups()[g].mTitle) << c.nbEntries;
            EXPECT_EQ (c.groups[g].second, layout.GetGroups()[g].mItemIds) << c.nbEntries;
        }
    }
}

TEST (MappingMenuLayoutTest, MenuItemsShowTextsAndTickTheCurrentOne)
{
    // The second text of a pair is the one shown and compared with the current text, so entries 1
    // and 3 are both ticked. "-" is an ordinary item with an id of its own.
    std::vector<std::pair<std::string, std::string>> entries{{"Cutoff", "Cutoff"}, {"-", "-"}, {"Drive", "Cutoff"}};
    auto menu = MappingMenuLayout::BuildPopupMenu (entries, "Cutoff");

    std::vector<std::tuple<int, std::string, bool>> items;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        items.emplace_back (item.itemID, item.text.toStdString(), item.isTicked);
    }

    const std::vector<std::tuple<int, std::string, bool>> expected{{1, "Cutoff", true}, {2, "-", false}, {3, "Cutoff", true}};
    EXPECT_EQ (expected, items);

    // Keeps the three entries and adds 18 more, reaching 21, the smallest grouped size.
    entries.resize (21, {"x", "x"});
    auto grouped = MappingMenuLayout::BuildPopupMenu (entries, "");
    std::vector<std::string> titles;
    // The iterator does not enter submenus by default, so only the group titles are seen.
    for (juce::PopupMenu::MenuItemIterator it (grouped); it.next();)
        titles.push_back (it.getItem().text.toStdString());
    EXPECT_EQ ((std::vector<std::string>{"Part 1", "Live"}), titles);
}

} // namespace
} // namespace MappingTests
} // namespace Quorvel
