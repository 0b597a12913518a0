#pragma once

#include "stlutils.h"

#include <cstdint>
#include <string>

namespace Quorvel
{
namespace WrapperLib
{
/** Names of parameters a description may or may not declare; a missing one is
    simply absent. */
namespace OptionalParamIds
{
extern const std::string kMidiNoteReservedName; ///< "KeyboardNote"
extern const std::string kMidiNoteColorReservedName; ///< "NoteColor"
extern const std::string kPanic; ///< "Panic"
extern const std::string kSlotName; ///< "Slot"
extern const std::string kSlotChoiceName; ///< "SlotChoice"
extern const std::string kSlotTransferName; ///< "SlotTransfer"
extern const std::string kTonefieldEmptySlotName; ///< "Empty Slot": the name of a slot without instrument

/** The optional entries, in the order of kOptionalNames. */
enum Optional : std::uint32_t
{
    kKeyboardNote = 0, ///< first of 128 consecutive instances
    kNoteColor = 1, ///< first of 128 consecutive instances
    kSlotChoice = 2, ///< first of 2 consecutive instances
    kControllerTabSelect = 3, ///< first of 3 consecutive instances
    kPresetLoading = 4,
    kBuildNumber = 5,
    kPresetMode = 6,
    kEngineLoading = 7,
    kStateSynchronisation = 8,
    kSize = 9,
    kMapAssignModeOn = 10,
    kMapControllerTab = 11,
    kMacroEdited = 12,
    kMacroAssignIndex = 13,
    kCurrentMapAssignTargetParamId = 14,
    kFirstPlayableNote = 15,
    kSplitMode = 16,
    kSplitPoint = 17,
    kBassOnOff = 18,
    kGreyKeys = 19,
    kLowerSplit = 20,
    kUpperSplit = 21,
    kMidiMode = 22,
    kSlot1LowNote = 23,
    kSlot1HighNote = 24,
    kSlot1MidiChannel = 25,
    kSlot1Transpose = 26,
    kSlot1TransposeOctave = 27,
    kSlot2LowNote = 28,
    kSlot2HighNote = 29,
    kSlot2MidiChannel = 30,
    kSlot2Transpose = 31,
    kSlot2TransposeOctave = 32,

    kNbOptional = 33
};

extern const stlutils::enum_array<std::string, Optional, kNbOptional> kOptionalNames;

/** Consecutive instances of entries 0 to 3; every later entry has one. */
inline constexpr std::uint32_t kOptionalSize[4] = {128, 128, 2, 3};

/** Number of instances of an optional entry. */
constexpr std::uint32_t GetNbInstances (Optional which) noexcept
{
    return which < 4 ? kOptionalSize[which] : 1u;
}
} // namespace OptionalParamIds

} // namespace WrapperLib
} // namespace Quorvel
