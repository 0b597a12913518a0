#include "PlistReader.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

namespace Quorvel
{
namespace
{
bool hasName (const XmlNode* node, const char* name)
{
    return node->type() == rapidxml::node_element && std::strcmp (node->name(), name) == 0;
}

const XmlNode* firstElementNamed (const XmlNode* parent, const char* name)
{
    for (auto* child = parent->first_node(); child != nullptr; child = child->next_sibling())
        if (hasName (child, name))
            return child;
    return nullptr;
}

const XmlNode* nextElement (const XmlNode* node)
{
    for (auto* next = node->next_sibling(); next != nullptr; next = next->next_sibling())
        if (next->type() == rapidxml::node_element)
            return next;
    return nullptr;
}

// Base-10 unsigned conversion as strtoul reads it: leading blanks skipped,
// digits up to the first other character. No digit, or out of range, fails.
std::optional<unsigned long> toNumber (const std::string& part)
{
    const char* start = part.c_str();
    while (*start == ' ' || *start == '\t' || *start == '\n' || *start == '\r' || *start == '\f' || *start == '\v')
        ++start;
    if (*start < '0' || *start > '9')
        return std::nullopt;
    errno = 0;
    const unsigned long value = std::strtoul (start, nullptr, 10);
    if (errno == ERANGE)
        return std::nullopt;
    return value;
}
} // namespace

PlistReader::PlistReader (const std::string& path)
{
    std::string error;
    if (! ReadXml (path, mDocument, mBuffer, false, error) || mDocument == nullptr)
        return;

    if (const auto* plist = firstElementNamed (mDocument.get(), "plist"))
        mDictionary = firstElementNamed (plist, "dict");
}

const XmlNode* PlistReader::GetPropertyNode (const std::string& key) const
{
    if (mDictionary == nullptr)
        return nullptr;

    for (auto* child = mDictionary->first_node(); child != nullptr; child = child->next_sibling())
        if (hasName (child, "key") && key == std::string (child->value(), child->value_size()))
            return nextElement (child);
    return nullptr;
}

std::string PlistReader::GetStringProperty (const std::string& key, const std::string& defaultValue) const
{
    const auto* node = GetPropertyNode (key);
    if (node == nullptr || ! hasName (node, "string"))
        return defaultValue;
    return std::string (node->value(), node->value_size());
}

std::string PlistReader::GetBundleVersion() const
{
    auto version = GetStringProperty ("CFBundleVersion", {});
    if (version.empty())
        version = GetStringProperty ("CFBundleShortVersionString", {});
    return NormaliseVersion (version);
}

std::string PlistReader::NormaliseVersion (const std::string& version)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= version.size())
    {
        const auto dot = version.find ('.', start);
        const auto end = dot == std::string::npos ? version.size() : dot;
        if (end > start)
            parts.push_back (version.substr (start, end - start));
        if (dot == std::string::npos)
            break;
        start = dot + 1;
    }

    if (parts.size() < 3)
        return version;

    std::string normalised;
    for (std::size_t i = 0; i < 3; ++i)
    {
        const auto number = toNumber (parts[i]);
        if (! number)
            return {};
        normalised += (i > 0 ? "." : "") + std::to_string (*number);
    }
    if (parts.size() > 3)
        if (const auto fourth = toNumber (parts[3]))
            normalised += "." + std::to_string (*fourth);
    return normalised;
}

} // namespace Quorvel
