#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

namespace Quorvel
{
/** Base of loaders whose content must be read once per process although several
    plug-in objects on several threads ask for it. CheckAndGetContent keeps a
    process-wide record of every path and calls ReadContent for the first request
    only; the load runs under one process-wide mutex. */
class MultiThreadLoader
{
public:
    /** Result of a failed load. */
    static constexpr std::int32_t kLoadFailed = 3;

    /** Result for a path that was loaded successfully before. */
    static constexpr std::int32_t kAlreadyLoaded = 1;

    /** Loads path through ReadContent unless it was requested before. Answers
        what ReadContent returned (3 when it threw), 1 when an earlier load
        succeeded, 3 when an earlier load failed (a failed content is not
        retried, and later callers must not take it as available). */
    std::int32_t CheckAndGetContent (const std::string& path);

protected:
    MultiThreadLoader() = default;
    ~MultiThreadLoader() = default;
    MultiThreadLoader (const MultiThreadLoader&) = default;
    MultiThreadLoader& operator= (const MultiThreadLoader&) = default;

    /** Reads the content at mPath; 3 means failure. Runs with the loader mutex
        held, so it must not call CheckAndGetContent. */
    virtual std::int32_t ReadContent() = 0;

    /** The path being read, set just before ReadContent. */
    std::string mPath;

private:
    enum eState : std::int32_t
    {
        kNotStarted = 0,
        kInProgress = 1,
        kInitialized = 2
    };

    struct PathState
    {
        eState state = kNotStarted;
        bool failed = false;
    };

    static inline std::map<std::string, PathState> sInitState;
    static inline std::mutex sInitMutex;
};

} // namespace Quorvel
