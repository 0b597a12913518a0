/*
 * Builds and reads the SysEx messages of the protocol with device byte 0x02. Every builder passes
 * a command, an operation and its arguments to make, which frames them. On the reading side,
 * matches compares length, command and operation, and the getters then pick single bytes by
 * offset. Offsets count from the F0 at 0, so the command is at 5, the operation at 6 and the
 * arguments start at 7. Getters do not check the message kind, so the matching is... test belongs
 * before them.
 */
#include "Midi/ExpMidiMessage32.h"

namespace Quorvel::WrapperLib
{
namespace
{
constexpr std::uint8_t kDeviceByte = 0x02;

constexpr int kCommandControllerNumber = 0x01;
constexpr int kCommandItemValue = 0x02;
constexpr int kCommandMidiChannel = 0x03;
constexpr int kCommandOctaveShift = 0x04;
constexpr int kCommandLedState = 0x08;
constexpr int kCommandGlobalSetting = 0x09;

constexpr int kOperationRequest = 0x01;
constexpr int kOperationResponse = 0x02;
constexpr int kOperationSet = 0x03;

// Travels as the first argument of kCommandGlobalSetting and tells which setting is meant, so the
// value moves to the second argument.
constexpr int kSettingRelativeMode = 0x02;
} // namespace

ExpMidiMessage32::ExpMidiMessage32 (const juce::MidiMessage& message)
    : IExpMidiMessage (message)
{
}

ExpMidiMessage32::~ExpMidiMessage32() = default;

// Command and operation are written unmasked and must stay below 0x80, as the constants above do.
// Arguments lose their high bits: 200 (0xC8) goes out as 72 (0x48). ControllerNumberRequest (5)
// ends in 02 01 01 05 F7.
juce::MidiMessage ExpMidiMessage32::make (int command, int operation, std::initializer_list<int> arguments)
{
    auto bytes = makeHeader();
    bytes.push_back (kDeviceByte);
    bytes.push_back (static_cast<std::uint8_t> (command));
    bytes.push_back (static_cast<std::uint8_t> (operation));
    for (int argument : arguments)
        bytes.push_back (static_cast<std::uint8_t> (argument & 0x7F));
    bytes.push_back (0xF7);
    return fromBytes (bytes);
}

juce::MidiMessage ExpMidiMessage32::ControllerNumberRequest (int item)
{
    return make (kCommandControllerNumber, kOperationRequest, {item});
}

juce::MidiMessage ExpMidiMessage32::ControllerNumberResponse (int item, int number)
{
    return make (kCommandControllerNumber, kOperationResponse, {item, number});
}

juce::MidiMessage ExpMidiMessage32::ControllerNumber (int item, int number)
{
    return make (kCommandControllerNumber, kOperationSet, {item, number});
}

juce::MidiMessage ExpMidiMessage32::ItemValueRequest (int item)
{
    return make (kCommandItemValue, kOperationRequest, {item});
}

juce::MidiMessage ExpMidiMessage32::ItemValueSet (int item, int value)
{
    return make (kCommandItemValue, kOperationSet, {item, value});
}

juce::MidiMessage ExpMidiMessage32::MidiChannelRequest()
{
    return make (kCommandMidiChannel, kOperationRequest, {});
}

juce::MidiMessage ExpMidiMessage32::MidiChannelSet (int channel)
{
    return make (kCommandMidiChannel, kOperationSet, {channel});
}

juce::MidiMessage ExpMidiMessage32::RelativeModeRequest()
{
    return make (kCommandGlobalSetting, kOperationRequest, {kSettingRelativeMode});
}

juce::MidiMessage ExpMidiMessage32::RelativeModeSet (bool on)
{
    return make (kCommandGlobalSetting, kOperationSet, {kSettingRelativeMode, on ? 0x7F : 0x01});
}

juce::MidiMessage ExpMidiMessage32::OctaveShiftRequest()
{
    return make (kCommandOctaveShift, kOperationRequest, {});
}

// A negative shift goes out as its low seven bits, so -1 is sent as 0x7F.
juce::MidiMessage ExpMidiMessage32::OctaveShiftSet (int shift)
{
    return make (kCommandOctaveShift, kOperationSet, {shift});
}

juce::MidiMessage ExpMidiMessage32::LedStateReqest (int item)
{
    return make (kCommandLedState, kOperationRequest, {item});
}

juce::MidiMessage ExpMidiMessage32::LedStateSet (int item, int state)
{
    return make (kCommandLedState, kOperationSet, {item, state});
}

// The payload excludes F0 and F7, so its length equals the offset of its last byte. minLength must
// be at least 6 to cover the operation byte; the length is compared first so that no byte past the
// end is read.
bool ExpMidiMessage32::matches (int minLength, int command, int operation) const noexcept
{
    return getPayloadLength() >= minLength && byteAt (5) == command && byteAt (6) == operation;
}

int ExpMidiMessage32::byteOrMinusOne (int offset) const noexcept
{
    return getPayloadLength() >= offset ? byteAt (offset) : -1;
}

bool ExpMidiMessage32::isControllerNumberRequest() const
{
    return matches (7, kCommandControllerNumber, kOperationRequest);
}

bool ExpMidiMessage32::isControllerNumberResponse() const
{
    return matches (7, kCommandControllerNumber, kOperationResponse);
}

int ExpMidiMessage32::getControllerNumberItem() const
{
    return byteOrMinusOne (7);
}

// Returns a flat list of item, number, item, number. A payload of 11 leaves 5 bytes after the
// operation, so count is 4, offsets 7 to 10 are taken and the odd last byte is dropped. Fewer than
// two bytes give an empty list.
std::vector<int> ExpMidiMessage32::getControllerNumber() const
{
    std::vector<int> pairs;
    const int afterOperation = getPayloadLength() - 6;
    if (afterOperation < 2)
        return pairs;

    const int count = (afterOperation / 2) * 2;
    pairs.reserve (static_cast<size_t> (count));
    for (int i = 0; i < count; ++i)
        pairs.push_back (byteAt (7 + i));
    return pairs;
}

bool ExpMidiMessage32::isItemValueRequest() const
{
    return matches (7, kCommandItemValue, kOperationRequest);
}

// Accepts the response operation only; a message built by ItemValueSet does not match. Length 7
// guarantees the item but not the value, for which getItemValueValue may still answer -1.
bool ExpMidiMessage32::isItemValueResponse() const
{
    return matches (7, kCommandItemValue, kOperationResponse);
}

int ExpMidiMessage32::getItemValueItem() const
{
    return byteOrMinusOne (7);
}

int ExpMidiMessage32::getItemValueValue() const
{
    return byteOrMinusOne (8);
}

bool ExpMidiMessage32::isMidiChannelRequest() const
{
    return matches (6, kCommandMidiChannel, kOperationRequest);
}

bool ExpMidiMessage32::isMidiChannelResponse() const
{
    return matches (7, kCommandMidiChannel, kOperationResponse);
}

int ExpMidiMessage32::getMidiChannel() const
{
    return byteOrMinusOne (7);
}

// Length 7 is what allows byteAt (7) to be read; the setting there separates this from other uses
// of the same command.
bool ExpMidiMessage32::isRelativeModeRequest() const
{
    return matches (7, kCommandGlobalSetting, kOperationRequest) && byteAt (7) == kSettingRelativeMode;
}

bool ExpMidiMessage32::isRelativeModeResponse() const
{
    return matches (8, kCommandGlobalSetting, kOperationResponse) && byteAt (7) == kSettingRelativeMode;
}

// Only 0x7F counts as on. Off (0x01), any other value and a message too short to hold the byte all
// give false.
bool ExpMidiMessage32::getRelativeMode() const
{
    return getPayloadLength() >= 8 && byteAt (8) == 0x7F;
}

bool ExpMidiMessage32::isOctaveShiftRequest() const
{
    return matches (6, kCommandOctaveShift, kOperationRequest);
}

bool ExpMidiMessage32::isOctaveShiftResponse() const
{
    return matches (7, kCommandOctaveShift, kOperationResponse);
}

int ExpMidiMessage32::getOctaveShift() const
{
    return byteOrMinusOne (7);
}

bool ExpMidiMessage32::isLedStateRequest() const
{
    return matches (6, kCommandLedState, kOperationRequest);
}

// Length 8 ensures that both the item at 7 and the state at 8 are present.
bool ExpMidiMessage32::isLedStateResponse() const
{
    return matches (8, kCommandLedState, kOperationResponse);
}

int ExpMidiMessage32::getLedItem() const
{
    return byteOrMinusOne (7);
}

int ExpMidiMessage32::getLedState() const
{
    return byteOrMinusOne (8);
}

} // namespace Quorvel::WrapperLib
