#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <type_traits>

#include <rapidxml/rapidxml.hpp>

#include "CException.h"
#include "xml/XmlIterator.h"

/*  Reading and writing the XML files of the plug-in.

    Every file we write is a declaration (version "1.0", encoding "utf-8")
    followed by one element "rootnode" that holds everything else. Documents are
    read whole into a buffer owned by the caller and parsed in place, so the
    buffer must outlive the document. Required attributes and nodes are checked
    with the helpers below, which throw CException located at the caller. */

namespace Quorvel
{
using XmlDocument = rapidxml::xml_document<char>;
using XmlNode = rapidxml::xml_node<char>;
using XmlAttribute = rapidxml::xml_attribute<char>;

//==============================================================================
// Reading

/** Reads the file at path into buffer (appended, line ends dropped) and parses
    it in place into document. full keeps declarations, comments, doctype and
    processing instructions as nodes and checks closing tags.
    Returns false when the file cannot be opened or is empty (the document is
    then untouched); throws rapidxml::parse_error when the text is not
    well-formed XML. */
bool ReadXml (const std::string& path, std::unique_ptr<XmlDocument>& document, std::string& buffer, bool full);

/** Same as ReadXml, but reports every failure, malformed XML included, by
    returning false with a readable reason in error instead of throwing. */
bool ReadXml (const std::string& path, std::unique_ptr<XmlDocument>& document, std::string& buffer, bool full,
              std::string& error);

/** ReadXml for a text already in memory (a file's bytes): the same buffer,
    parse and answers, without touching the file system. */
bool ReadXmlText (const std::string& text, std::unique_ptr<XmlDocument>& document, std::string& buffer, bool full);

/** The same, reporting failures in error as ReadXml does; name stands for the
    path in the messages. */
bool ReadXmlText (const std::string& text, const std::string& name, std::unique_ptr<XmlDocument>& document,
                  std::string& buffer, bool full, std::string& error);

/** Parses text in place into document, with the nesting bound every reader
    above applies (rapidxml recurses once per level, so a deep text would
    exhaust the stack). For a text that must keep its line ends, which the
    readers above drop as they read a file. Throws rapidxml::parse_error when
    the text is not well-formed XML or nests too deeply. */
void ParseXmlInPlace (XmlDocument& document, std::string& text, bool full);

/** Throws CException located at file and line when attribute is null:
    [context + ": "] + "Attribute (" + name + ") required not defined". */
template <class Ch>
void check_required_attribute (const rapidxml::xml_attribute<Ch>* attribute, const char* file, int line,
                               const std::string& name, const std::string& context)
{
    if (attribute != nullptr)
        return;
    std::string message = context.empty() ? std::string() : context + ": ";
    message += "Attribute (" + name + ") required not defined";
    throw CException (message, file, line);
}

/** Throws CException located at file and line when node is null:
    [context + ": "] + "Node (" + name + ") required not defined ". */
void check_required_node (const XmlNode* node, const char* file, int line, const std::string& name,
                          const std::string& context);

/** "0" is false, "1" is true; anything else throws CException. */
bool ReadBool (const std::string& value, const std::string& nodeName, const std::string& attributeName);

/** ReadBool of the attribute's value; a missing attribute throws CException. */
bool ReadBool (const XmlAttribute* attribute, const std::string& nodeName);

/** Like ReadBool of the attribute, but a value that names one of the UI's
    numeric constants stands for that constant rounded to an integer. */
bool ReadBool (const XmlAttribute* attribute, const std::string& nodeName,
               const std::map<std::string, double>& constants);

/** A copy of the value of node's attribute called name; throws CException when
    there is none. */
std::string GetXmlMandatoryAttrAsStr (const XmlNode& node, const std::string& name);

namespace xml_tools
{
/** Iterates over parent's children called name, or over all its children when
    name is null, in document order. */
template <class Ch>
XmlIterator<rapidxml::xml_node, Ch> BeginNodes (const rapidxml::xml_node<Ch>& parent, const Ch* name)
{
    if (name == nullptr)
        return XmlIterator<rapidxml::xml_node, Ch> (parent.first_node(), std::basic_string<Ch>());
    std::basic_string<Ch> filter (name);
    auto* first = parent.first_node (filter.c_str(), filter.size());
    return XmlIterator<rapidxml::xml_node, Ch> (first, std::move (filter));
}

/** Same as BeginNodes with a reference to the parent. */
template <class Ch>
XmlIterator<rapidxml::xml_node, Ch> BeginNodes (const rapidxml::xml_node<Ch>* parent, const Ch* name)
{
    return BeginNodes (*parent, name);
}

/** All of parent's children, for calls that spell the missing name as nullptr. */
template <class Ch>
XmlIterator<rapidxml::xml_node, Ch> BeginNodes (const rapidxml::xml_node<Ch>& parent, std::nullptr_t)
{
    return BeginNodes (parent, static_cast<const Ch*> (nullptr));
}

/** Same with a pointer to the parent. */
template <class Ch>
XmlIterator<rapidxml::xml_node, Ch> BeginNodes (const rapidxml::xml_node<Ch>* parent, std::nullptr_t)
{
    return BeginNodes (*parent, static_cast<const Ch*> (nullptr));
}

/** The end of every sequence that BeginNodes starts. */
template <class Ch = char>
XmlIterator<rapidxml::xml_node, Ch> EndNodes()
{
    return XmlIterator<rapidxml::xml_node, Ch>();
}
} // namespace xml_tools

//==============================================================================
// Writing

/** Appends the declaration and the "rootnode" element to document and returns
    the root, or null when the pointer holds no document. */
XmlNode* OpenXmlGetRootNodeBeforeWrite (std::unique_ptr<XmlDocument>& document);

/** Adds the attribute (name, value) as node's last attribute. Both texts are
    copied into the document, up to an embedded zero byte. */
void CreateXmlAttribute (XmlDocument* document, XmlNode* node, const std::string& name, const std::string& value);

/** Adds several (name, value) pairs in argument order; names and values may be
    std::string or C strings. */
template <class... Rest>
void CreateXmlAttribute (XmlDocument* document, XmlNode* node, const std::string& name, const std::string& value,
                         const Rest&... rest)
{
    static_assert (sizeof...(Rest) % 2 == 0, "attributes come in (name, value) pairs");
    CreateXmlAttribute (document, node, name, value);
    if constexpr (sizeof...(Rest) > 0)
        CreateXmlAttribute (document, node, std::string (rest)...);
}

/** Creates an element called name, appends it to parent when one is given and
    adds the (name, value) attribute pairs that follow, in order. */
template <class... Attributes>
XmlNode* CreateXmlNode (XmlDocument* document, const std::string& name, XmlNode* parent,
                        const Attributes&... attributes)
{
    static_assert (sizeof...(Attributes) % 2 == 0, "attributes come in (name, value) pairs");
    XmlNode* node = document->allocate_node (rapidxml::node_element, document->allocate_string (name.c_str()));
    if (parent != nullptr)
        parent->append_node (node);
    if constexpr (sizeof...(Attributes) > 0)
        CreateXmlAttribute (document, node, std::string (attributes)...);
    return node;
}

/** Prints document into the file at path, replacing it. The text goes to a
    temporary file in the same folder that is renamed over the old file only
    once it was written completely, so a failed save keeps the old file.
    Returns false when there is no document or the file could not be written;
    throws utf8::exception when a text is not valid UTF-8 (nothing is written). */
bool SaveXmlInFileAndCloseAfterWrite (const std::string& path, const std::unique_ptr<XmlDocument>& document);

} // namespace Quorvel
