#pragma once

#include <pluginterfaces/vst/ivstparameterchanges.h>

#include "Vst3Sdk/SingleInterface.h"

#include <vector>

namespace Quorvel
{
/** The VST3 parameter changes of one block, gathered by the adapter on the audio
    thread: one queue per parameter at most, each with a fixed number of
    points, all allocated at construction. Owned by the adapter and handed to
    the processor by address; reference counting never deletes. */
class Vst2ParameterChanges : public OwnedSingleInterface<Steinberg::Vst::IParameterChanges>
{
public:
    /** Room for one queue per parameter (parameters of them, indexed as the
        host indexes them), each with pointsPerQueue points. */
    Vst2ParameterChanges (int parameters, int pointsPerQueue);
    virtual ~Vst2ParameterChanges() = default;

    void clear() noexcept;

    /** Adds a point for the parameter at index (with the given id), in a queue
        of its own; false when index is out of range. Constant time, so that a
        block carrying every parameter (a program change) costs no search. */
    bool add (int index, Steinberg::Vst::ParamID id, Steinberg::int32 sampleOffset,
              Steinberg::Vst::ParamValue value) noexcept;

    Steinberg::int32 PLUGIN_API getParameterCount() override;
    Steinberg::Vst::IParamValueQueue* PLUGIN_API getParameterData (Steinberg::int32 index) override;
    Steinberg::Vst::IParamValueQueue* PLUGIN_API addParameterData (const Steinberg::Vst::ParamID& id,
                                                                   Steinberg::int32& index) override;

private:
    class Queue : public OwnedSingleInterface<Steinberg::Vst::IParamValueQueue>
    {
    public:
        explicit Queue (int capacity);
        virtual ~Queue() = default;

        void reset (Steinberg::Vst::ParamID id) noexcept;

        Steinberg::Vst::ParamID PLUGIN_API getParameterId() override { return mId; }
        Steinberg::int32 PLUGIN_API getPointCount() override { return mUsed; }
        Steinberg::tresult PLUGIN_API getPoint (Steinberg::int32 index, Steinberg::int32& sampleOffset,
                                                Steinberg::Vst::ParamValue& value) override;
        Steinberg::tresult PLUGIN_API addPoint (Steinberg::int32 sampleOffset, Steinberg::Vst::ParamValue value,
                                                Steinberg::int32& index) override;

    private:
        Steinberg::Vst::ParamID mId = 0;
        std::vector<std::pair<Steinberg::int32, Steinberg::Vst::ParamValue>> mPoints;
        int mUsed = 0;
    };

    std::vector<Queue> mQueues;
    /** The queue of each parameter index in this block (-1: none), and the indexes used. */
    std::vector<int> mQueueOfIndex;
    std::vector<int> mUsedIndexes;
    int mUsed = 0;

    Vst2ParameterChanges (const Vst2ParameterChanges&) = delete;
    Vst2ParameterChanges& operator= (const Vst2ParameterChanges&) = delete;
};

} // namespace Quorvel
