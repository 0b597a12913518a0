#pragma once

#include "xml/xml_tools.h"

#include <cstring>
#include <string>
#include <string_view>

/*  Small accessors over rapidxml used by the description reader. Names and
    values are taken with their sizes, so a value holding a coded zero byte is
    kept whole. */

namespace Quorvel
{
namespace WrapperLib
{
namespace DescriptionXml
{
/** The first attribute of node called name, or null. */
inline const XmlAttribute* Find (const XmlNode& node, const char* name)
{
    return node.first_attribute (name, std::strlen (name));
}

inline std::string ValueOf (const XmlAttribute& attribute)
{
    return std::string (attribute.value(), attribute.value_size());
}

/** The first child of node called name, or null; name's length is given to
    the parser, which would otherwise measure it on every call. */
inline const XmlNode* FirstChild (const XmlNode& node, const char* name)
{
    return node.first_node (name, std::strlen (name));
}

/** The next sibling of node called name, or null. */
inline const XmlNode* NextSibling (const XmlNode& node, const char* name)
{
    return node.next_sibling (name, std::strlen (name));
}

/** The attribute's value without a copy; valid while the document lives. */
inline std::string_view ViewOf (const XmlAttribute& attribute)
{
    return std::string_view (attribute.value(), attribute.value_size());
}

inline std::string NameOf (const XmlNode& node)
{
    return std::string (node.name(), node.name_size());
}

/** True when node's name is exactly name. */
inline bool IsNamed (const XmlNode& node, const char* name)
{
    const std::size_t length = std::strlen (name);
    return node.name_size() == length && std::memcmp (node.name(), name, length) == 0;
}

/** check_required_attribute for a name given as text: the name becomes a
    string only for the message of a missing attribute. */
inline void CheckPresent (const XmlAttribute* attribute, const char* file, int line, const char* name)
{
    if (attribute == nullptr)
        check_required_attribute (attribute, file, line, name, std::string());
}

/** The value of the attribute called name; throws CException
        "Attribute (<name>) required not defined" when there is none. */
inline std::string Require (const XmlNode& node, const char* name, const char* file, int line)
{
    const XmlAttribute* attribute = Find (node, name);
    CheckPresent (attribute, file, line, name);
    return ValueOf (*attribute);
}

/** The strict "0"/"1" reading of an attribute, reported with the node name given. */
inline bool BoolOf (const XmlAttribute& attribute, const std::string& nodeName, const char* attributeName)
{
    // "0" and "1" answer at once; anything else goes to ReadBool, which reports it.
    if (attribute.value_size() == 1 && (attribute.value()[0] == '0' || attribute.value()[0] == '1'))
        return attribute.value()[0] == '1';
    return ReadBool (ValueOf (attribute), nodeName, attributeName);
}
} // namespace DescriptionXml

} // namespace WrapperLib
} // namespace Quorvel
