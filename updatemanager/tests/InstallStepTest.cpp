#include "install/Installer.h"
#include "install/ZipExtractor.h"

#include "InstallTestSupport.h"

#include "TestSupport/LogCapture.h"
#include "TestSupport/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>


using namespace Quorvel;
using namespace Quorvel::UpdateManager;
using namespace Quorvel::UpdateManager::Testing;
using Quorvel::TestSupport::LogCapture;
using Quorvel::TestSupport::TemporaryFolder;
namespace fs = std::filesystem;
using Calls = std::vector<std::vector<std::string>>;

namespace
{
/** An installer of file, in the installing state, after one run of its install step. */
Installer runInstall (const std::string& file, bool silent = false, const std::string& installDirectory = {})
{
    Installer installer ("https://h/x", file, "", kStatusUnknown);
    installer.SetSilent (silent);
    installer.SetInstallDirectory (installDirectory);
    installer.SetStatus (kStatusInstalling);
    installer.RunInstall();
    return installer;
}

/** A disk image file in folder, for the stub tools to attach. */
std::string diskImageIn (const TemporaryFolder& folder)
{
    const auto image = folder.file ("Tonefield.dmg");
    WriteFile (image, "image");
    return image;
}

/** Every regular file below folder, relative to it. */
std::vector<std::string> filesBelow (const std::string& folder)
{
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator (folder))
        if (entry.is_regular_file())
            files.push_back (fs::relative (entry.path(), folder).string());
    std::sort (files.begin(), files.end());
    return files;
}
} // namespace

TEST (InstallStepTest, ZipIsExtractedIntoTheInstallFolderOrBesideTheFile)
{
    const auto archive = StoredZip ({{"Tonefield/readme.txt", "hello"}, {"Tonefield/lib/a.bin", "abc"}});
    for (const bool withInstallFolder : {true, false})
    {
        SCOPED_TRACE (withInstallFolder);
        TemporaryFolder folder;
        StubInstallTools tools (folder, {});
        const auto file = folder.file ("downloads/Tonefield.zip");
        WriteFile (file, archive);
        const auto target = withInstallFolder ? folder.file ("install") : folder.file ("downloads");

        auto installer = runInstall (file, true, withInstallFolder ? target : "");
        EXPECT_EQ (installer.GetStatus(), kStatusInstallComplete);
        std::ifstream extracted (target + "/Tonefield/lib/a.bin", std::ios::binary);
        EXPECT_EQ (std::string (std::istreambuf_iterator<char> (extracted), {}), "abc");
        EXPECT_TRUE (fs::exists (target + "/Tonefield/readme.txt"));
        // Neither the helper nor the launcher is involved.
        EXPECT_TRUE (tools.open->calls().empty());
        EXPECT_TRUE (tools.packageInstaller->calls().empty());
    }
}

TEST (InstallStepTest, ZipWithEntriesLeavingTheFolderFailsAndWritesNothing)
{
    TemporaryFolder folder;
    const auto outside = folder.file ("outside/abs.txt");
    const std::vector<std::vector<std::pair<std::string, std::string>>> archives = {
        {{"../evil.txt", "x"}},
        {{"ok.txt", "fine"}, {"a/../../evil.txt", "x"}},
        {{"a/b/..", "x"}},
        {{"..\\evil.txt", "x"}},
        {{outside, "x"}},
        {{"\\abs.txt", "x"}},
        {{"C:/abs.txt", "x"}},
    };
    for (const auto& entries : archives)
    {
        SCOPED_TRACE (entries.back().first);
        TemporaryFolder work (folder.path());
        StubInstallTools tools (work, {});
        const auto file = work.file ("downloads/Hostile.zip");
        WriteFile (file, StoredZip (entries));
        fs::create_directories (work.file ("install/Tonefield"));

        LogCapture capture;
        auto installer = runInstall (file, false, work.file ("install/Tonefield"));
        EXPECT_EQ (installer.GetStatus(), kStatusError);
        EXPECT_TRUE (capture.Contains ("install", "error", "Failed to extract " + file));
        EXPECT_TRUE (filesBelow (work.file ("install")).empty());
        EXPECT_FALSE (fs::exists (work.file ("evil.txt")));
        EXPECT_FALSE (fs::exists (work.file ("install/evil.txt")));
        EXPECT_FALSE (fs::exists (outside));
    }
}

