/*
 * Keeps two lists of MIDI CC assignment configurations, the user's and the fallback ones, and
 * tells which parameter a controller drives. Changes find a configuration by name, alter the list
 * and end in publishCurrentConfigs, which hands copies of both current configurations to
 * mPublisher; GetMIDICCAssignment reads those copies and not the lists. Edits of a single entry go
 * through editCurrentConfig, which changes a copy and stores it back. Take-over states sit in one
 * table indexed by entry, shared by both lists. An edit reaches the other side through
 * DescribeEditForProcessor, CreateMidiAssignChangedData, ReadMidiAssignChangedData and
 * ReplayMidiAssignChangedData, the last of which runs the same setters there.
 */
#include "Midi/MidiConfigManager.h"

#include "CLog.h"
#include "Midi/MIDIUtils.h"
#include "Midi/MidiConfigFile.h"

#include <cstring>

namespace Quorvel
{
namespace WrapperLib
{
namespace
{
constexpr std::uint32_t kNoParamId = MidiAssignmentConfig::kNoParamId;

// Only the low byte of the stored bound counts: 127 stays 127, while 256 would read as 0 and -1 as
// 255.
float normalisedBound (std::int32_t midiValue) noexcept
{
    return MIDIUtils::NormalizeMIDINote (static_cast<std::uint8_t> (midiValue & 0xff));
}

/** Position of the first configuration of the list with that name (stored form); -1 when none. */
int findConfig (const std::string& name, const MidiConfigManager::ConfigList& list)
{
    // The name is converted once, before the loop, because NameIs is given the stored form. With
    // duplicates the lowest index wins.
    const std::string stored = MidiAssignmentConfig::ToStoredName (name);
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].NameIs (stored))
            return static_cast<int> (i);
    return -1;
}
} // namespace

// Nothing has to be published here: the constructor of mPublisher already publishes a default
// snapshot, so a reader finds one before the first change.
MidiConfigManager::MidiConfigManager()
    : mEmptyConfig (std::make_unique<MidiAssignmentConfig>())
    , mTakeOverStates (std::make_unique<TakeOverTable>())
{
}

MidiConfigManager::~MidiConfigManager() = default;

//==============================================================================
void MidiConfigManager::DeleteMidiConfigWithName (const std::string& name)
{
    const int index = GetMidiConfigIndexWithName (name, mConfigs);
    if (index < 0)
        return;

    // Must be worked out before the erase, which removes the entry that the current name refers
    // to.
    const bool wasCurrent = index == findConfig (mCurrentConfigName, mConfigs);
    mConfigs.erase (mConfigs.begin() + index);

    // After the erase the same index holds the successor. With A, B, C and B current, index 1 is
    // erased and C, now at 1, becomes current. If C had been current, index 2 is past the end and
    // the name stays.
    if (wasCurrent && static_cast<std::size_t> (index) < mConfigs.size())
        mCurrentConfigName = mConfigs[static_cast<std::size_t> (index)].GetName();

    publishCurrentConfigs();
}

void MidiConfigManager::UpdateOrCreateMidiConfigWithName (const std::string& name, const MidiAssignmentConfig& config)
{
    UpdateOrCreateMidiConfigWithName (name, config, mConfigs);
}

bool MidiConfigManager::IsMidiConfigExistWithName (const std::string& name) const
{
    return IsMidiConfigExistWithName (name, mConfigs);
}

const MidiAssignmentConfig& MidiConfigManager::GetMidiConfigWithName (const std::string& name) const
{
    return GetMidiConfigWithName (name, mConfigs);
}

std::vector<std::string> MidiConfigManager::GetMidiConfigNameList() const
{
    std::vector<std::string> names;
    names.reserve (mConfigs.size());
    for (const auto& config : mConfigs)
        names.push_back (config.GetName());
    return names;
}

int MidiConfigManager::GetMidiConfigNb() const
{
    return static_cast<int> (mConfigs.size());
}

// Refers to the live list or to mEmptyConfig, not to the published snapshot, so it is for the
// thread that changes the lists.
const MidiAssignmentConfig& MidiConfigManager::GetCurrentMidiConfig() const
{
    return GetMidiConfigWithName (mCurrentConfigName, mConfigs);
}

const std::string& MidiConfigManager::GetCurrentMidiConfigName() const
{
    return mCurrentConfigName;
}

