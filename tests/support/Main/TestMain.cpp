// The main of every test executable. Each test process gets a fresh, empty home
// of its own inside the build tree's test home (TF_TEST_HOME, which the ctest
// launcher sets): ctest runs every test in a process of its own, many side by
// side, and what a plug-in writes into the user's folders (its log, a
// catalogue, preferences) must reach no other test. The home goes when the
// process's tests pass and stays, with the plug-in's log, when one fails. A
// suite started by hand gets the same, so that it never reads the developer's
// installed plug-in or writes into the developer's own presets and preferences.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>

#include <stdlib.h>
#include <unistd.h>

namespace
{
std::string gHome;
pid_t gHomeOwner = 0;
bool gKeepHome = true; ///< until the tests have passed: a crash or a time-out keeps the log

void removeHome()
{
    if (gHome.empty() || ::getpid() != gHomeOwner) // a forked child leaves its parent's home alone
        return;
    if (gKeepHome)
    {
        std::cerr << "The test's home is kept: " << gHome << "\n";
        return;
    }
    std::error_code ignored;
    std::filesystem::remove_all (gHome, ignored);
}

bool hasArgument (int argc, char** argv, const std::string& prefix)
{
    for (int i = 1; i < argc; ++i)
        if (std::string (argv[i]).rfind (prefix, 0) == 0)
            return true;
    return false;
}

/** What the tests run, for the home's name: the filter ctest passes, else the program's name. */
std::string runName (int argc, char** argv)
{
    const std::string filter = "--gtest_filter=";
    std::string name = std::filesystem::path (argv[0]).filename().string();
    for (int i = 1; i < argc; ++i)
        if (std::string (argv[i]).rfind (filter, 0) == 0)
            name = std::string (argv[i]).substr (filter.size());
    name.resize (std::min<std::size_t> (name.size(), 60));
    for (auto& c : name)
        if (! std::isalnum (static_cast<unsigned char> (c)) && c != '_' && c != '-' && c != '.')
            c = '_';
    return name.empty() ? "test" : name;
}

/** Makes the process's home and points HOME and the XDG data and state folders into it. */
bool makeOwnHome (int argc, char** argv)
{
    const char* parent = std::getenv ("TF_TEST_HOME");
    const std::string base = parent != nullptr && parent[0] == '/' ? parent : TF_TEST_HOME_DEFAULT;
    std::error_code error;
    std::filesystem::create_directories (base, error);
    std::string pattern = base + "/" + runName (argc, argv) + "-XXXXXX";
    if (::mkdtemp (pattern.data()) == nullptr)
    {
        std::cerr << "cannot make the test's home like " << pattern << ": " << std::strerror (errno) << "\n";
        return false;
    }
    gHome = pattern;
    gHomeOwner = ::getpid();
    std::atexit (removeHome);
    ::setenv ("HOME", gHome.c_str(), 1);
    ::setenv ("XDG_DATA_HOME", (gHome + "/.local/share").c_str(), 1);
    ::setenv ("XDG_STATE_HOME", (gHome + "/.local/state").c_str(), 1);
    ::setenv ("TF_TEST_HOME", gHome.c_str(), 1);
    return true;
}
} // namespace

int main (int argc, char** argv)
{
    // A death test's child runs in its parent's home.
    if (! hasArgument (argc, argv, "--gtest_internal_run_death_test") && ! makeOwnHome (argc, argv))
        return 1;
    testing::InitGoogleMock (&argc, argv);
    const int status = RUN_ALL_TESTS();
    gKeepHome = status != 0;
    return status;
}
