/*
 * Reads little-endian integers and byte runs straight from a stream buffer, so no stream state
 * flags change. The constructor tries to measure the buffer; later reads check their count against
 * that size first, or, when it is unknown, notice the end by a short read. seekTo and
 * tryReadUInt32 report failure as false, the other reads throw. mPosition mirrors the buffer's own
 * position, so nothing else may move the buffer between calls.
 */
#include "ZipStreamReader.h"

#include "ZipErrors.h"

#include <algorithm>
#include <ios>

namespace Quorvel::zip::detail
{
namespace
{
// Reads of unknown length grow in steps of this size, so a stream without a
// known end never makes us allocate more than it has actually delivered.
constexpr std::uint64_t kChunkSize = 64 * 1024;
} // namespace

ZipStreamReader::ZipStreamReader (std::streambuf* buffer)
    : mBuffer (buffer)
{
    if (mBuffer == nullptr)
        return;

    const auto current = mBuffer->pubseekoff (0, std::ios_base::cur, std::ios_base::in);
    if (current < 0)
        return;
    mPosition = static_cast<std::uint64_t> (current);

    // Measuring moves the buffer to its end, so it must return to current; the size counts as
    // known only if both moves succeed.
    const auto end = mBuffer->pubseekoff (0, std::ios_base::end, std::ios_base::in);
    const auto back = mBuffer->pubseekpos (current, std::ios_base::in);
    if (end < 0 || back != current || end < current)
        return;

    mSize = static_cast<std::uint64_t> (end);
    mSizeKnown = true;
}

bool ZipStreamReader::hasBytesLeft (std::uint64_t count) const noexcept
{
    // Subtracts because mPosition + count could wrap: at position 90 of 100, 10 passes and 11
    // fails. An unknown size passes any count.
    return ! mSizeKnown || (mPosition <= mSize && count <= mSize - mPosition);
}

bool ZipStreamReader::seekTo (std::uint64_t position)
{
    if (mBuffer == nullptr || (mSizeKnown && position > mSize))
        return false;

    // A position beyond the signed range turns negative here and is refused.
    const auto target = static_cast<std::streamoff> (position);
    if (target < 0 || mBuffer->pubseekpos (target, std::ios_base::in) != target)
        return false;

    mPosition = position;
    return true;
}

bool ZipStreamReader::tryReadUInt32 (std::uint32_t& value)
{
    if (mBuffer == nullptr || ! hasBytesLeft (4))
        return false;

    unsigned char bytes[4];
    const auto got = mBuffer->sgetn (reinterpret_cast<char*> (bytes), 4);
    // A partial read still advances the position, so a truncation message gives the offset where
    // the bytes ran out.
    mPosition += static_cast<std::uint64_t> (std::max<std::streamsize> (got, 0));
    if (got != 4)
        return false;

    // Lowest byte first: 50 4B 03 04 gives 0x04034B50.
    value = static_cast<std::uint32_t> (bytes[0]) | (static_cast<std::uint32_t> (bytes[1]) << 8)
        | (static_cast<std::uint32_t> (bytes[2]) << 16) | (static_cast<std::uint32_t> (bytes[3]) << 24);
    return true;
}

std::uint16_t ZipStreamReader::readUInt16 (const char* what)
{
    unsigned char bytes[2];
    readExactly (reinterpret_cast<char*> (bytes), 2, what);
    return static_cast<std::uint16_t> (bytes[0] | (bytes[1] << 8));
}

std::uint32_t ZipStreamReader::readUInt32 (const char* what)
{
    std::uint32_t value = 0;
    if (! tryReadUInt32 (value))
        throwTruncated (what);
    return value;
}

std::string ZipStreamReader::readBytes (std::uint64_t count, const char* what)
{
    // Must precede the resize: with a known size, an oversized count throws before memory is
    // allocated for it.
    require (count, what);

    std::string bytes;
    if (mSizeKnown)
    {
        // The stream holds these bytes: one block, one allocation.
        bytes.resize (static_cast<std::size_t> (count));
        readExactly (bytes.data(), count, what);
        return bytes;
    }

    while (bytes.size() < count)
    {
        // For 150000 bytes the steps are 65536, 65536 and 18928.
        const auto step = std::min<std::uint64_t> (kChunkSize, count - bytes.size());
        const auto done = bytes.size();
        bytes.resize (static_cast<std::size_t> (done + step));
        readExactly (bytes.data() + done, step, what);
    }
    return bytes;
}

void ZipStreamReader::skip (std::uint64_t count, const char* what)
{
    require (count, what);
    if (mSizeKnown)
    {
        // The sum cannot wrap, since require has just bounded it by mSize.
        if (! seekTo (mPosition + count))
            throwTruncated (what);
        return;
    }

    char scratch[512];
    while (count > 0)
    {
        // Reading and discarding, unlike seeking, reveals an end that was not known beforehand.
        const auto step = std::min<std::uint64_t> (sizeof (scratch), count);
        readExactly (scratch, step, what);
        count -= step;
    }
}

void ZipStreamReader::require (std::uint64_t count, const char* what) const
{
    if (mBuffer == nullptr || ! hasBytesLeft (count))
        throwTruncated (what);
}

void ZipStreamReader::readExactly (char* destination, std::uint64_t count, const char* what)
{
    // Also rejects a null buffer before it is dereferenced below.
    require (count, what);
    const auto got = mBuffer->sgetn (destination, static_cast<std::streamsize> (count));
    mPosition += static_cast<std::uint64_t> (std::max<std::streamsize> (got, 0));
    if (got < 0 || static_cast<std::uint64_t> (got) != count)
        throwTruncated (what);
}

void ZipStreamReader::throwTruncated (const char* what) const
{
    fail (std::string ("incorrect file format, the zip file ends inside ") + what + " at offset "
              + std::to_string (mPosition),
          kLineTruncated);
}

} // namespace Quorvel::zip::detail