TEST (InstallStepTest, EntryNamesThatStayInsideAreAccepted)
{
    for (const char* name : {"a.txt", "dir/", "a/b/c.txt", "a..b/c", "..a", "a/.../b"})
        EXPECT_TRUE (ZipExtractor::IsSafeEntryName (name)) << name;
    for (const char* name : {"", "..", "../a", "a/..", "a/../b", "/a", "\\a", "a\\..\\b", "C:a"})
        EXPECT_FALSE (ZipExtractor::IsSafeEntryName (name)) << name;
}

TEST (InstallStepTest, DamagedZipFailsTheInstall)
{
    TemporaryFolder folder;
    StubInstallTools tools (folder, {});
    const auto good = StoredZip ({{"a.txt", "0123456789"}});
    const std::string cases[] = {"not a zip at all", good.substr (0, good.size() / 2), ""};
    for (const auto& bytes : cases)
    {
        const auto file = folder.file ("Damaged.zip");
        WriteFile (file, bytes);
        auto installer = runInstall (file, false, folder.file ("install"));
        EXPECT_EQ (installer.GetStatus(), kStatusError) << bytes.size();
    }
}

TEST (InstallStepTest, DiskImageIsAttachedItsPackageOpenedAndDetached)
{
    TemporaryFolder folder;
    StubInstallTools tools (folder, {});
    const auto image = folder.file ("it's a $HOME \"disk\".dmg");
    WriteFile (image, "image");

    auto installer = runInstall (image);
    EXPECT_EQ (installer.GetStatus(), kStatusInstallComplete);

    const auto mountPoint = tools.firstMountPoint();
    EXPECT_EQ (tools.diskImage->calls(), (Calls{{"attach", image, "-mountpoint", mountPoint}}));
    EXPECT_EQ (tools.open->calls(), (Calls{{"-W", mountPoint + "/" + StubInstallTools::kPackageName}}));
    EXPECT_EQ (tools.unmount->calls(), (Calls{{"-f", mountPoint}}));
    EXPECT_FALSE (fs::exists (mountPoint));
}

TEST (InstallStepTest, TakenMountPointsAreSkippedInTurn)
{
    TemporaryFolder folder;
    StubInstallTools tools (folder, {});
    const auto base = tools.firstMountPoint();
    fs::create_directories (base);
    fs::create_directories (base + "-1");
    EXPECT_EQ (Installer::FindAvailableVolume (base), base + "-2");

    const auto image = diskImageIn (folder);
    auto installer = runInstall (image);
    EXPECT_EQ (installer.GetStatus(), kStatusInstallComplete);
    EXPECT_EQ (tools.diskImage->lastCall(), (std::vector<std::string>{"attach", image, "-mountpoint", base + "-2"}));
    EXPECT_EQ (tools.unmount->lastCall(), (std::vector<std::string>{"-f", base + "-2"}));
}

TEST (InstallStepTest, DiskImageWithoutPackageFailsAndIsDetached)
{
    TemporaryFolder folder;
    StubInstallTools tools (folder, {false});
    const auto image = diskImageIn (folder);

    LogCapture capture;
    auto installer = runInstall (image);
    EXPECT_EQ (installer.GetStatus(), kStatusError);
    EXPECT_TRUE (capture.Contains ("install", "error", "Error during install of " + image));
    EXPECT_TRUE (tools.open->calls().empty());
    EXPECT_EQ (tools.unmount->calls(), (Calls{{"-f", tools.firstMountPoint()}}));
    EXPECT_FALSE (fs::exists (tools.firstMountPoint()));
}

