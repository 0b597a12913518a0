/*
 * Moves text from fixed-size rings to the log file on a background thread. A producer copies text
 * in and advances the ring's write index; the worker copies what is pending to a staging area
 * behind the last ring, advances the read index, then writes the file. Stopping lets the worker
 * drain once more before it is joined.
 */
#include "CLogBuffers.h"

#include "ModulePath.h"

#include <chrono>
#include <cstring>

namespace Quorvel
{
CLogBuffers::CLogBuffers()
    : mModulePath (GetDyLibFullPath())
    , mBlock (new char[kBlockSize]())
{
}

CLogBuffers::~CLogBuffers()
{
    // The worker uses the rings and the block, so it must end before they are destroyed.
    StopWorkingThread();
}

bool CLogBuffers::IsWorkingThreadRunning() const
{
    return mWorkerRunning.load (std::memory_order_acquire);
}

void CLogBuffers::StartWorkingThread()
{
    if (IsWorkingThreadRunning())
        return;

    mLogFile.writeToStandardOutput ("LOG - START THREAD " + mModulePath + "\n");

    std::lock_guard<std::mutex> lock (mBufferMutex);
    // Cleared before the launch, since a worker that finds it set drains once and returns.
    mStopRequested.store (false, std::memory_order_release);
    mWorker = std::async (std::launch::async, [this]
                          { runWorker(); });
    mWorkerRunning.store (true, std::memory_order_release);
}

void CLogBuffers::StopWorkingThread()
{
    if (! IsWorkingThreadRunning())
        return;

    // Held across the whole stop, so that two threads stopping at once report it once.
    std::lock_guard<std::mutex> lock (mBufferMutex);
    if (! mWorker.valid())
        return;

    mLogFile.writeToStandardOutput ("LOG - STOP THREAD asked " + mModulePath + "\n");
    {
        // Setting the flag under the wake mutex keeps the notification from falling between the
        // worker's test of it and its sleep.
        std::lock_guard<std::mutex> wakeLock (mWakeMutex);
        mStopRequested.store (true, std::memory_order_release);
    }
    mWake.notify_all();
    mWorker.get();
    mWorkerRunning.store (false, std::memory_order_release);

    mLogFile.writeToStandardOutput ("LOG FLUSH DONE " + mModulePath + "\n");
}

// Takes the text whole or not at all. Each ring allows one producer at a time, because the write
// index is loaded and stored without a claim.
bool CLogBuffers::WriteToRing (int ring, const char* text, std::size_t length)
{
    if (ring < 0 || ring >= kRingCount || text == nullptr || length >= static_cast<std::size_t> (kRingSize))
        return false;

    auto& r = mRings[static_cast<std::size_t> (ring)];
    const auto read = r.read.load (std::memory_order_acquire);
    auto write = r.write.load (std::memory_order_relaxed);
    // Unread bytes, also after a wrap: read 9980 and write 10 give 30. One byte stays free, so
    // equal indices always mean empty.
    const auto pending = (write - read + kRingSize) % kRingSize;
    if (static_cast<std::int64_t> (length) >= kRingSize - pending) // would overrun unread text
        return false;

    char* base = mBlock.get() + ring * kRingSize;
    for (std::size_t i = 0; i < length; ++i)
    {
        base[write] = text[i];
        write = (write + 1) % kRingSize;
    }
    // Released after the copy, so a worker that sees the new index also sees the bytes.
    r.write.store (write, std::memory_order_release);
    r.active.store (true, std::memory_order_release);
    return true;
}

void CLogBuffers::runWorker()
{
    for (;;)
    {
        // Read before draining, so text published ahead of the stop request is still written.
        const bool lastPass = mStopRequested.load (std::memory_order_acquire);
        drainRings();
        if (lastPass)
            return;
        // A stop request cuts the pause short; the last pass still follows it.
        std::unique_lock<std::mutex> wakeLock (mWakeMutex);
        mWake.wait_for (wakeLock, std::chrono::milliseconds (200),
                        [this]
                        { return mStopRequested.load (std::memory_order_acquire); });
    }
}

void CLogBuffers::drainRings()
{
    char* staging = mBlock.get() + kRingCount * kRingSize;
    for (int i = 0; i < kRingCount; ++i)
    {
        auto& ring = mRings[static_cast<std::size_t> (i)];
        if (! ring.active.load (std::memory_order_acquire))
            continue;

        const auto write = ring.write.load (std::memory_order_acquire);
        const auto read = ring.read.load (std::memory_order_acquire);
        const auto difference = static_cast<std::int32_t> (write - read);
        if (difference == 0)
            continue;

        const char* base = mBlock.get() + i * kRingSize;
        std::memset (staging, 0, kRingSize);
        std::size_t length = 0;
        if (difference > 0)
        {
            length = static_cast<std::size_t> (difference);
            std::memcpy (staging, base + read, length);
        }
        else
        {
            // Wrapped text is joined from two pieces: read 9980 and write 10 give a tail of 20 and
            // a length of 30.
            const auto tail = static_cast<std::size_t> (kRingSize - read);
            std::memcpy (staging, base + read, tail);
            std::memcpy (staging + tail, base, static_cast<std::size_t> (write));
            length = tail + static_cast<std::size_t> (write);
        }
        // The staging area is one ring long: a full ring leaves no room for the end mark.
        if (length >= static_cast<std::size_t> (kRingSize))
            length = kRingSize - 1;
        staging[length] = '\0';
        // Space is given back only once the bytes are staged, and before the file write, so
        // producers need not wait for it.
        ring.read.exchange (write, std::memory_order_acq_rel);

        mLogFile.write (std::string_view (staging, length));
    }
}

} // namespace Quorvel
