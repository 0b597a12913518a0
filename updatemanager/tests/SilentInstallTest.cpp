/*
 * Drives silent installs and uninstalls through the Installer and a helper that listens on a
 * socket in the test's own folder. In the first test a fake peer answers in place of the helper,
 * which lets the test choose the reply; most of the others start the real helper program, which
 * then runs stub tools that record their arguments. File names are full of quotes, blanks and
 * dollar signs, because each path travels inside a command line and has to arrive unchanged.
 */
#include "install/Installer.h"

#include "InstallTestSupport.h"
#include "IpcTestSupport.h"
#include "ServiceLocation.h"

#include "TestSupport/LogCapture.h"
#include "TestSupport/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace Quorvel;
using namespace Quorvel::UpdateManager;
using namespace Quorvel::UpdateManager::Testing;
using Quorvel::TestSupport::SocketFolder;
using Quorvel::TestSupport::TemporaryFolder;
namespace fs = std::filesystem;
using Calls = std::vector<std::vector<std::string>>;

namespace
{
/** Silent steps through a helper on the test's own socket. */
struct SilentInstallTest : ::testing::Test
{
    // The service folder must exist before anything listens in it. The property list carries
    // version 1.2.3, the same one the fake peer reports.
    SilentInstallTest()
    {
        fs::create_directories (sockets.file ("r"));
        folder.write ("Velantor-Info.plist", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
                                             "<key>CFBundleVersion</key>\n<string>1.2.3</string>\n</dict>\n</plist>\n");
    }

    // A helper that a test has started would otherwise linger until its idle exit after 20
    // seconds.
    void TearDown() override { IPC::Testing::endServiceAt (socketPath()); }

    // Built from the same folder as serviceFolder in helper(); if the two differed, the fake peer
    // would listen where the client never looks.
    std::string socketPath() const { return IPC::ServiceLocation::GetSocketPath (sockets.file ("r"), IPC::kHelperName); }

    IPC::HelperToolSettings helper (const std::string& executable) const
    {
        IPC::HelperToolSettings settings;
        settings.executable = executable;
        // The real helper answers the version its shipped description names.
        settings.description = executable == TF_HELPER_PROGRAM ? TF_HELPER_DESCRIPTION : folder.file ("Velantor-Info.plist");
        settings.serviceFolder = sockets.file ("r");
        settings.idleExit = std::chrono::seconds (20);
        settings.versionTimeout = std::chrono::seconds (10); // a fake that answers late is still found
        return settings;
    }

    // Sets the status by hand because the tests call RunInstall() directly, without the steps that
    // normally lead up to it.
    Installer packageInstaller (const std::string& name) const
    {
        const auto package = folder.file (name);
        WriteFile (package, "package");
        Installer installer ("u", package, "", kStatusUnknown);
        installer.SetSilent (true);
        installer.SetStatus (kStatusInstalling);
        return installer;
    }

    TemporaryFolder folder;
    SocketFolder sockets;
};

// Answers GETVERSION with the version from the fixture's property list, and any other message with
// runReply. The capture is by value since the function outlives its parameter.
IPC::Testing::FakePeer::Behaviour answering (const std::string& runReply)
{
    return [=] (const IPC::MessageFrame& request) -> std::optional<std::string>
    { return IPC::Testing::replyBytes (request.message == "GETVERSION" ? "1.2.3" : runReply); };
}
} // namespace

