#pragma once

#include "UpdateStatus.h"
#include "install/HasExtensionPredicate.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string>

namespace Quorvel
{
namespace UpdateManager
{
/** The installation state of one product: where its installer comes from, the
    local file it is downloaded to, its uninstaller, and its UpdateStatus.

    It decides the status from the installed and latest versions and from what
    lies on disk (ComputeStatus), records a verified download in the ".confirm"
    file beside it (ConfirmDownload), and carries out the install or uninstall
    step on the install thread (Run). A zip installer is extracted into the
    install folder; a disk image is attached, its package installed and the
    image detached again; a package is installed as it is. Silent steps go
    through the helper tool; otherwise the file is opened for the user, who
    finishes the installer by hand.

    Threads: while the installer is with the install thread (status 9 or 12,
    from StartInstall until it is collected) only the install thread writes
    it; status and progress may be read from any thread meanwhile. Copying
    takes a snapshot and is only done on the owner's thread.

    The static operations use the process-wide InstallerTools.
*/
class Installer
{
public:
    /** The ending of a download's confirm file. */
    static constexpr const char* kConfirmExtension = ".confirm";

    /** Not initialised; status 15, progress -1. */
    Installer();

    /** Stores the four values and computes the status from the versions and
        the files (status 0 unless the status given is 4, when no versions). */
    Installer (const std::string& downloadUrl, const std::string& file, const std::string& uninstaller,
               UpdateStatus status, const std::string& installedVersion = {}, const std::string& latestVersion = {});

    Installer (const Installer& other);
    Installer& operator= (const Installer& other);
    virtual ~Installer() = default;

    /** The full constructor on an existing installer. */
    void Init (const std::string& downloadUrl, const std::string& file, const std::string& uninstaller,
               UpdateStatus status, const std::string& installedVersion, const std::string& latestVersion);

    bool IsInitialized() const { return mInitialized; }
    const std::string& GetDownloadURL() const { return mDownloadUrl; }
    const std::string& GetFile() const { return mFile; }

    /** The file's path with ".confirm" appended. */
    std::string GetConfirmFile() const { return mFile + kConfirmExtension; }

    /** Byte offset at which a resumed download continues. */
    std::int64_t GetStartingPosition() const { return mStartingPosition; }

    UpdateStatus GetStatus() const { return mStatus.load(); }

    /** The install's progress; -1 when it cannot be measured (always, here). */
    double GetProgress() const { return mProgress.load(); }

    bool IsSilent() const { return mSilent; }
    const std::string& GetInstallerCmdArg() const { return mInstallerArgument; }
    const std::string& GetInstallDirectory() const { return mInstallDirectory; }
    const std::string& GetUninstaller() const { return mUninstaller; }

    void SetSilent (bool silent) { mSilent = silent; }

    /** An extra installer argument; it only appears in the "Run " log line. */
    void SetInstallerCmdArg (const std::string& argument) { mInstallerArgument = argument; }

    /** Where a zip installer is extracted; empty means beside the file. */
    void SetInstallDirectory (const std::string& folder) { mInstallDirectory = folder; }

    void SetStatus (UpdateStatus status) { mStatus.store (status); }
    void SetURLAndFile (const std::string& downloadUrl, const std::string& file);

    /** Recomputes status and starting position from the versions and from the
        file and its confirm file: 0 without a valid latest version, 1 when the
        installed one is as new, 2 without a file, 7 when the confirm file
        records the file's exact (non-zero) size, else 5 with the starting
        position at the file's size (a stale confirm file is deleted). Status 4
        is left as it is; the starting position is reset in every case. */
    void ComputeStatus (const std::string& installedVersion, const std::string& latestVersion);

    /** Writes the confirm file of the downloaded file: its size, the checksum
        (computed here when empty) and the extension (the file's own when
        empty). False, logged, when the file cannot be written. */
    bool ConfirmDownload (const std::string& checksum, const std::string& extension);

    /** Hands this installer to the install thread. The status (9 or 12) must be
        set first. A request the full queue refuses sets status 15. */
    void StartInstall();

    /** The step the status selects: 12 uninstalls, 9 installs, others do nothing. */
    void Run();

    /** The install step: extracts a zip, or opens the package (from inside the
        disk image when it is one). Ends with 10, or 2 when the file is gone,
        or 15 on any failure, each logged. */
    void RunInstall();

    /** Opens the uninstaller; status 13 when it ran. The result tells. */
    bool RunUninstall();

    /** Extracts the zip file into the install directory, or beside the file
        when that is empty. False (logged) when the archive cannot be opened,
        holds a refused entry name, or fails to extract. */
    bool Unzip (const std::string& file);

    /** Stops the install thread and waits for it. */
    static void ExitInstall();

    /** Attaches the image at the mount point (which must not exist yet); true
        when the tool succeeded and the mount point exists afterwards. */
    static bool MountVolume (const std::string& image, const std::string& mountPoint);

    /** Detaches what is attached at the mount point; failures are logged. */
    static void UnmountVolume (const std::string& mountPoint);

    /** The first of base, base-1, base-2, ... that does not exist. Throws
        std::filesystem::filesystem_error when the test itself fails. */
    static std::string FindAvailableVolume (const std::string& base);

    /** The first entry of directory (listing order, no recursion) that is a
        regular file ending in "." + extension; empty when there is none. */
    static std::string FindFileWithExtension (const std::string& directory, const std::string& extension);

    /** The confirm file's "extension" when it has one, else the file's own. */
    static std::string GetInstallerExtension (const std::string& file);

    /** The text from the last "." of the file name on; empty without one. */
    static std::string GetOwnExtension (const std::string& file);

    /** Installs the package: silently through the helper tool (package
        installer on the whole system), or by opening it for the user and
        waiting until it is closed. True only when the command ran and ended
        successfully. */
    static bool OpenInstaller (const std::string& path, bool silent);

    /** Runs the uninstaller: silently through the helper tool ("sh" and the
        script), or by opening it for the user. True only when it ran and ended
        successfully. */
    static bool OpenUninstaller (const std::string& path, bool silent);

    /** Whether the helper tool must be (re)started before a silent step. */
    static bool NeedToVelantor();

    /** Starts the shipped helper tool. */
    static bool Velantor();

    /** Has the helper tool run one command line (paths quoted as shell words);
        true only when it answered "ok". */
    static bool ExecuteWithPriviledges (const std::string& commandLine);

private:
    void installOrFail();

    bool mInitialized = false;
    std::string mDownloadUrl;
    std::string mFile;
    std::string mUninstaller;
    std::int64_t mStartingPosition = 0;
    std::atomic<UpdateStatus> mStatus{kStatusError};
    bool mSilent = false;
    std::string mInstallerArgument;
    std::string mInstallDirectory;
    std::atomic<double> mProgress{-1.0};
};

} // namespace UpdateManager
} // namespace Quorvel