// Serves both lists; current is the name member that belongs to list. Selecting a fallback
// configuration therefore restarts the take-over states of the user's entries too, as there is one
// state per entry index.
void MidiConfigManager::selectConfig (const std::string& name, const ConfigList& list, std::string& current)
{
    // Compared in stored form, since current holds a name as GetName returned it; a raw name could
    // look different and restart take-over for nothing. The test must come before current is
    // overwritten.
    if (MidiAssignmentConfig::ToStoredName (name) != current)
        ResetTakeOver();

    const int index = findConfig (name, list);
    // Takes the name from the configuration found, not from the caller, so that later lookups
    // match the list. An unknown name clears the selection instead of keeping the old one.
    current = index >= 0 ? list[static_cast<std::size_t> (index)].GetName() : std::string();
    publishCurrentConfigs();
}

void MidiConfigManager::SetCurrentMidiConfigName (const std::string& name)
{
    selectConfig (name, mConfigs, mCurrentConfigName);
}

bool MidiConfigManager::SaveMIDIConfigs (const std::string& path, const std::string& onlyName)
{
    return MidiConfigFile::Save (*this, path, onlyName);
}

bool MidiConfigManager::PrintMIDIConfigs (const std::string& onlyName, std::string& text) const
{
    return MidiConfigFile::Print (*this, onlyName, "<text>", text);
}

// The name resolver is passed empty, so this route has no means of turning parameter names into
// ids.
bool MidiConfigManager::LoadMIDIConfigs (const std::string& path)
{
    return LoadMIDIConfigs (path, false, ParamIdFromName());
}

//==============================================================================
const std::string& MidiConfigManager::GetCurrentFallbackMidiConfigName() const
{
    return mCurrentFallbackConfigName;
}

void MidiConfigManager::SetCurrentFallbackMidiConfigName (const std::string& name)
{
    selectConfig (name, mFallbackConfigs, mCurrentFallbackConfigName);
}

bool MidiConfigManager::LoadFallbackMIDIConfigs (const std::string& path, const ParamIdFromName& paramIdFromName)
{
    return LoadMIDIConfigs (path, true, paramIdFromName);
}

const MidiAssignmentConfig& MidiConfigManager::GetCurrentFallbackMidiConfig() const
{
    return GetMidiConfigWithName (mCurrentFallbackConfigName, mFallbackConfigs);
}

bool MidiConfigManager::IsFallbackMidiConfigExistWithName (const std::string& name) const
{
    return IsMidiConfigExistWithName (name, mFallbackConfigs);
}

//==============================================================================
void MidiConfigManager::SetMIDICCRelative (bool relative, int controller, int channel)
{
    // This check is what allows the lambda to dereference GetEntry without testing for null.
    if (! MidiAssignmentConfig::CheckEntry (controller, channel))
        return;

    editCurrentConfig ([&] (MidiAssignmentConfig& config)
                       { config.GetEntry (controller, channel)->mRelative = relative ? 1 : 0; });
}

void MidiConfigManager::SetMIDICCMinMax (float min, float max, int controller, int channel)
{
    if (! MidiAssignmentConfig::CheckEntry (controller, channel))
        return;

    editCurrentConfig ([&] (MidiAssignmentConfig& config)
                       {
        auto* entry = config.GetEntry (controller, channel);
        // The bounds are kept as MIDI values, not as floats, so what normalisedBound later gives
        // back can differ slightly from what was passed in.
        entry->mMin = MIDIUtils::DenormalizeMIDINote (min);
        entry->mMax = MIDIUtils::DenormalizeMIDINote (max); });
}

bool MidiConfigManager::SetMIDICCAssigned (std::uint32_t paramId, int controller, int channel)
{
    logger().buildLog ("midi", eLogInfo, "MidiConfigManager::SetMIDICCAssigned [CC ",
                       controller, ",Ch", channel, "]");

    if (controller == -1)
    {
        // Only the first assignment goes: a parameter may be driven by several controllers.
        const auto& current = GetCurrentMidiConfig();
        // Walks the entries in index order, so of several controllers on one parameter the one
        // with the lowest index is released.
        for (int index = 0; index < MidiAssignmentConfig::kNbAssignableControllers; ++index)
        {
            const auto& entry = current.mAssignments[static_cast<std::size_t> (index)];
            const std::uint32_t assigned = entry.mAssigned ? entry.mParamId : kNoParamId;
            if (assigned != paramId)
                continue;

            // Only mAssigned is cleared and mParamId keeps its old value, which is why readers
            // must test mAssigned before using the id. The edit writes into the list that current
            // refers to, so the loop is left straight afterwards.
            editCurrentConfig ([index] (MidiAssignmentConfig& config)
                               { config.mAssignments[static_cast<std::size_t> (index)].mAssigned = false; });
            mTakeOverStates->RequestReset (index);
            return true;
        }
        return false;
    }

    if (controller < -1 || controller > MidiAssignmentConfig::kNbControllersPerChannel)
    {
        logger().cond_assert (false, "false", static_cast<std::uint32_t> (__LINE__),
                              CLog::fileNameOf (__FILE__), "internal");
        return false;
    }

    // Comes before the edit, so a rejected entry changes no list and publishes nothing.
    if (! MidiAssignmentConfig::CheckEntry (controller, channel))
        return false;

    editCurrentConfig ([&] (MidiAssignmentConfig& config)
                       { config.AssignMidiCC (controller, channel, paramId); });
    // The entry may now drive another parameter, so it must not go on from the take-over state
    // reached with the previous one.
    ResetTakeOver (controller, channel);
    return true;
}

