#include "MainBundle.h"

#include "ModulePath.h"

#include <filesystem>

namespace Quorvel
{
namespace IPC
{
namespace
{
/** The running executable as the kernel knows it: symlinks resolved, and
    independent of the name (a bare name found on PATH, a link in another
    folder) the program was started by. */
std::string runningExecutable()
{
    std::error_code error;
    const auto path = std::filesystem::read_symlink ("/proc/self/exe", error);
    if (! error && path.is_absolute())
        return path.string();
    // Without /proc (a restricted sandbox) the loader's name is the best left.
    return GetDyLibFullPath();
}
} // namespace

std::string MainBundle::GetFolder()
{
    return Quorvel::GetFolder (runningExecutable());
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
