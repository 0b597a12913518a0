#pragma once

#include <pluginterfaces/vst/ivstevents.h>

#include <vector>

namespace Quorvel
{
namespace TestHost
{

/** The host's event list for one block: a fixed capacity taken at construction,
    so filling and clearing it per block allocates nothing.

    Owned by the test and handed to the plug-in by address for the length of a
    process() call; reference counting is answered but never deletes.
*/
class EventList : public Steinberg::Vst::IEventList
{
public:
    explicit EventList (int capacity = 512);
    virtual ~EventList() = default;

    /** Forgets every event; the capacity stays. */
    void clear();

    /** Adds a note-on at sampleOffset; false when the list is full. */
    bool addNoteOn (int sampleOffset, int pitch, float velocity, int channel = 0, int noteId = -1);

    /** Adds a note-off at sampleOffset; false when the list is full. */
    bool addNoteOff (int sampleOffset, int pitch, float velocity = 0.0f, int channel = 0, int noteId = -1);

    int capacity() const { return static_cast<int> (events.size()); }

    //---from IEventList---
    Steinberg::int32 PLUGIN_API getEventCount() override;
    Steinberg::tresult PLUGIN_API getEvent (Steinberg::int32 index, Steinberg::Vst::Event& e) override;
    /** Appends in call order; kOutOfMemory when the capacity is used up. */
    Steinberg::tresult PLUGIN_API addEvent (Steinberg::Vst::Event& e) override;

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

private:
    std::vector<Steinberg::Vst::Event> events;
    int used = 0;

    EventList (const EventList&) = delete;
    EventList& operator= (const EventList&) = delete;
};

} // namespace TestHost
} // namespace Quorvel
