/*
 * Stores and reads back the small JSON record of a finished download. Write builds the text by
 * hand, with Escape protecting the two free texts, while the readers go through JsonReader. Since
 * the size is written as a string, ReadSize converts it with its own strict integer parser.
 * Failures become return values: false, 0 or an empty text.
 */
#include "install/ConfirmFile.h"

#include "resources/JsonReader.h"

#include "CLog.h"

#include <cstdio>
#include <fstream>
#include <limits>

namespace Quorvel
{
namespace UpdateManager
{
namespace
{
constexpr const char* kCategory = "update_manager";

// Accepts an optional minus and decimal digits, nothing else: blanks, a plus sign or "12a" fail.
// value is assigned only on success.
bool readInteger (const std::string& text, std::int64_t& value)
{
    std::size_t i = 0;
    const bool negative = ! text.empty() && text[0] == '-';
    if (negative)
        ++i;
    // Rejects both the empty text and a lone "-".
    if (i == text.size())
        return false;

    std::uint64_t magnitude = 0;
    // The negative range reaches one further than the positive one, so its limit is larger by 1.
    const std::uint64_t limit = negative ? std::uint64_t (std::numeric_limits<std::int64_t>::max()) + 1
                                         : std::uint64_t (std::numeric_limits<std::int64_t>::max());
    for (; i < text.size(); ++i)
    {
        const char c = text[i];
        if (c < '0' || c > '9')
            return false;
        const auto digit = static_cast<std::uint64_t> (c - '0');
        // Tests before multiplying, so the magnitude cannot overflow. For the positive limit
        // 9223372036854775807 and a magnitude of 922337203685477580, a final digit 7 still fits
        // and 8 is refused.
        if (magnitude > (limit - digit) / 10)
            return false;
        magnitude = magnitude * 10 + digit;
    }
    // Subtracting in unsigned arithmetic wraps instead of overflowing, so even the lowest 64-bit
    // value, whose magnitude has no positive signed counterpart, is reached.
    value = negative ? static_cast<std::int64_t> (0 - magnitude) : static_cast<std::int64_t> (magnitude);
    return true;
}
} // namespace

std::string ConfirmFile::Escape (const std::string& text)
{
    std::string escaped;
    escaped.reserve (text.size());
    for (const char c : text)
    {
        switch (c)
        {
            case '"':
                escaped += "\\\"";
                break;
            case '\\':
                escaped += "\\\\";
                break;
            case '\n':
                escaped += "\\n";
                break;
            case '\r':
                escaped += "\\r";
                break;
            case '\t':
                escaped += "\\t";
                break;
            default:
                // The cast matters where char is signed: bytes from 0x80 up, as in UTF-8 text,
                // would be negative and be taken for control characters. With it they are copied
                // unchanged.
                if (static_cast<unsigned char> (c) < 0x20)
                {
                    char code[8];
                    std::snprintf (code, sizeof (code), "\\u%04x", static_cast<unsigned> (c));
                    escaped += code;
                }
                else
                {
                    escaped += c;
                }
        }
    }
    return escaped;
}

bool ConfirmFile::Write (const std::string& path, std::uint64_t size, const std::string& checksum,
                         const std::string& extension)
{
    const std::string text = "{\n    \"size\": \"" + std::to_string (size) + "\",\n    \"checksum\": \""
        + Escape (checksum) + "\",\n    \"extension\": \"" + Escape (extension) + "\"\n}\n";

    std::ofstream file (path, std::ios::binary | std::ios::trunc);
    file << text;
    // Closing flushes the buffered text, so a full disk may show only now; the stream is tested
    // afterwards for that reason.
    file.close();
    if (! file)
    {
        logger().buildLog (kCategory, eLogError, "Failed to write confirm file ", path);
        return false;
    }
    return true;
}

std::int64_t ConfirmFile::ReadSize (const std::string& path)
{
    {
        std::ifstream probe (path, std::ios::binary);
        if (! probe)
        {
            logger().buildLog (kCategory, eLogError, "Error reading confirm file ", path);
            return 0;
        }
    }

    boost::property_tree::ptree tree;
    try
    {
        JsonReader::ParseFile (path, tree);
    }
    catch (const std::exception& error)
    {
        logger().buildLog (kCategory, eLogError, "Error reading confirm file ", path, "(", error.what(), ")");
        return 0;
    }

    std::int64_t size = 0;
    const auto text = tree.get_optional<std::string> ("size");
    // Since 0 also stands for failure, a caller cannot tell a recorded size of 0 from an unusable
    // record.
    return text && readInteger (*text, size) ? size : 0;
}

std::string ConfirmFile::ReadExtension (const std::string& path)
{
    try
    {
        boost::property_tree::ptree tree;
        JsonReader::ParseFile (path, tree);
        return tree.get<std::string> ("extension", std::string());
    }
    catch (const std::exception&)
    {
        return {};
    }
}

} // namespace UpdateManager
} // namespace Quorvel
