/*
 * Builds the new contents of a file beside it and swaps them in by a rename. Control runs Open(),
 * Write(), FlushToDisk() for a deferred writer, then Commit(), and each step checks the state the
 * one before it left: the descriptor, the temporary path and the written and flushed flags. A step
 * that fails goes through fail(), which removes the temporary file and clears that state, so a
 * later Commit() refuses.
 */
#include "files/AtomicFileWriter.h"

#include "CLog.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Quorvel
{
namespace
{
constexpr const char* kCategory = "files";

std::string describeErrno (int error) { return std::strerror (error); }

// The name stays in the destination's folder because rename() cannot cross file systems. For
// "/d/a.txt", process 42 and a first call it is "/d/.a.txt.tmp42_0": the process id separates
// processes, the counter separates calls within one.
std::string makeTemporaryPath (const std::string& destination)
{
    static std::atomic<unsigned long> counter{0};
    // The name is shortened so that a target near the length limit of a file name still gets one.
    constexpr std::size_t kMaxStemLength = 100;
    const std::filesystem::path path (destination);
    const std::string name = "." + path.filename().string().substr (0, kMaxStemLength) + ".tmp"
        + std::to_string (::getpid()) + "_"
        + std::to_string (counter.fetch_add (1, std::memory_order_relaxed));
    return (path.parent_path() / name).string();
}

/** A link is followed to the file it names, so that the link itself survives. */
std::string resolveLink (const std::string& path)
{
    struct stat info
    {
    };
    // lstat() looks at the link itself, where stat() would already follow it. A path that does not
    // exist yet comes back unchanged.
    if (::lstat (path.c_str(), &info) != 0 || ! S_ISLNK (info.st_mode))
        return path;
    // With a null buffer realpath() allocates the result, which must be freed here.
    if (char* target = ::realpath (path.c_str(), nullptr))
    {
        std::string resolved (target);
        std::free (target);
        return resolved;
    }
    return path;
}

} // namespace

bool AtomicFileWriter::FlushFolderOf (const std::string& path)
{
    std::string folder = std::filesystem::path (path).parent_path().string();
    if (folder.empty())
        folder = ".";
    const int descriptor = ::open (folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    const bool synced = ::fsync (descriptor) == 0;
    // close() may overwrite errno, and the callers report the value fsync() left.
    const int error = errno;
    ::close (descriptor);
    errno = error;
    return synced;
}

namespace
{
// Answers true only when the end of the file was reached; after an error bytes may hold just the
// first part, and errno tells the cause.
bool readWhole (const std::string& path, std::string& bytes)
{
    const int descriptor = ::open (path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    bytes.clear();
    char chunk[16384];
    for (;;)
    {
        const ssize_t count = ::read (descriptor, chunk, sizeof (chunk));
        // A signal interrupted the read before any data arrived, so it is simply repeated.
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
        {
            const int error = errno;
            ::close (descriptor);
            errno = error;
            return count == 0;
        }
        bytes.append (chunk, static_cast<std::size_t> (count));
    }
}
} // namespace

// mDestination is computed from mTargetPath, which must therefore stay declared before it. The
// link is resolved once, here, so every later step works on the same file.
AtomicFileWriter::AtomicFileWriter (std::string targetPath, Durability durability)
    : mTargetPath (std::move (targetPath))
    , mDestination (resolveLink (mTargetPath))
    , mDurability (durability)
{
}

AtomicFileWriter::~AtomicFileWriter()
{
    if (! mCommitted)
        closeAndRemove();
}

// Leaves the descriptor at -1 and the path empty, so that calling it again does nothing.
void AtomicFileWriter::closeAndRemove() noexcept
{
    if (mDescriptor >= 0)
    {
        ::close (mDescriptor);
        mDescriptor = -1;
    }
    if (! mTemporaryPath.empty())
    {
        ::unlink (mTemporaryPath.c_str());
        mTemporaryPath.clear();
    }
}

// Always answers false, so a step can return its result directly. The reason is a finished text by
// the time the cleanup runs, and the cleanup's own system calls cannot change the errno it was
// made from.
bool AtomicFileWriter::fail (std::string& error, const std::string& reason)
{
    error = reason;
    closeAndRemove();
    mWritten = false;
    mFlushed = false;
    logger().buildLog (kCategory, eLogError, "could not replace ", mTargetPath, " : ", reason);
    return false;
}

bool AtomicFileWriter::Open (std::string& error)
{
    closeAndRemove();
    mWritten = false;
    mFlushed = false;

    struct stat target
    {
    };
    const bool targetExists = ::stat (mDestination.c_str(), &target) == 0;
    // The rename needs write permission on the folder only, so without this test a read-only file
    // would be replaced.
    if (targetExists && ::access (mDestination.c_str(), W_OK) != 0)
        return fail (error, describeErrno (errno));

    // O_EXCL refuses a name that exists, such as one left by an ended process with the same id.
    // Each new attempt takes the next counter value; any other error ends the loop at once.
    for (int attempt = 0; attempt < 16 && mDescriptor < 0; ++attempt)
    {
        const std::string candidate = makeTemporaryPath (mDestination);
        mDescriptor = ::open (candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (mDescriptor >= 0)
            mTemporaryPath = candidate;
        else if (errno != EEXIST)
            return fail (error, describeErrno (errno));
    }
    if (mDescriptor < 0)
        return fail (error, describeErrno (EEXIST));

    // A replaced file keeps its permissions; a new one has 0666 & ~umask from open().
    if (targetExists && ::fchmod (mDescriptor, target.st_mode & 07777) != 0)
        return fail (error, describeErrno (errno));
    return true;
}

bool AtomicFileWriter::Write (const std::string& bytes, std::string& error, Check check)
{
    // The descriptor is -1 before Open() and again after a completed Write(), so a second call
    // ends here.
    if (mDescriptor < 0)
        return fail (error, describeErrno (EBADF));

    const char* data = bytes.data();
    std::size_t remaining = bytes.size();
    while (remaining > 0)
    {
        const ssize_t written = ::write (mDescriptor, data, remaining);
        if (written < 0 && errno == EINTR)
            continue;
        // A result of zero sets no errno; it is reported as EIO instead of looping forever.
        if (written <= 0)
            return fail (error, describeErrno (written < 0 ? errno : EIO));
        // write() may take fewer bytes than offered: if 4096 of 10000 are taken, the next round
        // offers the remaining 5904.
        data += written;
        remaining -= static_cast<std::size_t> (written);
    }

    if (mDurability == Durability::onWrite)
    {
        if (::fsync (mDescriptor) != 0)
            return fail (error, describeErrno (errno));
        mFlushed = true;
    }
    else
    {
        // Starts the write-out now, so that the batch's later flush mostly
        // finds the data already on its way; errors surface in FlushToDisk().
        ::sync_file_range (mDescriptor, 0, 0, SYNC_FILE_RANGE_WRITE);
    }
    const int descriptor = mDescriptor;
    // Cleared before close(), so that the cleanup in fail() does not close the same number twice;
    // another thread could have been given it by then.
    mDescriptor = -1;
    if (::close (descriptor) != 0)
        return fail (error, describeErrno (errno));

    // Set only after close() succeeded, since close() can still report a write error.
    mWritten = true;
    return check == Check::none || VerifyReadBack (bytes, error);
}

bool AtomicFileWriter::VerifyReadBack (const std::string& expected, std::string& error)
{
    if (! mWritten || mTemporaryPath.empty())
        return fail (error, describeErrno (EBADF));
    std::string readBack;
    if (! readWhole (mTemporaryPath, readBack))
        return fail (error, "could not read the written file back: " + describeErrno (errno));
    if (readBack != expected)
        return fail (error, "the file read back differs from what was written");
    return true;
}

bool AtomicFileWriter::FlushToDisk (std::string& error)
{
    if (mTemporaryPath.empty() || ! mWritten)
        return fail (error, describeErrno (EBADF));
    // True at once for a writer that flushed in Write(), or on a repeated call.
    if (mFlushed)
        return true;

    // The file was closed after writing; fsync on a new descriptor flushes the
    // same file and reports a write-out error that no one has seen yet.
    const int descriptor = ::open (mTemporaryPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return fail (error, describeErrno (errno));
    const bool synced = ::fsync (descriptor) == 0;
    // Kept before close() can change errno.
    const int syncError = errno;
    ::close (descriptor);
    if (! synced)
        return fail (error, describeErrno (syncError));
    mFlushed = true;
    return true;
}

bool AtomicFileWriter::Commit (std::string& error)
{
    if (mTemporaryPath.empty() || ! mWritten)
        return fail (error, describeErrno (EBADF));
    // Renaming bytes that are not on the disk yet could leave an empty file
    // in the old one's place after a crash.
    if (! mFlushed)
        return fail (error, "the written file was not flushed to the disk before it replaced the old one");
    if (::rename (mTemporaryPath.c_str(), mDestination.c_str()) != 0)
        return fail (error, describeErrno (errno));
    mCommitted = true;
    // The temporary name no longer exists after the rename, so no later cleanup may try to remove
    // it.
    mTemporaryPath.clear();
    if (mDurability == Durability::deferred)
        return true;
    // A failure here is only logged: the new file is already in place, and answering false would
    // tell the caller that the old one was kept.
    if (! FlushFolderOf (mDestination))
        logger().buildLog (kCategory, eLogWarning, "could not flush the folder of ", mDestination, " : ",
                           describeErrno (errno));
    return true;
}

bool AtomicFileWriter::Replace (const std::string& targetPath, const std::string& bytes, Check check,
                                std::string& error)
{
    AtomicFileWriter writer (targetPath);
    // The first step that fails stops the chain and leaves its reason in error. The default
    // durability flushes in Write(), which Commit() requires.
    return writer.Open (error) && writer.Write (bytes, error, check) && writer.Commit (error);
}

} // namespace Quorvel
