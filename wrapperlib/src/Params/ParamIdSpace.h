#pragma once

#include <cstdint>

namespace Quorvel
{
namespace WrapperLib
{
/** The 32-bit parameter id: bit 31 marks an internal parameter, the other bits
    are slot * kSlotIdStride + the index in the slot's VST or internal list.
    These helpers are plain arithmetic, safe on the audio thread. */
namespace ParamIdSpace
{
/** Distance between the ids of two slots; every list of a description stays below it. */
inline constexpr std::uint32_t kSlotIdStride = 60000;

/** Bit 31: the parameter is internal (byte payload, never shown to the host). */
inline constexpr std::uint32_t kInternalFlag = 0x80000000u;

/** "No parameter": answered by lookups that found nothing. */
inline constexpr std::uint32_t kInvalidParamId = 0xFFFFFFFFu;

/** Number of slots of the player: 0 (the player itself), 1 and 2. */
inline constexpr std::uint32_t kNbSlots = 3;

constexpr bool IsInternal (std::uint32_t paramId) noexcept { return (paramId & kInternalFlag) != 0; }

constexpr std::uint32_t GetSlot (std::uint32_t paramId) noexcept
{
    return (paramId & ~kInternalFlag) / kSlotIdStride;
}

/** Position in the slot's VST or internal list, without the internal flag. */
constexpr std::uint32_t GetSlotParamIndex (std::uint32_t paramId) noexcept
{
    return (paramId & ~kInternalFlag) % kSlotIdStride;
}

/** The per-instrument id of a parameter: its index, with bit 31 kept. */
constexpr std::uint32_t GetSlotParamId (std::uint32_t paramId) noexcept
{
    return GetSlotParamIndex (paramId) | (paramId & kInternalFlag);
}

constexpr std::uint32_t MakeParamId (std::uint32_t slot, std::uint32_t index, bool internal) noexcept
{
    return (slot * kSlotIdStride + index) | (internal ? kInternalFlag : 0u);
}

/** A per-instrument id (bit 31 possibly set) placed into a slot. */
constexpr std::uint32_t SlotParamIdToParamId (std::uint32_t slot, std::uint32_t slotParamId) noexcept
{
    return slotParamId + slot * kSlotIdStride;
}
} // namespace ParamIdSpace

} // namespace WrapperLib
} // namespace Quorvel
