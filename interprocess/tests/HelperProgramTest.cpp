#include "HelperServer.h"
#include "IPCClient.h"
#include "IpcTestSupport.h"
#include "ServiceLocation.h"
#include "ShellWords.h"
#include "TestSupport/ChildProcess.h"
#include "TestSupport/RecordingProgram.h"
#include "TestSupport/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <sys/stat.h>

namespace Quorvel
{
namespace IPC
{
namespace
{
using Platform::ShellWords;
using Testing::HelperProcess;
using TestSupport::RecordingProgram;
using TestSupport::SocketFolder;

/** The real helper program on a socket in the test's folder. */
struct HelperProgramTest : ::testing::Test
{
    std::string socketPath() const { return ServiceLocation::GetSocketPath (folder.path(), kHelperName); }

    std::string ask (const std::string& request)
    {
        IPCClient client ("updater", kHelperName, 0, true, true, folder.path());
        std::string reply;
        const auto result = client.SyncSendWithReply (request, reply, true);
        EXPECT_FALSE (result) << result.GetErrorMessage();
        return reply;
    }

    SocketFolder folder;
};

TEST_F (HelperProgramTest, AnswersItsVersion)
{
    HelperProcess helper (socketPath());
    ASSERT_TRUE (helper.started());
    EXPECT_EQ (ask ("GETVERSION"), TF_HELPER_VERSION);

    // Only the owner may even reach the socket.
    struct stat info
    {
    };
    ASSERT_EQ (::lstat (socketPath().c_str(), &info), 0);
    EXPECT_EQ (info.st_mode & 077, 0u);
}

TEST_F (HelperProgramTest, RunsCommandsWithEveryQuotedPathAsOneArgument)
{
    RecordingProgram installer (folder.path(), "pkg install", 0);
    HelperProcess helper (socketPath());
    ASSERT_TRUE (helper.started());

    const std::string awkward = folder.path() + "/My \"Pro\" $HOME it's `x` ;*.pkg";
    const auto line = ShellWords::Quote (installer.path()) + " -verboseR -target / -pkg " + ShellWords::Quote (awkward);
    EXPECT_EQ (ask ("run " + line), "ok");
    EXPECT_EQ (installer.lastCall(), (std::vector<std::string>{"-verboseR", "-target", "/", "-pkg", awkward}));
}

TEST_F (HelperProgramTest, FailedRefusedAndUnknownRequestsAreNotOk)
{
    RecordingProgram failing (folder.path(), "failing", 3);
    RecordingProgram quiet (folder.path(), "quiet", 0);
    HelperProcess helper (socketPath());
    ASSERT_TRUE (helper.started());

    const struct
    {
        std::string request;
        std::string answerStart;
    } cases[] = {
        {"run " + failing.path() + " a", "error: exit status 3"},
        {"run " + folder.path() + "/missing", "error: cannot start"},
        {"run ", "error: empty command line"},
        {"run " + quiet.path() + " $HOME", "error: refused command line"},
        {"run " + quiet.path() + " x; " + quiet.path(), "error: refused command line"},
        {"run " + quiet.path() + " \"$(id)\"", "error: refused command line"},
        {"run " + quiet.path() + " 'open", "error: refused command line"},
        {"RUN " + quiet.path(), "error: unknown request"},
        {"getversion", "error: unknown request"},
        {"", "error: unknown request"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.request);
        const auto answer = ask (c.request);
        EXPECT_EQ (answer.rfind (c.answerStart, 0), 0u) << answer;
    }
    EXPECT_EQ (failing.calls().size(), 1u);
    EXPECT_TRUE (quiet.calls().empty()); // nothing refused ever ran
}

TEST_F (HelperProgramTest, ReplacesAStaleSocketButNoOtherFile)
{
    {
        HelperProcess first (socketPath());
        ASSERT_TRUE (first.started());
    } // killed: its socket file stays behind
    ASSERT_TRUE (std::filesystem::exists (socketPath()));

    {
        HelperProcess second (socketPath());
        ASSERT_TRUE (second.started());
        EXPECT_EQ (ask ("GETVERSION"), TF_HELPER_VERSION);
    }

    std::filesystem::remove (socketPath());
    folder.write (std::filesystem::path (socketPath()).filename().string(), "precious");
    HelperProcess refused (socketPath());
    EXPECT_FALSE (refused.started());
    EXPECT_EQ (refused.wait(), 1);
    EXPECT_EQ (folder.read (std::filesystem::path (socketPath()).filename().string()), "precious");
}

TEST_F (HelperProgramTest, RefusesAServiceFolderOthersCanWrite)
{
    const auto shared = folder.file ("shared");
    std::filesystem::create_directory (shared);
    std::filesystem::permissions (shared, std::filesystem::perms::all);
    HelperProcess refused (ServiceLocation::GetSocketPath (shared, kHelperName));
    EXPECT_FALSE (refused.started());
    EXPECT_EQ (refused.wait(), 1);
}

// The helper listens on a socket path of the 107 bytes an address holds and
// refuses a longer one with the reason, leaving nothing behind.
TEST_F (HelperProgramTest, ListensOnTheLongestSocketPathAndRefusesALongerOneClearly)
{
    for (const std::size_t length : {107u, 108u})
    {
        SCOPED_TRACE (length);
        const auto name = ServiceLocation::GetServiceName (kHelperName);
        const auto service = folder.file (std::string (length - folder.path().size() - 2 - name.size(), 'd'));
        std::filesystem::create_directory (service);
        const auto path = ServiceLocation::GetSocketPath (service, kHelperName);
        ASSERT_EQ (path.size(), length);
        const auto run = TestSupport::RunProgram ({TF_HELPER_PROGRAM, "--socket", path, "--idle-exit", "1"});
        if (length == 107u)
        {
            EXPECT_TRUE (run.succeeded()) << run.describe(); // it listened, idled and ended
            continue;
        }
        EXPECT_EQ (run.exitCode, 1) << run.describe();
        EXPECT_NE (run.output.find ("the socket path is too long: " + path), std::string::npos) << run.output;
        EXPECT_TRUE (std::filesystem::is_empty (service));
    }
}

TEST_F (HelperProgramTest, EndsWhenIdleAndRemovesItsSocket)
{
    HelperProcess helper (socketPath(), {"--idle-exit", "1"});
    ASSERT_TRUE (helper.started());
    {
        // Served while asked; on a busy machine the idle second may already
        // have passed, which ends it just the same.
        IPCClient client ("updater", kHelperName, 0, true, true, folder.path());
        std::string reply;
        if (! client.SyncSendWithReply ("GETVERSION", reply, true))
        {
            EXPECT_EQ (reply, TF_HELPER_VERSION);
        }
    }
    EXPECT_EQ (helper.wait(), 0);
    EXPECT_FALSE (std::filesystem::exists (socketPath()));
}

TEST (HelperServerTest, AnswersWithoutASocket)
{
    EXPECT_EQ (HelperServer::Answer ("GETVERSION", "1.2.3"), "1.2.3");
    EXPECT_EQ (HelperServer::Answer ("run true", "1.2.3"), "ok");
    EXPECT_EQ (HelperServer::Answer ("run false", "1.2.3"), "error: exit status 1");
    EXPECT_EQ (HelperServer::Answer ("GETVERSION ", "1.2.3"), "error: unknown request");
}

} // namespace
} // namespace IPC
} // namespace Quorvel
