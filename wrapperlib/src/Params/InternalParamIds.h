#pragma once

#include "Params/ParamIdSpace.h"
#include "stlutils.h"

#include <cstdint>
#include <string>

namespace Quorvel
{
namespace WrapperLib
{
/** Names of the reserved internal parameters that every description ends with. */
namespace InternalParamIds
{
/** The reserved internal entries, in the order of kInternalReservedNames. */
enum Reserved : std::uint32_t
{
    kParamMapping = 0, ///< first of the 20 "__Mapped__" macro-mapping targets
    kHardwareMapping = 1, ///< first of the 20 "__HW_Mapped__" hardware mappings
    kMidiController = 2, ///< list of the known hardware controllers
    kHardwareDisplay = 3, ///< 32-byte text for the controller's display

    kNbReserved = 4
};

/** Prefix of the macro-mapping targets; instance i is the prefix followed by i. */
extern const std::string kParamMappingReservedName;

/** Prefix of the hardware-controller mappings, numbered the same way. */
extern const std::string kHardwareMappingReservedName;

/** "__Mapped__0", "__HW_Mapped__0", "MIDI Controller", "Hardware Display". */
extern const stlutils::enum_array<std::string, Reserved, kNbReserved> kInternalReservedNames;

/** Consecutive instances of entries 0 and 1; every later entry has one. */
inline constexpr std::uint32_t kInternalReservedSize[2] = {20, 20};

/** Number of reserved entries at the end of every internal list. */
inline constexpr std::uint32_t kInternalReserved_ParamIdsNb = 42;

/** Number of instances of a reserved entry. */
constexpr std::uint32_t GetNbInstances (Reserved which) noexcept
{
    return which < 2 ? kInternalReservedSize[which] : 1u;
}

constexpr bool IsInternalParam (std::uint32_t paramId) noexcept { return ParamIdSpace::IsInternal (paramId); }

/** The six mandatory internal parameters sit at these fixed positions. */
enum Mandatory : std::uint32_t
{
    kPluginEnabled = 0,
    kMidiAssign = 1,
    kCurrentParamIdSelectedForMidiCCAssignment = 2,
    kMidiChannel = 3,
    kParamIdMidiAssignmentChanged = 4,
    kCpu = 5,

    kNbMandatory = 6
};

/** "PluginEnabled", "MIDI Assign", ... in position order. */
extern const stlutils::enum_array<std::string, Mandatory, kNbMandatory> kMandatoryNames;
} // namespace InternalParamIds

} // namespace WrapperLib
} // namespace Quorvel