TEST (InstallStepTest, ImageThatCannotBeAttachedIsOpenedForTheUser)
{
    TemporaryFolder folder;
    StubInstallTools tools (folder, {true, 1});
    const auto image = diskImageIn (folder);

    LogCapture capture;
    auto installer = runInstall (image);
    EXPECT_EQ (installer.GetStatus(), kStatusInstallComplete);
    EXPECT_TRUE (capture.Contains ("install", "error", "Failed to mount " + tools.firstMountPoint() + " (returned 1)"));
    EXPECT_EQ (tools.open->calls(), (Calls{{"-W", image}}));
    EXPECT_TRUE (tools.unmount->calls().empty());
}

TEST (InstallStepTest, LauncherThatFailsOrCannotStartFailsTheInstall)
{
    const struct
    {
        const char* name;
        int openStatus;
        bool launcherMissing;
        UpdateStatus status;
    } cases[] = {
        {"closed normally", 0, false, kStatusInstallComplete},
        {"ends with status 3", 3, false, kStatusError},
        {"cannot be started", 0, true, kStatusError},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TemporaryFolder folder;
        StubInstallTools tools (folder, {true, 0, c.openStatus});
        if (c.launcherMissing)
        {
            auto settings = InstallerTools::Get();
            settings.system.SetOpenTool (folder.file ("no such launcher"));
            InstallerTools::Set (settings);
        }
        const auto package = folder.file ("Tonefield.pkg");
        WriteFile (package, "package");
        auto installer = runInstall (package);
        EXPECT_EQ (installer.GetStatus(), c.status);
    }
}

TEST (InstallStepTest, UpperCaseZipIsHandedToTheLauncherUnchanged)
{
    TemporaryFolder folder;
    StubInstallTools tools (folder, {});
    const auto file = folder.file ("Tonefield.ZIP");
    WriteFile (file, StoredZip ({{"a.txt", "x"}}));
    auto installer = runInstall (file, false, folder.file ("install"));
    EXPECT_EQ (installer.GetStatus(), kStatusInstallComplete);
    EXPECT_EQ (tools.open->calls(), (Calls{{"-W", file}}));
    EXPECT_FALSE (fs::exists (folder.file ("install/a.txt")));
}

TEST (InstallStepTest, MissingFileMeansUpdateNeeded)
{
    TemporaryFolder folder;
    StubInstallTools tools (folder, {});
    LogCapture capture;
    auto installer = runInstall (folder.file ("gone.pkg"));
    EXPECT_EQ (installer.GetStatus(), kStatusUpdateNeeded);
    EXPECT_TRUE (capture.Contains ("install", "error", folder.file ("gone.pkg") + " does not exist"));
}

TEST (InstallStepTest, FileSystemErrorDuringTheStepFailsTheInstall)
{
    TemporaryFolder folder;
    StubInstallTools tools (folder, {});
    // A mount base whose name the file system refuses: choosing a mount point fails.
    auto settings = InstallerTools::Get();
    settings.system.SetMountBase (folder.file (std::string (300, 'v')));
    InstallerTools::Set (settings);
    const auto image = diskImageIn (folder);

    LogCapture capture;
    auto installer = runInstall (image);
    EXPECT_EQ (installer.GetStatus(), kStatusError);
    EXPECT_TRUE (capture.Contains ("install", "error", "Failed to run installer: "));
    EXPECT_TRUE (tools.diskImage->calls().empty());
}

TEST (InstallStepTest, UninstallRunsTheUninstallerForTheUser)
{
    for (const int openStatus : {0, 1})
    {
        SCOPED_TRACE (openStatus);
        TemporaryFolder folder;
        StubInstallTools tools (folder, {true, 0, openStatus});
        const auto uninstaller = folder.file ("Uninstall Tonefield.sh");
        WriteFile (uninstaller, "#!/bin/sh\n");
        Installer installer ("u", folder.file ("x.pkg"), uninstaller, kStatusUnknown);
        installer.SetStatus (kStatusUninstalling);
        installer.Run();
        EXPECT_EQ (installer.GetStatus(), openStatus == 0 ? kStatusUninstallComplete : kStatusUninstalling);
        EXPECT_EQ (tools.open->calls(), (Calls{{"-W", uninstaller}}));
    }
}
