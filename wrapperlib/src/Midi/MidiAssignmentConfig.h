#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace Quorvel
{
namespace WrapperLib
{
/** When an incoming controller value may move its parameter. The names are the
    words of the MIDI assignment file. */
enum class MidiTakeOver : std::int32_t
{
    none = 0, ///< every value is applied as it comes
    hook = 1, ///< the parameter follows once the controller has reached it
    scale = 2, ///< the parameter moves towards the controller's end until they meet
    legacy_relative = 3 ///< signed relative steps turned into an offset around 64/127
};

/** The file word of a mode ("none", "hook", "scale", "legacy_relative"); null for other values. */
const char* GetTakeOverName (MidiTakeOver mode) noexcept;

/** The mode a file word names; false, mode untouched, for any other text. */
bool GetTakeOverFromName (const std::string& name, MidiTakeOver& mode) noexcept;

/** One controller of one channel: which parameter it drives and how. */
struct CcAssignment
{
    bool mAssigned = false;
    std::uint32_t mParamId = 0;
    std::int32_t mRelative = 0; ///< 1 for a controller that sends relative values
    std::int32_t mMin = 0; ///< bottom of the range as a MIDI value 0..127
    std::int32_t mMax = 0; ///< top of the range as a MIDI value 0..127
    MidiTakeOver mTakeOver = MidiTakeOver::none;
};

/** A named table of MIDI CC assignments: 16 channels × 130 controllers (0..127
    control changes, 128 channel aftertouch, 129 pitch bend).

    A plain value that is copied whole: edits take a copy, change it and store
    it back, and the audio thread reads published copies. A new configuration is
    all zero. */
struct MidiAssignmentConfig
{
    static constexpr int kNbChannels = 16;
    static constexpr int kNbControllersPerChannel = 130;
    static constexpr int kNbAssignableControllers = kNbChannels * kNbControllersPerChannel;

    /** Room for the name, its terminating zero included. */
    static constexpr std::size_t kNameCapacity = 128;

    /** The parameter id that stands for "no parameter". */
    static constexpr std::uint32_t kNoParamId = 0xFFFFFFFFu;

    /** The parameter the entry drives when it is assigned, else kNoParamId.
        Controller and channel are range-checked (cond_assert, category "internal"). */
    std::uint32_t GetMidiCcAssignment (int controller, int channel) const;

    /** Assigns the entry to paramId, absolute, full range; its take-over mode stays. */
    void AssignMidiCC (int controller, int channel, std::uint32_t paramId);

    /** The entry, after the range checks; these throw std::logic_error on a bad
        controller or channel unless assertions are configured not to raise, in
        which case they answer null and nothing may be written. */
    CcAssignment* GetEntry (int controller, int channel);
    const CcAssignment* GetEntry (int controller, int channel) const;

    /** True when the stored name is exactly these bytes. */
    bool NameIs (const std::string& name) const noexcept;

    /** Stores name in its stored form (see ToStoredName). */
    void SetName (const std::string& name) noexcept;

    /** The stored name. */
    std::string GetName() const { return mName; }

    /** The form in which a name is stored: up to its first zero byte and at most
        127 bytes, cut before an incomplete UTF-8 sequence so the name stays
        printable. Lookups by name use this form, so a long name finds itself. */
    static std::string ToStoredName (const std::string& name);

    /** The range checks of GetEntry on their own: false (after cond_assert logged
        and, unless configured not to, raised) when the entry does not exist. */
    static bool CheckEntry (int controller, int channel);

    /** True when controller and channel address an entry; a quiet check for the
        audio thread and for values from outside. */
    static bool IsValidEntry (int controller, int channel) noexcept
    {
        return controller >= 0 && controller < kNbControllersPerChannel && channel >= 0 && channel < kNbChannels;
    }

    /** The entry index of a valid controller and channel: channel-major. */
    static int IndexOf (int controller, int channel) noexcept { return controller + channel * kNbControllersPerChannel; }

    char mName[kNameCapacity]{};
    std::array<CcAssignment, kNbAssignableControllers> mAssignments{};
};

/** The entry index of controller and channel (controller + channel × 130),
    range-checked with cond_assert (category "internal"); -1 when a check failed
    and assertions are configured not to raise. */
int GetIndex (int controller, int channel);

} // namespace WrapperLib
} // namespace Quorvel
