#pragma once

#include <cstdint>
#include <ostream>
#include <string>

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** Writes the text form of a serialization archive of library version 10, the
    form every stored preset, side file and plug-in state uses.

    Tokens go into a buffer, each one after a single blank, and the whole text is
    handed to the stream by FinishTo(). Numbers are written in the classic locale
    whatever the process locale is, and floats with 8 significant digits in the
    general format, so that the bytes never depend on the machine or the host.

    Class information (tracking flag 0 and the class version) is written only the
    first time a class occurs in one archive; callers name classes by a small key. */
class TextArchiveWriter
{
public:
    /** Starts an archive: the signature and the library version. */
    TextArchiveWriter();

    /** Writes the tracking flag and the class version of the class named by key
        (0..31) if it has not occurred yet in this archive; otherwise nothing. */
    void WriteClassInfo (unsigned classKey, std::uint32_t classVersion);

    /** 0 or 1. */
    void WriteBool (bool value);

    /** Decimal, "-" for negatives, no grouping. */
    void WriteInt (std::int64_t value);
    void WriteUnsigned (std::uint64_t value);

    /** 8 significant digits, general format, classic locale ("0.5", "9.9999997e-06");
        NaN and infinities come out as "nan" and "inf", which no reader accepts. */
    void WriteFloat (float value);

    /** The length in bytes, one blank, then the bytes exactly as they are. */
    void WriteString (const std::string& value);

    /** The text written so far, without the final line feed. */
    const std::string& GetText() const noexcept { return mText; }

    /** Appends the final line feed, writes the text to out and flushes it.
        Throws boost::archive::archive_exception (output_stream_error) when the
        stream was already failed or fails while writing. */
    void FinishTo (std::ostream& out);

private:
    void startToken();

    std::string mText;
    std::uint32_t mClassesSeen = 0;

    TextArchiveWriter (const TextArchiveWriter&) = delete;
    TextArchiveWriter& operator= (const TextArchiveWriter&) = delete;
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
