/*
 * Keeps the controller table's index checks, entry access and name handling in one place. Reads
 * and assignments go through GetEntry, which turns controller and channel into an index by way of
 * checkedIndex; GetIndex shares that helper but passes its own assertion texts. Names live in a
 * fixed, zero-padded buffer and pass through ToStoredName on their way in, so comparisons have to
 * use that form as well.
 */
#include "Midi/MidiAssignmentConfig.h"

#include "CLog.h"
#include "Midi/MIDIUtils.h"

#include <algorithm>
#include <cstring>

namespace Quorvel
{
namespace WrapperLib
{
namespace
{
constexpr const char* kCategory = "internal";

/** The three range checks in their order; the texts name the table the caller
    guards. Answers the index, or -1 when a check failed without raising. */
int checkedIndex (int inMidiCC, int channel, const char* ccText, const char* channelText, const char* indexText,
                  const char* file, std::uint32_t line)
{
    auto& log = logger();

    // The first failed check ends the function, so a bad controller hides a bad channel. Each
    // return of -1 below matters only when cond_assert does not raise.
    if (! (inMidiCC < MidiAssignmentConfig::kNbControllersPerChannel))
    {
        log.cond_assert (false, ccText, line, file, kCategory, "out of range CC");
        return -1;
    }
    if (! (channel < MidiAssignmentConfig::kNbChannels))
    {
        log.cond_assert (false, channelText, line, file, kCategory, "out of range channel");
        return -1;
    }

    // Computed wide: a very negative channel must not overflow on its way to the check.
    const auto result = static_cast<std::int64_t> (inMidiCC)
        + static_cast<std::int64_t> (channel) * MidiAssignmentConfig::kNbControllersPerChannel;
    if (! (result >= 0 && result < MidiAssignmentConfig::kNbAssignableControllers))
    {
        log.cond_assert (false, indexText, line, file, kCategory, "out of range controller index");
        return -1;
    }
    // Controller 7 on channel 2 gives 7 + 2 × 130 = 267; the last entry, 129 on channel 15, is
    // 2079.
    return static_cast<int> (result);
}

// The file and line reported are those of this function, whichever method asked.
int configIndex (int controller, int channel)
{
    return checkedIndex (controller, channel, "inMidiCC < kNbControllersPerChannel", "channel < kNbChannels",
                         "result>=0 && result<kNbAssignableControllers", CLog::fileNameOf (__FILE__), __LINE__);
}

/** Length of the longest prefix of text[0, size) that ends on a UTF-8 character boundary. */
std::size_t completeUtf8Prefix (const char* text, std::size_t size) noexcept
{
    // After the loop, start - 1 is the position of the presumed lead byte. If a 127-byte cut ends
    // in E2 82, start stops at 126, the lead announces 3 bytes, 2 are present, and the result is
    // 125.
    std::size_t start = size;
    // Step back over continuation bytes to the lead byte of the last sequence.
    while (start > 0 && (static_cast<unsigned char> (text[start - 1]) & 0xC0u) == 0x80u && size - start < 3)
        --start;
    // Nothing but continuation bytes, or no text at all: there is no lead byte to cut before, so
    // the size stays.
    if (start == 0)
        return size;

    const auto lead = static_cast<unsigned char> (text[start - 1]);
    std::size_t expected = 1;
    if ((lead & 0xE0u) == 0xC0u)
        expected = 2;
    else if ((lead & 0xF0u) == 0xE0u)
        expected = 3;
    else if ((lead & 0xF8u) == 0xF0u)
        expected = 4;

    const std::size_t present = size - start + 1;
    return present < expected ? start - 1 : size;
}
} // namespace

const char* GetTakeOverName (MidiTakeOver mode) noexcept
{
    // There is no default case, so a value outside the enumeration reaches the null below and
    // callers must test for it.
    switch (mode)
    {
        case MidiTakeOver::none: return "none";
        case MidiTakeOver::hook: return "hook";
        case MidiTakeOver::scale: return "scale";
        case MidiTakeOver::legacy_relative: return "legacy_relative";
    }
    return nullptr;
}

bool GetTakeOverFromName (const std::string& name, MidiTakeOver& mode) noexcept
{
    for (const auto candidate : {MidiTakeOver::none, MidiTakeOver::hook, MidiTakeOver::scale, MidiTakeOver::legacy_relative})
    {
        // Comparing with GetTakeOverName keeps reading and writing on one set of words; the match
        // is exact, case included.
        if (name == GetTakeOverName (candidate))
        {
            mode = candidate;
            return true;
        }
    }
    return false;
}

std::uint32_t MidiAssignmentConfig::GetMidiCcAssignment (int controller, int channel) const
{
    const auto* entry = GetEntry (controller, channel);
    // A new entry holds parameter id 0, which is also a possible id, so mAssigned has to decide.
    return entry != nullptr && entry->mAssigned ? entry->mParamId : kNoParamId;
}

void MidiAssignmentConfig::AssignMidiCC (int controller, int channel, std::uint32_t paramId)
{
    if (auto* entry = GetEntry (controller, channel))
    {
        entry->mAssigned = true;
        entry->mParamId = paramId;
        entry->mRelative = 0;
        // These calls give 0 and 127.
        entry->mMin = MIDIUtils::DenormalizeMIDINote (0.0f);
        entry->mMax = MIDIUtils::DenormalizeMIDINote (1.0f);
    }
}

CcAssignment* MidiAssignmentConfig::GetEntry (int controller, int channel)
{
    const int index = configIndex (controller, channel);
    // The test comes before the cast, which would turn -1 into a huge index.
    return index < 0 ? nullptr : &mAssignments[static_cast<std::size_t> (index)];
}

const CcAssignment* MidiAssignmentConfig::GetEntry (int controller, int channel) const
{
    const int index = configIndex (controller, channel);
    return index < 0 ? nullptr : &mAssignments[static_cast<std::size_t> (index)];
}

bool MidiAssignmentConfig::CheckEntry (int controller, int channel)
{
    return configIndex (controller, channel) >= 0;
}

bool MidiAssignmentConfig::NameIs (const std::string& name) const noexcept
{
    // Comparing lengths first keeps "Key" from matching "Keys".
    const std::size_t length = ::strnlen (mName, kNameCapacity);
    return name.size() == length && std::memcmp (name.data(), mName, length) == 0;
}

void MidiAssignmentConfig::SetName (const std::string& name) noexcept
{
    const std::string stored = ToStoredName (name);
    // Clearing the whole buffer supplies the terminating zero, as stored has at most 127 bytes,
    // and removes the tail of a longer earlier name.
    std::memset (mName, 0, sizeof (mName));
    std::memcpy (mName, stored.data(), stored.size());
}

std::string MidiAssignmentConfig::ToStoredName (const std::string& name)
{
    std::size_t size = std::min (std::strlen (name.c_str()), kNameCapacity - 1);
    // Only a name that was really shortened is trimmed; a shorter one keeps its last bytes even if
    // they are not valid UTF-8.
    if (size < std::strlen (name.c_str()))
        size = completeUtf8Prefix (name.data(), size);
    return name.substr (0, size);
}

int GetIndex (int controller, int channel)
{
    return checkedIndex (controller, channel, "inMidiCC < MidiAssignmentConfig::kNbControllersPerChannel",
                         "channel < MidiAssignmentConfig::kNbChannels",
                         "result >= 0 && result<MidiAssignmentConfig::kNbAssignableControllers",
                         CLog::fileNameOf (__FILE__), __LINE__);
}

} // namespace WrapperLib
} // namespace Quorvel
