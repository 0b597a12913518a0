#include "QuorvelProcessor/EngineQueues.h"

#include <new>
#include <thread>

namespace Quorvel
{
namespace WrapperLib
{
/** The one allocation: all slots' arrays of one kind side by side, then all
    slots' queues of one kind, in the order the engine records use them. */
struct EngineQueues::SlotHeap
{
    Processor::ParameterPacket mParamInputs[kNbQueueTables][kParamInputArraySize];
    Processor::DataMessage mDataInputs[kNbQueueTables][kDataInputArraySize];
    Processor::MIDIPacket mMidiInputs[kNbQueueTables][kMidiInputArraySize];
    MessageInputQueue mMessageInputQueue[kNbQueueTables];
    ParamInputQueue mParamInputQueue[kNbQueueTables];
    MidiInputQueue mMidiInputQueue[kNbQueueTables];
    MessageOutputQueue mMessageOutputQueue[kNbQueueTables];
    ParamOutputQueue mParamOutputQueue[kNbQueueTables];
    ParamOutputQueue mMessageThreadParamOutputQueue[kNbQueueTables];
    RetiredBlobQueue mRetiredBlobs[kNbQueueTables];
    SpareBlobQueue mSpareBlobs[kNbQueueTables];
};

EngineQueues::EngineQueues()
    : mHeap (std::make_unique<SlotHeap>())
{
    for (auto& gate : mGates)
        gate.store (kGateIdle, std::memory_order_relaxed);

    // The member initialisers already preset every record to "no parameter" and zero.
    for (std::uint32_t slot = 0; slot < kNbQueueTables; ++slot)
        RefillSpareBlobs (slot);
}

EngineQueues::~EngineQueues()
{
    for (std::uint32_t slot = 0; slot < kNbQueueTables; ++slot)
    {
        releaseRecordBlobs (slot);
        drainAndRelease (slot);
        ReleaseRetiredBlobs (slot);
        void* spare = nullptr;
        while (mHeap->mSpareBlobs[slot].Pop (spare))
            RTFree (spare);
    }
}

// Through the global operators rather than malloc, so that an allocation
// counter wrapped around the audio path sees any blob allocated there.
void* EngineQueues::RTAlloc (std::size_t size)
{
    return size == 0 ? nullptr : ::operator new (size, std::nothrow);
}

void EngineQueues::RTFree (void* block) noexcept
{
    ::operator delete (block);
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
        // The block conversion asks CanStoreDataInput first, so this never frees
        // on the audio thread; a caller that did not ask gets the blob freed
        // rather than lost.
        if (! mHeap->mRetiredBlobs[slot].Push (record.mData))
            RTFree (record.mData);
    }

    record = message;
}

bool EngineQueues::CanStoreDataInput (std::uint32_t slot, std::size_t index) const noexcept
{
    return mHeap->mDataInputs[slot][index].mData == nullptr
        || mHeap->mRetiredBlobs[slot].GetSize() < RetiredBlobQueue::GetCapacity();
}

std::size_t EngineQueues::RefillSpareBlobs (std::uint32_t slot)
{
    auto& spares = mHeap->mSpareBlobs[slot];
    std::size_t added = 0;
    while (spares.GetSize() < SpareBlobQueue::GetCapacity())
    {
        void* blob = RTAlloc (kDataOutputBlobSize);
        if (blob == nullptr || ! spares.Push (blob))
        {
            RTFree (blob);
            break;
        }
        ++added;
    }
    return added;
}

void* EngineQueues::TakeSpareBlob (std::uint32_t slot, std::size_t size) noexcept
{
    void* blob = nullptr;
    if (size > kDataOutputBlobSize || ! mHeap->mSpareBlobs[slot].Pop (blob))
        return nullptr;
    return blob;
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
