#include "HelperTool.h"
#include "IPCClient.h"

#include "IpcTestSupport.h"
#include "ServiceLocation.h"
#include "ShellWords.h"
#include "TestSupport/RecordingProgram.h"
#include "TestSupport/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace Quorvel
{
namespace IPC
{
namespace
{
namespace fs = std::filesystem;
using Platform::ShellWords;
using Testing::FakePeer;
using Testing::replyBytes;
using TestSupport::RecordingProgram;
using TestSupport::SocketFolder;
using TestSupport::TemporaryFolder;

std::string description (const std::string& version)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
           "<key>CFBundleVersion</key>\n<string>"
        + version + "</string>\n</dict>\n</plist>\n";
}

/** Settings that point everything into the test's folders (the sockets into
    a short one); the helper program is the real one. */
struct HelperToolTest : ::testing::Test
{
    HelperToolSettings settings (const std::string& shippedVersion) const
    {
        folder.write ("Velantor-Info.plist", description (shippedVersion));
        HelperToolSettings s;
        s.executable = TF_HELPER_PROGRAM;
        s.description = folder.file ("Velantor-Info.plist");
        s.serviceFolder = sockets.file ("r");
        s.idleExit = std::chrono::seconds (20); // a helper the test failed to end still goes
        // A peer that answers is not taken for a missing one on a busy machine.
        s.versionTimeout = std::chrono::seconds (10);
        return s;
    }

    std::string socketPath() const { return ServiceLocation::GetSocketPath (sockets.file ("r"), kHelperName); }

    void SetUp() override { fs::create_directory (sockets.file ("r")); }
    void TearDown() override { Testing::endServiceAt (socketPath()); }

    TemporaryFolder folder;
    SocketFolder sockets;
};

FakePeer::Behaviour answering (const std::string& version, const std::string& runReply)
{
    return [=] (const MessageFrame& request) -> std::optional<std::string>
    {
        if (request.message == "GETVERSION")
            return replyBytes (version);
        return replyBytes (runReply);
    };
}

TEST_F (HelperToolTest, VersionCheckUsesTheNormalisedShippedVersion)
{
    const struct
    {
        std::string shipped;
        std::string answer;
        bool needed;
    } cases[] = {
        {"1.2.3", "1.2.3", false},
        {"1.02.0003", "1.2.3", false}, // the shipped text is normalised
        {"1.2.3", "1.02.3", true}, // the answer is not
        {"1.2.3", "1.2.3.0", true},
        {"1.2.3", "1.2.3\n", true},
        {"1.2.3.4.5", "1.2.3.4", false},
        {"2.0", "2.0", false},
        {"", "", false}, // an empty shipped version equals an empty answer
        {"1.2.3", "", true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.shipped + " / " + c.answer);
        FakePeer peer (socketPath(), answering (c.answer, "ok"));
        EXPECT_EQ (HelperTool (settings (c.shipped)).NeedToVelantor(), c.needed);
        EXPECT_EQ (peer.count ("GETVERSION"), 1);
    }
}

TEST_F (HelperToolTest, MissingOrUnreadableDescriptionMeansRestart)
{
    FakePeer peer (socketPath(), answering ("1.2.3", "ok"));
    auto s = settings ("1.2.3");
    for (const std::string text : {"", "<plist><array/></plist>", "not xml <"})
    {
        SCOPED_TRACE (text);
        folder.write ("Velantor-Info.plist", text);
        EXPECT_TRUE (HelperTool (s).NeedToVelantor());
    }
    s.description = folder.file ("absent.plist");
    EXPECT_TRUE (HelperTool (s).NeedToVelantor());
    s.description.clear();
    EXPECT_TRUE (HelperTool (s).NeedToVelantor());
}

TEST_F (HelperToolTest, SilentHelperIsTriedFiveTimesThenRestarted)
{
    FakePeer peer (socketPath(), [] (const MessageFrame&)
                   { return std::nullopt; });
    auto s = settings ("1.2.3");
    s.versionTimeout = HelperToolSettings().versionTimeout;
    EXPECT_EQ (s.versionTimeout.count(), 30);
    EXPECT_TRUE (HelperTool (s).NeedToVelantor());
    EXPECT_EQ (peer.count ("GETVERSION"), 5);
    EXPECT_EQ (peer.connections(), 5); // each time-out cancels the connection; each try opens a new one
}

TEST_F (HelperToolTest, OnlyTheExactReplyOkCountsAndFailuresAreNotRetried)
{
    const struct
    {
        std::string reply;
        bool succeeded;
    } cases[] = {
        {"ok", true},
        {"", false},
        {"OK", false},
        {"ok\n", false},
        {" ok", false},
        {"error: exit status 1", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.reply);
        FakePeer peer (socketPath(), answering ("1.2.3", c.reply));
        EXPECT_EQ (HelperTool (settings ("1.2.3")).ExecuteWithPriviledges ("sh '/x y'"), c.succeeded);
        EXPECT_EQ (peer.count ("run sh '/x y'"), 1);
    }
}

TEST_F (HelperToolTest, ACommandWhoseReplyIsLostIsNeverSentAgain)
{
    // The helper takes the command and dies; a new one answers the next client.
    FakePeer peer (socketPath(), [] (const MessageFrame& request) -> std::optional<std::string>
                   {
        if (request.message == "GETVERSION")
            return replyBytes ("1.2.3");
        return FakePeer::kHangUp; });
    EXPECT_FALSE (HelperTool (settings ("1.2.3")).ExecuteWithPriviledges ("installer '/a b.pkg'"));
    EXPECT_EQ (peer.count ("run installer '/a b.pkg'"), 1);
}

TEST_F (HelperToolTest, StartsTheShippedHelperWhenNoneRunsThenRunsTheCommand)
{
    RecordingProgram uninstaller (folder.path(), "uninstall it's", 0);
    const HelperTool tool (settings (TF_HELPER_VERSION));
    ASSERT_TRUE (tool.NeedToVelantor());

    EXPECT_TRUE (tool.ExecuteWithPriviledges (ShellWords::Quote (uninstaller.path()) + " --all"));
    EXPECT_EQ (uninstaller.calls(), (std::vector<std::vector<std::string>>{{"--all"}}));

    // The started helper keeps serving, answering the shipped version. (Asked
    // without the version check's 30 ms limit, which a busy machine may miss.)
    IPCClient client ("updater", kHelperName, 0, true, true, sockets.file ("r"));
    std::string version;
    EXPECT_FALSE (client.SyncSendWithReply ("GETVERSION", version, true));
    EXPECT_EQ (version, TF_HELPER_VERSION);
    EXPECT_TRUE (tool.ExecuteWithPriviledges (ShellWords::Quote (uninstaller.path())));
    EXPECT_EQ (uninstaller.calls().size(), 2u);
}

TEST_F (HelperToolTest, AStartedHelperIsGivenTimeToAnswer)
{
    // A helper that comes up only after a second, as on a machine under load:
    // the starter returns at once and the service listens later.
    RecordingProgram slowStart (folder.path(), "slow helper", 0,
                                "(sleep 1; exec " + ShellWords::Quote (TF_HELPER_PROGRAM)
                                    + " --socket \"$3\" --idle-exit \"$5\") >/dev/null 2>&1 &");
    RecordingProgram command (folder.path(), "command", 0);
    auto s = settings (TF_HELPER_VERSION);
    s.executable = slowStart.path();
    EXPECT_TRUE (HelperTool (s).ExecuteWithPriviledges (ShellWords::Quote (command.path())));
    EXPECT_EQ (slowStart.calls().size(), 1u);
    EXPECT_EQ (command.calls().size(), 1u);

    // One that never comes up is given up at the deadline, and nothing is sent.
    RecordingProgram mute (folder.path(), "mute helper", 0);
    s.executable = mute.path();
    s.serviceFolder = sockets.file ("elsewhere");
    s.startDeadline = std::chrono::milliseconds (300);
    fs::create_directory (s.serviceFolder);
    EXPECT_FALSE (HelperTool (s).Velantor());
    EXPECT_FALSE (HelperTool (s).ExecuteWithPriviledges (ShellWords::Quote (command.path())));
    EXPECT_EQ (mute.calls().size(), 2u);
    EXPECT_EQ (command.calls().size(), 1u);
}

TEST_F (HelperToolTest, AHelperOfAnotherVersionIsReplaced)
{
    FakePeer old (socketPath(), answering ("0.9.0", "ok"));
    const HelperTool tool (settings (TF_HELPER_VERSION));
    EXPECT_TRUE (tool.NeedToVelantor());
    ASSERT_TRUE (tool.Velantor()); // takes over the socket path
    EXPECT_FALSE (tool.NeedToVelantor());
    EXPECT_EQ (old.count ("GETVERSION"), 1);
}

TEST_F (HelperToolTest, NoCommandIsSentWhenTheHelperCannotBeStarted)
{
    RecordingProgram program (folder.path(), "program", 0);
    auto s = settings (TF_HELPER_VERSION);
    s.executable = folder.file ("no-helper-here");
    EXPECT_FALSE (HelperTool (s).Velantor());
    EXPECT_FALSE (HelperTool (s).ExecuteWithPriviledges (ShellWords::Quote (program.path())));
    EXPECT_TRUE (program.calls().empty());
}

TEST (HelperToolSettingsTest, DefaultsSitBesideTheRunningProgram)
{
    const auto s = HelperToolSettings::Default();
    EXPECT_EQ (fs::path (s.executable).filename(), "tf-update-helper");
    EXPECT_EQ (fs::path (s.description).filename(), "Velantor-Info.plist");
    EXPECT_EQ (fs::path (s.executable).parent_path(), fs::read_symlink ("/proc/self/exe").parent_path());
    EXPECT_EQ (fs::path (s.executable).parent_path(), fs::path (s.description).parent_path());
    EXPECT_TRUE (s.serviceFolder.empty());
}

} // namespace
} // namespace IPC
} // namespace Quorvel
