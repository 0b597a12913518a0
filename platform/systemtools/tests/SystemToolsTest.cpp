#include "SystemTools.h"

#include "ShellWords.h"
#include "TestSupport/ScopedEnvironment.h"
#include "TestSupport/RecordingProgram.h"
#include "TestSupport/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace Quorvel
{
namespace Platform
{
namespace
{
namespace fs = std::filesystem;
using TestSupport::ScopedEnvironment;
using TestSupport::RecordingProgram;
using TestSupport::TemporaryFolder;
using Words = std::vector<std::string>;

const std::string kAwkwardName = "My \"Pro\" $HOME it's `x` ;*";

TEST (SystemToolsTest, MountPointIsTheFirstFreeNumberedName)
{
    const struct
    {
        Words existing;
        std::string expected;
    } cases[] = {
        {{}, "updatemanager"},
        {{"updatemanager"}, "updatemanager-1"},
        {{"updatemanager", "updatemanager-1"}, "updatemanager-2"},
        {{"updatemanager-1"}, "updatemanager"},
        {{"updatemanager", "updatemanager-2"}, "updatemanager-1"},
    };
    for (const auto& c : cases)
    {
        TemporaryFolder folder;
        for (const auto& name : c.existing)
            fs::create_directory (folder.file (name));

        SystemTools tools;
        tools.SetMountBase (folder.path());
        std::error_code error;
        EXPECT_EQ (SystemTools::FindAvailableMountPoint (tools.GetUpdateMountPoint(), error),
                   folder.file (c.expected));
        EXPECT_FALSE (error);
    }
}

TEST (SystemToolsTest, DanglingLinkOrPlainFileTakesAMountPointName)
{
    TemporaryFolder folder;
    fs::create_symlink (folder.file ("nowhere"), folder.file ("base"));
    folder.write ("base-1", "a file");
    std::error_code error;
    EXPECT_EQ (SystemTools::FindAvailableMountPoint (folder.file ("base"), error), folder.file ("base-2"));
}

TEST (SystemToolsTest, ToolsReceiveTheirArgumentsAsSeparateWords)
{
    TemporaryFolder folder;
    // The attach stand-in makes its mount point as a real attach would.
    RecordingProgram attach (folder.path(), "attach tool", 0, "mkdir \"$4\"");
    RecordingProgram detach (folder.path(), "detach", 32);
    RecordingProgram open (folder.path(), "open", 0);

    SystemTools tools;
    tools.SetDiskImageTool (attach.path());
    tools.SetUnmountTool (detach.path());
    tools.SetOpenTool (open.path());
    tools.SetMountBase (folder.file ("mounts " + kAwkwardName));

    const auto image = folder.file (kAwkwardName + ".dmg");
    const auto mountPoint = tools.GetUpdateMountPoint();

    const auto attached = tools.AttachImage (image, mountPoint);
    EXPECT_TRUE (attached.succeeded()) << attached.error;
    EXPECT_EQ (attach.lastCall(), (Words{"attach", image, "-mountpoint", mountPoint}));
    EXPECT_TRUE (fs::is_directory (mountPoint)); // the mount base was made for it

    const auto detached = tools.DetachImage (mountPoint);
    EXPECT_EQ (detached.exitStatus, 32);
    EXPECT_EQ (detach.lastCall(), (Words{"-f", mountPoint}));

    const auto package = mountPoint + "/" + kAwkwardName + ".pkg";
    EXPECT_TRUE (tools.OpenAndWait (package).succeeded());
    EXPECT_EQ (open.lastCall(), (Words{"-W", package}));
}

TEST (SystemToolsTest, MissingToolIsAFailedRunNotACrash)
{
    TemporaryFolder folder;
    SystemTools tools;
    tools.SetDiskImageTool (folder.file ("absent"));
    const auto result = tools.AttachImage (folder.file ("x.dmg"), folder.file ("m/updatemanager"));
    EXPECT_FALSE (result.started);
    EXPECT_FALSE (result.succeeded());
}

TEST (SystemToolsTest, CommandLinesForTheHelperSplitBackIntoTheArgumentVectors)
{
    SystemTools tools;
    EXPECT_EQ (tools.PackageInstallCommandLine ("/tmp/a.pkg"), "quorvel-pkginstall -verboseR -target / -pkg '/tmp/a.pkg'");
    EXPECT_EQ (SystemTools::UninstallCommandLine ("/opt/it's/uninstall"), "sh '/opt/it'\\''s/uninstall'");

    tools.SetPackageInstaller ("/opt/my tools/pkg install");
    for (const auto& path : {std::string ("/tmp/a.pkg"), "/Volumes/updatemanager-1/" + kAwkwardName + ".pkg"})
    {
        SCOPED_TRACE (path);
        Words words;
        std::string error;
        ASSERT_TRUE (ShellWords::Split (tools.PackageInstallCommandLine (path), words, error)) << error;
        EXPECT_EQ (words, tools.PackageInstallArguments (path));
        EXPECT_EQ (words, (Words{"/opt/my tools/pkg install", "-verboseR", "-target", "/", "-pkg", path}));

        ASSERT_TRUE (ShellWords::Split (SystemTools::UninstallCommandLine (path), words, error)) << error;
        EXPECT_EQ (words, SystemTools::UninstallArguments (path));
        EXPECT_EQ (words, (Words{"sh", path}));
    }
}

TEST (SystemToolsTest, DefaultMountBaseFollowsTheRuntimeFolder)
{
    {
        ScopedEnvironment runtime ("XDG_RUNTIME_DIR", std::string ("/run/user/4242"));
        EXPECT_EQ (SystemTools::DefaultMountBase(), "/run/user/4242/Quorvel/Volumes");
        EXPECT_EQ (SystemTools().GetUpdateMountPoint(), "/run/user/4242/Quorvel/Volumes/updatemanager");
    }
    for (const auto& value : {std::optional<std::string>{}, std::optional<std::string> ("relative")})
    {
        ScopedEnvironment runtime ("XDG_RUNTIME_DIR", value);
        const auto base = SystemTools::DefaultMountBase();
        EXPECT_EQ (base.front(), '/');
        EXPECT_NE (base.find ("/Quorvel-" + std::to_string (::getuid()) + "/Volumes"), std::string::npos) << base;
    }
}

} // namespace
} // namespace Platform
} // namespace Quorvel
