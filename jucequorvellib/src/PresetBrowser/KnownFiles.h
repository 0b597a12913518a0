#pragma once

#include "PresetBrowser/FolderListings.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** What the catalogue fill knows of the catalogued files: for each stored
    file path, its stored last-save time and row key (both as stored text) and
    whether this fill has met the file already.

    A rescan looks every preset file up here, so the table is laid out for that:
    the texts of all entries share one buffer and the index is an open-addressed
    array of entry numbers, so that loading tens of thousands of rows costs no
    allocation per row and a lookup touches two or three cache lines. */
class KnownFiles
{
public:
    static constexpr std::size_t npos = static_cast<std::size_t> (-1);

    KnownFiles() = default;

    /** Room for count entries without growing the index. */
    void reserve (std::size_t count);

    /** Adds path, or replaces what is stored for it. */
    void insert (std::string_view path, std::string_view timeLastSave, std::string_view keyId, bool seen);

    /** The number of path's entry, or npos. */
    std::size_t find (std::string_view path) const;

    std::size_t size() const { return mRecords.size(); }

    std::string_view timeLastSave (std::size_t entry) const;
    std::string_view keyId (std::size_t entry) const;
    bool seen (std::size_t entry) const { return mRecords[entry].seen; }
    void setSeen (std::size_t entry) { mRecords[entry].seen = true; }

    /** A stored time read as an unsigned decimal number, as std::stoull reads it:
        throws std::invalid_argument or std::out_of_range for a text that is not one. */
    static std::uint64_t parseTime (std::string_view text);

    /** The folders listed by this fill's check for gone files, for its scan. */
    FolderListings& listings() { return mListings; }

private:
    struct Record
    {
        std::uint32_t path = 0, pathLength = 0;
        std::uint32_t time = 0, timeLength = 0;
        std::uint32_t key = 0, keyLength = 0;
        std::uint64_t hash = 0;
        bool seen = false;
    };

    std::uint32_t append (std::string_view text);
    std::string_view text (std::uint32_t offset, std::uint32_t length) const;
    std::size_t slotOf (std::string_view path, std::uint64_t hash) const;
    void rebuildIndex (std::size_t capacity);

    std::string mTexts;
    std::vector<Record> mRecords;
    std::vector<std::uint32_t> mSlots; // record number + 1; 0 is free
    FolderListings mListings;
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
