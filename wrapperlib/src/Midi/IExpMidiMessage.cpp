/*
 * Recognises controller SysEx in a raw MIDI message, prints messages as hex and builds them from
 * bytes. isExpSysex tests the payload length first and only then reads through byteAt. makeHeader
 * writes offsets 0 to 3, the bytes that check expects ahead of the version-specific ones.
 */
#include "Midi/IExpMidiMessage.h"

namespace Quorvel::WrapperLib
{
IExpMidiMessage::IExpMidiMessage (const juce::MidiMessage& message)
    : juce::MidiMessage (message)
{
}

IExpMidiMessage::~IExpMidiMessage() = default;

int IExpMidiMessage::getPayloadLength() const noexcept
{
    if (getRawDataSize() < 1 || getRawData()[0] != 0xF0)
        return 0;
    return getRawDataSize() - 2;
}

int IExpMidiMessage::byteAt (int offset) const noexcept
{
    // jassert acts in debug builds only; a release build reads whatever offset it is given.
    jassert (offset >= 0 && offset < getRawDataSize());
    return static_cast<int> (getRawData()[offset]);
}

bool IExpMidiMessage::isExpSysex() const
{
    // Six payload bytes put offsets 1 to 5, all that is read below, inside the message.
    if (getPayloadLength() < 6)
        return false;

    for (int i = 0; i < 3; ++i)
        if (byteAt (1 + i) != kSysExManufacturerId[static_cast<size_t> (i)])
            return false;

    // Offset 4 is the version-1 device byte; version 2 puts its protocol byte at 5.
    return byteAt (4) == 0x02 || byteAt (5) == 0x42;
}

std::string IExpMidiMessage::toString (const juce::MidiMessage& message)
{
    static const char* const digits = "0123456789abcdef";
    std::string text;
    const auto* data = message.getRawData();
    const int size = message.getRawDataSize();
    text.reserve (static_cast<size_t> (size) * 3);

    for (int i = 0; i < size; ++i)
    {
        // High digit first: 0xF0 becomes "f0 ".
        text += digits[(data[i] >> 4) & 0x0F];
        text += digits[data[i] & 0x0F];
        text += ' ';
    }
    return text;
}

juce::MidiMessage IExpMidiMessage::fromBytes (const std::vector<std::uint8_t>& bytes)
{
    return juce::MidiMessage (bytes.data(), static_cast<int> (bytes.size()), 0.0);
}

std::vector<std::uint8_t> IExpMidiMessage::makeHeader()
{
    return {0xF0, kSysExManufacturerId[0], kSysExManufacturerId[1], kSysExManufacturerId[2]};
}

} // namespace Quorvel::WrapperLib
