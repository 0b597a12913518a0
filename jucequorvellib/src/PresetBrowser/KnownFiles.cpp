/*
 * Keeps a hash table from file path to stored texts, with entries numbered in order of insertion
 * and never removed. Records hold offsets into one shared text buffer instead of pointers, so the
 * buffer may move as it grows. Lookup and insertion share one probe, slotOf, which relies on a
 * power-of-two slot count and at least one free slot; insert keeps both true by growing the index
 * first.
 */
#include "PresetBrowser/KnownFiles.h"

#include <functional>
#include <limits>
#include <stdexcept>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace
{
// Must be a power of two: doubling keeps it one, and the probes wrap with size - 1 as a bit mask.
constexpr std::size_t kMinimumSlots = 16;

std::uint64_t hashOf (std::string_view text)
{
    return std::hash<std::string_view>{}(text);
}

/** The smallest power of two that keeps the index at most half full. */
std::size_t slotsFor (std::size_t count)
{
    std::size_t slots = kMinimumSlots;
    // For 8 entries 16 slots suffice; 9 need 18, so the result is 32.
    while (slots < count * 2)
        slots *= 2;
    return slots;
}
} // namespace

void KnownFiles::reserve (std::size_t count)
{
    mRecords.reserve (count);
    // Catalogued paths run to some tens of characters; a generous guess spares
    // most of the buffer's regrowth while loading.
    mTexts.reserve (count * 96);
    if (slotsFor (count) > mSlots.size())
        rebuildIndex (slotsFor (count));
}

std::uint32_t KnownFiles::append (std::string_view text)
{
    const auto offset = mTexts.size();
    // Offsets are stored in 32 bits, so text that would end beyond that range is refused before
    // anything is appended.
    if (offset + text.size() > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error ("known files: too much text");
    mTexts.append (text.data(), text.size());
    return static_cast<std::uint32_t> (offset);
}

std::string_view KnownFiles::text (std::uint32_t offset, std::uint32_t length) const
{
    return std::string_view (mTexts.data() + offset, length);
}

// The view points into the shared buffer, so a later insert may invalidate it.
std::string_view KnownFiles::timeLastSave (std::size_t entry) const
{
    const auto& record = mRecords[entry];
    return text (record.time, record.timeLength);
}

std::string_view KnownFiles::keyId (std::size_t entry) const
{
    const auto& record = mRecords[entry];
    return text (record.key, record.keyLength);
}

// Gives the slot holding path, or the free slot where it belongs. The index must not be empty, and
// the loop ends only because a free slot exists.
std::size_t KnownFiles::slotOf (std::string_view path, std::uint64_t hash) const
{
    const std::size_t mask = mSlots.size() - 1;
    for (std::size_t slot = static_cast<std::size_t> (hash) & mask;; slot = (slot + 1) & mask)
    {
        const std::uint32_t occupant = mSlots[slot];
        if (occupant == 0)
            return slot;
        const auto& record = mRecords[occupant - 1];
        // Comparing the full hashes first spares most text comparisons; the text still decides,
        // since different paths can share a hash.
        if (record.hash == hash && text (record.path, record.pathLength) == path)
            return slot;
    }
}

std::size_t KnownFiles::find (std::string_view path) const
{
    if (mSlots.empty())
        return npos;
    const std::uint32_t occupant = mSlots[slotOf (path, hashOf (path))];
    return occupant == 0 ? npos : occupant - 1;
}

void KnownFiles::insert (std::string_view path, std::string_view timeLastSave, std::string_view keyId, bool seen)
{
    // Growing comes before the probe, because a rebuild moves entries to other slots and would
    // make a slot found earlier wrong.
    if ((mRecords.size() + 1) * 2 > mSlots.size())
        rebuildIndex (slotsFor (mRecords.size() + 1));

    const std::uint64_t hash = hashOf (path);
    const std::size_t slot = slotOf (path, hash);
    Record* record = nullptr;
    if (mSlots[slot] != 0)
    {
        // A known path keeps its entry number and path text; only time, key and seen are replaced
        // below.
        record = &mRecords[mSlots[slot] - 1];
    }
    else
    {
        if (mRecords.size() >= std::numeric_limits<std::uint32_t>::max())
            throw std::length_error ("known files: too many entries");
        record = &mRecords.emplace_back();
        record->path = append (path);
        record->pathLength = static_cast<std::uint32_t> (path.size());
        record->hash = hash;
        // The size after the new record was added is its number plus one, which leaves 0 to mean a
        // free slot.
        mSlots[slot] = static_cast<std::uint32_t> (mRecords.size());
    }
    // On replacement the new texts go at the end of the buffer, and the old ones stay there
    // unreferenced.
    record->time = append (timeLastSave);
    record->timeLength = static_cast<std::uint32_t> (timeLastSave.size());
    record->key = append (keyId);
    record->keyLength = static_cast<std::uint32_t> (keyId.size());
    record->seen = seen;
}

void KnownFiles::rebuildIndex (std::size_t capacity)
{
    mSlots.assign (capacity, 0);
    const std::size_t mask = capacity - 1;
    for (std::size_t i = 0; i < mRecords.size(); ++i)
    {
        // The stored hash saves rehashing the path, and paths are distinct, so the first free slot
        // will do without comparing texts.
        std::size_t slot = static_cast<std::size_t> (mRecords[i].hash) & mask;
        while (mSlots[slot] != 0)
            slot = (slot + 1) & mask;
        mSlots[slot] = static_cast<std::uint32_t> (i + 1);
    }
}

std::uint64_t KnownFiles::parseTime (std::string_view text)
{
    // Plain digits are what the fill writes; anything else takes the standard
    // library's reading, with its leniency and its exceptions.
    constexpr std::size_t kSafeDigits = std::numeric_limits<std::uint64_t>::digits10;
    // Any 19-digit number fits in 64 bits, so the loop needs no overflow check; 20 digits may not
    // fit and go to stoull.
    if (! text.empty() && text.size() <= kSafeDigits)
    {
        std::uint64_t value = 0;
        bool digits = true;
        for (const char c : text)
        {
            if (c < '0' || c > '9')
            {
                digits = false;
                break;
            }
            value = value * 10 + static_cast<std::uint64_t> (c - '0');
        }
        if (digits)
            return value;
    }
    // Empty text ends here and throws std::invalid_argument, while "12x" reads as 12.
    return std::stoull (std::string (text));
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
