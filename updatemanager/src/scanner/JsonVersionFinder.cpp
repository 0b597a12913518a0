#include "scanner/JsonVersionFinder.h"

#include "resources/JsonReader.h"

#include "CLog.h"

#include <boost/property_tree/json_parser.hpp>

namespace Quorvel
{
namespace UpdateManager
{
bool JsonVersionFinder::Get (std::string& version, bool& found) const
{
    found = PathExists();
    if (! found)
        return false;

    std::string text;
    try
    {
        boost::property_tree::ptree tree;
        JsonReader::ParseFile (mPath, tree);
        const auto member = tree.find ("version");
        if (member == tree.not_found())
            throw boost::property_tree::ptree_bad_path ("No such node", boost::property_tree::ptree::path_type ("version"));
        text = member->second.data();
    }
    catch (const std::exception& error)
    {
        logger().buildLog ("update_manager", eLogWarning, "Bad json syntax in file '", mPath, "': ", error.what());
        return false;
    }

    version = text;
    if (version.empty())
        return false;
    logger().buildLog ("update_manager", eLogDebug, "JsonVersion: Found version ", version, " for item ", mPath);
    return true;
}

} // namespace UpdateManager
} // namespace Quorvel
