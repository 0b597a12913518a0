#include "install/Installer.h"

#include "download/Check.h"
#include "install/ConfirmFile.h"
#include "install/InstallThread.h"
#include "install/InstallerTools.h"
#include "install/ZipExtractor.h"
#include "resources/ProductDescription.h"

#include "CLog.h"
#include "ProgramRunner.h"

namespace Quorvel
{
namespace UpdateManager
{
namespace fs = std::filesystem;

namespace
{
constexpr const char* kStatusCategory = "update_manager";
constexpr const char* kInstallCategory = "install";

/** Whether any kind of entry is at path, a dangling link included. */
bool entryExists (const std::string& path, std::error_code& error)
{
    const auto status = fs::symlink_status (path, error);
    if (status.type() == fs::file_type::not_found)
    {
        error.clear();
        return false;
    }
    return ! error && status.type() != fs::file_type::none;
}

bool entryExists (const std::string& path)
{
    std::error_code error;
    const bool exists = entryExists (path, error);
    if (error)
        throw fs::filesystem_error ("cannot examine", path, error);
    return exists;
}
} // namespace

Installer::Installer() = default;

Installer::Installer (const std::string& downloadUrl, const std::string& file, const std::string& uninstaller,
                      UpdateStatus status, const std::string& installedVersion, const std::string& latestVersion)
{
    Init (downloadUrl, file, uninstaller, status, installedVersion, latestVersion);
}

Installer::Installer (const Installer& other)
{
    *this = other;
}

Installer& Installer::operator= (const Installer& other)
{
    if (this == &other)
        return *this;
    mInitialized = other.mInitialized;
    mDownloadUrl = other.mDownloadUrl;
    mFile = other.mFile;
    mUninstaller = other.mUninstaller;
    mStartingPosition = other.mStartingPosition;
    mStatus.store (other.mStatus.load());
    mSilent = other.mSilent;
    mInstallerArgument = other.mInstallerArgument;
    mInstallDirectory = other.mInstallDirectory;
    mProgress.store (other.mProgress.load());
    return *this;
}

void Installer::Init (const std::string& downloadUrl, const std::string& file, const std::string& uninstaller,
                      UpdateStatus status, const std::string& installedVersion, const std::string& latestVersion)
{
    mDownloadUrl = downloadUrl;
    mFile = file;
    mUninstaller = uninstaller;
    mStatus.store (status);
    mStartingPosition = 0;
    ComputeStatus (installedVersion, latestVersion);
    mInitialized = true;
}

void Installer::SetURLAndFile (const std::string& downloadUrl, const std::string& file)
{
    mDownloadUrl = downloadUrl;
    mFile = file;
}

void Installer::ComputeStatus (const std::string& installedVersion, const std::string& latestVersion)
{
    mStartingPosition = 0;
    if (mStatus.load() == kStatusDownloading)
        return;

    const auto installed = ProductDescription::StringVersionToInt (installedVersion);
    const auto latest = ProductDescription::StringVersionToInt (latestVersion);
    if (latest == 0)
    {
        mStatus.store (kStatusUnknown);
        return;
    }
    if (installed >= latest)
    {
        mStatus.store (kStatusUpToDate);
        return;
    }

    std::error_code error;
    const bool fileExists = entryExists (mFile, error);
    bool confirmExists = false;
    if (! error && fileExists)
        confirmExists = entryExists (GetConfirmFile(), error);
    if (error)
    {
        // The entry whose test failed, and any not yet tested, count as absent.
        logger().buildLog (kStatusCategory, eLogWarning, "Failed to check file existence. (", error.message(), ")");
        confirmExists = false;
    }

    if (! fileExists)
    {
        mStatus.store (kStatusUpdateNeeded);
        return;
    }

    const auto actualSize = static_cast<std::int64_t> (Check::ComputeSize (mFile));
    if (confirmExists)
    {
        const auto recordedSize = ConfirmFile::ReadSize (GetConfirmFile());
        if (actualSize != 0 && actualSize == recordedSize)
        {
            mStatus.store (kStatusInstallerAvailable);
            return;
        }
        std::error_code removeError;
        fs::remove (GetConfirmFile(), removeError);
        if (removeError)
            logger().buildLog (kStatusCategory, eLogError, "Failed to remove ", GetConfirmFile(), "(",
                               removeError.message(), ")");
    }
    mStartingPosition = actualSize;
    mStatus.store (kStatusDownloadPaused);
}

bool Installer::ConfirmDownload (const std::string& checksum, const std::string& extension)
{
    const auto size = Check::ComputeSize (mFile);
    const auto sum = checksum.empty() ? Check::ComputeChecksum (mFile) : checksum;
    const auto kind = extension.empty() ? GetOwnExtension (mFile) : extension;
    return ConfirmFile::Write (GetConfirmFile(), size, sum, kind);
}

void Installer::StartInstall()
{
    InstallThread::getInstance()->ScheduleInstall (this);
}

void Installer::Run()
{
    const auto status = mStatus.load();
    if (status == kStatusUninstalling)
        RunUninstall();
    else if (status == kStatusInstalling)
        RunInstall();
}

void Installer::RunInstall()
{
    logger().buildLog (kInstallCategory, eLogInfo, "Run ", mFile, " ", mInstallerArgument);
    mProgress.store (-1.0);

    // Whatever goes wrong below, the window must learn that the install failed:
    // no failure may leave the status at "install in progress".
    try
    {
        installOrFail();
        return;
    }
    catch (const fs::filesystem_error& error)
    {
        logger().buildLog (kInstallCategory, eLogError, "Failed to run installer: ", error.what());
    }
    catch (const std::exception& error)
    {
        logger().buildLog (kInstallCategory, eLogError, "Failed to run installer: ", error.what());
    }
    catch (...)
    {
        logger().buildLog (kInstallCategory, eLogError, "Failed to run installer: unknown error");
    }
    mStatus.store (kStatusError);
}

void Installer::installOrFail()
{
    if (! entryExists (mFile))
    {
        logger().buildLog (kInstallCategory, eLogError, mFile, " does not exist");
        mStatus.store (kStatusUpdateNeeded);
        return;
    }

    const auto kind = GetInstallerExtension (mFile);
    if (kind == ".zip")
    {
        mStatus.store (Unzip (mFile) ? kStatusInstallComplete : kStatusError);
        return;
    }

    std::string installerPath = mFile;
    std::string mountPoint;
    bool mounted = false;
    if (kind == ".dmg")
    {
        mountPoint = FindAvailableVolume (InstallerTools::Get().system.GetUpdateMountPoint());
        mounted = MountVolume (mFile, mountPoint);
        if (mounted)
            installerPath = FindFileWithExtension (mountPoint, "pkg");
        else
            logger().buildLog (kInstallCategory, eLogInfo, mountPoint,
                               " has not been mounted. Opening the dmg so that the user can install anyway.");
    }

    // An attached image is detached whatever happens while it is used.
    struct Detach
    {
        const bool mounted;
        const std::string& mountPoint;
        ~Detach()
        {
            std::error_code error;
            if (mounted && entryExists (mountPoint, error))
                UnmountVolume (mountPoint);
        }
    } detach{mounted, mountPoint};

    const bool opened = ! installerPath.empty() && entryExists (installerPath) && OpenInstaller (installerPath, mSilent);
    if (opened)
    {
        mStatus.store (kStatusInstallComplete);
    }
    else
    {
        logger().buildLog (kInstallCategory, eLogError, "Error during install of ", mFile);
        mStatus.store (kStatusError);
    }
}

bool Installer::RunUninstall()
{
    const bool done = OpenUninstaller (mUninstaller, mSilent);
    if (done)
        mStatus.store (kStatusUninstallComplete);
    return done;
}

bool Installer::Unzip (const std::string& file)
{
    const auto target = mInstallDirectory.empty() ? fs::path (file).parent_path().string() : mInstallDirectory;
    std::string error;
    if (ZipExtractor::Extract (file, target, error))
    {
        logger().buildLog (kInstallCategory, eLogInfo, "Extracted ", file, " into ", target);
        return true;
    }
    logger().buildLog (kInstallCategory, eLogError, "Failed to extract ", file, " into ", target, ": ", error);
    return false;
}

void Installer::ExitInstall()
{
    InstallThread::getInstance()->ExitAndJoin();
}

bool Installer::MountVolume (const std::string& image, const std::string& mountPoint)
{
    logger().buildLog (kInstallCategory, eLogInfo, "Mounting installer.");
    try
    {
        if (! fs::is_regular_file (image))
        {
            logger().buildLog (kInstallCategory, eLogError, image, " is not a valid file and cannot be mounted");
            return false;
        }
        if (entryExists (mountPoint))
        {
            logger().buildLog (kInstallCategory, eLogError, "The target directory ", mountPoint, " already exists ");
            return false;
        }

        const auto tools = InstallerTools::Get();
        logger().buildLog (kInstallCategory, eLogDebug,
                           Platform::ProgramRunner::Describe (
                               {tools.system.GetDiskImageTool(), "attach", image, "-mountpoint", mountPoint}));
        const auto result = tools.system.AttachImage (image, mountPoint);
        logger().buildLog (kInstallCategory, eLogDebug, "Returned ", result.exitStatus);
        if (! result.succeeded() || ! entryExists (mountPoint))
        {
            logger().buildLog (kInstallCategory, eLogError, "Failed to mount ", mountPoint, " (returned ",
                               result.exitStatus, ")", result.error.empty() ? "" : ": ", result.error);
            return false;
        }
        logger().buildLog (kInstallCategory, eLogDebug, mountPoint, " has been succesfully mounted.");
        return true;
    }
    catch (const fs::filesystem_error& error)
    {
        logger().buildLog (kInstallCategory, eLogError, "Failed to mount volume for installer: ", error.what());
        return false;
    }
}

void Installer::UnmountVolume (const std::string& mountPoint)
{
    try
    {
        if (! entryExists (mountPoint))
        {
            logger().buildLog (kInstallCategory, eLogError, "Cannot unmount ", mountPoint,
                               " because the directory does not exist");
            return;
        }
        const auto result = InstallerTools::Get().system.DetachImage (mountPoint);
        if (! result.succeeded() || entryExists (mountPoint))
            logger().buildLog (kInstallCategory, eLogError, "Could not unmount ", mountPoint, " (returned ",
                               result.exitStatus, ")");
        else
            logger().buildLog (kInstallCategory, eLogDebug, mountPoint, " unmounted succesfully");
    }
    catch (const fs::filesystem_error& error)
    {
        logger().buildLog (kInstallCategory, eLogError, "Failed to unmount", mountPoint, ": ", error.what());
    }
}

std::string Installer::FindAvailableVolume (const std::string& base)
{
    std::error_code error;
    auto candidate = Platform::SystemTools::FindAvailableMountPoint (base, error);
    if (error)
        throw fs::filesystem_error ("cannot find a free mount point", base, error);
    return candidate;
}

std::string Installer::FindFileWithExtension (const std::string& directory, const std::string& extension)
{
    try
    {
        if (! entryExists (directory))
            return {};
        const HasExtensionPredicate hasExtension (extension);
        for (const auto& entry : fs::directory_iterator (directory))
            if (hasExtension (entry))
                return entry.path().string();
    }
    catch (const fs::filesystem_error& error)
    {
        logger().buildLog (kStatusCategory, eLogError, "Error when trying to find file with extension ", extension,
                           " in directory ", directory, " : ", error.what());
    }
    return {};
}

std::string Installer::GetOwnExtension (const std::string& file)
{
    const auto name = fs::path (file).filename().string();
    const auto dot = name.rfind ('.');
    return dot == std::string::npos ? std::string() : name.substr (dot);
}

std::string Installer::GetInstallerExtension (const std::string& file)
{
    auto recorded = ConfirmFile::ReadExtension (file + kConfirmExtension);
    return recorded.empty() ? GetOwnExtension (file) : recorded;
}

bool Installer::OpenInstaller (const std::string& path, bool silent)
{
    logger().buildLog (kInstallCategory, eLogInfo, "Open", silent ? " silent" : "", " installer ", path);
    const auto tools = InstallerTools::Get();
    if (silent)
        return IPC::HelperTool (tools.helper).ExecuteWithPriviledges (tools.system.PackageInstallCommandLine (path));

    const auto result = tools.system.OpenAndWait (path);
    if (! result.succeeded())
        logger().buildLog (kInstallCategory, eLogError, "Opening ", path, " failed (returned ", result.exitStatus,
                           ")", result.error.empty() ? "" : ": ", result.error);
    return result.succeeded();
}

bool Installer::OpenUninstaller (const std::string& path, bool silent)
{
    logger().buildLog (kInstallCategory, eLogInfo, "Open", silent ? " silent" : "", " uninstaller ", path);
    const auto tools = InstallerTools::Get();
    if (silent)
        return IPC::HelperTool (tools.helper).ExecuteWithPriviledges (Platform::SystemTools::UninstallCommandLine (path));

    const auto result = tools.system.OpenAndWait (path);
    if (! result.succeeded())
        logger().buildLog (kInstallCategory, eLogError, "Opening ", path, " failed (returned ", result.exitStatus,
                           ")", result.error.empty() ? "" : ": ", result.error);
    return result.succeeded();
}

bool Installer::NeedToVelantor()
{
    return IPC::HelperTool (InstallerTools::Get().helper).NeedToVelantor();
}

bool Installer::Velantor()
{
    return IPC::HelperTool (InstallerTools::Get().helper).Velantor();
}

bool Installer::ExecuteWithPriviledges (const std::string& commandLine)
{
    return IPC::HelperTool (InstallerTools::Get().helper).ExecuteWithPriviledges (commandLine);
}

} // namespace UpdateManager
} // namespace Quorvel
