#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct stat;

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** Directory listings taken once during a catalogue fill and shared by its
    phases: the check for catalogued files that have gone lists the folders of
    the catalogued files, and the scan of the same folders a moment later reads
    those listings again instead of the directories, as long as the folder has
    provably not changed in between: same identity and change times, and a
    last modification old enough that a coarse file-system clock cannot hide a
    change made just after the listing. */
class FolderListings
{
public:
    /** One directory entry, with its type as the listing reported it. */
    struct Entry
    {
        std::string name;
        unsigned char type = 0;
    };

    FolderListings() = default;

    /** Whether folder's listing holds name; the folder is listed at its first
        use. A folder that cannot be listed holds nothing. */
    bool contains (std::string_view folder, std::string_view name);

    /** The entries of folder in the order the directory gave them, when they
        were listed and the folder, whose current status is now, has not changed
        since; null otherwise. */
    const std::vector<Entry>* unchanged (const std::string& folder, const struct stat& now) const;

    /** Seconds a folder must have been left alone before its listing is trusted. */
    static constexpr std::int64_t kSettledSeconds = 2;

private:
    struct Stamp
    {
        std::uint64_t device = 0, inode = 0;
        std::int64_t modified = 0, modifiedNanos = 0, changed = 0, changedNanos = 0;
        bool operator== (const Stamp& other) const;
    };

    struct Listing
    {
        std::vector<Entry> entries; // directory order
        std::vector<std::string_view> sorted; // the same names, sorted, for lookups
        Stamp stamp;
        bool reusable = false;
    };

    static Stamp stampOf (const struct stat& status);
    static Listing list (const std::string& folder);

    std::unordered_map<std::string, Listing> mListings;
    std::string_view mCurrentFolder;
    const Listing* mCurrent = nullptr;
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
