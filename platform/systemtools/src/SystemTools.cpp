#include "SystemTools.h"

#include "ShellWords.h"
#include "platform/UserFolder.h"

#include <cstdlib>
#include <filesystem>

#include <unistd.h>

namespace Quorvel
{
namespace Platform
{
namespace fs = std::filesystem;

SystemTools::SystemTools()
    : mDiskImageTool (kDefaultDiskImageTool)
    , mUnmountTool (kDefaultUnmountTool)
    , mPackageInstaller (kDefaultPackageInstaller)
    , mOpenTool (kDefaultOpenTool)
    , mMountBase (DefaultMountBase())
{
}

std::string SystemTools::DefaultMountBase()
{
    return (fs::path (GetProductUserFolder (UserFolder::runtime)) / "Volumes").string();
}

std::string SystemTools::GetUpdateMountPoint() const
{
    return (fs::path (mMountBase) / kUpdateMountName).string();
}

std::string SystemTools::FindAvailableMountPoint (const std::string& base, std::error_code& error)
{
    error.clear();
    std::string candidate = base;
    for (unsigned long long n = 1;; ++n)
    {
        const auto status = fs::symlink_status (candidate, error);
        if (status.type() == fs::file_type::not_found)
        {
            error.clear();
            return candidate;
        }
        if (error)
            return {};
        candidate = base + "-" + std::to_string (n);
    }
}

ProgramResult SystemTools::AttachImage (const std::string& image, const std::string& mountPoint) const
{
    std::error_code ignored; // a base that cannot be made shows as a failed attach
    fs::create_directories (fs::path (mountPoint).parent_path(), ignored);
    return ProgramRunner::Run ({mDiskImageTool, "attach", image, "-mountpoint", mountPoint});
}

ProgramResult SystemTools::DetachImage (const std::string& mountPoint) const
{
    return ProgramRunner::Run ({mUnmountTool, "-f", mountPoint});
}

ProgramResult SystemTools::OpenAndWait (const std::string& path) const
{
    return ProgramRunner::Run ({mOpenTool, "-W", path});
}

std::vector<std::string> SystemTools::PackageInstallArguments (const std::string& package) const
{
    return {mPackageInstaller, "-verboseR", "-target", "/", "-pkg", package};
}

std::string SystemTools::PackageInstallCommandLine (const std::string& package) const
{
    return ShellWords::QuoteIfNeeded (mPackageInstaller) + " -verboseR -target / -pkg " + ShellWords::Quote (package);
}

std::vector<std::string> SystemTools::UninstallArguments (const std::string& uninstaller)
{
    return {"sh", uninstaller};
}

std::string SystemTools::UninstallCommandLine (const std::string& uninstaller)
{
    return "sh " + ShellWords::Quote (uninstaller);
}

} // namespace Platform
} // namespace Quorvel
