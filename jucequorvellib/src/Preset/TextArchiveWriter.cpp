#include "jucequorvellib/src/Preset/TextArchiveWriter.h"

#include "jucequorvellib/src/Preset/TextArchiveFormat.h"

#include <boost/archive/archive_exception.hpp>

#include <cassert>
#include <charconv>

namespace Quorvel
{
namespace JuceQuorvelLib
{
TextArchiveWriter::TextArchiveWriter()
{
    mText.reserve (256);
    WriteString (kArchiveSignature);
    WriteUnsigned (kArchiveLibraryVersion);
}

void TextArchiveWriter::startToken()
{
    if (! mText.empty())
        mText.push_back (' ');
}

void TextArchiveWriter::WriteClassInfo (unsigned classKey, std::uint32_t classVersion)
{
    assert (classKey < 32);
    const std::uint32_t bit = 1u << classKey;
    if ((mClassesSeen & bit) != 0)
        return;

    mClassesSeen |= bit;
    WriteBool (false); // never tracked: nothing is written through a pointer
    WriteUnsigned (classVersion);
}

void TextArchiveWriter::WriteBool (bool value)
{
    startToken();
    mText.push_back (value ? '1' : '0');
}

void TextArchiveWriter::WriteInt (std::int64_t value)
{
    char buffer[24];
    const auto result = std::to_chars (buffer, buffer + sizeof (buffer), value);
    startToken();
    mText.append (buffer, result.ptr);
}

void TextArchiveWriter::WriteUnsigned (std::uint64_t value)
{
    char buffer[24];
    const auto result = std::to_chars (buffer, buffer + sizeof (buffer), value);
    startToken();
    mText.append (buffer, result.ptr);
}

void TextArchiveWriter::WriteFloat (float value)
{
    // Same text as a classic-locale stream at precision 8 in the default notation.
    char buffer[40];
    const auto result = std::to_chars (buffer, buffer + sizeof (buffer), value, std::chars_format::general,
                                       kFloatSignificantDigits);
    startToken();
    mText.append (buffer, result.ptr);
}

void TextArchiveWriter::WriteString (const std::string& value)
{
    WriteUnsigned (value.size());
    mText.push_back (' ');
    mText.append (value);
}

void TextArchiveWriter::FinishTo (std::ostream& out)
{
    using boost::archive::archive_exception;

    if (! out)
        throw archive_exception (archive_exception::output_stream_error);

    mText.push_back ('\n');
    out.write (mText.data(), static_cast<std::streamsize> (mText.size()));
    out.flush();
    mText.pop_back();

    if (! out)
        throw archive_exception (archive_exception::output_stream_error);
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
