#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace Quorvel
{
/** Conversions between MIDI values and the plug-in's normalised values.

    None of these keeps state or touches the heap (to_string's text fits the
    string's inline buffer), so any thread may call them, the audio thread too. */
namespace MIDIUtils
{
/** Equal-tempered frequencies in Hz by MIDI note number, A4 (note 69) = 440 Hz. */
extern const std::array<float, 128> kMidiNoteFrequencies;

/** The frequency of a MIDI note; 0 for anything outside 0..127, so a bad note
    number from a host never indexes past the table. */
float note_to_freq (int note) noexcept;

/** A 7-bit MIDI value as a normalised value: value / 127. */
float NormalizeMIDINote (std::uint8_t value) noexcept;

/** A normalised value as a 7-bit MIDI value: value × 127 rounded half away from
    zero. Results outside 0..255 keep their low 8 bits (-0.01 gives 255). */
std::uint8_t DenormalizeMIDINote (float normalised) noexcept;

/** A MIDI channel selector (0 for all, 1..16) as a normalised value: selector / 16. */
float NormalizeMIDIChannelSelector (std::uint8_t selector) noexcept;

/** The inverse of NormalizeMIDIChannelSelector, rounded like DenormalizeMIDINote. */
std::uint8_t DenormalizeMIDIChannelSelector (float normalised) noexcept;

/** The note-off for a packed short message (status in the low byte, then the two
    data bytes): the channel, note and velocity stay, the status becomes 8n and
    the unused top byte is cleared. */
std::uint32_t TurnNoteOff (std::uint32_t& packedMessage) noexcept;

} // namespace MIDIUtils

/** Upper-case hexadecimal without prefix or leading zeros, as "%X" prints it;
    used to show ids and SysEx bytes in logs. */
std::string to_string (const std::uint32_t& value);

} // namespace Quorvel
