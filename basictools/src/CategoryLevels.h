#pragma once

#include "ELogLevel.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace Quorvel
{
/** One immutable set of category thresholds, as the logger publishes it.

    Lookups take no lock. Category texts are nearly always string literals, so
    each set keeps a small cache from the caller's text pointer to its entry; a
    hit is confirmed by comparing the text, so a pointer later reused for another
    text only costs a normal lookup. */
class CategoryLevels
{
public:
    using Map = std::map<std::string, ELogLevel, std::less<>>;

    explicit CategoryLevels (Map levels = {});

    /** The threshold of category; false when the category is not in the set. */
    bool find (const char* category, ELogLevel& level) const
    {
        if (category != nullptr)
        {
            // Relaxed is enough: the entries were complete before this set was published.
            const auto key = reinterpret_cast<std::uintptr_t> (category);
            const auto cached = slotFor (key).load (std::memory_order_relaxed);
            if ((cached & kPointerMask) == key)
            {
                const auto* entry = mEntries[static_cast<std::size_t> (cached >> 48)];
                if (std::strcmp (category, entry->first.c_str()) == 0)
                {
                    level = entry->second;
                    return true;
                }
            }
        }
        return findAndRemember (category, level);
    }

    const Map& getLevels() const { return mLevels; }

private:
    bool findAndRemember (const char* category, ELogLevel& level) const;

    std::atomic<std::uint64_t>& slotFor (std::uintptr_t key) const { return mCache[((key >> 3) ^ (key >> 11)) % kCacheSize]; }

    static constexpr std::size_t kCacheSize = 64;
    static constexpr std::uint64_t kPointerMask = (std::uint64_t{1} << 48) - 1;
    static constexpr std::size_t kMaxCachedEntries = 256;

    Map mLevels;
    std::vector<const Map::value_type*> mEntries; // in key order
    // Each slot: caller's pointer (low 48 bits) and entry index (next 8 bits).
    mutable std::array<std::atomic<std::uint64_t>, kCacheSize> mCache;

    CategoryLevels (const CategoryLevels&) = delete;
    CategoryLevels& operator= (const CategoryLevels&) = delete;
};

} // namespace Quorvel
