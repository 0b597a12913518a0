#pragma once

#include "Midi/IExpMidiMessage.h"

namespace Quorvel::WrapperLib
{
/** Version 1 of the controller SysEx protocol.

    Frame: F0, manufacturer id, device byte 0x02, command, operation (0x01
    request, 0x02 response, 0x03 set), one or two arguments, F7. Builders mask
    every argument to 7 bits so that each data byte stays a valid MIDI data byte.
    Getters answer -1 for a byte beyond the message. */
class ExpMidiMessage32 : public IExpMidiMessage
{
public:
    explicit ExpMidiMessage32 (const juce::MidiMessage& message);
    ~ExpMidiMessage32() override;

    // Builders: ready-to-send messages with time stamp 0.
    static juce::MidiMessage ControllerNumberRequest (int item);
    static juce::MidiMessage ControllerNumberResponse (int item, int number);
    static juce::MidiMessage ControllerNumber (int item, int number);
    static juce::MidiMessage ItemValueRequest (int item);
    static juce::MidiMessage ItemValueSet (int item, int value);
    static juce::MidiMessage MidiChannelRequest();
    static juce::MidiMessage MidiChannelSet (int channel);
    static juce::MidiMessage RelativeModeRequest();
    /** Off is sent as 0x01, not 0x00; on as 0x7F. */
    static juce::MidiMessage RelativeModeSet (bool on);
    static juce::MidiMessage OctaveShiftRequest();
    static juce::MidiMessage OctaveShiftSet (int shift);
    static juce::MidiMessage LedStateReqest (int item);
    static juce::MidiMessage LedStateSet (int item, int state);

    bool isControllerNumberRequest() const override;
    bool isControllerNumberResponse() const override;
    int getControllerNumberItem() const override;
    std::vector<int> getControllerNumber() const override;
    bool isItemValueRequest() const override;
    bool isItemValueResponse() const override;
    int getItemValueItem() const override;
    int getItemValueValue() const override;
    bool isMidiChannelRequest() const override;
    bool isMidiChannelResponse() const override;
    int getMidiChannel() const override;
    bool isRelativeModeRequest() const override;
    bool isRelativeModeResponse() const override;
    bool getRelativeMode() const override;
    bool isOctaveShiftRequest() const override;
    bool isOctaveShiftResponse() const override;
    int getOctaveShift() const override;
    bool isLedStateRequest() const override;
    bool isLedStateResponse() const override;
    int getLedItem() const override;
    int getLedState() const override;

private:
    static juce::MidiMessage make (int command, int operation, std::initializer_list<int> arguments);
    bool matches (int minLength, int command, int operation) const noexcept;
    int byteOrMinusOne (int offset) const noexcept;
};

} // namespace Quorvel::WrapperLib
