/*
 * Collects parameter points in queues made in advance and reuses them block after block. add
 * reaches a queue through a table from parameter index to queue, while addParameterData searches
 * the used queues by id. Queues are handed out in order of first use, so the processor sees them
 * as 0 to mUsed - 1, whatever the host's parameter indexes are. clear must run between blocks to
 * free them.
 */
#include "Vst2/Vst2ParameterChanges.h"

namespace Quorvel
{
using namespace Steinberg;

Vst2ParameterChanges::Queue::Queue (int capacity)
    : mPoints (static_cast<std::size_t> (capacity > 0 ? capacity : 1))
{
}

// The points stay in storage and only the count is reset, so a reused queue allocates nothing.
void Vst2ParameterChanges::Queue::reset (Vst::ParamID id) noexcept
{
    mId = id;
    mUsed = 0;
}

tresult PLUGIN_API Vst2ParameterChanges::Queue::getPoint (int32 index, int32& sampleOffset, Vst::ParamValue& value)
{
    if (index < 0 || index >= mUsed)
        return kInvalidArgument;
    sampleOffset = mPoints[static_cast<std::size_t> (index)].first;
    value = mPoints[static_cast<std::size_t> (index)].second;
    return kResultOk;
}

tresult PLUGIN_API Vst2ParameterChanges::Queue::addPoint (int32 sampleOffset, Vst::ParamValue value, int32& index)
{
    // Points come in time order; a second point at the same offset replaces the first.
    if (mUsed > 0 && mPoints[static_cast<std::size_t> (mUsed - 1)].first == sampleOffset)
    {
        mPoints[static_cast<std::size_t> (mUsed - 1)].second = value;
        index = mUsed - 1;
        return kResultOk;
    }
    // The last point keeps its old offset. With room for two points at offsets 0 and 10, adding
    // 0.7 at offset 20 leaves the second point as (10, 0.7). The constructor gives at least one
    // slot, so mUsed - 1 is a valid index here.
    if (mUsed >= static_cast<int> (mPoints.size()))
    {
        // Full: the latest value still wins, at the last point's place.
        mPoints[static_cast<std::size_t> (mUsed - 1)].second = value;
        index = mUsed - 1;
        return kResultOk;
    }
    mPoints[static_cast<std::size_t> (mUsed)] = {sampleOffset, value};
    index = mUsed++;
    return kResultOk;
}

//==============================================================================
Vst2ParameterChanges::Vst2ParameterChanges (int parameters, int pointsPerQueue)
    : mQueues (static_cast<std::size_t> (parameters > 0 ? parameters : 1), Queue (pointsPerQueue))
    , mQueueOfIndex (mQueues.size(), -1)
{
    // Reserved up front so that push_back in add, which runs on the audio thread and is noexcept,
    // does not allocate.
    mUsedIndexes.reserve (mQueues.size());
}

void Vst2ParameterChanges::clear() noexcept
{
    // Only the entries used in this block are reset, so the cost follows the number of changed
    // parameters and not the size of the table. The list must therefore be walked before it is
    // emptied.
    for (const auto index : mUsedIndexes)
        mQueueOfIndex[static_cast<std::size_t> (index)] = -1;
    mUsedIndexes.clear();
    mUsed = 0;
}

bool Vst2ParameterChanges::add (int index, Vst::ParamID id, int32 sampleOffset, Vst::ParamValue value) noexcept
{
    if (index < 0 || index >= static_cast<int> (mQueueOfIndex.size()))
        return false;
    // A reference, so that assigning it below records the queue in the table. If index 5 comes
    // first and index 2 next, they get queues 0 and 1, and a later point for 5 goes to queue 0
    // again.
    auto& slot = mQueueOfIndex[static_cast<std::size_t> (index)];
    if (slot < 0)
    {
        // One queue per index at most: there is always room for a new one.
        slot = mUsed++;
        mQueues[static_cast<std::size_t> (slot)].reset (id);
        mUsedIndexes.push_back (index);
    }
    int32 point = 0;
    return mQueues[static_cast<std::size_t> (slot)].addPoint (sampleOffset, value, point) == kResultOk;
}

int32 PLUGIN_API Vst2ParameterChanges::getParameterCount()
{
    return mUsed;
}

Vst::IParamValueQueue* PLUGIN_API Vst2ParameterChanges::getParameterData (int32 index)
{
    if (index < 0 || index >= mUsed)
        return nullptr;
    return &mQueues[static_cast<std::size_t> (index)];
}

Vst::IParamValueQueue* PLUGIN_API Vst2ParameterChanges::addParameterData (const Vst::ParamID& id, int32& index)
{
    // An id already in use gets its existing queue back with its points kept; only a new id takes
    // a fresh, emptied queue.
    for (int32 i = 0; i < mUsed; ++i)
    {
        if (mQueues[static_cast<std::size_t> (i)].getParameterId() == id)
        {
            index = i;
            return &mQueues[static_cast<std::size_t> (i)];
        }
    }
    if (mUsed >= static_cast<int> (mQueues.size()))
        return nullptr;
    index = mUsed;
    auto& queue = mQueues[static_cast<std::size_t> (mUsed++)];
    queue.reset (id);
    return &queue;
}

} // namespace Quorvel
