// The controller's state: what getState writes, how a state or a preset is
// applied, and the controller's half of the synchronisation that keeps the
// processor silent until both sides have applied a restored state.

#include "Controller/BaseController.h"

#include "CLog.h"
#include "Preset/DefaultPreset.h"
#include "Preset/PresetManager.h"
#include "Preset/PresetParamWrapper.h"
#include "Preset/PresetStateStream.h"
#include "VST3/HostCallGuard.h"
#include "VST3/linux/PluginMessageThread.h"

namespace Quorvel
{
namespace WrapperLib
{
using namespace Steinberg;

namespace
{
/** Numbers the debug copies of received controller states. */
int sStateCount = 0;
} // namespace

//==============================================================================
tresult BaseController::setStateFromPresetData (const JuceQuorvelLib::PresetData& preset, bool finish)
{
    logger().buildLog ("state", eLogInfo, "In : ", QUORVEL_HERE, "setStateFromPresetData");
    // While this is set, ApplyParameterFromProcessor drops what the processor sends, so values
    // from before the restore cannot overwrite the ones being loaded.
    mIsLoadingState = true;

    // With another kind of manager, or none, nothing is applied, yet the call still ends with
    // kResultOk.
    auto* manager = dynamic_cast<PresetManager*> (mPresetManager.get());
    if (manager != nullptr)
    {
        if (hostName() == kAaxWrapperHostName)
        {
            manager->ResetEngineLoadingParameter();
            manager->SetLoadingPreset (false, 0);
        }

        // The preset must be in place before the apply message is posted, because the message
        // carries only a trigger value and not the preset.
        manager->SetPresetToLoad (preset);
        if (JuceQuorvelLib::GetInstrumentIdFromApplicationName() == JuceQuorvelLib::InstrumentId (1))
            manager->PreLoad (preset, 0);

        postMessage (kParamMessageApplyPresetToLoad, kControllerIdPreset, kAllParameters, ParamValue (1.0f));

        // Brings back the modified mark that getState stored as "1". It comes after the apply
        // message, so that the mark is put on the restored preset. A missing key or "0" leaves the
        // manager's mark alone.
        const auto modified = preset.dataValues.find (kStateModifiedKey);
        if (modified != preset.dataValues.end() && modified->second == "1")
        {
            manager->GetState().mModified = true;
            manager->NotifyPresetModified (manager->GetCurrentPreset().id, false);
        }

        manager->ResetEngineLoadingParameter();
    }

    // With finish false the flag stays set, and finishStateSynchronisation has to clear it.
    if (finish)
        mIsLoadingState = false;

    logger().buildLog ("state", eLogInfo, "Out : ", QUORVEL_HERE, "setStateFromPresetData");
    return kResultOk;
}

// The result and the empty flag are read together. A null or zero-length stream gives true with
// empty set and the preset untouched; otherwise empty is false and the result says whether the
// bytes could be read.
bool BaseController::readStateChunk (IBStream* stream, const char* operation, JuceQuorvelLib::PresetData& preset,
                                     bool& empty)
{
    logger().buildLog ("state", eLogInfo, QUORVEL_HERE, operation);
    empty = true;
    if (stream == nullptr)
    {
        logger().buildLog ("state", eLogNotice, QUORVEL_HERE, "Empty state");
        return true;
    }

    if (! HasStateBytes (*stream))
    {
        logger().buildLog ("state", eLogNotice, QUORVEL_HERE, "Size null");
        return true;
    }

    empty = false;
    return ReadPresetState (*stream, preset);
}

// Common frame of setState and setComponentState. An unreadable chunk gives kResultFalse, an empty
// one gives kResultOk without calling apply, and a readable one gives whatever apply returns.
tresult BaseController::applyStateChunk (IBStream* stream, const char* operation, const char* unreadable,
                                         const std::function<tresult (JuceQuorvelLib::PresetData&)>& apply)
{
    const PluginMessageThread::ScopedAccess access;
    return HostCallGuard::run ("state", operation, kResultFalse, [&]() -> tresult
                               {
        JuceQuorvelLib::PresetData preset;
        bool empty = true;
        if (! readStateChunk (stream, operation, preset, empty))
        {
            QUORVEL_ASSERT_REPORT (false, "state", unreadable);
            return kResultFalse;
        }
        if (empty)
            return kResultOk;
        return apply (preset); });
}

tresult PLUGIN_API BaseController::setComponentState (IBStream* stream)
{
    return applyStateChunk (stream, "setComponentState", "the component state could not be read",
                            [&] (JuceQuorvelLib::PresetData& preset) -> tresult
                            {
        DumpStateOnFileInDebug (preset, "debug_setComponentStateController.bin");

        std::uint32_t synchroId = 0;
        // The component state is applied here only when the product has no synchronisation
        // parameter and the host is not the AAX wrapper. Otherwise it is read and checked, but
        // setState does the restoring.
        if (! GetOptionalParamId (OptionalParamIds::kStateSynchronisation, synchroId, 0)
            && hostName() != kAaxWrapperHostName)
            setStateFromPresetData (preset, true);
        return kResultOk; });
}

tresult PLUGIN_API BaseController::setState (IBStream* stream)
{
    return applyStateChunk (stream, "setState", "the controller state could not be read",
                            [&] (JuceQuorvelLib::PresetData& preset) -> tresult
                            {
        DumpStateOnFileInDebug (preset, "debug_setStateController" + std::to_string (sStateCount++) + ".bin");

        std::uint32_t synchroId = 0;
        if (! GetOptionalParamId (OptionalParamIds::kStateSynchronisation, synchroId, 0))
            return setStateFromPresetData (preset, true);

        logger().buildLog ("state", eLogNotice, "[SYNCHRO] Controller state received host= ", hostName());
        // Status 1 covers the time in which the controller applies its own half, 2 the wait for
        // the processor, and 5 the end of the exchange.
        mStateSyncStatus = 1;
        // Step 1 goes out before the preset is applied, so that the processor hears of the restore
        // before the values that belong to it.
        const float loading = GetSynchroStateValue (kSynchroStep1);
        SendParameterToProcessor (&loading, sizeof (loading), synchroId);
        // Finish is false because feedback must stay blocked until the processor has reported too.
        setStateFromPresetData (preset, false);
        // The processor's report is acted on only in status 2, so this is set after the preset has
        // been applied.
        mStateSyncStatus = 2;

        // A processor that never answers must not keep the controller deaf for good.
        mStateSyncTimeout.startTimer (kStateSyncTimeoutMs);
        return kResultOk; });
}

// Reached from ApplyParameterFromProcessor when the processor reports, or from the timeout when it
// does not. Either way the controller leaves the loading state and sends step 2.
void BaseController::finishStateSynchronisation (bool timedOut)
{
    mStateSyncTimeout.stopTimer();
    if (timedOut)
        logger().buildLog ("state", eLogWarning, "[SYNCHRO] C : the processor did not report its state within ",
                           kStateSyncTimeoutMs, " ms; the controller resumes");

    mStateSyncStatus = 5;
    // Cleared before step 2 is sent, so that an answer arriving during the send is no longer
    // dropped as loading feedback.
    mIsLoadingState = false;

    std::uint32_t synchroId = 0;
    if (GetOptionalParamId (OptionalParamIds::kStateSynchronisation, synchroId, 0))
    {
        const float done = GetSynchroStateValue (kSynchroStep2);
        SendParameterToProcessor (&done, sizeof (done), synchroId);
    }
}

void BaseController::StateSyncTimeout::timerCallback()
{
    stopTimer();
    // If the exchange has already ended, the status is no longer 2 and the late timer does
    // nothing.
    if (mOwner.mStateSyncStatus == 2)
        mOwner.finishStateSynchronisation (true);
}

tresult PLUGIN_API BaseController::getState (IBStream* stream)
{
    const PluginMessageThread::ScopedAccess access;
    logger().buildLog ("state", eLogInfo, QUORVEL_HERE, "getState");
    return HostCallGuard::run ("state", "getState", kResultFalse, [&]() -> tresult
                               {
        auto* manager = mPresetManager.get();
        if (stream == nullptr || manager == nullptr)
            return kResultFalse;

        auto* wrapper = dynamic_cast<PresetParamWrapper*> (manager->GetPresetParamWrapper());
        if (wrapper == nullptr)
            return kResultFalse;
        wrapper->UpdateFlagsToLoadState();

        // The values come from the live parameters, while the id, children and child groups come
        // from the current preset. The saved state therefore holds the user's edits and still
        // names the preset they started from.
        auto preset = wrapper->LoadAllParametersIntoPreset (0);
        const auto& current = manager->GetCurrentPreset();
        preset.id = current.id;
        preset.children = current.children;
        preset.childGroups = current.childGroups;
        // Written as text because setStateFromPresetData compares it with "1".
        preset.dataValues[kStateModifiedKey] = manager->IsPresetModified() ? "1" : "0";

        *stream << preset;
        DumpStateOnFileInDebug (preset, "debug_getStateController.bin");
        return kResultOk; });
}

} // namespace WrapperLib
} // namespace Quorvel
