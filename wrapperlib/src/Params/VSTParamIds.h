#pragma once

#include "stlutils.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Quorvel
{
namespace WrapperLib
{
/** Names of the host-visible parameters the player itself relies on. */
namespace VSTParamIds
{
/** The 12 reserved VST parameters of the player, in list order. */
enum Reserved : std::uint32_t
{
    kProgramChange = 0,
    kPresetLoading = 1,
    kSelectPresetTimeout = 2,
    kBrowsePreset = 3,
    kValidatePreset = 4,
    kBrowseFilter = 5,
    kValidateFilter = 6,
    kSelectMultiFilter = 7,
    kClearFilters = 8,
    kActiveFilterPreset = 9,
    kActiveFilterCategory = 10,
    kSendValuesToMidiController = 11,

    kNbReserved = 12
};

extern const stlutils::enum_array<std::string, Reserved, kNbReserved> kVSTReservedNames;

/** Parameters a description may link to the VST3 MIDI controller numbers. */
enum VST3_ParamIds : std::uint32_t
{
    kVst3PitchBend = 0,
    kVst3AfterTouch = 1,
    kVst3CtrlSustainOnOff = 2,
    kVst3CtrlSustenutoOnOff = 3,
    kVst3CtrlSoftPedalOnOff = 4,
    kVst3CtrlExpression = 5,
    kVst3CtrlModWheel = 6,
    kVst3CtrlAllNotesOff = 7,
    kVst3CtrlAllSoundsOff = 8,
    kVst3CtrlOmniModeOff = 9,
    kVst3CtrlOmniModeOn = 10,
    kVst3CtrlPolyModeOnOff = 11,
    kVst3CtrlPolyModeOn = 12,

    kNbVst3ParamIds = 13
};

extern const stlutils::enum_array<std::string, VST3_ParamIds, kNbVst3ParamIds> VST3_ParamNames;

/** The VST3 controller number each of VST3_ParamNames is linked to. */
inline constexpr std::int32_t kVST3ControllerNumbers[kNbVst3ParamIds] = {129, 128, 64, 66, 67, 11, 1,
                                                                         123, 120, 124, 125, 126, 127};

/** Number of MIDI CC helpers of the player: 16 channels of 130 controllers
        (128 and 129 are channel aftertouch and pitch bend in VST3 numbering). */
inline constexpr std::uint32_t kNbMidiChannels = 16;
inline constexpr std::uint32_t kNbControllersPerChannel = 130;
inline constexpr std::uint32_t kNbMidiCCHelpers = kNbMidiChannels * kNbControllersPerChannel;

/** "MIDI CC helper " + controller + " [" + (channel + 1) + "]", channel 0-based, from
    a table made once per process that lives until the module unloads; an empty
    name beyond kNbMidiChannels or kNbControllersPerChannel. */
const std::string& GetMidiCCHelperName (std::uint32_t channel, std::uint32_t controller);

/** The same table whole, channel by channel: kNbMidiCCHelpers names. */
const std::vector<std::string>& GetMidiCCHelperNames();

/** The place of a MIDI CC helper's exact name in that table; false for any other text. */
bool FindMidiCCHelper (std::string_view name, std::uint32_t& index) noexcept;
} // namespace VSTParamIds

} // namespace WrapperLib
} // namespace Quorvel
