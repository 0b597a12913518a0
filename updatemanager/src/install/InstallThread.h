#pragma once

#include "CSingleton.h"
#include "queues/RingQueue.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace Quorvel
{
namespace UpdateManager
{
class Installer;

/** The one worker that runs install and uninstall steps, one after another.

    The owner's thread hands installers over through a lock-free ring of 32
    entries and takes finished ones back through a second one; the worker polls
    its ring every 500 ms when idle. The rings hold plain pointers: every
    installer belongs to its product record, which must outlive the worker's
    use of it. A stop request wakes an idle worker at once and is otherwise
    seen between steps; a running step is never interrupted.

    Process-wide (getInstance()); destroyInstance() stops and joins it, and the
    next access starts a fresh one.
*/
class InstallThread : public CSingleton<InstallThread>
{
public:
    /** Most installers each ring holds at once. */
    static constexpr std::size_t kRingCapacity = 32;

    /** The idle poll period of the worker. */
    static constexpr int kPollMilliseconds = 500;

    /** Starts the worker with empty rings. */
    InstallThread();

    /** Stops and joins the worker; installers still queued are left there. */
    ~InstallThread();

    /** Owner's thread: queues installer for its step. Null is ignored. When the
        ring is full the request is dropped, logged, and the installer's status
        becomes 15, so the owner sees a failed install rather than one that
        never ends. */
    void ScheduleInstall (Installer* installer);

    /** Owner's thread: whether a finished installer waits to be collected. */
    bool HasOutputCommand() const;

    /** Owner's thread: the oldest finished installer, or null. */
    Installer* PopOutputCommand();

    /** Asks the worker to stop and waits for it. */
    void ExitAndJoin();

private:
    void Run();

    std::atomic<bool> mStop{false};
    std::mutex mStopMutex; // pairs with mStopSignal: a program that ends does not wait out a poll
    std::condition_variable mStopSignal;
    RingQueue<Installer*, kRingCapacity + 1> mInput;
    RingQueue<Installer*, kRingCapacity + 1> mOutput;
    std::thread mWorker;

    InstallThread (const InstallThread&) = delete;
    InstallThread& operator= (const InstallThread&) = delete;
};

} // namespace UpdateManager
} // namespace Quorvel
