#pragma once

#include "PresetBrowser/Database.h"

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** Runs the browser's queries off the message thread, on a read connection of its
    own, so that a query over a large catalogue never holds the message thread nor
    the connection its statements share.

    One job waits at most: a newer job replaces one that has not started, and the
    owner drops any result that is no longer the newest. Results are handed to the
    message thread through its message queue; once the worker is destroyed, a
    result still on its way is dropped. */
class FilterQueryWorker
{
public:
    /** Work run on the worker's thread with its connection; it answers the work to
        run on the message thread afterwards (which may do nothing). */
    using Job = std::function<std::function<void()> (const Database&)>;

    /** path: the catalogue file; libraryCandidates: as for Database. The
        connection is opened by the first job, on the worker's thread. */
    FilterQueryWorker (std::string path, std::vector<std::string> libraryCandidates);
    ~FilterQueryWorker();

    /** Queues job, replacing one that waits. Message thread. */
    void submit (Job job);

private:
    void run();

    const std::string mPath;
    const std::vector<std::string> mLibraryCandidates;
    std::unique_ptr<Database> mConnection;
    std::mutex mMutex;
    std::condition_variable mWake;
    Job mPending;
    bool mStopping = false;
    // Tells a delivery posted to the message thread whether its worker still exists.
    std::shared_ptr<bool> mAlive = std::make_shared<bool> (true);
    std::thread mThread;

    FilterQueryWorker (const FilterQueryWorker&) = delete;
    FilterQueryWorker& operator= (const FilterQueryWorker&) = delete;
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
