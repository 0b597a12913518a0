// The controller as MIDI assignment manager: MIDI CC values that the host
// delivers through the helper parameters, MIDI learn, the edits of the current
// assignment configuration (each one told to the processor as a record) and
// the host's question which parameter a MIDI controller drives.

#include "Controller/BaseController.h"

#include "CLog.h"
#include "Params/ParamIdSpace.h"
#include "Preset/PresetManager.h"
#include "VST3/HostCallGuard.h"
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
// Helper parameters lie in one block per channel, controller after controller. applyMidiCCHelper
// takes an id apart with this width and getMidiControllerAssignment builds it with the same one,
// so the two must change together.
constexpr std::uint32_t kHelpersPerChannel = MidiAssignmentConfig::kNbControllersPerChannel;
constexpr std::uint32_t kMidiChannels = MidiAssignmentConfig::kNbChannels;
constexpr int kBankSelect = 0;
constexpr int kBankSelectLsb = 32;
constexpr std::uint32_t kNoParamId = MidiAssignmentConfig::kNoParamId;
/** Where a relative controller rests: values above step up, values below step down. */
constexpr float kRelativeRest = 64.0f / 127.0f;

/** What a controller drives: the user's entry, else the fallback configuration's. */
struct CCEntry
{
    std::uint32_t paramId = kNoParamId;
    float min = 0.0f;
    float max = 1.0f;
    bool relative = false;
    MidiTakeOver takeOver = MidiTakeOver::none;
};

// The look-up fills the entry through its arguments and its result is not used: callers recognise
// an unassigned controller by a paramId of kNoParamId, which is also the default.
CCEntry entryOf (const MidiConfigManager& assignments, int controller, int channel)
{
    CCEntry entry;
    assignments.GetMIDICCAssignment (controller, channel, entry.paramId, entry.min, entry.max, entry.relative,
                                     entry.takeOver, true);
    return entry;
}

int roundHalfAway (double value)
{
    return static_cast<int> (std::round (value));
}

bool isOnMessageThread()
{
    // Asking must not create a message manager as a side effect. While there is none the answer is
    // no, and the caller posts its work instead.
    auto* manager = juce::MessageManager::getInstanceWithoutCreating();
    return manager != nullptr && manager->isThisTheMessageThread();
}

/** An entry of the 130 x 16 table, or (removal) controller -1; anything else is refused with a log. */
bool isAcceptedEntry (const char* operation, int controller, int channel, bool removalAllowed)
{
    // For a removal the controller of -1 is enough; the channel is not looked at.
    if (MidiAssignmentConfig::IsValidEntry (controller, channel) || (removalAllowed && controller == -1))
        return true;
    logger().buildLog ("midi", eLogError, operation, " refused: controller ", controller, " channel ", channel,
                       " is outside the table of 130 controllers x 16 channels");
    return false;
}
} // namespace

//==============================================================================
void BaseController::receiveMidiCCHelper (std::uint32_t helperId, float value)
{
    // MIDI learn and bank select reach widgets and the catalogue, which belong to
    // the message thread; the whole message goes there so that learn, the look-up
    // and the value keep their order.
    if (isOnMessageThread())
    {
        applyMidiCCHelper (helperId, value);
        return;
    }
    if (mMessageListener == nullptr)
        return;
    mMessageListener->postMessage (new BaseControllerMessageListener::CallMessage ([this, helperId, value]
                                                                                   {
                                                                                       // Tested on delivery rather than when posting,
                                                                                       // because the controller may have stopped being
                                                                                       // initialised while the message was queued.
                                                                                       if (IsInitialised())
                                                                                           applyMidiCCHelper (helperId, value); }));
}

