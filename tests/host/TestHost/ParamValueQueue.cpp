/*
 * Keeps one parameter's points sorted by sample offset in a vector sized once at construction. The
 * first used entries are live; reset() only sets that count to 0, so the storage is reused without
 * allocating.
 */
#include "TestHost/ParamValueQueue.h"

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace Quorvel
{
namespace TestHost
{

// A capacity of zero or less becomes 1.
ParamValueQueue::ParamValueQueue (int capacityToReserve)
    : points (static_cast<size_t> (capacityToReserve > 0 ? capacityToReserve : 1))
{
}

void ParamValueQueue::reset (ParamID newId)
{
    parameterId = newId;
    used = 0;
}

tresult PLUGIN_API ParamValueQueue::getPoint (int32 index, int32& sampleOffset, ParamValue& value)
{
    if (index < 0 || index >= used)
        return kInvalidArgument;

    const auto& point = points[static_cast<size_t> (index)];
    sampleOffset = point.sampleOffset;
    value = point.value;
    return kResultOk;
}

tresult PLUGIN_API ParamValueQueue::addPoint (int32 sampleOffset, ParamValue value, int32& index)
{
    int position = 0;

    while (position < used && points[static_cast<size_t> (position)].sampleOffset < sampleOffset)
        ++position;

    // Tested before the capacity, so a full queue still accepts a new value at an existing offset.
    if (position < used && points[static_cast<size_t> (position)].sampleOffset == sampleOffset)
    {
        points[static_cast<size_t> (position)].value = value;
        index = position;
        return kResultOk;
    }

    if (used >= capacity())
        return kOutOfMemory;

    // Shifts from the end so no point is overwritten before it is copied. Adding 32 to offsets 0
    // and 64 moves 64 to index 2 and puts 32 at index 1.
    for (int i = used; i > position; --i)
        points[static_cast<size_t> (i)] = points[static_cast<size_t> (i - 1)];

    points[static_cast<size_t> (position)] = {sampleOffset, value};
    ++used;
    index = position;
    return kResultOk;
}

} // namespace TestHost
} // namespace Quorvel
