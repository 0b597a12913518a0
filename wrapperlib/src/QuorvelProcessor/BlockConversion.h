#pragma once

#include "realtime/Nonblocking.h"
#include "Params/IParametersModifier.h"
#include "Params/ParamMappingMgr.h"
#include "QuorvelProcessor/AudioThreadLines.h"
#include "QuorvelProcessor/EngineQueues.h"
#include "QuorvelProcessor/HostEventConversion.h"
#include "QuorvelProcessor/PlugInHandler.h"
#include "interfaces/ProcessorSDK.h"

#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstparameterchanges.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

namespace Quorvel
{
namespace WrapperLib
{
class MidiConfigManager;
class PlugInsManager;
class ProcessDataManager;

/** The per-block conversion between the host's block and one engine slot.

    At the start of a block (or chunk) BeginBlockWindow resolves the host's
    parameter changes once for every slot; before a slot's engine renders,
    SetUpQuorvelProcessData fills the slot's ProcessData from the host's
    buffers and events, the slot's input queues and its resolved changes; afterwards TearDownQuorvelProcessData hands what the
    engine produced to the parameter model and to the slot's output queues. On
    the way, host MIDI is filtered per slot by channel, key zone and
    transposition, MIDI CC helper parameters are resolved through the
    processor's assignments with their take-over rules, and host changes of
    mappable parameters (macros, knobs) become changes of their destinations,
    each delivered in the pass of the slot the destination belongs to.

    Everything but Bind, SetParamMappingMgr and ReportIncidents runs on the audio
    thread: it never allocates (except a copy of an engine's data output that no
    spare blob can take, which must outlive the block), never waits and never
    logs. Each line it meets is recorded in the queues' AudioThreadLines, which
    the message thread's pump writes out; incidents are counted besides. */
class BlockConversion
{
public:
    /** The part of a host block one call converts: the whole block, or one chunk
        of it when the mixer renders a long block in pieces. Events and
        parameter points are taken by the chunk their sample offset falls in and
        their offsets become relative to the chunk; the input queues are
        consumed in the first chunk. */
    struct BlockWindow
    {
        std::uint32_t mStart = 0;
        std::uint32_t mFrames = 0;
        bool mIsFirst = true;
        bool mIsLast = true;

        /** The whole of a host block. */
        static BlockWindow WholeBlock (const Steinberg::Vst::ProcessData& host) noexcept;
    };

    /** What the audio thread counts, besides recording its line. */
    enum Incident : std::uint32_t
    {
        kNotSetUp = 0,
        kNoDescriptions,
        kNoParameterModel,
        kBadSlot,
        kNoOutputBus,
        kUnsupportedChannelCount,
        kParamInputOverflow,
        kCreatePacketFailed,
        kUnknownParam,
        kParamNotConnected,
        kUnreadableEvent,
        kMidiInputOverflow,
        kSysExDropped,
        kHostNoteOutOfRange,
        kParamOutputQueueFull,
        kEngineParamNotFound,
        kMessageOutputOverflow,
        kEngineNoteOutOfRange,
        kNoInstrumentInSlot,
        kMappingListsGrew,
        kDataOutputBlobFailed,

        kNbIncidents
    };

    /** The key zone, channel and transposition of slot 1 or 2, as read from the
        optional parameters of the instrument in slot 0. */
    struct SlotZone
    {
        int mLowNote = 0;
        int mHighNote = 127;
        std::uint32_t mChannel = 0; ///< 0: any channel, else 1..16
        int mTranspose = 0; ///< semitones, octave shift included
    };

    BlockConversion();

    /** Message thread, before processing starts: the queues of the processor
        (which also give its parameter model), its slots, and its MIDI CC
        assignments (may be null: then helper parameters drive nothing). */
    void Bind (ProcessDataManager* queues, const PlugInsManager* plugIns, MidiConfigManager* midiAssignments) noexcept;

    /** Message thread: the controller's macro mapping manager (null: mappable
        parameters drive only themselves). It may change while audio runs: the
        call returns once the audio thread can no longer be using the previous
        manager, so the caller may then destroy it. The audio thread never waits. */
    void SetParamMappingMgr (ParamMappingMgr* manager) noexcept;

    /** The mapping manager now in use (null when none). */
    ParamMappingMgr* GetParamMappingMgr() const noexcept { return mMappingMgr.load (std::memory_order_acquire); }

