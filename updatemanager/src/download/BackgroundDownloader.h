#pragma once

#include "web/HttpClient.h"

#include <atomic>
#include <cstdint>
#include <future>
#include <string>

namespace Quorvel
{
namespace UpdateManager
{
/** Downloads one installer into a file on a thread of its own, resumes a
    partial file, and verifies the result by the announced size and the
    server's MD5 before it reports success. State and progress are atomics
    for the owner's periodic tick; the checksum and extension may be read once
    state 4 was seen. A download that can be verified neither by size nor by
    checksum never counts as verified. */
class BackgroundDownloader
{
public:
    /** A download order. */
    struct Data
    {
        std::string url;
        std::string file;
        std::string checksum; ///< expected MD5 (hex) from the server, may be empty
        std::int64_t size = 0; ///< size from the server's description
        std::int64_t startingPosition = 0; ///< bytes the caller believes are in file
    };

    enum State
    {
        kIdle = 0,
        kDownloading = 1,
        kInterrupted = 2,
        kVerified = 4,
        kError = 5
    };

    static constexpr const char* kDefaultScheme = "https";

    /** The output file's stream buffer. */
    static constexpr std::size_t kFileBufferSize = 1024 * 1024;

    BackgroundDownloader();
    ~BackgroundDownloader();

    /** Stops the previous task and waits for it, then starts a new one for data. */
    void StartDownload (const Data& data);

    /** Asks the task to stop: the transfer ends at once, even while the
        server sends nothing (state 2; the partial file stays for a resume).
        With wait, blocks until the task has ended. */
    void StopDownload (bool wait);

    /** True in states 2, 4 and 5. */
    bool HasStopped() const;

    int GetState() const { return mState.load(); }
    double GetProgress() const { return mProgress.load(); }

    /** MD5 of the verified file (empty when no checksum was expected). */
    std::string GetChecksum() const { return mChecksum; }

    /** Extension (with its dot) learned from the answer. */
    std::string GetExtension() const { return mExtension; }

    /** The transfer client, e.g. to shorten its time-outs. Only between tasks. */
    HttpClient& GetClient() { return mClient; }

    /** The task body; runs on the task's thread. */
    void HttpDownload (const Data& data);

    /** data.url with kDefaultScheme when it names no scheme. */
    std::string CreatePath (const Data& data) const;

    /** Verifies file after a complete transfer; the new state, 4 or 5. */
    int CheckDownload (const Data& data, const std::string& file);

    /** Whether path may be written as a download: not empty, not an existing
        folder, and not ending in "." or "..". */
    static bool IsUsableOutputPath (const std::string& path);

private:
    void finishWithError (const Data& data, const std::string& reason);

    std::future<void> mTask;
    std::atomic_flag mKeepRunning = ATOMIC_FLAG_INIT;
    std::atomic<double> mProgress{0.0};
    std::atomic<int> mState{kIdle};
    HttpClient mClient;
    std::int64_t mPosition = 0;
    std::int64_t mTotalLength = 0;
    std::string mChecksum;
    std::string mExtension;
    std::string mFollowedChecksum; // MD5 read beside the transfer, empty when none

    BackgroundDownloader (const BackgroundDownloader&) = delete;
    BackgroundDownloader& operator= (const BackgroundDownloader&) = delete;
};

} // namespace UpdateManager
} // namespace Quorvel
