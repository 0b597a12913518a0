/*
 * Tests the home folder a test process runs with, by starting this same program again as a child.
 * The second test passes the child a base folder and a failure switch through the environment, and
 * the child runs the first test and prints its home. The parent then reads that path from the
 * output and checks whether the folder is gone or kept.
 */
#include "TestSupport/ChildProcess.h"
#include "TestSupport/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace Quorvel::TestSupport
{
namespace
{
namespace fs = std::filesystem;

// An unset variable reads as empty, so the probe switch counts as off both when absent and when
// passed as "".
std::string variable (const char* name)
{
    const char* value = std::getenv (name);
    return value != nullptr ? value : "";
}

// Run by ctest as any test, and by the case below as a child process of its own.
TEST (TestHome, IsTheProcesssOwnWithTheUsersFoldersInside)
{
    const auto home = variable ("HOME");
    ASSERT_TRUE (fs::is_directory (home)) << home;
    EXPECT_EQ (variable ("TF_TEST_HOME"), home);
    EXPECT_EQ (variable ("XDG_DATA_HOME"), home + "/.local/share");
    EXPECT_EQ (variable ("XDG_STATE_HOME"), home + "/.local/state");
    std::ofstream (home + "/written") << "by the test";
    // homeOf finds the path by this prefix and the line's end, so both must stay in step with it.
    std::cout << "home: " << home << "\n";
    if (! variable ("TF_TEST_HOME_PROBE_FAILS").empty())
        ADD_FAILURE() << "failing as asked";
}

// Parallel test processes share no home, and a failed one keeps its home (and
// the plug-in's log in it) to be read.
TEST (TestHome, EachProcessHasAFreshOneThatGoesUnlessItsTestsFail)
{
    const TemporaryFolder base;
    const auto program = fs::read_symlink ("/proc/self/exe").string();
    const auto run = [&] (bool fails)
    {
        // The filter keeps the child to the first test; without it the child would run this test
        // too and start children of its own.
        return RunProgram ({program, "--gtest_filter=TestHome.IsTheProcesssOwnWithTheUsersFoldersInside"},
                           {{"TF_TEST_HOME", base.path()}, {"TF_TEST_HOME_PROBE_FAILS", fails ? "1" : ""}});
    };
    const auto homeOf = [] (const ChildResult& result)
    {
        const auto start = result.output.find ("home: ");
        // The prefix is 6 characters: for "home: /t/x" the newline is at 10, and 10 - 0 - 6 gives
        // the 4 characters of the path.
        return start == std::string::npos ? std::string()
                                          : result.output.substr (start + 6, result.output.find ('\n', start) - start - 6);
    };

    std::vector<std::string> homes;
    for (int i = 0; i < 2; ++i)
    {
        const auto passed = run (false);
        ASSERT_TRUE (passed.succeeded()) << passed.describe();
        homes.push_back (homeOf (passed));
        EXPECT_EQ (fs::path (homes.back()).parent_path(), fs::path (base.path())) << passed.output;
        EXPECT_EQ (fs::path (homes.back()).filename().string().rfind ("TestHome.IsTheProcesssOwn", 0), 0u) << homes.back();
    }
    EXPECT_NE (homes[0], homes[1]);
    EXPECT_TRUE (fs::is_empty (base.path())) << "a passing process removes its home";

    const auto failed = run (true);
    EXPECT_FALSE (failed.succeeded());
    const auto kept = homeOf (failed);
    EXPECT_NE (failed.output.find ("The test's home is kept: " + kept), std::string::npos) << failed.output;
    EXPECT_EQ (base.read (fs::path (kept).filename().string() + "/written"), "by the test");
}

} // namespace
} // namespace Quorvel::TestSupport