    /** Fills pd for one slot from the host block (see BlockWindow), the
        slot's input queues and the parameter changes BeginBlockWindow resolved
        for the slot (queued values first, then the host's). The caller points pd.mOutputs at room for 2 channel
        pointers and pd.mInputs at room for 2; handler is the slot's engine,
        held by the caller for the block (null: no packet can be made).
        False when the host's audio cannot be given to an engine (no output bus,
        or one of other than 2 channels: the engine must not run then), when a
        parameter change could not be forwarded, or without queues or model. */
    bool SetUpQuorvelProcessData (const Steinberg::Vst::ProcessData& host, Processor::ProcessData& pd,
                                  std::uint32_t slot, PlugInHandler* handler, const BlockWindow& window) TF_NONBLOCKING;

    /** The whole host block at once. */
    bool SetUpQuorvelProcessData (const Steinberg::Vst::ProcessData& host, Processor::ProcessData& pd,
                                  std::uint32_t slot, PlugInHandler* handler)
    {
        return SetUpQuorvelProcessData (host, pd, slot, handler, BlockWindow::WholeBlock (host));
    }

    /** After the engine rendered pd: values to the model and the output queues,
        notes played as KeyboardNote values. Always true. */
    bool TearDownQuorvelProcessData (Processor::ProcessData& pd, std::uint32_t slot,
                                     PlugInHandler* handler) TF_NONBLOCKING;

    /** Appends one packet to pd's MIDI input, converted for the slot: unchanged
        in slot 0, filtered by key zone and channel and transposed in slots 1 and
        2. Dropped when the input is full. */
    void ProcessMidiEventInSlots (std::uint32_t slot, Processor::ProcessData& pd, const Processor::MIDIPacket& packet);

    /** True when the host block carries audio an engine can be given: 32-bit
        samples and an output bus of exactly 2 channels with both buffers. */
    static bool HasUsableOutput (const Steinberg::Vst::ProcessData& host) noexcept;

    /** Message thread: writes the lines the audio path recorded (as the pump
        does) and starts the incident counts again. */
    void ReportIncidents();

    /** Audio thread, at the start of every block (or chunk) before the first
        slot is converted: resolves each of the host's parameter points in the
        window once (a MIDI CC helper through its assignment and take-over rule,
        then the target's own engine, its copies in the other slots and the
        destinations of a mappable) and keeps the resulting changes per slot,
        for SetUpQuorvelProcessData to append in that slot's pass. Slots from
        nbSlots on are not given any. */
    void BeginBlockWindow (const Steinberg::Vst::ProcessData& host, const BlockWindow& window,
                           std::uint32_t nbSlots = EngineQueues::kNbQueueTables) TF_NONBLOCKING;

    /** The whole host block at once. */
    void BeginBlockWindow (const Steinberg::Vst::ProcessData& host) TF_NONBLOCKING
    {
        BeginBlockWindow (host, BlockWindow::WholeBlock (host));
    }

    /** Counts an incident and records its line (audio thread, lock-free); id
        and number are the line's arguments. */
    void CountIncident (Incident incident, std::uint32_t id = 0, double number = 0.0) noexcept
    {
        if (incident < kNbIncidents)
            count (incident, id, number);
    }

    /** How often an incident was counted since the last report (for tests). */
    std::uint32_t GetIncidentCount (Incident incident) const noexcept;

    /** The zone settings slot 1 or 2 uses now (defaults for any other slot). */
    SlotZone ReadSlotZone (std::uint32_t slot) const;

private:
    static constexpr std::uint8_t kNoNote = 255;
    static constexpr std::uint32_t kNbNotes = 128;

    /** Room reserved once for the mapping lists; a block whose mappings need
        more still works, but allocates and is counted as kMappingListsGrew. */
    static constexpr std::size_t kMappingListCapacity = 1024;

    /** Holds the mapping manager for the audio thread's use: while one exists,
        SetParamMappingMgr waits before it returns. */
    class MappingReadScope
    {
    public:
        explicit MappingReadScope (const BlockConversion& owner) noexcept;
        ~MappingReadScope();
        ParamMappingMgr* Get() const noexcept { return mManager; }

        MappingReadScope (const MappingReadScope&) = delete;
        MappingReadScope& operator= (const MappingReadScope&) = delete;

    private:
        const BlockConversion& mOwner;
        ParamMappingMgr* mManager;
    };