TEST_F (SilentInstallTest, OnlyTheHelpersExactOkCompletesTheInstall)
{
    // The comparison is exact: another case, a trailing newline or an empty reply all count as a
    // failed install.
    const std::pair<const char*, UpdateStatus> cases[] = {
        {"ok", kStatusInstallComplete}, {"OK", kStatusError}, {"ok\n", kStatusError}, {"", kStatusError}};
    for (const auto& [reply, status] : cases)
    {
        SCOPED_TRACE (reply);
        StubInstallTools tools (folder, {});
        // The program does not exist, so whatever reply comes back was given by the fake peer.
        tools.SetHelper (helper (folder.file ("no helper program")));
        IPC::Testing::FakePeer peer (socketPath(), answering (reply));

        auto installer = packageInstaller ("it's \"my\" $HOME.pkg");
        installer.RunInstall();
        EXPECT_EQ (installer.GetStatus(), status);
        // The expected line comes from the same function that builds the real one, so the count of
        // 1 proves it was sent once and unaltered. The check below it shows that the path is put
        // in single quotes.
        const auto line = tools.system().PackageInstallCommandLine (installer.GetFile());
        EXPECT_EQ (peer.count ("run " + line), 1);
        EXPECT_NE (line.find (" -verboseR -target / -pkg '"), std::string::npos);
    }
}

TEST_F (SilentInstallTest, RealHelperGetsThePathAsOneArgument)
{
    // The installer's exit code decides the result: 0 completes the install and 1 turns it into an
    // error.
    for (const int installerStatus : {0, 1})
    {
        SCOPED_TRACE (installerStatus);
        // A folder of its own for each pass, so the stub's recorded calls start out empty.
        const TemporaryFolder work (folder.path());
        StubInstallTools tools (work, {true, 0, 0, installerStatus});
        tools.SetHelper (helper (TF_HELPER_PROGRAM));

        auto installer = packageInstaller ("Tonefield 'new' \"2\" $PATH.pkg");
        installer.RunInstall();
        EXPECT_EQ (installer.GetStatus(), installerStatus == 0 ? kStatusInstallComplete : kStatusError);
        // The stub receives five arguments with the path whole in the last one, even though it has
        // passed through a shell command line.
        EXPECT_EQ (tools.packageInstaller->calls(),
                   (Calls{{"-verboseR", "-target", "/", "-pkg", installer.GetFile()}}));
    }
}

TEST_F (SilentInstallTest, DyingHelperFailsTheInstallOnce)
{
    StubInstallTools tools (folder, {});
    // The stub kills its parent process, so the helper dies before it can reply.
    tools.SetInstallerBody ("kill -KILL $PPID"); // the helper that started it
    tools.SetHelper (helper (TF_HELPER_PROGRAM));

    auto installer = packageInstaller ("Tonefield.pkg");
    installer.RunInstall();
    EXPECT_EQ (installer.GetStatus(), kStatusError);
    // Exactly one call: the install is not run again after the connection is lost.
    EXPECT_EQ (tools.packageInstaller->calls().size(), 1u);
}

TEST_F (SilentInstallTest, HelperThatCannotBeStartedFailsTheInstall)
{
    StubInstallTools tools (folder, {});
    // Here no fake peer listens either, so there is neither a helper to reach nor one to start,
    // and the package installer is never called.
    tools.SetHelper (helper (folder.file ("no helper program")));
    auto installer = packageInstaller ("Tonefield.pkg");
    installer.RunInstall();
    EXPECT_EQ (installer.GetStatus(), kStatusError);
    EXPECT_TRUE (tools.packageInstaller->calls().empty());
}

TEST_F (SilentInstallTest, SilentUninstallRunsTheScriptThroughTheHelper)
{
    StubInstallTools tools (folder, {});
    tools.SetHelper (helper (TF_HELPER_PROGRAM));
    const auto marker = folder.file ("uninstalled");
    const auto script = folder.file ("Uninstall 'Tonefield' $1.sh");
    // The script writes its own path, $0, into the marker file. Had a shell expanded the $1 in its
    // name or split it at the blank, the text read back would differ.
    WriteFile (script, "printf '%s' \"$0\" > '" + marker + "'\n");

    Installer installer ("u", folder.file ("x.pkg"), script, kStatusUnknown);
    installer.SetSilent (true);
    installer.SetStatus (kStatusUninstalling);
    // With the status at kStatusUninstalling, Run() carries out the uninstall; x.pkg is never
    // written and is not needed.
    installer.Run();
    EXPECT_EQ (installer.GetStatus(), kStatusUninstallComplete);
    EXPECT_EQ (folder.read ("uninstalled"), script);
}
