/*
 * Computes a file's MD5 on its own thread while another thread is still writing the file. The
 * constructor launches run, which polls for new bytes until one of two atomic flags ends it.
 * Finish sets mComplete and collects the digest; the destructor sets mAbandoned and waits.
 */
#include "download/FollowingChecksum.h"

#include "download/Md5Digest.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <thread>

namespace Quorvel
{
namespace UpdateManager
{
FollowingChecksum::FollowingChecksum (std::string path)
    : mPath (std::move (path))
{
    // The task uses this object's members, which is why the destructor must not return before the
    // task has ended.
    mResult = std::async (std::launch::async, [this]
                          { return run(); });
}

FollowingChecksum::~FollowingChecksum()
{
    mAbandoned = true;
    if (mResult.valid())
        mResult.wait();
}

std::string FollowingChecksum::Finish()
{
    // Set before get, which otherwise would wait forever on a pass that keeps polling. As get
    // empties the future, a second call returns an empty text.
    mComplete = true;
    return mResult.valid() ? mResult.get() : std::string();
}

std::string FollowingChecksum::run()
{
    const int file = ::open (mPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return {};

    Md5Digest md5;
    std::array<char, 8192> block{};
    std::string result;
    while (! mAbandoned)
    {
        // Completion is read before the read call: an empty read after the
        // writer finished is the true end of the file.
        const bool complete = mComplete.load();
        const auto count = ::read (file, block.data(), block.size());
        if (count > 0)
        {
            if (! md5.Update (block.data(), static_cast<std::size_t> (count)))
                break;
            continue;
        }
        if (count < 0)
        {
            // A signal may cut a read short without harming the file, so it is tried again.
            if (errno == EINTR)
                continue;
            break;
        }
        if (complete)
        {
            result = md5.HexDigest();
            break;
        }
        // The end of the file has been reached but the writer is not done; the pause avoids
        // spinning until more bytes arrive.
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }
    ::close (file);
    return result;
}

} // namespace UpdateManager
} // namespace Quorvel
