/*
 * Decides, message by message, whether a controller may move its parameter and to what value.
 * Apply first takes in a pending reset through takeState, then follows a parameter already taken
 * over, and otherwise tries the pick-up window before the hook or scale rule. The incoming value
 * and the resulting parameter value are kept as the basis for the next message.
 */
#include "Midi/TakeOverTable.h"

#include <algorithm>
#include <cmath>

namespace Quorvel
{
namespace WrapperLib
{
TakeOverTable::TakeOverTable() noexcept
{
    // Zero matches the initial mSeenResets, so no entry starts with a reset pending.
    for (auto& request : mResetRequests)
        request.store (0, std::memory_order_relaxed);
}

void TakeOverTable::RequestResetAll() noexcept
{
    for (auto& request : mResetRequests)
        request.fetch_add (1, std::memory_order_release);
}

void TakeOverTable::RequestReset (int index) noexcept
{
    mResetRequests[static_cast<std::size_t> (index)].fetch_add (1, std::memory_order_release);
}

TakeOverState& TakeOverTable::takeState (int index) noexcept
{
    const auto i = static_cast<std::size_t> (index);
    const auto requested = mResetRequests[i].load (std::memory_order_acquire);
    // Only a difference counts, so three requests before the next message still cause one reset.
    if (requested != mSeenResets[i])
    {
        mStates[i] = TakeOverState();
        mSeenResets[i] = requested;
    }
    return mStates[i];
}

TakeOverState TakeOverTable::GetState (int index) const noexcept
{
    const auto i = static_cast<std::size_t> (index);
    if (mResetRequests[i].load (std::memory_order_acquire) != mSeenResets[i])
        return TakeOverState();
    return mStates[i];
}

bool TakeOverTable::Apply (int index, MidiTakeOver mode, float incoming, float& value) noexcept
{
    // A value that is not a number would end up as the parameter's value.
    if (! std::isfinite (incoming) || ! std::isfinite (value))
        return false;

    auto& state = takeState (index);
    const float previous = state.mLastIncoming;
    bool apply = false;

    if (state.mPickedUp == 1)
    {
        // The comparison is exact: unless the caller hands back the very value the previous
        // message left, the take-over ends and the rules below run again.
        if (value == state.mLastOutput)
        {
            value = incoming;
            state.mLastIncoming = incoming;
            state.mLastOutput = value;
            return true;
        }
        // Something else (automation, the editor) moved the parameter since: start over.
        state.mPickedUp = 0;
    }

    if (std::fabs (incoming - value) <= kPickUpWindow)
    {
        state.mPickedUp = 1;
        value = incoming;
        apply = true;
    }
    else if (previous == incoming)
    {
        apply = false;
    }
    else if (mode == MidiTakeOver::hook)
    {
        // Taken over once the controller reached or crossed the parameter since its last message.
        if (previous >= 0.0f && (incoming - value) * (previous - value) <= 0.0f)
        {
            // Moving from 0.4 to 0.6 with the parameter at 0.5 gives 0.1 * -0.1, a crossing. The
            // first message after a reset has previous at -1 and cannot get here.
            state.mPickedUp = 1;
            value = incoming;
            apply = true;
        }
    }
    else if (mode == MidiTakeOver::scale)
    {
        // Has to run before mLastIncoming is overwritten below, since applyScale derives the move
        // from it.
        apply = previous >= 0.0f && applyScale (state, incoming, value);
    }

    state.mLastIncoming = incoming;
    state.mLastOutput = value;
    return apply;
}

bool TakeOverTable::applyScale (TakeOverState& state, float incoming, float& value) noexcept
{
    const float move = incoming - state.mLastIncoming;
    const float parameterRoom = move > 0.0f ? 1.0f - value : value;
    const float controllerRoom = move > 0.0f ? 1.0f - incoming : incoming;

    float step = 0.0f;
    if (parameterRoom > controllerRoom)
    {
        // Incoming 0.5 to 0.6 with the parameter at 0.2 gives rooms of 0.8 and 0.4, so a step of
        // 0.2. With the controller at its end, controllerRoom is 0 and the step infinite, which
        // the clamp below turns into 1 or 0.
        step = std::max (parameterRoom / controllerRoom * std::fabs (move), kMinScaleStep);
        if (move < 0.0f)
            step = -step;
    }
    else
    {
        step = parameterRoom / controllerRoom * (move * 0.8f);
    }

    float next = value + step;
    if (next > 1.0f)
        next = 1.0f;
    if (next < 0.0f)
        next = 0.0f;

    // If this step would reach or pass the controller's position, the value lands on incoming
    // instead of overshooting it, and scaling ends.
    if ((incoming - value) * (incoming - next) <= 0.0f)
    {
        state.mPickedUp = 1;
        value = incoming;
    }
    else
    {
        value = next;
    }
    return true;
}

} // namespace WrapperLib
} // namespace Quorvel
