/*
 * Runs small functions and real programs in child processes and checks what comes back: exit code,
 * signal and combined output. An exception or abort in the child has to arrive as a result while
 * the test program itself runs on.
 */
#include "TestSupport/ChildProcess.h"
#include "TestSupport/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <iostream>

namespace Quorvel::TestSupport
{
namespace
{
TEST (ChildProcess, ExitCodeOutputAndCrashesStayInTheChild)
{
    const auto ok = RunInChildProcess ([]
                                       {
        std::cout << "out ";
        std::cerr << "err";
        return 0; });
    EXPECT_TRUE (ok.succeeded()) << ok.describe();
    // Both streams land in one string. cerr is tied to cout, so "out " is flushed before "err" is
    // written.
    EXPECT_EQ (ok.output, "out err");

    const auto failed = RunInChildProcess ([]
                                           { return 3; });
    EXPECT_EQ (failed.exitCode, 3);
    EXPECT_FALSE (failed.succeeded());

    const auto thrown = RunInChildProcess ([]() -> int
                                           { throw std::runtime_error ("boom"); });
    EXPECT_EQ (thrown.exitCode, 1);
    EXPECT_NE (thrown.output.find ("boom"), std::string::npos);

    // An abort rather than a segmentation fault: AddressSanitizer turns the
    // latter into an ordinary exit, and the case must hold in every build.
    const auto crashed = RunInChildProcess ([]
                                            {
        std::abort();
        // Not reached; it gives the lambda its int return type.
        return 0; });
    EXPECT_EQ (crashed.signal, SIGABRT);
    EXPECT_NE (crashed.describe().find ("signal 6"), std::string::npos);
}

TEST (ChildProcess, ProgramGetsItsArgumentsVerbatimAndAChangedEnvironment)
{
    ScopedEnvironment kept ("TF_CHILD_KEPT", "kept");
    ScopedEnvironment dropped ("TF_CHILD_DROPPED", "dropped");
    // After -c and its script, sh takes the next argument as $0, so "a b;c" comes back whole if no
    // shell split it on the way. The empty value for TF_CHILD_DROPPED must hide the one set in the
    // parent.
    const auto result = RunProgram ({"/bin/sh", "-c", "echo \"$0|$TF_CHILD_KEPT|$TF_CHILD_DROPPED|$TF_CHILD_ADDED\"", "a b;c"},
                                    {{"TF_CHILD_DROPPED", ""}, {"TF_CHILD_ADDED", "added"}});
    EXPECT_TRUE (result.succeeded()) << result.describe();
    EXPECT_EQ (result.output, "a b;c|kept||added\n");

    const auto missing = RunProgram ({"/no/such/program"});
    // 127 is the code shells use for a command that is not found.
    EXPECT_EQ (missing.exitCode, 127);
}

} // namespace
} // namespace Quorvel::TestSupport
