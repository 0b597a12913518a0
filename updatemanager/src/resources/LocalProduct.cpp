#include "resources/LocalProduct.h"

namespace Quorvel
{
namespace UpdateManager
{
LocalProduct::LocalProduct (const std::string& id, const std::string& type, const std::string& nameToUse,
                            const std::string& versionToUse)
    : LocalProduct (ProductKey (id, type), nameToUse, versionToUse)
{
}

LocalProduct::LocalProduct (const ProductKey& keyToUse, const std::string& nameToUse, const std::string& versionToUse)
    : key (keyToUse)
    , name (nameToUse)
    , version (versionToUse)
{
}

std::string LocalProduct::GetStringProperty (const std::string& path) const
{
    return properties.get<std::string> (path, std::string());
}

bool LocalProduct::GetBoolProperty (const std::string& path, bool defaultValue) const
{
    const auto value = properties.get_optional<std::string> (path);
    if (! value)
        return defaultValue;
    if (*value == "1" || *value == "true")
        return true;
    if (*value == "0" || *value == "false")
        return false;
    return defaultValue;
}

} // namespace UpdateManager
} // namespace Quorvel