void BaseController::applyMidiCCHelper (std::uint32_t helperId, float value)
{
    // The subtraction is unsigned: an id below the first helper wraps to a huge index, so the one
    // test that follows refuses ids on both sides of the block. With 130 helpers per channel,
    // index 265 is channel 2, controller 5.
    const auto index = helperId - GetInstrumentParamDescProxy().GetFirstMIDICCHelperVstIndex (0);
    if (index >= kHelpersPerChannel * kMidiChannels)
        return;
    const auto channel = static_cast<int> (index / kHelpersPerChannel);
    const auto cc = static_cast<int> (index % kHelpersPerChannel);
    logger().buildLog ("midi", eLogInfo, "setParamNormalized", "[", __LINE__, "] MidiAssignment Parameter: midi cc ", cc,
                       " chan ", channel, " val ", value);

    // The fine half of a bank select is swallowed here, before learn, so it can be neither learnt
    // nor routed to a parameter. The bank is chosen by controller 0 alone.
    if (cc == kBankSelectLsb)
        return;

    if (cc == kBankSelect)
    {
        logger().buildLog ("midi", eLogNotice, " Midi message catch to select a bank ", cc, " chan ", channel, " val ",
                           value);
        // The normalised value goes back to 7 bits with halves rounded up: 0.5 * 127 = 63.5
        // selects 64.
        auto* catalogue = mPresetManager != nullptr ? mPresetManager->GetPresetCatalogue() : nullptr;
        if (catalogue == nullptr)
            logger().buildLog ("midi", eLogWarning, QUORVEL_HERE, "no preset catalogue: bank select skipped");
        else
            catalogue->SelectPlaylistViaCC (roundHalfAway (value * 127.0));
        // The helper takes the value even if no catalogue was there. The return then keeps bank
        // select away from learn and from the assignments below.
        if (auto* helper = parameters.getParameter (helperId))
            helper->setNormalized (value);
        return;
    }

    // Learn runs before the look-up, so that the message which teaches an assignment can already
    // find it and move the parameter.
    MIDICCAssignmentParamChanged (cc, channel);

    const auto [paramId, min, max, relative, takeOver] = entryOf (*this, cc, channel);
    if (paramId == kNoParamId)
    {
        logger().buildLog ("midi", eLogInfo, " Param midi ", helperId, " not assigned");
        return;
    }

    // Linear over the entry's range, which may be inverted: with min 1 and max 0 a value of 0.25
    // gives 0.75.
    float target = min + (max - min) * value;
    if (takeOver == MidiTakeOver::legacy_relative)
        ApplyTakeOverMode (cc, channel, takeOver, target, target);

    // A C++17 lambda cannot capture a structured binding, only a copy of it.
    const auto currentFloat = [this, id = paramId] (float& out)
    {
        // A missing parameter or one that holds no float makes this fail, and both callers then
        // drop the message without posting anything.
        const auto* parameter = GetBaseParameter (id);
        if (parameter == nullptr || parameter->GetParamValue().GetType() != kType_Float)
            return false;
        out = parameter->GetParamValue().GetFloat();
        return true;
    };

    // The distance from rest is added to the parameter's present value, replacing the absolute
    // target computed above. From 0.5 in a range of 0 to 1, a value of 65/127 moves one step of
    // 1/127 up, to about 0.508.
    if (relative)
    {
        float current = 0.0f;
        if (! currentFloat (current))
            return;
        // An inverted range (min above max) is kept between the same two bounds.
        target = std::clamp (current + (value - kRelativeRest) * (max - min), std::min (min, max), std::max (min, max));
    }
    else if (takeOver == MidiTakeOver::hook || takeOver == MidiTakeOver::scale)
    {
        float current = 0.0f;
        if (! currentFloat (current))
            return;
        // The call receives the parameter's value in current, and what it leaves there is what
        // gets applied further down. The hardware's own position stays in target for the display.
        const bool apply = ApplyTakeOverMode (cc, channel, takeOver, target, current);
        // Posted before the verdict is acted on, so the hardware's position is shown even while
        // the take-over holds the parameter still. ParamChangedNotification ignores changes of
        // this origin.
        postMessage (kParamMessageSetFromOutside, kControllerIdHardwareDisplay, paramId, ParamValue (target));
        if (! apply)
            return;
        target = current;
    }

    // The origin matters: in notifyHardwareRows the filter buttons and similar rows react to
    // changes from a MIDI assignment and ignore the same parameter moved from elsewhere.
    postMessage (kParamMessageSetFromOutside, kControllerIdMidiAssignment, paramId, ParamValue (target));
}

