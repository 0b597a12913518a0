#pragma once

#include "CLog.h"
#include "VST3/HostCallGuard.h"
#include "VST3/linux/PluginMessageThread.h"

#include <pluginterfaces/base/funknown.h>

namespace Quorvel
{
namespace WrapperLib
{
/** The factory's creation of a plug-in object, seen by the host as Interface:
    made under the host call guard and holding the message thread's lock, as
    construction reaches process-wide objects the message thread also uses.
    Null when construction fails, logged in category naming role. */
template <class Interface, class Object>
Steinberg::FUnknown* CreateGuardedInstance (const char* category, const char* role)
{
    auto* instance = HostCallGuard::run (category, "createInstance", nullptr, []() -> Steinberg::FUnknown*
                                         {
                                             const PluginMessageThread::ScopedAccess access;
                                             return static_cast<Interface*> (new Object()); });
    if (instance == nullptr)
        logger().buildLog (category, eLogError, "could not create instance of ", role, "\n");
    return instance;
}

} // namespace WrapperLib
} // namespace Quorvel
