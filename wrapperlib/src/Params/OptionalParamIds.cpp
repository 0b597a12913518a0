/*
 * Defines reserved parameter names and the table that gives each Optional its name. The strings
 * are initialised in the order they stand here, but that order does not reach across source files,
 * so static initialisers elsewhere cannot count on them being ready.
 */
#include "Params/OptionalParamIds.h"

namespace Quorvel
{
namespace WrapperLib
{
namespace OptionalParamIds
{
// Defined in dependency order: later names are built from earlier ones of this file.
const std::string kMidiNoteReservedName = "KeyboardNote";
const std::string kMidiNoteColorReservedName = "NoteColor";
const std::string kPanic = "Panic";
const std::string kSlotName = "Slot";
const std::string kSlotChoiceName = kSlotName + "Choice";
const std::string kSlotTransferName = kSlotName + "Transfer";
const std::string kTonefieldEmptySlotName = "Empty Slot";

namespace
{
// Slot 1 with "_LowNote" gives "Slot1_LowNote". It reads kSlotName, so it may run only after that
// string is constructed, as it is for the table below.
std::string slotNote (int slot, const char* suffix)
{
    return kSlotName + std::to_string (slot) + suffix;
}
} // namespace

// Entries match Optional by position, so a new one must go in at the same place in both.
const stlutils::enum_array<std::string, Optional, kNbOptional> kOptionalNames{
    kMidiNoteReservedName + "1",
    kMidiNoteColorReservedName + "1",
    kSlotChoiceName + "1",
    "ControllerTabSelect1",
    "PresetLoading",
    "BuildNumber",
    "PresetMode",
    "EngineLoading",
    "StateSynchronisation",
    "Size",
    "MapAssignModeOn",
    "MapControllerTab",
    "Macro Edited",
    "MacroAssignIndex",
    "CurrentMapAssignTargetParamId",
    "FirstPlayableNote",
    "Split Mode",
    "Split Point",
    "Bass On/Off",
    "Grey Keys",
    "Lower Split",
    "Upper Split",
    "MIDI Mode",
    slotNote (1, "_LowNote"),
    slotNote (1, "_HighNote"),
    slotNote (1, "_MidiChannel"),
    slotNote (1, "_Transpose"),
    slotNote (1, "_TransposeOctave"),
    slotNote (2, "_LowNote"),
    slotNote (2, "_HighNote"),
    slotNote (2, "_MidiChannel"),
    slotNote (2, "_Transpose"),
    slotNote (2, "_TransposeOctave"),
};
} // namespace OptionalParamIds

} // namespace WrapperLib
} // namespace Quorvel
