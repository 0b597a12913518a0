#include "platform/DefaultLogFolder.h"

#include <sys/stat.h>

#include <cstdlib>

namespace Quorvel
{
namespace Platform
{
std::string GetDefaultLogFolder()
{
    const char* home = std::getenv ("HOME");
    if (home == nullptr)
        return "~/Desktop/";

    const std::string homeFolder = home;
    const std::string desktop = homeFolder + "/Desktop/";
    struct stat info
    {
    };
    if (::stat (desktop.c_str(), &info) == 0 && S_ISDIR (info.st_mode))
        return desktop;
    return homeFolder + "/";
}

} // namespace Platform
} // namespace Quorvel
