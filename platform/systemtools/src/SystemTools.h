#pragma once

#include "ProgramRunner.h"

#include <string>
#include <system_error>
#include <vector>

namespace Quorvel
{
namespace Platform
{
/** The programs the updater's installer starts: a disk-image tool that
    attaches an image at a mount point, an unmount tool that detaches it, a
    package installer, and a launcher that opens a file for the user and waits
    until it is closed. Each program is a setting; every run passes paths as
    separate arguments, never through a shell.

    Program settings without "/" are looked up on the search path. The mount
    base is the folder below which images are attached; it is created when an
    image is attached.
*/
class SystemTools
{
public:
    /** Name of the folder below the mount base at which installer images are
        attached; taken names get "-1", "-2" and so on. */
    static constexpr const char* kUpdateMountName = "updatemanager";

    static constexpr const char* kDefaultDiskImageTool = "quorvel-diskimage";
    static constexpr const char* kDefaultUnmountTool = "umount";
    static constexpr const char* kDefaultPackageInstaller = "quorvel-pkginstall";
    static constexpr const char* kDefaultOpenTool = "quorvel-open";

    /** The default settings; the mount base is DefaultMountBase(). */
    SystemTools();

    /** "$XDG_RUNTIME_DIR/Quorvel/Volumes" when that variable holds an absolute
        path, else "<system temporary folder>/Quorvel-<uid>/Volumes". */
    static std::string DefaultMountBase();

    void SetDiskImageTool (const std::string& program) { mDiskImageTool = program; }
    void SetUnmountTool (const std::string& program) { mUnmountTool = program; }
    void SetPackageInstaller (const std::string& program) { mPackageInstaller = program; }
    void SetOpenTool (const std::string& program) { mOpenTool = program; }
    void SetMountBase (const std::string& folder) { mMountBase = folder; }

    const std::string& GetDiskImageTool() const { return mDiskImageTool; }
    const std::string& GetUnmountTool() const { return mUnmountTool; }
    const std::string& GetPackageInstaller() const { return mPackageInstaller; }
    const std::string& GetOpenTool() const { return mOpenTool; }
    const std::string& GetMountBase() const { return mMountBase; }

    /** The mount base followed by "/updatemanager": where FindAvailableMountPoint starts. */
    std::string GetUpdateMountPoint() const;

    /** The first of base, base + "-1", base + "-2", ... that does not exist
        (any kind of entry, a dangling link included, counts as existing).
        A file-system error while testing ends the search: error is set and
        the result is empty. */
    static std::string FindAvailableMountPoint (const std::string& base, std::error_code& error);

    /** Runs the disk-image tool with "attach", the image, "-mountpoint" and the
        mount point, after creating the mount base when it is missing. The caller
        checks the exit status and that the mount point exists afterwards. */
    ProgramResult AttachImage (const std::string& image, const std::string& mountPoint) const;

    /** Runs the unmount tool with "-f" and the mount point. */
    ProgramResult DetachImage (const std::string& mountPoint) const;

    /** Runs the launcher with "-W" and the path, which opens the file for the
        user and returns once it has been closed. */
    ProgramResult OpenAndWait (const std::string& path) const;

    /** The package installer's argument vector for installing a package on
        the whole system: the program, "-verboseR", "-target", "/", "-pkg", the
        package path. */
    std::vector<std::string> PackageInstallArguments (const std::string& package) const;

    /** The same as a command line for the helper tool: the words separated by
        single blanks, the package path always quoted as one shell word (and
        the program where it needs quoting). */
    std::string PackageInstallCommandLine (const std::string& package) const;

    /** The uninstaller's argument vector: "sh" and the uninstaller script. */
    static std::vector<std::string> UninstallArguments (const std::string& uninstaller);

    /** "sh", a blank and the uninstaller path quoted as one shell word. */
    static std::string UninstallCommandLine (const std::string& uninstaller);

private:
    std::string mDiskImageTool;
    std::string mUnmountTool;
    std::string mPackageInstaller;
    std::string mOpenTool;
    std::string mMountBase;
};

} // namespace Platform
} // namespace Quorvel
