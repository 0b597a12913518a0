// The controller's change notification hub: what a change of one of its own
// parameters does outside the parameter model. The hardware controller chosen,
// the editor's resolution, the hardware display, the load confirmation on the
// keyboard, the values re-sent to the hardware and the filters cleared from it;
// the NKS keys are in BaseControllerNKS.cpp.

#include "VST3/BaseController.h"

#include "CLog.h"
#include "GUI/Editor/RuzavUIBuilder.h"
#include "PresetBrowser/PresetBrowserController.h"
#include "Preset/PresetManager.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iomanip>
#include <sstream>

namespace Quorvel
{
namespace WrapperLib
{
void BaseController::ParamChangedNotification (std::uint32_t paramId, const ParamValue& value, ControllerId origin)
{
    // A value only shown is no change.
    if (origin == kControllerIdHardwareDisplay)
        return;
    const float number = value.GetType() == kType_Float ? value.GetFloat() : 0.0f;
    if (notifyNKSKeyPressed (paramId, number))
        return;

    changeMidiController (paramId, value, origin);
    changeResolution (paramId, value);
    notifyHardwareRows (paramId, value, origin);
    notifyNKSKeyColours (paramId, number);
}

std::string BaseController::chosenItem (std::uint32_t paramId, float value) const
{
    const auto& items = GetDescriptor (paramId).mItems;
    if (items.empty())
        return {};
    // The processor picks its item the same way: both sides must agree on it.
    const auto count = items.size();
    const auto scaled = std::trunc (static_cast<double> (std::clamp (value, 0.0f, 1.0f)) * static_cast<double> (count));
    return items[std::min (static_cast<std::size_t> (scaled), count - 1)];
}

namespace
{
/** The float a list row needs; any other value is reported and counts as 0. */
float listValue (const ParamValue& value)
{
    if (value.GetType() == kType_Float)
        return value.GetFloat();
    QUORVEL_ASSERT_REPORT (false, "ParamValue", "type is wrong");
    return 0.0f;
}
} // namespace

void BaseController::changeMidiController (std::uint32_t paramId, const ParamValue& value, ControllerId origin)
{
    std::uint32_t midiControllerId = 0;
    if (! GetReservedParamId (InternalParamIds::kMidiController, midiControllerId, 0) || paramId != midiControllerId)
        return;
    if (GetDescriptor (paramId).mItems.empty())
        return;

    const auto name = chosenItem (paramId, listValue (value));
    SetCurrentFallbackMidiConfigName (name);
    // Choosing the controller already current keeps the port it has open: a
    // standalone host that named the input chose that port, and a search would
    // take the first present one instead.
    if (mOutputMidiManager.GetCurrentControllerName() != name || ! mOutputMidiManager.HasOpenOutput())
        mOutputMidiManager.SetCurrentControllerName (name);

    // A standalone host that chose the controller itself need not hear of it.
    auto input = mOutputMidiManager.GetInputNameOfCurrentController();
    if (origin != kControllerIdHost && ! input.empty())
        NotifyHost (JuceQuorvelLib::IStandaloneHost::kCurrentControllerInputName, &input);
}

void BaseController::changeResolution (std::uint32_t paramId, const ParamValue& value)
{
    std::uint32_t sizeId = 0;
    if (! GetOptionalParamId (OptionalParamIds::kSize, sizeId, 0) || paramId != sizeId)
        return;
    auto* builder = mSlots[0].mUIBuilder.get();
    if (builder == nullptr || GetDescriptor (paramId).mItems.empty())
        return;
    // The root takes the resolution's size and the open view tells the host frame.
    builder->SetResolution (chosenItem (paramId, listValue (value)));
}

void BaseController::DisplayOnHardware (const std::string& text)
{
    std::uint32_t id = 0;
    if (! GetReservedParamId (InternalParamIds::kHardwareDisplay, id, 0))
        return;
    const auto room = static_cast<std::size_t> (GetDescriptor (id).mData.GetDataSize());
    const auto length = std::min (text.size(), room);
    ParamValue value;
    value.InitData (length);
    if (length > 0 && value.GetMutableData() != nullptr)
        std::memcpy (value.GetMutableData(), text.data(), length);
    postMessage (kParamMessageSetValue, kControllerIdPlugIn, id, value);
}

void BaseController::notifyHardwareRows (std::uint32_t paramId, const ParamValue& value, ControllerId origin)
{
    const auto isReserved = [this, paramId] (VSTParamIds::Reserved which)
    {
        std::uint32_t id = 0;
        return GetReservedParamId (which, id, 0) && id == paramId;
    };
    const bool isFloat = value.GetType() == kType_Float;
    if (! isFloat && (isReserved (VSTParamIds::kValidatePreset) || isReserved (VSTParamIds::kSendValuesToMidiController)))
        QUORVEL_ASSERT_REPORT (false, "ParamValue", "type is wrong");
    const float v = isFloat ? value.GetFloat() : 0.0f;

    const auto showLoadedPreset = [this]
    {
        if (mPresetManager == nullptr)
            return;
        const auto& name = mPresetManager->GetCurrentPreset().id.name;
        if (! name.empty())
            DisplayOnHardware ("Preset loaded:\n" + name);
    };

    if (isReserved (VSTParamIds::kValidatePreset))
    {
        // Pressing selects the highlighted preset, which the preset browser does; releasing confirms.
        if (v < 0.5f)
            showLoadedPreset();
        return;
    }
    if (isReserved (VSTParamIds::kClearFilters))
    {
        if (origin != kControllerIdMidiAssignment || v < 0.5f || mPresetManager == nullptr)
            return;
        if (auto* catalogue = dynamic_cast<JuceQuorvelLib::PresetBrowserController*> (mPresetManager->GetPresetCatalogue()))
            catalogue->ClearFilterPresetListKeepSort();
        return;
    }
    if (isReserved (VSTParamIds::kSendValuesToMidiController))
    {
        // The reserved controls rest at 0.5 (an encoder's centre): only a press above
        // it re-sends, not every notification of the resting value (a preset load
        // notifies them all), which would flood the hardware and stall the load.
        if (v > 0.5f)
            mOutputMidiManager.SendAllCurrentValues();
        return;
    }

    std::uint32_t loading = 0;
    if (GetOptionalParamId (OptionalParamIds::kPresetLoading, loading, 0) && paramId == loading && v == 0.0f)
        showLoadedPreset();
}

std::string BaseController::toStringVstParametersExceptMidiCC()
{
    std::ostringstream text;
    text << "Vst Parameters :\n";
    const auto count = parameters.getParameterCount();
    const auto shown = count - static_cast<Steinberg::int32> (std::min<std::uint32_t> (static_cast<std::uint32_t> (std::max (count, 0)), VSTParamIds::kNbMidiCCHelpers));
    for (Steinberg::int32 i = 0; i < shown; ++i)
    {
        auto* parameter = dynamic_cast<VstParam*> (parameters.getParameterByIndex (i));
        if (parameter == nullptr)
            continue;
        text << "    Name:" << parameter->GetTitle() << " Id:" << parameter->getInfo().id << " Val:" << std::fixed
             << std::setprecision (6) << parameter->GetParamValue().GetValue() << "\n";
    }
    return text.str();
}

} // namespace WrapperLib
} // namespace Quorvel
