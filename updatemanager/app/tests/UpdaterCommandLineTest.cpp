/*
 * Checks how the updater's arguments are split into SKU, server and relaunch words, and how those
 * words then start a program in place of the running process. Parsing and path handling are plain
 * tables of cases. Exec does not return when it succeeds, so it runs in forked children, and the
 * parent judges by exit status and by what the started program wrote down.
 */
#include "Relaunch.h"
#include "UpdaterCommandLine.h"

#include "TestSupport/RecordingProgram.h"
#include "TestSupport/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

using Quorvel::TestSupport::RecordingProgram;
using Quorvel::TestSupport::TemporaryFolder;
using Quorvel::Updater::Relaunch;
using Quorvel::Updater::UpdaterCommandLine;
using Words = std::vector<std::string>;

TEST (UpdaterCommandLineTest, ArgumentsGiveSkuServerAndRelaunchWords)
{
    struct Case
    {
        const char* what;
        Words arguments;
        bool valid;
        std::string sku;
        std::string server;
        Words relaunch;
    };
    // An option takes the next word whatever it is: in "--product-sku -- X" the SKU is "--", which
    // then no longer separates anything, and X is a stray word. The fields are compared for
    // invalid rows too, so relaunch words are expected even where the SKU is missing.
    const Case cases[] = {
        {"nothing", {}, false, "", "", {}},
        {"sku", {"--product-sku", "X"}, true, "X", "", {}},
        {"sku as the last argument", {"--product-sku"}, false, "", "", {}},
        {"empty sku", {"--product-sku", ""}, false, "", "", {}},
        {"server and relaunch words kept as given",
         {"--server", "https://127.0.0.1:8443", "--product-sku", "X", "--", "/opt/My App/run", "a", "b c", "\"q\"", ""},
         true,
         "X",
         "https://127.0.0.1:8443",
         {"/opt/My App/run", "a", "b c", "\"q\"", ""}},
        {"server as the last argument is ignored", {"--product-sku", "X", "--server"}, true, "X", "", {}},
        {"a repeated sku keeps the last", {"--product-sku", "A", "--product-sku", "B"}, true, "B", "", {}},
        {"-- taken as the sku", {"--product-sku", "--", "X"}, true, "--", "", {}},
        {"options after -- are relaunch words",
         {"--product-sku", "X", "--", "--server", "Y", "--product-sku", "Z"},
         true,
         "X",
         "",
         {"--server", "Y", "--product-sku", "Z"}},
        {"stray arguments are ignored", {"stray", "--product-sku", "X", "-v"}, true, "X", "", {}},
        {"relaunch without sku", {"--", "/bin/true"}, false, "", "", {"/bin/true"}},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto parsed = UpdaterCommandLine::Parse (c.arguments);
        EXPECT_EQ (parsed.valid, c.valid);
        EXPECT_EQ (parsed.sku, c.sku);
        EXPECT_EQ (parsed.server, c.server);
        EXPECT_EQ (parsed.relaunchArguments, c.relaunch);
    }
}

TEST (UpdaterCommandLineTest, UsageNamesTheSkuAndAnExample)
{
    EXPECT_STREQ (UpdaterCommandLine::kUsageLines[0],
                  "Usage: updater --product-sku SKU [-- RELAUNCH_ARG [RELAUNCH_ARG ...]]\n");
    EXPECT_STREQ (UpdaterCommandLine::kUsageLines[1],
                  "Example: updater --product-sku myproduct -- \"/Application/Quorvel/My Product.app\" myarg1 myarg2\n");
}

// Only the first word is unquoted; later ones, such as "\"b\"", keep their quotes. One quote goes
// from each end, so a doubled pair leaves a single pair, and a lone opening quote is removed as
// well.
TEST (RelaunchTest, ProgramPathLosesOneEnclosingQuotePairOnly)
{
    struct Case
    {
        Words arguments;
        std::string path;
        Words vector;
    };
    const Case cases[] = {
        {{}, "", {}},
        {{"/opt/run", "a", "\"b\""}, "/opt/run", {"/opt/run", "a", "\"b\""}},
        {{"\"/opt/My App/run\"", "x"}, "/opt/My App/run", {"/opt/My App/run", "x"}},
        {{"\"\"/opt/run\"\""}, "\"/opt/run\"", {"\"/opt/run\""}},
        {{"\"/opt/run"}, "/opt/run", {"/opt/run"}},
        {{"relative/run"}, "relative/run", {"relative/run"}},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (Relaunch::ProgramPath (c.arguments), c.path);
        EXPECT_EQ (Relaunch::ArgumentVector (c.arguments), c.vector);
    }
}

