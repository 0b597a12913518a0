/*
 * Translates one host audio block, or one window of a split block, into the plain arrays an engine
 * reads, and carries the engine's answers back to the queues. BeginBlockWindow resolves the host's
 * parameter changes once for all slots into mResolved; SetUpQuorvelProcessData then fills one
 * slot's arrays from its queues, those resolved changes and the host's events. After the engine
 * has run, TearDownQuorvelProcessData forwards its messages, parameter values and played notes.
 * Slots 1 and 2 pass their notes through a key, channel and transpose zone, with mNoteMap
 * remembering what each key started. Failures are counted and recorded as plain values, to be
 * written later by ReportIncidents.
 */
#include "QuorvelProcessor/BlockConversion.h"

#include "QuorvelProcessor/AudioThreadLines.h"

#include "CLog.h"
#include "Midi/MidiConfigManager.h"
#include "Params/ParamIdSpace.h"
#include "Params/SBindingInfo.h"
#include "QuorvelProcessor/HostEventConversion.h"
#include "QuorvelProcessor/PlugInsManager.h"
#include "QuorvelProcessor/ProcessDataManager.h"

#include <pluginterfaces/vst/ivstevents.h>
#include <pluginterfaces/vst/ivstparameterchanges.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <cstring>
#include <thread>
#include <utility>

