/*
 * Answers what a plug-in asks of its host context. createInstance() makes new message and
 * attribute list objects, while queryInterface() hands out the application itself, the lent run
 * loop or the interface support object. The run loop is optional and held as a plain pointer, so
 * it has to outlive its use here or be reset to null.
 */
#include "TestHost/TestHostApplication.h"

#include "TestHost/HostRunLoop.h"

#include <pluginterfaces/base/ustring.h>
#include <pluginterfaces/gui/iplugview.h>
#include <public.sdk/source/vst/hosting/hostclasses.h>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace Quorvel
{
namespace TestHost
{

namespace
{

bool isWanted (const FUID& interfaceId, const FUID& classInterface)
{
    // FUnknown is accepted as well, since every class made here can be asked for through its base
    // interface.
    return interfaceId == classInterface || interfaceId == FUnknown::iid;
}

} // namespace

TestHostApplication::TestHostApplication()
    : interfaceSupport (owned (new PlugInterfaceSupport()))
{
}

void TestHostApplication::setRunLoop (HostRunLoop* newRunLoop)
{
    runLoop = newRunLoop;
}

tresult PLUGIN_API TestHostApplication::getName (String128 name)
{
    if (name == nullptr)
        return kInvalidArgument;

    // 128 is the capacity of a String128 in characters, not bytes.
    UString (name, 128).assign (u"Quorvel Test Host");
    return kResultOk;
}

tresult PLUGIN_API TestHostApplication::createInstance (TUID cid, TUID interfaceId, void** obj)
{
    if (obj == nullptr)
        return kInvalidArgument;

    *obj = nullptr;

    // *obj is null by now, so the failures from here on leave the caller no stale pointer.
    if (cid == nullptr || interfaceId == nullptr)
        return kInvalidArgument;

    const auto classId = FUID::fromTUID (cid);
    const auto wanted = FUID::fromTUID (interfaceId);

    if (classId == IMessage::iid && isWanted (wanted, IMessage::iid))
    {
        *obj = static_cast<IMessage*> (new HostMessage());
        // Attribute lists are not counted.
        ++messageCount;
        return kResultOk;
    }

    if (classId == IAttributeList::iid && isWanted (wanted, IAttributeList::iid))
    {
        *obj = static_cast<IAttributeList*> (new HostAttributeList());
        return kResultOk;
    }

    return kNoInterface;
}

tresult PLUGIN_API TestHostApplication::queryInterface (const TUID queriedIid, void** obj)
{
    if (obj == nullptr)
        return kInvalidArgument;

    QUERY_INTERFACE (queriedIid, obj, FUnknown::iid, IHostApplication)
    QUERY_INTERFACE (queriedIid, obj, IHostApplication::iid, IHostApplication)

    if (runLoop != nullptr && FUnknownPrivate::iidEqual (queriedIid, Linux::IRunLoop::iid))
    {
        // The reference is counted on the run loop, not on this object, so the caller's release
        // goes there too.
        runLoop->addRef();
        *obj = static_cast<Linux::IRunLoop*> (runLoop);
        return kResultOk;
    }

    // Passed on to a separate object, which does its own reference counting.
    if (FUnknownPrivate::iidEqual (queriedIid, IPlugInterfaceSupport::iid))
        return interfaceSupport->queryInterface (queriedIid, obj);

    *obj = nullptr;
    return kNoInterface;
}

} // namespace TestHost
} // namespace Quorvel
