#pragma once

#include <cstdint>
#include <string>

namespace Quorvel
{
namespace UpdateManager
{
/** The ".confirm" file beside a finished download: a JSON object recording the
    verified file's size, MD5 and real extension, so that a later run knows the
    file on disk is complete without downloading it again. */
class ConfirmFile
{
public:
    /** Writes {"size", "checksum", "extension"} in that order, one member per
        line indented by four blanks, every value a JSON string, creating or
        replacing the file. False (with a logged error) when it cannot be
        written. */
    static bool Write (const std::string& path, std::uint64_t size, const std::string& checksum,
                       const std::string& extension);

    /** The recorded "size" (a JSON string or number holding a whole decimal
        integer); 0 when the file cannot be opened or parsed (logged as an
        error) or the member is missing or not an integer. */
    static std::int64_t ReadSize (const std::string& path);

    /** The recorded "extension"; empty when the file cannot be read or the
        member is missing. Silent. */
    static std::string ReadExtension (const std::string& path);

    /** text with JSON's escapes applied (quote, backslash, control characters). */
    static std::string Escape (const std::string& text);
};

} // namespace UpdateManager
} // namespace Quorvel
