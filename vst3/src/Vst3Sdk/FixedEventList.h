#pragma once

#include <pluginterfaces/vst/ivstevents.h>

#include "Vst3Sdk/SingleInterface.h"

#include <vector>

namespace Quorvel
{
/** The VST3 events of one block with a fixed capacity taken at construction,
    so filling and clearing it on the audio thread allocates nothing: the VST2
    adapter fills it from its host's events, the test host from a test's.
    Owned by its user and handed to the processor by address; reference
    counting is answered but never deletes. */
class FixedEventList : public OwnedSingleInterface<Steinberg::Vst::IEventList>
{
public:
    /** At least one event fits, whatever capacity says. */
    explicit FixedEventList (int capacity);
    virtual ~FixedEventList() = default;

    /** Forgets every event; the capacity stays. */
    void clear() noexcept { mUsed = 0; }

    int capacity() const noexcept { return static_cast<int> (mEvents.size()); }

    Steinberg::int32 PLUGIN_API getEventCount() override;
    Steinberg::tresult PLUGIN_API getEvent (Steinberg::int32 index, Steinberg::Vst::Event& e) override;
    /** Appends in call order; kOutOfMemory when the capacity is used up: the event is dropped. */
    Steinberg::tresult PLUGIN_API addEvent (Steinberg::Vst::Event& e) override;

private:
    std::vector<Steinberg::Vst::Event> mEvents;
    int mUsed = 0;

    FixedEventList (const FixedEventList&) = delete;
    FixedEventList& operator= (const FixedEventList&) = delete;
};

} // namespace Quorvel
