// The processor's component state: what getState writes, how a state or a preset
// is applied, and the synchronisation with the controller that keeps the output
// silent until both sides have applied a restored state.

#include "VST3/BaseProcessor.h"

#include "CLog.h"
#include "Params/ParamIdSpace.h"
#include "Preset/DefaultPreset.h"
#include "Preset/PresetManager.h"
#include "Preset/PresetParamWrapper.h"
#include "Preset/PresetStateStream.h"
#include "QuorvelProcessor/PlugInsManager.h"
#include "VST3/HostCallGuard.h"
#include "VST3/linux/PluginMessageThread.h"

#include <atomic>
#include <string>

namespace Quorvel
{
namespace WrapperLib
{
using namespace Steinberg;

namespace
{
/** Parameters flagged both "savedinstate" and "transmittedtoprocessor". */
constexpr std::uint64_t kStateFlags = ParameterDescriptor::kFlagSavedInState
    | ParameterDescriptor::kFlagTransmittedToProcessor;

/** Instrument ids from here on are not in the instrument table. */
constexpr std::uint32_t kFirstUnknownInstrument = 27;

/** Numbers the debug copies of received states. */
std::atomic<int> sSetStateDumpCounter{1};

PresetParamWrapper& wrapperOf (PresetManager& manager)
{
    auto* wrapper = dynamic_cast<PresetParamWrapper*> (manager.GetPresetParamWrapper());
    if (wrapper == nullptr)
        throw std::logic_error ("the preset manager has no parameter wrapper");
    return *wrapper;
}
} // namespace

//==============================================================================
tresult PLUGIN_API BaseProcessor::getState (IBStream* stream)
{
    const PluginMessageThread::ScopedAccess access;
    logger().buildLog ("state", eLogInfo, "In : ", QUORVEL_HERE, "getState");
    return HostCallGuard::run ("state", "getState", kResultFalse, [&]() -> tresult
                               {
        if (stream == nullptr)
            return kResultFalse;

        PresetManager manager (*this, nullptr);
        auto& wrapper = wrapperOf (manager);
        wrapper.mParamFlags = kStateFlags;

        auto preset = wrapper.LoadAllParametersIntoPreset (0);

        if (mPlugInsManager != nullptr && mPlugInsManager->GetSlotsCount() > 1)
        {
            const auto nbSlots = mPlugInsManager->GetSlotsCount();
            preset.children.resize (nbSlots - 1);
            for (std::uint32_t slot = 1; slot < nbSlots; ++slot)
            {
                const auto index = GetInstrumentParamDescProxy().GetInstrumentIndexForSlot (slot);
                const auto instrument = index >= 0 && static_cast<std::uint32_t> (index) < kFirstUnknownInstrument
                    ? static_cast<std::uint32_t> (index)
                    : 0u;
                preset.children[slot - 1].instrument = JuceQuorvelLib::InstrumentId (instrument);
            }
        }

        *stream << preset;
        DumpStateOnFileInDebug (preset, "debug_getStateProcessor.bin");

        logger().buildLog ("state", eLogDebug, "Out : ", QUORVEL_HERE_AS ("getState"), "getState");
        return kResultOk; });
}

tresult PLUGIN_API BaseProcessor::setState (IBStream* stream)
{
    const PluginMessageThread::ScopedAccess access;
    logger().buildLog ("state", eLogDebug, "In : ", QUORVEL_HERE, "setState");
    return HostCallGuard::run ("state", "setState", kResultFalse, [&]() -> tresult
                               {
        if (stream == nullptr)
        {
            logger().buildLog ("state", eLogNotice, "Empty state");
            return kResultOk;
        }

        if (! HasStateBytes (*stream))
        {
            logger().buildLog ("state", eLogNotice, "Size null");
            return kResultOk;
        }

        // A state that does not read whole changes nothing.
        JuceQuorvelLib::PresetData preset;
        if (! ReadPresetState (*stream, preset))
            return kResultFalse;

        const auto counter = sSetStateDumpCounter.fetch_add (1);
        DumpStateOnFileInDebug (preset, "debug_setStateProcessor" + std::to_string (counter) + ".bin");

        std::uint32_t synchroId = 0;
        if (GetOptionalParamId (OptionalParamIds::kStateSynchronisation, synchroId, 0))
        {
            logger().buildLog ("state", eLogNotice, "[SYNCHRO] Processor state received");
            mStateLoadingHold.store (true, std::memory_order_seq_cst);
            mStateSyncStage.store (kSynchroStep3, std::memory_order_release);
            setStateFromPresetData (preset, false);
            mStateSyncStage.store (kSynchroStep4, std::memory_order_release);
            startSyncHold();
            return kResultOk;
        }

        return setStateFromPresetData (preset, true); });
}

tresult BaseProcessor::setStateFromPresetData (const JuceQuorvelLib::PresetData& preset, bool endHold)
{
    logger().buildLog ("state", eLogDebug, "In : ", QUORVEL_HERE, "setStateFromPresetData");
    PresetManager manager (*this, nullptr);

    if (mIsProcessing.load (std::memory_order_seq_cst))
        logger().buildLog ("audio_engine", eLogError,
                           "[Processor] STILL PROCESSING ON SET_STATE - SHOULD NEVER HAPPENED");

    mStateLoadingHold.store (true, std::memory_order_seq_cst);
    if (! waitForBlockEnd())
        logger().buildLog ("audio_engine", eLogError, QUORVEL_HERE, "an audio block outlived the state hold wait");

    if (mPlugInsManager != nullptr && mPlugInsManager->GetSlotsCount() > 1)
    {
        for (std::uint32_t slot = 1; slot < mPlugInsManager->GetSlotsCount(); ++slot)
        {
            if (slot - 1 >= preset.children.size())
                continue;
            const auto instrument = preset.children[slot - 1].instrument;
            logger().buildLog ("process", eLogNotice, "Loading Params and Engine on slot ", slot, " instrument id = ",
                               JuceQuorvelLib::GetStandardFolderName (instrument));
            if (LoadParamsAndEngine (instrument, slot))
                logger().buildLog ("process", eLogNotice, "Loading OK on slot ", slot);
            else
                logger().buildLog ("process", eLogError, "Loading FAILED on slot ", slot);
        }
    }

    // The slot entries say which instrument each slot holds; the slot-choice values
    // applied below must agree, or a value missing from the state (its default: no
    // instrument) would empty the slot that was just loaded.
    auto values = preset;
    std::uint32_t slotChoiceId = 0;
    if (GetOptionalParamId (OptionalParamIds::kSlotChoice, slotChoiceId, 0))
    {
        for (std::uint32_t slot = 1; slot < ParamIdSpace::kNbSlots && slot - 1 < preset.children.size(); ++slot)
        {
            const auto& descriptor = GetDescriptor (slotChoiceId + slot - 1);
            if (! descriptor.Name().empty())
                values.floatValues[descriptor.Name()] =
                    GetSlotChoiceValueFromInstrumentId (descriptor, preset.children[slot - 1].instrument);
        }
    }

    auto& wrapper = wrapperOf (manager);
    wrapper.mParamFlags = kStateFlags;
    wrapper.mControllerId = kControllerIdState;
    const bool applied = wrapper.LoadAllParametersFromPreset (values, 0);

    // Released only once every value is in, so the first block the engines render
    // after a state already has all of it.
    if (endHold)
        mStateLoadingHold.store (false, std::memory_order_seq_cst);

    logger().buildLog ("state", eLogDebug, "Out : ", QUORVEL_HERE, "setStateFromPresetData");
    return applied ? kResultOk : kResultFalse;
}

//==============================================================================
void BaseProcessor::startSyncHold()
{
    mSyncHoldPending = true;
    mSyncHoldSince = std::chrono::steady_clock::now();
}

void BaseProcessor::OnDataPumpTick()
{
    finishPresetLoadingEnd();

    if (! mSyncHoldPending)
        return;
    if (! mStateLoadingHold.load (std::memory_order_acquire))
    {
        mSyncHoldPending = false;
        return;
    }

    const auto waited = std::chrono::steady_clock::now() - mSyncHoldSince;
    if (waited < std::chrono::milliseconds (kStateSyncTimeoutMs))
        return;

    // A restore whose other half never came (a lost message, or a host that
    // restored only one side) must not keep the output silent for good.
    logger().buildLog ("state", eLogWarning, "[SYNCHRO] P : the controller did not finish its state within ",
                       kStateSyncTimeoutMs, " ms; the processor resumes");
    mSyncHoldPending = false;
    if (mStateSyncStage.load (std::memory_order_acquire) == kSynchroStep4)
        mStateSyncStage.store (kSynchroDone, std::memory_order_release);
    mStateLoadingHold.store (false, std::memory_order_seq_cst);
}

} // namespace WrapperLib
} // namespace Quorvel
