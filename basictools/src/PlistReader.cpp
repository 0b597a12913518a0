/*
 * Loads an XML property list from a file or from memory and looks up values by key in its
 * top-level dictionary. Both ways in apply the size limit, parse into mDocument and then call
 * findDictionary. After a refusal or a parse failure mDictionary stays null, which the lookups
 * check first. The bundle version is read through the string lookup and then reduced to plain
 * numbers.
 */
#include "PlistReader.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <limits>
#include <vector>

namespace Quorvel
{
namespace
{
std::string textOf (const XmlNode& node)
{
    // The size is passed along because a rapidxml value need not end with a zero byte.
    return std::string (node.value(), node.value_size());
}

bool nameIs (const XmlNode& node, const char* name)
{
    return node.type() == rapidxml::node_element && std::string (node.name(), node.name_size()) == name;
}

/** strtoul's reading of a part: blanks skipped, digits up to the first other
    character. False when no digit leads or the value does not fit. */
bool readLeadingNumber (const std::string& part, unsigned long& value)
{
    std::size_t i = 0;
    while (i < part.size() && std::isspace (static_cast<unsigned char> (part[i])))
        ++i;
    // Insisting on a digit keeps out signs, which strtoul would accept: "-1" would wrap to a huge
    // value.
    if (i >= part.size() || ! std::isdigit (static_cast<unsigned char> (part[i])))
        return false;
    // strtoul reports overflow through errno but does not reset it on success, so an old ERANGE
    // would be mistaken for a failure of this call.
    errno = 0;
    char* end = nullptr;
    value = std::strtoul (part.c_str() + i, &end, 10);
    return errno != ERANGE;
}
} // namespace

PlistReader::PlistReader (const std::string& path)
{
    // Bundle paths come from downloaded definition files: only a regular file
    // of reasonable size is read, never a device or a pipe.
    std::error_code error;
    // Symbolic links are followed, so a link to a regular file is accepted.
    const auto status = std::filesystem::status (path, error);
    if (error || ! std::filesystem::is_regular_file (status))
        return;
    const auto size = std::filesystem::file_size (path, error);
    if (error || size > kMaxFileSize)
        return;

    try
    {
        if (! ReadXml (path, mDocument, mBuffer, false))
            return;
    }
    catch (const std::exception&)
    {
        mDocument.reset();
        return;
    }
    findDictionary();
}

std::unique_ptr<PlistReader> PlistReader::FromText (const std::string& text)
{
    // The default constructor is private, so std::make_unique could not call it.
    std::unique_ptr<PlistReader> reader (new PlistReader());
    if (text.size() > kMaxFileSize)
        return reader;
    try
    {
        if (! ReadXmlText (text, reader->mDocument, reader->mBuffer, false))
            return reader;
    }
    catch (const std::exception&)
    {
        reader->mDocument.reset();
        return reader;
    }
    reader->findDictionary();
    return reader;
}

// Needs a parsed mDocument. Only the first "plist" element and the first "dict" directly inside it
// count. The result points into mDocument and is valid only as long as that document.
void PlistReader::findDictionary()
{
    for (auto* node = mDocument->first_node(); node != nullptr; node = node->next_sibling())
    {
        if (! nameIs (*node, "plist"))
            continue;
        for (auto* child = node->first_node(); child != nullptr; child = child->next_sibling())
        {
            if (nameIs (*child, "dict"))
            {
                mDictionary = child;
                break;
            }
        }
        break;
    }
}

PlistReader::~PlistReader() = default;

const XmlNode* PlistReader::GetPropertyNode (const std::string& key) const
{
    if (mDictionary == nullptr)
        return nullptr;
    // Only direct children are visited, so a key inside a nested dictionary is not found.
    for (auto* node = mDictionary->first_node(); node != nullptr; node = node->next_sibling())
    {
        if (nameIs (*node, "key") && textOf (*node) == key)
        {
            auto* value = node->next_sibling();
            // Steps over nodes that are not elements, such as comments, between the key and its
            // value. A key with nothing after it gives null.
            while (value != nullptr && value->type() != rapidxml::node_element)
                value = value->next_sibling();
            return value;
        }
    }
    return nullptr;
}

std::string PlistReader::GetStringProperty (const std::string& key, const std::string& defaultValue) const
{
    const auto* node = GetPropertyNode (key);
    if (node == nullptr || ! nameIs (*node, "string"))
        return defaultValue;
    return textOf (*node);
}

std::string PlistReader::GetBundleVersion() const
{
    std::string version = GetStringProperty ("CFBundleVersion", "");
    // The fallback applies when the first entry is missing, is not a "string" element or is empty.
    if (version.empty())
        version = GetStringProperty ("CFBundleShortVersionString", "");
    return NormaliseBundleVersion (version);
}

std::string PlistReader::NormaliseBundleVersion (const std::string& version)
{
    std::vector<std::string> parts;
    std::string current;
    for (char c : version)
    {
        if (c == '.')
        {
            // Empty parts are dropped, so "1..2.3" counts as three parts.
            if (! current.empty())
                parts.push_back (current);
            current.clear();
        }
        else
            current += c;
    }
    if (! current.empty())
        parts.push_back (current);

    if (parts.size() < 3)
        return version;

    std::string result;
    for (std::size_t i = 0; i < 3; ++i)
    {
        unsigned long value = 0;
        // Only leading digits count: "1.2b.3" gives "1.2.3", while "1.b2.3" gives the empty text.
        if (! readLeadingNumber (parts[i], value))
            return {};
        result += (i == 0 ? "" : ".") + std::to_string (value);
    }
    unsigned long fourth = 0;
    if (parts.size() > 3 && readLeadingNumber (parts[3], fourth))
        result += "." + std::to_string (fourth);
    return result;
}

} // namespace Quorvel
