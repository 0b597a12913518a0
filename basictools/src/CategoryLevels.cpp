/*
 * Resolves a category's threshold when the inline pointer cache has no hit. The constructor
 * indexes the map's entries in key order; findAndRemember searches that index by text and stores
 * the hit in the slot that find tries first next time.
 */
#include "CategoryLevels.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace Quorvel
{
CategoryLevels::CategoryLevels (Map levels)
    : mLevels (std::move (levels))
{
    mEntries.reserve (mLevels.size());
    // Map nodes do not move, so these pointers stay valid as long as mLevels is left unchanged.
    for (const auto& entry : mLevels)
        mEntries.push_back (&entry);
    // Zero matches no lookup, because find skips the cache for a null pointer.
    for (auto& slot : mCache)
        slot.store (0, std::memory_order_relaxed);
}

bool CategoryLevels::findAndRemember (const char* category, ELogLevel& level) const
{
    if (category == nullptr)
        category = "";

    const std::string_view name (category);
    const auto found = std::lower_bound (mEntries.begin(), mEntries.end(), name,
                                         [] (const Map::value_type* entry, std::string_view text)
                                         {
                                             return std::string_view (entry->first) < text;
                                         });
    if (found == mEntries.end() || (*found)->first != name)
        return false;

    level = (*found)->second;
    const auto index = static_cast<std::uint64_t> (found - mEntries.begin());
    const auto key = reinterpret_cast<std::uintptr_t> (category);
    // Entry 2 is stored as the pointer plus 2 << 48, so a pointer using higher bits cannot be
    // cached.
    if (index < kMaxCachedEntries && (key & ~kPointerMask) == 0)
        slotFor (key).store (key | (index << 48), std::memory_order_relaxed);
    return true;
}

} // namespace Quorvel
