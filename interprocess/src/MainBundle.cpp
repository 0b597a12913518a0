#include "MainBundle.h"

#include "ModulePath.h"

#include <filesystem>

namespace Quorvel
{
namespace IPC
{
std::string MainBundle::GetFolder()
{
    return Quorvel::GetFolder (GetDyLibFullPath());
}

std::string MainBundle::CopyResourcePath (const std::string& name)
{
    const auto folder = GetFolder();
    if (folder.empty() || name.empty())
        return {};
    const auto path = (std::filesystem::path (folder) / name).string();
    std::error_code error;
    return std::filesystem::is_regular_file (path, error) ? path : std::string();
}

} // namespace IPC
} // namespace Quorvel
