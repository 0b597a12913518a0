#pragma once

#include <iterator>
#include <string>

#include <rapidxml/rapidxml.hpp>
#include <rapidxml/rapidxml_print.hpp>

namespace Quorvel
{
/** Prints rapidxml documents with our character writer.

    rapidxml's own writer only expands the five XML special characters; ours
    also turns every non-ASCII character into a hexadecimal character
    reference, so the files we write are pure ASCII whatever their texts hold,
    and it refuses text that is not valid UTF-8. The writer is plugged into the
    library's printer as a specialisation for our own output iterator, so every
    document printed through this class uses it and nothing else is affected. */
class XmlPrinter
{
public:
    /** Output iterator that appends the printer's characters to a string. */
    class Iterator
    {
    public:
        using iterator_category = std::output_iterator_tag;
        using value_type = void;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = void;

        explicit Iterator (std::string& target)
            : mTarget (&target)
        {
        }

        Iterator& operator= (char c)
        {
            mTarget->push_back (c);
            return *this;
        }
        Iterator& operator*() { return *this; }
        Iterator& operator++() { return *this; }
        Iterator operator++ (int) { return *this; }

        /** Appends a run of bytes at once. */
        void append (const char* text, std::size_t size) { mTarget->append (text, size); }

    private:
        std::string* mTarget;
    };

    /** Prints node (a whole document when given one, one line per top-level node) and everything below it,
        appended to target. Throws utf8::exception when a value or a text is not
        valid UTF-8; target then holds what was printed before. */
    static void print (const rapidxml::xml_node<char>& node, std::string& target, int flags = 0);

    /** Writes a text run: the XML special characters become entities, except
        noExpand which is copied as it is, and every UTF-8 sequence of two to
        four bytes becomes "&#x" + lower-case hexadecimal code point + ";". */
    static Iterator copyAndExpandChars (const char* begin, const char* end, char noExpand, Iterator out);
};

} // namespace Quorvel

namespace rapidxml
{
namespace internal
{
/** The printer's character writer for our iterator: see XmlPrinter::copyAndExpandChars. */
template <>
Quorvel::XmlPrinter::Iterator copy_and_expand_chars<Quorvel::XmlPrinter::Iterator, char> (
    const char* begin, const char* end, char noexpand, Quorvel::XmlPrinter::Iterator out);
} // namespace internal
} // namespace rapidxml
