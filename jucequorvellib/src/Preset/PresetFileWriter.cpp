/*
 * Replaces a file by way of a temporary one beside it. The calls go Open, Write, Commit, and the
 * descriptor and temporary path record how far a writer has come: both set after Open, only the
 * path after a complete Write, neither after Commit. Whatever is left when an uncommitted writer
 * dies is closed and unlinked.
 */
#include "Preset/PresetFileWriter.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace
{
std::string describeErrno (int error) { return std::strerror (error); }

std::string makeTemporaryPath (const std::string& target)
{
    // The counter separates writers within this process, the process id separates processes.
    static std::atomic<unsigned long> counter{0};
    // The name is shortened so that a target near the length limit of a file name still gets one.
    constexpr std::size_t kMaxStemLength = 100;
    const std::filesystem::path path (target);
    const std::string name = "." + path.filename().string().substr (0, kMaxStemLength) + ".tmp"
        + std::to_string (::getpid()) + "_"
        + std::to_string (counter.fetch_add (1, std::memory_order_relaxed));
    return (path.parent_path() / name).string();
}

// Flushes the folder entry, so that the rename itself outlasts a power loss. Errors are ignored
// because the new file is already in place by then.
void syncFolderOf (const std::string& path) noexcept
{
    std::string folder = std::filesystem::path (path).parent_path().string();
    if (folder.empty())
        folder = ".";
    const int descriptor = ::open (folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor >= 0)
    {
        ::fsync (descriptor);
        ::close (descriptor);
    }
}
} // namespace

std::recursive_mutex& GetPresetFileWriteMutex()
{
    static std::recursive_mutex mutex;
    return mutex;
}

PresetFileWriter::PresetFileWriter (std::string targetPath)
    : mTargetPath (std::move (targetPath))
{
}

PresetFileWriter::~PresetFileWriter()
{
    if (! mCommitted)
        closeAndRemove();
}

void PresetFileWriter::closeAndRemove() noexcept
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

bool PresetFileWriter::Open (std::string& error)
{
    // A repeated Open first drops the temporary file of the previous attempt.
    closeAndRemove();

    struct stat target
    {
    };
    const bool targetExists = ::stat (mTargetPath.c_str(), &target) == 0;
    // A rename needs write permission on the folder only, so without this test a read-only target
    // would be replaced.
    if (targetExists && ::access (mTargetPath.c_str(), W_OK) != 0)
    {
        error = describeErrno (errno);
        return false;
    }

    for (int attempt = 0; attempt < 16; ++attempt)
    {
        const std::string candidate = makeTemporaryPath (mTargetPath);
        // O_EXCL refuses a name that already exists, such as a leftover of an earlier process with
        // the same id; the next round then tries the next counter value.
        mDescriptor = ::open (candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (mDescriptor >= 0)
        {
            mTemporaryPath = candidate;
            break;
        }
        if (errno != EEXIST)
        {
            error = describeErrno (errno);
            return false;
        }
    }
    if (mDescriptor < 0)
    {
        error = describeErrno (EEXIST);
        return false;
    }

    // A replaced file keeps its permissions.
    if (targetExists)
        ::fchmod (mDescriptor, target.st_mode & 07777);
    return true;
}

bool PresetFileWriter::Write (const std::string& bytes, std::string& error)
{
    if (mDescriptor < 0)
    {
        error = describeErrno (EBADF);
        return false;
    }

    const char* data = bytes.data();
    std::size_t remaining = bytes.size();
    // One call may take fewer bytes than offered: if 4 of 10 are written, the next round offers
    // the remaining 6. An interrupted call wrote nothing and is repeated.
    while (remaining > 0)
    {
        const ssize_t written = ::write (mDescriptor, data, remaining);
        if (written < 0)
        {
            if (errno == EINTR)
                continue;
            error = describeErrno (errno);
            return false;
        }
        data += written;
        remaining -= static_cast<std::size_t> (written);
    }

    // The data must reach the disk before the rename, or a crash could leave the target's name on
    // incomplete contents.
    if (::fsync (mDescriptor) != 0)
    {
        error = describeErrno (errno);
        return false;
    }
    // The member is cleared before closing, so a failed close is not followed by a second one on a
    // number that another file may have received meanwhile.
    const int descriptor = mDescriptor;
    mDescriptor = -1;
    if (::close (descriptor) != 0)
    {
        error = describeErrno (errno);
        return false;
    }
    return true;
}

bool PresetFileWriter::Commit (std::string& error)
{
    // An open descriptor means that Write has not run to its end, and an empty path that there is
    // nothing to rename.
    if (mTemporaryPath.empty() || mDescriptor >= 0)
    {
        error = describeErrno (EBADF);
        return false;
    }
    if (::rename (mTemporaryPath.c_str(), mTargetPath.c_str()) != 0)
    {
        error = describeErrno (errno);
        return false;
    }
    mCommitted = true;
    // With the path cleared, a second Commit is refused.
    mTemporaryPath.clear();
    syncFolderOf (mTargetPath);
    return true;
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
