#include "platform/DefaultLogFolder.h"

#include "platform/UserFolder.h"

#include <filesystem>
#include <system_error>

namespace Quorvel
{
namespace Platform
{
std::string GetDefaultLogFolder()
{
    const auto folder = GetProductUserFolder (UserFolder::state);
    return folder.empty() ? std::string() : folder + "/logs/";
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
