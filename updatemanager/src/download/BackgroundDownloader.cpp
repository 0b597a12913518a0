/*
 * Runs one download at a time on an asynchronous task and publishes its outcome through mState.
 * StartDownload ends the previous task before launching HttpDownload, which prepares the file,
 * drives the client, and passes a complete file to CheckDownload. A FollowingChecksum computes the
 * MD5 beside the transfer, and its result is picked up by the final check. StopDownload reaches
 * the task in two ways: the cleared mKeepRunning flag ends the read loop, and the client's
 * interruption ends a blocked transfer.
 */
#include "download/BackgroundDownloader.h"

#include "TextReading.h"
#include "download/Check.h"
#include "download/FollowingChecksum.h"

#include "CLog.h"
#include "CTiming.h"

#include <Poco/String.h>
#include <Poco/URI.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

namespace Quorvel
{
namespace UpdateManager
{
namespace
{
constexpr const char* kCategory = "download";
} // namespace

BackgroundDownloader::BackgroundDownloader() = default;

BackgroundDownloader::~BackgroundDownloader()
{
    // Getting the task's result rethrows whatever the task threw, and an exception that left the
    // destructor would terminate the program.
    try
    {
        StopDownload (true);
    }
    catch (...)
    {
        // The task reports its own failures; nothing may leave a destructor.
    }
}

void BackgroundDownloader::StartDownload (const Data& data)
{
    // The order matters: the old task is told to stop, then awaited, and only then is the
    // interruption lifted. Lifting it earlier could let the old task carry on with the client and
    // file state it shares with the new one.
    mKeepRunning.clear();
    mClient.Interrupt();
    if (mTask.valid())
        mTask.get();
    mClient.ClearInterruption();

    mState = kIdle;
    // A set flag means "keep running", so it has to be set before the new task can test it.
    mKeepRunning.test_and_set();

    if (StartsWithNoCase (data.url, "ftp"))
    {
        // The refusal also runs as a task, so the caller learns of it through mState as with other
        // failures. The order is captured by copy because the caller's object may be gone before
        // the task reads it.
        mTask = std::async (std::launch::async, [this, data]
                            { finishWithError (data, "Unsupported scheme for "); });
        return;
    }
    mTask = std::async (std::launch::async, [this, data]
                        { HttpDownload (data); });
}

void BackgroundDownloader::StopDownload (bool wait)
{
    mKeepRunning.clear();
    // A server that stalls mid-answer would otherwise hold the task (and
    // whoever waits for it) until the receive time-out.
    mClient.Interrupt();
    if (wait && mTask.valid())
        mTask.get();
}

bool BackgroundDownloader::HasStopped() const
{
    const int state = mState.load();
    // kIdle is excluded so that a poll between StartDownload and the task's first state change
    // does not take the new download for a finished one.
    return state != kIdle && state != kDownloading;
}

void BackgroundDownloader::finishWithError (const Data& data, const std::string& reason)
{
    logger().buildLog (kCategory, eLogError, reason, HttpClient::WithoutPassword (data.url));
    mState = kError;
}

bool BackgroundDownloader::IsUsableOutputPath (const std::string& path)
{
    namespace fs = std::filesystem;
    if (path.empty())
        return false;
    const fs::path file (path);
    const auto name = file.filename().string();
    // A path ending in a separator, such as "/tmp/new/", has an empty file name and is refused
    // here even if the folder does not exist.
    if (name.empty() || name == "." || name == "..")
        return false;
    std::error_code error;
    // A path that does not exist yet is not a directory, so a new file passes.
    return ! fs::is_directory (file, error);
}

std::string BackgroundDownloader::CreatePath (const Data& data) const
{
    // Poco throws on an address it cannot parse; HttpDownload calls this inside its try block and
    // turns that into kError.
    Poco::URI uri (data.url);
    if (uri.getScheme().empty())
        uri.setScheme (kDefaultScheme);
    return uri.toString();
}

void BackgroundDownloader::HttpDownload (const Data& data)
{
    namespace fs = std::filesystem;
    const auto urlForLog = HttpClient::WithoutPassword (data.url);
    logger().buildLog (kCategory, eLogInfo, "HttpDownload Start ", urlForLog, " -> ", data.file,
                       " (expected size: ", data.size, ", checksum: ", data.checksum);

    try
    {
        if (! IsUsableOutputPath (data.file))
        {
            logger().buildLog (kCategory, eLogError, "Refused download output path '", data.file, "' for ",
                               urlForLog);
            mState = kError;
            return;
        }

        const auto url = CreatePath (data);
        // Checked on the completed address, so a url without a scheme has received its default by
        // now, while one such as "file:" is turned away.
        if (! StartsWithNoCase (url, "http://") && ! StartsWithNoCase (url, "https://"))
        {
            finishWithError (data, "Unsupported scheme for ");
            return;
        }
        // From here on kDownloading also means "nothing has failed yet": the steps after the read
        // loop run only while the state still has this value.
        mState = kDownloading;

        std::error_code error;
        const auto existing = fs::exists (data.file, error) ? static_cast<std::int64_t> (fs::file_size (data.file))
                                                            : std::int64_t (0);
        std::int64_t start = data.startingPosition;
        // Resuming needs the file to hold exactly the bytes the caller believes in. With
        // startingPosition 500 and 300 bytes on disk, the file is removed and the transfer starts
        // at 0; with 500 on disk it continues at 500.
        if (existing != data.startingPosition)
        {
            fs::remove (data.file);
            start = 0;
        }
        // Resuming at 500 of 2000 bytes shows 0.25 at once. A size below 1 gives 0, which also
        // avoids a division by zero.
        mProgress = (data.size < 1 || start < 0)
            ? 0.0
            : std::min (1.0, static_cast<double> (start) / static_cast<double> (data.size));

        {
            // Blocks of at most 8192 bytes go to the stream; its larger buffer
            // saves a system call per block. Closing flushes it on every path.
            std::vector<char> streamBuffer (kFileBufferSize);
            // Declared after streamBuffer so that it is destroyed first: its last flush still
            // needs that memory. The buffer is handed over before open because a later call may
            // have no effect.
            std::ofstream out;
            out.rdbuf()->pubsetbuf (streamBuffer.data(), static_cast<std::streamsize> (streamBuffer.size()));
            // Append mode keeps the partial file's bytes and creates a missing file, which the
            // follower needs to be there when it opens the path.
            out.open (data.file, std::ios::binary | std::ios::app);
            CTiming timing ("Download " + data.file);

            // The checksum pass follows the file while it grows.
            std::optional<FollowingChecksum> follower;
            // A value left from an earlier download would otherwise be taken by CheckDownload as
            // this file's MD5.
            mFollowedChecksum.clear();
            if (! data.checksum.empty() && out.is_open())
                follower.emplace (data.file);

            mClient.StartingAt (start).Setup (url, {});
            mTotalLength = mClient.GetTotalLenght();
            if (mClient.HasSetupSucceeded() && mClient.GetStartingAt() != start)
            {
                // The whole resource comes instead of the rest: appending it
                // to the partial file would corrupt the installer.
                out.close();
                out.open (data.file, std::ios::binary | std::ios::trunc);
                if (follower)
                {
                    // The old pass may already have digested bytes that were just truncated away,
                    // and a digest cannot take them back. Resetting waits for that pass to end;
                    // the new one reads the rewritten file from its start.
                    follower.reset();
                    if (out.is_open())
                        follower.emplace (data.file);
                }
            }

            if (mClient.HasSetupSucceeded())
            {
                mExtension = mClient.GetFileExtension();
                mProgress = mClient.GetProgress();
                while (mClient.HasBytesToRead())
                {
                    // No bytes while some are still due counts as an interruption rather than an
                    // error, and the partial file stays on disk.
                    if (mClient.Read (out) == 0)
                    {
                        mState = kInterrupted;
                        break;
                    }
                    mProgress = mClient.GetProgress();
                    mPosition = mClient.GetPosition();

                    // Without an announced length, the description's size bounds
                    // what an endless answer may write.
                    if (mTotalLength < 0 && data.size > 0 && mPosition > data.size)
                    {
                        logger().buildLog (kCategory, eLogError, "Download of ", urlForLog,
                                           " exceeds the announced size ", data.size);
                        mState = kError;
                        break;
                    }
                    // test_and_set returns the previous value: true while nobody has asked to
                    // stop, false after StopDownload cleared the flag. The call sets the flag
                    // again, so the request is seen once and must leave the loop right here.
                    if (! mKeepRunning.test_and_set())
                    {
                        mState = kInterrupted;
                        break;
                    }
                }
                // The loop can also end because the client ran out of bytes to read; its result
                // then tells a full transfer from a broken one. A state set inside the loop takes
                // precedence.
                if (mState == kDownloading)
                {
                    if (mClient.GetResult() == HttpClient::kInterrupted)
                        mState = kInterrupted;
                    else if (mClient.GetResult() == HttpClient::kError)
                        mState = kError;
                }
            }
            else
            {
                // A missing connection is reported as interrupted, other setup failures as errors.
                mState = mClient.GetResult() == HttpClient::kNoConnection ? kInterrupted : kError;
            }
            // Up to a full stream buffer may still be unwritten. Finish must come after this
            // close, or it would digest a file that lacks its tail.
            out.close();
            // In other states Finish is not called, and the follower's destructor abandons the
            // pass at the end of this block.
            if (follower && mState == kDownloading)
                mFollowedChecksum = follower->Finish();
        }

        logger().buildLog (kCategory, eLogInfo, "Download complete (", data.file, ")");
        // The new state is stored after the check has filled mChecksum, so an owner that sees
        // kVerified can read the finished value.
        if (mState == kDownloading)
            mState = CheckDownload (data, data.file);
    }
    catch (const std::exception& error)
    {
        logger().buildLog (kCategory, eLogError, "Error while downloading ", urlForLog, " to ", data.file, " : ",
                           error.what());
        mState = kError;
    }
}

// Starts from kVerified and lets each failed test lower the result to kError; a later success
// never raises it again. Size and checksum are both examined, so the log can show two failures for
// one file.
int BackgroundDownloader::CheckDownload (const Data& data, const std::string& file)
{
    int result = kVerified;
    // Without a positive announced length the size proves nothing, and the checksum decides alone.
    if (mTotalLength <= 0)
    {
        logger().buildLog (kCategory, eLogError, "Invalid expected size for ", data.file, " (", mTotalLength, ")");
        mPosition = static_cast<std::int64_t> (Check::ComputeSize (file));
        if (data.checksum.empty())
        {
            // Neither a size nor a checksum: nothing proves this file is the installer.
            logger().buildLog (kCategory, eLogError, "No expected size and no expected checksum for ", file,
                               ". Can't verify download.");
            result = kError;
        }
    }
    else
    {
        mPosition = static_cast<std::int64_t> (Check::ComputeSize (file));
        if (mPosition != mTotalLength)
        {
            logger().buildLog (kCategory, eLogError, "The size of ", file, " is ", mPosition, " while ",
                               mTotalLength, " is expected");
            result = kError;
        }
    }

    mChecksum.clear();
    if (! data.checksum.empty())
    {
        // The fallback reads the whole file again when the follower gave no result. If that yields
        // an empty text as well, it differs from the expected checksum and the download fails. The
        // comparison is exact, and the computed digits are lower case.
        mChecksum = mFollowedChecksum.empty() ? Check::ComputeChecksum (file) : mFollowedChecksum;
        logger().buildLog (kCategory, eLogDebug, "Checksum : '", mChecksum, "'. Expected: '", data.checksum, "'");
        if (mChecksum != data.checksum)
        {
            logger().buildLog (kCategory, eLogError, "Bad checksum for ", file);
            result = kError;
        }
    }
    else
    {
        // Only a warning: a file whose size matched keeps kVerified without a checksum.
        logger().buildLog (kCategory, eLogWarning, "No expected checksum for ", file, ". Can't verify download.");
    }
    return result;
}

} // namespace UpdateManager
} // namespace Quorvel
