#pragma once

#include "Midi/IExpMidiMessage.h"

namespace Quorvel::WrapperLib
{
/** Version 2 of the controller SysEx protocol.

    Frame: F0, manufacturer id, device id (0x7F from the named builders), the
    protocol byte 0x42, command (0x01 request, 0x02 set, 0x04 set text, 0x05 load
    memory, 0x06 save memory, 0x08 calibrate), block, parameter, item, value, F7.
    Integer arguments are written as their low 8 bits, so callers pass 0 to 127;
    text characters are always masked to 7 bits. Getters answer 0 for a byte
    beyond the message. */
class ExpMidiMessage49 : public IExpMidiMessage
{
public:
    explicit ExpMidiMessage49 (const juce::MidiMessage& message);
    ~ExpMidiMessage49() override;

    /** Longest line of the two-line display, in characters. */
    static constexpr int kDisplayLineLength = 16;

    // Named builders: device 0x7F, block 0x00 (the calibration request uses 0x40).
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
    /** The one builder that masks its argument to 7 bits, so -1 goes out as 0x7F. */
    static juce::MidiMessage OctaveShiftSet (int shift);
    /** The device answers LED state requests with item values: parameter 0x00. */
    static juce::MidiMessage LedStateReqest (int item);
    static juce::MidiMessage LedStateSet (int item, int state);
    static juce::MidiMessage LedColorSet (int item, int color);
    /** Up to two display lines; a null line is left out, each is cut at 16 characters. */
    static juce::MidiMessage LCDMessageSet (const char* line1, const char* line2);
    static juce::MidiMessage ItemParamRequest (int param, int item);
    static juce::MidiMessage ItemParamSet (int param, int item, int value);
    static juce::MidiMessage GlobalParamRequest (int number);
    static juce::MidiMessage GlobalParamSet (int number, int value);
    static juce::MidiMessage CurveParamRequest (int number);
    static juce::MidiMessage CurveParamSet (int number, int value);
    static juce::MidiMessage LoadMemoryRequest (int memory);
    static juce::MidiMessage SaveMemoryRequest (int memory);
    static juce::MidiMessage CalibrateItemRequest (int a, int b);

    // Generic builders behind the named ones.
    static juce::MidiMessage makeRequestDataMsg (int param, int item, int block, int device);
    static juce::MidiMessage makeSetDataMsg (int param, int item, int value, int block, int device);
    static juce::MidiMessage makeSetStringMsg (int param, const char* line1, const char* line2, int block, int device);
    static juce::MidiMessage makePatchMsg (int command, int memory, int device);
    static juce::MidiMessage makeCalibrateMsg (int a, int b, int block, int device);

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

    bool isControllerParamRequest() const;
    bool isControllerParamSet() const;
    bool isGlobalParamRequest() const;
    bool isGlobalParamSet() const;
    bool isCurveParamRequest() const;
    bool isCurveParamSet() const;
    /** A negative param, item or block matches any byte; the command always has to match. */
    bool isSpecificMessage (int command, int param, int item, int block) const;

    int getParam() const;
    int getControllerParamId() const;
    int get1stItem() const;
    int get1stValue() const;
    int getGlobalParamNumber() const;
    int getGlobalParamValue() const;

private:
    static std::vector<std::uint8_t> makeHead (int device, int command);
    bool matches (int command, int param) const noexcept;
    bool matchesSetting (int command, int param, int setting) const noexcept;
    int byteOrZero (int offset) const noexcept;
};

} // namespace Quorvel::WrapperLib
