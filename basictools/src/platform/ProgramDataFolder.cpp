#include "platform/ProgramDataFolder.h"

#include <cstdlib>

namespace Quorvel
{
namespace Platform
{
namespace
{
std::string withoutTrailingSlashes (std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}
} // namespace

std::string GetProgramDataFolder()
{
    // A relative XDG_DATA_HOME is invalid and ignored.
    if (const char* xdg = std::getenv ("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/')
        return withoutTrailingSlashes (xdg);

    if (const char* home = std::getenv ("HOME"); home != nullptr && home[0] != '\0')
        return withoutTrailingSlashes (std::string (home) + "/.local/share");

    return {};
}

} // namespace Platform
} // namespace Quorvel