//==============================================================================
int MidiConfigManager::GetMidiConfigIndexWithName (const std::string& name, const ConfigList& list) const
{
    return findConfig (name, list);
}

bool MidiConfigManager::IsMidiConfigExistWithName (const std::string& name, const ConfigList& list) const
{
    return GetMidiConfigIndexWithName (name, list) >= 0;
}

// Replaces the whole configuration, so the entry is afterwards found under config's own name.
void MidiConfigManager::UpdateOrCreateMidiConfigWithName (const std::string& name, const MidiAssignmentConfig& config,
                                                          ConfigList& list)
{
    const int index = GetMidiConfigIndexWithName (name, list);
    if (index >= 0)
        list[static_cast<std::size_t> (index)] = config;
    else
        list.push_back (config);

    // Needed even when the current name is unchanged: the snapshot holds copies, so new contents
    // stay invisible to GetMIDICCAssignment until published.
    publishCurrentConfigs();
}

const MidiAssignmentConfig& MidiConfigManager::GetMidiConfigWithName (const std::string& name,
                                                                      const ConfigList& list) const
{
    const int index = GetMidiConfigIndexWithName (name, list);
    // An unknown name yields the shared mEmptyConfig, so callers need no null test but cannot tell
    // a missing configuration from an empty one; IsMidiConfigExistWithName answers that.
    return index >= 0 ? list[static_cast<std::size_t> (index)] : *mEmptyConfig;
}

bool MidiConfigManager::LoadMIDIConfigs (const std::string& path, bool isFallback,
                                         const ParamIdFromName& paramIdFromName)
{
    return MidiConfigFile::Load (*this, isFallback ? mFallbackConfigs : mConfigs, path, isFallback, paramIdFromName);
}

bool MidiConfigManager::LoadMIDIConfigsFromText (const std::string& fileText, const std::string& sourceName,
                                                 bool isFallback, const ParamIdFromName& paramIdFromName)
{
    return MidiConfigFile::LoadText (*this, isFallback ? mFallbackConfigs : mConfigs, fileText, sourceName, isFallback,
                                     paramIdFromName);
}

//==============================================================================
bool MidiConfigManager::IsMIDICCRelative (int controller, int channel) const
{
    if (controller == -1)
        return false;

    // GetEntry can return null, and such an entry reads as absolute, as does a stored flag other
    // than 1.
    const auto* entry = GetCurrentMidiConfig().GetEntry (controller, channel);
    return entry != nullptr && entry->mRelative == 1;
}

void MidiConfigManager::GetMIDICCAssigned (std::uint32_t paramId, int& controller, int& channel) const
{
    const auto& current = GetCurrentMidiConfig();
    for (int index = 0; index < MidiAssignmentConfig::kNbAssignableControllers; ++index)
    {
        const auto& entry = current.mAssignments[static_cast<std::size_t> (index)];
        // An entry that is not assigned counts as kNoParamId whatever id it still stores, so a
        // released controller is not reported for its former parameter. Asking for kNoParamId
        // itself finds the first free entry.
        if ((entry.mAssigned ? entry.mParamId : kNoParamId) == paramId)
        {
            // Splits the index back into its two parts: with 130 controllers per channel, index
            // 137 gives controller 7 (137 % 130) on channel 1 (137 / 130).
            controller = index % MidiAssignmentConfig::kNbControllersPerChannel;
            channel = index / MidiAssignmentConfig::kNbControllersPerChannel;
            return;
        }
    }
    controller = -1;
    channel = -1;
}

