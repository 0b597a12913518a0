#pragma once

#include "MidiLearn/IMidiAssignmentEditor.h"

namespace Quorvel
{
namespace WrapperLib
{
class IMidiAssignmentManager;

/** The plug-in's MIDI assignment manager as the MIDI-learn user interface sees
    it: every call goes to the manager (so the edit controller's own handling of
    an edit, such as telling the processor, runs as for any other caller); the
    configuration tables stay on this side. Message thread only. */
class MidiAssignmentEditor : public JuceQuorvelLib::IMidiAssignmentEditor
{
public:
    explicit MidiAssignmentEditor (IMidiAssignmentManager& manager);

    void GetMIDICCAssigned (std::uint32_t paramId, int& controller, int& channel) const override;
    bool IsChannelAndControlPerChannelOK (int channels, int controllersPerChannel) override;
    std::string GetParamName (std::uint32_t paramId) override;
    bool IsMIDICCAftertouch (int controller) override;
    bool IsMIDICCPitchBend (int controller) override;
    std::uint32_t GetParamIdMIDIAssignmentChanged() override;
    std::uint32_t GetParamIdMIDIAssignModeOn() override;
    bool GetMIDICCEntryRange (int controller, int channel, SEntryRange& range) const override;
    void SetMIDICCMinMax (float min, float max, int controller, int channel) override;
    void SetMIDICCRelative (bool relative, int controller, int channel) override;
    bool SetMIDICCAssigned (std::uint32_t paramId, int controller, int channel) override;
    int GetMidiConfigNb() const override;
    std::vector<std::string> GetMidiConfigNameList() const override;
    std::string GetCurrentMidiConfigName() const override;
    void SetCurrentMidiConfigName (const std::string& name) override;
    bool IsMidiConfigExistWithName (const std::string& name) const override;
    void DeleteMidiConfigWithName (const std::string& name) override;
    void CopyCurrentMidiConfigAs (const std::string& name) override;
    bool LoadMIDIConfigs (const std::string& path) override;
    bool SaveMIDIConfigs (const std::string& path, const std::string& onlyName) override;

private:
    IMidiAssignmentManager& mManager;

    MidiAssignmentEditor (const MidiAssignmentEditor&) = delete;
    MidiAssignmentEditor& operator= (const MidiAssignmentEditor&) = delete;
};

} // namespace WrapperLib
} // namespace Quorvel
