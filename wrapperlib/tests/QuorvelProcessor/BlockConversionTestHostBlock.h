#pragma once

// A host block built by hand for the sound-path tests and benchmark: buffers,
// events, parameter changes and a transport, with the VST3 interfaces a host
// hands to process(). Containers reserve their room up front, so clearing and
// refilling between blocks does not allocate.

#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstevents.h>
#include <pluginterfaces/vst/ivstparameterchanges.h>
#include <pluginterfaces/vst/ivstprocesscontext.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace Quorvel
{
namespace SoundPathTesting
{
/** Answers the reference counting of the host objects without ever deleting. */
#define QUORVEL_TEST_UNKNOWN                                                                  \
    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID, void** obj) override \
    {                                                                                         \
        *obj = nullptr;                                                                       \
        return Steinberg::kNoInterface;                                                       \
    }                                                                                         \
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }                              \
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

/** The host's events of one block, with room reserved up front. */
class TestEventList : public Steinberg::Vst::IEventList
{
public:
    TestEventList() { mEvents.reserve (4096); }
    virtual ~TestEventList() = default;

    void Clear() { mEvents.clear(); }

    void NoteOn (int offset, int pitch, float velocity, int channel = 0)
    {
        auto& event = Append (Steinberg::Vst::Event::kNoteOnEvent, offset);
        event.noteOn.channel = static_cast<Steinberg::int16> (channel);
        event.noteOn.pitch = static_cast<Steinberg::int16> (pitch);
        event.noteOn.velocity = velocity;
    }

    void NoteOff (int offset, int pitch, int channel = 0)
    {
        auto& event = Append (Steinberg::Vst::Event::kNoteOffEvent, offset);
        event.noteOff.channel = static_cast<Steinberg::int16> (channel);
        event.noteOff.pitch = static_cast<Steinberg::int16> (pitch);
    }

    void PolyPressure (int offset, int pitch, float pressure, int channel = 0)
    {
        auto& event = Append (Steinberg::Vst::Event::kPolyPressureEvent, offset);
        event.polyPressure.channel = static_cast<Steinberg::int16> (channel);
        event.polyPressure.pitch = static_cast<Steinberg::int16> (pitch);
        event.polyPressure.pressure = pressure;
    }

    /** A data event over bytes the caller keeps alive (SysEx when type is kMidiSysEx). */
    void Data (int offset, const std::uint8_t* bytes, std::uint32_t size,
               std::uint32_t type = Steinberg::Vst::DataEvent::kMidiSysEx)
    {
        auto& event = Append (Steinberg::Vst::Event::kDataEvent, offset);
        event.data.bytes = bytes;
        event.data.size = size;
        event.data.type = type;
    }

    Steinberg::int32 PLUGIN_API getEventCount() override { return static_cast<Steinberg::int32> (mEvents.size()); }

    Steinberg::tresult PLUGIN_API getEvent (Steinberg::int32 index, Steinberg::Vst::Event& e) override
    {
        if (index < 0 || index >= getEventCount())
            return Steinberg::kInvalidArgument;
        e = mEvents[static_cast<std::size_t> (index)];
        return Steinberg::kResultOk;
    }

    Steinberg::tresult PLUGIN_API addEvent (Steinberg::Vst::Event& e) override
    {
        mEvents.push_back (e);
        return Steinberg::kResultOk;
    }

    QUORVEL_TEST_UNKNOWN

private:
    /** A new event of type at offset, its other fields zero, for the caller to fill. */
    Steinberg::Vst::Event& Append (Steinberg::uint16 type, int offset)
    {
        Steinberg::Vst::Event event{};
        event.type = type;
        event.sampleOffset = offset;
        mEvents.push_back (event);
        return mEvents.back();
    }

    std::vector<Steinberg::Vst::Event> mEvents;
};

/** One parameter's points in a block. */
class TestParamQueue : public Steinberg::Vst::IParamValueQueue
{
public:
    explicit TestParamQueue (Steinberg::Vst::ParamID id)
        : mId (id)
    {
        mPoints.reserve (64);
    }
    virtual ~TestParamQueue() = default;

    Steinberg::Vst::ParamID PLUGIN_API getParameterId() override { return mId; }
    Steinberg::int32 PLUGIN_API getPointCount() override { return static_cast<Steinberg::int32> (mPoints.size()); }

    Steinberg::tresult PLUGIN_API getPoint (Steinberg::int32 index, Steinberg::int32& offset,
                                            Steinberg::Vst::ParamValue& value) override
    {
        if (index < 0 || index >= getPointCount())
            return Steinberg::kInvalidArgument;
        offset = mPoints[static_cast<std::size_t> (index)].first;
        value = mPoints[static_cast<std::size_t> (index)].second;
        return Steinberg::kResultOk;
    }

    Steinberg::tresult PLUGIN_API addPoint (Steinberg::int32 offset, Steinberg::Vst::ParamValue value,
                                            Steinberg::int32& index) override
    {
        index = getPointCount();
        mPoints.emplace_back (offset, value);
        return Steinberg::kResultOk;
    }

    QUORVEL_TEST_UNKNOWN

private:
    Steinberg::Vst::ParamID mId;
    std::vector<std::pair<Steinberg::int32, Steinberg::Vst::ParamValue>> mPoints;
};

