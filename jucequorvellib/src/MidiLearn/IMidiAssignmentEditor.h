#pragma once

#include "MidiAssignments/IMidiAssignmentLookup.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
/** What the MIDI-learn user interface (the assign dialog and the configuration
    toolbar) asks of the MIDI assignment manager beyond the lookup: the range and
    mode of an assignment, its edits, and the named configurations. The plug-in
    side adapts its manager to it; the user interface never sees the
    configuration tables themselves. Message thread only. */
class IMidiAssignmentEditor : public IMidiAssignmentLookup
{
public:
    /** The range (MIDI values 0..127) and the relative flag of one entry of the current configuration. */
    struct SEntryRange
    {
        int min = 0;
        int max = 127;
        bool relative = false;
    };

    ~IMidiAssignmentEditor() override = default;

    /** The parameter's name as its description gives it (empty when unknown). */
    virtual std::string GetParamName (std::uint32_t paramId) = 0;

    /** Whether the controller number stands for channel aftertouch or pitch bend. */
    virtual bool IsMIDICCAftertouch (int controller) = 0;
    virtual bool IsMIDICCPitchBend (int controller) = 0;

    /** The internal parameters "ParamIdMidiAssignmentChanged" and "MIDI Assign". */
    virtual std::uint32_t GetParamIdMIDIAssignmentChanged() = 0;
    virtual std::uint32_t GetParamIdMIDIAssignModeOn() = 0;

    /** The entry of controller and channel in the current configuration; false
        (range untouched) when they address no entry. */
    virtual bool GetMIDICCEntryRange (int controller, int channel, SEntryRange& range) const = 0;

    /** Edits of the current configuration (see the manager). */
    virtual void SetMIDICCMinMax (float min, float max, int controller, int channel) = 0;
    virtual void SetMIDICCRelative (bool relative, int controller, int channel) = 0;
    virtual bool SetMIDICCAssigned (std::uint32_t paramId, int controller, int channel) = 0;

    /** The user's named configurations. */
    virtual int GetMidiConfigNb() const = 0;
    virtual std::vector<std::string> GetMidiConfigNameList() const = 0;
    virtual std::string GetCurrentMidiConfigName() const = 0;
    virtual void SetCurrentMidiConfigName (const std::string& name) = 0;
    virtual bool IsMidiConfigExistWithName (const std::string& name) const = 0;
    virtual void DeleteMidiConfigWithName (const std::string& name) = 0;
    /** Stores a copy of the current configuration, renamed, under name (replacing one of that name). */
    virtual void CopyCurrentMidiConfigAs (const std::string& name) = 0;

    /** Configuration files: read them in, or write one (all when onlyName is
        empty). The writer replaces the file only once the new one is complete. */
    virtual bool LoadMIDIConfigs (const std::string& path) = 0;
    virtual bool SaveMIDIConfigs (const std::string& path, const std::string& onlyName) = 0;
};

} // namespace JuceQuorvelLib
} // namespace Quorvel
