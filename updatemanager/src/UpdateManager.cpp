#include "UpdateManager.h"

#include "install/InstallThread.h"

#include "CLog.h"

#include <cstdlib>
#include <filesystem>

namespace Quorvel
{
namespace UpdateManager
{
namespace fs = std::filesystem;

namespace
{
constexpr const char* kCategory = "update_manager";

/** Whether any kind of entry is at path; false when it cannot be told. */
bool entryExists (const std::string& path)
{
    if (path.empty())
        return false;
    std::error_code error;
    const auto status = fs::symlink_status (path, error);
    return ! error && status.type() != fs::file_type::not_found && status.type() != fs::file_type::none;
}
} // namespace

UpdateManager::UpdateManager (const std::string& scannerFilePath, const std::string& host, const std::string& platform,
                              DownloadMode downloadMode)
    : mScanner (scannerFilePath, platform)
    , mHost (host)
    , mScannerFilePath (scannerFilePath)
    , mPlatform (platform)
    , mDownloadMode (downloadMode)
{
    logger().buildLog (kCategory, eLogInfo, " Initialize UpdateManager");

    if (! mScannerFilePath.empty() && ! mScanner.IsInitialized())
    {
        const auto backup = mScannerFilePath + "_backup";
        if (entryExists (backup))
        {
            mScanner.Reload (backup);
            mScannerFilePath = backup;
        }
    }

    mDownloadDirectory = "~/Downloads/";
    if (const char* home = std::getenv ("HOME"))
        mDownloadDirectory = std::string (home) + mDownloadDirectory.substr (1);
}

UpdateManager::~UpdateManager()
{
    logger().buildLog (kCategory, eLogInfo, " Terminate UpdateManager");
    // Joins the worker before the installers it may point to go with mProducts.
    InstallThread::destroyInstance();
}

//==============================================================================
ProductModel* UpdateManager::findProduct (const ProductKey& key)
{
    const auto found = mProducts.find (key);
    return found == mProducts.end() ? nullptr : &found->second;
}

ProductModel* UpdateManager::findProductWhile (const ProductKey& key, int level, const char* doing)
{
    auto* product = findProduct (key);
    if (product == nullptr)
        logger().buildLog (kCategory, level, "Could not find product info for ", key.id, " while ", doing);
    return product;
}

const ProductModel& UpdateManager::GetProduct (const ProductKey& key) const
{
    return mProducts.at (GetAliasDest (key));
}

const ProductModel& UpdateManager::GetProduct (const std::string& id, const std::string& type) const
{
    return GetProduct (ProductKey (id, type));
}

boost::optional<const ProductModel&> UpdateManager::GetProductOptional (const ProductKey& key) const
{
    const auto found = mProducts.find (GetAliasDest (key));
    if (found == mProducts.end())
        return boost::none;
    return boost::optional<const ProductModel&> (found->second);
}

const ProductKey& UpdateManager::GetAliasDest (const ProductKey& key) const
{
    const auto found = mAliases.find (key);
    return found == mAliases.end() ? key : found->second;
}

ProductKey UpdateManager::GetAliasDest (ProductKey&& key) const
{
    const auto found = mAliases.find (key);
    return found == mAliases.end() ? std::move (key) : found->second;
}

void UpdateManager::notifyProductChanged (const ProductKey& key)
{
    EventSource<ProductChangedEvent>::notifyListeners (ProductChangedEvent{key});
}

//==============================================================================
void UpdateManager::ProcessState()
{
    for (auto& [key, product] : mProducts)
    {
        auto& installer = product.installer;
        const auto before = installer.GetStatus();
        product.description.hasUninstaller = entryExists (product.description.uninstaller);

        switch (before)
        {
            case kStatusWaitingForDownloads:
            case kStatusOsNotSupported:
                continue;

            case kStatusDownloading:
            {
                const int state = product.downloader ? product.downloader->GetState() : -1;
                if (state < 0 || state > BackgroundDownloader::kError)
                    continue;
                if (state == BackgroundDownloader::kDownloading)
                {
                    EventSource<DownloadProgressEvent>::notifyListeners (
                        DownloadProgressEvent{key, product.downloader->GetProgress(), false});
                }
                else if (state == BackgroundDownloader::kInterrupted || state == 3)
                {
                    installer.SetStatus (kStatusDownloadPaused);
                }
                else if (state == BackgroundDownloader::kError)
                {
                    installer.SetStatus (kStatusDownloadError);
                }
                else if (state == BackgroundDownloader::kVerified)
                {
                    installer.ConfirmDownload (product.downloader->GetChecksum(), product.downloader->GetExtension());
                    installer.SetStatus (kStatusInstallerAvailable);
                    EventSource<DownloadProgressEvent>::notifyListeners (DownloadProgressEvent{key, 100.0, true});

                    if (product.description.permalink != installer.GetDownloadURL())
                        Update (key);

                    if (mDownloadMode == kDownloadOneAtATime && ! mDownloadQueue.empty()
                        && mDownloadQueue.front().first == key)
                    {
                        mDownloadQueue.pop_front();
                        launchQueueFront();
                    }
                }
                break;
            }

            case kStatusDownloadPaused:
            case kStatusInstallerAvailable:
                installer.ComputeStatus (product.description.version, product.description.latestVersion);
                break;

            case kStatusInstallerStart:
                installer.SetStatus (kStatusInstalling);
                installer.StartInstall();
                break;

            case kStatusUninstallerStart:
                installer.SetStatus (kStatusUninstalling);
                installer.StartInstall();
                break;

            case kStatusInstallComplete:
            case kStatusUninstallComplete:
                notifyProductChanged (key);
                break;

            default:
                break;
        }

        const auto after = installer.GetStatus();
        if (after != before)
        {
            logger().buildLog (kCategory, eLogInfo, "State for product ", key.id, " (", key.type, ") switch from ",
                               ToString (before), " to ", ToString (after));
            notifyProductChanged (key);
        }
    }
}

void UpdateManager::launchQueueFront()
{
    if (mDownloadQueue.empty())
        return;
    const auto front = mDownloadQueue.front();
    LaunchDownload (front.first, front.second);
}

void UpdateManager::ProcessCompletedInstallers()
{
    auto* thread = InstallThread::getInstance();
    if (! thread->HasOutputCommand())
        return;
    const Installer* finished = thread->PopOutputCommand();
    if (finished == nullptr)
        return;

    // The installer is one of ours; its file names it too, should it not be.
    ProductModel* product = nullptr;
    ProductKey key;
    for (const bool byFile : {false, true})
    {
        for (auto& [candidateKey, candidate] : mProducts)
        {
            if (byFile ? candidate.installer.GetFile() == finished->GetFile() : &candidate.installer == finished)
            {
                product = &candidate;
                key = candidateKey;
                break;
            }
        }
        if (product != nullptr)
            break;
    }
    if (product == nullptr)
    {
        logger().buildLog (kCategory, eLogError, " Could not find product information for ", finished->GetFile(),
                           " to process completed installer");
        return;
    }

    const auto completed = finished->GetStatus();
    logger().buildLog (kCategory, eLogInfo, "Installation of ", product->description.name, finished->GetFile(),
                       " complete with status ", ToString (completed));
    notifyProductChanged (key);

    Update (key);

    const auto refreshed = GetProductOptional (key);
    if (! refreshed)
    {
        logger().buildLog (kCategory, eLogError, "Product '", key.id, "' disapeared after install.");
        EventSource<InstallFinishedEvent>::notifyListeners (InstallFinishedEvent{key, false});
        return;
    }

    const auto now = refreshed->installer.GetStatus();
    const bool succeeded = (completed == kStatusInstallComplete && now == kStatusUpToDate)
        || (completed == kStatusUninstallComplete && now != kStatusUpToDate);
    EventSource<InstallFinishedEvent>::notifyListeners (InstallFinishedEvent{key, succeeded});
    logger().buildLog (kCategory, eLogNotice, "Install of product '", key.type, "/", key.id, "' ",
                       succeeded ? "succeeded" : "failed or was cancelled");
}

//==============================================================================
bool UpdateManager::LaunchDownload (const ProductKey& key, unsigned flags)
{
    const auto resolved = GetAliasDest (key);
    auto* product = findProductWhile (resolved, eLogError, "launching download");
    if (product == nullptr)
        return false;
    auto& installer = product->installer;
    auto& description = product->description;

    // The install thread is the only writer of an installer it holds; its file
    // is being installed.
    if (StatusIsWithInstallThread (installer.GetStatus()))
    {
        logger().buildLog (kCategory, eLogWarning, " Attempt to launch download for ", description.name, " (",
                           resolved.type, "/", resolved.id, ") but status is ", ToString (installer.GetStatus()));
        return false;
    }

    // A failed download is started over: resuming its file would keep the bytes
    // that failed the check.
    const bool failedBefore = installer.GetStatus() == kStatusDownloadError;
    installer.ComputeStatus (description.version, description.latestVersion);

    if (mDownloadMode == kDownloadOneAtATime && (flags & kLaunchDownloadBypassQueue) == 0)
    {
        if (mDownloadQueue.empty() || mDownloadQueue.front().first != key)
            mDownloadQueue.emplace_back (key, flags);
        if (mDownloadQueue.size() >= 2 && mDownloadQueue.front().first != key)
        {
            installer.SetStatus (kStatusWaitingForDownloads);
            return true;
        }
    }

    const bool force = (flags & kLaunchDownloadForce) != 0;
    if (failedBefore || force)
    {
        cancelDownload (resolved, false);
    }

    const auto status = installer.GetStatus();
    if (! force && status != kStatusUpdateNeeded && status != kStatusDownloadPaused && status != kStatusDownloadError)
    {
        logger().buildLog (kCategory, eLogWarning, " Attempt to launch download for ", description.name, " (",
                           resolved.type, "/", resolved.id, ") but status is ", ToString (status));
        return false;
    }

    const fs::path folder = fs::path (installer.GetFile()).parent_path();
    if (! folder.empty())
    {
        std::error_code error;
        const bool folderExists = fs::is_directory (folder, error);
        if (! folderExists && ! folder.parent_path().empty() && fs::is_directory (folder.parent_path(), error))
        {
            const bool created = fs::create_directory (folder, error);
            if (error || ! created)
            {
                if (error)
                    logger().buildLog (kCategory, eLogError, "Can't create download dir '", folder.string(),
                                       "': ", error.message());
                else
                    logger().buildLog (kCategory, eLogError, "Can't create download dir '", folder.string(), "'.");
                return false;
            }
        }
    }

    logger().buildLog (kCategory, eLogInfo, " Launch download for ", description.name, " (", resolved.type, "/",
                       resolved.id, ")");
    BackgroundDownloader::Data data;
    data.url = installer.GetDownloadURL();
    data.file = installer.GetFile();
    data.checksum = description.checksum;
    data.size = static_cast<std::int64_t> (description.size);
    data.startingPosition = installer.GetStartingPosition();
    product->downloader->StartDownload (data);
    installer.SetStatus (kStatusDownloading);
    return true;
}

bool UpdateManager::LaunchDownload (const std::string& id, const std::string& type, unsigned flags)
{
    return LaunchDownload (ProductKey (id, type), flags);
}

void UpdateManager::LaunchDownload()
{
    std::vector<ProductKey> keys;
    for (const auto& entry : mProducts)
        keys.push_back (entry.first);
    for (const auto& key : keys)
        LaunchDownload (key, kLaunchDownloadNone);
}

bool UpdateManager::StopDownload (const ProductKey& key, bool wait)
{
    const auto resolved = GetAliasDest (key);
    auto* product = findProductWhile (resolved, eLogError, "stopping download");
    if (product == nullptr)
        return false;
    logger().buildLog (kCategory, eLogInfo, "Stop download for ", product->description.name, " (", resolved.id, ")");
    product->downloader->StopDownload (wait);
    return true;
}

bool UpdateManager::StopDownload (const std::string& id, const std::string& type, bool wait)
{
    return StopDownload (ProductKey (id, type), wait);
}

bool UpdateManager::CancelDownload (const ProductKey& key)
{
    return cancelDownload (key, true);
}

bool UpdateManager::CancelDownload (const std::string& id, const std::string& type)
{
    return CancelDownload (ProductKey (id, type));
}

bool UpdateManager::cancelDownload (const ProductKey& key, bool advanceQueue)
{
    const auto resolved = GetAliasDest (key);
    if (auto* busy = findProduct (resolved); busy != nullptr && StatusIsWithInstallThread (busy->installer.GetStatus()))
    {
        logger().buildLog (kCategory, eLogWarning, "Could not cancel download for ", resolved.id,
                           ": its installer is being run");
        return false;
    }
    if (! StopDownload (resolved, true))
        return false;

    auto* product = findProduct (resolved);
    if (product == nullptr)
    {
        logger().buildLog (kCategory, eLogError, "Could not cancel download for ", resolved.id,
                           ": product info not found");
        return false;
    }

    if (advanceQueue && mDownloadMode == kDownloadOneAtATime && ! mDownloadQueue.empty()
        && (mDownloadQueue.front().first == key || mDownloadQueue.front().first == resolved))
    {
        mDownloadQueue.pop_front();
        launchQueueFront();
    }

    auto& installer = product->installer;
    const auto& file = installer.GetFile();
    try
    {
        if (! file.empty())
        {
            // The file name comes from a server's URL: never delete a folder.
            if (! BackgroundDownloader::IsUsableOutputPath (file))
            {
                logger().buildLog (kCategory, eLogError, "Refused to delete '", file, "' when cancelling the download of ",
                                   resolved.id);
                return false;
            }
            fs::remove (file);
            fs::remove (installer.GetConfirmFile());
        }
        installer.ComputeStatus (product->description.version, product->description.latestVersion);
    }
    catch (const std::exception& error)
    {
        logger().buildLog (kCategory, eLogError, "Could not cancel download for ", resolved.id, ": ", error.what());
        return false;
    }
    return true;
}

bool UpdateManager::IsDownloading (const ProductKey& key) const
{
    const auto product = GetProductOptional (key);
    return product && product->downloader->GetState() == BackgroundDownloader::kDownloading;
}

bool UpdateManager::IsDownloading (const std::string& id, const std::string& type) const
{
    return IsDownloading (ProductKey (id, type));
}

//==============================================================================
bool UpdateManager::LaunchInstall (const ProductKey& key, bool silent, const std::string& installerArgument,
                                   const std::string& installDirectory)
{
    const auto resolved = GetAliasDest (key);
    auto* product = findProductWhile (resolved, eLogWarning, "launching install");
    if (product == nullptr)
        return false;
    auto& installer = product->installer;
    if (installer.GetStatus() != kStatusInstallerAvailable)
    {
        logger().buildLog (kCategory, eLogWarning, "Attempt to launch installer for ", product->description.name, " (",
                           resolved.id, ") but installer is not available.");
        return false;
    }

    logger().buildLog (kCategory, eLogInfo, "Launch download for ", product->description.name, " (", resolved.id, ")");
    installer.SetSilent (silent);
    installer.SetInstallerCmdArg (installerArgument);
    installer.SetInstallDirectory (installDirectory.empty() ? product->description.installDir : installDirectory);
    installer.SetStatus (kStatusInstallerStart);
    return true;
}

bool UpdateManager::LaunchInstall (const std::string& id, const std::string& type, bool silent,
                                   const std::string& installerArgument, const std::string& installDirectory)
{
    return LaunchInstall (ProductKey (id, type), silent, installerArgument, installDirectory);
}

bool UpdateManager::LaunchUninstall (const ProductKey& key, bool silent)
{
    const auto resolved = GetAliasDest (key);
    auto* product = findProductWhile (resolved, eLogWarning, "launching uninstall");
    if (product == nullptr)
        return false;
    const auto& name = product->description.name;
    if (! product->description.hasUninstaller)
    {
        logger().buildLog (kCategory, eLogWarning, "Attempt to launch uninstaller for ", name, " (", resolved.id,
                           ") but uninstaller is not available.");
        return false;
    }
    const auto status = product->installer.GetStatus();
    if (StatusIsDownloading (status) || StatusIsInstalling (status) || StatusIsUninstalling (status))
    {
        logger().buildLog (kCategory, eLogWarning, "Attempt to launch uninstaller for ", name, " (", resolved.id,
                           ") but download or install is in progress.");
        return false;
    }

    logger().buildLog (kCategory, eLogInfo, "Uninstall ", name, " (", resolved.id, ")");
    product->installer.SetSilent (silent);
    product->installer.SetStatus (kStatusUninstallerStart);
    return true;
}

} // namespace UpdateManager
} // namespace Quorvel
