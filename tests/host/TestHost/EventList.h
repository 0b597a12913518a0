#pragma once

#include "Vst3Sdk/FixedEventList.h"

namespace Quorvel
{
namespace TestHost
{

/** The host's event list for one block: the plug-in module's fixed-capacity
    list, with the notes a test sends.

    Owned by the test and handed to the plug-in by address for the length of a
    process() call.
*/
class EventList : public FixedEventList
{
public:
    explicit EventList (int capacity = 512)
        : FixedEventList (capacity)
    {
    }

    /** Adds a note-on at sampleOffset; false when the list is full. */
    bool addNoteOn (int sampleOffset, int pitch, float velocity, int channel = 0, int noteId = -1);

    /** Adds a note-off at sampleOffset; false when the list is full. */
    bool addNoteOff (int sampleOffset, int pitch, float velocity = 0.0f, int channel = 0, int noteId = -1);
};

} // namespace TestHost
} // namespace Quorvel
