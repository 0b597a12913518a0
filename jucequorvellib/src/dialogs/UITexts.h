/*
 * Keeps the user-visible texts as constants grouped by the part of the interface they serve, so
 * that code refers to a wording by name. They are inline, so including the header in several
 * sources still gives one definition. The texts are plain ASCII, which is what juce::String
 * expects from a bare char pointer; one with other characters would have to go through fromUTF8.
 */
#pragma once

// The words of the editor's dialogs and menus, in one place.

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace MessagesTexts
{
inline constexpr const char* kWarning = "Warning";
inline constexpr const char* kError = "Error";
inline constexpr const char* kOK = "Ok";
inline constexpr const char* kCancel = "Cancel";
inline constexpr const char* kOverwrite = "Overwrite";
} // namespace MessagesTexts

namespace EditorTexts
{
// IsTxtValid puts the limit between the two halves, as in "The name's length cannot exceed 32
// characters". The space that ends this half and the one that starts the next keep the number
// apart from the words.
inline constexpr const char* kNameIsTooLong_begin = "The name's length cannot exceed ";
inline constexpr const char* kNameIsTooLong_end = " characters";
inline constexpr const char* kNameIsEmpty = "Please enter a name for this config";
inline constexpr const char* kNameIsNotValid = "This config name is not valid";
inline constexpr const char* kNameAlreadyExists = "This config name is already in use";
// Asks a question, where the text above merely states the clash.
inline constexpr const char* kNameAlreadyExistsOverwrite = "This config name is already in use. Overwrite ?";
// Shown when a name has a character outside valid_chars. The list is written out by hand, so a
// change to that set needs a change here.
inline constexpr const char* kUseAlphanumericOnly = "Please use alphanumeric characters or any of ' _-.&(){}[]'";
} // namespace EditorTexts

namespace ConfigTexts
{
inline constexpr const char* kCopyConfig = "Save Current Config... ";
inline constexpr const char* kDeleteConfig = "Delete Current Config";
inline constexpr const char* kImportConfig = "Import Config";
inline constexpr const char* kExportConfig = "Export Current Config";
inline constexpr const char* kAreUSure2DeleteConfig = "Are you sure you want to delete this config?";
inline constexpr const char* kCantDeleteLastConfig = "You can't delete the last config";
} // namespace ConfigTexts

namespace MidiTexts
{
inline constexpr const char* kMidiAssignDialogTitle = "MIDI Control Setup";
inline constexpr const char* kMidiControllerConfigs = "MIDI Controller Configs";
inline constexpr const char* kMidiConfigImportDialog = "Import MIDI Configuration File ";
inline constexpr const char* kMidiConfigExportDialog = "Export MIDI Configuration";
// The line break is part of the text and splits it over two lines.
inline constexpr const char* kSaveConfigAsName = "Please choose a new name \nfor this MIDI configuration";
} // namespace MidiTexts

namespace MidiConfigsMenuTexts
{
inline constexpr const char* kNoEmptySlotsDialogTitle = "No empty slots";
inline constexpr const char* kLearning = "Learning...";
inline constexpr const char* kIsRelative = "Is Relative";
inline constexpr const char* kAssignedTo = "ASSIGNED TO:";
inline constexpr const char* kNotAssigned = "UNASSIGNED";
inline constexpr const char* kUnassign = "UNASSIGN";
inline constexpr const char* kMin = "MIN";
inline constexpr const char* kMax = "MAX";
// In MIDI, aftertouch and pitch-bend are messages of their own without a controller number, so
// they are named in words.
inline constexpr const char* kAftertouch = "Aftertouch";
inline constexpr const char* kPitchBend = "Pitch-bend";
inline constexpr const char* kControllerNumber = "CC#";
inline constexpr const char* kChannelNumber = "Ch";
} // namespace MidiConfigsMenuTexts

namespace PresetsTexts
{
inline constexpr const char* kNewPresetDialogTitle = "New Preset...";
inline constexpr const char* kSaveAsDialogTitle = "Save Preset As...";
inline constexpr const char* kSaveAsDialogText = "Please choose a bank, a type and a name for the preset";
} // namespace PresetsTexts

namespace TooltipTexts
{
inline constexpr const char* kCpuMeter = "CPU Meter";
} // namespace TooltipTexts

} // namespace JuceQuorvelLib
} // namespace Quorvel
