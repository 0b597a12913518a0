/*
 * Runs a derived class's ReadContent once per path and records whether it succeeded, so that later
 * requests are answered from the record.
 */
#include "MultiThreadLoader.h"

#include "CLog.h"

#include <chrono>
#include <exception>

namespace Quorvel
{
std::int32_t MultiThreadLoader::CheckAndGetContent (const std::string& path)
{
    auto& log = logger();
    // Held during the whole load: a second thread asking for the same path waits and then finds
    // the finished record. Loads of other paths wait too.
    std::unique_lock<std::mutex> lock (sInitMutex);

    auto& entry = sInitState[path];
    if (entry.state == kInitialized)
    {
        const bool failed = entry.failed;
        lock.unlock();
        if (failed)
        {
            log.buildLog ("description", eLogError, "File already initialized ", path, " but its load failed");
            return kLoadFailed;
        }
        log.buildLog ("description", eLogNotice, "File already initialized ", path);
        return kAlreadyLoaded;
    }

    entry.state = kInProgress;
    log.buildLog ("description", eLogNotice, "Read Content Structure with path ", path);
    const auto start = std::chrono::system_clock::now();
    mPath = path;

    std::int32_t result = kLoadFailed;
    // Both handlers turn an exception into a failed result, so the entry still reaches its final
    // state below and the path is not read again.
    try
    {
        result = ReadContent();
    }
    catch (const std::exception& error)
    {
        log.buildLog ("description", eLogError, "[XML] Error on parse file ", mPath, " : ", error.what());
        result = kLoadFailed;
    }
    catch (...)
    {
        log.buildLog ("description", eLogError, "[XML] Error on parse file ", mPath);
        result = kLoadFailed;
    }

    entry.state = kInitialized;
    // Only 3 counts as a failure; after another result, later calls answer 1.
    entry.failed = result == kLoadFailed;
    lock.unlock();

    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds> (std::chrono::system_clock::now() - start).count();
    log.buildLog ("timing", eLogNotice, "[XML] Time to read file : ", elapsed, " ms ", path);
    return result;
}

} // namespace Quorvel
