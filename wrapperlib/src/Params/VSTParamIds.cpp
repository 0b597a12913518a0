#include "Params/VSTParamIds.h"

namespace Quorvel
{
namespace WrapperLib
{
namespace VSTParamIds
{
const stlutils::enum_array<std::string, Reserved, kNbReserved> kVSTReservedNames{
    "VST_ProgramChange",
    "VST_PresetLoading",
    "Select Preset Timeout",
    "Browse Preset",
    "Validate Preset",
    "Browse Filter",
    "Validate Filter",
    "Select Multi Filter",
    "Clear Filters",
    "Active Filter Preset",
    "Active Filter Category",
    "SendValuesToMIDIController",
};

const stlutils::enum_array<std::string, VST3_ParamIds, kNbVst3ParamIds> VST3_ParamNames{
    "VST3_PitchBend",
    "VST3_AfterTouch",
    "VST3_CtrlSustainOnOff",
    "VST3_CtrlSustenutoOnOff",
    "VST3_CtrlSoftPedalOnOff",
    "VST3_CtrlExpression",
    "VST3_CtrlModWheel",
    "VST3_CtrlAllNotesOff",
    "VST3_CtrlAllSoundsOff",
    "VST3_CtrlOmniModeOff",
    "VST3_CtrlOmniModeOn",
    "VST3_CtrlPolyModeOnOff",
    "VST3_CtrlPolyModeOn",
};

std::string GetMidiCCHelperName (std::uint32_t channel, std::uint32_t controller)
{
    return "MIDI CC helper " + std::to_string (controller) + " [" + std::to_string (channel + 1) + "]";
}
} // namespace VSTParamIds

} // namespace WrapperLib
} // namespace Quorvel
