/*
 * Builds note events for a test and stores them through the inherited addEvent(), whose result
 * becomes the bool returned. Both note kinds pass through one template, which takes a pointer to
 * the Event member to fill.
 */
#include "TestHost/EventList.h"

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace Quorvel
{
namespace TestHost
{

namespace
{
/** A note-on or note-off: the two share their fields' names, not their type. */
template <typename Note>
Event noteEvent (Event::EventTypes type, Note Event::*note, int sampleOffset, int pitch, float velocity, int channel,
                 int noteId)
{
    // Value-initialised, so fields not set below, such as the bus index, are zero.
    Event e{};
    e.type = type;
    // Offset, pitch and velocity are stored without a range check.
    e.sampleOffset = sampleOffset;
    (e.*note).channel = static_cast<int16> (channel);
    (e.*note).pitch = static_cast<int16> (pitch);
    (e.*note).velocity = velocity;
    (e.*note).noteId = noteId;
    return e;
}
} // namespace

bool EventList::addNoteOn (int sampleOffset, int pitch, float velocity, int channel, int noteId)
{
    auto e = noteEvent (Event::kNoteOnEvent, &Event::noteOn, sampleOffset, pitch, velocity, channel, noteId);
    return addEvent (e) == kResultOk;
}

bool EventList::addNoteOff (int sampleOffset, int pitch, float velocity, int channel, int noteId)
{
    auto e = noteEvent (Event::kNoteOffEvent, &Event::noteOff, sampleOffset, pitch, velocity, channel, noteId);
    return addEvent (e) == kResultOk;
}

} // namespace TestHost
} // namespace Quorvel
