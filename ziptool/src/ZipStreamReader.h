#pragma once

#include <cstdint>
#include <streambuf>
#include <string>

namespace Quorvel::zip::detail
{
/** Reads the little-endian fields of an archive straight from a stream buffer,
    never trusting a size it reads: every read is checked against the bytes the
    stream really holds, so a truncated or lying archive ends in a CException
    instead of a huge allocation or a read past the end.

    Positions are absolute, counted from the start of the stream. The stream's
    own state flags are never touched; only the buffer's position moves. When
    the buffer cannot tell its size, reads still stop at its real end and never
    allocate more than they have actually read. */
class ZipStreamReader
{
public:
    /** Starts reading at the buffer's current position; buffer may be null. */
    explicit ZipStreamReader (std::streambuf* buffer);

    /** True when the buffer could tell both its position and its end. */
    bool hasKnownSize() const noexcept { return mSizeKnown; }

    /** The stream's length in bytes (0 when unknown). */
    std::uint64_t getSize() const noexcept { return mSize; }

    /** The reading position, from the start of the stream. */
    std::uint64_t getPosition() const noexcept { return mPosition; }

    /** True when at least count bytes follow the reading position (always
        true when the size is unknown: the reads themselves find the end). */
    bool hasBytesLeft (std::uint64_t count) const noexcept;

    /** Moves to an absolute position; false when it lies past the end or the
        buffer refuses. */
    bool seekTo (std::uint64_t position);

    /** Reads a 32-bit value when four bytes are left; false otherwise. */
    bool tryReadUInt32 (std::uint32_t& value);

    /** Each read below throws a CException naming what was being read when the
        stream ends before it is complete. */
    std::uint16_t readUInt16 (const char* what);
    std::uint32_t readUInt32 (const char* what);
    std::string readBytes (std::uint64_t count, const char* what);
    void skip (std::uint64_t count, const char* what);

    /** Throws the truncation error unless count bytes follow the position. */
    void require (std::uint64_t count, const char* what) const;

private:
    [[noreturn]] void throwTruncated (const char* what) const;
    void readExactly (char* destination, std::uint64_t count, const char* what);

    std::streambuf* mBuffer;
    std::uint64_t mPosition = 0;
    std::uint64_t mSize = 0;
    bool mSizeKnown = false;

    ZipStreamReader (const ZipStreamReader&) = delete;
    ZipStreamReader& operator= (const ZipStreamReader&) = delete;
};

} // namespace Quorvel::zip::detail
