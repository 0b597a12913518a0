/*
 * Checks that a batch of file replacements leaves its targets alone until the commit and then
 * replaces each one separately, so one failure does not hold back the others. New contents wait in
 * temporary files, and the tests list the whole folder afterwards, so a leftover file shows up as
 * an extra name. The last test drives a single deferred writer, whose commit must refuse bytes
 * that were not flushed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "TestSupport/LogCapture.h"
#include "TestSupport/TemporaryFolder.h"
#include "files/AtomicFileBatch.h"

namespace Quorvel
{
namespace
{
namespace fs = std::filesystem;
using TestSupport::LogCapture;
using TestSupport::TemporaryFolder;
using Check = AtomicFileWriter::Check;

/** Every file and folder below root, relative to it, sorted: hidden temporary files included. */
std::vector<std::string> everythingBelow (const std::string& root)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator (root))
        names.push_back (fs::relative (entry.path(), root).string());
    std::sort (names.begin(), names.end());
    return names;
}

TEST (AtomicFileBatchTest, EachFileIsReplacedOrKeepsItsOldOneAndNothingIsLeftBehind)
{
    struct Case
    {
        const char* label;
        /** Puts something in the way of "b" before the batch runs; empty when nothing is. */
        std::function<void (TemporaryFolder&)> obstruct;
        /** Where the batch writes its second file. */
        const char* second;
        // False when Add itself already fails, true when a failure can only come in Commit.
        bool secondAdded;
        bool secondReplaced;
    };
    const std::vector<Case> cases{
        {"all written", {}, "b", true, true},
        {"one folder is missing", {}, "missing/b", false, false},
        {"a folder is in the way of one rename", [] (TemporaryFolder& folder)
         {
             // The file has to go first, since no folder can be created under its name. A file
             // cannot be renamed over a folder, so Add still succeeds here and Commit fails.
             fs::remove (folder.file ("b"));
             fs::create_directories (folder.file ("b/inside"));
         },
         "b", true, false},
    };

    for (const auto& test : cases)
    {
        SCOPED_TRACE (test.label);
        TemporaryFolder folder;
        for (const char* name : {"a", "b", "c"})
            folder.write (name, std::string ("old ") + name);
        if (test.obstruct)
            test.obstruct (folder);
        // Taken after the obstacle is in place, so the folder put there is part of the expected
        // listing.
        const std::vector<std::string> before = everythingBelow (folder.path());

        // Captures from before the first Add, so a failure logged there counts as well as one
        // logged by Commit.
        LogCapture log;
        AtomicFileBatch batch;
        std::string error;
        EXPECT_TRUE (batch.Add (folder.file ("a"), "new a", Check::readBack, error)) << error;
        EXPECT_EQ (batch.Add (folder.file (test.second), "new b", Check::readBack, error), test.secondAdded);
        EXPECT_TRUE (batch.Add (folder.file ("c"), "new c", Check::none, error)) << error;

        // Nothing is replaced before the commit.
        EXPECT_EQ (folder.read ("a"), "old a");

        // Commit returns how many files it replaced: with "missing/b" only a and c are left, which
        // gives 2.
        EXPECT_EQ (batch.Commit(), test.secondReplaced ? 3u : 2u);

        EXPECT_TRUE (batch.IsReplaced (folder.file ("a")));
        EXPECT_EQ (batch.IsReplaced (folder.file (test.second)), test.secondReplaced);
        EXPECT_EQ (folder.read ("a"), "new a");
        EXPECT_EQ (folder.read ("c"), "new c");
        if (! test.secondReplaced)
        {
            EXPECT_EQ (log.Count ("could not replace " + folder.file (test.second)), 1u);
        }
        // With an obstacle "b" is a folder and has no text to read.
        if (! test.obstruct)
        {
            EXPECT_EQ (folder.read ("b"), test.secondReplaced ? "new b" : "old b");
        }
        // Same names as before: no temporary file, the obstacle untouched.
        EXPECT_EQ (everythingBelow (folder.path()), before);
    }
}

TEST (AtomicFileBatchTest, ABatchWithoutACommitKeepsEveryOldFileAndRemovesItsTemporaryFiles)
{
    TemporaryFolder folder;
    folder.write ("a", "old a");
    {
        // Leaving this scope destroys the batch uncommitted, which is what has to remove both
        // temporary files.
        AtomicFileBatch batch;
        std::string error;
        ASSERT_TRUE (batch.Add (folder.file ("a"), "new a", Check::none, error)) << error;
        ASSERT_TRUE (batch.Add (folder.file ("fresh"), "new", Check::none, error)) << error;
        EXPECT_EQ (everythingBelow (folder.path()).size(), 3u); // a and two temporary files
    }
    EXPECT_EQ (everythingBelow (folder.path()), std::vector<std::string>{"a"});
    EXPECT_EQ (folder.read ("a"), "old a");
}

TEST (AtomicFileBatchTest, ADeferredWriterRefusesToCommitBytesThatAreNotOnTheDisk)
{
    TemporaryFolder folder;
    folder.write ("a", "old a");
    LogCapture log;
    // Nothing here flushes the deferred writer after Write, so Commit has to fail.
    AtomicFileWriter writer (folder.file ("a"), AtomicFileWriter::Durability::deferred);
    std::string error;
    ASSERT_TRUE (writer.Open (error) && writer.Write ("new a", error)) << error;

    EXPECT_FALSE (writer.Commit (error));
    EXPECT_NE (error.find ("not flushed"), std::string::npos) << error;
    EXPECT_EQ (folder.read ("a"), "old a");
    // The temporary file is gone while the writer still exists, so the refused commit removed it,
    // not the destructor.
    EXPECT_EQ (everythingBelow (folder.path()), std::vector<std::string>{"a"});
}

} // namespace
} // namespace Quorvel
