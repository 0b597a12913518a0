// The processor's value traffic on the message thread: the value stores, the
// controller's messages, the preset-loading handshake, engine replacement per
// slot and the values sent back to the controller.

#include "VST3/BaseProcessor.h"

#include "Params/ParamValueChecks.h"
#include "QuorvelProcessor/PlugInsMixer.h"

#include "CLog.h"
#include "Params/ParamIdSpace.h"
#include "Description/ContentLoader.h"
#include "QuorvelProcessor/PlugInsManager.h"
#include "QuorvelProcessor/ProcessDataManager.h"
#include "Description/ProcessorDescriptors.h"
#include "Resources.h"
#include "VST3/HostCallGuard.h"
#include "VST3/SteinbergMessageHelper.h"
#include "VST3/linux/PluginMessageThread.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Quorvel
{
namespace WrapperLib
{
using namespace Steinberg;

namespace
{
/** The first four bytes as a float; 0 when there are fewer. */
float firstFloatOf (const void* data, std::uint32_t size) noexcept
{
    float value = 0.0f;
    // The bytes are copied rather than read through a cast pointer, because message data need not
    // be aligned for a float. Null data gives 0 as well, so callers may pass what they received
    // unchecked.
    if (data != nullptr && size >= sizeof (float))
        std::memcpy (&value, data, sizeof (float));
    return value;
}

/** A normalised value kept inside 0..1; NaN counts as 0. */
float clampUnit (float value) noexcept
{
    // The finite test has to come first: std::clamp hands a NaN back unchanged. Infinity also ends
    // as 0, not as the nearest bound, so 1.5 gives 1 and -0.2 gives 0, but plus infinity gives 0.
    return std::isfinite (value) ? std::clamp (value, 0.0f, 1.0f) : 0.0f;
}

/** Slots 1 and 2 are the only ones a preset load replaces. */
constexpr std::uint32_t kMaxEnginesToLoad = 2;
} // namespace

//==============================================================================
float BaseProcessor::GetVstParameterValue (std::uint32_t paramId) const
{
    std::uint32_t index = 0;
    std::uint32_t slot = 0;
    // The order of the tests matters: the slot is checked before it indexes the store, and the
    // store's pointer before the count. An emptied slot has a count of 0, so each index into it is
    // refused.
    if (GetInstrumentParamDescProxy().GetSlotParamIdxFromParamId (paramId, index, slot) && slot < mVstParamValues.size()
        && mVstParamValues[slot] != nullptr && index < mVstParamCounts[slot])
        return mVstParamValues[slot][index].load (std::memory_order_relaxed);

    logger().buildLog ("parameters", eLogError, "GetVstParameterValue: bad param id: ", paramId);
    // A negative result marks a bad id, since a normalised value lies within 0..1.
    return -1.0f;
}

// Hands out an address inside the slot's store, not a copy, so it must not be kept across a load
// that rebuilds or empties that slot. The size stays 0 and the pointer null when the id is
// unknown, the value is absent or its type is neither float nor data; callers test for that.
void BaseProcessor::GetInternalParamDataAndSize (std::uint32_t paramId, std::uint32_t& size, const void*& data) const
{
    size = 0;
    data = nullptr;

    std::uint32_t index = 0;
    std::uint32_t slot = 0;
    if (! GetInstrumentParamDescProxy().GetSlotParamIdxFromParamId (paramId, index, slot)
        || slot >= mInternalParamValues.size())
    {
        logger().buildLog ("parameters", eLogError, "BaseProcessor: internal param id does not exist: ", "\n",
                           QUORVEL_VAR (paramId));
        return;
    }

    // The slot's store is keyed by the parameter index with the internal flag set, so the flag is
    // put on before each lookup.
    const auto* value = mInternalParamValues[slot].GetInternalParamValueData (index | ParamIdSpace::kInternalFlag);
    if (value == nullptr)
        return;

    if (value->GetType() == kType_Float)
    {
        size = sizeof (float);
        data = value->GetFloatAddress();
    }
    else if (value->GetType() == kType_Data)
    {
        size = static_cast<std::uint32_t> (value->GetDataSize());
        data = value->GetData();
    }
    else
    {
        logger().buildLog ("internal", eLogError, "type is wrong");
    }
}

//==============================================================================
void BaseProcessor::SetVstValue (std::uint32_t paramId, float value, ControllerId origin)
{
    // The value is checked, stored, examined for the end of a preset load, and then passed on to
    // the engine. Each failed check returns before the store, so a bad id changes nothing.
    auto& proxy = GetInstrumentParamDescProxy();
    if (proxy.GetDescriptor (paramId).Name().empty())
    {
        logger().buildLog ("parameters", eLogError, "descriptor is not initialized ", paramId);
        return;
    }

    std::uint32_t index = 0;
    std::uint32_t slot = 0;
    if (! proxy.GetSlotParamIdxFromParamId (paramId, index, slot) || slot >= mVstParamValues.size()
        || mVstParamValues[slot] == nullptr || index >= mVstParamCounts[slot])
    {
        const auto slot_id = slot;
        const auto slot_param_idx = index;
        logger().buildLog ("parameters", eLogError, "BaseProcessor: vst param id does not exist: ", QUORVEL_VAR (slot_id),
                           QUORVEL_VAR (slot_param_idx));
        return;
    }

    // Relaxed order is enough because each value stands alone: no other data is published through
    // it.
    mVstParamValues[slot][index].store (value, std::memory_order_relaxed);

    std::uint32_t vstPresetLoadingId = 0;
    if (GetReservedParamId (VSTParamIds::kPresetLoading, vstPresetLoadingId, 0) && paramId == vstPresetLoadingId)
    {
        const bool loading = value > 0.0f;
        // The flag has to be stored before the block below runs. SetInternalValue ignores a
        // preset-loading value of 0 while this flag is still up, so with the order swapped the
        // silence would stay.
        mVstPresetLoading.store (loading, std::memory_order_release);
        logger().buildLog ("audio_engine", eLogNotice, "[Processor] set VstPresetLoading status to ", loading);

        std::uint32_t presetLoadingId = 0;
        // This completes an end that came too early. When the internal preset-loading parameter
        // dropped to 0 while the host's flag was up, SetInternalValue left the silence on; now
        // that the flag is down, the same 0 is applied again and takes effect.
        if (mPresetLoadingSilence.load (std::memory_order_acquire) && value == 0.0f
            && GetOptionalParamId (OptionalParamIds::kPresetLoading, presetLoadingId, 0))
        {
            const float zero = 0.0f;
            SetInternalValue (presetLoadingId, sizeof (zero), &zero, kControllerIdPreset);
        }
    }

    // A value that came from the engine is stored but not pushed back to it. Before initialisation
    // the value is likewise only stored.
    if (origin == kControllerIdEngine || ! IsInitialised())
        return;

    if (mPlugInsManager == nullptr || mProcessDataManager == nullptr)
    {
        logger().buildLog ("parameters", eLogError, "Processor: could not process vst paramdata (id:", paramId,
                           ") PluginManager or ProcessDataMgr not initialized");
        return;
    }

    // A failed push is logged and nothing is rolled back: the stored value stays the new one.
    if (! mProcessDataManager->PushParamDataFromProcessorNotify (paramId, &value, sizeof (value), *mPlugInsManager))
        logger().buildLog ("parameters", eLogError, "Processor: could not process vst paramdata (id:", paramId, ")");
}

// The audio thread's counterpart of SetVstValue: it stores the value and tracks the preset-loading
// flag, but does not log, push to an engine or call SetInternalValue. An id that fails the checks
// is dropped silently.
void BaseProcessor::SetVstValueFromAudioThread (std::uint32_t paramId, float value) noexcept
{
    // The proxy's silent check: its range checks log, which this thread may not.
    const auto index = ParamIdSpace::GetSlotParamIndex (paramId);
    const auto slot = ParamIdSpace::GetSlot (paramId);
    // Internal ids are turned away first, because once the flag is stripped their index could name
    // an unrelated VST value in the same slot.
    if (ParamIdSpace::IsInternal (paramId) || ! GetInstrumentParamDescProxy().IsKnownParamId (paramId)
        || slot >= mVstParamValues.size() || mVstParamValues[slot] == nullptr || index >= mVstParamCounts[slot])
        return;

    mVstParamValues[slot][index].store (value, std::memory_order_relaxed);

    std::uint32_t vstPresetLoadingId = 0;
    // For ordinary parameters the work ends here; the rest deals with the host's preset-loading
    // flag.
    if (! GetReservedParamId (VSTParamIds::kPresetLoading, vstPresetLoadingId, 0) || paramId != vstPresetLoadingId)
        return;

    mVstPresetLoading.store (value > 0.0f, std::memory_order_release);

    // The host's flag was the last one up: the load is over. The silence ends with
    // this block; the internal value has one writer, the message thread.
    std::uint32_t presetLoadingId = 0;
    if (value == 0.0f && mPresetLoadingSilence.load (std::memory_order_acquire)
        && GetOptionalParamId (OptionalParamIds::kPresetLoading, presetLoadingId, 0))
    {
        // The silence is lowered before the pending mark is raised with release order. When
        // finishPresetLoadingEnd takes the mark, it therefore also sees the lowered silence, and
        // finding it raised means that a newer load has begun.
        mPresetLoadingSilence.store (false, std::memory_order_release);
        mPresetLoadingEndPending.store (true, std::memory_order_release);
    }
}

// Writes the slot's value store and nothing else, so neither the silence nor the loading count can
// change through this path. VST ids, unknown ids and slots without a store are ignored.
void BaseProcessor::SetInternalFloatFromAudioThread (std::uint32_t paramId, float value) noexcept
{
    // What an engine reports is its own value: no processor rule reacts to it here.
    const auto slot = ParamIdSpace::GetSlot (paramId);
    if (ParamIdSpace::IsInternal (paramId) && GetInstrumentParamDescProxy().IsKnownParamId (paramId)
        && slot < mInternalParamValues.size())
        mInternalParamValues[slot].SetFloatFromAudioThread (
            ParamIdSpace::GetSlotParamIndex (paramId) | ParamIdSpace::kInternalFlag, value);
}

// The message thread's half of an end that SetVstValueFromAudioThread noticed; OnDataPumpTick
// calls it on each tick. It does the logging and the internal store that the audio thread leaves
// undone.
void BaseProcessor::finishPresetLoadingEnd()
{
    // The exchange takes the mark and clears it in one step, so one end is handled once, and an
    // end raised just afterwards is kept for the next tick.
    if (! mPresetLoadingEndPending.exchange (false, std::memory_order_acq_rel))
        return;

    logger().buildLog ("audio_engine", eLogNotice, "[Processor] set VstPresetLoading status to ", false);

    // A load that began since then has stored its own value.
    std::uint32_t presetLoadingId = 0;
    if (mPresetLoadingSilence.load (std::memory_order_acquire)
        || ! GetOptionalParamId (OptionalParamIds::kPresetLoading, presetLoadingId, 0))
        return;

    const float zero = 0.0f;
    // The silence is already down at this point, so SetInternalValue skips its preset-loading
    // reaction; what remains is storing the 0 and forwarding it to the engine.
    SetInternalValue (presetLoadingId, sizeof (zero), &zero, kControllerIdPreset);
}

//==============================================================================
bool BaseProcessor::isSlotZeroParam (OptionalParamIds::Optional which, std::uint32_t paramId) const noexcept
{
    std::uint32_t id = 0;
    // The lookup has to succeed before the ids are compared. Otherwise an undeclared optional
    // parameter would leave id at 0 and match parameter 0.
    return GetOptionalParamId (which, id, 0) && id == paramId;
}

// Runs in three stages: checks that refuse a bad id or size, reactions to the parameters that
// steer the processor, then the store and the push to the engine. The reactions come before the
// store, and one of them may return early or rebuild the slot's store, so new reactions must be
// placed with that in mind.
bool BaseProcessor::SetInternalValue (std::uint32_t paramId, std::uint32_t size, const void* data, ControllerId origin)
{
    auto& proxy = GetInstrumentParamDescProxy();
    const auto& descriptor = proxy.GetDescriptor (paramId);
    if (descriptor.Name().empty())
    {
        logger().buildLog ("parameters", eLogError, "descriptor is not initialized");
        return false;
    }

    if (! ParamIdSpace::IsInternal (paramId))
    {
        logger().buildLog ("parameters", eLogError, "Not an internal param : id=", paramId);
        return false;
    }

    std::uint32_t index = 0;
    std::uint32_t slot = 0;
    if (! proxy.GetSlotParamIdxFromParamId (paramId, index, slot) || slot >= mInternalParamValues.size())
    {
        const auto slot_id = slot;
        const auto param_idx = index;
        logger().buildLog ("parameters", eLogError, "BaseProcessor: internal param id does not exist: ",
                           QUORVEL_VAR (slot_id), QUORVEL_VAR (param_idx));
        return false;
    }

    const auto inByteSize = size;
    const auto descSize = descriptor.mData.GetDataSize();
    // Shorter data than the descriptor's size is accepted, longer data is not: with a size of 4, 2
    // bytes pass and 8 are refused. Null data is accepted when the size is 0.
    if (inByteSize > descSize || (size != 0 && data == nullptr))
    {
        logger().buildLog ("parameters", eLogError, " desc size shorter than param size received ", QUORVEL_VAR (inByteSize),
                           QUORVEL_VAR (descSize), QUORVEL_VAR (paramId));
        return false;
    }

    // Taken for each parameter, whatever its type, and used by the reactions below. Fewer than
    // four bytes read as 0, which for the loading parameters means finished.
    const float v = firstFloatOf (data, size);

    std::uint32_t midiControllerId = 0;
    if (GetReservedParamId (InternalParamIds::kMidiController, midiControllerId, 0) && paramId == midiControllerId)
    {
        const auto nbItems = descriptor.Items().size();
        if (nbItems >= 1)
        {
            // Clamped at both ends: a value outside 0..1 still names an existing item.
            const auto scaled = static_cast<double> (clampUnit (v)) * static_cast<double> (nbItems);
            // With 4 items, 0.5 scales to 2 and picks the third item. A value of 1 scales to 4,
            // one past the end, and the minimum brings it back to 3. The test for at least one
            // item keeps nbItems - 1 from wrapping around.
            const auto item = std::min (static_cast<std::size_t> (std::trunc (scaled)), nbItems - 1);
            SetCurrentFallbackMidiConfigName (descriptor.Items()[item]);
        }
    }

    if (isSlotZeroParam (OptionalParamIds::kPresetLoading, paramId))
    {
        logger().buildLog ("audio_engine", eLogNotice, "[Processor] set internal PresetLoading status to ", v > 0.0f);
        if (v > 0.0f)
        {
            mPresetLoadingSilence.store (true, std::memory_order_release);
            // The host's flag is raised here only once processing has been called. Otherwise it is
            // left as it was, and if it is down, a following 0 can end the silence at once.
            if (mProcessCalled.load (std::memory_order_acquire))
                mVstPresetLoading.store (true, std::memory_order_release);
        }
        else if (mPresetLoadingSilence.load (std::memory_order_acquire))
        {
            if (mVstPresetLoading.load (std::memory_order_acquire))
            {
                logger().buildLog ("audio_engine", eLogNotice,
                                   "[Processor] set internal PresetLoading status to false, BUT still some vst "
                                   "parameters loading -> dont do anything");
                // The early return also skips the store and the push, so the parameter keeps its
                // loading value until SetVstValue or finishPresetLoadingEnd writes the 0. True is
                // returned so that notify counts the message as handled.
                return true;
            }
            mPresetLoadingSilence.store (false, std::memory_order_release);
            logger().buildLog ("audio_engine", eLogNotice, "[Processor] set GLOBAL PresetLoading status to ", false);
        }
    }

    if (isSlotZeroParam (OptionalParamIds::kEngineLoading, paramId))
    {
        // Clamping precedes the cast because converting a float outside the target's range to an
        // unsigned integer is undefined. So 1.7 gives 1, 5 gives 2, and -1 or NaN gives 0.
        const auto count = static_cast<std::uint32_t> (
            std::trunc (std::isfinite (v) ? std::clamp (v, 0.0f, static_cast<float> (kMaxEnginesToLoad)) : 0.0f));
        std::uint32_t presetLoadingId = 0;
        // The silence is raised just when a preset-loading parameter exists, as that is the
        // parameter through which it is lowered again.
        if (count != 0 && GetOptionalParamId (OptionalParamIds::kPresetLoading, presetLoadingId, 0))
            mPresetLoadingSilence.store (true, std::memory_order_release);
        mEngineLoadingCount.store (count, std::memory_order_seq_cst);

        // The count is published before the wait, so a block that starts meanwhile can already see
        // it. A wait that fails is logged and the work goes on.
        if (! waitForBlockEnd())
            logger().buildLog ("audio_engine", eLogError, "[Processor] STILL PROCESSING - SHOULD NEVER HAPPENED");
        logger().buildLog ("audio_engine", eLogNotice,
                           "[Processor] receive nb engine to load from controller or RunWorkingThread ", count);
    }

    std::uint32_t slotChoiceId = 0;
    // The two slot-choice parameters have consecutive ids, the first for slot 1 and the next for
    // slot 2.
    if (GetOptionalParamId (OptionalParamIds::kSlotChoice, slotChoiceId, 0)
        && (paramId == slotChoiceId || paramId == slotChoiceId + 1))
        handleSlotChoice (paramId, slotChoiceId, v);

    if (paramId == kMidiAssignmentChangedId)
    {
        MidiAssignChangedData record;
        if (ReadMidiAssignChangedData (data, size, record))
            ReplayMidiAssignChangedData (record);
        else
            logger().buildLog ("midi", eLogError, QUORVEL_HERE, "MIDI assignment change too short: ", size, " bytes");
    }

    if (isSlotZeroParam (OptionalParamIds::kStateSynchronisation, paramId))
        handleStateSynchronisation (v);

    // A slot choice may have rebuilt this slot's store.
    if (slot < mInternalParamValues.size() && mInternalParamValues[slot].IsReady())
        mInternalParamValues[slot].SetInternalParamValueData (index | ParamIdSpace::kInternalFlag,
                                                              static_cast<std::int32_t> (size), data);

    // The value is already stored here, so false means that nothing was pushed to an engine, not
    // that the value was refused. SendEngineValueToController relies on this exit to avoid echoing
    // an engine's value back to it.
    if (origin == kControllerIdEngine || ! IsInitialised())
        return false;

    if (mPlugInsManager == nullptr || mProcessDataManager == nullptr)
    {
        logger().buildLog ("parameters", eLogError, "Processor: could not process internal paramdata (id:", paramId,
                           ") PluginManager or ProcessDataMgr not initialized");
        return false;
    }

    return mProcessDataManager->PushParamDataFromProcessorNotify (paramId, data, size, *mPlugInsManager);
}

// Loads the chosen instrument and then counts down the engines still expected; when none is left,
// the controller is told. The load's result is not consulted, so a failed load counts as done and
// does not hold up the countdown.
void BaseProcessor::handleSlotChoice (std::uint32_t paramId, std::uint32_t slotChoiceId, float value)
{
    // If the first slot-choice id were 40, id 40 would give slot 1 and id 41 slot 2. The caller
    // has already limited paramId to those two, so the subtraction cannot wrap.
    const auto slot = paramId - slotChoiceId + 1;
    const auto instrument = GetInstrumentIdFromSlotChoiceNormalizedValue (GetDescriptor (paramId), clampUnit (value));
    LoadParamsAndEngine (instrument, slot);

    std::uint32_t engineLoadingId = 0;
    if (! GetOptionalParamId (OptionalParamIds::kEngineLoading, engineLoadingId, 0))
        return;

    const auto previous = mEngineLoadingCount.load (std::memory_order_seq_cst);
    // From 2 the count goes to 1, from 1 to 0, and 0 stays 0 instead of wrapping around. A choice
    // that arrives with no load announced thus also reaches the notification below.
    const auto count = previous < 2 ? 0u : previous - 1;
    mEngineLoadingCount.store (count, std::memory_order_seq_cst);
    logger().buildLog ("audio_engine", eLogNotice, "[Processor] set param EngineLoading to ", count);

    // With two engines announced, the first choice returns here and the second goes on to report
    // the end.
    if (count != 0 || mProcessDataManager == nullptr)
        return;

    logger().buildLog ("audio_engine", eLogNotice,
                       "[Processor] EngineLoading Done - send it to the controller through asynchronous "
                       "RunWorkingThread call");
    Processor::ParameterPacket packet;
    packet.mParamId = engineLoadingId;
    packet.mSampleOffset = 0;
    packet.mValue = 0.0f;
    // When the packet is not taken, slot 0 is flushed and the packet offered once more.
    if (! mProcessDataManager->AddParameterPacketFromMessageThread (packet, 0))
    {
        mProcessDataManager->FlushSlotHeapMembers (0);
        mProcessDataManager->AddParameterPacketFromMessageThread (packet, 0);
    }
}

// The controller's side of the restore handshake. Step 1 holds the output; step 2 releases it,
// provided setState has already brought the processor to step 4. A step 2 that comes earlier
// changes nothing, and the timeout in OnDataPumpTick then limits the hold.
void BaseProcessor::handleStateSynchronisation (float value)
{
    // The comparison is exact, so a step is recognised by precisely the float that
    // GetSynchroStateValue returns for it; other values are ignored here.
    if (value == GetSynchroStateValue (kSynchroStep1))
    {
        logger().buildLog ("state", eLogNotice, "[SYNCHRO] P<-C : Controller state loading");
        mStateLoadingHold.store (true, std::memory_order_seq_cst);
        // Starts the clock by which OnDataPumpTick ends the hold if step 2 does not come. A
        // repeated step 1 starts it afresh.
        startSyncHold();
    }
    else if (value == GetSynchroStateValue (kSynchroStep2) && mStateSyncStage.load (std::memory_order_acquire) == kSynchroStep4)
    {
        logger().buildLog ("state", eLogNotice,
                           "[SYNCHRO] P<-C : Controller state done and processor state done - process");
        mStateSyncStage.store (kSynchroDone, std::memory_order_release);
        mStateLoadingHold.store (false, std::memory_order_seq_cst);
        // Without this, a new hold raised before the next tick would be timed from the old start
        // and could be cut short.
        mSyncHoldPending = false;
    }
}

bool BaseProcessor::GetInternalFloat (std::uint32_t paramId, float& value) const
{
    std::uint32_t index = 0;
    std::uint32_t slot = 0;
    // The flag is tested first: a VST id could otherwise be read as the internal parameter with
    // the same index.
    if (! ParamIdSpace::IsInternal (paramId) || ! GetInstrumentParamDescProxy().GetSlotParamIdxFromParamId (paramId, index, slot)
        || slot >= mInternalParamValues.size())
        return false;
    return mInternalParamValues[slot].GetFloat (index | ParamIdSpace::kInternalFlag, value);
}

//==============================================================================
bool BaseProcessor::LoadParamsAndEngine (JuceQuorvelLib::InstrumentId instrument, std::uint32_t slot)
{
    const auto name = JuceQuorvelLib::GetStandardFolderName (instrument);
    // The value -1 means no engine. It stays for instrument 0, and the same number is passed to
    // the manager below to empty a slot.
    std::int32_t processorId = -1;
    if (instrument != JuceQuorvelLib::InstrumentId (0))
        processorId = ProcessorDescriptors::getInstance()->GetDescriptorFromFullName (name).mProcessorId;

    // Asking for the engine a slot already holds succeeds without stopping anything.
    // setStateFromPresetData depends on this: it loads the slots first, then applies slot-choice
    // values that name the same instruments. Missing managers also count as success.
    if (mPlugInsManager == nullptr || mProcessDataManager == nullptr
        || mPlugInsManager->GetProcessorIdFromSlot (slot) == processorId)
    {
        logger().buildLog ("audio_engine", eLogNotice, "[Processor] ", name, " already loaded on slot ", slot);
        return true;
    }

    // Slot 0 cannot be replaced through this method. The upper bounds protect the indexing of the
    // slot's store further down.
    if (slot == 0 || slot >= mPlugInsManager->GetSlotsCount() || slot >= mInternalParamValues.size())
    {
        logger().buildLog ("audio_engine", eLogError, QUORVEL_HERE, "no such slot to load: ", slot);
        return false;
    }

    logger().buildLog ("audio_engine", eLogNotice, "[Processor] Loading Params and Engine on slot ", slot,
                       " instrument id = ", name);

    // The slot's engine and value store are replaced: nothing may render until they are.
    const ScopedEngineStop engineStop (*this);

    mProcessDataManager->FlushSlotHeapMembers (slot);
    // The old engine leaves before the slot's description and values change. If a later step
    // fails, the slot therefore stays without an engine instead of keeping one that no longer fits
    // its parameters.
    mPlugInsManager->PutProcessorInstanceInSlot (-1, slot);

    if (instrument != JuceQuorvelLib::InstrumentId (0))
    {
        std::string folder;
        const auto fileName = name + ".xml";
        if (CSingleton<Resources>::getInstance()->GetAbsoluteFolder (fileName, folder, true))
        {
            ContentLoader loader (static_cast<std::uint32_t> (instrument), {});
            if (loader.CheckAndGetContent (folder + fileName) == MultiThreadLoader::kLoadFailed)
            {
                logger().buildLog ("param", eLogError, "The parameter file '", folder + fileName,
                                   "' has not been parsed correctly");
                return false;
            }
        }
    }

    mProcessDataManager->FlushSlotHeapMembers (slot);
    // An index of -1 marks the slot as empty, and getState saves such a slot as instrument 0. The
    // switch comes before AllocateAndInitParameters, so the new values are set up with the new
    // instrument already in place.
    GetInstrumentParamDescProxy().SetInstrumentIndexForSlot (
        slot, instrument == JuceQuorvelLib::InstrumentId (0) ? -1 : static_cast<std::int32_t> (instrument));

    if (instrument == JuceQuorvelLib::InstrumentId (0))
    {
        // An emptied slot keeps no values; that is success, not a failed load.
        mInternalParamValues[slot].Terminate();
        // The old array is moved to the retired list instead of being freed, so a reader that had
        // already picked up its address does not access released memory.
        if (mVstParamValues[slot] != nullptr)
            mRetiredVstParamValues.push_back (std::move (mVstParamValues[slot]));
        // A count of 0 makes the index checks in the getters and setters refuse each id of this
        // slot.
        mVstParamCounts[slot] = 0;
        LoadAllOptionalParametersIds (slot);
        return true;
    }

    if (! AllocateAndInitParameters (slot))
        return false;

    // The engine goes in last, when the slot's index and values are in place. A false result here
    // leaves the new values allocated without their engine.
    return mPlugInsManager->PutProcessorInstanceInSlot (processorId, slot);
}

//==============================================================================
tresult PLUGIN_API BaseProcessor::connect (Vst::IConnectionPoint* other)
{
    return HostCallGuard::run ("init", "connect", tresult (kResultFalse), [&]() -> tresult
                               {
    // The data pump reads the peer on the message thread.
    const PluginMessageThread::ScopedAccess access;
    return AudioEffect::connect (other); });
}

tresult PLUGIN_API BaseProcessor::disconnect (Vst::IConnectionPoint* other)
{
    return HostCallGuard::run ("exit", "disconnect", tresult (kResultFalse), [&]() -> tresult
                               {
    const PluginMessageThread::ScopedAccess access;
    // The audio thread must have left the manager before the controller can free it.
    if (mPlugInsMixer != nullptr)
        mPlugInsMixer->SetParamMappingMgr (nullptr);
    // The processor's own pointer is cleared after the mixer's. Both are set again when notify
    // receives a new record from the controller.
    mParamMappingMgr.store (nullptr, std::memory_order_release);
    return AudioEffect::disconnect (other); });
}

// A message is tried first as a parameter value, then as the record that carries the mapping
// manager, and goes to the base class if neither applies. A value refused by the checks returns at
// once and reaches neither of the later steps.
tresult PLUGIN_API BaseProcessor::notify (Vst::IMessage* message)
{
    const PluginMessageThread::ScopedAccess access;
    std::uint32_t paramid = 0;
    return HostCallGuard::run ("message", "notify", kResultFalse, [&]() -> tresult
                               {
        reportFailedBlocks();
        if (message == nullptr)
        {
            logger().buildLog ("message", eLogError, "input message ptr is null");
            return kResultFalse;
        }

        bool handled = false;
        const void* data = nullptr;
        std::size_t size = 0;
        if (SteinbergMessageHelper::SteinbergMessageToParamData (*message, paramid, data, size))
        {
            handled = true;
            const auto& descriptor = GetDescriptor (paramid);
            // These checks cover float parameters with at least four bytes; data parameters pass
            // to SetInternalValue, which checks their size.
            if (descriptor.mData.GetType() == kType_Float && size >= sizeof (float) && data != nullptr
                && ! std::isfinite (firstFloatOf (data, sizeof (float))))
            {
                // Only finite values enter: the previous value stays.
                logger().buildLog ("message", eLogError, "a value that is not a finite number is refused (id:", paramid,
                                   ", name:", descriptor.Name(), ")");
                return kResultFalse;
            }
            if (descriptor.mData.GetType() == kType_Float && size >= sizeof (float) && data != nullptr
                && ! IsInDescriptorRange (descriptor, firstFloatOf (data, sizeof (float))))
            {
                // The processor's state would keep it, and every later instance read it back.
                logger().buildLog ("message", eLogError, "a value outside 0...1 is refused (id:", paramid,
                                   ", name:", descriptor.Name(), ")");
                return kResultFalse;
            }
            if (ParamIdSpace::IsInternal (paramid))
            {
                if (! SetInternalValue (paramid, static_cast<std::uint32_t> (size), data, kControllerIdPlugIn))
                {
                    logger().buildLog ("message", eLogError, "could not process the paramdata (id:", paramid, ", name:",
                                       descriptor.Name(), ")");
                    // Clearing the mark sends the message on to the base class, whose result then
                    // becomes the answer to the host.
                    handled = false;
                }
            }
            else if (size != sizeof (float))
            {
                // A VST value is exactly one float, so both shorter and longer data are refused.
                logger().buildLog ("message", eLogError, "could not process the paramdata (id:", paramid, ", name:",
                                   descriptor.Name(), ")");
                handled = false;
            }
            else
            {
                // The two refusals above apply to descriptors of float type. For another type this
                // clamp is what keeps the stored value within 0..1.
                SetVstValue (paramid, clampUnit (firstFloatOf (data, sizeof (float))), kControllerIdPlugIn);
            }
        }

        tresult result = kResultOk;
        SControllerToProcessor record;
        // This test also runs for a message already handled as a parameter, so the handled mark
        // matters just for the fallback to the base class.
        if (SteinbergMessageHelper::SteinbergMessageToControllerToProcessor (*message, record))
        {
            mParamMappingMgr.store (record.mParamMappingMgr, std::memory_order_release);
            if (mPlugInsMixer != nullptr)
                mPlugInsMixer->SetParamMappingMgr (record.mParamMappingMgr);
        }
        else if (! handled)
            result = AudioEffect::notify (message);

        if (result != kResultOk)
        {
            const auto paramIndex = paramid & ~ParamIdSpace::kInternalFlag;
            QUORVEL_ASSERT_REPORT (result == kResultOk, "message", "could not convert message", QUORVEL_VAR (paramid),
                                   QUORVEL_VAR (paramIndex));
        }
        return result; });
}

//==============================================================================
void BaseProcessor::SendEngineValueToController (std::uint32_t slot, std::uint32_t paramId)
{
    // Reads one value back from the slot's engine, compares it with the store, and on a change
    // updates the store and messages the controller. Without a manager or an engine in the slot it
    // does nothing.
    if (mPlugInsManager == nullptr)
        return;
    auto* handler = mPlugInsManager->GetPlugInHandler (slot);
    if (handler == nullptr)
        return;

    auto& proxy = GetInstrumentParamDescProxy();
    const bool internal = ParamIdSpace::IsInternal (paramId);
    const auto index = ParamIdSpace::GetSlotParamIndex (paramId);
    std::uint32_t globalId = 0;
    // The incoming id is used for its index and internal flag; the slot argument decides where it
    // belongs. The global id built from them is what the store and the controller are given.
    if (! proxy.GetParamIdFromSlotParamIdx (slot, index, ! internal, globalId))
    {
        logger().buildLog ("parameters", eLogError, "Can't send engine value to controller: param ", paramId,
                           " doesn't exist in slot ", slot);
        return;
    }

    const auto& descriptor = proxy.GetDescriptor (globalId);
    // A negative engine id means the parameter is not bound to the engine, so there is nothing to
    // read. The test must precede the cast, which would turn -1 into a huge id.
    if (descriptor.mBinding.mEngineParamId < 0)
        return;
    const auto engineId = static_cast<std::uint32_t> (descriptor.mBinding.mEngineParamId);

    if (descriptor.mData.GetDataSize() == sizeof (float))
    {
        float value = 0.0f;
        if (! handler->GetParameter (engineId, value))
            return;
        // The conversion comes before the comparisons below because the store holds values on the
        // parameter's scale, not the engine's.
        if (descriptor.mData.GetType() == kType_Float)
            value = handler->ScaleIProcessorValueToParam (descriptor, value);

        if (internal)
        {
            std::uint32_t size = 0;
            const void* stored = nullptr;
            GetInternalParamDataAndSize (globalId, size, stored);
            // An equal value ends the call, so repeated calls do not flood the controller with
            // unchanged values.
            if (stored == nullptr || size < sizeof (float) || firstFloatOf (stored, size) == value)
                return;
            // With the engine as origin, SetInternalValue stores the value and returns false
            // without pushing it back. That result is expected and therefore not tested.
            SetInternalValue (globalId, sizeof (value), &value, kControllerIdEngine);
        }
        else
        {
            if (GetVstParameterValue (globalId) == value)
                return;
            SetVstValue (globalId, value, kControllerIdEngine);
        }
        SendParameterToController (&value, sizeof (value), globalId);
        return;
    }

    // Data parameters: the engine writes into the stored buffer, which is sent on every call.
    if (! internal || slot >= mInternalParamValues.size())
        return;
    // The store offers read access here, so the const is cast away to let the engine write
    // straight into the buffer without a temporary copy.
    auto* stored = const_cast<ParamValue*> (
        mInternalParamValues[slot].GetInternalParamValueData (index | ParamIdSpace::kInternalFlag));
    if (stored == nullptr || stored->GetType() != kType_Data || stored->GetMutableData() == nullptr)
        return;
    // The size passed in is the buffer's capacity. The length sent afterwards is capped at the
    // stored size, so with a 64-byte buffer a reported 80 still sends 64.
    auto size = static_cast<std::uint32_t> (stored->GetDataSize());
    if (! handler->GetParameterData (engineId, stored->GetMutableData(), size))
        return;
    SendParameterToController (stored->GetData(), std::min<std::uint32_t> (size, static_cast<std::uint32_t> (stored->GetDataSize())), globalId);
}

// Wraps one value in a host message and sends it to the connected controller. False means that the
// conversion or the sending failed; both are logged here, so callers need not log again.
bool BaseProcessor::SendParameterToController (const void* data, std::uint32_t size, std::uint32_t paramId)
{
    // The flag is stripped just for the log text; the message itself carries the full id, from
    // which the receiver can tell internal parameters apart.
    const auto idx = paramId & ~ParamIdSpace::kInternalFlag;
    const bool isInternal = ParamIdSpace::IsInternal (paramId);
    // The new message starts with one reference, which owned takes over without adding another, so
    // it is released on each return path.
    IPtr<Vst::HostMessage> message = owned (new Vst::HostMessage());
    if (! SteinbergMessageHelper::ParamDataToSteinbergMessage (paramId, data, size, *message, *mAttributeList))
    {
        logger().buildLog ("message", eLogError, "BP::could not process message to steinberg message - idx = ", idx,
                           " internal = ", isInternal, " name : ", GetDescriptor (paramId).Name());
        return false;
    }

    // Sending also fails when no controller is connected, for instance after disconnect.
    if (sendMessage (message) != kResultOk)
    {
        logger().buildLog ("message", eLogError, "BP::could not send message to the controller - idx = ", idx,
                           " internal = ", isInternal, " name : ", GetDescriptor (paramId).Name());
        return false;
    }
    return true;
}

} // namespace WrapperLib
} // namespace Quorvel
