#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace juce
{
class PopupMenu;
}

namespace Quorvel
{
namespace WrapperLib
{
/** How a parameter selector lays out its list of destinations in a pop-up menu:
    up to 20 entries stand in the menu itself; longer lists are cut into
    sub-menus of 20, "Part 1", "Part 2", ... and a last one, "Live", with what
    remains (empty when the count is a multiple of 20). Entry k has result id k + 1. */
class MappingMenuLayout
{
public:
    static constexpr std::size_t kEntriesPerGroup = 20;

    /** One sub-menu: its title and the result ids of its entries, in order. */
    struct Group
    {
        std::string mTitle;
        std::vector<int> mItemIds;
    };

    /** The layout of nbEntries entries. */
    explicit MappingMenuLayout (std::size_t nbEntries);

    /** True when the entries stand in the menu itself (GetGroups() is then empty). */
    bool IsFlat() const noexcept { return mGroups.empty(); }

    std::size_t GetNbEntries() const noexcept { return mNbEntries; }
    const std::vector<Group>& GetGroups() const noexcept { return mGroups; }

    /** The menu of (parameter name, text to show) entries: items show the text and
        are ticked when it equals currentText. */
    static juce::PopupMenu BuildPopupMenu (const std::vector<std::pair<std::string, std::string>>& entries,
                                           const std::string& currentText);

private:
    std::size_t mNbEntries;
    std::vector<Group> mGroups;
};

} // namespace WrapperLib
} // namespace Quorvel
