#include "VST3/linux/PluginMessageThread.h"

#include "CLog.h"

#include <juce_events/juce_events.h>
#include <juce_events/native/juce_linux_EventLoopInternal.h>

#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace Quorvel
{
namespace WrapperLib
{
namespace
{
/** How long the thread waits before it reads the toolkit's descriptor set
    again (it changes, e.g. when a display connection opens). Posted messages
    and timers wake it at once through their descriptor. */
constexpr int kDescriptorRefreshMs = 50;

/** How many accesses this thread holds (the dispatching thread counts as one). */
thread_local int tAccessDepth = 0;

class DepthScope
{
public:
    DepthScope() noexcept { ++tAccessDepth; }
    ~DepthScope() { --tAccessDepth; }

private:
    JUCE_DECLARE_NON_COPYABLE (DepthScope)
};

/** The process-wide thread and its bookkeeping. Start and stop run on host
    threads under mStateLock; dispatch and host calls exclude each other
    through mAccessLock. */
class SharedThread
{
public:
    ~SharedThread()
    {
        const std::lock_guard<std::mutex> lock (mStateLock);
        stop();
        if (mWakeFd >= 0)
            ::close (mWakeFd);
    }

    void setEnabled (bool enabled)
    {
        const std::lock_guard<std::mutex> lock (mStateLock);
        mEnabled = enabled;
        update();
    }

    void changeInstances (int delta)
    {
        const std::lock_guard<std::mutex> lock (mStateLock);
        mInstances = std::max (0, mInstances + delta);
        update();
    }

    void changeHostLoops (int delta)
    {
        const std::lock_guard<std::mutex> lock (mStateLock);
        mHostLoops = std::max (0, mHostLoops + delta);
        update();
    }

    bool isRunning() const noexcept { return mRunning.load (std::memory_order_acquire); }

    std::recursive_mutex& accessLock() noexcept { return mAccessLock; }

private:
    void update()
    {
        if (mEnabled && mInstances > 0 && mHostLoops == 0)
            start();
        else
            stop();
    }

    void start()
    {
        if (mThread.joinable())
        {
            if (! mStopRequested.load (std::memory_order_acquire))
                return;
            // A thread asked to stop while its stopper held the access: it leaves
            // as soon as it gets the access, which this caller may hold itself.
            if (tAccessDepth > 0)
                return;
            mThread.join();
        }

        if (mWakeFd < 0)
            mWakeFd = ::eventfd (0, EFD_NONBLOCK | EFD_CLOEXEC);
        if (mWakeFd < 0)
        {
            logger().buildLog ("init", eLogError, QUORVEL_HERE,
                               "no wake-up descriptor: the plug-in's message thread cannot start");
            return;
        }

        mStopRequested.store (false, std::memory_order_release);
        // Host calls take the access from now on, before the thread can dispatch.
        mRunning.store (true, std::memory_order_release);
        mThread = std::thread ([this]
                               { run(); });
        logger().buildLog ("init", eLogNotice, "the host lends no run loop: the plug-in's own message thread serves");
    }

    void stop()
    {
        if (! mThread.joinable())
            return;

        const bool wasServing = ! mStopRequested.exchange (true, std::memory_order_acq_rel);
        wake();

        if (tAccessDepth > 0)
        {
            mRunning.store (false, std::memory_order_release);
            // The thread may be waiting for the access this caller holds, so
            // joining would never end; it leaves once it gets the access, and the
            // next start or stop joins it.
            jassert (! wasServing);
            if (wasServing)
                logger().buildLog ("init", eLogError, QUORVEL_HERE, "the message thread was stopped inside a host call");
            return;
        }

        mThread.join();
        mRunning.store (false, std::memory_order_release);

        // The host's thread is the message thread again, as before the thread started.
        if (auto* manager = juce::MessageManager::getInstanceWithoutCreating())
            manager->setCurrentThreadAsMessageThread();
        logger().buildLog ("init", eLogNotice, "the plug-in's own message thread stopped");
    }

    void wake() const
    {
        const std::uint64_t one = 1;
        [[maybe_unused]] const auto written = ::write (mWakeFd, &one, sizeof (one));
    }

    void run()
    {
        pthread_setname_np (pthread_self(), "Quorvel msg");

        std::vector<pollfd> fds;
        while (! mStopRequested.load (std::memory_order_acquire))
        {
            fds.clear();
            fds.push_back ({mWakeFd, POLLIN, 0});
            for (const auto fd : juce::LinuxEventLoopInternal::getRegisteredFds())
                fds.push_back ({fd, POLLIN, 0});

            if (::poll (fds.data(), static_cast<nfds_t> (fds.size()), kDescriptorRefreshMs) <= 0)
                continue;
            if (fds[0].revents != 0)
            {
                std::uint64_t count = 0;
                [[maybe_unused]] const auto read = ::read (mWakeFd, &count, sizeof (count));
            }

            const std::lock_guard<std::recursive_mutex> access (mAccessLock);
            if (mStopRequested.load (std::memory_order_acquire))
                break;

            const DepthScope depth;
            auto* manager = juce::MessageManager::getInstanceWithoutCreating();
            if (manager == nullptr)
                continue;
            manager->setCurrentThreadAsMessageThread();

            for (std::size_t i = 1; i < fds.size(); ++i)
            {
                if (fds[i].revents == 0)
                    continue;
                try
                {
                    // The descriptor's callback reads only what is there: the
                    // message queue's drains every posted message.
                    juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd (fds[i].fd);
                }
                catch (const std::exception& e)
                {
                    logger().buildLog ("internal", eLogError, QUORVEL_HERE, "a message callback threw: ", e.what());
                }
                catch (...)
                {
                    logger().buildLog ("internal", eLogError, QUORVEL_HERE, "a message callback threw");
                }
            }
        }
    }

    std::mutex mStateLock;
    std::recursive_mutex mAccessLock;
    std::atomic<bool> mRunning{false};
    std::atomic<bool> mStopRequested{false};
    std::thread mThread;
    int mWakeFd = -1;
    bool mEnabled = false;
    int mInstances = 0;
    int mHostLoops = 0;
};

SharedThread& sharedThread()
{
    static SharedThread thread;
    return thread;
}
} // namespace

void PluginMessageThread::EnableForLoadedModule (bool enabled)
{
    sharedThread().setEnabled (enabled);
}

void PluginMessageThread::AddInstanceWithoutHostLoop()
{
    sharedThread().changeInstances (1);
}

void PluginMessageThread::RemoveInstanceWithoutHostLoop()
{
    sharedThread().changeInstances (-1);
}

void PluginMessageThread::HostLoopAttached()
{
    sharedThread().changeHostLoops (1);
}

void PluginMessageThread::HostLoopDetached()
{
    sharedThread().changeHostLoops (-1);
}

bool PluginMessageThread::IsRunning() noexcept
{
    return sharedThread().isRunning();
}

//==============================================================================
PluginMessageThread::ScopedAccess::ScopedAccess()
{
    auto& thread = sharedThread();
    if (tAccessDepth == 0 && ! thread.isRunning())
        return;

    thread.accessLock().lock();
    mHeld = true;
    if (tAccessDepth++ == 0)
        if (auto* manager = juce::MessageManager::getInstanceWithoutCreating())
            manager->setCurrentThreadAsMessageThread();
}

PluginMessageThread::ScopedAccess::~ScopedAccess()
{
    if (! mHeld)
        return;
    --tAccessDepth;
    sharedThread().accessLock().unlock();
}

} // namespace WrapperLib
} // namespace Quorvel
