#pragma once

#include <atomic>
#include <future>
#include <string>

namespace Quorvel
{
namespace UpdateManager
{
/** The MD5 pass over a download's file, run beside the transfer: a thread
    reads the file from its start in blocks of 8192 bytes as the transfer's
    writes reach it, so the verification of a large installer costs little
    time after its last byte arrived. It reads the file itself, never the
    bytes in flight, so it checks what is on disk. */
class FollowingChecksum
{
public:
    /** Starts following the file at path, which must exist. */
    explicit FollowingChecksum (std::string path);

    /** Abandons the pass when Finish was not called. */
    ~FollowingChecksum();

    /** Call once every write has reached the file (it is closed): reads to
        its end and answers the MD5 as 32 lower-case hexadecimal digits, or
        the empty text when the file could not be read. */
    std::string Finish();

private:
    std::string run();

    std::string mPath;
    std::atomic<bool> mComplete{false};
    std::atomic<bool> mAbandoned{false};
    std::future<std::string> mResult;

    FollowingChecksum (const FollowingChecksum&) = delete;
    FollowingChecksum& operator= (const FollowingChecksum&) = delete;
};

} // namespace UpdateManager
} // namespace Quorvel
