/*
 * Checks that a file is either replaced completely or keeps its old content, and that no temporary
 * file stays behind. The tests go through the one-call Replace, or through a writer's Open, Write,
 * VerifyReadBack and Commit when they need to look or interfere between the steps. Failures are
 * provoked by changing the temporary file, by a size limit on the process and by a missing folder.
 * Links and file modes are covered at the end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "TestSupport/LogCapture.h"
#include "TestSupport/TemporaryFolder.h"
#include "files/AtomicFileWriter.h"

namespace Quorvel
{
namespace
{
namespace fs = std::filesystem;
using TestSupport::LogCapture;
using TestSupport::TemporaryFolder;
using Check = AtomicFileWriter::Check;

// Includes hidden names, so a stray temporary file is seen, but does not descend into subfolders.
// Sorted because directory iteration has no defined order.
std::vector<std::string> namesIn (const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator (folder))
        names.push_back (entry.path().filename().string());
    std::sort (names.begin(), names.end());
    return names;
}

// Permission bits together with the set-id and sticky bits, without the file type. When stat fails
// the test is marked failed and the zeroed struct gives 0.
unsigned modeOf (const std::string& path)
{
    struct stat info
    {
    };
    EXPECT_EQ (0, ::stat (path.c_str(), &info)) << path;
    return info.st_mode & 07777u;
}

/** Makes every write beyond limit bytes fail the way a full disk does. */
class FileSizeLimit
{
public:
    // SIGXFSZ would end the process by default; once it is ignored, a write past the limit returns
    // an error instead.
    explicit FileSizeLimit (rlim_t limit)
        : mPreviousHandler (std::signal (SIGXFSZ, SIG_IGN))
    {
        ::getrlimit (RLIMIT_FSIZE, &mPrevious);
        rlimit limited = mPrevious;
        // Only the soft limit is lowered, so the destructor may raise it again without privileges.
        limited.rlim_cur = limit;
        ::setrlimit (RLIMIT_FSIZE, &limited);
    }

    // Both settings belong to the whole process, so an instance should live only around the write
    // it is meant to break.
    ~FileSizeLimit()
    {
        ::setrlimit (RLIMIT_FSIZE, &mPrevious);
        std::signal (SIGXFSZ, mPreviousHandler);
    }

private:
    void (*mPreviousHandler) (int);
    rlimit mPrevious{};
};

TEST (AtomicFileWriterTest, ReplacesOrCreatesTheFileAndLeavesNothingElse)
{
    TemporaryFolder folder;
    for (const bool existing : {false, true})
    {
        SCOPED_TRACE (existing ? "existing target" : "new target");
        const std::string target = folder.file ("prefs.xml");
        // Longer than "new", so old bytes left after the new text would show in the comparison.
        if (existing)
            folder.write ("prefs.xml", std::string (5000, 'o'));
        // For a new target only the first check creates the file; the second already replaces it.
        for (const Check check : {Check::none, Check::readBack})
        {
            std::string error;
            ASSERT_TRUE (AtomicFileWriter::Replace (target, "new", check, error)) << error;
            EXPECT_EQ (folder.read ("prefs.xml"), "new");
            EXPECT_EQ (namesIn (folder.path()), std::vector<std::string>{"prefs.xml"});
        }
    }
}

TEST (AtomicFileWriterTest, TheTemporaryFileIsHiddenBesideTheTargetAndGoneWithoutACommit)
{
    TemporaryFolder folder;
    folder.write ("target", "old");
    {
        AtomicFileWriter writer (folder.file ("target"));
        std::string error;
        ASSERT_TRUE (writer.Open (error)) << error;
        ASSERT_TRUE (writer.Write ("new", error)) << error;
        const fs::path temporary (writer.GetTemporaryPath());
        EXPECT_EQ (temporary.parent_path().string(), folder.path());
        // rfind with position 0 can match only at the start, so this tests the prefix and leaves
        // the rest of the name open.
        EXPECT_EQ (temporary.filename().string().rfind (".target.tmp", 0), 0u) << temporary;
        // Read while the writer is still open: the bytes have already reached the file before any
        // commit.
        EXPECT_EQ (folder.read (temporary.filename().string()), "new");
    }
    EXPECT_EQ (namesIn (folder.path()), std::vector<std::string>{"target"});
    EXPECT_EQ (folder.read ("target"), "old");
}

