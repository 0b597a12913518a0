#pragma once

#include "LogFile.h"

#include <array>
#include <condition_variable>
#include <atomic>
#include <cstdint>
#include <future>
#include <memory>
#include <mutex>
#include <string>

namespace Quorvel
{
/** The logger's text rings and the worker thread that drains them.

    Twenty rings of 10000 bytes share one block allocated at construction; the
    worker copies the pending text of each active ring to the logger's file
    (the standard output while none is open) every 200 ms. Other code stops the worker before it throws or shuts
    down, so whatever sits in the rings is written out first. */
class CLogBuffers
{
public:
    static constexpr int kRingCount = 20;
    static constexpr int kRingSize = 10000;
    static constexpr int kBlockSize = kRingCount * kRingSize + kRingSize;

    CLogBuffers();
    ~CLogBuffers();

    /** Starts the worker unless one runs already, with a notice on the standard output. */
    void StartWorkingThread();

    /** Asks the worker to make its last pass and waits for it, with a stop and a
        flush notice on the standard output; does nothing when no worker runs.
        The worker is not restarted afterwards. */
    void StopWorkingThread();

    /** True while a worker runs. */
    bool IsWorkingThreadRunning() const;

    /** A producer's view of one ring. Nothing in the plug-in writes into the
        rings; this lets a producer (and the tests) claim a ring and publish text. */
    bool WriteToRing (int ring, const char* text, std::size_t length);

protected:
    /** Where the logger's text goes; first, so that it outlives the worker. */
    LogFile mLogFile;

private:
    struct Ring
    {
        std::atomic<bool> active{false};
        std::atomic<std::int64_t> read{0};
        std::atomic<std::int64_t> write{0};
    };

    void runWorker();
    void drainRings();

    std::string mModulePath;
    std::mutex mBufferMutex;
    std::atomic<bool> mStopRequested{true};
    std::future<void> mWorker;
    std::atomic<bool> mWorkerRunning{false};
    std::mutex mWakeMutex; // only for waking the worker early; never mBufferMutex
    std::condition_variable mWake;
    std::unique_ptr<char[]> mBlock;
    std::array<Ring, kRingCount> mRings;

    CLogBuffers (const CLogBuffers&) = delete;
    CLogBuffers& operator= (const CLogBuffers&) = delete;
};

} // namespace Quorvel
