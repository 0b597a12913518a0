#include "scanner/FileVersionFinder.h"

#include "CLog.h"
#include "PlistReader.h"

#include <cstdlib>
#include <filesystem>

namespace Quorvel
{
namespace UpdateManager
{
FileVersionFinder::FileVersionFinder (const std::string& path)
    : mPath (ReplaceKnownLocation (path))
{
}

std::string FileVersionFinder::ReplaceKnownLocation (const std::string& text)
{
    if (text.empty() || text.front() != '<')
        return text;
    const auto close = text.find ('>');
    if (close == std::string::npos)
        return text;

    const auto token = text.substr (0, close + 1);
    const auto rest = text.substr (close + 1);
    if (token == "<data>")
        return "/Library/" + rest;
    if (token == "<user>")
    {
        const char* home = std::getenv ("HOME");
        return (home != nullptr ? std::string (home) + "/" : std::string ("~/")) + rest;
    }
    if (token == "<pf86>" || token == "<pf64>")
        return rest;
    return text;
}

bool FileVersionFinder::PathExists() const
{
    std::error_code error;
    const bool exists = std::filesystem::exists (mPath, error);
    return exists && ! error;
}

bool FileVersionFinder::Get (std::string& version, bool& found) const
{
    found = PathExists();
    if (! found)
        return false;

    const PlistReader reader (mPath + "/Contents/Info.plist");
    if (! reader.HasDictionary())
        return false;

    version = reader.GetBundleVersion();
    if (version.empty())
        return false;
    logger().buildLog ("update_manager", eLogDebug, "FileVersion: Found version ", version, " for item ", mPath);
    return true;
}

} // namespace UpdateManager
} // namespace Quorvel
