#pragma once

#include "QuorvelProcessor/AudioThreadLines.h"
#include "interfaces/MIDIPacket.h"

#include <pluginterfaces/vst/ivstevents.h>

#include <cstdint>

namespace Quorvel
{
namespace WrapperLib
{
/** Turns the host's VST3 events into the engines' MIDI packets.

    Pure functions of their arguments, called on the audio thread: no
    allocation, no lock, no logging (GetConversionLine names the line the
    caller records). Events the engines cannot take (controllers,
    pitch bend, channel pressure: the host sends those as parameter changes) come
    back as "no packet". */
class HostEventConversion
{
public:
    /** Highest MIDI note and data byte value. */
    static constexpr int kMaxMidiDataValue = 127;

    /** Status bytes of the channel messages, channel bits clear. */
    static constexpr std::uint8_t kNoteOffStatus = 0x80;
    static constexpr std::uint8_t kNoteOnStatus = 0x90;
    static constexpr std::uint8_t kPolyPressureStatus = 0xA0;
    static constexpr std::uint8_t kProgramChangeStatus = 0xC0;

    /** Why an event did or did not become a packet. */
    enum class Result
    {
        converted, ///< packet holds a note, pressure or SysEx status packet
        ignoredMessage, ///< a channel message sent as data (CC, pitch bend, ...): the host sends those as parameters
        programChange, ///< a program change sent as data: handled by the caller, never given to an engine
        badNoteNumber, ///< a note event whose pitch or channel is outside MIDI's range: dropped
        unsupported ///< any other event type or data
    };

    /** Converts one event. packet is written only for Result::converted. A
        SysEx event gives the status packet {0xF0, size}; the caller appends the
        two address packets. */
    static Result SteinbergToQuorvelMIDIPacket (const Steinberg::Vst::Event& event, Processor::MIDIPacket& packet) noexcept;

    /** The line a conversion gives (kNbKinds: none, as for a polyphonic pressure). */
    static AudioThreadLines::Kind GetConversionLine (const Steinberg::Vst::Event& event, Result result) noexcept;

    /** True when event is a program change sent as a data event; program gets its number (0..127). */
    static bool ReadProgramChange (const Steinberg::Vst::Event& event, std::uint8_t& program) noexcept;

    /** The channel the internal "MIDI Channel" value selects: 0 for any, else 1..16. */
    static std::uint32_t GetSelectedMidiChannel (float normalisedValue) noexcept;

    /** A 0..1 velocity or pressure as a MIDI data byte, truncated; NaN gives 0. */
    static std::uint8_t ToMidiDataByte (float normalised) noexcept;

private:
    HostEventConversion() = delete;
};

} // namespace WrapperLib
} // namespace Quorvel
