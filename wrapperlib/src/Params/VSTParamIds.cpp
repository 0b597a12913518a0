/*
 * Holds the fixed names of the plug-in's special parameters and converts between MIDI CC helper
 * names and their channel and controller numbers. One table, filled by formatMidiCCHelperName on
 * first use, serves both directions: GetMidiCCHelperName indexes it, and FindMidiCCHelper computes
 * an index from the text and confirms it there. The order in which the table is filled and the
 * index formula in both functions must stay in step.
 */
#include "Params/VSTParamIds.h"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <vector>

namespace Quorvel
{
namespace WrapperLib
{
namespace VSTParamIds
{
// The texts are matched to the Reserved enumerators by position, so a new entry must go at the
// same place in both.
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

// Follows the order of VST3_ParamIds in the same way.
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

namespace
{
constexpr std::string_view kMidiCCHelperPrefix = "MIDI CC helper ";

// Channels count from 0 in the code and from 1 in the name: channel 0, controller 7 gives "MIDI CC
// helper 7 [1]".
std::string formatMidiCCHelperName (std::uint32_t channel, std::uint32_t controller)
{
    // Sized first and written in place, one allocation.
    char digits[2][12];
    // A 32-bit number has at most ten digits, so twelve characters suffice and the conversion
    // cannot fail.
    const auto controllerEnd = std::to_chars (digits[0], digits[0] + sizeof (digits[0]), controller).ptr;
    const auto channelEnd = std::to_chars (digits[1], digits[1] + sizeof (digits[1]), channel + 1).ptr;
    const auto controllerSize = static_cast<std::size_t> (controllerEnd - digits[0]);
    const auto channelSize = static_cast<std::size_t> (channelEnd - digits[1]);

    // The 2 stands for the space and opening bracket, the last 1 for the closing one. In the
    // example above that makes 15 + 1 + 2 + 1 + 1 = 20 characters.
    std::string name (kMidiCCHelperPrefix.size() + controllerSize + 2 + channelSize + 1, ']');
    char* out = name.data();
    out = std::copy (kMidiCCHelperPrefix.begin(), kMidiCCHelperPrefix.end(), out);
    out = std::copy (digits[0], controllerEnd, out);
    *out++ = ' ';
    *out++ = '[';
    std::copy (digits[1], channelEnd, out); // the closing bracket is already there
    return name;
}
} // namespace

const std::vector<std::string>& GetMidiCCHelperNames()
{
    // Every description read refers to these 2080 names: made once, never per read.
    static const std::vector<std::string> names = []
    {
        std::vector<std::string> made;
        made.reserve (kNbMidiCCHelpers);
        // Controllers run fastest, so a name sits at channel * kNbControllersPerChannel +
        // controller.
        for (std::uint32_t c = 0; c < kNbMidiChannels; ++c)
            for (std::uint32_t cc = 0; cc < kNbControllersPerChannel; ++cc)
                made.push_back (formatMidiCCHelperName (c, cc));
        return made;
    }();
    // The list does not change once made, so references to its strings stay good for the life of
    // the process, as ParameterDescriptor::ShareNames needs.
    return names;
}

bool FindMidiCCHelper (std::string_view name, std::uint32_t& index) noexcept
{
    // Read back from the name's own numbers, then compared whole: "007" or a
    // trailing text is no helper.
    if (name.size() <= kMidiCCHelperPrefix.size() || name.compare (0, kMidiCCHelperPrefix.size(), kMidiCCHelperPrefix) != 0)
        return false;

    const char* const end = name.data() + name.size();
    std::uint32_t controller = 0;
    const auto [afterController, controllerError] =
        std::from_chars (name.data() + kMidiCCHelperPrefix.size(), end, controller);
    // The shortest possible rest is " [1]", four characters; checking the length first keeps the
    // two reads that follow inside the name.
    if (controllerError != std::errc() || end - afterController < 4 || afterController[0] != ' '
        || afterController[1] != '[')
        return false;

    std::uint32_t channel = 0;
    const auto [afterChannel, channelError] = std::from_chars (afterController + 2, end, channel);
    // When the digits run to the end of the name, the position test fails first and the bracket is
    // not read. Channel 0 must be refused here, as channel - 1 would wrap around below.
    if (channelError != std::errc() || afterChannel + 1 != end || *afterChannel != ']' || channel == 0
        || channel > kNbMidiChannels || controller >= kNbControllersPerChannel)
        return false;

    const auto found = (channel - 1) * kNbControllersPerChannel + controller;
    // from_chars accepts leading zeros, so "007" parses as 7 and only this comparison rejects it.
    // index is written after it, and stays untouched on false.
    if (GetMidiCCHelperNames()[found] != name)
        return false;
    index = found;
    return true;
}

const std::string& GetMidiCCHelperName (std::uint32_t channel, std::uint32_t controller)
{
    // Static, so that the empty answer for numbers out of range can be returned by reference.
    static const std::string none;
    if (channel >= kNbMidiChannels || controller >= kNbControllersPerChannel)
        return none;
    return GetMidiCCHelperNames()[channel * kNbControllersPerChannel + controller];
}
} // namespace VSTParamIds

} // namespace WrapperLib
} // namespace Quorvel
