/*
 * Brackets the life of an owning object with an entry and an exit trace, and joins and leaves the
 * participant count that decides when the logger is destroyed.
 */
#include "InstanceLifetime.h"

#include "CLog.h"
#include "FirstCtorLastDtor.h"

namespace Quorvel
{
InstanceLifetime::InstanceLifetime (const void* owner, std::string ownerName, std::string lastDestructorName,
                                    const char* file, int line)
    : mOwner (owner)
    , mOwnerName (std::move (ownerName))
    , mLastDestructorName (std::move (lastDestructorName))
    , mFile (CLog::fileNameOf (file))
    , mLine (line)
{
    logger().buildLog ("init", eLogDebug, "In : ", mFile, ":", mLine, " [ ", mOwnerName, " ] ",
                       mOwner);
    FirstCtorLastDtor::FirstCtor();
}

InstanceLifetime::~InstanceLifetime()
{
    auto& log = logger();
    // The count is read before LastDtor lowers it, so it still includes this object.
    log.buildLog ("exit", eLogDebug, "In : ", mFile, ":", mLine, " [ ~", mOwnerName, " ] ", mOwner, " count ",
                  FirstCtorLastDtor::GetId());
    log.StopWorkingThread();
    // Must come last: it may delete the logger that log refers to.
    FirstCtorLastDtor::LastDtor (mLastDestructorName);
}

} // namespace Quorvel
