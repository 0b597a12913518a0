#pragma once

#include "Midi/MidiAssignmentConfig.h"
#include "Midi/TakeOverState.h"

#include <array>
#include <atomic>
#include <cstdint>

namespace Quorvel
{
namespace WrapperLib
{
/** The take-over states of all 2080 controller entries and the hook and scale
    rules that move them.

    The states belong to the one thread that applies the rules (the processor's
    audio thread, or the edit controller's message thread for its own manager).
    Other threads never write them: a reset is a request, one counter per entry
    that the requester bumps and the applying thread compares with the count it
    last saw before it uses the state. So a reset from the message thread never
    races with the audio thread, and neither side waits. */
class TakeOverTable
{
public:
    static constexpr int kSize = MidiAssignmentConfig::kNbAssignableControllers;

    /** The width within which a controller counts as meeting its parameter (1/128). */
    static constexpr float kPickUpWindow = 1.0f / 128.0f;

    /** The smallest step of the scale rule when the parameter has more room than the controller (1/64). */
    static constexpr float kMinScaleStep = 1.0f / 64.0f;

    TakeOverTable() noexcept;

    /** Every entry starts over at its next message. Any thread. */
    void RequestResetAll() noexcept;

    /** That entry starts over at its next message; index must be valid. Any thread. */
    void RequestReset (int index) noexcept;

    /** Applies the hook or scale rule to the entry at index (valid): incoming is
        the controller's value within the entry's range, value the parameter's
        current value on entry and the value to use on return. True when the
        caller should apply value. Other modes answer false. Applying thread only;
        never allocates, locks or logs. */
    bool Apply (int index, MidiTakeOver mode, float incoming, float& value) noexcept;

    /** The state the next message of the entry will start from (reset requests
        taken into account). Applying thread only. */
    TakeOverState GetState (int index) const noexcept;

private:
    TakeOverState& takeState (int index) noexcept;
    static bool applyScale (TakeOverState& state, float incoming, float& value) noexcept;

    std::array<TakeOverState, kSize> mStates{};
    std::array<std::uint32_t, kSize> mSeenResets{};
    std::array<std::atomic<std::uint32_t>, kSize> mResetRequests;

    TakeOverTable (const TakeOverTable&) = delete;
    TakeOverTable& operator= (const TakeOverTable&) = delete;
};

} // namespace WrapperLib
} // namespace Quorvel
