#pragma once

#include <array>
#include <cstdint>
#include <istream>
#include <string>

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** Reads the text form of a serialization archive (library version 10 and older)
    straight from a stream's buffer, leaving the stream's own state flags alone.

    Archives come from disk, from hosts and from imported files, so every read is
    checked: a missing, malformed or out-of-range token, or a string longer than the
    input still holds, throws boost::archive::archive_exception (input_stream_error);
    a wrong signature throws invalid_signature and a newer library version
    unsupported_version. Memory grows only with the bytes actually read. */
class TextArchiveReader
{
public:
    /** Reads from in's buffer; a stream without a buffer fails at the first read. */
    explicit TextArchiveReader (std::istream& in);

    /** Reads and checks the signature and the library version. */
    void ReadHeader();

    /** The library version read by ReadHeader(). */
    std::uint16_t GetLibraryVersion() const noexcept { return mLibraryVersion; }

    /** Reads the tracking flag and the class version of the class named by key
        (0..31) the first time it occurs; answers the class version, also later. */
    std::uint32_t ReadClassInfo (unsigned classKey);

    /** Reads a collection's element count and, from library version 4 on, its item version. */
    std::uint64_t ReadCollectionSize();

    /** 0 or 1; any other number is an input error. */
    bool ReadBool();

    /** Decimal numbers after optional white space; out of range is an input error. */
    std::int32_t ReadInt32();
    std::uint32_t ReadUInt32();
    std::uint64_t ReadUInt64();

    /** Read as an unsigned 16-bit number and truncated to 8 bits. */
    std::uint8_t ReadUInt8();

    /** A decimal or exponent-form number in the classic locale; "nan" and "inf" are refused. */
    float ReadFloat();

    /** The length, exactly one separator character, then exactly length bytes. */
    void ReadString (std::string& value);
    std::string ReadString();

private:
    int peekAfterWhiteSpace();
    std::size_t collectSignedDigits (char* buffer, std::size_t capacity);
    /** The next integer, which must be whole and fit Int; fails otherwise. */
    template <class Int>
    Int readInteger();
    [[noreturn]] void fail() const;

    std::streambuf* mBuffer;
    std::uint16_t mLibraryVersion = kDefaultLibraryVersion;
    std::uint32_t mClassesSeen = 0;
    std::array<std::uint32_t, 32> mClassVersions{};

    static constexpr std::uint16_t kDefaultLibraryVersion = 10;

    TextArchiveReader (const TextArchiveReader&) = delete;
    TextArchiveReader& operator= (const TextArchiveReader&) = delete;
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