//==============================================================================
void BaseController::MIDICCAssignmentParamChanged (int controller, int channel)
{
    // Called for each incoming controller except bank select, so outside learn mode, or with no
    // parameter selected, it must leave the assignments alone.
    const auto selected = GetLastSelectedParamid();
    if (selected == kNoParamId || ! IsMIDIAssignModeOn() || ! CanMidiCcBeAssigned (controller, channel))
        return;

    int oldController = -1;
    int oldChannel = -1;
    GetMIDICCAssigned (selected, oldController, oldChannel);
    // A knob being turned sends a stream of messages. Once the first has made the assignment the
    // rest stop here, without new records or host restarts.
    if (oldController == controller && oldChannel == channel)
        return;

    // A controller drives one parameter in the current configuration: a previous owner is released
    // before the selected parameter takes it over.
    const auto other = GetMidiCCParamId (controller, channel);
    if (other != kNoParamId && other != selected)
        SetMIDICCAssigned (other, -1, -1);

    // The removal names the parameter and not its old controller, so it has to come before the new
    // assignment.
    if ((oldController != -1 && oldController != controller) || oldChannel != channel)
        SetMIDICCAssigned (selected, -1, -1);

    SetMIDICCAssigned (selected, controller, channel);
}

bool BaseController::SetMIDICCAssigned (std::uint32_t paramId, int controller, int channel)
{
    if (! isAcceptedEntry ("MIDI assignment", controller, channel, true))
        return false;
    // If the base class refuses the edit, the processor gets no record, the host is not asked to
    // query again and the state is not marked as changed.
    if (! MidiConfigManager::SetMIDICCAssigned (paramId, controller, channel))
        return false;

    MidiAssignChangedData record;
    record.mParamId = paramId;
    record.mController = controller;
    record.mChannel = channel;
    // A removal has no entry to describe, so its record keeps the default range.
    if (controller >= 0)
    {
        const auto described = DescribeEditForProcessor (paramId, controller, channel);
        record.mMin = described.mMin;
        record.mMax = described.mMax;
    }
    record.mRelative = IsMIDICCRelative (controller, channel);
    postMidiAssignChanged (record);

    // The host asks getMidiControllerAssignment again.
    RestartComponent (kMidiCCAssignmentChanged);
    MarkStateChanged();
    return true;
}

void BaseController::SetMIDICCRelative (bool relative, int controller, int channel)
{
    if (! isAcceptedEntry ("MIDI relative mode", controller, channel, false))
        return;
    MidiConfigManager::SetMIDICCRelative (relative, controller, channel);
    // Described after the base class has taken the edit. kNoParamId marks a change to the entry at
    // this controller and channel rather than to the parameter it drives.
    postMidiAssignChanged (DescribeEditForProcessor (kNoParamId, controller, channel));
    MarkStateChanged();
}

void BaseController::SetMIDICCMinMax (float min, float max, int controller, int channel)
{
    if (! isAcceptedEntry ("MIDI range", controller, channel, false))
        return;
    MidiConfigManager::SetMIDICCMinMax (min, max, controller, channel);
    auto record = DescribeEditForProcessor (kNoParamId, controller, channel);
    // The range in the record is the caller's own, written over whatever the description supplied.
    record.mMin = min;
    record.mMax = max;
    postMidiAssignChanged (record);
    MarkStateChanged();
}

// Looks in the current configuration alone, whereas entryOf also falls back to the hardware
// controller's. isControllerKeptFromPlugIn relies on this difference to tell learnt assignments
// from built-in ones.
std::uint32_t BaseController::GetMidiCCParamId (int controller, int channel) const
{
    if (! MidiAssignmentConfig::IsValidEntry (controller, channel))
        return kNoParamId;
    return GetCurrentMidiConfig().GetMidiCcAssignment (controller, channel);
}

void BaseController::postMidiAssignChanged (const MidiAssignChangedData& record)
{
    ParamValue value;
    value.InitData (MidiAssignChangedData::kDataSize);
    auto* bytes = static_cast<std::uint8_t*> (value.GetMutableData());
    if (bytes == nullptr)
        return;
    // Cleared first, so that bytes the record writer may not fill are not sent undefined.
    std::memset (bytes, 0, MidiAssignChangedData::kDataSize);
    CreateMidiAssignChangedData (record.mParamId, record.mController, record.mChannel, record.mMin, record.mMax,
                                 record.mRelative, bytes);
    // The record travels as an ordinary parameter change whose value is a data block, under an id
    // reserved for it.
    postMessage (kParamMessageSetFromOutside, kControllerIdPlugIn, kMidiAssignmentChangedId, value);
}

