/*
 * Keeps a block's parameter changes in a fixed pool of queues, of which the first used ones are
 * live. A parameter claims the next free queue on its first change and keeps that index until
 * clear() sets the count back to zero. Lookups scan the live part only, so an id left over in a
 * free queue is not matched.
 */
#include "TestHost/ParameterChanges.h"

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace Quorvel
{
namespace TestHost
{

ParameterChanges::ParameterChanges (int maxParameters, int maxPointsPerParameter)
{
    // Zero or a negative count still makes one queue.
    const auto count = maxParameters > 0 ? maxParameters : 1;
    queues.reserve (static_cast<size_t> (count));

    for (int i = 0; i < count; ++i)
        queues.push_back (std::make_unique<ParamValueQueue> (maxPointsPerParameter));
}

void ParameterChanges::clear()
{
    used = 0;
}

bool ParameterChanges::addChange (ParamID id, int sampleOffset, double value)
{
    int32 index = 0;
    auto* queue = addParameterData (id, index);
    int32 pointIndex = 0;
    return queue != nullptr && queue->addPoint (sampleOffset, value, pointIndex) == kResultOk;
}

ParamValueQueue* ParameterChanges::findQueue (ParamID id) const
{
    for (int i = 0; i < used; ++i)
        if (queues[static_cast<size_t> (i)]->getParameterId() == id)
            return queues[static_cast<size_t> (i)].get();

    return nullptr;
}

double ParameterChanges::lastValue (ParamID id, double fallback) const
{
    auto* queue = findQueue (id);

    if (queue == nullptr || queue->getPointCount() == 0)
        return fallback;

    int32 offset = 0;
    ParamValue value = fallback;
    // Points are indexed from zero, so with 3 points index 2 is read.
    queue->getPoint (queue->getPointCount() - 1, offset, value);
    return value;
}

IParamValueQueue* PLUGIN_API ParameterChanges::getParameterData (int32 index)
{
    if (index < 0 || index >= used)
        return nullptr;

    return queues[static_cast<size_t> (index)].get();
}

IParamValueQueue* PLUGIN_API ParameterChanges::addParameterData (const ParamID& id, int32& index)
{
    for (int i = 0; i < used; ++i)
    {
        if (queues[static_cast<size_t> (i)]->getParameterId() == id)
        {
            index = i;
            return queues[static_cast<size_t> (i)].get();
        }
    }

    if (used >= static_cast<int> (queues.size()))
        return nullptr;

    // The queue gets its id before used grows: with used at 2, slot 2 is reset, index becomes 2
    // and used 3.
    auto& queue = *queues[static_cast<size_t> (used)];
    queue.reset (id);
    index = used++;
    return &queue;
}

} // namespace TestHost
} // namespace Quorvel
