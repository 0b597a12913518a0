// Every parameter change of the controller, whatever its origin, goes through
// SetParamFromX: the host's automation, widgets, MIDI, macros, presets, states
// and the processor. The origin decides whether the change marks the preset
// modified and whether it is passed on to the host or the processor.

#include "Controller/BaseController.h"

#include "CLog.h"
#include "Params/GuiParamController.h"
#include "Params/ParamIdSpace.h"
#include "Params/ParamValueChecks.h"
#include "Preset/PresetManager.h"
#include "VST3/HostCallGuard.h"
#include "VST3/linux/PluginMessageThread.h"

#include <chrono>
#include <cmath>
#include <cstring>
#include <iomanip>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace Quorvel
{
namespace WrapperLib
{
using namespace Steinberg;

namespace
{
// Helper ids form one block of 130 * 16 = 2080 ids, channel after channel. The id of a controller
// is the first helper id plus channel * 130 plus cc, so channel 2 with cc 7 sits at offset 267.
constexpr std::uint32_t kHelpersPerChannel = 130;
constexpr std::uint32_t kMidiChannels = 16;

/** Host edits of a preset load since the last pause; every 52nd pauses 10 ms. */
int sPresetLoadHostEdits = 0;
// The test compares the count before it is raised: edits 1 to 51 see 0 to 50 and pass, the 52nd
// sees 51, pauses and resets the count to 0.
constexpr int kHostEditsBeforePause = 51;

// Decides whether SetParamFromX treats a value as a change. The comparison is exact, with no
// tolerance, so the smallest step of a float counts.
bool sameValue (const ParamValue& a, const ParamValue& b)
{
    if (a.GetType() != b.GetType())
        return false;
    if (a.GetType() == kType_Float)
        return a.GetFloat() == b.GetFloat();
    // Sizes are compared first, so memcmp never reads past the shorter block. Two empty values are
    // equal without calling memcmp, which may not be given a null pointer even for zero bytes.
    return a.GetDataSize() == b.GetDataSize()
        && (a.GetDataSize() == 0 || std::memcmp (a.GetData(), b.GetData(), static_cast<std::size_t> (a.GetDataSize())) == 0);
}

// Halves move away from zero, so 63.5 becomes 64. A plain cast would cut off the fraction and turn
// 4.9999 into 4.
int roundHalfAway (double value)
{
    return static_cast<int> (std::round (value));
}
} // namespace

bool BaseController::MarksModified (ControllerId origin) noexcept
{
    // The last test is a numeric range: macro mapping and every origin numbered above it count as
    // edits. State, preset and plug-in origins are absent, so restoring values does not make a
    // preset look edited.
    return origin == kControllerIdHost || origin == kControllerIdMidiAssignment || origin >= kControllerIdMacroMapping;
}

bool BaseController::IsPassedOn (ControllerId origin) noexcept
{
    // The host and MIDI assignment origins are absent: a value that came from the host is not sent
    // back to it, which would otherwise echo between the two.
    return origin == kControllerIdState || origin == kControllerIdPlugIn || origin == kControllerIdPreset
        || origin >= kControllerIdMacroMapping;
}

//==============================================================================
Vst::ParamValue PLUGIN_API BaseController::getParamNormalized (Vst::ParamID id)
{
    return HostCallGuard::run ("parameters", "getParamNormalized", Vst::ParamValue (0.0), [&]() -> Vst::ParamValue
                               {
        const PluginMessageThread::ScopedAccess access;
        if (ParamIdSpace::IsInternal (id))
        {
            QUORVEL_ASSERT_REPORT (false, "internal", "This id is Not a vst ParamId");
            return 0.0;
        }
        // The cast also yields null when getParameter finds nothing, so an unknown id and a
        // parameter of another class both read as 0.0.
        auto* parameter = dynamic_cast<VstParam*> (parameters.getParameter (id));
        if (parameter == nullptr)
            return 0.0;
        // The answer comes from the parameter's own ParamValue. Only a float can be given to the
        // host as a normalised number; a data value is reported and read as 0.0.
        const auto& value = parameter->GetParamValue();
        if (value.GetType() != kType_Float)
        {
            QUORVEL_ASSERT_REPORT (false, "internal", "type is wrong");
            return 0.0;
        }
        return value.GetFloat(); });
}

tresult PLUGIN_API BaseController::setParamNormalized (Vst::ParamID id, Vst::ParamValue value)
{
    const PluginMessageThread::ScopedAccess access;
    return HostCallGuard::run ("parameters", "setParamNormalized", kResultFalse, [&]() -> tresult
                               {
        // While the engine loads, host writes are refused before anything is stored or posted, so
        // they cannot mix with the values being loaded. Without a manager of this type the test is
        // skipped.
        if (auto* manager = dynamic_cast<PresetManager*> (mPresetManager.get());
            manager != nullptr && manager->IsLoadingEngine())
        {
            logger().buildLog ("parameters", eLogWarning, "Engine is loading : do not process host event. [State status:",
                               mStateSyncStatus, "]");
            return kResultFalse;
        }

        logger().buildLog ("parameters", eLogInfo, "setParamNormalized", "[", __LINE__, "] receive id : ", id,
                           " - value : ", value);

        // Not a number compares false with everything: it is refused here, before any range test.
        if (! std::isfinite (value))
            return kResultFalse;
        // The bounds 0.0 and 1.0 are themselves valid. Exactly -1.0 is acknowledged but changes
        // nothing; any other value outside the range, such as 1.2, is a failure.
        if (value < 0.0 || value > 1.0)
            return value == -1.0 ? kResultOk : kResultFalse;

        // The range is half open: it runs from firstHelper to firstHelper + 2079. A helper id
        // stands for a controller on a channel, so its value goes to the MIDI path and never
        // reaches the parameter code below.
        const auto firstHelper = GetInstrumentParamDescProxy().GetFirstMIDICCHelperVstIndex (0);
        const auto helpers = kHelpersPerChannel * kMidiChannels;
        if (! ParamIdSpace::IsInternal (id) && id >= firstHelper && id < firstHelper + helpers)
        {
            receiveMidiCCHelper (id, static_cast<float> (value));
            return kResultOk;
        }

        // The -1 has to be set beforehand, because a cc still at -1 after the call is what tells
        // that no controller is assigned to this id.
        int cc = -1;
        int channel = -1;
        GetMIDICCAssigned (id, cc, channel);
        if (cc != -1)
        {
            logger().buildLog ("midi", eLogInfo, "setParamNormalized", "[", __LINE__, "] Unassigned param id ", id,
                               " cc ", cc, " chan ", channel);
            const auto helperId = firstHelper + static_cast<std::uint32_t> (channel) * kHelpersPerChannel
                + static_cast<std::uint32_t> (cc);
            // The helper of the assigned controller is set to -1, which lies outside the
            // normalised range. The plug-in origin keeps this from marking the preset modified.
            postMessage (kParamMessageSetValue, kControllerIdPlugIn, helperId, ParamValue (-1.0f));
        }

        // The SDK's controller takes the value first. If it refuses, nothing is posted, so the two
        // sides do not drift apart.
        if (EditControllerEx1::setParamNormalized (id, value) != kResultOk)
            return kResultFalse;

        // The host origin travels with the message: IsPassedOn refuses it, so the value does not
        // return to the host as a new edit. The double is narrowed to float here.
        postMessage (kParamMessageSetFromOutside, kControllerIdHost, id, ParamValue (static_cast<float> (value)));
        return kResultOk; });
}

//==============================================================================
bool BaseController::SetParamFromX (ControllerId origin, std::uint32_t paramId, const ParamValue& value)
{
    // A call from another thread is only logged, then carried out all the same. Callers must keep
    // to the message thread themselves. Without a message manager there is nothing to compare
    // with, and the check is skipped.
    if (auto* manager = juce::MessageManager::getInstanceWithoutCreating();
        manager != nullptr && ! manager->isThisTheMessageThread())
        logger().buildLog ("message", eLogError,
                           "AIE AIE AIE : BaseController::SetParamFromX should always be called from gui thread");

    // Everything that can refuse the value comes before the first side effect: a wrong type, an
    // unknown parameter, a non-finite number or a value out of range returns false with the
    // parameter untouched.
    const auto& descriptor = GetDescriptor (paramId);
    if (! FitsDescriptor (descriptor, value))
        return false;
    auto* parameter = GetBaseParameter (paramId);
    if (parameter == nullptr)
        return false;

    // From here on the code works with accepted, not with the value passed in: comparison,
    // storage, mappings, host and processor all see the same result.
    ParamValue accepted;
    if (! MakeAcceptedValue (paramId, value, accepted))
    {
        logger().buildLog ("parameters", eLogError, QUORVEL_HERE, "a value that is not a finite number is refused, id ",
                           paramId);
        return false;
    }
    if (accepted.GetType() == kType_Float && ! IsInDescriptorRange (descriptor, accepted.GetFloat()))
    {
        logger().buildLog ("parameters", eLogError, QUORVEL_HERE, "a value outside 0...1 is refused for ",
                           descriptor.Name(), " (id ", paramId, "): ", accepted.GetFloat());
        return false;
    }

    // The host knows only parameters that are not internal and belong to slot 0. An id whose slot
    // cannot be found counts as not visible.
    std::uint32_t slot = 0;
    const bool slotKnown = GetInstrumentParamDescProxy().GetSlotIdFromParamId (paramId, slot);
    const bool hostVisible = ! ParamIdSpace::IsInternal (paramId) && slotKnown && slot == 0;

    // This must be worked out before SetValue below; afterwards the stored value would equal the
    // accepted one and no edit would ever mark the preset modified.
    const bool changed = ! sameValue (accepted, parameter->GetParamValue());
    // All conditions must hold: an editing origin, a parameter saved in at least one place, no
    // opt-out flag, no preset load in progress and a real change. Writing the same value again
    // leaves the preset unmodified.
    if (MarksModified (origin)
        && (descriptor.mFlags
            & (ParameterDescriptor::kFlagSavedInState | ParameterDescriptor::kFlagSavedInPreset
               | ParameterDescriptor::kFlagSavedInPrefFile))
            != 0
        && ! descriptor.HasFlags (ParameterDescriptor::kFlagShouldNotSetPresetModified) && mPresetManager != nullptr
        && ! mPresetManager->IsLoadingPreset() && changed)
    {
        mPresetManager->ModifyParameter (paramId, static_cast<std::uint32_t> (descriptor.mSingleId));
        // The host sees a change of its own parameters; of the others (a slot's, an
        // internal one) it hears only this. A learnt controller's value is not handed
        // to the host (the processor applied it already), so it too is only this.
        if (origin != kControllerIdHost && (! hostVisible || origin == kControllerIdMidiAssignment))
            MarkStateChanged();
    }

    // A hardware display shows a value without setting it: the listeners are notified, but
    // SetValue is not called, so the stored value stays as it was.
    if (origin == kControllerIdHardwareDisplay)
        parameter->NotifyFakeValue (accepted, origin);
    else
        parameter->SetValue (accepted, origin);

    // Linked parameters take the same value through this same method, with the same origin, so
    // each gets its own checks and its own way to host or processor. The links must not lead back
    // to paramId, since the recursion ends only when no linked id is left.
    std::vector<std::uint32_t> transferred;
    transferred.reserve (2);
    GetSlotParamIdToTransferParamChanged (paramId, transferred);
    for (const auto id : transferred)
        SetParamFromX (origin, id, accepted);

    // A mappable parameter drives others. They are updated before the early returns below, so they
    // also follow an origin that is not passed on, such as the host.
    if (descriptor.mMappable)
        mParamMappingMgr.ApplyMappableParamValue (paramId, accepted, origin);

    std::uint32_t programChangeId = 0;
    if (GetReservedParamId (VSTParamIds::kProgramChange, programChangeId, 0) && paramId == programChangeId)
        selectPresetViaProgramChange (accepted.GetFloat());

    // The display case ends here: no preferences are saved and nothing is sent. The false tells
    // the caller that no value was set.
    if (origin == kControllerIdHardwareDisplay)
        return false;

    // This stands before the IsPassedOn test so that a host change is saved too. Loading a preset
    // does not overwrite the user's preferences, and neither do the values set during start-up.
    if (descriptor.HasFlags (ParameterDescriptor::kFlagSavedInPrefFile) && origin != kControllerIdPreset && IsInitialised())
        SavePreferences (paramId);

    // For these cases the change is complete once it is stored, hence true and not a failure.
    if (! IsPassedOn (origin) || ! IsInitialised())
        return true;

    // A parameter the host knows is reported to the host and not sent to the processor from here:
    // in VST3 the host delivers such edits to the processor itself. The branch always returns, so
    // the code below handles only the others.
    if (hostVisible)
    {
        if (hostName() == kAaxWrapperHostName && mIsLoadingState)
        {
            logger().buildLog ("message", eLogNotice, "do not process any vst parameter during the state loading");
            return true;
        }
        logger().buildLog ("parameters", eLogInfo, "send vst ", paramId, " (", parameter->GetTitle(), ") to host ",
                           accepted.GetFloat());
        // Origins from macro mapping upwards make single edits that need their own begin and end.
        // State, preset and plug-in origins send the bare edit.
        if (tellHost (paramId, accepted.GetFloat(), origin >= kControllerIdMacroMapping) != kResultOk)
        {
            logger().buildLog ("message", eLogWarning, "could not send vst param perform edit : id ", paramId, " name ",
                               parameter->GetTitle());
            return false;
        }
        if (origin == kControllerIdPreset)
        {
            // Only edits the host accepted are counted, as a failed one has returned already. The
            // count is kept between calls and loads, so a pause can fall early in a load.
            if (sPresetLoadHostEdits++ >= kHostEditsBeforePause)
            {
                std::this_thread::sleep_for (std::chrono::milliseconds (10));
                sPresetLoadHostEdits = 0;
            }
        }
        return true;
    }

    // Without this flag the parameter concerns the controller alone, and storing it was all there
    // was to do.
    if (! descriptor.HasFlags (ParameterDescriptor::kFlagTransmittedToProcessor))
        return true;

    // While a state loads, the synchronisation parameter of slot 0 is the only one let through to
    // the processor. The others are kept in the controller and still reported as success.
    if (mIsLoadingState)
    {
        if (slot != 0)
            return true;
        std::uint32_t synchroId = 0;
        if (! GetOptionalParamId (OptionalParamIds::kStateSynchronisation, synchroId, 0) || paramId != synchroId)
            return true;
    }

    // A parameter of slot 1 or 2 that is the target of a mapping is not sent for origins up to and
    // including macro mapping. Origins numbered above it still send it, and during a preset load
    // every origin does.
    if (slotKnown && (slot == 1 || slot == 2) && origin <= kControllerIdMacroMapping
        && (mPresetManager == nullptr || ! mPresetManager->IsLoadingPreset()))
    {
        ParamMappingMgr::MappableAmountList mappables;
        mParamMappingMgr.GetAllMappablesAndAmountsForMapped (paramId, mappables);
        if (! mappables.empty())
            return true;
    }

    if (accepted.GetType() == kType_Float)
    {
        // The processor gets the four raw bytes of the float. They live in this local, so the
        // pointer is valid only until the call returns.
        const float number = accepted.GetFloat();
        // Fixed notation keeps small values readable in the log: 0.00001 appears as 0.000010, not
        // in exponent form.
        std::ostringstream text;
        text << std::fixed << std::setprecision (6) << number;
        logger().buildLog ("parameters", eLogInfo, "send internal ", paramId, " to processor - val = ", text.str());
        return SendParameterToProcessor (&number, sizeof (number), paramId);
    }

    logger().buildLog ("parameters", eLogInfo, "send internal ", paramId, " to processor - val = ", "Data");
    return SendParameterToProcessor (accepted.GetData(), static_cast<std::uint32_t> (accepted.GetDataSize()), paramId);
}

void BaseController::selectPresetViaProgramChange (float value)
{
    // The normalised value is spread over programs 0 to 127. Rounding matters because n / 127 is
    // rarely exact in a float: program 5 arrives as about 0.03937 and must not fall to 4. A value
    // of 0.5 gives 63.5 and selects 64.
    const auto program = roundHalfAway (static_cast<double> (value) * 127.0);
    logger().buildLog ("midi", eLogNotice, " Program Change message catch to select a preset ", program);
    auto* catalogue = mPresetManager != nullptr ? mPresetManager->GetPresetCatalogue() : nullptr;
    if (catalogue == nullptr)
    {
        logger().buildLog ("midi", eLogWarning, QUORVEL_HERE, "no preset catalogue: program change skipped");
        return;
    }
    catalogue->SelectPresetViaCC (program);
}

//==============================================================================
tresult BaseController::tellHost (std::uint32_t paramId, float value, bool oneOff)
{
    // SetParamEditionStart has already opened a gesture for this parameter, so only the value is
    // sent. A begin and end here would close the user's touch while the control is still held.
    if (const auto open = mHostGestures.find (paramId); open != mHostGestures.end() && open->second > 0)
        return performEdit (paramId, value);
    if (! oneOff)
        return performEdit (paramId, value);

    // The end is sent even when the edit fails, so the host is never left with an open gesture;
    // the caller gets the result of the edit itself.
    beginEdit (paramId);
    const auto result = performEdit (paramId, value);
    endEdit (paramId);
    return result;
}

// Calls f for the targets of a mappable parameter that the host can see, by the same test as in
// SetParamFromX. The ids are gathered in a local list first, so f may come back into this method
// for a target.
void BaseController::forEachMappedHostParameter (std::uint32_t paramId, const std::function<void (std::uint32_t)>& f)
{
    std::vector<std::uint32_t> mapped;
    if (! GetDescriptor (paramId).mMappable || ! mParamMappingMgr.GetAllMappedParameter (paramId, mapped))
        return;
    for (const auto id : mapped)
    {
        std::uint32_t slot = 0;
        if (! ParamIdSpace::IsInternal (id) && GetInstrumentParamDescProxy().GetSlotIdFromParamId (id, slot) && slot == 0)
            f (id);
    }
}

// Opens a gesture and, through the mapping, one on each visible target, so that the host sees a
// macro's targets as touched too. Each start needs one matching SetParamEditionEnd.
void BaseController::SetParamEditionStart (ControllerId origin, std::uint32_t paramId)
{
    // Two widgets of one parameter may hold it at once: the host sees one touch.
    if (mHostGestures[paramId]++ == 0)
        beginEdit (paramId);
    forEachMappedHostParameter (paramId, [this, origin] (std::uint32_t id)
                                { SetParamEditionStart (origin, id); });
}

void BaseController::SetParamEditionEnd (ControllerId origin, std::uint32_t paramId)
{
    const auto open = mHostGestures.find (paramId);
    // With two holders the count goes 1, 2, then 1 on the first release, and only the second
    // release reaches 0 and ends the gesture. The entry is then erased, so tellHost finds no open
    // gesture. An end without a start is passed to the host as well.
    if (open == mHostGestures.end() || --open->second <= 0)
    {
        if (open != mHostGestures.end())
            mHostGestures.erase (open);
        endEdit (paramId);
    }
    forEachMappedHostParameter (paramId, [this, origin] (std::uint32_t id)
                                { SetParamEditionEnd (origin, id); });
}

ControllerId BaseController::RegisterControllerAndGetId (std::uint32_t paramId, GuiParamController* controller)
{
    if (auto* parameter = GetBaseParameter (paramId))
        parameter->AddController (controller);
    // An id is handed out even when the parameter does not exist, so the caller always gets an
    // origin to use. The highest id, 0xFFFFFFFF, is still given out before the count starts again.
    const auto id = mNextGuiControllerId;
    // Below kFirstGuiControllerId every id is a fixed origin: the count wraps past them.
    mNextGuiControllerId = mNextGuiControllerId == 0xFFFFFFFFu ? kFirstGuiControllerId : mNextGuiControllerId + 1u;
    return static_cast<ControllerId> (id);
}

void BaseController::UnregisterController (std::uint32_t paramId, GuiParamController* controller)
{
    auto* parameter = GetBaseParameter (paramId);
    if (parameter == nullptr)
    {
        const auto inParamId = paramId;
        // Masking out the internal flag leaves the bare index, which makes the report easier to
        // match with an internal parameter.
        QUORVEL_ASSERT_REPORT (parameter != nullptr, "internal", QUORVEL_VAR (inParamId),
                               "\n[LOG] ## InternalParamIds::GetParamIndex(inParamId) = ",
                               paramId & ~ParamIdSpace::kInternalFlag);
        return;
    }
    parameter->RemoveController (controller);
}

// Never returns null: an unknown id is logged and thrown as std::out_of_range, so callers outside
// a guard must be ready for it.
ParamInterface* BaseController::GetParamInterface (std::uint32_t paramId) const
{
    auto* parameter = GetBaseParameter (paramId);
    if (parameter == nullptr)
    {
        logger().buildLog ("internal", eLogError, "paraminterface is null ", "\n[LOG] ## inParamId = ", paramId,
                           "\n[LOG] ## InternalParamIds::IsInternalParam(inParamId) = ", ParamIdSpace::IsInternal (paramId));
        throw std::out_of_range ("ParamInterface " + std::to_string (paramId) + " not found");
    }
    return parameter;
}

// Null means that the instrument does not have this optional parameter. If the id is known but has
// no parameter behind it, the call throws, as in GetParamInterface.
ParamInterface* BaseController::GetParamInterfaceForOptionalParamId (OptionalParamIds::Optional which) const
{
    std::uint32_t id = 0;
    if (! GetOptionalParamId (which, id, 0))
        return nullptr;
    return GetParamInterface (id);
}

ParamInterface* BaseController::GetParamInterfaceForReservedParamId (InternalParamIds::Reserved which) const
{
    std::uint32_t id = 0;
    // A reserved parameter is expected to exist, so its absence throws and names the parameter,
    // unlike the optional case above.
    if (! GetReservedParamId (which, id, 0))
        throw std::out_of_range ("ParamInterface for reserved internal " + InternalParamIds::kInternalReservedNames[which]
                                 + " not found");
    return GetParamInterface (id);
}

ParamInterface* BaseController::GetParamInterfaceForReservedParamId (VSTParamIds::Reserved which) const
{
    std::uint32_t id = 0;
    if (! GetReservedParamId (which, id, 0))
        throw std::out_of_range ("ParamInterface for reserved vst " + VSTParamIds::kVSTReservedNames[which] + " not found");
    return GetParamInterface (id);
}

void BaseController::SetParamDisplayName (std::uint32_t paramId, const std::string& name)
{
    auto* parameter = GetBaseParameter (paramId);
    // An unchanged name stops here, which spares the host from reading all titles again.
    if (parameter == nullptr || parameter->GetTitle() == name)
        return;
    // The title is stored before the host is told, because the host answers the restart flag by
    // asking for the titles. Internal parameters are unknown to it and need no call.
    parameter->SetTitle (name);
    if (componentHandler != nullptr && ! ParamIdSpace::IsInternal (paramId) && IsInitialised())
        componentHandler->restartComponent (kParamTitlesChanged);
}

void BaseController::SetParamResetValue (std::uint32_t paramId, float value)
{
    if (auto* parameter = GetBaseParameter (paramId))
        parameter->SetResetValue (value);
}

void BaseController::NotifyAllParameters (std::uint32_t slot)
{
    // The slot is checked against the slot list before the proxy is asked, and a slot without an
    // instrument has nothing to announce.
    auto& proxy = GetInstrumentParamDescProxy();
    if (slot >= mSlots.size() || ! proxy.HasInstrumentInSlot (slot))
        return;

    for (const bool vst : {true, false})
    {
        const auto count = vst ? proxy.GetVstParametersSize (slot) : proxy.GetInternalParametersSize (slot);
        for (std::uint32_t i = 0; i < count; ++i)
        {
            std::uint32_t id = 0;
            if (! proxy.GetParamIdFromSlotParamIdx (slot, i, vst, id))
                continue;
            // True when the id is in the wrong list: an internal id among the VST parameters (true
            // == true), or a VST id among the internal ones (false == false). Such an entry is
            // skipped and the loop goes on.
            if (vst == ParamIdSpace::IsInternal (id))
            {
                if (vst)
                    QUORVEL_ASSERT_REPORT (false, "internal", "This id is Not a vst ParamId");
                else
                    logger().buildLog ("internal", eLogError, "This id is Not a Internal ParamId");
                continue;
            }
            if (GetDescriptor (id).HasFlags (ParameterDescriptor::kFlagIgnoreOnLoad))
                continue;
            // Announces the value already stored. SetParamFromX is not involved, so nothing is
            // marked modified or sent on from here.
            if (auto* parameter = GetBaseParameter (id))
                parameter->Notify (kControllerIdPlugIn);
        }
    }
}

//==============================================================================
void BaseController::SetHost (JuceQuorvelLib::IStandaloneHost* host)
{
    // The host is registered before it is notified, so the current input name goes to the new
    // host.
    StandaloneHostNotifier::SetHost (host);
    auto input = mOutputMidiManager.GetInputNameOfCurrentController();
    // The host receives the address of a local string, which is valid only during the call.
    if (! input.empty())
        NotifyHost (JuceQuorvelLib::IStandaloneHost::kCurrentControllerInputName, &input);
}

void BaseController::HostNotification (HostToPluginNotification type, void* data)
{
    if (type != kMidiInputPortName || data == nullptr)
        return;
    // The cast is unchecked: for this notification type, data must point to a std::string.
    const auto& name = *static_cast<const std::string*> (data);
    if (name.empty() || ! mOutputMidiManager.SetCurrentControllerFromInputName (name))
        return;

    const auto controller = mOutputMidiManager.GetCurrentControllerName();
    std::uint32_t id = 0;
    if (! GetReservedParamId (InternalParamIds::kMidiController, id, 0))
        return;

    const auto& items = GetDescriptor (id).Items();
    // An empty controller name keeps this 0.0, which selects the first item of the list.
    float value = 0.0f;
    if (! controller.empty())
    {
        const auto found = std::find (items.begin(), items.end(), controller);
        if (found == items.end())
            return;
        // The index becomes a normalised value: the third of five items gives 2 / 4 = 0.5, and the
        // last always gives 1.0. A list of one item would divide by zero, so it gets 0.0.
        value = items.size() > 1 ? static_cast<float> (found - items.begin()) / static_cast<float> (items.size() - 1) : 0.0f;
    }
    // Origin 0: the choice came from the host, which need not hear of it again.
    postMessage (kParamMessageSetValue, kControllerIdHost, id, ParamValue (value));
    // Choosing the controller searched its ports from the first one; the host named
    // the one in use, so feedback goes back there.
    mOutputMidiManager.SetCurrentControllerFromInputName (name);
}

} // namespace WrapperLib
} // namespace Quorvel
