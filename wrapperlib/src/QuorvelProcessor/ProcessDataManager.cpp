/*
 * Moves parameter values, data blobs and notes between the message thread and the engines through
 * one set of queues per slot, and runs a timer that carries engine output back to the controller.
 * Inbound messages are checked against the parameter's descriptor, then become a parameter packet,
 * a copied blob or a MIDI note on an input queue. Outbound items wait on output queues until a
 * timer tick hands them to the host object given to SetUp, so nothing reaches the controller
 * before that call. Each tick also writes the lines the audio thread recorded, and ends a slot's
 * turn by reading listened-to values back from its engine.
 */
#include "QuorvelProcessor/ProcessDataManager.h"

#include "CLog.h"
#include "Params/OptionalParamIds.h"
#include "Params/ParamIdSpace.h"
#include "Params/SBindingInfo.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <stdexcept>

namespace Quorvel
{
namespace WrapperLib
{
namespace
{
constexpr std::uint32_t kNbKeyboardNotes = 128;
// Both status bytes have a zero low nibble, so the notes go out on the first MIDI channel.
constexpr std::uint8_t kNoteOn = 0x90;
constexpr std::uint8_t kNoteOff = 0x80;
} // namespace

ProcessDataManager::ProcessDataManager()
{
    // Ticks can arrive before SetUp has given a host; timerCallback then writes the audio thread's
    // lines and returns at its null check.
    startTimer (kTimerPeriodMs);
}

ProcessDataManager::~ProcessDataManager()
{
    logger().buildLog ("exit", eLogDebug, "In : ", QUORVEL_HERE, "~ProcessDataManager");
    // Stopped before the members are destroyed, because a tick uses the queues and the recorded
    // lines.
    stopTimer();
    // mQueues releases the blobs still held when it goes.
    logger().buildLog ("exit", eLogDebug, "Out : ", QUORVEL_HERE, "~ProcessDataManager");
}

void ProcessDataManager::SetUp (IEngineHost* host)
{
    // A second call is logged but still takes effect: the new host replaces the old one.
    if (mHost != nullptr)
        logger().buildLog ("internal", eLogError, "second call to this function processDataManager::SetUp should not happen");

    mHost = host;
    // Set after mHost and with release order, so a thread that reads true with acquire order also
    // sees the host pointer.
    mIsSetUp.exchange (host != nullptr, std::memory_order_acq_rel);
}

// Null until SetUp has given a host, so callers check the result before use.
InstrumentParamDescProxy* ProcessDataManager::GetInstrumentParamDescProxy()
{
    return mHost != nullptr ? &mHost->GetParametersModifier().GetInstrumentParamDescProxy() : nullptr;
}

IParametersModifier* ProcessDataManager::GetParametersModifierProxy()
{
    return mHost != nullptr ? &mHost->GetParametersModifier() : nullptr;
}

//==============================================================================
bool ProcessDataManager::AddParameterPacketOnOutputQueue (const Processor::ParameterPacket& packet,
                                                          std::uint32_t slot) noexcept
{
    if (slot >= EngineQueues::kNbQueueTables)
        return false;

    if (mQueues.GetParamOutputQueue (slot).Push (packet))
        return true;

    // The caller may be the audio thread, which must not log: the loss is recorded here and
    // written by WriteAudioThreadLines on a later tick.
    mAudioLines.Record (AudioThreadLines::kParamOutputQueueFull);
    return false;
}

// On false nothing was queued and the blob in message.mData has not been released here. Unlike a
// lost parameter packet, a lost message leaves no recorded line.
bool ProcessDataManager::AddDataMessageOnOutputQueue (const Processor::DataMessage& message, std::uint32_t slot) noexcept
{
    return slot < EngineQueues::kNbQueueTables && mQueues.GetMessageOutputQueue (slot).Push (message);
}

// Uses a queue apart from the one AddParameterPacketOnOutputQueue fills, so the message thread and
// the audio thread do not push to the same one. This side may log directly. An out of range slot
// gives the same line as a full queue.
bool ProcessDataManager::AddParameterPacketFromMessageThread (const Processor::ParameterPacket& packet,
                                                              std::uint32_t slot)
{
    if (slot < EngineQueues::kNbQueueTables && mQueues.GetMessageThreadParamOutputQueue (slot).Push (packet))
        return true;

    logger().buildLog ("parameters", eLogError, "No more space available in the parameter output queue");
    return false;
}

//==============================================================================
bool ProcessDataManager::PushParamDataFromProcessorNotify (std::uint32_t paramId, const void* data, std::size_t size,
                                                           const PlugInsManager& manager)
{
    if (! IsSetUp())
        logger().buildLog ("message", eLogError, "you need to call setup first to use the base processor ptr");

    auto* proxy = GetInstrumentParamDescProxy();
    std::uint32_t slot = 0;
    // The slot is derived from the parameter id, and a failed lookup ends the call before any
    // descriptor is read.
    if (proxy == nullptr || ! proxy->GetSlotIdFromParamId (paramId, slot))
    {
        logger().buildLog ("internal", eLogError, "out of range param id ", paramId, QUORVEL_VAR (slot));
        return false;
    }

    const auto& descriptor = proxy->GetDescriptor (paramId);
    // GetDescriptor returns a reference, so an empty name is what marks an id without a
    // descriptor.
    if (descriptor.Name().empty())
    {
        logger().buildLog ("internal", eLogError,
                           "message could not be delivered because descriptor does not exist for param ", descriptor.Name());
        return false;
    }

    if (! descriptor.HasFlags (ParameterDescriptor::kFlagTransmittedToProcessor))
    {
        logger().buildLog ("internal", eLogWarning, "this message should not be transmitted to the processor for param ",
                           descriptor.Name());
        return false;
    }

    const bool toEngine = descriptor.mBinding.mTransmitToEngine
        && descriptor.mBinding.mProcessorParamName != SBindingInfo::DONT_TRANSMIT_TO_ENGINE;
    if (! toEngine)
    {
        // A parameter that is not bound to an engine can still be a key of the on-screen keyboard.
        // True is returned even when it is not: the message counts as dealt with and is only
        // logged.
        if (! pushKeyboardNote (paramId, data, size, slot))
            logger().buildLog ("internal", eLogInfo, "this message is not handled yet for param ", descriptor.Name());
        return true;
    }

    // Floats and blobs take different queues and different size rules. A float must be exactly 4
    // bytes, while a blob may be shorter than the declared size but not longer; size 0 with null
    // data passes as an empty blob.
    const bool isFloat = descriptor.mData.GetType() == kType_Float;

    // A float is read as exactly four bytes: anything else would read past the sender's buffer.
    if (size > descriptor.mData.GetDataSize() || (isFloat && (size != sizeof (float) || data == nullptr))
        || (size != 0 && data == nullptr))
    {
        logger().buildLog ("internal", eLogError, "message and data size are not coherent for param ", descriptor.Name());
        return false;
    }

    if (slot >= EngineQueues::kNbQueueTables)
    {
        logger().buildLog ("process", eLogError, "Slot id not defined ", slot);
        return false;
    }

    if (isFloat)
    {
        float value = 0.0f;
        // Copied bytewise because the sender's buffer has no guaranteed alignment for a float.
        std::memcpy (&value, data, sizeof (float));

        Processor::ParameterPacket packet;
        if (! manager.CreateParameterPacket (slot, descriptor, value, packet))
        {
            logger().buildLog ("message", eLogError, "PushParamDataFromProcessorNotify",
                               " CreateParamPacket failed for param ", descriptor.Name());
            return false;
        }

        logger().buildLog ("message", eLogDebug, " Push on param queue ", descriptor.Name(), " = ", packet.mValue);
        if (! mQueues.GetParamInputQueue (slot).Push (packet))
        {
            logger().buildLog ("message", eLogError, "PushParamDataFromProcessorNotify",
                               " Push failed in mParamInputQueue for param ", descriptor.Name());
            return false;
        }
        return true;
    }

    Processor::DataMessage message;
    // The engine's own parameter id, not the paramId of the call. Items on the output queues
    // differ: their ids are passed to the controller unchanged.
    message.mParamId = static_cast<std::uint32_t> (descriptor.mBinding.mEngineParamId);
    message.mSize = size;
    // The message outlives this call, so it needs its own copy of the sender's bytes. A successful
    // push hands that copy over with the message.
    message.mData = EngineQueues::RTAlloc (size);
    if (size != 0)
        std::memcpy (message.mData, data, size);

    logger().buildLog ("message", eLogDebug, " Push on message queue ", descriptor.Name(), " : data ");
    if (! mQueues.GetMessageInputQueue (slot).Push (message))
    {
        // No consumer will see the message, so the copy has to be freed here.
        EngineQueues::RTFree (message.mData);
        logger().buildLog ("message", eLogError, "PushParamDataFromProcessorNotify",
                           " Push failed in mMessageInputQueue for param ", descriptor.Name());
        return false;
    }
    return true;
}

bool ProcessDataManager::pushKeyboardNote (std::uint32_t paramId, const void* data, std::size_t size, std::uint32_t slot)
{
    auto* model = GetParametersModifierProxy();
    std::uint32_t firstNoteId = 0;
    if (model == nullptr || ! model->GetOptionalParamId (OptionalParamIds::kKeyboardNote, firstNoteId, slot))
        return false;

    if (paramId < firstNoteId || paramId >= firstNoteId + kNbKeyboardNotes)
        return false;

    float value = 0.0f;
    // Missing or short data leaves the value at 0, which ends up as a note-off.
    if (data != nullptr && size >= sizeof (float))
        std::memcpy (&value, data, sizeof (float));

    // Kept within 0..1 so that the velocity stays a MIDI data byte.
    value = std::isfinite (value) ? std::clamp (value, 0.0f, 1.0f) : 0.0f;
    const auto velocity = static_cast<std::uint32_t> (std::trunc (value * 127.0f));
    const auto note = paramId - firstNoteId;

    Processor::MIDIPacket packet;
    // Decided on the truncated velocity, not on the value: 0.005 * 127 is 0.635, which truncates
    // to 0 and sends a note-off.
    packet.mStatus = (velocity & 0xFFu) != 0 ? kNoteOn : kNoteOff;
    packet.mData1 = static_cast<std::uint8_t> (note & 0x7Fu);
    packet.mData2 = static_cast<std::uint8_t> (velocity & 0x7Fu);
    packet.mSampleOffset = 0;
    packet.mSize = 3;

    // A note played on slot 0's keyboard reaches every slot; a full queue drops it.
    if (slot == 0)
    {
        for (std::uint32_t target = 0; target < EngineQueues::kNbQueueTables; ++target)
            mQueues.GetMidiInputQueue (target).Push (packet);
    }
    else
    {
        mQueues.GetMidiInputQueue (slot).Push (packet);
    }

    return true;
}

void ProcessDataManager::FlushSlotHeapMembers (std::uint32_t slot)
{
    if (slot >= EngineQueues::kNbQueueTables)
        return;

    mQueues.FlushSlot (slot);
}

//==============================================================================
void ProcessDataManager::timerCallback()
{
    if (! IsSetUp())
        logger().buildLog ("message", eLogError, "you need to call setup first");

    logger().buildLog ("message", eLogDebug, "run ProcessDataManager::timerCallback");
    // Done before the host check, so recorded lines are written even while no host is set.
    WriteAudioThreadLines();

    if (mHost == nullptr)
        return;

    mHost->OnDataPumpTick();

    auto& model = mHost->GetParametersModifier();
    std::uint32_t synchroId = 0;
    if (IsSetUp() && mHost->IsConnectedToController()
        && model.GetOptionalParamId (OptionalParamIds::kStateSynchronisation, synchroId, 0))
    {
        const auto state = mHost->GetSynchroState();
        if (state == IParametersModifier::kSynchroStep4)
        {
            const float value = model.GetSynchroStateValue (state);
            logger().buildLog ("state", eLogNotice, "[SYNCHRO] P->C : Processor state loaded");
            mHost->SendParameterToController (&value, sizeof (value), synchroId);

            // The controller has been told by now, but while the state is still loading no slot is
            // forwarded: the queues keep their items for a later tick, and no engine value is read
            // back.
            if (mHost->IsLoadingState())
                return;
        }
    }

    for (std::uint32_t slot = 0; slot < ParamIdSpace::kNbSlots; ++slot)
    {
        if (GetInstrumentParamDescProxy() == nullptr)
        {
            logger().buildLog ("parameters", eLogDebug,
                               "No Parameter Descriptors, can't run the ProcessDataManager timerCallback!");
            return;
        }

        // Caught per slot, so a failure in one slot neither stops the others nor leaves the timer
        // callback.
        try
        {
            forwardSlotOutputs (slot);
        }
        catch (...)
        {
            logger().buildLog ("message", eLogError, "ProcessDataManager::timerCallback working quit unexpectedly");
        }
    }
}

std::size_t ProcessDataManager::WriteAudioThreadLines()
{
    // The audio thread records only parameter ids; names are looked up here, when the lines are
    // written. An unknown id gives an empty name rather than a descriptor lookup.
    return mAudioLines.WriteLines (
        [this] (std::uint32_t paramId)
        {
            auto* proxy = GetInstrumentParamDescProxy();
            if (proxy == nullptr || ! proxy->IsKnownParamId (paramId))
                return std::string();
            return proxy->GetDescriptor (paramId).Name();
        });
}

void ProcessDataManager::forwardSlotOutputs (std::uint32_t slot)
{
    mQueues.ReleaseRetiredBlobs (slot);

    Processor::DataMessage message;
    // The limit keeps a busy engine from holding up the message thread; the rest waits for the
    // next tick. IsSetUp() is tested before Pop, so no item is taken off the queue once the host
    // is gone.
    for (int i = 0; i < kMaxItemsPerTick && IsSetUp() && mQueues.GetMessageOutputQueue (slot).Pop (message); ++i)
    {
        mHost->SendParameterToController (message.mData, static_cast<std::uint32_t> (message.mSize), message.mParamId);
        // Released only after the send, which reads from the blob.
        mQueues.ReleaseDataOutputBlob (slot, message.mData);
    }

    const auto forwardPackets = [this] (EngineQueues::ParamOutputQueue& queue)
    {
        Processor::ParameterPacket packet;
        for (int i = 0; i < kMaxItemsPerTick && IsSetUp() && queue.Pop (packet); ++i)
            mHost->SendParameterToController (&packet.mValue, sizeof (packet.mValue), packet.mParamId);
    };

    // Each queue has its own limit, so one tick can send up to three times kMaxItemsPerTick queued
    // items for a slot.
    forwardPackets (mQueues.GetParamOutputQueue (slot));
    forwardPackets (mQueues.GetMessageThreadParamOutputQueue (slot));

    auto* proxy = GetInstrumentParamDescProxy();
    // The queues above are drained even without a connected controller; only the read-back below
    // needs one, along with an instrument in the slot.
    if (! IsSetUp() || ! mHost->IsConnectedToController() || proxy == nullptr || ! proxy->HasInstrumentInSlot (slot))
        return;

    // Values sent to the engine that it has not taken yet (the audio thread takes
    // them at the start of a block; no block runs while a restore holds the output
    // or while the host does not play): the engine still holds the values they
    // replace, and reading it back now would store and report those over the new ones.
    if (! mQueues.GetParamInputQueue (slot).IsEmpty() || ! mQueues.GetMessageInputQueue (slot).IsEmpty())
        return;

    // Copied: a listener's send may not change the set, but the copy keeps the loop safe if it does.
    const auto listeners = proxy->GetInstrumentParamDesc (slot).GetEngineListenersParamIds();
    for (const auto slotParamId : listeners)
    {
        // Inside the loop, so that one missing parameter skips only itself and the remaining
        // listeners are still sent.
        try
        {
            // Listener ids are relative to the slot and are converted to the full parameter id for
            // the controller.
            mHost->SendEngineValueToController (slot, ParamIdSpace::SlotParamIdToParamId (slot, slotParamId));
        }
        catch (const std::out_of_range&)
        {
            // A parameter the slot no longer has: nothing to forward.
        }
    }
}

} // namespace WrapperLib
} // namespace Quorvel
