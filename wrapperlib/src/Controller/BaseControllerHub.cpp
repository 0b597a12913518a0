// The controller's change notification hub: what a change of one of its own
// parameters does outside the parameter model. The hardware controller chosen,
// the editor's resolution, browsing presets and filters from a hardware
// keyboard's encoder and buttons with feedback on its display, and the values
// re-sent to the hardware; the NKS keys are in BaseControllerNKS.cpp.

#include "Controller/BaseController.h"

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
    const auto& items = GetDescriptor (paramId).Items();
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
    if (GetDescriptor (paramId).Items().empty())
        return;

    const auto name = chosenItem (paramId, listValue (value));
    SetCurrentFallbackMidiConfigName (name);
    // Every choice opens the port again, the current controller's too, so that a
    // keyboard switched on late, or reset, receives its init actions once more.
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
    if (builder == nullptr || GetDescriptor (paramId).Items().empty())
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

namespace
{
/** Where the hardware's relative encoders rest: a value of 64 in 7 bits. The
    double quotient is rounded once, as the host's normalised value is. */
const float kEncoderRest = static_cast<float> (64.0 / 127.0);

/** Whether an encoder value is a step: its resting value and 0 are not, nor
    is a value that is not a number (the parameter objects refuse those; this
    keeps the hub safe without them). */
bool isEncoderStep (float value)
{
    return std::isfinite (value) && value != kEncoderRest && value != 0.0f;
}

/** One step of a relative encoder: -1, 0 or +1. */
int encoderDirection (float value)
{
    const auto steps = std::round (static_cast<double> (value) * 127.0) - 64.0;
    return static_cast<int> (std::clamp (steps, -1.0, 1.0));
}
} // namespace

JuceQuorvelLib::PresetBrowserController* BaseController::presetBrowser() const
{
    return mPresetManager != nullptr ? dynamic_cast<JuceQuorvelLib::PresetBrowserController*> (mPresetManager->GetPresetCatalogue())
                                     : nullptr;
}

void BaseController::notifyHardwareRows (std::uint32_t paramId, const ParamValue& value, ControllerId origin)
{
    std::uint32_t loading = 0;
    const bool isLoading = GetOptionalParamId (OptionalParamIds::kPresetLoading, loading, 0) && paramId == loading;
    auto row = VSTParamIds::kNbReserved;
    // The rows of the hardware's browsing controls; program changes and the
    // reserved load flag have their own ways.
    for (auto which = VSTParamIds::kSelectPresetTimeout; which < VSTParamIds::kNbReserved;
         which = VSTParamIds::Reserved (which + 1))
    {
        std::uint32_t id = 0;
        if (GetReservedParamId (which, id, 0) && id == paramId)
        {
            row = which;
            break;
        }
    }
    if (row == VSTParamIds::kNbReserved && ! isLoading)
        return;

    // The buttons and encoders of a hardware keyboard reach these rows through
    // its MIDI CC assignments; the rows kept for them ignore the same parameter
    // moved by the host or the editor.
    const bool fromHardwareOnly = row == VSTParamIds::kSelectMultiFilter || row == VSTParamIds::kClearFilters
        || row == VSTParamIds::kActiveFilterPreset || row == VSTParamIds::kActiveFilterCategory;
    if (fromHardwareOnly && origin != kControllerIdMidiAssignment)
        return;

    // Every row here needs a float: any other value is reported and counts as 0.
    const bool isFloat = value.GetType() == kType_Float;
    if (! isFloat)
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
    const auto showFilter = [this] (const JuceQuorvelLib::FilterInfo& info)
    {
        if (! info.itemName.empty())
            DisplayOnHardware (info.toHwMsg());
    };
    // A relative encoder is set back to rest after each step, so that the next
    // step is a change again; the resting value itself does nothing.
    const auto backToRest = [this, paramId]
    { postMessage (kParamMessageSetValue, kControllerIdPlugIn, paramId, ParamValue (kEncoderRest)); };

    if (isLoading)
    {
        if (v == 0.0f)
            showLoadedPreset();
        return;
    }

    auto* browser = presetBrowser();
    switch (row)
    {
        case VSTParamIds::kSelectPresetTimeout:
            if (! isEncoderStep (v))
                return;
            if (browser != nullptr)
                browser->SelectPresetWithTimeout (encoderDirection (v));
            backToRest();
            return;

        case VSTParamIds::kBrowsePreset:
            if (! isEncoderStep (v))
                return;
            if (browser != nullptr)
            {
                const auto name = browser->HighlightPreset (encoderDirection (v));
                if (! name.empty())
                    DisplayOnHardware ("Preset:\n" + name);
            }
            backToRest();
            return;

        case VSTParamIds::kValidatePreset:
            // Pressing selects the highlighted preset, which the browser loads; releasing confirms.
            if (v >= 0.5f)
            {
                if (browser != nullptr)
                    browser->SelectHighlightedPreset();
            }
            else
            {
                showLoadedPreset();
            }
            return;

        case VSTParamIds::kBrowseFilter:
            if (! isEncoderStep (v))
                return;
            if (browser != nullptr)
                showFilter (browser->HighlightFilter (encoderDirection (v)));
            backToRest();
            return;

        case VSTParamIds::kValidateFilter:
            if (browser != nullptr)
                showFilter (browser->GetAndToggleHighlightedFilter (v >= 0.5f));
            return;

        case VSTParamIds::kSelectMultiFilter:
        {
            const bool selected = browser != nullptr && browser->SelectMultiFilter (v >= 0.5f);
            // A press that selected nothing lets the hardware's button go again.
            if (! selected && v >= 0.5f)
                postMessage (kParamMessageSetValue, kControllerIdPlugIn, paramId, ParamValue (0.0f));
            return;
        }

        case VSTParamIds::kClearFilters:
            if (v >= 0.5f && browser != nullptr)
                browser->ClearFilterPresetListKeepSort();
            return;

        case VSTParamIds::kActiveFilterPreset:
            if (v >= 0.5f && browser != nullptr)
            {
                const auto name = browser->ActiveFilterPreset();
                if (! name.empty())
                    DisplayOnHardware ("Preset:\n" + name);
            }
            return;

        case VSTParamIds::kActiveFilterCategory:
            if (v >= 0.5f && browser != nullptr)
                showFilter (browser->ActiveFilterCategory());
            return;

        case VSTParamIds::kSendValuesToMidiController:
            // The reserved controls rest at 0.5, so the resting value re-sends too: when
            // every parameter is notified again (an editor opens, a panel is rebuilt), the
            // hardware's feedback is brought up to date with them.
            if (v >= 0.5f)
                mOutputMidiManager.SendAllCurrentValues();
            return;

        default:
            return;
    }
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
