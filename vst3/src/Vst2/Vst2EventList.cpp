/*
 * Keeps a count beside a vector whose size never changes. addEvent copies into the slot at the
 * count, getEvent copies out of the slots below it, and clear only resets the count, leaving old
 * events to be overwritten.
 */
#include "Vst2/Vst2EventList.h"

namespace Quorvel
{
using namespace Steinberg;

// A capacity of zero or less still yields one slot.
Vst2EventList::Vst2EventList (int capacity)
    : mEvents (static_cast<std::size_t> (capacity > 0 ? capacity : 1))
{
}

int32 PLUGIN_API Vst2EventList::getEventCount()
{
    return mUsed;
}

tresult PLUGIN_API Vst2EventList::getEvent (int32 index, Vst::Event& e)
{
    if (index < 0 || index >= mUsed)
        return kInvalidArgument;
    e = mEvents[static_cast<std::size_t> (index)];
    return kResultOk;
}

tresult PLUGIN_API Vst2EventList::addEvent (Vst::Event& e)
{
    if (mUsed >= static_cast<int> (mEvents.size()))
        return kOutOfMemory;
    mEvents[static_cast<std::size_t> (mUsed++)] = e;
    return kResultOk;
}

tresult PLUGIN_API Vst2EventList::queryInterface (const TUID iid, void** obj)
{
    QUERY_INTERFACE (iid, obj, FUnknown::iid, Vst::IEventList)
    QUERY_INTERFACE (iid, obj, Vst::IEventList::iid, Vst::IEventList)
    *obj = nullptr;
    return kNoInterface;
}

} // namespace Quorvel