//==============================================================================
std::uint32_t BaseController::GetLastSelectedParamid() const
{
    // The selection is kept as a parameter whose float value is the selected parameter's id.
    const auto* parameter = GetBaseParameter (kSelectedForMidiAssignId);
    if (parameter == nullptr)
        return kNoParamId;

    const auto& value = parameter->GetParamValue();
    if (value.GetType() != kType_Float)
    {
        if (value.GetDataSize() == 4)
            QUORVEL_ASSERT_REPORT (false, "internal", "type is wrong");
        else
            logger().buildLog ("midi", eLogDebug,
                               "MIDICCAssignmentParamChanged - current id selected has a size which is different of 4");
        return kNoParamId;
    }

    // -1 is "none"; a value that names no id (negative, too large, not a number) is none as well.
    const auto truncated = std::trunc (value.GetFloat());
    // Tested before the cast, because converting a float outside the target's range is undefined.
    // 4294967296 is 2^32, the first value that no longer fits.
    if (! std::isfinite (truncated) || truncated < 0.0f || truncated >= 4294967296.0f)
        return kNoParamId;
    return static_cast<std::uint32_t> (truncated);
}

// Handles a selection for mapping first and for MIDI learn second. Apart from the map mode switch
// itself, the mapping part does not end the call, so one selection can serve both.
void BaseController::SetLastSelectedParameterId (std::uint32_t paramId, bool clearAssignment, void* context)
{
    const bool macroAssign = mParamMappingMgr.IsMacroAssignModeOn();
    if (mParamMappingMgr.IsMapAssignModeOn() || macroAssign)
    {
        std::uint32_t mapAssignId = 0;
        if (GetOptionalParamId (OptionalParamIds::kMapAssignModeOn, mapAssignId, 0) && paramId == mapAssignId)
            return;

        const auto& descriptor = GetDescriptor (paramId);
        if (descriptor.mMappable && ! macroAssign)
        {
            // The id posted as the selection is the one the mapping manager returns, which need
            // not be the parameter passed in.
            const auto current = mParamMappingMgr.SetCurrentMappableParamId (paramId, true);
            if (current != kNoParamId)
                postMessage (kParamMessageSetValue, kControllerIdPlugIn, kSelectedForMidiAssignId,
                             ParamValue (static_cast<float> (current)));
        }
        else if (! ParamIdSpace::IsInternal (paramId) && (descriptor.mVstFlags & Vst::ParameterInfo::kCanAutomate) != 0)
        {
            // In macro assign mode a mappable parameter comes here too, if it can be automated and
            // is not internal.
            mParamMappingMgr.SetNewMappedParamId (paramId);
        }
    }

    // A macro knob with one destination learns for that destination.
    if (GetDescriptor (paramId).mMappable && ! mParamMappingMgr.GetMappedParameter (paramId, paramId))
        return;

    if (! GetDescriptor (paramId).mMidiAssignable)
        return;

    if (ParamIdSpace::IsInternal (paramId))
    {
        logger().buildLog ("midi", eLogError,
                           "SetLastSelectedParameterId::Framework does not allow to perform MIDI assignement on a "
                           "internal parameter ",
                           GetParamName (static_cast<int> (paramId)));
        return;
    }

    // This stands ahead of the clearing below, so an assignment can be cleared through this method
    // only while assign mode is on.
    if (! IsMIDIAssignModeOn())
        return;

    if (clearAssignment)
    {
        SetMIDICCAssigned (paramId, -1, -1);
        return;
    }

    // This is the value GetLastSelectedParamid reads when the next controller arrives, so the
    // posted change is what arms learn for the parameter.
    postMessage (kParamMessageSetValue, kControllerIdPlugIn, kSelectedForMidiAssignId,
                 ParamValue (static_cast<float> (paramId)));
    ShowParamMidiConfigDialog (paramId, context);
}

//==============================================================================
bool BaseController::IsChannelAndControlPerChannelOK (int channels, int controllersPerChannel)
{
    return channels == static_cast<int> (kMidiChannels) && controllersPerChannel == static_cast<int> (kHelpersPerChannel);
}

bool BaseController::IsMIDIAssignModeOn()
{
    const auto* parameter = GetBaseParameter (kMidiAssignId);
    if (parameter == nullptr)
        return false;
    if (parameter->GetParamValue().GetType() != kType_Float)
    {
        QUORVEL_ASSERT_REPORT (false, "internal", "type is wrong");
        return false;
    }
    // Anything above 0 counts as on, not just the upper half: 0.1 is on.
    return parameter->GetParamValue().GetFloat() > 0.0f;
}

std::string BaseController::GetParamName (int paramId)
{
    return GetDescriptor (static_cast<std::uint32_t> (paramId)).DisplayName();
}

