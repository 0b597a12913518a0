#pragma once

#include <pluginterfaces/vst/ivstevents.h>

#include <vector>

namespace Quorvel
{
/** The VST3 events of one block, filled from the host's VST2 events on the audio
    thread: a fixed capacity taken at construction, so filling and clearing it
    allocates nothing. Owned by the adapter and handed to the processor by
    address; reference counting is answered but never deletes. */
class Vst2EventList : public Steinberg::Vst::IEventList
{
public:
    explicit Vst2EventList (int capacity);
    virtual ~Vst2EventList() = default;

    void clear() noexcept { mUsed = 0; }

    Steinberg::int32 PLUGIN_API getEventCount() override;
    Steinberg::tresult PLUGIN_API getEvent (Steinberg::int32 index, Steinberg::Vst::Event& e) override;
    /** kOutOfMemory when the capacity is used up: the event is dropped. */
    Steinberg::tresult PLUGIN_API addEvent (Steinberg::Vst::Event& e) override;

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

private:
    std::vector<Steinberg::Vst::Event> mEvents;
    int mUsed = 0;

    Vst2EventList (const Vst2EventList&) = delete;
    Vst2EventList& operator= (const Vst2EventList&) = delete;
};

} // namespace Quorvel
