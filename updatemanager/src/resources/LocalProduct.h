#pragma once

#include "resources/ProductKey.h"

#include <boost/property_tree/ptree.hpp>

#include <string>

namespace Quorvel
{
namespace UpdateManager
{
/** What this machine knows of one product: identity, name, installed version
    (or the finders' "not_installed" / "unknown"), uninstaller, install folder,
    whether the server is asked about it, and free properties from the scanner
    definition file. */
class LocalProduct
{
public:
    LocalProduct (const std::string& id, const std::string& type, const std::string& name, const std::string& version);
    LocalProduct (const ProductKey& key, const std::string& name, const std::string& version);

    LocalProduct (const LocalProduct&) = default;
    LocalProduct (LocalProduct&&) = default;
    LocalProduct& operator= (const LocalProduct&) = default;
    LocalProduct& operator= (LocalProduct&&) = default;
    virtual ~LocalProduct() = default;

    /** The text at path in properties ("." separates levels); empty when absent. */
    std::string GetStringProperty (const std::string& path) const;

    /** The value at path read as a bool ("1"/"0", "true"/"false"); defaultValue
        when absent or not a bool. */
    bool GetBoolProperty (const std::string& path, bool defaultValue) const;

    ProductKey key;
    std::string name;
    std::string version;
    std::string uninstaller;
    bool hasUninstaller = false;
    std::string installDir;
    bool getResources = true;
    boost::property_tree::ptree properties;
};

} // namespace UpdateManager
} // namespace Quorvel
