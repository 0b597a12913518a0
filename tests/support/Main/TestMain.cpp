// The main of every test executable. Under ctest the launcher points HOME and the
// XDG folders into the build tree; a suite started by hand gets the same folders
// here, so that it never reads the developer's installed plug-in or writes into
// the developer's own presets and preferences.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

int main (int argc, char** argv)
{
    if (std::getenv ("TF_TEST_HOME") == nullptr)
    {
        const std::string home = TF_TEST_HOME_DEFAULT;
        std::error_code ignored;
        std::filesystem::create_directories (home, ignored);
        ::setenv ("HOME", home.c_str(), 1);
        ::setenv ("XDG_DATA_HOME", (home + "/.local/share").c_str(), 1);
        ::setenv ("XDG_STATE_HOME", (home + "/.local/state").c_str(), 1);
        ::setenv ("TF_TEST_HOME", home.c_str(), 1);
    }
    testing::InitGoogleMock (&argc, argv);
    return RUN_ALL_TESTS();
}
