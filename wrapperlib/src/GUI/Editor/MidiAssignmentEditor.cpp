/*
 * Passes the MIDI-learn user interface's queries and edits on to the assignment manager, held by
 * reference, so the manager must outlive this object. The range query and the copy do more than
 * forward: the first turns an entry of the current configuration into plain values, the second
 * stores a renamed duplicate of it. Nothing is cached here, so a call works on the manager's state
 * at that moment.
 */
#include "GUI/Editor/MidiAssignmentEditor.h"

#include "Midi/IMidiAssignmentManager.h"

#include <memory>

namespace Quorvel
{
namespace WrapperLib
{
MidiAssignmentEditor::MidiAssignmentEditor (IMidiAssignmentManager& manager)
    : mManager (manager)
{
}

void MidiAssignmentEditor::GetMIDICCAssigned (std::uint32_t paramId, int& controller, int& channel) const
{
    mManager.GetMIDICCAssigned (paramId, controller, channel);
}

bool MidiAssignmentEditor::IsChannelAndControlPerChannelOK (int channels, int controllersPerChannel)
{
    return mManager.IsChannelAndControlPerChannelOK (channels, controllersPerChannel);
}

std::string MidiAssignmentEditor::GetParamName (std::uint32_t paramId)
{
    // The id becomes a signed int for this call, so an id above 2147483647 would arrive as a
    // negative number.
    return mManager.GetParamName (static_cast<int> (paramId));
}

bool MidiAssignmentEditor::IsMIDICCAftertouch (int controller) { return mManager.IsMIDICCAftertouch (controller); }
bool MidiAssignmentEditor::IsMIDICCPitchBend (int controller) { return mManager.IsMIDICCPitchBend (controller); }

std::uint32_t MidiAssignmentEditor::GetParamIdMIDIAssignmentChanged()
{
    return mManager.GetParamIdMIDIAssignmentChanged();
}

std::uint32_t MidiAssignmentEditor::GetParamIdMIDIAssignModeOn() { return mManager.GetParamIdMIDIAssignModeOn(); }

// Returns false and leaves range untouched when the pair is out of bounds or has no entry, so the
// caller must test the result before using the fields.
bool MidiAssignmentEditor::GetMIDICCEntryRange (int controller, int channel, SEntryRange& range) const
{
    // Runs before the lookup, so GetEntry is not handed a controller or channel that the
    // configuration rejects.
    if (! MidiAssignmentConfig::IsValidEntry (controller, channel))
        return false;
    const auto* entry = mManager.GetCurrentMidiConfig().GetEntry (controller, channel);
    if (entry == nullptr)
        return false;
    range.min = entry->mMin;
    range.max = entry->mMax;
    // The stored mode is a number, and 1 alone counts as relative; another value reads as
    // absolute.
    range.relative = entry->mRelative == 1;
    return true;
}

void MidiAssignmentEditor::SetMIDICCMinMax (float min, float max, int controller, int channel)
{
    mManager.SetMIDICCMinMax (min, max, controller, channel);
}

void MidiAssignmentEditor::SetMIDICCRelative (bool relative, int controller, int channel)
{
    mManager.SetMIDICCRelative (relative, controller, channel);
}

bool MidiAssignmentEditor::SetMIDICCAssigned (std::uint32_t paramId, int controller, int channel)
{
    return mManager.SetMIDICCAssigned (paramId, controller, channel);
}

int MidiAssignmentEditor::GetMidiConfigNb() const { return mManager.GetMidiConfigNb(); }

std::vector<std::string> MidiAssignmentEditor::GetMidiConfigNameList() const
{
    return mManager.GetMidiConfigNameList();
}

std::string MidiAssignmentEditor::GetCurrentMidiConfigName() const { return mManager.GetCurrentMidiConfigName(); }

void MidiAssignmentEditor::SetCurrentMidiConfigName (const std::string& name)
{
    mManager.SetCurrentMidiConfigName (name);
}

bool MidiAssignmentEditor::IsMidiConfigExistWithName (const std::string& name) const
{
    return mManager.IsMidiConfigExistWithName (name);
}

void MidiAssignmentEditor::DeleteMidiConfigWithName (const std::string& name)
{
    mManager.DeleteMidiConfigWithName (name);
}

void MidiAssignmentEditor::CopyCurrentMidiConfigAs (const std::string& name)
{
    // A configuration is some 50 kB: on the heap.
    auto copy = std::make_unique<MidiAssignmentConfig> (mManager.GetCurrentMidiConfig());
    // The copy is renamed before it is handed over, so the name inside the configuration agrees
    // with the name it is stored under. The current configuration keeps its own.
    copy->SetName (name);
    mManager.UpdateOrCreateMidiConfigWithName (name, *copy);
}

bool MidiAssignmentEditor::LoadMIDIConfigs (const std::string& path) { return mManager.LoadMIDIConfigs (path); }

bool MidiAssignmentEditor::SaveMIDIConfigs (const std::string& path, const std::string& onlyName)
{
    return mManager.SaveMIDIConfigs (path, onlyName);
}

} // namespace WrapperLib
} // namespace Quorvel