/** The host's parameter changes of one block. */
class TestParameterChanges : public Steinberg::Vst::IParameterChanges
{
public:
    TestParameterChanges() { mQueues.reserve (64); }
    virtual ~TestParameterChanges() = default;

    void Clear() { mQueues.clear(); }

    void Add (Steinberg::Vst::ParamID id, int offset, double value)
    {
        Steinberg::int32 index = 0;
        addParameterData (id, index)->addPoint (offset, value, index);
    }

    Steinberg::int32 PLUGIN_API getParameterCount() override { return static_cast<Steinberg::int32> (mQueues.size()); }

    Steinberg::Vst::IParamValueQueue* PLUGIN_API getParameterData (Steinberg::int32 index) override
    {
        return index >= 0 && index < getParameterCount() ? mQueues[static_cast<std::size_t> (index)].get() : nullptr;
    }

    Steinberg::Vst::IParamValueQueue* PLUGIN_API addParameterData (const Steinberg::Vst::ParamID& id,
                                                                   Steinberg::int32& index) override
    {
        for (std::size_t i = 0; i < mQueues.size(); ++i)
            if (mQueues[i]->getParameterId() == id)
            {
                index = static_cast<Steinberg::int32> (i);
                return mQueues[i].get();
            }

        index = getParameterCount();
        mQueues.push_back (std::make_unique<TestParamQueue> (id));
        return mQueues.back().get();
    }

    QUORVEL_TEST_UNKNOWN

private:
    std::vector<std::unique_ptr<TestParamQueue>> mQueues;
};

#undef QUORVEL_TEST_UNKNOWN

/** A host block: buses of the given channel counts over buffers for maxFrames,
    with events, parameter changes and a transport attached. */
class HostBlock
{
public:
    explicit HostBlock (int maxFrames, std::vector<int> outputChannels = {2}, std::vector<int> inputChannels = {})
        : mMaxFrames (maxFrames)
    {
        mOutputBuses = makeBuses (outputChannels);
        mInputBuses = makeBuses (inputChannels);

        mData.processMode = Steinberg::Vst::kRealtime;
        mData.symbolicSampleSize = Steinberg::Vst::kSample32;
        mData.numOutputs = static_cast<Steinberg::int32> (mOutputBuses.size());
        mData.outputs = mOutputBuses.empty() ? nullptr : mOutputBuses.data();
        mData.numInputs = static_cast<Steinberg::int32> (mInputBuses.size());
        mData.inputs = mInputBuses.empty() ? nullptr : mInputBuses.data();
        mData.inputEvents = &mEvents;
        mData.inputParameterChanges = &mChanges;
        mData.processContext = &mContext;
        mData.numSamples = maxFrames;

        mContext.sampleRate = 44100.0;
        mContext.tempo = 120.0;
    }

    Steinberg::Vst::ProcessData& Prepare (int frames)
    {
        mData.numSamples = frames;
        return mData;
    }

    /** Output channel c of bus 0. */
    float* Out (int channel) { return mOutputBuses.at (0).channelBuffers32[channel]; }
    float* In (int channel) { return mInputBuses.at (0).channelBuffers32[channel]; }

    void FillOutputs (float value)
    {
        for (auto& bus : mOutputBuses)
            for (int c = 0; c < bus.numChannels; ++c)
                std::fill (bus.channelBuffers32[c], bus.channelBuffers32[c] + mMaxFrames, value);
    }

    /** Largest absolute sample of output bus 0 over frames [from, to). */
    float Peak (int from, int to)
    {
        float peak = 0.0f;
        const auto& bus = mOutputBuses.at (0);
        for (int c = 0; c < bus.numChannels; ++c)
            for (int i = from; i < to; ++i)
                peak = std::max (peak, std::abs (bus.channelBuffers32[c][i]));
        return peak;
    }

    void ClearEvents()
    {
        mEvents.Clear();
        mChanges.Clear();
    }

    Steinberg::Vst::ProcessData mData{};
    Steinberg::Vst::ProcessContext mContext{};
    TestEventList mEvents;
    TestParameterChanges mChanges;

private:
    std::vector<Steinberg::Vst::AudioBusBuffers> makeBuses (const std::vector<int>& channels)
    {
        std::vector<Steinberg::Vst::AudioBusBuffers> buses;
        for (const int count : channels)
        {
            mPointers.emplace_back (static_cast<std::size_t> (count), nullptr);
            for (int c = 0; c < count; ++c)
            {
                mSamples.emplace_back (static_cast<std::size_t> (mMaxFrames), 0.0f);
                mPointers.back()[static_cast<std::size_t> (c)] = mSamples.back().data();
            }
            Steinberg::Vst::AudioBusBuffers bus{};
            bus.numChannels = count;
            bus.channelBuffers32 = mPointers.back().data();
            buses.push_back (bus);
        }
        return buses;
    }

    int mMaxFrames;
    std::vector<std::vector<float>> mSamples;
    std::vector<std::vector<float*>> mPointers;
    std::vector<Steinberg::Vst::AudioBusBuffers> mOutputBuses;
    std::vector<Steinberg::Vst::AudioBusBuffers> mInputBuses;
};

} // namespace SoundPathTesting
} // namespace Quorvel
