#include "xml/XmlPrinter.h"

#include <utf8.h>

namespace Quorvel
{
namespace
{
void appendEntity (XmlPrinter::Iterator& out, char c)
{
    switch (c)
    {
        case '"': out.append ("&quot;", 6); break;
        case '&': out.append ("&amp;", 5); break;
        case '\'': out.append ("&apos;", 6); break;
        case '<': out.append ("&lt;", 4); break;
        case '>': out.append ("&gt;", 4); break;
        default: out = c; break;
    }
}

void appendCharacterReference (XmlPrinter::Iterator& out, std::uint32_t codePoint)
{
    static const char digits[] = "0123456789abcdef";
    char hex[8];
    int count = 0;
    do
    {
        hex[count++] = digits[codePoint & 0xfu];
        codePoint >>= 4;
    } while (codePoint != 0 && count < 8);

    out.append ("&#x", 3);
    while (count > 0)
        out = hex[--count];
    out = ';';
}
} // namespace

void XmlPrinter::print (const rapidxml::xml_node<char>& node, std::string& target, int flags)
{
    if (node.type() != rapidxml::node_document)
    {
        rapidxml::print (Iterator (target), node, flags);
        return;
    }

    // The library ends a whole document with one more line break after its
    // last node's; printing the top-level nodes one by one leaves a file of
    // exactly one line per node.
    for (const auto* child = node.first_node(); child != nullptr; child = child->next_sibling())
        rapidxml::print (Iterator (target), *child, flags);
}

XmlPrinter::Iterator XmlPrinter::copyAndExpandChars (const char* begin, const char* end, char noExpand, Iterator out)
{
    while (begin != end)
    {
        const auto byte = static_cast<unsigned char> (*begin);
        if (*begin == noExpand)
        {
            out = *begin++;
        }
        else if (byte < 0x80)
        {
            appendEntity (out, *begin++);
        }
        else
        {
            // Throws utf8::exception on a truncated or malformed sequence, which
            // leaves the printer: a file with mangled text is worse than none.
            appendCharacterReference (out, utf8::next (begin, end));
        }
    }
    return out;
}

} // namespace Quorvel

namespace rapidxml
{
namespace internal
{
template <>
Quorvel::XmlPrinter::Iterator copy_and_expand_chars<Quorvel::XmlPrinter::Iterator, char> (
    const char* begin, const char* end, char noexpand, Quorvel::XmlPrinter::Iterator out)
{
    return Quorvel::XmlPrinter::copyAndExpandChars (begin, end, noexpand, out);
}
} // namespace internal
} // namespace rapidxml
