/*
 * Maps an update status to its display text and groups statuses into phases. Both jobs rest on the
 * numbers of UpdateStatus: the text table is indexed by them, and the phase tests compare against
 * the first and last value of a run. Inserting or reordering a status therefore means adjusting
 * the table and the range limits together.
 */
#include "UpdateStatus.h"

namespace Quorvel
{
namespace UpdateManager
{
// Entry n belongs to status n, so "installer available" must stay at index 7. With fewer than 16
// texts the remaining entries would be null pointers, which ToString cannot turn into a string.
const std::array<const char*, 16> kUpdateStatusStrings{"unknown",
                                                       "up-to-date",
                                                       "update needed",
                                                       "waiting for other downloads",
                                                       "download in progress",
                                                       "download paused",
                                                       "download error",
                                                       "installer available",
                                                       "installer start",
                                                       "install in progress",
                                                       "install complete",
                                                       "uninstaller start",
                                                       "uninstall in progress",
                                                       "uninstall complete",
                                                       "latest update doesn't support this OS",
                                                       "error"};

std::string ToString (UpdateStatus status)
{
    const auto value = static_cast<int> (status);
    // An int can be cast to any status, so the index is checked first: 16 or -1 gets the fallback
    // text.
    if (value < 0 || value >= static_cast<int> (kUpdateStatusStrings.size()))
        return "<error state unknown>";
    return kUpdateStatusStrings[static_cast<std::size_t> (value)];
}

bool StatusIsDownloading (UpdateStatus status)
{
    return status >= kStatusDownloading && status <= kStatusDownloadError;
}

bool StatusIsInstalling (UpdateStatus status)
{
    return status >= kStatusInstallerStart && status <= kStatusInstallComplete;
}

bool StatusIsUninstalling (UpdateStatus status)
{
    return status >= kStatusUninstallerStart && status <= kStatusUninstallComplete;
}

bool StatusIsWithInstallThread (UpdateStatus status)
{
    // Narrower than the two ranges above: 8 and 10 count as installing, yet only 9 matches here.
    return status == kStatusInstalling || status == kStatusUninstalling;
}

} // namespace UpdateManager
} // namespace Quorvel
