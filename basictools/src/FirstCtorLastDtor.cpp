#include "FirstCtorLastDtor.h"

#include "CLog.h"
#include "Resources.h"


namespace Quorvel
{
void FirstCtorLastDtor::writeLine (const std::string& text)
{
    // Without a logger there is no file to write to; the process's own output is not ours.
    if (auto* log = CSingleton<CLog>::getExistingInstance())
        log->printLine (text);
}

void FirstCtorLastDtor::FirstCtor()
{
    std::lock_guard<std::mutex> lock (mMutex);
    if (mIsLastDestructor.load (std::memory_order_relaxed) == 0)
    {
        std::string folder;
        if (CSingleton<Resources>::getInstance()->GetAbsoluteFolder ("log.conf", folder, true))
            logger().reloadConf (folder + "log.conf", "");
    }

    const auto count = mIsLastDestructor.fetch_add (1, std::memory_order_acq_rel) + 1;
    writeLine ("FirstCtor " + std::to_string (count));
}

void FirstCtorLastDtor::LastDtor (const std::string& name)
{
    std::lock_guard<std::mutex> lock (mMutex);
    const auto count = mIsLastDestructor.fetch_sub (1, std::memory_order_acq_rel) - 1;
    writeLine (name + " " + std::to_string (count));

    if (count < 1)
    {
        writeLine (" KILL");
        // The logger closes its file and gives the standard output stream its
        // own buffer back; the next log line builds a fresh, unconfigured one.
        CSingleton<CLog>::destroyInstance();
    }
}

std::int32_t FirstCtorLastDtor::GetId()
{
    return mIsLastDestructor.load (std::memory_order_acquire);
}

} // namespace Quorvel
