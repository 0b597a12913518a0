#include "platform/DefaultLogFolder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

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

std::string stateFolder()
{
    // A relative XDG_STATE_HOME is invalid and ignored.
    if (const char* xdg = std::getenv ("XDG_STATE_HOME"); xdg != nullptr && xdg[0] == '/')
        return withoutTrailingSlashes (xdg);

    if (const char* home = std::getenv ("HOME"); home != nullptr && home[0] != '\0')
        return withoutTrailingSlashes (home) + "/.local/state";

    return {};
}
} // namespace

std::string GetDefaultLogFolder()
{
    const auto state = stateFolder();
    if (state.empty())
        return {};
    return (state == "/" ? std::string() : state) + "/Quorvel/logs/";
}

std::string CreateDefaultLogFolder()
{
    const auto folder = GetDefaultLogFolder();
    if (folder.empty())
        return {};

    std::error_code error;
    std::filesystem::create_directories (folder, error);
    if (! std::filesystem::is_directory (folder, error))
        return {};
    return folder;
}

} // namespace Platform
} // namespace Quorvel
