#include "install/InstallThread.h"

#include "install/Installer.h"

#include "CLog.h"

#include <chrono>

namespace Quorvel
{
namespace UpdateManager
{
namespace
{
constexpr const char* kCategory = "install";
}

InstallThread::InstallThread()
{
    mWorker = std::thread ([this]
                           { Run(); });
}

InstallThread::~InstallThread()
{
    ExitAndJoin();
}

void InstallThread::ScheduleInstall (Installer* installer)
{
    if (installer == nullptr)
        return;
    if (! mInput.Push (installer))
    {
        logger().buildLog (kCategory, eLogError, "Install queue full: the request for ", installer->GetFile(),
                           " was dropped");
        installer->SetStatus (kStatusError);
    }
}

bool InstallThread::HasOutputCommand() const
{
    return ! mOutput.IsEmpty();
}

Installer* InstallThread::PopOutputCommand()
{
    Installer* installer = nullptr;
    return mOutput.Pop (installer) ? installer : nullptr;
}

void InstallThread::ExitAndJoin()
{
    {
        std::lock_guard<std::mutex> lock (mStopMutex);
        mStop.exchange (true);
    }
    mStopSignal.notify_all();
    if (mWorker.joinable() && mWorker.get_id() != std::this_thread::get_id())
        mWorker.join();
}

void InstallThread::Run()
{
    logger().buildLog (kCategory, eLogInfo, "Start install thread");
    while (! mStop.load())
    {
        Installer* installer = nullptr;
        while (! mStop.load() && mInput.Pop (installer))
        {
            if (installer == nullptr)
                continue;
            try
            {
                installer->Run();
            }
            catch (...)
            {
                // Run reports its own failures; an uninstall step that throws
                // keeps its status, and the worker carries on.
                logger().buildLog (kCategory, eLogError, "Install step for ", installer->GetFile(),
                                   " ended with an exception");
            }
            if (! mOutput.Push (installer))
                logger().buildLog (kCategory, eLogError, "Finished-install queue full: ", installer->GetFile(),
                                   " was not handed back");
        }
        std::unique_lock<std::mutex> lock (mStopMutex);
        mStopSignal.wait_for (lock, std::chrono::milliseconds (kPollMilliseconds), [this]
                              { return mStop.load(); });
    }
}

} // namespace UpdateManager
} // namespace Quorvel