namespace Quorvel
{
namespace WrapperLib
{
namespace
{
// Stride of the MIDI controller helper ids: a helper's id is the first helper's id + channel * 130
// + controller.
constexpr std::uint32_t kNbControllersPerChannel = 130;
// Room reserved for mTransferIds in the constructor, so that filling the list while audio runs
// does not have to start with an allocation.
constexpr std::size_t kTransferIdsCapacity = 100;

/** The internal "MIDI Channel" parameter of slot 0: mandatory entry 3 of the internal list. */
constexpr std::uint32_t kMidiChannelParamId = ParamIdSpace::kInternalFlag | 3u;

// 64/127 as a 32-bit float, computed once: the centre of a relative controller.
const float kRelativeCentre = 64.0f / 127.0f;

// Both marks must agree before a value goes to an engine: the binding's flag and a processor name
// other than the "don't transmit" sentinel. A parameter that fails either one lives in the model
// only, and routeQueue gives it to slot 0.
bool isTransmittedToEngine (const ParameterDescriptor& descriptor)
{
    return descriptor.mBinding.mTransmitToEngine
        && descriptor.mBinding.mProcessorParamName != SBindingInfo::DONT_TRANSMIT_TO_ENGINE;
}

/** Item index k of n discrete items for a normalised value. */
int itemIndex (std::size_t nbItems, float value) noexcept
{
    // Written as a negated comparison so that NaN gives item 0 as well, along with zero and
    // negative values.
    if (nbItems == 0 || ! (value > 0.0f))
        return 0;

    // With 5 items, 0.5 gives trunc (2.5) = 2. A value of 1.0 gives 5, which the outer min brings
    // back to the last index, 4.
    const auto n = static_cast<float> (nbItems);
    return static_cast<int> (std::min (std::trunc (n * std::min (value, 1.0f)), n - 1.0f));
}

// The line each counted incident records, in the order of BlockConversion::Incident
// (kNbKinds: the incident records its line elsewhere).
constexpr AudioThreadLines::Kind kIncidentLines[BlockConversion::kNbIncidents] = {
    AudioThreadLines::kNotSetUp,
    AudioThreadLines::kNoDescriptions,
    AudioThreadLines::kNoParameterModel,
    AudioThreadLines::kBadSlot,
    AudioThreadLines::kNoOutputBus,
    AudioThreadLines::kUnsupportedChannelCount,
    AudioThreadLines::kParamInputOverflow,
    AudioThreadLines::kCreatePacketFailed,
    AudioThreadLines::kUnknownParam,
    AudioThreadLines::kParamNotConnected,
    AudioThreadLines::kUnreadableEvent,
    AudioThreadLines::kNbKinds, // kMidiInputOverflow: once per pass, see appendMidi
    AudioThreadLines::kNbKinds, // kSysExDropped: the same
    AudioThreadLines::kHostNoteOutOfRange,
    AudioThreadLines::kNbKinds, // kParamOutputQueueFull: the queues' own line
    AudioThreadLines::kEngineParamNotFound,
    AudioThreadLines::kMessageOutputOverflow,
    AudioThreadLines::kEngineNoteOutOfRange,
    AudioThreadLines::kNoInstrumentInSlot,
    AudioThreadLines::kMappingListsGrew,
    AudioThreadLines::kDataOutputBlobFailed,
};
} // namespace

BlockConversion::BlockWindow BlockConversion::BlockWindow::WholeBlock (
    const Steinberg::Vst::ProcessData& host) noexcept
{
    // A negative sample count becomes an empty window; cast straight to unsigned it would become a
    // huge one.
    BlockWindow window;
    window.mFrames = host.numSamples > 0 ? static_cast<std::uint32_t> (host.numSamples) : 0u;
    return window;
}

BlockConversion::BlockConversion()
{
    // All lists the audio thread fills get their memory here. keepChange compares size with
    // capacity before it appends, and spreadMappableChange checks whether a capacity moved, so
    // both rely on these reservations.
    mTransferIds.reserve (kTransferIdsCapacity);
    mMappedDestinations.reserve (kMappingListCapacity);
    mMappedBaseValues.reserve (kMappingListCapacity);
    mMappingScratch.reserve (kMappingListCapacity);
    for (auto& changes : mResolved)
        changes.reserve (EngineQueues::kParamInputArraySize);

    // kNoNote means that no note-on is waiting for its note-off on that key.
    for (auto& slotMap : mNoteMap)
        slotMap.fill (kNoNote);

    for (auto& incident : mIncidents)
        incident.store (0, std::memory_order_relaxed);
}

// Keeps plain pointers without taking ownership and without synchronisation: the three objects
// must outlive their use here, and no conversion may run while they are exchanged.
void BlockConversion::Bind (ProcessDataManager* queues, const PlugInsManager* plugIns,
                            MidiConfigManager* midiAssignments) noexcept
{
    mQueues = queues;
    mPlugIns = plugIns;
    mMidiAssignments = midiAssignments;
}

void BlockConversion::SetParamMappingMgr (ParamMappingMgr* manager) noexcept
{
    // Sequentially consistent on both sides: once the new pointer is stored and
    // no reader is counted, every later reader sees the new pointer, so the old
    // manager is no longer in use when this returns.
    mMappingMgr.store (manager, std::memory_order_seq_cst);
    // Waits until every MappingReadScope has ended, each of which may span one whole parameter
    // queue. A thread that holds such a scope must not call this, as it would wait for itself.
    while (mMappingReaders.load (std::memory_order_seq_cst) != 0)
        std::this_thread::yield();
}

BlockConversion::MappingReadScope::MappingReadScope (const BlockConversion& owner) noexcept
    : mOwner (owner)
{
    // The reader is counted before the pointer is loaded. In the other order SetParamMappingMgr
    // could see no reader and return while this scope still went on to use the old manager.
    mOwner.mMappingReaders.fetch_add (1, std::memory_order_seq_cst);
    mManager = mOwner.mMappingMgr.load (std::memory_order_seq_cst);
}

BlockConversion::MappingReadScope::~MappingReadScope()
{
    // The release pairs with the load in SetParamMappingMgr: whatever this scope did with the
    // manager has happened before the waiting thread sees the count drop.
    mOwner.mMappingReaders.fetch_sub (1, std::memory_order_release);
}

// Only the first output bus is looked at, and it must have exactly two channels with both buffers
// present; mono or surround outputs are refused.
bool BlockConversion::HasUsableOutput (const Steinberg::Vst::ProcessData& host) noexcept
{
    // The buffers are read as 32-bit samples: 64-bit buffers would be misread.
    if (host.numOutputs <= 0 || host.outputs == nullptr || host.symbolicSampleSize != Steinberg::Vst::kSample32)
        return false;

    const auto& bus = host.outputs[0];
    return bus.numChannels == 2 && bus.channelBuffers32 != nullptr && bus.channelBuffers32[0] != nullptr
        && bus.channelBuffers32[1] != nullptr;
}

bool BlockConversion::isWithin (std::int32_t sampleOffset, const BlockWindow& window) noexcept
{
    // Computed in 64 bits so that start plus length cannot overflow. With start 64 and 64 frames,
    // offsets 64 to 127 belong here and 128 to the next window. The first window also takes
    // earlier offsets and the last one later offsets, so a badly placed event is still delivered
    // once rather than lost.
    const auto start = static_cast<std::int64_t> (window.mStart);
    const auto end = start + static_cast<std::int64_t> (window.mFrames);
    return (window.mIsFirst || sampleOffset >= start) && (window.mIsLast || sampleOffset < end);
}

std::int32_t BlockConversion::getProcessorIdOfSlot (std::uint32_t slot) const
{
    // Gives -1 when no manager is bound or the slot lies past the manager's count.
    if (mPlugIns == nullptr || slot >= mPlugIns->GetSlotsCount())
        return -1;

    return mPlugIns->GetProcessorIdFromSlot (slot);
}

void BlockConversion::count (Incident incident, std::uint32_t id, double number) noexcept
{
    // The counter moves in every case, even when the kind's log category is off or the ring is
    // full; the line may be left out for either reason. kNbKinds in the table marks incidents
    // whose line is recorded by other code.
    mIncidents[incident].fetch_add (1, std::memory_order_relaxed);
    if (kIncidentLines[incident] != AudioThreadLines::kNbKinds)
        record (kIncidentLines[incident], id, number);
}

void BlockConversion::record (AudioThreadLines::Kind kind, std::uint32_t id, double number) noexcept
{
    // The ring belongs to the queues' manager, so without one the incident is still counted but
    // leaves no line.
    if (mQueues != nullptr)
        mQueues->GetAudioThreadLines().Record (kind, id, number);
}

void BlockConversion::countMidiOverflow (Incident incident) noexcept
{
    // One line per pass, as the host's events beyond the room are dropped together.
    mIncidents[incident].fetch_add (1, std::memory_order_relaxed);
    // Three dropped packets in one pass raise the counter by three and record one line.
    // SetUpQuorvelProcessData rearms the flag.
    if (! std::exchange (mMidiOverflowTold, true))
        record (AudioThreadLines::kMidiInputOverflow);
}

//==============================================================================
bool BlockConversion::SetUpQuorvelProcessData (const Steinberg::Vst::ProcessData& host, Processor::ProcessData& pd,
                                               std::uint32_t slot, PlugInHandler* handler,
                                               const BlockWindow& window) TF_NONBLOCKING
{
    // The tables have one row per slot of the heap; nothing past them is touched.
    if (slot >= EngineQueues::kNbQueueTables)
    {
        count (kBadSlot);
        return false;
    }

    pd.ClearEvents();
    mMidiOverflowTold = false;

    // Audio first, so that the engine never sees pointers of an earlier block.
    if (! setUpAudio (host, pd, window))
        return false;

    // Counted only: the conversion goes on, and it is the missing proxy or model tested below that
    // ends it.
    if (mQueues == nullptr || ! mQueues->IsSetUp())
        count (kNotSetUp);

    auto* proxy = mQueues != nullptr ? mQueues->GetInstrumentParamDescProxy() : nullptr;
    auto* model = mQueues != nullptr ? mQueues->GetParametersModifierProxy() : nullptr;

    if (proxy == nullptr)
    {
        count (kNoDescriptions);
        return false;
    }

    if (model == nullptr)
    {
        count (kNoParameterModel);
        return false;
    }

    // The zone is read once, so queued notes and host notes of the same pass are judged by the
    // same settings even if a parameter changes meanwhile.
    const auto zone = ReadSlotZone (slot);
    auto& queues = mQueues->GetQueues();
    pd.mDataInputs = queues.GetDataInputArray (slot);
    pd.mParamInputs = queues.GetParamInputArray (slot);
    pd.mMidiInputs = queues.GetMidiInputArray (slot);

    // The queues are drained at the start of a block only. What is queued while later windows
    // render waits for the next first window.
    if (window.mIsFirst)
        takeInputQueues (pd, slot, zone);

    // Queued parameters are already in the array here, so resolved changes take the room that is
    // left. The result is kept until the end because events must reach the engine even when a
    // parameter change was refused.
    const bool result = appendResolvedChanges (pd, slot, handler);
    takeEvents (host, pd, slot, zone, window);
    return result;
}

// Points the engine at the part of the host's buffers that this window covers. Only an unusable
// output returns false; an unusable input just means that the engine runs with no input channels.
bool BlockConversion::setUpAudio (const Steinberg::Vst::ProcessData& host, Processor::ProcessData& pd,
                                  const BlockWindow& window)
{
    pd.mFrameNumber = window.mFrames;

    if (! HasUsableOutput (host) || pd.mOutputs == nullptr)
    {
        // The engine must not run: it would otherwise write through whatever the
        // pointer lists held from an earlier block.
        if (host.numOutputs <= 0 || host.outputs == nullptr)
            count (kNoOutputBus);
        else
            count (kUnsupportedChannelCount, 0, host.outputs[0].numChannels);
        if (pd.mOutputs != nullptr)
            pd.mOutputs[0] = pd.mOutputs[1] = nullptr;
        pd.mOutputChannelNumber = 0;
        pd.mInputChannelNumber = 0;
        pd.mInputs = nullptr;
        return false;
    }

    const auto& output = host.outputs[0];
    pd.mOutputChannelNumber = 2;
    // The host's pointers address the whole block, so each is moved forward by the window's start:
    // a window that starts at 64 writes from sample 64 on.
    pd.mOutputs[0] = output.channelBuffers32[0] + window.mStart;
    pd.mOutputs[1] = output.channelBuffers32[1] + window.mStart;

    const auto noInput = [&pd]
    {
        pd.mInputChannelNumber = 0;
        pd.mInputs = nullptr;
    };

    if (host.numInputs <= 0 || host.inputs == nullptr || pd.mInputs == nullptr)
    {
        noInput();
        return true;
    }

    const auto& input = host.inputs[0];
    if (input.numChannels <= 0 || input.channelBuffers32 == nullptr || input.channelBuffers32[0] == nullptr)
    {
        noInput();
        return true;
    }

    // A wider input is not folded down: the incident is counted and the engine runs without input.
    if (input.numChannels > 2)
    {
        count (kUnsupportedChannelCount, 0, input.numChannels);
        noInput();
        return true;
    }

    // One channel is assumed first. The second is added only when the host declares it and gives a
    // buffer, so a stereo bus whose second pointer is null is treated as mono.
    pd.mInputs[0] = input.channelBuffers32[0] + window.mStart;
    pd.mInputChannelNumber = 1;
    if (input.numChannels == 2 && input.channelBuffers32[1] != nullptr)
    {
        pd.mInputs[1] = input.channelBuffers32[1] + window.mStart;
        pd.mInputChannelNumber = 2;
    }
    return true;
}

// Moves what other threads queued for this slot into the engine's arrays: messages, then
// parameters, then notes. Messages and parameters that find no room stay queued for a later block,
// while notes are all taken out and those beyond the array are dropped and counted by appendMidi.
void BlockConversion::takeInputQueues (Processor::ProcessData& pd, std::uint32_t slot, const SlotZone& zone)
{
    auto& queues = mQueues->GetQueues();
    EngineQueues::AudioAccess access (queues, slot);
    if (! access.IsGranted())
        return; // the slot is being flushed: its queued values go with it

    Processor::DataMessage message;
    // Room is tested before Pop: a message taken out of the queue with nowhere to store it would
    // be lost.
    while (pd.mDataInputNumber < EngineQueues::kDataInputArraySize
           && queues.CanStoreDataInput (slot, pd.mDataInputNumber) && queues.GetMessageInputQueue (slot).Pop (message))
        queues.StoreDataInput (slot, pd.mDataInputNumber++, message);

    auto& paramQueue = queues.GetParamInputQueue (slot);
    while (pd.mParamInputNumber < EngineQueues::kParamInputArraySize
           && paramQueue.Pop (pd.mParamInputs[pd.mParamInputNumber]))
        ++pd.mParamInputNumber;

    // Queued notes go through the same zone rules as host notes, so a key played from another
    // thread is transposed and ended alike.
    Processor::MIDIPacket note;
    while (queues.GetMidiInputQueue (slot).Pop (note))
        routeMidi (slot, pd, note, zone);
}

//==============================================================================
void BlockConversion::BeginBlockWindow (const Steinberg::Vst::ProcessData& host, const BlockWindow& window,
                                        std::uint32_t nbSlots) TF_NONBLOCKING
{
    // Must run before the window's slots are set up, since they only collect what is resolved
    // here. The slot count is limited to the tables, so a slot below mNbResolvedSlots is a valid
    // index into mResolved.
    mNbResolvedSlots = std::min (nbSlots, EngineQueues::kNbQueueTables);
    for (auto& changes : mResolved)
        changes.clear();
    mResolvedRefused.fill (false);

    if (host.inputParameterChanges == nullptr || mQueues == nullptr
        || mQueues->GetInstrumentParamDescProxy() == nullptr || mQueues->GetParametersModifierProxy() == nullptr)
        return;

    // The host's queues are walked once per window, not once per slot. That matters for relative
    // and take-over controllers, whose result depends on the value left by the previous point.
    const auto nbQueues = host.inputParameterChanges->getParameterCount();
    for (Steinberg::int32 i = 0; i < nbQueues; ++i)
    {
        auto* queue = host.inputParameterChanges->getParameterData (i);
        if (queue != nullptr && queue->getPointCount() > 0)
            resolveParameterQueue (*queue, window);
    }
}

// Decides where a parameter's change goes: mOwnSlot names the slot that applies it, and
// mHasTransfers tells whether copies for other slots are needed. It leaves those copies' ids in
// mTransferIds, which the caller reads afterwards, so no second route may be computed in between.
// False means that the parameter is unknown and nothing may be forwarded.
bool BlockConversion::routeQueue (QueueRoute& route)
{
    auto& proxy = *mQueues->GetInstrumentParamDescProxy();
    auto& model = *mQueues->GetParametersModifierProxy();

    // An id the host or an assignment names may belong to no parameter (a slot
    // emptied since): counted here, as GetDescriptor would log it, and every
    // slot's conversion reports the change as not forwarded.
    if (! proxy.IsKnownParamId (route.mTarget) || proxy.GetDescriptor (route.mTarget).Name().empty())
    {
        count (kUnknownParam);
        mResolvedRefused.fill (true);
        return false;
    }
    const auto& descriptor = proxy.GetDescriptor (route.mTarget);
    const auto targetSlot = ParamIdSpace::GetSlot (route.mTarget);

    // Each change is applied once: by the engine that receives it, or in slot 0
    // for a value no engine receives.
    if (isTransmittedToEngine (descriptor))
    {
        // The target slot must render in this window and still hold the processor the parameter
        // was bound to. Otherwise mOwnSlot stays as it was and the change is not counted as
        // refused: with two rendering slots, a parameter of slot 2 is simply passed over.
        if (targetSlot < mNbResolvedSlots && descriptor.mBinding.mProcessorId == getProcessorIdOfSlot (targetSlot))
        {
            // A negative engine id means that the parameter has no counterpart in the engine, so
            // only this slot's set-up reports failure.
            if (descriptor.mBinding.mEngineParamId < 0)
            {
                count (kParamNotConnected, route.mTarget);
                mResolvedRefused[targetSlot] = true;
            }
            else
            {
                route.mOwnSlot = targetSlot;
            }
        }
    }
    else
    {
        // keepChange will store such a value in the model and stop there, without a packet. Naming
        // a single slot keeps the store from being repeated.
        route.mOwnSlot = 0;
    }

    // A change of a slot-0 controller parameter is copied to the same parameter
    // of the other slots.
    if (targetSlot == 0 && mNbResolvedSlots > 1)
    {
        // The list may name slots that do not render, or slot 0 itself, so the route counts as
        // having transfers only when at least one id would really be used.
        model.GetSlotParamIdToTransferParamChanged (route.mTarget, mTransferIds);
        route.mHasTransfers = std::any_of (mTransferIds.begin(), mTransferIds.end(),
                                           [this] (std::uint32_t id)
                                           {
                                               const auto slot = ParamIdSpace::GetSlot (id);
                                               return slot != 0 && slot < mNbResolvedSlots;
                                           });
    }
    return true;
}

// Turns one host parameter queue into changes kept per slot. A controller helper is first replaced
// by the parameter assigned to it; then every readable point inside the window is scaled and
// handed to keepChange for its own slot, its copies and its mapped destinations.
void BlockConversion::resolveParameterQueue (Steinberg::Vst::IParamValueQueue& queue, const BlockWindow& window)
{
    auto& proxy = *mQueues->GetInstrumentParamDescProxy();
    auto& model = *mQueues->GetParametersModifierProxy();

    const auto paramId = static_cast<std::uint32_t> (queue.getParameterId());
    const auto firstHelper = proxy.GetFirstMIDICCHelperVstIndex (0);
    const bool isHelper = InstrumentParamDescProxy::IsMidiCCHelper (firstHelper, paramId);

    QueueRoute route;
    route.mTarget = paramId;
    int controller = 0;
    int channel = 0;
    float lower = 0.0f;
    float upper = 1.0f;
    bool relative = false;
    MidiTakeOver takeOver = MidiTakeOver::none;

    if (isHelper)
    {
        // Without the processor's assignments a helper drives nothing.
        if (mMidiAssignments == nullptr || ! mQueues->IsSetUp())
            return;

        // Undoes the helper numbering: an offset of 137 from the first helper is controller 7 (137
        // % 130) on channel index 1 (137 / 130).
        controller = static_cast<int> ((paramId - firstHelper) % kNbControllersPerChannel);
        channel = static_cast<int> ((paramId - firstHelper) / kNbControllersPerChannel);
        mMidiAssignments->GetMIDICCAssignment (controller, channel, route.mTarget, lower, upper, relative, takeOver,
                                               true);
        // No parameter is assigned to this controller, which is normal and not counted as an
        // incident.
        if (route.mTarget == ParamIdSpace::kInvalidParamId)
            return;
    }

    if (! routeQueue (route))
        return;

    const auto& targetDescriptor = proxy.GetDescriptor (route.mTarget);

    // A mappable's change also moves its destinations, in whichever slot they are.
    std::optional<MappingReadScope> mapping;
    if (targetDescriptor.mMappable)
    {
        // The scope stays open for all points of this queue, so the manager cannot be replaced
        // between two of them. It is dropped at once when there is no manager, so that has_value()
        // below also means that Get() is not null.
        mapping.emplace (*this);
        if (mapping->Get() == nullptr)
            mapping.reset();
    }

    // Nobody would receive the points, so they are not read, and the take-over state of a
    // controller is left as it was.
    if (route.mOwnSlot < 0 && ! route.mHasTransfers && ! mapping.has_value())
        return;

    const auto nbPoints = queue.getPointCount();
    for (Steinberg::int32 point = 0; point < nbPoints; ++point)
    {
        Steinberg::int32 offset = 0;
        Steinberg::Vst::ParamValue hostValue = 0.0;
        if (queue.getPoint (point, offset, hostValue) != Steinberg::kResultOk)
        {
            count (kUnreadableEvent);
            continue;
        }

        // Tested before any take-over rule runs. When a block is split, each point is thus handled
        // by one window only and moves the controller's state once.
        if (! isWithin (offset, window))
            continue;

        // Only finite values enter the plug-in; a normalised value stays in 0..1.
        if (! std::isfinite (hostValue))
        {
            count (kUnreadableEvent);
            continue;
        }
        const auto value = static_cast<float> (std::clamp (hostValue, 0.0, 1.0));
        float v = value;

        if (isHelper)
        {
            // The take-over rules keep state: each point goes through them once.
            v = lower + (upper - lower) * value;
            if (takeOver == MidiTakeOver::legacy_relative)
                mMidiAssignments->ApplyTakeOverMode (controller, channel, takeOver, v, v);

            if (relative)
            {
                // A relative controller sends steps around its centre: 65/127 moves the parameter
                // up by 1/127 of the range, 63/127 moves it down by as much, and 64/127 leaves it.
                // The step starts from the model's value, which keepChange has already updated for
                // the previous point.
                v = (value - kRelativeCentre) * (upper - lower) + model.GetFloatValue (route.mTarget);
                // An assignment may be inverted, with lower above upper, and std::clamp needs its
                // bounds in order.
                v = std::clamp (v, std::min (lower, upper), std::max (lower, upper));
            }
            else if (takeOver == MidiTakeOver::hook || takeOver == MidiTakeOver::scale)
            {
                float current = model.GetFloatValue (route.mTarget);
                // Not taken over yet: the parameter keeps its value, as on the controller side.
                if (! mMidiAssignments->ApplyTakeOverMode (controller, channel, takeOver, v, current))
                    continue;
                // The call may have changed current, so its result is what counts from here on,
                // not the raw controller position.
                v = current;
            }
        }

        // Engines count from the window's start: host offset 100 in a window that starts at 64
        // becomes 36.
        const auto chunkOffset = static_cast<std::int32_t> (offset - static_cast<std::int32_t> (window.mStart));

        // The own slot is served with the descriptor already at hand. Copies and destinations have
        // other ids, so keepChange looks theirs up.
        if (route.mOwnSlot >= 0)
            keepChange (static_cast<std::uint32_t> (route.mOwnSlot), route.mTarget, v, chunkOffset, &targetDescriptor);

        if (route.mHasTransfers)
            for (const auto transferId : mTransferIds)
                if (ParamIdSpace::GetSlot (transferId) != 0)
                    keepChange (ParamIdSpace::GetSlot (transferId), transferId, v, chunkOffset);

        if (mapping.has_value())
            spreadMappableChange (*mapping->Get(), route.mTarget, v, chunkOffset);
    }
}

void BlockConversion::spreadMappableChange (ParamMappingMgr& mapping, std::uint32_t mappableId, float value,
                                            std::int32_t sampleOffset)
{
    // Capacities are noted first because the mapping reader fills the lists itself. clear() keeps
    // the memory, so a capacity that differs afterwards shows that a list had to allocate on the
    // audio thread. The values are still used; the incident only tells that the reservation was
    // too small.
    const auto destinationsRoom = mMappedDestinations.capacity();
    const auto basesRoom = mMappedBaseValues.capacity();
    const auto scratchRoom = mMappingScratch.capacity();

    mMappedDestinations.clear();
    mMappedBaseValues.clear();
    mMappingScratch.clear();
    const auto& reader = mapping.GetAudioReader();
    // The base values must be in place before the destinations are asked for, as they are an
    // argument of that computation.
    reader.CopyBaseValueList (mMappedBaseValues);
    reader.GetAllDestinationsForMappable (mappableId, value, mMappedDestinations, mMappedBaseValues, mMappingScratch);

    if (mMappedDestinations.capacity() != destinationsRoom || mMappedBaseValues.capacity() != basesRoom
        || mMappingScratch.capacity() != scratchRoom)
        count (kMappingListsGrew);

    // Destinations may lie in other slots than the mappable, so the slot is taken from each
    // destination's own id.
    for (const auto& [destinationId, destinationValue] : mMappedDestinations)
        keepChange (ParamIdSpace::GetSlot (destinationId), destinationId, destinationValue, sampleOffset);
}

// Stores a change in the model and, when an engine is to hear of it, keeps it for that slot's
// set-up. A null descriptor means that it has to be looked up here. The kept entry holds a pointer
// to the descriptor, which must stay valid until appendResolvedChanges has used it.
void BlockConversion::keepChange (std::uint32_t slot, std::uint32_t paramId, float value, std::int32_t sampleOffset,
                                  const ParameterDescriptor* descriptor)
{
    // Only slots that render in this window take changes; one past them would
    // never be handed its packet.
    if (slot >= mNbResolvedSlots)
        return;

    // The model holds the value at once, so a later point of a relative
    // controller steps from it.
    mQueues->GetParametersModifierProxy()->SetVstValueFromAudioThread (paramId, value);

    if (descriptor == nullptr)
    {
        const auto& proxy = *mQueues->GetInstrumentParamDescProxy();
        if (! proxy.IsKnownParamId (paramId))
            return;
        descriptor = &proxy.GetDescriptor (paramId);
    }
    // The model already has the value; a parameter that no engine receives is finished here.
    if (! isTransmittedToEngine (*descriptor))
        return;

    auto& changes = mResolved[slot];
    // Appending stops at the reserved capacity, so push_back never reallocates on the audio
    // thread.
    if (changes.size() >= changes.capacity())
    {
        // More than the engine's array could take anyway.
        count (kParamInputOverflow, paramId);
        return;
    }
    // Entries keep their arrival order, which appendResolvedChanges passes on: for two changes of
    // one parameter the later one comes last.
    changes.push_back ({descriptor, paramId, value, sampleOffset});
}

// Makes engine packets from the changes resolved for this slot. A change that finds no room or
// cannot be turned into a packet is counted and skipped, and the rest go on. The result is false
// only when routeQueue refused a change for this slot, not for the skips in this loop.
bool BlockConversion::appendResolvedChanges (Processor::ProcessData& pd, std::uint32_t slot, PlugInHandler* handler)
{
    for (const auto& change : mResolved[slot])
    {
        if (pd.mParamInputs == nullptr || pd.mParamInputNumber >= EngineQueues::kParamInputArraySize)
        {
            count (kParamInputOverflow, change.mParamId);
            continue;
        }

        Processor::ParameterPacket packet;
        // The silent form: the audio thread never logs, failures are counted and
        // reported from the message thread.
        if (handler == nullptr
            || handler->MakeParameterPacket (*change.mDescriptor, change.mValue, packet) != PlugInHandler::PacketResult::kOk)
        {
            count (kCreatePacketFailed, change.mParamId);
            continue;
        }

        packet.mSampleOffset = change.mSampleOffset;
        pd.mParamInputs[pd.mParamInputNumber++] = packet;
    }
    // Emptied and rearmed together, so that a second set-up of the same slot neither repeats the
    // changes nor reports the refusal again.
    mResolved[slot].clear();
    return ! std::exchange (mResolvedRefused[slot], false);
}

//==============================================================================
void BlockConversion::takeEvents (const Steinberg::Vst::ProcessData& host, Processor::ProcessData& pd,
                                  std::uint32_t slot, const SlotZone& zone, const BlockWindow& window)
{
    // Reads the host's events for one slot: those outside the window are passed over, program
    // changes are answered towards the host, and the rest are converted, filtered by the selected
    // channel and appended. Each slot reads the list anew, because its zone may accept different
    // notes.
    if (host.inputEvents == nullptr)
        return;

    auto* model = mQueues->GetParametersModifierProxy();

    // 0 accepts every channel, and it also stands when the channel parameter cannot be read.
    std::uint32_t selectedChannel = 0;
    {
        // Read as an atomic: the message thread may store a new channel meanwhile.
        float value = 0.0f;
        if (model->GetInternalFloat (kMidiChannelParamId, value))
            selectedChannel = HostEventConversion::GetSelectedMidiChannel (value);
    }

    const auto nbEvents = host.inputEvents->getEventCount();
    for (Steinberg::int32 i = 0; i < nbEvents; ++i)
    {
        Steinberg::Vst::Event event{};
        if (host.inputEvents->getEvent (i, event) != Steinberg::kResultOk)
        {
            count (kUnreadableEvent);
            continue;
        }

        if (! isWithin (event.sampleOffset, window))
            continue;

        // Moved to the window's own time before the conversion, so that the packet made from the
        // event carries the engine's offset.
        event.sampleOffset -= static_cast<std::int32_t> (window.mStart);

        std::uint8_t program = 0;
        // Handled before the channel filter, so a program change is reported whatever channel is
        // selected.
        if (HostEventConversion::ReadProgramChange (event, program))
        {
            reportProgramChange (program);
            continue;
        }

        Processor::MIDIPacket packet;
        const auto converted = HostEventConversion::SteinbergToQuorvelMIDIPacket (event, packet);
        recordConversion (event, converted);
        if (converted == HostEventConversion::Result::badNoteNumber)
            count (kHostNoteOutOfRange);
        if (converted != HostEventConversion::Result::converted)
            continue;

        // The status byte holds channels 0 to 15 while the selection counts from 1: with channel 3
        // selected, status 0x92 passes and 0x90 does not.
        const std::uint32_t packetChannel = packet.mStatus & 0x0Fu;
        // Recorded before the filter, so the log also shows the channel of an event that is then
        // dropped.
        record (AudioThreadLines::kNoteChannel, packetChannel, selectedChannel);
        if (selectedChannel != 0 && selectedChannel != packetChannel + 1)
            continue;

        // SysEx takes several packets and has no key, so it goes around the zone and the note map
        // and reaches the slot unchanged.
        if (packet.mStatus == Processor::kSysExStatus)
            appendSysEx (pd, packet, event.data.bytes);
        else
            routeMidi (slot, pd, packet, zone);
    }
}

void BlockConversion::recordConversion (const Steinberg::Vst::Event& event,
                                        HostEventConversion::Result converted) noexcept
{
    using Steinberg::Vst::Event;
    const auto line = HostEventConversion::GetConversionLine (event, converted);
    // kNbKinds means that this event and result have no line of their own.
    if (line == AudioThreadLines::kNbKinds)
        return;

    if (event.type == Event::kNoteOnEvent)
        record (line, static_cast<std::uint32_t> (event.noteOn.pitch), event.noteOn.velocity);
    else if (event.type == Event::kNoteOffEvent)
        record (line, static_cast<std::uint32_t> (event.noteOff.pitch), event.noteOff.velocity);
    else
        record (line, 0, static_cast<double> (event.type));
}

void BlockConversion::reportProgramChange (std::uint8_t program)
{
    auto* model = mQueues->GetParametersModifierProxy();
    std::uint32_t programChangeId = 0;
    if (! model->GetReservedParamId (VSTParamIds::kProgramChange, programChangeId, 0))
        return;

    // The model is set to -1, outside the 0..1 of a normalised value and so equal to no program,
    // while the packet for the host carries the real number.
    model->SetVstValueFromAudioThread (programChangeId, -1.0f);

    Processor::ParameterPacket packet;
    packet.mParamId = programChangeId;
    packet.mSampleOffset = 0;
    // Normalises the program: 0 gives 0 and 64 gives about 0.504.
    packet.mValue = static_cast<float> (program) * (1.0f / 127.0f);
    if (! mQueues->AddParameterPacketOnOutputQueue (packet, 0))
        count (kParamOutputQueueFull);
}

// Entry for a single packet that does not come from the host's event list. The zone is read again
// on every call, and the packet is appended to what pd already holds.
void BlockConversion::ProcessMidiEventInSlots (std::uint32_t slot, Processor::ProcessData& pd,
                                               const Processor::MIDIPacket& packet)
{
    if (slot >= EngineQueues::kNbQueueTables)
    {
        count (kBadSlot);
        return;
    }

    routeMidi (slot, pd, packet, ReadSlotZone (slot));
}

void BlockConversion::routeMidi (std::uint32_t slot, Processor::ProcessData& pd, const Processor::MIDIPacket& packet,
                                 const SlotZone& zone)
{
    // Zones exist for slots 1 and 2 only; any other slot gets the packet as it is.
    if (slot != 1 && slot != 2)
    {
        appendMidi (pd, packet);
        return;
    }

    auto* proxy = mQueues != nullptr ? mQueues->GetInstrumentParamDescProxy() : nullptr;
    if (proxy == nullptr)
    {
        // Shares the counter of kNoDescriptions but records its own line, so count() with its
        // fixed table is not used here.
        mIncidents[kNoDescriptions].fetch_add (1, std::memory_order_relaxed);
        record (AudioThreadLines::kNoDescriptionsForMidi);
        return;
    }

    if (! proxy->HasInstrumentInSlot (slot))
    {
        count (kNoInstrumentInSlot, 0, slot);
        return;
    }

    const int note = packet.mData1;
    // Must come before the note indexes mNoteMap: the data byte could be up to 255, while keys end
    // at 127.
    if (note > HostEventConversion::kMaxMidiDataValue)
    {
        count (kHostNoteOutOfRange);
        return;
    }

    const std::uint8_t status = packet.mStatus & 0xF0;
    const std::uint8_t channel = packet.mStatus & 0x0F;
    auto& stored = mNoteMap[slot][static_cast<std::size_t> (note)];

    // Works on a copy, so the caller's packet keeps its original key.
    Processor::MIDIPacket out = packet;
    out.mSize = 3;
    out.mData3 = 0;

    // By MIDI convention a note-on with velocity 0 is a note-off, so it is left to the last
    // branch.
    if (status == HostEventConversion::kNoteOnStatus && packet.mData2 != 0)
    {
        // A key outside the zone leaves the map alone. If the zone was narrowed while the key
        // sounded, its entry is still there for the note-off.
        if (note < zone.mLowNote || note > zone.mHighNote)
            return;
        // 0 accepts every channel; otherwise the zone counts channels from 1 and the status byte
        // from 0.
        if (zone.mChannel != 0 && zone.mChannel != static_cast<std::uint32_t> (channel) + 1)
            return;

        // Key 120 with a transpose of 12 would give 132, which MIDI cannot express. No note is
        // sent and the entry is cleared, so the key's note-off is dropped too.
        const int played = note + zone.mTranspose;
        if (played < 0 || played > HostEventConversion::kMaxMidiDataValue)
        {
            stored = kNoNote;
            return;
        }

        // Remembers the transposed note under the key that was pressed. Key 60 with a transpose of
        // 12 stores 72, and its note-off goes out as 72 even if the transpose is 0 by then.
        stored = static_cast<std::uint8_t> (played);
        out.mStatus = static_cast<std::uint8_t> (HostEventConversion::kNoteOnStatus | channel);
        out.mData1 = static_cast<std::uint8_t> (played);
    }
    else if (status == HostEventConversion::kPolyPressureStatus)
    {
        // Pressure follows the note that is sounding; the note stays on.
        const int played = stored != kNoNote ? static_cast<int> (stored) : note + zone.mTranspose;
        if (played < 0 || played > HostEventConversion::kMaxMidiDataValue)
            return;
        out.mData1 = static_cast<std::uint8_t> (played);
    }
    else if (status == HostEventConversion::kNoteOffStatus || status == HostEventConversion::kNoteOnStatus)
    {
        // The note-off ends the note its note-on started, even when the zone
        // settings changed in between; without a note-on there is nothing to end.
        if (stored == kNoNote)
            return;

        // Also turns a note-on with velocity 0 into a plain note-off status, on the channel of the
        // incoming message.
        out.mStatus = static_cast<std::uint8_t> (HostEventConversion::kNoteOffStatus | channel);
        out.mData1 = stored;
        // Cleared once used, so a second note-off for the same key is dropped.
        stored = kNoNote;
    }

    // Messages other than notes and key pressure arrive here with status and data unchanged: the
    // zone's range, channel and transpose do not apply to them.
    appendMidi (pd, out);
}

bool BlockConversion::appendMidi (Processor::ProcessData& pd, const Processor::MIDIPacket& packet) noexcept
{
    // The array has a fixed size and never grows: a packet beyond it is dropped and counted, and
    // those already stored stay.
    if (pd.mMidiInputs == nullptr || pd.mMidiInputNumber >= EngineQueues::kMidiInputArraySize)
    {
        countMidiOverflow (kMidiInputOverflow);
        return false;
    }

    pd.mMidiInputs[pd.mMidiInputNumber++] = packet;
    return true;
}

bool BlockConversion::appendSysEx (Processor::ProcessData& pd, const Processor::MIDIPacket& status,
                                   const std::uint8_t* bytes) noexcept
{
    // The packets of one SysEx message belong together, so either all of them fit or none is
    // written; a lone first packet would make the reader take unrelated packets for its address.
    if (pd.mMidiInputs == nullptr
        || pd.mMidiInputNumber + Processor::kSysExPacketCount > EngineQueues::kMidiInputArraySize)
    {
        countMidiOverflow (kSysExDropped);
        return false;
    }

    auto* packets = pd.mMidiInputs + pd.mMidiInputNumber;
    Processor::MakeSysExPackets (bytes, status.mSize, status.mSampleOffset, packets[0], packets[1], packets[2]);
    pd.mMidiInputNumber += Processor::kSysExPacketCount;
    return true;
}

// Reads the key range, channel and transpose of slot 1 or 2 from the model. Other slots, or a
// missing model, get the default zone, and a parameter that does not exist leaves its field at the
// default.
BlockConversion::SlotZone BlockConversion::ReadSlotZone (std::uint32_t slot) const
{
    SlotZone zone;
    if ((slot != 1 && slot != 2) || mQueues == nullptr)
        return zone;

    auto* model = mQueues->GetParametersModifierProxy();
    if (model == nullptr)
        return zone;

    using OptionalParamIds::Optional;
    const bool first = slot == 1;
    const Optional low = first ? OptionalParamIds::kSlot1LowNote : OptionalParamIds::kSlot2LowNote;
    const Optional high = first ? OptionalParamIds::kSlot1HighNote : OptionalParamIds::kSlot2HighNote;
    const Optional channel = first ? OptionalParamIds::kSlot1MidiChannel : OptionalParamIds::kSlot2MidiChannel;
    const Optional transpose = first ? OptionalParamIds::kSlot1Transpose : OptionalParamIds::kSlot2Transpose;
    const Optional octave = first ? OptionalParamIds::kSlot1TransposeOctave : OptionalParamIds::kSlot2TransposeOctave;

    // k: the item index; centred: k less the middle item, so the middle means 0.
    const auto read = [model] (Optional which, int& k, int& centred)
    {
        // Returns false without touching k or centred when the parameter is missing; the caller
        // must then leave the zone's field as it is.
        std::uint32_t id = 0;
        if (! model->GetOptionalParamId (which, id, 0))
            return false;

        const auto nbItems = model->GetDescriptor (id).Items().size();
        k = itemIndex (nbItems, model->GetFloatValue (id));
        // With 25 items the middle index is 12: a value of 0.5 gives k = 12 and centred = 0, and
        // the top value gives k = 24 and centred = 12.
        centred = nbItems >= 1 ? k - static_cast<int> ((nbItems - 1) / 2) : 0;
        return true;
    };

    int k = 0;
    int centred = 0;
    if (read (low, k, centred))
        zone.mLowNote = k;
    if (read (high, k, centred))
        zone.mHighNote = k;
    if (read (channel, k, centred))
        zone.mChannel = static_cast<std::uint32_t> (k);
    // Semitones and octaves add up: +2 semitones and -1 octave give 2 - 12 = -10.
    if (read (transpose, k, centred))
        zone.mTranspose += centred;
    if (read (octave, k, centred))
        zone.mTranspose += 12 * centred;
    return zone;
}

//==============================================================================
bool BlockConversion::TearDownQuorvelProcessData (Processor::ProcessData& pd, std::uint32_t slot,
                                                  PlugInHandler* handler) TF_NONBLOCKING
{
    // To be called after the engine has run and before pd is set up again, as it reads both the
    // engine's outputs and the MIDI inputs that were given to it. Failures are counted, and the
    // result is true in all cases.
    if (slot >= EngineQueues::kNbQueueTables)
    {
        count (kBadSlot);
        return true;
    }

    if (mQueues == nullptr || mQueues->GetInstrumentParamDescProxy() == nullptr
        || mQueues->GetParametersModifierProxy() == nullptr)
    {
        // Without descriptions the engine's ids cannot be translated. The outputs are discarded,
        // so that they are not taken for new ones after the next run.
        pd.mDataOutputNumber = 0;
        pd.mParamOutputNumber = 0;
        return true;
    }

    forwardDataOutputs (pd, slot);
    forwardParamOutputs (pd, slot, handler);
    reportPlayedNotes (pd, slot);
    return true;
}

// Copies the engine's messages into the slot's output queue, with the engine's parameter id
// replaced by the plug-in's. A message with an unknown id is counted and skipped, and the others
// go on.
void BlockConversion::forwardDataOutputs (Processor::ProcessData& pd, std::uint32_t slot)
{
    const auto& proxy = *mQueues->GetInstrumentParamDescProxy();
    const std::uint32_t nbMessages = pd.mDataOutputs != nullptr ? pd.mDataOutputNumber : 0;
    auto& queues = mQueues->GetQueues();
    auto& outputQueue = queues.GetMessageOutputQueue (slot);

    for (std::uint32_t i = 0; i < nbMessages; ++i)
    {
        const auto& message = pd.mDataOutputs[i];
        std::uint32_t paramId = 0;
        if (! proxy.GetParamIdFromProcessorParamIdInSlot (slot, message.mParamId, paramId))
        {
            count (kEngineParamNotFound, message.mParamId);
            continue;
        }

        // A size without bytes cannot be copied. A message of size 0 is valid and travels without
        // a blob.
        if (message.mSize != 0 && message.mData == nullptr)
            continue;

        // The bytes must outlive the engine's buffer. The audio thread is the
        // queue's only producer, so room seen here is still there at the push
        // and a taken blob is never left without an owner.
        if (outputQueue.GetSize() >= EngineQueues::MessageOutputQueue::GetCapacity())
        {
            count (kMessageOutputOverflow);
            // Stops rather than skips: the rest of this run's messages are dropped with it, and
            // the overflow is counted once.
            break;
        }

        const auto size = static_cast<std::size_t> (message.mSize);
        Processor::DataMessage copy;
        copy.mParamId = paramId;
        copy.mSize = message.mSize;
        if (size != 0)
        {
            copy.mData = queues.TakeDataOutputBlob (slot, size);
            if (copy.mData == nullptr)
            {
                count (kDataOutputBlobFailed);
                continue;
            }
            std::memcpy (copy.mData, message.mData, size);
        }
        outputQueue.Push (copy);
    }

    pd.mDataOutputNumber = 0;
}

// Brings the engine's parameter values back to the model and queues those that changed for the
// host. When the queue fills up, the slot stops forwarding until the queue has been emptied
// completely, so a stalled pump gives one incident and not one in every block.
void BlockConversion::forwardParamOutputs (Processor::ProcessData& pd, std::uint32_t slot, PlugInHandler* handler)
{
    auto& queues = mQueues->GetQueues();
    if (mParamOutputFull[slot] && queues.GetParamOutputQueue (slot).IsEmpty())
        mParamOutputFull[slot] = false; // the pump has caught up

    const std::uint32_t nbPackets = pd.mParamOutputs != nullptr ? pd.mParamOutputNumber : 0;
    // Reset before the early return below, so that packets skipped while the queue is full are not
    // seen again.
    pd.mParamOutputNumber = 0;
    if (mParamOutputFull[slot])
        return;

    const auto& proxy = *mQueues->GetInstrumentParamDescProxy();
    auto& model = *mQueues->GetParametersModifierProxy();

    for (std::uint32_t i = 0; i < nbPackets; ++i)
    {
        const auto& packet = pd.mParamOutputs[i];
        std::uint32_t paramId = 0;
        if (! proxy.GetParamIdFromProcessorParamIdInSlot (slot, packet.mParamId, paramId))
        {
            count (kEngineParamNotFound, packet.mParamId);
            continue;
        }

        const auto& descriptor = proxy.GetDescriptor (paramId);
        // Starts as the engine's raw value, which is what remains in use when there is no handler.
        float value = packet.mValue;
        if (handler != nullptr)
            handler->TryScaleIProcessorValueToParam (descriptor, packet.mValue, value);

        if (! ParamIdSpace::IsInternal (paramId))
        {
            // An unchanged value is not sent on, so an engine that echoes what it was just given
            // causes no traffic towards the host.
            if (value == model.GetVstParameterValue (paramId))
                continue;
            model.SetVstValueFromAudioThread (paramId, value);
        }
        else
        {
            // Internal parameters are read and written through their own accessors; one that
            // cannot be read is skipped.
            float current = 0.0f;
            if (! model.GetInternalFloat (paramId, current))
                continue;
            if (value == current)
                continue;
            model.SetInternalFloatFromAudioThread (paramId, value);
        }

        Processor::ParameterPacket out;
        out.mParamId = paramId;
        out.mSampleOffset = packet.mSampleOffset;
        out.mValue = value;
        if (! mQueues->AddParameterPacketOnOutputQueue (out, slot))
        {
            count (kParamOutputQueueFull);
            mParamOutputFull[slot] = true;
            return;
        }
    }
}

// Shows the played keys as keyboard parameters, one per note from firstNote on. Events are first
// reduced to one state per key, so a key struck and released within the same run is reported once,
// with its last state.
void BlockConversion::reportPlayedNotes (const Processor::ProcessData& pd, std::uint32_t slot)
{
    auto& model = *mQueues->GetParametersModifierProxy();
    std::uint32_t firstNote = 0;
    if (! model.GetOptionalParamId (OptionalParamIds::kKeyboardNote, firstNote, slot))
        return;

    std::uint32_t firstNoteOfSlot0 = 0;
    const bool mirrorToSlot0 = slot != 0 && model.GetOptionalParamId (OptionalParamIds::kKeyboardNote, firstNoteOfSlot0, 0);

    // A reset packet has no parameter id, which the sending loop below takes to mean that the key
    // was not touched.
    for (auto& state : mNoteStates)
        state = Processor::ParameterPacket();

    const auto collect = [this, firstNote] (const Processor::MIDIPacket* packets, std::uint32_t nbPackets)
    {
        for (std::uint32_t i = 0; i < nbPackets; ++i)
        {
            const auto& packet = packets[i];
            if (packet.mStatus == Processor::kSysExStatus)
            {
                // The two address packets that follow carry no note.
                i += Processor::kSysExPacketCount - 1;
                continue;
            }

            const std::uint8_t status = packet.mStatus & 0xF0;
            if (status != HostEventConversion::kNoteOnStatus && status != HostEventConversion::kNoteOffStatus)
                continue;

            if (packet.mData1 > HostEventConversion::kMaxMidiDataValue)
            {
                count (kEngineNoteOutOfRange, 0, packet.mData1);
                continue;
            }

            auto& state = mNoteStates[packet.mData1];
            state.mParamId = firstNote + packet.mData1;
            state.mSampleOffset = 0;
            // The velocity becomes the parameter's value: 64 gives about 0.504, and a note-off or
            // velocity 0 gives 0.
            state.mValue = (status == HostEventConversion::kNoteOnStatus && packet.mData2 != 0) ? static_cast<float> (packet.mData2) / 127.0f
                                                                                                : 0.0f;
        }
    };

    if (pd.mMidiOutputs != nullptr)
        collect (pd.mMidiOutputs, pd.mMidiOutputNumber);
    // Inputs are collected after outputs, so for a key present in both the input decides. They are
    // the packets the engine received, with notes already transposed by the zone.
    if (pd.mMidiInputs != nullptr)
        collect (pd.mMidiInputs, std::min<std::uint32_t> (pd.mMidiInputNumber, EngineQueues::kMidiInputArraySize));

    // Every slot that plays a key tells slot 0's keyboard too, so a layered note
    // is shown (and reaches an NKS host) once from each slot that plays it.
    for (std::uint32_t note = 0; note < kNbNotes; ++note)
    {
        // Taken by value, because the id is changed below for slot 0's keyboard.
        auto packet = mNoteStates[note];
        if (packet.mParamId == Processor::kNoParamId)
            continue;

        if (! mQueues->AddParameterPacketOnOutputQueue (packet, slot))
            count (kParamOutputQueueFull);

        if (mirrorToSlot0)
        {
            // Only the id belongs to slot 0: the packet still goes through this slot's own output
            // queue.
            packet.mParamId = firstNoteOfSlot0 + note;
            if (! mQueues->AddParameterPacketOnOutputQueue (packet, slot))
                count (kParamOutputQueueFull);
        }
    }
}

//==============================================================================
void BlockConversion::ReportIncidents()
{
    // Starts a new counting period, so GetIncidentCount tells what happened since this call. The
    // recorded lines do not depend on the counters and are written next, which is work for the
    // message thread.
    for (auto& incident : mIncidents)
        incident.store (0, std::memory_order_relaxed);

    if (mQueues != nullptr)
        mQueues->WriteAudioThreadLines();
}

std::uint32_t BlockConversion::GetIncidentCount (Incident incident) const noexcept
{
    // The enum's end marker and anything past it give 0 instead of reading beyond the array.
    return incident < kNbIncidents ? mIncidents[incident].load (std::memory_order_relaxed) : 0u;
}

} // namespace WrapperLib
} // namespace Quorvel