TEST (AtomicFileWriterTest, AReadBackMismatchKeepsTheOldFile)
{
    TemporaryFolder folder;
    folder.write ("target", "old");
    LogCapture log;
    AtomicFileWriter writer (folder.file ("target"));
    std::string error;
    ASSERT_TRUE (writer.Open (error) && writer.Write ("new", error)) << error;

    // What a failing disk or a concurrent writer would leave.
    folder.write (fs::path (writer.GetTemporaryPath()).filename().string(), "nex");
    // "nex" is as long as "new", so comparing sizes alone would not notice the difference.
    EXPECT_FALSE (writer.VerifyReadBack ("new", error));
    EXPECT_NE (error.find ("differs"), std::string::npos) << error;
    EXPECT_FALSE (writer.Commit (error));

    EXPECT_EQ (folder.read ("target"), "old");
    EXPECT_EQ (namesIn (folder.path()), std::vector<std::string>{"target"});
    // One message from the failed verification and one from the refused commit.
    EXPECT_EQ (log.Count ("could not replace " + folder.file ("target")), 2u);
}

TEST (AtomicFileWriterTest, AFailedWriteKeepsTheOldFileAndReportsFalse)
{
    TemporaryFolder folder;
    folder.write ("target", "old");
    LogCapture log;
    std::string error;
    // Starts as true so that the false expected below can only come from Replace.
    bool replaced = true;
    {
        // 100000 bytes against a limit of 1024 make the write fail partway. The scope lifts the
        // limit before the checks run.
        const FileSizeLimit limit (1024);
        replaced = AtomicFileWriter::Replace (folder.file ("target"), std::string (100000, 'x'), Check::none, error);
    }
    EXPECT_FALSE (replaced);
    EXPECT_FALSE (error.empty());
    EXPECT_EQ (folder.read ("target"), "old");
    EXPECT_EQ (namesIn (folder.path()), std::vector<std::string>{"target"});
    EXPECT_EQ (log.Count ("could not replace"), 1u);

    // A missing folder fails at once and creates nothing.
    EXPECT_FALSE (AtomicFileWriter::Replace (folder.file ("missing/target"), "x", Check::none, error));
    EXPECT_FALSE (fs::exists (folder.file ("missing")));
}

TEST (AtomicFileWriterTest, ALinkedTargetReplacesTheFileItPointsToAndKeepsTheLink)
{
    TemporaryFolder folder;
    fs::create_directories (folder.file ("real"));
    folder.write ("real/prefs.xml", "old");
    const std::string link = folder.file ("prefs.xml");
    fs::create_symlink (folder.file ("real/prefs.xml"), link);

    std::string error;
    // The new content must land in real/prefs.xml; renaming over the link itself would turn it
    // into a plain file.
    ASSERT_TRUE (AtomicFileWriter::Replace (link, "new", Check::readBack, error)) << error;
    EXPECT_TRUE (fs::is_symlink (link));
    EXPECT_EQ (folder.read ("real/prefs.xml"), "new");
    EXPECT_EQ (namesIn (folder.path()), (std::vector<std::string>{"prefs.xml", "real"}));
    EXPECT_EQ (namesIn (folder.file ("real")), std::vector<std::string>{"prefs.xml"});

    // A dangling link is replaced by the file.
    const std::string dangling = folder.file ("dangling.xml");
    fs::create_symlink (folder.file ("nowhere.xml"), dangling);
    ASSERT_TRUE (AtomicFileWriter::Replace (dangling, "new", Check::none, error)) << error;
    EXPECT_FALSE (fs::is_symlink (dangling));
    EXPECT_EQ (folder.read ("dangling.xml"), "new");
}

TEST (AtomicFileWriterTest, AReplacedFileKeepsItsModeAndANewFileFollowsTheUmask)
{
    TemporaryFolder folder;
    // The mask would cut 0644 to 0640 and 0755 to 0750, so those modes survive only if they are
    // set explicitly on the new file.
    const mode_t previousMask = ::umask (027);
    std::string error;
    for (const unsigned mode : {0600u, 0640u, 0644u, 0755u})
    {
        folder.write ("kept", "old");
        ASSERT_EQ (0, ::chmod (folder.file ("kept").c_str(), mode));
        EXPECT_TRUE (AtomicFileWriter::Replace (folder.file ("kept"), "new", Check::none, error)) << error;
        EXPECT_EQ (modeOf (folder.file ("kept")), mode);
    }
    EXPECT_TRUE (AtomicFileWriter::Replace (folder.file ("fresh"), "new", Check::none, error)) << error;
    ::umask (previousMask);
    // 0666 without the bits of 027 gives 0640.
    EXPECT_EQ (modeOf (folder.file ("fresh")), 0640u);
}

} // namespace
} // namespace Quorvel
