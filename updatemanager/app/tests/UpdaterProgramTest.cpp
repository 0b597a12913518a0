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

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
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
using Quorvel::TestSupport::SocketFolder;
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

/** The updater program running as a child process with the arguments and the
    test's environment plus the given entries; by default started as
    TF_UPDATER_PROGRAM, or through another path and program name (a link, or
    a bare name that "env" finds on PATH). */
/** How the program is started: what is executed, and the name it is given
    as its argv[0]. */
struct ProgramStart
{
    std::string path = TF_UPDATER_PROGRAM;
    std::string name = TF_UPDATER_PROGRAM;
};

class ProgramRun
{
public:
    ProgramRun (const Words& arguments, const Words& environment, const ProgramStart& start = ProgramStart())
    {
        Words words{start.name};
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
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init (&actions);
        posix_spawn_file_actions_adddup2 (&actions, pipeFds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose (&actions, pipeFds[0]);
        posix_spawn_file_actions_addclose (&actions, pipeFds[1]);
        const int spawned = ::posix_spawn (&mChild, start.path.c_str(), &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy (&actions);
        ::close (pipeFds[1]);
        if (spawned != 0)
        {
            ::close (pipeFds[0]);
            mChild = -1;
            return;
        }
        mOutput = pipeFds[0];
    }

    ~ProgramRun()
    {
        if (mChild > 0)
            wait (0s);
    }

    pid_t pid() const { return mChild; }

    /** Collects the output until the program ends; kills it when it outlives the limit. */
    Run wait (std::chrono::seconds limit = 60s)
    {
        Run run;
        if (mChild <= 0)
            return run;
        const auto deadline = std::chrono::steady_clock::now() + limit;
        char buffer[4096];
        for (;;)
        {
            pollfd poller{mOutput, POLLIN, 0};
            if (std::chrono::steady_clock::now() > deadline)
            {
                ::kill (mChild, SIGKILL);
                break;
            }
            if (::poll (&poller, 1, 100) <= 0)
                continue;
            const auto got = ::read (mOutput, buffer, sizeof buffer);
            if (got <= 0)
                break;
            run.output.append (buffer, static_cast<std::size_t> (got));
        }
        ::close (mOutput);

        int status = 0;
        ::waitpid (mChild, &status, 0);
        mChild = -1;
        run.status = WIFEXITED (status) ? WEXITSTATUS (status) : -1;
        return run;
    }

    ProgramRun (const ProgramRun&) = delete;
    ProgramRun& operator= (const ProgramRun&) = delete;

private:
    pid_t mChild = -1;
    int mOutput = -1;
};

/** Runs the program to its end. */
Run runProgram (const Words& arguments, const Words& environment, std::chrono::seconds limit = 60s)
{
    return ProgramRun (arguments, environment).wait (limit);
}

/** Bytes a server on the loopback port has sent that its clients have not
    read yet: the server's send queues and the clients' receive queues, as the
    kernel lists them. */
std::size_t unreadBytesFrom (std::uint16_t port)
{
    std::ifstream table ("/proc/net/tcp");
    std::string line;
    std::getline (table, line); // the heading
    std::size_t unread = 0;
    while (std::getline (table, line))
    {
        std::istringstream fields (line);
        std::string slot, local, remote, state, queues;
        fields >> slot >> local >> remote >> state >> queues;
        const auto portOf = [] (const std::string& address)
        { return std::stoul (address.substr (address.find (':') + 1), nullptr, 16); };
        const auto colon = queues.find (':');
        if (colon == std::string::npos)
            continue;
        if (portOf (local) == port)
            unread += std::stoul (queues.substr (0, colon), nullptr, 16); // sent, not yet taken by the peer
        else if (portOf (remote) == port)
            unread += std::stoul (queues.substr (colon + 1), nullptr, 16); // received, not yet read
    }
    return unread;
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
        IgnoreXErrorsLikeTheProgram(); // a window may vanish while the test looks for one
        fs::create_directories (sockets.file ("run"));
        fs::create_directories (folder.file ("bin"));
        std::ofstream (folder.file ("authority.pem")) << TestCertificateAuthority::trusted().authorityPem();
    }

    ~UpdaterProgramTest() override
    {
        IPC::Testing::endServiceAt (IPC::ServiceLocation::GetSocketPath (sockets.file ("run"), IPC::kHelperName));
    }

    /** The program's surroundings: its own home (downloads in ~/Downloads),
        state folder (its log), runtime folder (the helper's socket), the
        package installer stub first on PATH, and the test authority among
        those OpenSSL trusts. */
    Words environment() const
    {
        const char* path = std::getenv ("PATH");
        return {"HOME=" + folder.path(), "XDG_STATE_HOME=" + folder.file ("state"),
                "XDG_RUNTIME_DIR=" + sockets.file ("run"),
                "PATH=" + folder.file ("bin") + ":" + (path != nullptr ? path : "/usr/bin:/bin"),
                "SSL_CERT_FILE=" + folder.file ("authority.pem")};
    }

    std::string logFolder() const { return folder.file ("state/Quorvel/logs"); }

    /** Whether a log file was written out to its end, which the logger marks as it goes. */
    static bool endsWithTheLoggersLastLine (const std::string& log)
    {
        const std::string last = "#### Log engine destruction.\n";
        return log.size() >= last.size() && log.compare (log.size() - last.size(), last.size(), last) == 0;
    }

    /** The runs' log files, oldest name first. */
    Words logFiles() const
    {
        Words files;
        std::error_code error;
        for (fs::directory_iterator entry (logFolder(), error), end; ! error && entry != end; entry.increment (error))
            files.push_back (entry->path().string());
        std::sort (files.begin(), files.end());
        return files;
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
    SocketFolder sockets; ///< the runtime folders, short for the helper's socket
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

TEST_F (UpdaterProgramTest, UnknownSkuOrUnreachableServerEndsWithOneAndNoWindow)
{
    server.serveJson ("/api/resources/soft/NOPE/mac/latest", R"({"resources": []})");
    std::string closed;
    {
        LoopbackServer gone;
        closed = gone.baseUrl();
    }
    const struct
    {
        std::string server;
        std::string line;
    } cases[] = {
        {server.baseUrl(), "\nError: Product NOPE not found\n"},
        {closed, "\nError: cannot reach the update server " + closed + ": Connection refused"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.server);
        const auto run = runProgram ({"--product-sku", "NOPE", "--server", c.server, "--", relaunched()->path()},
                                     environment());
        EXPECT_EQ (run.status, 1);
        const auto output = "\n" + run.output;
        const auto error = output.find (c.line);
        EXPECT_NE (error, std::string::npos) << run.output;
        EXPECT_EQ (output.find ("Error"), error + 1) << run.output; // one error, no "not found" besides
        // The logger announces its start, and its stop and flush, on the command
        // line; its log lines stay in its file.
        EXPECT_EQ (output.find ("\n#### Log engine initialization.\nLOG - START THREAD "), 0u) << run.output;
        const auto stop = output.find ("\nLOG - STOP THREAD asked ");
        EXPECT_NE (stop, std::string::npos) << run.output;
        EXPECT_NE (output.find ("\nLOG FLUSH DONE ", stop), std::string::npos) << run.output;
        EXPECT_EQ (output.find ("[LOG]"), std::string::npos) << run.output;
        EXPECT_FALSE (fs::exists (marker()));
    }
}

TEST_F (UpdaterProgramTest, StartedByLinkOrPathFindsItsHelper)
{
    // The updater as installed, its helper and the helper's description beside it...
    const auto installed = folder.file ("Quorvel updater");
    fs::create_directories (installed);
    for (const fs::path file : {TF_UPDATER_PROGRAM, TF_HELPER_PROGRAM, TF_HELPER_DESCRIPTION})
    {
        std::error_code error;
        fs::create_hard_link (file, installed / file.filename(), error);
        if (error)
            fs::copy_file (file, installed / file.filename());
    }
    // ...and started through a link in another folder, as a package or a desktop entry would.
    const auto links = folder.file ("links");
    fs::create_directories (links);
    fs::create_symlink (installed + "/updater", links + "/updater");

    Publish (server, "X", "Tonefield2.pkg", ResourceOf (PatternBytes (1000)));
    const auto installer = packageInstaller (0);
    const auto program = relaunched();
    const char* path = std::getenv ("PATH");
    const struct
    {
        const char* how;
        ProgramStart start;
        Words before; ///< words ahead of the updater's own
    } cases[] = {
        {"by the link's path", {links + "/updater", links + "/updater"}, {}},
        {"by name through PATH", {"/usr/bin/env", "env"}, {"updater"}},
    };
    int runs = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.how);
        // Each run starts a helper of its own: none is left from the run before.
        const auto runtime = sockets.file ("run-" + std::to_string (++runs));
        fs::create_directories (runtime);
        const Words env = {"HOME=" + folder.path(), "XDG_STATE_HOME=" + folder.file ("state"),
                           "XDG_RUNTIME_DIR=" + runtime,
                           "PATH=" + links + ":" + folder.file ("bin") + ":" + (path != nullptr ? path : "/usr/bin:/bin"),
                           "SSL_CERT_FILE=" + folder.file ("authority.pem")};
        Words arguments = c.before;
        for (const auto& word : Words{"--product-sku", "X", "--server", server.baseUrl(), "--", program->path(), c.how})
            arguments.push_back (word);

        const auto run = ProgramRun (arguments, env, c.start).wait();
        IPC::Testing::endServiceAt (IPC::ServiceLocation::GetSocketPath (runtime, IPC::kHelperName));
        EXPECT_EQ (run.status, 0) << run.output;
        EXPECT_EQ (read (marker()), std::string (c.how) + "\n");
        EXPECT_EQ (installer->calls().size(), static_cast<std::size_t> (runs));
    }
}

TEST_F (UpdaterProgramTest, ClosingWhileTheServerStallsEndsAtOnce)
{
    // An installer of 64 MiB of which the server sends half and then nothing
    // more. Half is more than the connection's buffers hold, so by the time
    // the server stalls the program has read and written some of it.
    constexpr std::size_t kAnnounced = 64u << 20;
    constexpr std::size_t kSent = 32u << 20;
    std::atomic<bool> stalled{false};
    server.route ("/files/Tonefield2.pkg", [&] (const TestSupport::LoopbackRequest&, LoopbackServer::Connection& connection)
                  {
        connection.send ("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string (kAnnounced) + "\r\n\r\n");
        const std::string chunk (64 * 1024, 'u');
        for (std::size_t sent = 0; sent < kSent && connection.send (chunk); sent += chunk.size())
        {
        }
        stalled = true;
        connection.waitUnlessStopping (120s);
        return false; });
    Describe (server, "X", "Tonefield2.pkg", kAnnounced, Md5 ("not this"));
    const auto installer = packageInstaller (0);
    const auto program = relaunched();

    ProgramRun updater ({"--product-sku", "X", "--server", server.baseUrl(), "--", program->path()}, environment());
    // Stalled for the program too once it has read every byte that was sent.
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (! (stalled && unreadBytesFrom (server.port()) == 0) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for (10ms);
    ASSERT_TRUE (stalled);
    while (! CloseWindowOfProcess (updater.pid()) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for (10ms);

    // The receive time-out is 60 s: the program must not wait for it.
    const auto closed = std::chrono::steady_clock::now();
    const auto run = updater.wait();
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds> (std::chrono::steady_clock::now() - closed);
    EXPECT_EQ (run.status, 0);
    EXPECT_LT (took, 5s) << took.count() << " ms";
    RecordProperty ("milliseconds_to_exit", static_cast<int> (took.count()));
    EXPECT_FALSE (fs::exists (marker()));
    EXPECT_TRUE (installer->calls().empty());

    // The partial download stays; the next run starts over.
    const auto partial = read (folder.file ("Downloads/Tonefield2.pkg"));
    EXPECT_GT (partial.size(), 0u);
    EXPECT_LE (partial.size(), kSent);
    EXPECT_EQ (partial.find_first_not_of ('u'), std::string::npos);
    EXPECT_FALSE (fs::exists (folder.file ("Downloads/Tonefield2.pkg.confirm")));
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

TEST_F (UpdaterProgramTest, EveryRunThatStartsKeepsItsOwnLogAndTheUsageWritesNone)
{
    EXPECT_EQ (runProgram ({"--product-sku"}, environment()).status, 1);
    EXPECT_FALSE (fs::exists (logFolder()));

    server.serveJson ("/api/resources/soft/NOPE/mac/latest", R"({"resources": []})");
    auto dropping = ResourceOf (PatternBytes (1000000));
    dropping.dropAfter = 50000;
    dropping.dropTimes = 6;
    Publish (server, "X", "Tonefield2.pkg", dropping);
    std::string closed;
    {
        LoopbackServer gone;
        closed = gone.baseUrl();
    }
    const struct
    {
        const char* how;
        Words arguments;
        Words lines; ///< in the log, the error the caller was told among them
    } cases[] = {
        {"unknown product",
         {"--product-sku", "NOPE", "--server", server.baseUrl()},
         {"| updater         | error  | Error: Product NOPE not found"}},
        {"unreachable server",
         {"--product-sku", "NOPE", "--server", closed},
         {"| web             | error  | Error connecting to " + closed,
          "| updater         | error  | Error: cannot reach the update server " + closed}},
        {"download dropped for good",
         {"--product-sku", "X", "--server", server.baseUrl()},
         {"| updater         | error  | Update failed. (product X)"}},
    };
    std::size_t runs = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.how);
        const auto before = logFiles();
        ProgramRun updater (c.arguments, environment());
        const auto pid = updater.pid();
        const auto run = updater.wait();

        const auto files = logFiles();
        ASSERT_EQ (files.size(), ++runs) << run.output;
        const auto added = std::find_if (files.begin(), files.end(), [&before] (const std::string& file)
                                         { return std::find (before.begin(), before.end(), file) == before.end(); });
        ASSERT_NE (added, files.end());
        const auto name = fs::path (*added).filename().string();
        EXPECT_EQ (name.rfind ("updater-" + std::to_string (pid) + ".log_", 0), 0u) << name;

        // The whole log reached the disk, up to the logger's last line.
        const auto log = read (*added);
        for (const auto& line : c.lines)
            EXPECT_NE (log.find (line), std::string::npos) << log;
        EXPECT_TRUE (endsWithTheLoggersLastLine (log)) << log;
        EXPECT_EQ (run.output.find ("[LOG]"), std::string::npos) << run.output;
    }
}

TEST_F (UpdaterProgramTest, ARelaunchFollowsTheWholeLog)
{
    Publish (server, "X", "Tonefield2.pkg", ResourceOf (PatternBytes (1000)));
    const auto installer = packageInstaller (0);
    const auto program = relaunched();

    // (The name of a test whose program reaches the helper stays short: its
    // socket lives in the test's folder, and socket paths are short.)
    const auto run = runProgram ({"--product-sku", "X", "--server", server.baseUrl(), "--", program->path(), "a"},
                                 environment());
    ASSERT_EQ (read (marker()), "a\n") << run.output;
    EXPECT_EQ (run.status, 0);
    const auto files = logFiles();
    ASSERT_EQ (files.size(), 1u);
    const auto log = read (files.front());
    EXPECT_TRUE (endsWithTheLoggersLastLine (log)) << log;
}

TEST_F (UpdaterProgramTest, ANewRunStartsOverWhatAClosedRunLeft)
{
    const auto bytes = PatternBytes (300000);
    Publish (server, "X", "Tonefield2.pkg", ResourceOf (bytes));
    const auto installer = packageInstaller (0);
    // What a closed updater leaves: the start of the right bytes, no confirm file.
    fs::create_directories (folder.file ("Downloads"));
    std::ofstream (folder.file ("Downloads/Tonefield2.pkg"), std::ios::binary) << bytes.substr (0, 120000);

    const auto run = runProgram ({"--product-sku", "X", "--server", server.baseUrl()}, environment());
    EXPECT_EQ (run.status, 0) << run.output;
    const auto requests = RequestsFor (server, "/files/Tonefield2.pkg");
    ASSERT_EQ (requests.size(), 1u);
    EXPECT_EQ (requests.front().header ("Range"), "");
    EXPECT_EQ (installer->calls().size(), 1u);
}
