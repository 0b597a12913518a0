#include "jucequorvellib/src/Preset/TextArchiveReader.h"

#include "jucequorvellib/src/Preset/TextArchiveFormat.h"

#include <boost/archive/archive_exception.hpp>

#include <algorithm>
#include <cassert>
#include <charconv>
#include <cstring>
#include <limits>
#include <type_traits>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace
{
using boost::archive::archive_exception;

constexpr std::size_t kMaxNumberLength = 64;

// Strings are read in slices, so a forged length costs no more memory than
// the bytes that really follow it.
constexpr std::size_t kStringSliceSize = 64 * 1024;

bool isSpace (int c) noexcept
{
    return c == ' ' || c == '\n' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

bool isDigit (int c) noexcept { return c >= '0' && c <= '9'; }
} // namespace

TextArchiveReader::TextArchiveReader (std::istream& in)
    : mBuffer (in.fail() ? nullptr : in.rdbuf())
{
}

void TextArchiveReader::fail() const
{
    throw archive_exception (archive_exception::input_stream_error);
}

int TextArchiveReader::peekAfterWhiteSpace()
{
    if (mBuffer == nullptr)
        fail();

    int c = mBuffer->sgetc();
    while (c != std::char_traits<char>::eof() && isSpace (c))
        c = mBuffer->snextc();
    return c;
}

std::size_t TextArchiveReader::collectSignedDigits (char* buffer, std::size_t capacity)
{
    std::size_t length = 0;
    int c = peekAfterWhiteSpace();
    if (c == '-' || c == '+')
    {
        buffer[length++] = static_cast<char> (c);
        c = mBuffer->snextc();
    }
    while (isDigit (c))
    {
        if (length == capacity)
            fail();
        buffer[length++] = static_cast<char> (c);
        c = mBuffer->snextc();
    }
    return length;
}

namespace
{
template <class Int>
Int parseInteger (const char* text, std::size_t length, bool& ok)
{
    const char* first = text;
    const char* last = text + length;
    if (first != last && *first == '+')
        ++first;
    if (std::is_unsigned_v<Int> && first != last && *first == '-')
    {
        ok = false;
        return 0;
    }

    Int value{};
    const auto result = std::from_chars (first, last, value);
    ok = result.ec == std::errc() && result.ptr == last && first != last;
    return value;
}
} // namespace

template <class Int>
Int TextArchiveReader::readInteger()
{
    char text[kMaxNumberLength];
    const std::size_t length = collectSignedDigits (text, sizeof (text));
    bool ok = false;
    const auto value = parseInteger<Int> (text, length, ok);
    if (! ok)
        fail();
    return value;
}

std::int32_t TextArchiveReader::ReadInt32()
{
    return readInteger<std::int32_t>();
}

std::uint32_t TextArchiveReader::ReadUInt32()
{
    return readInteger<std::uint32_t>();
}

std::uint64_t TextArchiveReader::ReadUInt64()
{
    return readInteger<std::uint64_t>();
}

std::uint8_t TextArchiveReader::ReadUInt8()
{
    return static_cast<std::uint8_t> (readInteger<std::uint16_t>());
}

bool TextArchiveReader::ReadBool()
{
    const auto value = readInteger<std::int64_t>();
    if (value != 0 && value != 1)
        fail();
    return value == 1;
}

float TextArchiveReader::ReadFloat()
{
    char text[kMaxNumberLength];
    std::size_t length = 0;
    auto take = [&] (int c)
    {
        if (length == sizeof (text))
            fail();
        text[length++] = static_cast<char> (c);
        return mBuffer->snextc();
    };

    int c = peekAfterWhiteSpace();
    if (c == '-' || c == '+')
        c = take (c);
    while (isDigit (c))
        c = take (c);
    if (c == '.')
    {
        c = take (c);
        while (isDigit (c))
            c = take (c);
    }
    if (c == 'e' || c == 'E')
    {
        c = take (c);
        if (c == '-' || c == '+')
            c = take (c);
        while (isDigit (c))
            c = take (c);
    }

    const char* first = text;
    const char* last = text + length;
    if (first != last && *first == '+')
        ++first;

    float value = 0.0f;
    const auto result = std::from_chars (first, last, value, std::chars_format::general);
    if (first == last || result.ec != std::errc() || result.ptr != last)
        fail();
    return value;
}

void TextArchiveReader::ReadString (std::string& value)
{
    const std::uint64_t length = ReadUInt64();

    // The one separator after the length; an empty string may end the input.
    const int separator = mBuffer->sbumpc();
    value.clear();
    if (length == 0)
        return;
    if (separator == std::char_traits<char>::eof())
        fail();

    std::uint64_t remaining = length;
    while (remaining > 0)
    {
        const std::size_t slice = static_cast<std::size_t> (std::min<std::uint64_t> (remaining, kStringSliceSize));
        const std::size_t before = value.size();
        value.resize (before + slice);
        const auto got = mBuffer->sgetn (value.data() + before, static_cast<std::streamsize> (slice));
        if (got != static_cast<std::streamsize> (slice))
            fail();
        remaining -= slice;
    }
}

std::string TextArchiveReader::ReadString()
{
    std::string value;
    ReadString (value);
    return value;
}

void TextArchiveReader::ReadHeader()
{
    const std::size_t signatureLength = std::strlen (kArchiveSignature);
    const std::uint64_t length = ReadUInt64();
    if (length != signatureLength)
        throw archive_exception (archive_exception::invalid_signature);

    if (mBuffer->sbumpc() == std::char_traits<char>::eof())
        fail();
    char signature[32];
    if (mBuffer->sgetn (signature, static_cast<std::streamsize> (signatureLength))
        != static_cast<std::streamsize> (signatureLength))
        fail();
    if (std::memcmp (signature, kArchiveSignature, signatureLength) != 0)
        throw archive_exception (archive_exception::invalid_signature);

    const std::uint32_t version = ReadUInt32();
    if (version > kArchiveLibraryVersion)
        throw archive_exception (archive_exception::unsupported_version);
    mLibraryVersion = static_cast<std::uint16_t> (version);
}

std::uint32_t TextArchiveReader::ReadClassInfo (unsigned classKey)
{
    assert (classKey < 32);
    const std::uint32_t bit = 1u << classKey;
    if ((mClassesSeen & bit) == 0)
    {
        ReadBool(); // tracking flag: nothing here is ever tracked
        mClassVersions[classKey] = ReadUInt32();
        mClassesSeen |= bit;
    }
    return mClassVersions[classKey];
}

std::uint64_t TextArchiveReader::ReadCollectionSize()
{
    const std::uint64_t count = ReadUInt64();
    if (mLibraryVersion >= kFirstLibraryVersionWithItemVersion)
        ReadUInt32();
    return count;
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
