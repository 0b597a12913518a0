/*
 * Stores events in slots allocated once, with a counter marking how many are in use.
 */
#include "Vst3Sdk/FixedEventList.h"

namespace Quorvel
{
using namespace Steinberg;

FixedEventList::FixedEventList (int capacity)
    : mEvents (static_cast<std::size_t> (capacity > 0 ? capacity : 1))
{
}

int32 PLUGIN_API FixedEventList::getEventCount()
{
    return mUsed;
}

tresult PLUGIN_API FixedEventList::getEvent (int32 index, Vst::Event& e)
{
    // Bounded by mUsed, not capacity: slots past it may still hold events from before clear().
    if (index < 0 || index >= mUsed)
        return kInvalidArgument;
    e = mEvents[static_cast<std::size_t> (index)];
    return kResultOk;
}

tresult PLUGIN_API FixedEventList::addEvent (Vst::Event& e)
{
    if (mUsed >= capacity())
        return kOutOfMemory;
    mEvents[static_cast<std::size_t> (mUsed++)] = e;
    return kResultOk;
}

} // namespace Quorvel
