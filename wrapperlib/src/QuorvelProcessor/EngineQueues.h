#pragma once

#include "Params/ParamIdSpace.h"
#include "interfaces/ProcessorSDK.h"
#include "queues/RingQueue.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace Quorvel
{
namespace WrapperLib
{
/** All storage that moves values between the message thread and the audio
    thread for the engine slots, allocated once: per slot the engine's input
    arrays and the single-producer/single-consumer queues in both directions.

    Who produces and who consumes each queue is fixed:
    - input queues (parameters, data blobs, on-screen notes): message thread in,
      audio thread out;
    - output queues (parameters, data blobs): audio thread in, the 20 ms pump out;
    - the message-thread output queue: the processor's own values for the
      controller, message thread in, pump out (so the message thread never shares
      a producer side with the audio thread);
    - the retired-blob queue: blobs of reused data input records, audio thread in,
      pump out (so the audio thread never frees memory);
    - the spare-blob queue: a fixed pool of kDataOutputBlobSize-byte blobs per
      slot, allocated once at construction, taken by the audio thread for the
      engine's data outputs and handed back by whoever consumes the output
      (ReleaseDataOutputBlob), so the usual data output allocates nothing. An
      output larger than a spare, or one that finds the pool used up, gets a
      blob of its own (TakeDataOutputBlob), freed by its consumer.

    Data blobs are allocated with RTAlloc (by the message thread for data inputs
    when they are queued; spares at construction) and released by the consuming
    side on the message thread; the destructor releases every blob still held.

    The input side of a slot is consumed by the audio thread only inside an
    AudioAccess; FlushSlot waits for that to end and keeps the audio thread out
    while it drains, so no queue is ever drained by two threads at once. */
class EngineQueues
{
public:
    /** Rows of the queue tables, one per slot: the slots (ParamIdSpace::kNbSlots)
        and one more that exists for the tables' shape and is never used. */
    static constexpr std::uint32_t kNbQueueTables = ParamIdSpace::kNbSlots + 1;

    static constexpr std::size_t kParamInputArraySize = Processor::kMaxParamInputPackets;
    static constexpr std::size_t kDataInputArraySize = Processor::kMaxDataInputMessages;
    static constexpr std::size_t kMidiInputArraySize = Processor::kMaxMidiInputPackets;

    using MessageInputQueue = RingQueue<Processor::DataMessage, kDataInputArraySize + 1>;
    using ParamInputQueue = RingQueue<Processor::ParameterPacket, kParamInputArraySize + 1>;
    using MidiInputQueue = RingQueue<Processor::MIDIPacket, kMidiInputArraySize + 1>;
    using MessageOutputQueue = RingQueue<Processor::DataMessage, 257>;
    using ParamOutputQueue = RingQueue<Processor::ParameterPacket, 257>;
    using RetiredBlobQueue = RingQueue<void*, kDataInputArraySize + 1>;

    /** Room of one spare blob for an engine data output. */
    static constexpr std::size_t kDataOutputBlobSize = 4096;
    /** Spare blobs per slot: the data outputs a slot hands over between two
        pump ticks without allocating. */
    static constexpr std::size_t kNbSpareBlobs = 32;
    using SpareBlobQueue = RingQueue<void*, kNbSpareBlobs + 1>;

    /** Allocates everything and presets the records to "no parameter". */
    EngineQueues();

    /** Releases every blob still referenced by a record or a queue. */
    ~EngineQueues();

    /** The named allocation of a data blob (null for size 0). */
    static void* RTAlloc (std::size_t size);

    /** The named release of a data blob (null is fine). */
    static void RTFree (void* block) noexcept;

    //==============================================================================
    // Per-slot access; slot must be below kNbQueueTables (asserted by the callers' checks)

    Processor::ParameterPacket* GetParamInputArray (std::uint32_t slot) noexcept;
    Processor::DataMessage* GetDataInputArray (std::uint32_t slot) noexcept;
    Processor::MIDIPacket* GetMidiInputArray (std::uint32_t slot) noexcept;

    MessageInputQueue& GetMessageInputQueue (std::uint32_t slot) noexcept;
    ParamInputQueue& GetParamInputQueue (std::uint32_t slot) noexcept;
    MidiInputQueue& GetMidiInputQueue (std::uint32_t slot) noexcept;
    MessageOutputQueue& GetMessageOutputQueue (std::uint32_t slot) noexcept;
    ParamOutputQueue& GetParamOutputQueue (std::uint32_t slot) noexcept;
    ParamOutputQueue& GetMessageThreadParamOutputQueue (std::uint32_t slot) noexcept;

    //==============================================================================
    /** Audio thread: puts a message into a data input record for the engine. The
        blob of the message the record held before (the engine has had it for a
        whole block) goes to the retired-blob queue, to be freed by the pump. */
    void StoreDataInput (std::uint32_t slot, std::size_t index, const Processor::DataMessage& message) noexcept;

    /** Audio thread: whether StoreDataInput at index can retire the record's blob
        without freeing it here; false only when the pump has stalled long
        enough for the retired-blob queue to fill. */
    bool CanStoreDataInput (std::uint32_t slot, std::size_t index) const noexcept;

    /** Pump: frees the blobs the audio thread retired. Returns how many. */
    std::size_t ReleaseRetiredBlobs (std::uint32_t slot) noexcept;

    /** Audio thread: a blob of at least size bytes (size > 0) for an engine data
        output, owned by the caller until it is queued; the consumer hands it to
        ReleaseDataOutputBlob. A spare when one fits and is left; otherwise a
        new blob, the one allocation the audio thread makes. Null only when that
        allocation fails. */
    void* TakeDataOutputBlob (std::uint32_t slot, std::size_t size) noexcept;

    /** Message thread: the blob of a consumed data output of the slot goes back
        to the slot's spares when it is one of them, else it is freed. */
    void ReleaseDataOutputBlob (std::uint32_t slot, void* blob) noexcept;

    /** Spare blobs the slot has left now (for tests and diagnostics). */
    std::size_t GetSpareBlobCount (std::uint32_t slot) const noexcept;

    /** Message thread: empties the slot's input queues, its data input records
        and its output queues, releasing their blobs. Waits until the audio thread
        is outside the slot's AudioAccess and keeps it out meanwhile. */
    void FlushSlot (std::uint32_t slot) noexcept;

    /** Audio thread: while it exists and IsGranted(), this thread may consume
        the slot's input side. Never waits: when the slot is being flushed it is
        not granted and the block skips the slot's inputs. */
    class AudioAccess
    {
    public:
        AudioAccess (EngineQueues& queues, std::uint32_t slot) noexcept;
        ~AudioAccess();

        bool IsGranted() const noexcept { return mGranted; }

    private:
        EngineQueues& mQueues;
        std::uint32_t mSlot;
        bool mGranted;

        AudioAccess (const AudioAccess&) = delete;
        AudioAccess& operator= (const AudioAccess&) = delete;
    };

private:
    enum GateState : int
    {
        kGateIdle = 0,
        kGateAudio = 1,
        kGateFlush = 2
    };

    struct SlotHeap;

    void releaseRecordBlobs (std::uint32_t slot) noexcept;
    bool isSpareBlob (std::uint32_t slot, const void* blob) const noexcept;
    void drainAndRelease (std::uint32_t slot) noexcept;

    std::unique_ptr<SlotHeap> mHeap;
    std::array<std::atomic<int>, kNbQueueTables> mGates;

    EngineQueues (const EngineQueues&) = delete;
    EngineQueues& operator= (const EngineQueues&) = delete;
};

} // namespace WrapperLib
} // namespace Quorvel
