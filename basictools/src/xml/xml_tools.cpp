#include "xml/xml_tools.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "files/AtomicFileWriter.h"
#include "xml/XmlPrinter.h"

namespace Quorvel
{
namespace
{
// The place our own failures are reported from, whatever file or line they are
// compiled at: messages and tests rely on these texts.
const char* const kSourceName = "basictools/xml_tools";
constexpr int kInvalidBoolLine = 137;
constexpr int kMissingBoolAttributeLine = 143;
constexpr int kMissingBoolConstantAttributeLine = 151;
constexpr int kMandatoryAttributeLine = 163;

// rapidxml parses nested elements recursively, so a file of a few hundred
// thousand opening tags would overflow the stack of whichever thread reads it.
// Our files nest a few dozen levels deep; anything beyond this is refused.
constexpr int kMaxElementDepth = 512;

std::size_t skipPast (const std::string& text, std::size_t from, const char* terminator)
{
    const auto found = text.find (terminator, from);
    return found == std::string::npos ? text.size() : found + std::char_traits<char>::length (terminator);
}

template <std::size_t N>
bool startsWith (const std::string& text, std::size_t at, const char (&literal)[N])
{
    return text.size() - at >= N - 1 && std::memcmp (text.data() + at, literal, N - 1) == 0;
}

/** The first position at or after from that holds c, or size; cached in next
    and searched again only once from has passed it. Positions only grow during
    one pass, so each byte is searched for c about once. */
std::size_t nextOf (const char* data, std::size_t size, std::size_t from, char c, std::size_t& next)
{
    if (next < from)
    {
        const auto* found = static_cast<const char*> (std::memchr (data + from, c, size - from));
        next = found == nullptr ? size : static_cast<std::size_t> (found - data);
    }
    return next;
}

/** Where the start tag whose name begins at from ends when its values are in
    double quotes, as the files we write have them: the first '>' after an even
    number of quotes, found sixteen bytes at a time. size when the tag holds a
    single quote before that '>', has a '>' inside a value, or ends within the
    last sixteen bytes: the careful walk reads those. A walk from quote to quote
    made two searches per value, and a tag holds a value every few bytes. */
std::size_t endOfDoubleQuotedStartTag (const char* data, std::size_t size, std::size_t from) noexcept
{
#if defined(__SSE2__)
    unsigned insideValue = 0;
    for (std::size_t i = from; i + 16 <= size; i += 16)
    {
        const __m128i bytes = _mm_loadu_si128 (reinterpret_cast<const __m128i*> (data + i));
        const auto maskOf = [&bytes] (char c)
        { return static_cast<unsigned> (_mm_movemask_epi8 (_mm_cmpeq_epi8 (bytes, _mm_set1_epi8 (c)))); };
        const unsigned ends = maskOf ('>');
        const unsigned quotes = maskOf ('"');
        const unsigned before = ends != 0 ? (ends & (0u - ends)) - 1u : 0xFFFFu;
        if ((maskOf ('\'') & before) != 0)
            return size;
        if (ends != 0)
        {
            const unsigned inside = insideValue ^ static_cast<unsigned> (__builtin_parity (quotes & before));
            return inside == 0 ? i + static_cast<std::size_t> (__builtin_ctz (ends)) : size;
        }
        insideValue ^= static_cast<unsigned> (__builtin_parity (quotes));
    }
#else
    (void) data;
    (void) from;
#endif
    return size;
}

/** Where parsing would first go deeper than kMaxElementDepth, or null. Counts the
    start tags that are not closed yet, skipping comments, CDATA sections,
    declarations and quoted attribute values the way the parser does. One pass
    over the text before the parse, by memchr: the end of a start tag is the
    first '>' outside quotes. */
char* findExcessiveNesting (std::string& text)
{
    int depth = 0;
    std::size_t i = 0;
    const std::size_t size = text.size();
    const char* const data = text.data();

    // Cached positions of the next '>', '"' and '\'' (size when there is none);
    // 0 is stale, since a start tag's search begins after its '<'.
    std::size_t nextClose = 0, nextDouble = 0, nextSingle = 0;

    while (i < size)
    {
        const auto* open = static_cast<const char*> (std::memchr (data + i, '<', size - i));
        if (open == nullptr)
            break;
        i = static_cast<std::size_t> (open - data);
        const std::size_t tagStart = i;
        const char next = i + 1 < size ? data[i + 1] : '\0';

        if (next == '!' && startsWith (text, i, "<!--"))
            i = skipPast (text, i + 4, "-->");
        else if (next == '!' && startsWith (text, i, "<![CDATA["))
            i = skipPast (text, i + 9, "]]>");
        else if (next == '?')
            i = skipPast (text, i + 2, "?>");
        else if (next == '!')
            i = skipPast (text, i + 2, ">");
        else if (next == '/')
        {
            depth = depth > 0 ? depth - 1 : 0;
            i = skipPast (text, i + 2, ">");
        }
        else
        {
            // A start tag: its end is the first '>' outside quoted values. The
            // character before that end tells an empty element ("/>").
            char previous = 0;
            ++i;
            if (const std::size_t end = endOfDoubleQuotedStartTag (data, size, i); end < size)
            {
                previous = end > i ? data[end - 1] : 0;
                i = end;
            }
            else
            {
                for (;;)
                {
                    const std::size_t close = nextOf (data, size, i, '>', nextClose);
                    const std::size_t quote =
                        std::min (nextOf (data, size, i, '"', nextDouble), nextOf (data, size, i, '\'', nextSingle));
                    if (quote < close)
                    {
                        const auto* closing =
                            static_cast<const char*> (std::memchr (data + quote + 1, data[quote], size - quote - 1));
                        if (closing == nullptr)
                        {
                            previous = 0;
                            i = size;
                            break;
                        }
                        i = static_cast<std::size_t> (closing - data) + 1;
                        previous = *closing;
                        continue;
                    }
                    if (close > i)
                        previous = data[close - 1];
                    i = close;
                    break;
                }
            }
            if (previous != '/' && ++depth > kMaxElementDepth)
                return &text[tagStart];
            ++i;
        }
    }
    return nullptr;
}

/** Appends the file's bytes to buffer without its line feeds. False when it does not open. */
bool appendFileWithoutLineEnds (const std::string& path, std::string& buffer)
{
    std::FILE* file = std::fopen (path.c_str(), "r");
    if (file == nullptr)
        return false;

    // Room for the whole file at once; the line ends are cut out run by run.
    struct stat info
    {
    };
    if (::fstat (::fileno (file), &info) == 0 && info.st_size > 0)
        buffer.reserve (buffer.size() + static_cast<std::size_t> (info.st_size) + 1);

    char chunk[65536];
    std::size_t count = 0;
    while ((count = std::fread (chunk, 1, sizeof (chunk), file)) > 0)
    {
        const char* run = chunk;
        const char* const end = chunk + count;
        while (run < end)
        {
            const auto* lineEnd = static_cast<const char*> (std::memchr (run, '\n', static_cast<std::size_t> (end - run)));
            const char* const stop = lineEnd != nullptr ? lineEnd : end;
            buffer.append (run, static_cast<std::size_t> (stop - run));
            run = lineEnd != nullptr ? lineEnd + 1 : end;
        }
    }

    std::fclose (file);
    return true;
}

void parseInPlace (XmlDocument& document, std::string& buffer, bool full)
{
    if (char* where = findExcessiveNesting (buffer))
        throw rapidxml::parse_error ("elements nested too deeply", where);

    if (full)
        document.parse<rapidxml::parse_full> (&buffer[0]);
    else
        document.parse<rapidxml::parse_default> (&buffer[0]);
}

/** Appends text to buffer without its line feeds, as a file is read. */
void appendTextWithoutLineEnds (const std::string& text, std::string& buffer)
{
    buffer.reserve (buffer.size() + text.size() + 1);
    std::size_t run = 0;
    while (run < text.size())
    {
        const std::size_t lineEnd = text.find ('\n', run);
        const std::size_t stop = lineEnd == std::string::npos ? text.size() : lineEnd;
        buffer.append (text, run, stop - run);
        run = lineEnd == std::string::npos ? text.size() : lineEnd + 1;
    }
}

/** Parses what was read into buffer, reporting a malformed text in error. */
bool parseReadBuffer (const std::string& source, std::unique_ptr<XmlDocument>& document, std::string& buffer,
                      bool full, std::string& error)
{
    if (document == nullptr)
        document = std::make_unique<XmlDocument>();
    const char* const start = buffer.data();
    try
    {
        parseInPlace (*document, buffer, full);
    }
    catch (const rapidxml::parse_error& e)
    {
        error = "Error on parse file " + source + " : " + e.what();
        if (const char* where = e.where<char>(); where != nullptr && where >= start && where <= start + buffer.size())
            error += " at offset " + std::to_string (where - start);
        document->clear();
        return false;
    }
    return true;
}
} // namespace

//==============================================================================
bool ReadXml (const std::string& path, std::unique_ptr<XmlDocument>& document, std::string& buffer, bool full)
{
    if (! appendFileWithoutLineEnds (path, buffer) || buffer.empty())
        return false;

    if (document == nullptr)
        document = std::make_unique<XmlDocument>();
    parseInPlace (*document, buffer, full);
    return true;
}

bool ReadXml (const std::string& path, std::unique_ptr<XmlDocument>& document, std::string& buffer, bool full,
              std::string& error)
{
    error.clear();
    if (! appendFileWithoutLineEnds (path, buffer))
    {
        error = "Cannot open file " + path;
        return false;
    }
    if (buffer.empty())
    {
        error = "Empty file " + path;
        return false;
    }
    return parseReadBuffer (path, document, buffer, full, error);
}

void ParseXmlInPlace (XmlDocument& document, std::string& text, bool full)
{
    parseInPlace (document, text, full);
}

bool ReadXmlText (const std::string& text, std::unique_ptr<XmlDocument>& document, std::string& buffer, bool full)
{
    appendTextWithoutLineEnds (text, buffer);
    if (buffer.empty())
        return false;

    if (document == nullptr)
        document = std::make_unique<XmlDocument>();
    parseInPlace (*document, buffer, full);
    return true;
}

bool ReadXmlText (const std::string& text, const std::string& name, std::unique_ptr<XmlDocument>& document,
                  std::string& buffer, bool full, std::string& error)
{
    error.clear();
    appendTextWithoutLineEnds (text, buffer);
    if (buffer.empty())
    {
        error = "Empty file " + name;
        return false;
    }
    return parseReadBuffer (name, document, buffer, full, error);
}

void check_required_node (const XmlNode* node, const char* file, int line, const std::string& name,
                          const std::string& context)
{
    if (node != nullptr)
        return;
    std::string message = context.empty() ? std::string() : context + ": ";
    message += "Node (" + name + ") required not defined ";
    throw CException (message, file, line);
}

bool ReadBool (const std::string& value, const std::string& nodeName, const std::string& attributeName)
{
    if (value == "0")
        return false;
    if (value == "1")
        return true;
    throw CException ("Invalid argument for attribute " + attributeName + " in node " + nodeName + ": required 0 or 1",
                      kSourceName, kInvalidBoolLine);
}

bool ReadBool (const XmlAttribute* attribute, const std::string& nodeName)
{
    if (attribute == nullptr)
        throw CException ("Attribute empty for node " + nodeName, kSourceName, kMissingBoolAttributeLine);
    return ReadBool (std::string (attribute->value(), attribute->value_size()), nodeName,
                     std::string (attribute->name(), attribute->name_size()));
}

bool ReadBool (const XmlAttribute* attribute, const std::string& nodeName,
               const std::map<std::string, double>& constants)
{
    if (attribute == nullptr)
        throw CException ("Attribute empty for node " + nodeName, kSourceName, kMissingBoolConstantAttributeLine);

    const std::string value (attribute->value(), attribute->value_size());
    const std::string attributeName (attribute->name(), attribute->name_size());
    const auto constant = constants.find (value);
    if (constant == constants.end())
        return ReadBool (value, nodeName, attributeName);

    // Rounded half away from zero; a constant that is no finite integer-sized
    // number cannot be 0 or 1 and is reported as the invalid value it is.
    const double rounded = std::round (constant->second);
    const bool representable = std::isfinite (rounded) && std::fabs (rounded) < 1.0e18;
    return ReadBool (representable ? std::to_string (static_cast<long long> (rounded)) : value, nodeName, attributeName);
}

std::string GetXmlMandatoryAttrAsStr (const XmlNode& node, const std::string& name)
{
    const XmlAttribute* attribute = node.first_attribute (name.c_str(), name.size());
    check_required_attribute (attribute, kSourceName, kMandatoryAttributeLine, name, std::string());
    return std::string (attribute->value(), attribute->value_size());
}

//==============================================================================
XmlNode* OpenXmlGetRootNodeBeforeWrite (std::unique_ptr<XmlDocument>& document)
{
    if (document == nullptr)
        return nullptr;

    XmlNode* declaration = document->allocate_node (rapidxml::node_declaration);
    declaration->append_attribute (document->allocate_attribute ("version", "1.0"));
    declaration->append_attribute (document->allocate_attribute ("encoding", "utf-8"));
    document->append_node (declaration);

    XmlNode* root = document->allocate_node (rapidxml::node_element, "rootnode");
    document->append_node (root);
    return root;
}

void CreateXmlAttribute (XmlDocument* document, XmlNode* node, const std::string& name, const std::string& value)
{
    const char* storedName = document->allocate_string (name.c_str());
    const char* storedValue = document->allocate_string (value.c_str());
    node->append_attribute (document->allocate_attribute (storedName, storedValue));
}

bool SaveXmlInFileAndCloseAfterWrite (const std::string& path, const std::unique_ptr<XmlDocument>& document)
{
    if (document == nullptr)
        return false;

    std::string text;
    XmlPrinter::print (*document, text);
    std::string error;
    return AtomicFileWriter::Replace (path, text, AtomicFileWriter::Check::none, error);
}

} // namespace Quorvel
