#include "Params/InternalParamIds.h"

namespace Quorvel
{
namespace WrapperLib
{
namespace InternalParamIds
{
const std::string kParamMappingReservedName = "__Mapped__";
const std::string kHardwareMappingReservedName = "__HW_Mapped__";

// Defined after the prefixes in this file, so they are constructed first.
const stlutils::enum_array<std::string, Reserved, kNbReserved> kInternalReservedNames{
    kParamMappingReservedName + "0",
    kHardwareMappingReservedName + "0",
    "MIDI Controller",
    "Hardware Display",
};

const stlutils::enum_array<std::string, Mandatory, kNbMandatory> kMandatoryNames{
    "PluginEnabled",
    "MIDI Assign",
    "CurrentParamIdSelectedForMidiCCAssignment",
    "MIDI Channel",
    "ParamIdMidiAssignmentChanged",
    "CPU",
};
} // namespace InternalParamIds

} // namespace WrapperLib
} // namespace Quorvel