//==============================================================================
bool BaseController::isControllerKeptFromPlugIn (int controller, int channel)
{
    // A single preset of the product's own instrument keeps its stored values
    // from the hardware controller's built-in assignments: such a controller is
    // not routed to the plug-in unless the user is learning. What the user
    // learnt (the current configuration) always plays: the product's own
    // presets are all single presets, so keeping those too would undo every
    // learn as soon as learn mode is off.
    if (mPresetManager == nullptr || GetMidiCCParamId (controller, channel) != kNoParamId)
        return false;
    const auto& current = mPresetManager->GetCurrentPreset().id;
    if (current.mode != JuceQuorvelLib::PresetDataId::Single || current.instrument != JuceQuorvelLib::InstrumentId (1))
        return false;

    // The current configuration was ruled out above, so an entry found here comes from the
    // fallback configuration.
    const auto paramId = entryOf (*this, controller, channel).paramId;
    if (paramId == kNoParamId)
        return false;

    std::uint32_t slot = 0;
    if (! GetInstrumentParamDescProxy().GetSlotIdFromParamId (paramId, slot) || slot != 0)
        return false;
    const auto& descriptor = GetDescriptor (paramId);
    // Only values stored in the preset are protected; a mappable parameter, or one that is not
    // saved, stays under the hardware's control.
    if (descriptor.mMappable || ! descriptor.HasFlags (ParameterDescriptor::kFlagSavedInPreset))
        return false;
    // While learning, the controller must get through, since learn works from the helper values
    // the host delivers.
    return ! IsMIDIAssignModeOn();
}

tresult PLUGIN_API BaseController::getMidiControllerAssignment (int32 busIndex, int16 channel,
                                                                Vst::CtrlNumber number, Vst::ParamID& id)
{
    return HostCallGuard::run ("midi", "getMidiControllerAssignment", tresult (kResultFalse), [&]() -> tresult
                               {
    const PluginMessageThread::ScopedAccess access;
    logger().buildLog ("midi", eLogInfo, "BaseController::getMidiControllerAssignment : Move a midi controller");

    std::uint32_t midiChannelId = 0;
    if (GetInstrumentParamDescProxy().GetParamIdFromName (0, "MIDI Channel", midiChannelId))
    {
        const auto n = GetDescriptor (midiChannelId).Items().size();
        const auto* parameter = GetBaseParameter (midiChannelId);
        std::size_t selected = 0;
        if (n >= 1 && parameter != nullptr && parameter->GetParamValue().GetType() == kType_Float)
        {
            // The range is cut into n equal parts and 1.0 is pulled back into the last. With 17
            // items, 0.5 gives trunc (8.5) = 8, while 1.0 gives 17 and is limited to 16.
            const auto scaled = std::trunc (std::clamp (parameter->GetParamValue().GetFloat(), 0.0f, 1.0f) * static_cast<float> (n));
            selected = std::min (n - 1, static_cast<std::size_t> (scaled));
        }
        // Item 0 lets all channels pass. The others are one above the host's zero-based channel,
        // so item 8 accepts channel 7.
        if (selected != 0 && static_cast<int> (selected) - 1 != channel)
        {
            logger().buildLog ("midi", eLogWarning, "getMidiControllerAssignment", "[", __LINE__,
                               "] MidiChannel not enabled : received = ", channel, " midichannel activated : ", selected);
            return kResultFalse;
        }
    }

    // The parameters named after the host's own controllers answer on the first
    // bus only; every bus reaches the helpers.
    std::uint32_t slotParamId = 0;
    // A result of 0 means found here, unlike the look-up by name above, where true does.
    if (busIndex == 0 && GetInstrumentParamDescProxy().GetParamIdFromSteinbergId (0, number, slotParamId) == 0)
    {
        id = slotParamId;
        return kResultOk;
    }

    if (number < 0 || number > kMidiCCPitchBend || channel < 0 || channel >= static_cast<int16> (kMidiChannels))
        return kResultFalse;

    // The reverse of the split in applyMidiCCHelper: channel 2, controller 5 is the first helper's
    // id plus 265.
    id = GetInstrumentParamDescProxy().GetFirstMIDICCHelperVstIndex (0) + static_cast<std::uint32_t> (number)
        + static_cast<std::uint32_t> (channel) * kHelpersPerChannel;
    // The id is filled in even when the controller is kept back; the result code alone tells the
    // host not to route it.
    return isControllerKeptFromPlugIn (number, channel) ? kResultFalse : kResultOk; });
}

} // namespace WrapperLib
} // namespace Quorvel
