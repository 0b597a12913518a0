#include "TestHost/EventList.h"

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace Quorvel
{
namespace TestHost
{

EventList::EventList (int capacityToReserve)
    : events (static_cast<size_t> (capacityToReserve > 0 ? capacityToReserve : 1))
{
}

void EventList::clear()
{
    used = 0;
}

bool EventList::addNoteOn (int sampleOffset, int pitch, float velocity, int channel, int noteId)
{
    Event e{};
    e.type = Event::kNoteOnEvent;
    e.sampleOffset = sampleOffset;
    e.noteOn.channel = static_cast<int16> (channel);
    e.noteOn.pitch = static_cast<int16> (pitch);
    e.noteOn.velocity = velocity;
    e.noteOn.noteId = noteId;
    return addEvent (e) == kResultOk;
}

bool EventList::addNoteOff (int sampleOffset, int pitch, float velocity, int channel, int noteId)
{
    Event e{};
    e.type = Event::kNoteOffEvent;
    e.sampleOffset = sampleOffset;
    e.noteOff.channel = static_cast<int16> (channel);
    e.noteOff.pitch = static_cast<int16> (pitch);
    e.noteOff.velocity = velocity;
    e.noteOff.noteId = noteId;
    return addEvent (e) == kResultOk;
}

int32 PLUGIN_API EventList::getEventCount()
{
    return used;
}

tresult PLUGIN_API EventList::getEvent (int32 index, Event& e)
{
    if (index < 0 || index >= used)
        return kInvalidArgument;

    e = events[static_cast<size_t> (index)];
    return kResultOk;
}

tresult PLUGIN_API EventList::addEvent (Event& e)
{
    if (used >= capacity())
        return kOutOfMemory;

    events[static_cast<size_t> (used++)] = e;
    return kResultOk;
}

tresult PLUGIN_API EventList::queryInterface (const TUID queriedIid, void** obj)
{
    QUERY_INTERFACE (queriedIid, obj, FUnknown::iid, IEventList)
    QUERY_INTERFACE (queriedIid, obj, IEventList::iid, IEventList)
    *obj = nullptr;
    return kNoInterface;
}

} // namespace TestHost
} // namespace Quorvel
