// The updater program itself, run as a child process the way a product starts
// it: command line, exit statuses, standard output and the final relaunch.

#include "IpcTestSupport.h"
#include "ServiceLocation.h"
#include "UpdateTestSupport.h"
#include "UpdaterTestSupport.h"

#include "TestSupport/RecordingProgram.h"
#include "TestSupport/TemporaryFolder.h"
#include "UiSupport/JuceGui.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

using namespace Quorvel;
using namespace Quorvel::Updater::Testing;
using Quorvel::TestSupport::LoopbackResource;
using Quorvel::TestSupport::LoopbackServer;
using Quorvel::TestSupport::RecordingProgram;
using Quorvel::TestSupport::TemporaryFolder;
using Quorvel::TestSupport::TestCertificateAuthority;
using Quorvel::UpdateManager::Testing::PatternBytes;
using namespace std::chrono_literals;
namespace fs = std::filesystem;
using Words = std::vector<std::string>;

namespace
{
struct Run
{
    int status = -1; ///< exit status, or -1 when killed or timed out
    std::string output; ///< standard output
};

/** Runs the program with the arguments and the test's environment plus the
    given entries; kills it when it outlives the limit. */
Run runProgram (const Words& arguments, const Words& environment, std::chrono::seconds limit = 60s)
{
    Words words{TF_UPDATER_PROGRAM};
    words.insert (words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& word : words)
        argv.push_back (word.data());
    argv.push_back (nullptr);

    Words entries = environment;
    for (char** entry = environ; *entry != nullptr; ++entry)
    {
        const std::string text (*entry);
        const auto name = text.substr (0, text.find ('=') + 1);
        bool replaced = false;
        for (const auto& given : environment)
            replaced = replaced || given.rfind (name, 0) == 0;
        if (! replaced)
            entries.push_back (text);
    }
    std::vector<char*> envp;
    for (auto& entry : entries)
        envp.push_back (entry.data());
    envp.push_back (nullptr);

    int pipeFds[2];
    if (::pipe (pipeFds) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    posix_spawn_file_actions_adddup2 (&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose (&actions, pipeFds[0]);
    posix_spawn_file_actions_addclose (&actions, pipeFds[1]);
    pid_t child = -1;
    const int spawned = ::posix_spawn (&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy (&actions);
    ::close (pipeFds[1]);
    Run run;
    if (spawned != 0)
    {
        ::close (pipeFds[0]);
        return run;
    }

    const auto deadline = std::chrono::steady_clock::now() + limit;
    char buffer[4096];
    for (;;)
    {
        pollfd poller{pipeFds[0], POLLIN, 0};
        if (std::chrono::steady_clock::now() > deadline)
        {
            ::kill (child, SIGKILL);
            break;
        }
        if (::poll (&poller, 1, 100) <= 0)
            continue;
        const auto got = ::read (pipeFds[0], buffer, sizeof buffer);
        if (got <= 0)
            break;
        run.output.append (buffer, static_cast<std::size_t> (got));
    }
    ::close (pipeFds[0]);

    int status = 0;
    ::waitpid (child, &status, 0);
    run.status = WIFEXITED (status) ? WEXITSTATUS (status) : -1;
    return run;
}

const std::string kUsage = "Usage: updater --product-sku SKU [-- RELAUNCH_ARG [RELAUNCH_ARG ...]]\n"
                           "Example: updater --product-sku myproduct -- \"/Application/Quorvel/My Product.app\" "
                           "myarg1 myarg2\n";

class UpdaterProgramTest : public ::testing::Test
{
protected:
    UpdaterProgramTest()
    {
        // The X server must know the window manager's atoms before the program's window appears.
        TestSupport::EnsureJuceGui();
        fs::create_directories (folder.file ("run"));
        fs::create_directories (folder.file ("bin"));
        std::ofstream (folder.file ("authority.pem")) << TestCertificateAuthority::trusted().authorityPem();
    }

    ~UpdaterProgramTest() override
    {
        IPC::Testing::endServiceAt (IPC::ServiceLocation::GetSocketPath (folder.file ("run"), IPC::kHelperName));
    }

    /** The program's surroundings: its own home (downloads in ~/Downloads),
        runtime folder (the helper's socket), the package installer stub first
        on PATH, and the test authority among those OpenSSL trusts. */
    Words environment() const
    {
        const char* path = std::getenv ("PATH");
        return {"HOME=" + folder.path(), "XDG_RUNTIME_DIR=" + folder.file ("run"),
                "PATH=" + folder.file ("bin") + ":" + (path != nullptr ? path : "/usr/bin:/bin"),
                "SSL_CERT_FILE=" + folder.file ("authority.pem")};
    }

    /** The package installer the helper runs, ending with the status. */
    std::unique_ptr<RecordingProgram> packageInstaller (int status) const
    {
        return std::make_unique<RecordingProgram> (folder.file ("bin"), "quorvel-pkginstall", status);
    }

    /** The program the updater relaunches: writes each argument on a line of the marker file. */
    std::unique_ptr<RecordingProgram> relaunched() const
    {
        return std::make_unique<RecordingProgram> (folder.path(), "relaunch me", 0,
                                                   "for word in \"$@\"; do printf '%s\\n' \"$word\"; done > '"
                                                       + marker() + "'");
    }

    std::string marker() const { return folder.file ("marker"); }

    std::string read (const std::string& path) const
    {
        std::ifstream file (path);
        return std::string (std::istreambuf_iterator<char> (file), {});
    }

    TemporaryFolder folder;
    LoopbackServer server{&TestCertificateAuthority::trusted()};
};

} // namespace

TEST_F (UpdaterProgramTest, WithoutSkuPrintsTheUsageAndEndsWithOne)
{
    const Words cases[] = {
        {},
        {"--product-sku"},
        {"--product-sku", ""},
        {"--server", "https://127.0.0.1:1", "--", "/bin/true"},
    };
    for (const auto& arguments : cases)
    {
        const auto run = runProgram (arguments, environment());
        EXPECT_EQ (run.status, 1);
        // The usage comes first; the logger's own notices may follow.
        EXPECT_EQ (run.output.substr (0, kUsage.size()), kUsage);
    }
}

TEST_F (UpdaterProgramTest, UnknownSkuEndsWithOneAndNoWindow)
{
    server.serveJson ("/api/resources/soft/NOPE/mac/latest", R"({"resources": []})");
    const auto run = runProgram ({"--product-sku", "NOPE", "--server", server.baseUrl(), "--", relaunched()->path()},
                                 environment());
    EXPECT_EQ (run.status, 1);
    EXPECT_NE (("\n" + run.output).find ("\nError: Product NOPE not found\n"), std::string::npos) << run.output;
    // The command line carries the updater's own lines only: the logger's notices go to its file.
    for (const char* notice : {"#### Log engine", "LOG - START THREAD", "LOG FLUSH DONE"})
        EXPECT_EQ (run.output.find (notice), std::string::npos) << run.output;
    EXPECT_FALSE (fs::exists (marker()));
}

TEST_F (UpdaterProgramTest, CompletedUpdateRelaunchesTheCallerWithItsWords)
{
    Publish (server, "X", "Tonefield2.pkg", ResourceOf (PatternBytes (300000)));
    const auto installer = packageInstaller (0);
    const auto program = relaunched();

    const auto run = runProgram ({"--product-sku", "X", "--server", server.baseUrl(), "--", program->path(), "a", "b c"},
                                 environment());
    EXPECT_EQ (run.status, 0);
    EXPECT_EQ (run.output.find ("Error"), std::string::npos) << run.output;
    EXPECT_EQ (run.output.find ("not handled"), std::string::npos) << run.output;
    EXPECT_EQ (read (marker()), "a\nb c\n");
    EXPECT_EQ (program->calls(), (std::vector<Words>{{"a", "b c"}}));

    const auto downloaded = folder.file ("Downloads/Tonefield2.pkg");
    EXPECT_EQ (installer->calls(), (std::vector<Words>{{"-verboseR", "-target", "/", "-pkg", downloaded}}));
    EXPECT_FALSE (fs::exists (downloaded));
    EXPECT_FALSE (fs::exists (downloaded + ".confirm"));
}

TEST_F (UpdaterProgramTest, SixthDroppedDownloadEndsWithZeroAndNoRelaunch)
{
    auto resource = ResourceOf (PatternBytes (1000000));
    resource.dropAfter = 50000;
    resource.dropTimes = 6;
    Publish (server, "X", "Tonefield2.pkg", resource);
    const auto installer = packageInstaller (0);
    const auto program = relaunched();

    const auto run = runProgram ({"--product-sku", "X", "--server", server.baseUrl(), "--", program->path(), "a"},
                                 environment());
    EXPECT_EQ (run.status, 0);
    EXPECT_FALSE (fs::exists (marker()));
    EXPECT_TRUE (installer->calls().empty());
    EXPECT_EQ (RequestsFor (server, "/files/Tonefield2.pkg").size(), 6u);
}

TEST_F (UpdaterProgramTest, RelaunchThatCannotStartEndsWithOne)
{
    Publish (server, "X", "Tonefield2.pkg", ResourceOf (PatternBytes (1000)));
    const auto installer = packageInstaller (0);

    const auto run = runProgram (
        {"--product-sku", "X", "--server", server.baseUrl(), "--", folder.file ("missing program"), "a"}, environment());
    EXPECT_EQ (run.status, 1);
    EXPECT_EQ (installer->calls().size(), 1u);
}

TEST_F (UpdaterProgramTest, CompletedUpdateWithoutRelaunchWordsEndsWithZero)
{
    Publish (server, "X", "Tonefield2.pkg", ResourceOf (PatternBytes (1000)));
    const auto installer = packageInstaller (0);

    const auto run = runProgram ({"--product-sku", "X", "--server", server.baseUrl()}, environment());
    EXPECT_EQ (run.status, 0);
    EXPECT_EQ (installer->calls().size(), 1u);
}
