/*
 * Reads a directory once into a cached listing, then answers from it whether a name is present and
 * whether the entries can still stand in for a fresh read. Only contains fills the cache;
 * unchanged just consults it, so a folder never asked about through contains yields null. A
 * listing is not refreshed once taken.
 */
#include "PresetBrowser/FolderListings.h"

#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>

namespace Quorvel
{
namespace JuceQuorvelLib
{
bool FolderListings::Stamp::operator== (const Stamp& other) const
{
    return device == other.device && inode == other.inode && modified == other.modified
        && modifiedNanos == other.modifiedNanos && changed == other.changed && changedNanos == other.changedNanos;
}

FolderListings::Stamp FolderListings::stampOf (const struct stat& status)
{
    Stamp stamp;
    stamp.device = static_cast<std::uint64_t> (status.st_dev);
    stamp.inode = static_cast<std::uint64_t> (status.st_ino);
    stamp.modified = static_cast<std::int64_t> (status.st_mtim.tv_sec);
    stamp.modifiedNanos = static_cast<std::int64_t> (status.st_mtim.tv_nsec);
    stamp.changed = static_cast<std::int64_t> (status.st_ctim.tv_sec);
    stamp.changedNanos = static_cast<std::int64_t> (status.st_ctim.tv_nsec);
    return stamp;
}

FolderListings::Listing FolderListings::list (const std::string& folder)
{
    Listing listing;
    DIR* directory = ::opendir (folder.c_str());
    // The empty listing is cached like any other, so the folder is not tried again, and reusable
    // stays false.
    if (directory == nullptr)
        return listing;

    // The status is taken before the entries, so that a change made while they
    // are read shows as a different stamp later.
    struct stat status;
    const bool stamped = ::fstat (::dirfd (directory), &status) == 0;
    while (const dirent* entry = ::readdir (directory))
        listing.entries.push_back ({entry->d_name, entry->d_type});
    ::closedir (directory);

    // The views point into the strings of entries, so they are taken only once entries has stopped
    // growing. Moving a Listing keeps them valid; copying one would leave them pointing at the
    // source.
    listing.sorted.reserve (listing.entries.size());
    for (const auto& entry : listing.entries)
        listing.sorted.emplace_back (entry.name);
    std::sort (listing.sorted.begin(), listing.sorted.end());

    if (stamped)
    {
        listing.stamp = stampOf (status);
        struct timespec now;
        ::clock_gettime (CLOCK_REALTIME, &now);
        const std::int64_t settled = static_cast<std::int64_t> (now.tv_sec) - kSettledSeconds;
        // With the clock at 103, settled is 101: a folder modified at 100 is reusable, one
        // modified at 101 is not.
        listing.reusable = listing.stamp.modified < settled;
    }
    return listing;
}

bool FolderListings::contains (std::string_view folder, std::string_view name)
{
    // Catalogued files come grouped by folder: the folder last asked about is
    // kept at hand.
    if (mCurrent == nullptr || folder != mCurrentFolder)
    {
        const std::string key (folder);
        auto listing = mListings.find (key);
        if (listing == mListings.end())
            listing = mListings.emplace (key, list (key)).first;
        // The view is of the map's own key, not the caller's text, and map elements stay put when
        // the table rehashes.
        mCurrentFolder = listing->first;
        mCurrent = &listing->second;
    }
    return std::binary_search (mCurrent->sorted.begin(), mCurrent->sorted.end(), name);
}

const std::vector<FolderListings::Entry>* FolderListings::unchanged (const std::string& folder,
                                                                     const struct stat& now) const
{
    const auto listing = mListings.find (folder);
    if (listing == mListings.end() || ! listing->second.reusable || ! (listing->second.stamp == stampOf (now)))
        return nullptr;
    return &listing->second.entries;
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
