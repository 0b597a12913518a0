#pragma once

#include "TestHost/ParamValueQueue.h"

#include <memory>
#include <vector>

namespace Quorvel
{
namespace TestHost
{

/** The parameter changes of one block, in either direction: the host fills the
    input changes, the plug-in fills the output changes. Every queue is made at
    construction, so a block's changes allocate nothing.

    Owned by the test; reference counting is answered but never deletes.
*/
class ParameterChanges : public OwnedSingleInterface<Steinberg::Vst::IParameterChanges>
{
public:
    explicit ParameterChanges (int maxParameters = 64, int maxPointsPerParameter = 64);
    virtual ~ParameterChanges() = default;

    /** Forgets every change; the queues stay for the next block. */
    void clear();

    /** Adds one point of parameter id; false when the queues or the points are used up. */
    bool addChange (Steinberg::Vst::ParamID id, int sampleOffset, double value);

    /** The queue of parameter id, or null when it has no change in this block. */
    ParamValueQueue* findQueue (Steinberg::Vst::ParamID id) const;

    /** The last value of parameter id in this block, or fallback when it has none. */
    double lastValue (Steinberg::Vst::ParamID id, double fallback) const;

    //---from IParameterChanges---
    Steinberg::int32 PLUGIN_API getParameterCount() override { return used; }
    Steinberg::Vst::IParamValueQueue* PLUGIN_API getParameterData (Steinberg::int32 index) override;
    /** Answers the parameter's queue, taking a free one on its first change; null
        when every queue is taken. */
    Steinberg::Vst::IParamValueQueue* PLUGIN_API addParameterData (const Steinberg::Vst::ParamID& id,
                                                                   Steinberg::int32& index) override;

private:
    std::vector<std::unique_ptr<ParamValueQueue>> queues;
    int used = 0;

    ParameterChanges (const ParameterChanges&) = delete;
    ParameterChanges& operator= (const ParameterChanges&) = delete;
};

} // namespace TestHost
} // namespace Quorvel