namespace
{
/** Runs Relaunch::Exec in a child process; its exit status (the started
    program's, or 100 + errno when Exec returned). */
int execInChild (const Words& arguments)
{
    const pid_t child = ::fork();
    if (child == 0)
    {
        // Coming back from Exec means it failed. The child must then leave at once, or it would go
        // on running the parent's tests; _exit also skips the exit handlers and stream buffers
        // copied by the fork. Adding 100 keeps errno apart from the small statuses of the started
        // programs: ENOENT, which is 2, arrives as 102.
        Relaunch::Exec (arguments);
        ::_exit (100 + errno);
    }
    int status = 0;
    ::waitpid (child, &status, 0);
    // A child ended by a signal has no exit status; -1 matches none of the expected values.
    return WIFEXITED (status) ? WEXITSTATUS (status) : -1;
}
} // namespace

TEST (RelaunchTest, ExecReplacesTheProcessWithTheWordsAsGiven)
{
    TemporaryFolder folder;
    std::filesystem::create_directories (folder.file ("my programs"));
    // Status 7 can only come from the started program, since a failed Exec gives 100 or more. The
    // space in the folder name shows that the path is not split.
    RecordingProgram program (folder.file ("my programs"), "relaunched", 7);

    EXPECT_EQ (execInChild ({"\"" + program.path() + "\"", "a", "b c", "$HOME", "\"q\"", ""}), 7);
    EXPECT_EQ (program.lastCall(), (Words{"a", "b c", "$HOME", "\"q\"", ""}));

    // Descriptors the process opened itself are closed; inherited ones stay.
    const auto fds = folder.file ("fds");
    // In a shell $$ is the shell's own process id, so the listing shows the descriptors of the
    // started program and not those of ls.
    RecordingProgram lister (folder.path(), "lister", 0, "ls /proc/$$/fd > '" + fds + "'");
    const pid_t child = ::fork();
    if (child == 0)
    {
        // The order matters: 40 is open before the snapshot and so counts as inherited, while 41
        // is opened after it and must be gone in the new program. Fixed numbers let the parent
        // look for them in the listing.
        const int inheritedFd = ::open ("/dev/null", O_RDONLY);
        ::dup2 (inheritedFd, 40);
        const auto inherited = Relaunch::OpenDescriptors();
        const int ownFd = ::open ("/dev/null", O_RDONLY);
        ::dup2 (ownFd, 41);
        Relaunch::Exec ({lister.path()}, inherited);
        ::_exit (100 + errno);
    }
    int status = 0;
    ::waitpid (child, &status, 0);
    // Fatal, because the listing is worth reading only if the program really ran.
    ASSERT_TRUE (WIFEXITED (status) && WEXITSTATUS (status) == 0);
    // The added newline lets the first entry be found between two newlines like the others, so a
    // search for 1 cannot match inside 10 or 41.
    const auto listed = "\n" + folder.read ("fds");
    EXPECT_NE (listed.find ("\n40\n"), std::string::npos) << listed;
    EXPECT_EQ (listed.find ("\n41\n"), std::string::npos) << listed;
    EXPECT_NE (listed.find ("\n1\n"), std::string::npos) << listed;

    // No search of PATH and no shell: a bare name or a missing file fails.
    EXPECT_EQ (execInChild ({"sh", "-c", "exit 0"}), 100 + ENOENT);
    EXPECT_EQ (execInChild ({folder.file ("missing")}), 100 + ENOENT);
    // A folder exists but cannot be executed, hence EACCES and not ENOENT.
    EXPECT_EQ (execInChild ({folder.path()}), 100 + EACCES);
    EXPECT_EQ (execInChild ({}), 100 + ENOENT);
}
