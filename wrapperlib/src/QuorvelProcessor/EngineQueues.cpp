#include "QuorvelProcessor/EngineQueues.h"

#include "realtime/Nonblocking.h"

#include <algorithm>
#include <functional>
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
    /** Every spare blob of each slot, in address order, fixed after construction:
        what tells a returning spare from a blob of its own. */
    void* mSparePool[kNbQueueTables][kNbSpareBlobs];
};

namespace
{
/** A blob for a data output no spare can take. Allocating on the audio thread
    is allowed for this copy alone: the message must outlive the engine's buffer,
    and dropping it would lose a value the controller needs. */
void* allocateOwnBlob (std::size_t size) noexcept
{
    TF_RTSAN_ALLOW_BLOCKING_IN_SCOPE(); // the one allocation the audio thread makes, see above
    return EngineQueues::RTAlloc (size);
}
} // namespace

EngineQueues::EngineQueues()
    : mHeap (std::make_unique<SlotHeap>())
{
    for (auto& gate : mGates)
        gate.store (kGateIdle, std::memory_order_relaxed);

    // The member initialisers already preset every record to "no parameter" and zero.
    for (std::uint32_t slot = 0; slot < kNbQueueTables; ++slot)
    {
        auto& pool = mHeap->mSparePool[slot];
        for (auto& blob : pool)
            blob = RTAlloc (kDataOutputBlobSize);
        std::sort (std::begin (pool), std::end (pool), std::less<void*>());

        for (auto* blob : pool)
            if (blob != nullptr)
                mHeap->mSpareBlobs[slot].Push (blob);
    }
}

EngineQueues::~EngineQueues()
{
    for (std::uint32_t slot = 0; slot < kNbQueueTables; ++slot)
    {
        releaseRecordBlobs (slot);
        drainAndRelease (slot);
        ReleaseRetiredBlobs (slot);

        // Every spare is in the pool, whether it was queued or in use.
        void* spare = nullptr;
        while (mHeap->mSpareBlobs[slot].Pop (spare))
        {
        }
        for (auto* blob : mHeap->mSparePool[slot])
            RTFree (blob);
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

void* EngineQueues::TakeDataOutputBlob (std::uint32_t slot, std::size_t size) noexcept
{
    void* blob = nullptr;
    if (size <= kDataOutputBlobSize && mHeap->mSpareBlobs[slot].Pop (blob))
        return blob;
    return allocateOwnBlob (size);
}

void EngineQueues::ReleaseDataOutputBlob (std::uint32_t slot, void* blob) noexcept
{
    if (blob == nullptr)
        return;

    // The pool holds every spare, so the queue always has room for one coming back.
    if (isSpareBlob (slot, blob))
        mHeap->mSpareBlobs[slot].Push (blob);
    else
        RTFree (blob);
}

std::size_t EngineQueues::GetSpareBlobCount (std::uint32_t slot) const noexcept
{
    return mHeap->mSpareBlobs[slot].GetSize();
}

bool EngineQueues::isSpareBlob (std::uint32_t slot, const void* blob) const noexcept
{
    const auto& pool = mHeap->mSparePool[slot];
    return std::binary_search (std::begin (pool), std::end (pool), const_cast<void*> (blob), std::less<void*>());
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
        ReleaseDataOutputBlob (slot, message.mData);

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
