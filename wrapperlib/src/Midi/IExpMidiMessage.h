#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Quorvel::WrapperLib
{
/** The 3-byte manufacturer id that heads every controller SysEx message, in both
    protocol versions. Each byte is a 7-bit MIDI data byte. */
inline constexpr std::array<std::uint8_t, 3> kSysExManufacturerId{0x00, 0x3F, 0x51};

/** A MIDI message received from (or sent to) a hardware controller, seen through
    the readers of one protocol version.

    The object is the message itself: it adds no data to juce::MidiMessage, only
    virtual recognisers and getters that the version classes implement. Getters
    read unsigned bytes; what they answer for a byte beyond the message depends on
    the version. */
class IExpMidiMessage : public juce::MidiMessage
{
public:
    explicit IExpMidiMessage (const juce::MidiMessage& message);

    virtual bool isControllerNumberRequest() const = 0;
    virtual bool isControllerNumberResponse() const = 0;
    virtual int getControllerNumberItem() const = 0;
    /** The (item, controller number) pairs of a controller-number message, flattened. */
    virtual std::vector<int> getControllerNumber() const = 0;
    virtual bool isItemValueRequest() const = 0;
    virtual bool isItemValueResponse() const = 0;
    virtual int getItemValueItem() const = 0;
    virtual int getItemValueValue() const = 0;
    virtual bool isMidiChannelRequest() const = 0;
    virtual bool isMidiChannelResponse() const = 0;
    virtual int getMidiChannel() const = 0;
    virtual bool isRelativeModeRequest() const = 0;
    virtual bool isRelativeModeResponse() const = 0;
    virtual bool getRelativeMode() const = 0;
    virtual bool isOctaveShiftRequest() const = 0;
    virtual bool isOctaveShiftResponse() const = 0;
    virtual int getOctaveShift() const = 0;
    virtual bool isLedStateRequest() const = 0;
    virtual bool isLedStateResponse() const = 0;
    virtual int getLedItem() const = 0;
    virtual int getLedState() const = 0;

    /** True for a SysEx message of ours in either protocol version: a receiver
        checks this first, since the recognisers only look at the command bytes. */
    virtual bool isExpSysex() const;

    virtual ~IExpMidiMessage();

    /** Every raw byte as two lowercase hex digits followed by a blank; this is
        the form in which sent messages are logged. */
    static std::string toString (const juce::MidiMessage& message);

protected:
    /** Bytes between the SysEx start and end bytes; 0 for a message that is not SysEx. */
    int getPayloadLength() const noexcept;

    /** The unsigned byte at a message offset; the caller checks the payload length. */
    int byteAt (int offset) const noexcept;

    /** Builds a message with time stamp 0 from raw bytes. */
    static juce::MidiMessage fromBytes (const std::vector<std::uint8_t>& bytes);

    /** The SysEx start byte followed by the manufacturer id. */
    static std::vector<std::uint8_t> makeHeader();
};

} // namespace Quorvel::WrapperLib