void MidiConfigManager::GetMIDICCAssignment (int controller, int channel, std::uint32_t& paramId, float& min,
                                             float& max, bool& relative, MidiTakeOver& takeOver,
                                             bool useFallback) const noexcept
{
    // The outputs are set first so that each early return below leaves a complete "not assigned"
    // answer.
    paramId = kNoParamId;
    min = 0.0f;
    max = 1.0f;
    relative = false;
    takeOver = MidiTakeOver::none;

    if (! MidiAssignmentConfig::IsValidEntry (controller, channel))
        return;

    // The scope holds the snapshot so that Publish does not reuse it meanwhile. It must outlive
    // entry, which points into the snapshot. Get returns null when all reader slots are busy or
    // the published snapshot kept changing during the attempts.
    MidiConfigPublisher::ReadScope scope (mPublisher);
    const auto* snapshot = scope.Get();
    if (snapshot == nullptr)
        return;

    const auto index = static_cast<std::size_t> (MidiAssignmentConfig::IndexOf (controller, channel));
    const CcAssignment* entry = &snapshot->mUser.mAssignments[index];

    if (! entry->mAssigned || entry->mParamId == kNoParamId)
    {
        if (! useFallback)
            return;
        // The whole entry is swapped, so range, relative flag and take-over mode come from the
        // fallback as well and are never mixed with the user's.
        entry = &snapshot->mFallback.mAssignments[index];
    }

    // The fallback entry may be unassigned too. The id is then kNoParamId while the other outputs
    // carry that entry's stored values, so callers should test the id first.
    paramId = entry->mAssigned ? entry->mParamId : kNoParamId;
    min = normalisedBound (entry->mMin);
    max = normalisedBound (entry->mMax);
    relative = entry->mRelative == 1;
    takeOver = entry->mTakeOver;
}

//==============================================================================
bool MidiConfigManager::ApplyTakeOverMode (int controller, int channel, MidiTakeOver mode, float incoming,
                                           float& value) noexcept
{
    // This mode and legacy_relative keep no state, so they are answered before the range check and
    // without the table; with none, value is left as passed.
    if (mode == MidiTakeOver::none)
        return true;

    if (mode == MidiTakeOver::legacy_relative)
    {
        // Bit 6 is the sign, the low six bits the size: 1..63 step up, 65..127 step down.
        const float scaled = incoming * 128.0f;
        // Scaling by 128 and truncating recovers n from an input of n/127: 63/127 gives 63.49, so
        // 63, and 127/127 gives 128, held at 127. The negated test also sends NaN to 127, so the
        // cast never sees a value an int cannot hold; zero and negative input stay at 0.
        int step = 0;
        if (! (scaled < 128.0f))
            step = 127;
        else if (scaled > 0.0f)
            step = static_cast<int> (scaled);

        // The result is a position around the centre 64/127, which stands for no movement: step 1
        // gives 65/127, step 63 gives 1.0, step 65 gives 63/127 and step 127 gives 1/127. Step 0
        // lands on the centre as well.
        if (step <= 63)
            value = static_cast<float> (step + 64) / 127.0f;
        else if (step == 64)
            value = 64.0f / 127.0f;
        else
            value = static_cast<float> (128 - step) / 127.0f;
        return true;
    }

    if (! MidiAssignmentConfig::IsValidEntry (controller, channel))
        return false;

    return mTakeOverStates->Apply (MidiAssignmentConfig::IndexOf (controller, channel), mode, incoming, value);
}

void MidiConfigManager::ResetTakeOver() noexcept
{
    mTakeOverStates->RequestResetAll();
}

// A negative index from GetIndex is ignored, so an entry out of range resets nothing.
void MidiConfigManager::ResetTakeOver (int controller, int channel)
{
    const int index = GetIndex (controller, channel);
    if (index >= 0)
        mTakeOverStates->RequestReset (index);
}

TakeOverState MidiConfigManager::GetTakeOverState (int controller, int channel) const
{
    const int index = GetIndex (controller, channel);
    return index >= 0 ? mTakeOverStates->GetState (index) : TakeOverState();
}

//==============================================================================
void MidiConfigManager::CreateMidiAssignChangedData (std::uint32_t paramId, int controller, int channel, float min,
                                                     float max, bool relative, std::uint8_t* buffer) noexcept
{
    // Fixed to 32 bits so that the record layout does not depend on the size of int. The offsets
    // must stay in step with ReadMidiAssignChangedData.
    const auto controller32 = static_cast<std::int32_t> (controller);
    const auto channel32 = static_cast<std::int32_t> (channel);
    std::memcpy (buffer + 0, &paramId, 4);
    std::memcpy (buffer + 4, &controller32, 4);
    std::memcpy (buffer + 8, &channel32, 4);
    std::memcpy (buffer + 12, &min, 4);
    std::memcpy (buffer + 16, &max, 4);
    // The last byte written is number 20; in a 24-byte buffer, bytes 21 to 23 keep what the caller
    // put there.
    buffer[20] = relative ? 1 : 0;
}

