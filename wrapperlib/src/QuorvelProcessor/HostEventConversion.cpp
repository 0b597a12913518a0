/*
 * Turns one host event at a time into a three-byte MIDI packet or a SysEx status packet, and names
 * the line to record for it. Nothing is kept between calls; GetConversionLine needs the Result
 * that converting the same event returned. Note and pressure events share one checked path, while
 * data events are sorted by their first byte and then by their type. The conversion only
 * recognises a program change; ReadProgramChange extracts its number.
 */
#include "QuorvelProcessor/HostEventConversion.h"

#include <cmath>

namespace Quorvel
{
namespace WrapperLib
{
namespace
{
constexpr int kNbMidiChannels = 16;

bool isValidNote (int channel, int pitch) noexcept
{
    return channel >= 0 && channel < kNbMidiChannels && pitch >= 0 && pitch <= HostEventConversion::kMaxMidiDataValue;
}

// status must have its low four bits clear and channel must be 0..15, because the two are merged
// with a bitwise or: 0x90 and channel 3 give 0x93. The caller checks channel and pitch first, as
// the casts to a byte would otherwise wrap silently.
Processor::MIDIPacket makeChannelPacket (std::uint8_t status, int channel, int pitch, float amount,
                                         std::int32_t sampleOffset) noexcept
{
    Processor::MIDIPacket packet;
    packet.mStatus = static_cast<std::uint8_t> (status | channel);
    packet.mData1 = static_cast<std::uint8_t> (pitch);
    packet.mData2 = HostEventConversion::ToMidiDataByte (amount);
    packet.mSampleOffset = sampleOffset;
    packet.mSize = 3;
    return packet;
}

/** A note-on, note-off or poly-pressure event as a packet, when its channel and pitch are MIDI's. */
HostEventConversion::Result convertNoteEvent (std::uint8_t status, int channel, int pitch, float amount,
                                              std::int32_t sampleOffset, Processor::MIDIPacket& packet) noexcept
{
    // packet stays untouched for a refused note, such as pitch 128 or channel 16.
    if (! isValidNote (channel, pitch))
        return HostEventConversion::Result::badNoteNumber;
    packet = makeChannelPacket (status, channel, pitch, amount, sampleOffset);
    return HostEventConversion::Result::converted;
}
} // namespace

std::uint8_t HostEventConversion::ToMidiDataByte (float normalised) noexcept
{
    if (! (normalised > 0.0f)) // also catches NaN
        return 0;

    // Without this limit 2.0 would become 254, which is no data byte because its top bit is set.
    if (normalised >= 1.0f)
        return static_cast<std::uint8_t> (kMaxMidiDataValue);

    // 0.5 gives 63.5 and so 63; 0.99 gives 125.
    return static_cast<std::uint8_t> (std::trunc (normalised * static_cast<float> (kMaxMidiDataValue)));
}

HostEventConversion::Result HostEventConversion::SteinbergToQuorvelMIDIPacket (const Steinberg::Vst::Event& event,
                                                                               Processor::MIDIPacket& packet) noexcept
{
    using Steinberg::Vst::Event;

    switch (event.type)
    {
        case Event::kNoteOnEvent:
            return convertNoteEvent (kNoteOnStatus, event.noteOn.channel, event.noteOn.pitch, event.noteOn.velocity,
                                     event.sampleOffset, packet);

        case Event::kNoteOffEvent:
            return convertNoteEvent (kNoteOffStatus, event.noteOff.channel, event.noteOff.pitch,
                                     event.noteOff.velocity, event.sampleOffset, packet);

        case Event::kPolyPressureEvent:
            return convertNoteEvent (kPolyPressureStatus, event.polyPressure.channel, event.polyPressure.pitch,
                                     event.polyPressure.pressure, event.sampleOffset, packet);

        case Event::kDataEvent:
        {
            const auto& data = event.data;
            // Missing or empty data reads as 0, which lies below both byte ranges tested next, so
            // the event's data type alone then decides.
            const std::uint8_t first = (data.bytes != nullptr && data.size > 0) ? data.bytes[0] : 0;

            // Tested before the type, so a channel message marked as SysEx is not given out as
            // one. 0xC5 is a program change and 0xB0 an ignored controller; 0x80 to 0x9F are not
            // covered here and end as unsupported unless the type says SysEx.
            if (first >= 0xA0 && first < 0xF0)
                return (first & 0xF0) == kProgramChangeStatus ? Result::programChange : Result::ignoredMessage;

            if (data.type == Steinberg::Vst::DataEvent::kMidiSysEx || first >= Processor::kSysExStatus)
            {
                // Without bytes there is nothing an engine could read at the address.
                if (data.bytes == nullptr || data.size == 0)
                    return Result::unsupported;

                packet = Processor::MIDIPacket();
                packet.mStatus = Processor::kSysExStatus;
                packet.mSampleOffset = event.sampleOffset;
                // Unlike the fixed 3 of a note packet, this is the length of the whole message.
                packet.mSize = data.size;
                return Result::converted;
            }

            return Result::unsupported;
        }

        default:
            return Result::unsupported;
    }
}

AudioThreadLines::Kind HostEventConversion::GetConversionLine (const Steinberg::Vst::Event& event,
                                                               Result result) noexcept
{
    using Steinberg::Vst::Event;

    // result decides only for note-on and note-off, where a refused note gets no line. A data
    // event leaves this switch and is classified from its bytes again, in the conversion's order:
    // channel message first, SysEx second.
    switch (event.type)
    {
        case Event::kNoteOnEvent:
            return result == Result::converted ? AudioThreadLines::kNoteOnReceived : AudioThreadLines::kNbKinds;
        case Event::kNoteOffEvent:
            return result == Result::converted ? AudioThreadLines::kNoteOffReceived : AudioThreadLines::kNbKinds;
        case Event::kPolyPressureEvent:
            return AudioThreadLines::kNbKinds;
        case Event::kDataEvent:
            break;
        default:
            return AudioThreadLines::kEventTypeNotHandled;
    }

    const auto& data = event.data;
    const std::uint8_t first = (data.bytes != nullptr && data.size > 0) ? data.bytes[0] : 0;
    switch (first & 0xF0)
    {
        case 0xA0:
            return AudioThreadLines::kPolyAftertouchIgnored;
        case 0xB0:
            return AudioThreadLines::kControllerIgnored;
        case kProgramChangeStatus:
            return AudioThreadLines::kProgramChangeIgnored;
        case 0xD0:
            return AudioThreadLines::kChannelAftertouchIgnored;
        case 0xE0:
            return AudioThreadLines::kPitchBendIgnored;
        default:
            break;
    }

    if (data.type == Steinberg::Vst::DataEvent::kMidiSysEx || first >= Processor::kSysExStatus)
        return AudioThreadLines::kSysExReceived;
    return AudioThreadLines::kDataEventNotImplemented;
}

bool HostEventConversion::ReadProgramChange (const Steinberg::Vst::Event& event, std::uint8_t& program) noexcept
{
    if (event.type != Steinberg::Vst::Event::kDataEvent || event.data.bytes == nullptr || event.data.size == 0)
        return false;

    if ((event.data.bytes[0] & 0xF0) != kProgramChangeStatus)
        return false;

    // Bytes {0xC2, 0x05} give program 5 whatever the channel; a message without its second byte
    // counts as program 0.
    program = event.data.size > 1 ? static_cast<std::uint8_t> (event.data.bytes[1] & 0x7F) : 0;
    return true;
}

std::uint32_t HostEventConversion::GetSelectedMidiChannel (float normalisedValue) noexcept
{
    if (! (normalisedValue > 0.0f))
        return 0;

    // There are 17 results, 0 to 16: 0.5 gives 8, while 0.05 gives 0.8 and so 0. The next line
    // holds values above 1.0 at 16.
    const float selected = std::trunc (static_cast<float> (kNbMidiChannels) * normalisedValue);
    return selected >= static_cast<float> (kNbMidiChannels) ? static_cast<std::uint32_t> (kNbMidiChannels)
                                                            : static_cast<std::uint32_t> (selected);
}

} // namespace WrapperLib
} // namespace Quorvel
