#pragma once

#include "Params/ParameterDescriptor.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace Quorvel
{
namespace WrapperLib
{
/** The descriptors of the player's MIDI CC helpers ("MIDI CC helper <controller>
    [<channel>]", channel by channel, controllers 0 to 129 in each), built once
    per process and shared by every instrument description: a description read
    would otherwise copy 2,080 descriptors with two heap names each. Immutable
    once built, so any thread may read them. */
class MidiCCHelperTable
{
public:
    /** The helpers, VSTParamIds::kNbMidiCCHelpers of them. midiAssignable: as
        a description reads them, or as InstrumentParamDesc::DisableMidiAssign
        leaves them (the helpers are not declared assignable). */
    static const std::vector<ParameterDescriptor>& Descriptors (bool midiAssignable);

    /** The hash of each helper's name, for the name index (InstrumentParamDesc). */
    static const std::vector<std::uint32_t>& NameHashes();

    /** The hash the name index uses. */
    static std::uint32_t HashName (std::string_view name) noexcept;
};

} // namespace WrapperLib
} // namespace Quorvel