    /** A change resolved for one slot's engine, waiting for that slot's pass. */
    struct ResolvedChange
    {
        // Descriptions change only while the engines are held, never within a block.
        const ParameterDescriptor* mDescriptor = nullptr;
        std::uint32_t mParamId = 0;
        float mValue = 0.0f;
        std::int32_t mSampleOffset = 0;
    };

    /** What one host queue's parameter reaches, found once per window. */
    struct QueueRoute
    {
        std::uint32_t mTarget = 0;
        std::int64_t mOwnSlot = -1; ///< the slot whose engine (or, in slot 0, model) takes the value; -1: none
        bool mHasTransfers = false;
    };

    void count (Incident incident, std::uint32_t id = 0, double number = 0.0) noexcept;
    void record (AudioThreadLines::Kind kind, std::uint32_t id = 0, double number = 0.0) noexcept;
    void countMidiOverflow (Incident incident) noexcept;
    void recordConversion (const Steinberg::Vst::Event& event, HostEventConversion::Result converted) noexcept;

    bool setUpAudio (const Steinberg::Vst::ProcessData& host, Processor::ProcessData& pd, const BlockWindow& window);
    void takeInputQueues (Processor::ProcessData& pd, std::uint32_t slot, const SlotZone& zone);
    void resolveParameterQueue (Steinberg::Vst::IParamValueQueue& queue, const BlockWindow& window);
    bool routeQueue (QueueRoute& route);
    void spreadMappableChange (ParamMappingMgr& mapping, std::uint32_t mappableId, float value,
                               std::int32_t sampleOffset);
    void keepChange (std::uint32_t slot, std::uint32_t paramId, float value, std::int32_t sampleOffset,
                     const ParameterDescriptor* descriptor = nullptr);
    bool appendResolvedChanges (Processor::ProcessData& pd, std::uint32_t slot, PlugInHandler* handler);
    void takeEvents (const Steinberg::Vst::ProcessData& host, Processor::ProcessData& pd, std::uint32_t slot,
                     const SlotZone& zone, const BlockWindow& window);
    void reportProgramChange (std::uint8_t program);
    void routeMidi (std::uint32_t slot, Processor::ProcessData& pd, const Processor::MIDIPacket& packet,
                    const SlotZone& zone);
    bool appendMidi (Processor::ProcessData& pd, const Processor::MIDIPacket& packet) noexcept;
    bool appendSysEx (Processor::ProcessData& pd, const Processor::MIDIPacket& status, const std::uint8_t* bytes) noexcept;

    void forwardDataOutputs (Processor::ProcessData& pd, std::uint32_t slot);
    void forwardParamOutputs (Processor::ProcessData& pd, std::uint32_t slot, PlugInHandler* handler);
    void reportPlayedNotes (const Processor::ProcessData& pd, std::uint32_t slot);

    static bool isWithin (std::int32_t sampleOffset, const BlockWindow& window) noexcept;

    std::int32_t getProcessorIdOfSlot (std::uint32_t slot) const;

    ProcessDataManager* mQueues = nullptr;
    const PlugInsManager* mPlugIns = nullptr;
    MidiConfigManager* mMidiAssignments = nullptr;

    std::vector<std::uint32_t> mTransferIds;

    std::atomic<ParamMappingMgr*> mMappingMgr{nullptr};
    mutable std::atomic<std::uint32_t> mMappingReaders{0};
    ParamMappingMgr::BaseValueList mMappedDestinations;
    ParamMappingMgr::BaseValueList mMappedBaseValues;
    ParamMappingMgr::MappableAmountList mMappingScratch;
    std::array<Processor::ParameterPacket, kNbNotes> mNoteStates{};
    std::array<std::array<std::uint8_t, kNbNotes>, EngineQueues::kNbQueueTables> mNoteMap{};
    std::array<bool, EngineQueues::kNbQueueTables> mParamOutputFull{};
    std::array<std::vector<ResolvedChange>, EngineQueues::kNbQueueTables> mResolved;
    std::array<bool, EngineQueues::kNbQueueTables> mResolvedRefused{};
    std::uint32_t mNbResolvedSlots = 0;
    bool mMidiOverflowTold = false; ///< the MIDI input's overflow line was recorded in this pass
    std::array<std::atomic<std::uint32_t>, kNbIncidents> mIncidents;

    BlockConversion (const BlockConversion&) = delete;
    BlockConversion& operator= (const BlockConversion&) = delete;
};

} // namespace WrapperLib
} // namespace Quorvel
