#include "PresetBrowser/FilterQueryWorker.h"

#include "CLog.h"

#include <juce_events/juce_events.h>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace
{
// The worker only reads: a busy file (a fill writing) is waited for a little longer.
constexpr int kWorkerBusyTimeOutMs = 2000;
} // namespace

FilterQueryWorker::FilterQueryWorker (std::string path, std::vector<std::string> libraryCandidates)
    : mPath (std::move (path))
    , mLibraryCandidates (std::move (libraryCandidates))
    , mThread ([this]
               { run(); })
{
}

FilterQueryWorker::~FilterQueryWorker()
{
    {
        std::lock_guard<std::mutex> lock (mMutex);
        mStopping = true;
        mPending = nullptr;
    }
    mWake.notify_one();
    mThread.join();
    // Deliveries already posted find the flag down and do nothing. Message thread.
    *mAlive = false;
}

void FilterQueryWorker::submit (Job job)
{
    {
        std::lock_guard<std::mutex> lock (mMutex);
        mPending = std::move (job);
    }
    mWake.notify_one();
}

void FilterQueryWorker::run()
{
    for (;;)
    {
        Job job;
        {
            std::unique_lock<std::mutex> lock (mMutex);
            mWake.wait (lock, [this]
                        { return mStopping || mPending != nullptr; });
            if (mStopping)
                return;
            job = std::move (mPending);
            mPending = nullptr;
        }

        std::function<void()> deliver;
        try
        {
            // A connection of its own: never the one the message thread's statements use.
            if (mConnection == nullptr)
                mConnection = std::make_unique<Database> (mPath, kWorkerBusyTimeOutMs, mLibraryCandidates, false);
            deliver = job (*mConnection);
        }
        catch (const std::exception& error)
        {
            logger().buildLog ("database", eLogError, QUORVEL_HERE, "the browser query failed: ", error.what());
            continue;
        }

        if (deliver == nullptr)
            continue;
        std::weak_ptr<bool> alive = mAlive;
        juce::MessageManager::callAsync ([alive, deliver = std::move (deliver)]
                                         {
                                             const auto flag = alive.lock();
                                             if (flag != nullptr && *flag)
                                                 deliver(); });
    }
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
