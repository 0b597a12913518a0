/*
 * Logs what an edit controller reports to its host so a test can read it back. Each interface
 * method packs its arguments into a Call and hands it to record(), which appends it under the
 * mutex and answers kResultOk, so the controller sees every report accepted. Readers get copies
 * taken under the same mutex, so a snapshot stays valid while other threads go on reporting.
 */
#include "TestHost/ComponentHandler.h"

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace Quorvel
{
namespace TestHost
{

ComponentHandler::ComponentHandler()
    : owningThread (std::this_thread::get_id())
{
}

std::vector<ComponentHandler::Call> ComponentHandler::calls() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return recorded;
}

std::vector<ComponentHandler::Call> ComponentHandler::callsOf (Call::Kind kind) const
{
    std::vector<Call> matching;

    // Filters the copy from calls(), which has already released the mutex; taking the
    // non-recursive lock here as well would deadlock.
    for (const auto& call : calls())
        if (call.kind == kind)
            matching.push_back (call);

    return matching;
}

void ComponentHandler::clear()
{
    const std::lock_guard<std::mutex> guard (lock);
    // The count of calls from other threads is kept; only the log is emptied.
    recorded.clear();
}

tresult ComponentHandler::record (const Call& call)
{
    // The counter is atomic, so it can be raised before the mutex is taken.
    if (std::this_thread::get_id() != owningThread)
        ++fromOtherThreads;

    const std::lock_guard<std::mutex> guard (lock);
    recorded.push_back (call);
    return kResultOk;
}

tresult PLUGIN_API ComponentHandler::beginEdit (ParamID id)
{
    return record ({Call::Kind::beginEdit, id, 0.0, 0});
}

tresult PLUGIN_API ComponentHandler::performEdit (ParamID id, ParamValue valueNormalized)
{
    return record ({Call::Kind::performEdit, id, valueNormalized, 0});
}

tresult PLUGIN_API ComponentHandler::endEdit (ParamID id)
{
    return record ({Call::Kind::endEdit, id, 0.0, 0});
}

tresult PLUGIN_API ComponentHandler::restartComponent (int32 flags)
{
    return record ({Call::Kind::restartComponent, 0, 0.0, flags});
}

tresult PLUGIN_API ComponentHandler::setDirty (TBool state)
{
    // The flag travels in flags as 1 or 0.
    return record ({Call::Kind::setDirty, 0, 0.0, state ? 1 : 0});
}

tresult PLUGIN_API ComponentHandler::requestOpenEditor (FIDString)
{
    return record ({Call::Kind::requestOpenEditor, 0, 0.0, 0});
}

tresult PLUGIN_API ComponentHandler::startGroupEdit()
{
    return record ({Call::Kind::startGroupEdit, 0, 0.0, 0});
}

tresult PLUGIN_API ComponentHandler::finishGroupEdit()
{
    return record ({Call::Kind::finishGroupEdit, 0, 0.0, 0});
}

tresult PLUGIN_API ComponentHandler::queryInterface (const TUID queriedIid, void** obj)
{
    // Both bases derive from FUnknown, so the cast has to name one of them to be unambiguous.
    QUERY_INTERFACE (queriedIid, obj, FUnknown::iid, IComponentHandler)
    QUERY_INTERFACE (queriedIid, obj, IComponentHandler::iid, IComponentHandler)
    QUERY_INTERFACE (queriedIid, obj, IComponentHandler2::iid, IComponentHandler2)
    *obj = nullptr;
    return kNoInterface;
}

} // namespace TestHost
} // namespace Quorvel
