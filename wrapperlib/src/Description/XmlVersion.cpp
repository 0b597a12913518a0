#include "Description/XmlVersion.h"

#include <string>

namespace Quorvel
{
bool ReadVersion (const XmlNode& node, int& major, int& minor, int& patch)
{
    const XmlAttribute* attribute = node.first_attribute ("version");
    check_required_attribute (attribute, __FILE__, __LINE__, "version", std::string());
    const std::string value (attribute->value(), attribute->value_size());

    const auto firstDot = value.find ('.');
    if (firstDot == std::string::npos)
        QUORVEL_THROW ("Version without . : " + value);

    const auto secondDot = value.find ('.', firstDot + 1);
    if (secondDot == std::string::npos)
        QUORVEL_THROW ("Version without 2 . : " + value);

    major = std::stoi (value.substr (0, firstDot));
    minor = std::stoi (value.substr (firstDot + 1, secondDot - firstDot - 1));
    patch = std::stoi (value.substr (secondDot + 1));
    return true;
}

} // namespace Quorvel
