#pragma once

#include <pluginterfaces/vst/ivstparameterchanges.h>

#include "Vst3Sdk/SingleInterface.h"

#include <vector>

namespace Quorvel
{
namespace TestHost
{

/** The changes of one parameter within a block, kept in sample order, with a
    fixed capacity so that a block's automation allocates nothing.

    Owned by its ParameterChanges; reference counting is answered but never deletes.
*/
class ParamValueQueue : public OwnedSingleInterface<Steinberg::Vst::IParamValueQueue>
{
public:
    explicit ParamValueQueue (int capacity = 64);
    virtual ~ParamValueQueue() = default;

    /** Empties the queue and gives it to another parameter. */
    void reset (Steinberg::Vst::ParamID newId);

    int capacity() const { return static_cast<int> (points.size()); }

    //---from IParamValueQueue---
    Steinberg::Vst::ParamID PLUGIN_API getParameterId() override { return parameterId; }
    Steinberg::int32 PLUGIN_API getPointCount() override { return used; }
    Steinberg::tresult PLUGIN_API getPoint (Steinberg::int32 index, Steinberg::int32& sampleOffset,
                                            Steinberg::Vst::ParamValue& value) override;
    /** Inserts in sample order; a second point at the same offset replaces the
        value there. kOutOfMemory when the capacity is used up. */
    Steinberg::tresult PLUGIN_API addPoint (Steinberg::int32 sampleOffset, Steinberg::Vst::ParamValue value,
                                            Steinberg::int32& index) override;

private:
    struct Point
    {
        Steinberg::int32 sampleOffset = 0;
        Steinberg::Vst::ParamValue value = 0.0;
    };

    Steinberg::Vst::ParamID parameterId = 0;
    std::vector<Point> points;
    int used = 0;

    ParamValueQueue (const ParamValueQueue&) = delete;
    ParamValueQueue& operator= (const ParamValueQueue&) = delete;
};

} // namespace TestHost
} // namespace Quorvel
