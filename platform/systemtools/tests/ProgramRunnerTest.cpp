#include "ProgramRunner.h"

#include "TestSupport/RecordingProgram.h"
#include "TestSupport/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <csignal>

#include <pthread.h>
#include <string>

namespace Quorvel
{
namespace Platform
{
namespace
{
using TestSupport::RecordingProgram;
using TestSupport::TemporaryFolder;

TEST (ProgramRunnerTest, ArgumentsArriveUnchangedAndStatusAndOutputComeBack)
{
    TemporaryFolder folder;
    RecordingProgram program (folder.path(), "tool", 3, "echo out; echo err >&2");

    const std::vector<std::string> arguments = {"a b", "it's", "$HOME", "\"q\"", "", "*", "x;y"};
    auto command = arguments;
    command.insert (command.begin(), program.path());

    const auto result = ProgramRunner::Run (command);
    EXPECT_TRUE (result.started);
    EXPECT_EQ (result.exitStatus, 3);
    EXPECT_FALSE (result.succeeded());
    EXPECT_EQ (result.output, "out\nerr\n");
    EXPECT_EQ (program.lastCall(), arguments);
}

TEST (ProgramRunnerTest, ExitStatusesAndSignals)
{
    const struct
    {
        std::string script;
        int status;
    } cases[] = {
        {"exit 0", 0},
        {"exit 1", 1},
        {"exit 255", 255},
        {"kill -KILL $$", 128 + 9},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.script);
        // A name without "/" is found on the search path.
        const auto result = ProgramRunner::Run ({"sh", "-c", c.script});
        EXPECT_TRUE (result.started);
        EXPECT_EQ (result.exitStatus, c.status);
        EXPECT_EQ (result.succeeded(), c.status == 0);
    }
}

TEST (ProgramRunnerTest, ProgramsThatCannotStartAreReportedNotRun)
{
    TemporaryFolder folder;
    folder.write ("not-executable", "#!/bin/sh\nexit 0\n");

    const std::vector<std::vector<std::string>> commands = {
        {},
        {""},
        {folder.file ("missing")},
        {folder.file ("not-executable")},
        {"no-such-program-on-the-search-path-xyz"},
    };
    for (const auto& command : commands)
    {
        SCOPED_TRACE (command.empty() ? "(empty)" : command.front());
        const auto result = ProgramRunner::Run (command);
        EXPECT_FALSE (result.started);
        EXPECT_EQ (result.exitStatus, -1);
        EXPECT_FALSE (result.error.empty());
    }
}

TEST (ProgramRunnerTest, DiscardedOutputLetsAProgramLeaveAChildBehind)
{
    // With a capture pipe, the background child would keep the pipe open and
    // the run would last until it ends.
    TemporaryFolder folder;
    const auto pidFile = folder.file ("child.pid");
    const auto result = ProgramRunner::Run ({"sh", "-c", "sleep 60 & echo $! > \"$0\"; echo shown", pidFile},
                                            ProgramRunner::Output::discard);
    EXPECT_TRUE (result.succeeded());
    EXPECT_TRUE (result.output.empty());

    const auto pid = std::stoi (folder.read ("child.pid"));
    ASSERT_GT (pid, 1);
    ::kill (pid, SIGKILL);
}

TEST (ProgramRunnerTest, ProgramsStartWithNoSignalIgnoredOrBlocked)
{
    // A caller that ignores SIGPIPE (as a socket server does) or blocks signals
    // on its thread must not hand that on to the programs it starts.
    const auto previous = std::signal (SIGPIPE, SIG_IGN);
    sigset_t blocked, old;
    sigemptyset (&blocked);
    sigaddset (&blocked, SIGTERM);
    pthread_sigmask (SIG_BLOCK, &blocked, &old);

    const auto result = ProgramRunner::Run ({"grep", "-E", "^Sig(Ign|Blk)", "/proc/self/status"});

    pthread_sigmask (SIG_SETMASK, &old, nullptr);
    std::signal (SIGPIPE, previous);
    // Each line is a hexadecimal mask, bit n - 1 for signal n.
    const auto mask = [&] (const std::string& name)
    {
        const auto at = result.output.find (name + ":\t");
        return at == std::string::npos ? ~0ull : std::stoull (result.output.substr (at + name.size() + 2, 16), nullptr, 16);
    };
    EXPECT_EQ (mask ("SigIgn") & (1ull << (SIGPIPE - 1)), 0u) << result.output;
    EXPECT_EQ (mask ("SigBlk"), 0u) << result.output;
}

TEST (ProgramRunnerTest, CapturedOutputIsCapped)
{
    const auto result = ProgramRunner::Run ({"head", "-c", "3000000", "/dev/zero"});
    EXPECT_TRUE (result.succeeded());
    EXPECT_EQ (result.output.size(), ProgramRunner::kMaxCapturedBytes);
}

} // namespace
} // namespace Platform
} // namespace Quorvel
