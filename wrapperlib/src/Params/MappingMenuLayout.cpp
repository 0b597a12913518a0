/*
 * Divides a list of entries into titled groups and builds a JUCE pop-up menu from them.
 * BuildPopupMenu makes a temporary layout from the entry count, then adds the entries directly or
 * one sub-menu at a time, with the same item ids in both shapes.
 */
#include "Params/MappingMenuLayout.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>

namespace Quorvel
{
namespace WrapperLib
{
MappingMenuLayout::MappingMenuLayout (std::size_t nbEntries)
    : mNbEntries (nbEntries)
{
    if (nbEntries <= kEntriesPerGroup)
        return;

    // For 45 entries this is 2, giving ids 1 to 20, 21 to 40 and 41 to 45. For 40 it is also 2,
    // and the last group's start equals its end.
    const auto lastGroup = nbEntries / kEntriesPerGroup;
    for (std::size_t g = 0; g <= lastGroup; ++g)
    {
        Group group;
        group.mTitle = g < lastGroup ? "Part " + std::to_string (g + 1) : std::string ("Live");
        const auto end = std::min (g * kEntriesPerGroup + kEntriesPerGroup, nbEntries);
        // Ids start at 1 because JUCE reports 0 when a menu is dismissed without a choice.
        for (auto k = g * kEntriesPerGroup; k < end; ++k)
            group.mItemIds.push_back (static_cast<int> (k + 1));
        mGroups.push_back (std::move (group));
    }
}

juce::PopupMenu MappingMenuLayout::BuildPopupMenu (const std::vector<std::pair<std::string, std::string>>& entries,
                                                   const std::string& currentText)
{
    auto addItem = [&entries, &currentText] (juce::PopupMenu& menu, int itemId)
    {
        // Undoes the offset of 1 between item id and entry index.
        const auto& text = entries[static_cast<std::size_t> (itemId - 1)].second;
        menu.addItem (itemId, juce::String::fromUTF8 (text.c_str()), true, text == currentText);
    };

    const MappingMenuLayout layout (entries.size());
    juce::PopupMenu menu;

    if (layout.IsFlat())
    {
        for (std::size_t k = 0; k < entries.size(); ++k)
            addItem (menu, static_cast<int> (k + 1));
        return menu;
    }

    for (const auto& group : layout.GetGroups())
    {
        juce::PopupMenu subMenu;
        for (auto itemId : group.mItemIds)
            addItem (subMenu, itemId);
        menu.addSubMenu (juce::String::fromUTF8 (group.mTitle.c_str()), subMenu, true);
    }
    return menu;
}

} // namespace WrapperLib
} // namespace Quorvel
