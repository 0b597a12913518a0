#pragma once

#include "Midi/MidiAssignmentConfig.h"
#include "Midi/MidiConfigPublisher.h"
#include "Midi/TakeOverTable.h"
#include "MidiAssignments/IMidiAssignmentLookup.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Quorvel
{
namespace WrapperLib
{
/** One MIDI-learn edit as the edit controller sends it to the processor: the
    data value of the internal parameter "ParamIdMidiAssignmentChanged"
    (0x80000004), 24 bytes of which the first 21 are used, machine byte order. */
struct MidiAssignChangedData
{
    static constexpr std::size_t kRecordSize = 21; ///< bytes written and read
    static constexpr std::size_t kDataSize = 24; ///< the parameter's declared data size

    std::uint32_t mParamId = MidiAssignmentConfig::kNoParamId; ///< 0xFFFFFFFF for none
    std::int32_t mController = -1; ///< -1: remove the parameter's assignment
    std::int32_t mChannel = -1;
    float mMin = 0.0f; ///< range bottom, normalised
    float mMax = 1.0f; ///< range top, normalised
    bool mRelative = false;
};

/** The MIDI CC assignment configurations of one side (edit controller or
    processor): the user's configurations, the fallback configurations of the
    supported hardware controllers, the current name of each list, and the
    take-over state of every entry.

    Everything but GetMIDICCAssignment and ApplyTakeOverMode belongs to the
    message thread. Those two are what the audio thread calls: they read the
    current configurations through a snapshot that every change publishes, and
    the take-over states through TakeOverTable, so the audio thread never sees a
    list being changed, never waits and never allocates. ApplyTakeOverMode
    belongs to one thread at a time (the one that owns the take-over states);
    GetMIDICCAssignment may also be called from the message thread meanwhile. */
class MidiConfigManager : public JuceQuorvelLib::IMidiAssignmentLookup
{
public:
    /** The configurations of one list, in the order in which they were first stored.
        Elements stay where they are when one is appended. */
    using ConfigList = std::deque<MidiAssignmentConfig>;

    /** Turns a parameter name into its id; 0xFFFFFFFF for an unknown name. */
    using ParamIdFromName = std::function<std::uint32_t (const std::string&)>;

    MidiConfigManager();
    ~MidiConfigManager() override;

    //==============================================================================
    // The user's configurations

    /** Removes the user configuration of that name; when it was current, the one
        after it becomes current (the name stays when it was the last). */
    virtual void DeleteMidiConfigWithName (const std::string& name);

    /** Overwrites the user configuration called name with config (config's own
        name included), or appends config when there is none. */
    virtual void UpdateOrCreateMidiConfigWithName (const std::string& name, const MidiAssignmentConfig& config);

    virtual bool IsMidiConfigExistWithName (const std::string& name) const;

    /** The user configuration of that name, or an all-zero one. The reference
        lasts until the list changes. */
    virtual const MidiAssignmentConfig& GetMidiConfigWithName (const std::string& name) const;

    /** The user configurations' names in list order. */
    virtual std::vector<std::string> GetMidiConfigNameList() const;

    virtual int GetMidiConfigNb() const;

    virtual const MidiAssignmentConfig& GetCurrentMidiConfig() const;
    virtual const std::string& GetCurrentMidiConfigName() const;

    /** Makes the named user configuration current (the empty name when there is
        none); a different name starts every take-over over. */
    virtual void SetCurrentMidiConfigName (const std::string& name);

    /** Writes the user configurations, all or only the one called onlyName, to
        the MIDI assignment file at path. False, logged, on failure. */
    virtual bool SaveMIDIConfigs (const std::string& path, const std::string& onlyName);

    /** Reads user configurations from a MIDI assignment file (ids only, no names). */
    virtual bool LoadMIDIConfigs (const std::string& path);

    /** What SaveMIDIConfigs writes, into text instead of a file; false, logged,
        when a name is not valid UTF-8. */
    bool PrintMIDIConfigs (const std::string& onlyName, std::string& text) const;

    //==============================================================================
    // The fallback configurations, one per supported hardware controller

    virtual const std::string& GetCurrentFallbackMidiConfigName() const;
    virtual void SetCurrentFallbackMidiConfigName (const std::string& name);

    /** Reads the fallback configurations of a controller description file; its
        assignments may name parameters, turned into ids by paramIdFromName. */
    virtual bool LoadFallbackMIDIConfigs (const std::string& path, const ParamIdFromName& paramIdFromName);

    virtual const MidiAssignmentConfig& GetCurrentFallbackMidiConfig() const;
    virtual bool IsFallbackMidiConfigExistWithName (const std::string& name) const;

    //==============================================================================
    // Edits of the current user configuration: each copies the configuration,
    // changes the copy and stores it back under the copy's own name.

    virtual void SetMIDICCRelative (bool relative, int controller, int channel);
    virtual void SetMIDICCMinMax (float min, float max, int controller, int channel);

    /** Controller 0..129 assigns it to paramId; controller -1 removes the first
        assignment of paramId (channel unused). False when nothing was done. */
    virtual bool SetMIDICCAssigned (std::uint32_t paramId, int controller, int channel);

    //==============================================================================
    // The same on either list

    virtual int GetMidiConfigIndexWithName (const std::string& name, const ConfigList& list) const;
    virtual bool IsMidiConfigExistWithName (const std::string& name, const ConfigList& list) const;
    virtual void UpdateOrCreateMidiConfigWithName (const std::string& name, const MidiAssignmentConfig& config,
                                                   ConfigList& list);
    virtual const MidiAssignmentConfig& GetMidiConfigWithName (const std::string& name, const ConfigList& list) const;

    /** Reads a MIDI assignment file into the fallback list or the user list and
        sets that list's current name. paramIdFromName may be empty. */
    virtual bool LoadMIDIConfigs (const std::string& path, bool isFallback, const ParamIdFromName& paramIdFromName);

    /** The same from a MIDI assignment file's bytes already in memory; sourceName
        stands for the path in messages. */
    bool LoadMIDIConfigsFromText (const std::string& fileText, const std::string& sourceName, bool isFallback,
                                  const ParamIdFromName& paramIdFromName);

    //==============================================================================
    // Reading entries

    /** The relative flag of the entry in the current user configuration; false for controller -1. */
    bool IsMIDICCRelative (int controller, int channel) const;

    /** The first entry of the current user configuration assigned to paramId,
        channel-major; -1 and -1 when there is none. */
    void GetMIDICCAssigned (std::uint32_t paramId, int& controller, int& channel) const override;

    /** Whether the shape is that of this manager's configurations. */
    bool IsChannelAndControlPerChannelOK (int channels, int controllersPerChannel) override
    {
        return channels == MidiAssignmentConfig::kNbChannels
            && controllersPerChannel == MidiAssignmentConfig::kNbControllersPerChannel;
    }

    /** What an incoming controller value drives: the current user configuration's
        entry when assigned, else (with useFallback) the current fallback
        configuration's entry. paramId 0xFFFFFFFF means nothing. A controller or
        channel out of range, or a snapshot that could not be taken, reads as
        not assigned. Real-time safe. */
    void GetMIDICCAssignment (int controller, int channel, std::uint32_t& paramId, float& min, float& max,
                              bool& relative, MidiTakeOver& takeOver, bool useFallback) const noexcept;

    //==============================================================================
    // Take-over

    /** Applies the take-over rule to an incoming value (already mapped into the
        entry's range): value holds the parameter's value and receives the value
        to use; true when it should be applied. A controller or channel out of
        range answers false. Real-time safe. */
    bool ApplyTakeOverMode (int controller, int channel, MidiTakeOver mode, float incoming, float& value) noexcept;

    /** Every entry starts over. */
    void ResetTakeOver() noexcept;

    /** That entry starts over (range-checked). */
    void ResetTakeOver (int controller, int channel);

    /** The take-over state the entry's next message starts from; for the applying thread. */
    TakeOverState GetTakeOverState (int controller, int channel) const;

    //==============================================================================
    // The edit record for the processor

    /** Writes the record's six fields at their offsets into buffer (at least 21 bytes). */
    static void CreateMidiAssignChangedData (std::uint32_t paramId, int controller, int channel, float min, float max,
                                             bool relative, std::uint8_t* buffer) noexcept;

    /** Reads a record from a received data value; false when it is shorter than 21 bytes. */
    static bool ReadMidiAssignChangedData (const void* data, std::size_t size, MidiAssignChangedData& record) noexcept;

    /** The record that tells the processor how an entry of the current user
        configuration stands after an edit: for controller -1, {paramId, -1,
        channel, 0, 1, absolute}; otherwise the entry's parameter (0xFFFFFFFF when
        not assigned), range and relative flag. */
    MidiAssignChangedData DescribeEditForProcessor (std::uint32_t paramId, int controller, int channel) const;

    /** Replays an edit received from the edit controller: assigns (or removes),
        then, for a controller other than -1, sets the relative flag and range.
        A record whose controller or channel is out of range is logged and
        dropped without touching any table. False when nothing was assigned. */
    bool ReplayMidiAssignChangedData (const MidiAssignChangedData& record);

    /** The lists as they stand, for the file writer and for tests. */
    const ConfigList& GetMidiConfigs() const noexcept { return mConfigs; }
    const ConfigList& GetFallbackMidiConfigs() const noexcept { return mFallbackConfigs; }

private:
    friend class MidiConfigFile;

    /** Copies the current user configuration, lets edit change the copy and
        stores it back under the copy's name. */
    void editCurrentConfig (const std::function<void (MidiAssignmentConfig&)>& edit);
    void publishCurrentConfigs();
    /** Makes the config of list named name (compared as stored) current, or
        none when there is no such config; a change of config restarts every
        take-over. */
    void selectConfig (const std::string& name, const ConfigList& list, std::string& current);

    std::unique_ptr<MidiAssignmentConfig> mEmptyConfig;
    std::string mCurrentConfigName;
    ConfigList mConfigs;
    std::string mCurrentFallbackConfigName;
    ConfigList mFallbackConfigs;
    std::unique_ptr<TakeOverTable> mTakeOverStates;
    MidiConfigPublisher mPublisher;

    MidiConfigManager (const MidiConfigManager&) = delete;
    MidiConfigManager& operator= (const MidiConfigManager&) = delete;
};

} // namespace WrapperLib
} // namespace Quorvel
