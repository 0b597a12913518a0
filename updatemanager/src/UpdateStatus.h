#pragma once

#include <array>
#include <string>

namespace Quorvel
{
namespace UpdateManager
{
/** The state of one product in the update manager, from "nothing known" through
    download and install to the end of an uninstall. The values are stable: a
    user interface shows the texts of kUpdateStatusStrings and reacts to the
    numbers. */
enum UpdateStatus : int
{
    kStatusUnknown = 0, ///< no server answer yet, or nothing computed
    kStatusUpToDate = 1, ///< the installed version is the latest
    kStatusUpdateNeeded = 2, ///< a newer version exists and nothing usable is downloaded
    kStatusWaitingForDownloads = 3, ///< queued behind another download
    kStatusDownloading = 4, ///< the downloader runs for this product
    kStatusDownloadPaused = 5, ///< a partial or unconfirmed download can be resumed
    kStatusDownloadError = 6, ///< the download or its check failed
    kStatusInstallerAvailable = 7, ///< a complete, verified installer file is on disk
    kStatusInstallerStart = 8, ///< install requested, not yet handed to the install thread
    kStatusInstalling = 9, ///< the install thread runs the install
    kStatusInstallComplete = 10, ///< the install step has finished
    kStatusUninstallerStart = 11, ///< uninstall requested
    kStatusUninstalling = 12, ///< the install thread runs the uninstaller
    kStatusUninstallComplete = 13, ///< the uninstall step has finished
    kStatusOsNotSupported = 14, ///< the latest release does not support this OS
    kStatusError = 15 ///< the install failed
};

/** The text of every status, indexed by value. */
extern const std::array<const char*, 16> kUpdateStatusStrings;

/** The status's text; "<error state unknown>" for a value outside 0 to 15. */
std::string ToString (UpdateStatus status);

/** Statuses 4 to 6: a download runs, is paused or failed. */
bool StatusIsDownloading (UpdateStatus status);

/** Statuses 8 to 10: an install was requested, runs or has finished. */
bool StatusIsInstalling (UpdateStatus status);

/** Statuses 11 to 13: an uninstall was requested, runs or has finished. */
bool StatusIsUninstalling (UpdateStatus status);

/** Statuses 9 and 12: the installer is in the install thread's hands, which is
    then the only writer of it. */
bool StatusIsWithInstallThread (UpdateStatus status);

} // namespace UpdateManager
} // namespace Quorvel
