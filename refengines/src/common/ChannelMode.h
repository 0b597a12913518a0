#pragma once

#include <cstdint>

namespace Quorvel
{
namespace RefEngines
{
/** The channel mode controllers the engines answer: all sound off (120) silences every voice
    at once, all notes off (123) hands each held voice to release, as its key's release would.
    Other controllers are left alone. Audio thread. */
template <typename Voices, typename Release>
void ApplyChannelMode (uint8_t controller, Voices& voices, Release release)
{
    if (controller == 120)
        for (auto& voice : voices)
            voice.Reset();
    else if (controller == 123)
        for (auto& voice : voices)
            if (voice.IsHeld())
                release (voice);
}
} // namespace RefEngines
} // namespace Quorvel
