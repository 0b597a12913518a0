#include "QuorvelProcessor/EngineQueues.h"

#include <cstdlib>
#include <thread>

namespace Quorvel
{
namespace WrapperLib
{
/** The one allocation: all slots' arrays of one kind side by side, then all
    slots' queues of one kind, in the order the engine records use them. */
struct EngineQueues::SlotHeap
{
    Processor::ParameterPacket mParamInputs[kNbSlots][kParamInputArraySize];
    Processor::DataMessage mDataInputs[kNbSlots][kDataInputArraySize];
    Processor::MIDIPacket mMidiInputs[kNbSlots][kMidiInputArraySize];
    MessageInputQueue mMessageInputQueue[kNbSlots];
    ParamInputQueue mParamInputQueue[kNbSlots];
    MidiInputQueue mMidiInputQueue[kNbSlots];
    MessageOutputQueue mMessageOutputQueue[kNbSlots];
    ParamOutputQueue mParamOutputQueue[kNbSlots];
    ParamOutputQueue mMessageThreadParamOutputQueue[kNbSlots];
    RetiredBlobQueue mRetiredBlobs[kNbSlots];
};

EngineQueues::EngineQueues()
    : mHeap (std::make_unique<SlotHeap>())
{
    for (auto& gate : mGates)
        gate.store (kGateIdle, std::memory_order_relaxed);

    // The member initialisers already preset every record to "no parameter" and zero.
}

EngineQueues::~EngineQueues()
{
    for (std::uint32_t slot = 0; slot < kNbSlots; ++slot)
    {
        releaseRecordBlobs (slot);
        drainAndRelease (slot);
        ReleaseRetiredBlobs (slot);
    }
}

void* EngineQueues::RTAlloc (std::size_t size)
{
    return size == 0 ? nullptr : std::malloc (size);
}

void EngineQueues::RTFree (void* block) noexcept
{
    std::free (block);
}

Processor::ParameterPacket* EngineQueues::GetParamInputArray (std::uint32_t slot) noexcept
{
    return mHeap->mParamInputs[slot];
}

Processor::DataMessage* EngineQueues::GetDataInputArray (std::uint32_t slot) noexcept
{
    return mHeap->mDataInputs[slot];
}

Processor::MIDIPacket* EngineQueues::GetMidiInputArray (std::uint32_t slot) noexcept
{
    return mHeap->mMidiInputs[slot];
}

EngineQueues::MessageInputQueue& EngineQueues::GetMessageInputQueue (std::uint32_t slot) noexcept
{
    return mHeap->mMessageInputQueue[slot];
}

EngineQueues::ParamInputQueue& EngineQueues::GetParamInputQueue (std::uint32_t slot) noexcept
{
    return mHeap->mParamInputQueue[slot];
}

EngineQueues::MidiInputQueue& EngineQueues::GetMidiInputQueue (std::uint32_t slot) noexcept
{
    return mHeap->mMidiInputQueue[slot];
}

EngineQueues::MessageOutputQueue& EngineQueues::GetMessageOutputQueue (std::uint32_t slot) noexcept
{
    return mHeap->mMessageOutputQueue[slot];
}

EngineQueues::ParamOutputQueue& EngineQueues::GetParamOutputQueue (std::uint32_t slot) noexcept
{
    return mHeap->mParamOutputQueue[slot];
}

EngineQueues::ParamOutputQueue& EngineQueues::GetMessageThreadParamOutputQueue (std::uint32_t slot) noexcept
{
    return mHeap->mMessageThreadParamOutputQueue[slot];
}

void EngineQueues::StoreDataInput (std::uint32_t slot, std::size_t index, const Processor::DataMessage& message) noexcept
{
    auto& record = mHeap->mDataInputs[slot][index];

    if (record.mData != nullptr && record.mData != message.mData)
    {
        // The retired queue holds as many blobs as one block can hand over, so it
        // only fills when the pump has stalled for a long time; freeing here then
        // is the lesser evil against losing the memory.
        if (! mHeap->mRetiredBlobs[slot].Push (record.mData))
            RTFree (record.mData);
    }

    record = message;
}

std::size_t EngineQueues::ReleaseRetiredBlobs (std::uint32_t slot) noexcept
{
    std::size_t released = 0;
    void* blob = nullptr;

    while (mHeap->mRetiredBlobs[slot].Pop (blob))
    {
        RTFree (blob);
        ++released;
    }

    return released;
}

void EngineQueues::FlushSlot (std::uint32_t slot) noexcept
{
    auto& gate = mGates[slot];

    for (;;)
    {
        int expected = kGateIdle;
        if (gate.compare_exchange_weak (expected, kGateFlush, std::memory_order_acquire, std::memory_order_relaxed))
            break;

        // The audio thread holds the slot for the rest of one block at most.
        std::this_thread::yield();
    }

    releaseRecordBlobs (slot);
    drainAndRelease (slot);
    ReleaseRetiredBlobs (slot);

    gate.store (kGateIdle, std::memory_order_release);
}

void EngineQueues::releaseRecordBlobs (std::uint32_t slot) noexcept
{
    for (auto& record : mHeap->mDataInputs[slot])
    {
        RTFree (record.mData);
        record = Processor::DataMessage();
    }
}

void EngineQueues::drainAndRelease (std::uint32_t slot) noexcept
{
    Processor::DataMessage message;
    while (mHeap->mMessageInputQueue[slot].Pop (message))
        RTFree (message.mData);
    while (mHeap->mMessageOutputQueue[slot].Pop (message))
        RTFree (message.mData);

    Processor::ParameterPacket packet;
    while (mHeap->mParamInputQueue[slot].Pop (packet))
    {
    }
    while (mHeap->mParamOutputQueue[slot].Pop (packet))
    {
    }
    while (mHeap->mMessageThreadParamOutputQueue[slot].Pop (packet))
    {
    }

    Processor::MIDIPacket note;
    while (mHeap->mMidiInputQueue[slot].Pop (note))
    {
    }
}

//==============================================================================
EngineQueues::AudioAccess::AudioAccess (EngineQueues& queues, std::uint32_t slot) noexcept
    : mQueues (queues)
    , mSlot (slot)
    , mGranted (false)
{
    int expected = kGateIdle;
    mGranted = mQueues.mGates[mSlot].compare_exchange_strong (expected, kGateAudio, std::memory_order_acquire,
                                                              std::memory_order_relaxed);
}

EngineQueues::AudioAccess::~AudioAccess()
{
    if (mGranted)
        mQueues.mGates[mSlot].store (kGateIdle, std::memory_order_release);
}

} // namespace WrapperLib
} // namespace Quorvel