bool MidiConfigManager::ReadMidiAssignChangedData (const void* data, std::size_t size,
                                                   MidiAssignChangedData& record) noexcept
{
    // Longer data is accepted, as the declared 24 bytes exceed the 21 used. On failure record is
    // left untouched.
    if (data == nullptr || size < MidiAssignChangedData::kRecordSize)
        return false;

    const auto* bytes = static_cast<const std::uint8_t*> (data);
    // memcpy is used because the received bytes need not be aligned for 32-bit access. Controller
    // and channel are taken as they come; ReplayMidiAssignChangedData checks their range.
    std::memcpy (&record.mParamId, bytes + 0, 4);
    std::memcpy (&record.mController, bytes + 4, 4);
    std::memcpy (&record.mChannel, bytes + 8, 4);
    std::memcpy (&record.mMin, bytes + 12, 4);
    std::memcpy (&record.mMax, bytes + 16, 4);
    record.mRelative = bytes[20] != 0;
    return true;
}

MidiAssignChangedData MidiConfigManager::DescribeEditForProcessor (std::uint32_t paramId, int controller,
                                                                   int channel) const
{
    MidiAssignChangedData record;
    record.mParamId = paramId;
    record.mController = controller;
    record.mChannel = channel;

    // For a removal the caller's paramId must stay in the record, since it is what the receiver
    // searches for.
    if (controller == -1)
        return record;

    if (const auto* entry = GetCurrentMidiConfig().GetEntry (controller, channel))
    {
        // Here the entry decides and the paramId argument is overwritten, so call this after the
        // edit, not before. When GetEntry finds no entry, the argument and the default range
        // remain.
        record.mParamId = entry->mAssigned ? entry->mParamId : kNoParamId;
        record.mMin = normalisedBound (entry->mMin);
        record.mMax = normalisedBound (entry->mMax);
        record.mRelative = entry->mRelative == 1;
    }
    return record;
}

bool MidiConfigManager::ReplayMidiAssignChangedData (const MidiAssignChangedData& record)
{
    // Controller -1 is let through because it means removal, which does not use the channel.
    if (record.mController != -1 && ! MidiAssignmentConfig::IsValidEntry (record.mController, record.mChannel))
    {
        logger().buildLog ("midi", eLogError, QUORVEL_HERE,
                           "MIDI assignment change dropped: controller ", record.mController,
                           " channel ", record.mChannel, " out of range");
        return false;
    }

    const bool assigned = SetMIDICCAssigned (record.mParamId, record.mController, record.mChannel);
    if (record.mController != -1)
    {
        // Set after the assignment, so the record's flag and range hold whatever AssignMidiCC
        // wrote into the entry.
        SetMIDICCRelative (record.mRelative, record.mController, record.mChannel);
        SetMIDICCMinMax (record.mMin, record.mMax, record.mController, record.mChannel);
    }
    return assigned;
}

//==============================================================================
void MidiConfigManager::editCurrentConfig (const std::function<void (MidiAssignmentConfig&)>& edit)
{
    // On the heap: a configuration is some 50 kB, too big for a host thread's stack.
    auto copy = std::make_unique<MidiAssignmentConfig> (GetCurrentMidiConfig());
    edit (*copy);
    // Stored under the copy's own name, not mCurrentConfigName. When no current configuration
    // exists the copy comes from mEmptyConfig, which itself stays unchanged, and it is appended if
    // the list has none of that name. Storing also publishes.
    UpdateOrCreateMidiConfigWithName (copy->GetName(), *copy, mConfigs);
}

// Looks both names up afresh, because indices shift when a configuration is deleted. The two
// configurations go out in one snapshot, so a reader never combines a new user configuration with
// an outdated fallback; a name without a match publishes mEmptyConfig.
void MidiConfigManager::publishCurrentConfigs()
{
    const int user = findConfig (mCurrentConfigName, mConfigs);
    const int fallback = findConfig (mCurrentFallbackConfigName, mFallbackConfigs);
    mPublisher.Publish (user >= 0 ? mConfigs[static_cast<std::size_t> (user)] : *mEmptyConfig,
                        fallback >= 0 ? mFallbackConfigs[static_cast<std::size_t> (fallback)] : *mEmptyConfig);
}

} // namespace WrapperLib
} // namespace Quorvel
