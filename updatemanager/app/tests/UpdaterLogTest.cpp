// The updater's log files: which names are its own and how many runs' files
// its folder keeps.

#include "UpdaterLog.h"

#include "TestSupport/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

using Quorvel::TestSupport::TemporaryFolder;
using Quorvel::Updater::UpdaterLog;
namespace fs = std::filesystem;

// The prefix has to stand at the very start of the name, and ".log" must be followed by an
// underscore, though nothing need come after it.
TEST (UpdaterLogTest, OnlyItsOwnNamesAreUpdaterLogs)
{
    const struct
    {
        const char* name;
        bool own;
    } cases[] = {
        {"updater-4242.log_2026_Dec_19_14-03-22", true},
        {"updater-1.log_", true},
        {"updater-4242.log", false}, // the logger always adds the start time
        {"tonefield2.log_2026_Dec_19_14-03-22", false},
        {"my-updater-1.log_2026", false},
        {"dump_2026.txt", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ (UpdaterLog::IsUpdaterLogName (c.name), c.own) << c.name;
}

// Age is taken from the time of last write. Two decoys must survive each call: an old file with
// another program's name, and a folder whose name looks like one of the updater's logs.
TEST (UpdaterLogTest, RemovingOldRunsKeepsTheNewestAndEveryOtherFile)
{
    TemporaryFolder folder;
    const auto now = fs::file_time_type::clock::now();
    std::vector<std::string> runs;
    for (int run = 0; run < 12; ++run)
    {
        // Named against their age, so that the order of names tells nothing.
        const auto name = "updater-" + std::to_string (100 - run) + ".log_stamp";
        folder.write (name, "run " + std::to_string (run));
        // Run 0 is 12 hours old and run 11 one hour old, so the vector goes from oldest to newest
        // while the numbers in the names fall from 100 to 89.
        fs::last_write_time (folder.file (name), now - std::chrono::hours (12 - run));
        runs.push_back (name);
    }
    folder.write ("tonefield2.log_stamp", "the plug-in's");
    // Far older than the runs, so it would be the first to go if age alone decided.
    fs::last_write_time (folder.file ("tonefield2.log_stamp"), now - std::chrono::hours (100));
    fs::create_directory (folder.file ("updater-7.log_folder"));

    const auto left = [&folder]
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator (folder.path()))
            names.push_back (entry.path().filename().string());
        // Directory iteration has no defined order, so both lists are sorted before they are
        // compared.
        std::sort (names.begin(), names.end());
        return names;
    };

    // The folder is not refilled between rows, so the limits must not rise: each call works on
    // what the one before left. Keeping 20 or 12 removes nothing, and 9 then removes the three
    // oldest.
    const struct
    {
        std::size_t keep;
        std::size_t newestKept;
    } cases[] = {{20, 12}, {12, 12}, {9, 9}, {1, 1}, {0, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.keep);
        UpdaterLog::RemoveOldRuns (folder.path(), c.keep);
        // The newest runs are the tail of the vector; with 0 the range is empty and only the two
        // decoys remain.
        std::vector<std::string> expected (runs.end() - static_cast<std::ptrdiff_t> (c.newestKept), runs.end());
        expected.push_back ("tonefield2.log_stamp");
        expected.push_back ("updater-7.log_folder");
        std::sort (expected.begin(), expected.end());
        EXPECT_EQ (left(), expected);
    }

    // A folder that is not there is no failure.
    UpdaterLog::RemoveOldRuns (folder.file ("missing"), 0);
}
