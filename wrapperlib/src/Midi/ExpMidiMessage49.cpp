/*
 * Builds and reads the SysEx messages of the protocol marked by 0x42, which address a value by
 * block, parameter and item. The public builders choose constants and pass them to a few private
 * makers, one for each message shape, which all start from makeHead. Offsets count from the F0 at
 * 0: device 4, protocol byte 5, command 6, block 7, parameter 8, item 9, value 10. The is... tests
 * rest on the command and parameter bytes, and the getters read an offset without checking the
 * kind, so a test belongs before them.
 */
#include "Midi/ExpMidiMessage49.h"

namespace Quorvel::WrapperLib
{
namespace
{
constexpr std::uint8_t kProtocolByte = 0x42;
constexpr int kDefaultDevice = 0x7F;
constexpr int kDefaultBlock = 0x00;
constexpr int kCalibrationBlock = 0x40;

// There is no separate response command: the tests for responses look for kCommandSet, so a set
// message and an answer have the same form.
constexpr int kCommandRequest = 0x01;
constexpr int kCommandSet = 0x02;
constexpr int kCommandSetText = 0x04;
constexpr int kCommandLoadMemory = 0x05;
constexpr int kCommandSaveMemory = 0x06;
constexpr int kCommandCalibrate = 0x08;

constexpr int kParamItemValue = 0x00;
constexpr int kParamControllerNumber = 0x03;
constexpr int kParamLedState = 0x10;
constexpr int kParamLedColor = 0x11;
constexpr int kParamGlobal = 0x40;
constexpr int kParamCurve = 0x41;
constexpr int kParamDisplayText = 0x60;

// These take the item position of a kParamGlobal message, so one parameter number serves several
// settings.
constexpr int kSettingRelativeMode = 0x02;
constexpr int kSettingOctaveShift = 0x03;
constexpr int kSettingMidiChannel = 0x06;

// Keeps eight bits, one more than a MIDI data byte may hold: 0x142 becomes 0x42, but -1 becomes
// 0xFF. Arguments from 0 to 127 pass unchanged.
std::uint8_t low8 (int value)
{
    return static_cast<std::uint8_t> (value & 0xFF);
}

// Writes marker, text and a closing 0, so "Hi" with marker 0x01 becomes 01 48 69 00. A null line
// adds nothing, not even the marker, while an empty one adds the marker and the 0. Longer text is
// cut at kDisplayLineLength, and text that fills it needs no terminator, since nothing past that
// length is read.
void appendLine (std::vector<std::uint8_t>& bytes, std::uint8_t marker, const char* line)
{
    if (line == nullptr)
        return;

    bytes.push_back (marker);
    for (int i = 0; i < ExpMidiMessage49::kDisplayLineLength; ++i)
    {
        const auto character = static_cast<std::uint8_t> (static_cast<unsigned char> (line[i]) & 0x7F);
        if (character == 0)
            break;
        bytes.push_back (character);
    }
    bytes.push_back (0x00);
}
} // namespace

ExpMidiMessage49::ExpMidiMessage49 (const juce::MidiMessage& message)
    : IExpMidiMessage (message)
{
}

ExpMidiMessage49::~ExpMidiMessage49() = default;

// Leaves the message open: each maker adds its own fields and the closing 0xF7 before calling
// fromBytes.
std::vector<std::uint8_t> ExpMidiMessage49::makeHead (int device, int command)
{
    auto bytes = makeHeader();
    bytes.push_back (low8 (device));
    bytes.push_back (kProtocolByte);
    bytes.push_back (low8 (command));
    return bytes;
}

// The payload is 9 bytes long, the least that matches accepts; the set message below adds the
// value and has 10.
juce::MidiMessage ExpMidiMessage49::makeRequestDataMsg (int param, int item, int block, int device)
{
    auto bytes = makeHead (device, kCommandRequest);
    bytes.insert (bytes.end(), {low8 (block), low8 (param), low8 (item), 0xF7});
    return fromBytes (bytes);
}

juce::MidiMessage ExpMidiMessage49::makeSetDataMsg (int param, int item, int value, int block, int device)
{
    auto bytes = makeHead (device, kCommandSet);
    bytes.insert (bytes.end(), {low8 (block), low8 (param), low8 (item), low8 (value), 0xF7});
    return fromBytes (bytes);
}

// Either line may be null to send the other alone; the markers 0x01 and 0x02 tell which one
// follows.
juce::MidiMessage ExpMidiMessage49::makeSetStringMsg (int param, const char* line1, const char* line2, int block,
                                                      int device)
{
    auto bytes = makeHead (device, kCommandSetText);
    bytes.push_back (low8 (block));
    bytes.push_back (low8 (param));
    appendLine (bytes, 0x01, line1);
    appendLine (bytes, 0x02, line2);
    bytes.push_back (0xF7);
    return fromBytes (bytes);
}

// The memory number directly follows the command, with no block or parameter. That payload is 7
// long, so matches never accepts these messages.
juce::MidiMessage ExpMidiMessage49::makePatchMsg (int command, int memory, int device)
{
    auto bytes = makeHead (device, command);
    bytes.insert (bytes.end(), {low8 (memory), 0xF7});
    return fromBytes (bytes);
}

juce::MidiMessage ExpMidiMessage49::makeCalibrateMsg (int a, int b, int block, int device)
{
    auto bytes = makeHead (device, kCommandCalibrate);
    bytes.insert (bytes.end(), {low8 (block), low8 (a), low8 (b), 0xF7});
    return fromBytes (bytes);
}

juce::MidiMessage ExpMidiMessage49::ControllerNumberRequest (int item)
{
    return makeRequestDataMsg (kParamControllerNumber, item, kDefaultBlock, kDefaultDevice);
}

juce::MidiMessage ExpMidiMessage49::ControllerNumberResponse (int item, int number)
{
    return makeSetDataMsg (kParamControllerNumber, item, number, kDefaultBlock, kDefaultDevice);
}

// Setting a number and answering with one are the same bytes here.
juce::MidiMessage ExpMidiMessage49::ControllerNumber (int item, int number)
{
    return ControllerNumberResponse (item, number);
}

juce::MidiMessage ExpMidiMessage49::ItemValueRequest (int item)
{
    return makeRequestDataMsg (kParamItemValue, item, kDefaultBlock, kDefaultDevice);
}

juce::MidiMessage ExpMidiMessage49::ItemValueSet (int item, int value)
{
    return makeSetDataMsg (kParamItemValue, item, value, kDefaultBlock, kDefaultDevice);
}

juce::MidiMessage ExpMidiMessage49::MidiChannelRequest()
{
    return makeRequestDataMsg (kParamGlobal, kSettingMidiChannel, kDefaultBlock, kDefaultDevice);
}

juce::MidiMessage ExpMidiMessage49::MidiChannelSet (int channel)
{
    return makeSetDataMsg (kParamGlobal, kSettingMidiChannel, channel, kDefaultBlock, kDefaultDevice);
}

juce::MidiMessage ExpMidiMessage49::RelativeModeRequest()
{
    return makeRequestDataMsg (kParamGlobal, kSettingRelativeMode, kDefaultBlock, kDefaultDevice);
}

// Off is sent as 0x01 and not 0; getRelativeMode takes nothing but 0x7F as on.
juce::MidiMessage ExpMidiMessage49::RelativeModeSet (bool on)
{
    return makeSetDataMsg (kParamGlobal, kSettingRelativeMode, on ? 0x7F : 0x01, kDefaultBlock, kDefaultDevice);
}

juce::MidiMessage ExpMidiMessage49::OctaveShiftRequest()
{
    return makeRequestDataMsg (kParamGlobal, kSettingOctaveShift, kDefaultBlock, kDefaultDevice);
}

juce::MidiMessage ExpMidiMessage49::OctaveShiftSet (int shift)
{
    // The mask is needed because low8 keeps bit 7: a shift of -1 goes out as 0x7F, where low8
    // alone would give 0xFF, which is not a data byte.
    return makeSetDataMsg (kParamGlobal, kSettingOctaveShift, shift & 0x7F, kDefaultBlock, kDefaultDevice);
}

juce::MidiMessage ExpMidiMessage49::LedStateReqest (int item)
{
    return makeRequestDataMsg (kParamItemValue, item, kDefaultBlock, kDefaultDevice);
}

juce::MidiMessage ExpMidiMessage49::LedStateSet (int item, int state)
{
    return makeSetDataMsg (kParamLedState, item, state, kDefaultBlock, kDefaultDevice);
}

juce::MidiMessage ExpMidiMessage49::LedColorSet (int item, int color)
{
    return makeSetDataMsg (kParamLedColor, item, color, kDefaultBlock, kDefaultDevice);
}

juce::MidiMessage ExpMidiMessage49::LCDMessageSet (const char* line1, const char* line2)
{
    return makeSetStringMsg (kParamDisplayText, line1, line2, kDefaultBlock, kDefaultDevice);
}

// Leaves the parameter number to the caller; with kParamControllerNumber it gives the same bytes
// as ControllerNumberRequest.
juce::MidiMessage ExpMidiMessage49::ItemParamRequest (int param, int item)
{
    return makeRequestDataMsg (param, item, kDefaultBlock, kDefaultDevice);
}

juce::MidiMessage ExpMidiMessage49::ItemParamSet (int param, int item, int value)
{
    return makeSetDataMsg (param, item, value, kDefaultBlock, kDefaultDevice);
}

// The number goes where other messages carry the item, so GlobalParamRequest (0x02) equals
// RelativeModeRequest().
juce::MidiMessage ExpMidiMessage49::GlobalParamRequest (int number)
{
    return makeRequestDataMsg (kParamGlobal, number, kDefaultBlock, kDefaultDevice);
}

juce::MidiMessage ExpMidiMessage49::GlobalParamSet (int number, int value)
{
    return makeSetDataMsg (kParamGlobal, number, value, kDefaultBlock, kDefaultDevice);
}

juce::MidiMessage ExpMidiMessage49::CurveParamRequest (int number)
{
    return makeRequestDataMsg (kParamCurve, number, kDefaultBlock, kDefaultDevice);
}

juce::MidiMessage ExpMidiMessage49::CurveParamSet (int number, int value)
{
    return makeSetDataMsg (kParamCurve, number, value, kDefaultBlock, kDefaultDevice);
}

juce::MidiMessage ExpMidiMessage49::LoadMemoryRequest (int memory)
{
    return makePatchMsg (kCommandLoadMemory, memory, kDefaultDevice);
}

juce::MidiMessage ExpMidiMessage49::SaveMemoryRequest (int memory)
{
    return makePatchMsg (kCommandSaveMemory, memory, kDefaultDevice);
}

// Uses its own block, 0x40, in place of the default; a and b land at offsets 8 and 9.
juce::MidiMessage ExpMidiMessage49::CalibrateItemRequest (int a, int b)
{
    return makeCalibrateMsg (a, b, kCalibrationBlock, kDefaultDevice);
}

// Length 9 covers the item byte too, which lets matchesSetting read offset 9 without a check of
// its own. Device, protocol byte and block are not compared. A set message that lacks its value
// still matches.
bool ExpMidiMessage49::matches (int command, int param) const noexcept
{
    return getPayloadLength() >= 9 && byteAt (6) == command && byteAt (8) == param;
}

bool ExpMidiMessage49::matchesSetting (int command, int param, int setting) const noexcept
{
    return matches (command, param) && byteAt (9) == setting;
}

// A missing byte reads as 0 and cannot be told from a real 0, unlike the -1 that ExpMidiMessage32
// answers.
int ExpMidiMessage49::byteOrZero (int offset) const noexcept
{
    return getPayloadLength() >= offset ? byteAt (offset) : 0;
}

bool ExpMidiMessage49::isControllerNumberRequest() const
{
    return matches (kCommandRequest, kParamControllerNumber);
}

bool ExpMidiMessage49::isControllerNumberResponse() const
{
    return matches (kCommandSet, kParamControllerNumber);
}

int ExpMidiMessage49::getControllerNumberItem() const
{
    return byteOrZero (9);
}

// Returns item, number, item, number in one list. A payload of 13 leaves 5 bytes after the
// parameter, so count is 4 and offsets 9 to 12 are taken; an unpaired last byte is dropped, and
// fewer than two bytes give an empty list.
std::vector<int> ExpMidiMessage49::getControllerNumber() const
{
    std::vector<int> pairs;
    const int afterParam = getPayloadLength() - 8;
    if (afterParam < 2)
        return pairs;

    const int count = (afterParam / 2) * 2;
    pairs.reserve (static_cast<size_t> (count));
    for (int i = 0; i < count; ++i)
        pairs.push_back (byteAt (9 + i));
    return pairs;
}

bool ExpMidiMessage49::isItemValueRequest() const
{
    return matches (kCommandRequest, kParamItemValue);
}

bool ExpMidiMessage49::isItemValueResponse() const
{
    return matches (kCommandSet, kParamItemValue);
}

int ExpMidiMessage49::getItemValueItem() const
{
    return byteOrZero (9);
}

int ExpMidiMessage49::getItemValueValue() const
{
    return byteOrZero (10);
}

// This message also passes isGlobalParamRequest, so code that tells settings apart has to test the
// narrower kind first.
bool ExpMidiMessage49::isMidiChannelRequest() const
{
    return matchesSetting (kCommandRequest, kParamGlobal, kSettingMidiChannel);
}

bool ExpMidiMessage49::isMidiChannelResponse() const
{
    return matchesSetting (kCommandSet, kParamGlobal, kSettingMidiChannel);
}

int ExpMidiMessage49::getMidiChannel() const
{
    return byteOrZero (10);
}

bool ExpMidiMessage49::isRelativeModeRequest() const
{
    return matchesSetting (kCommandRequest, kParamGlobal, kSettingRelativeMode);
}

bool ExpMidiMessage49::isRelativeModeResponse() const
{
    return matchesSetting (kCommandSet, kParamGlobal, kSettingRelativeMode);
}

// Needs the value byte at 10, so a message without it reads as off.
bool ExpMidiMessage49::getRelativeMode() const
{
    return getPayloadLength() >= 10 && byteAt (10) == 0x7F;
}

bool ExpMidiMessage49::isOctaveShiftRequest() const
{
    return matchesSetting (kCommandRequest, kParamGlobal, kSettingOctaveShift);
}

bool ExpMidiMessage49::isOctaveShiftResponse() const
{
    return matchesSetting (kCommandSet, kParamGlobal, kSettingOctaveShift);
}

int ExpMidiMessage49::getOctaveShift() const
{
    return byteOrZero (10);
}

bool ExpMidiMessage49::isLedStateRequest() const
{
    return matches (kCommandRequest, kParamItemValue);
}

bool ExpMidiMessage49::isLedStateResponse() const
{
    return matches (kCommandSet, kParamItemValue);
}

int ExpMidiMessage49::getLedItem() const
{
    return byteOrZero (9);
}

int ExpMidiMessage49::getLedState() const
{
    return byteOrZero (10);
}

// Covers parameters 0x01 to 0x06, both ends included. That takes in kParamControllerNumber (0x03),
// so such a request passes isControllerNumberRequest as well, and leaves out kParamItemValue
// (0x00).
bool ExpMidiMessage49::isControllerParamRequest() const
{
    return getPayloadLength() >= 9 && byteAt (6) == kCommandRequest && byteAt (8) >= 0x01 && byteAt (8) <= 0x06;
}

bool ExpMidiMessage49::isControllerParamSet() const
{
    return getPayloadLength() >= 9 && byteAt (6) == kCommandSet && byteAt (8) >= 0x01 && byteAt (8) <= 0x06;
}

bool ExpMidiMessage49::isGlobalParamRequest() const
{
    return matches (kCommandRequest, kParamGlobal);
}

bool ExpMidiMessage49::isGlobalParamSet() const
{
    return matches (kCommandSet, kParamGlobal);
}

bool ExpMidiMessage49::isCurveParamRequest() const
{
    return matches (kCommandRequest, kParamCurve);
}

bool ExpMidiMessage49::isCurveParamSet() const
{
    return matches (kCommandSet, kParamCurve);
}

// A negative block, param or item matches anything, while the command must always be equal. For
// example command 0x02 with param 0x41 and -1 for the other two accepts every message that
// isCurveParamSet accepts. The length test comes first because the item at offset 9 is read last
// without another check.
bool ExpMidiMessage49::isSpecificMessage (int command, int param, int item, int block) const
{
    if (getPayloadLength() < 9 || byteAt (6) != command)
        return false;
    if (block >= 0 && byteAt (7) != block)
        return false;
    if (param >= 0 && byteAt (8) != param)
        return false;
    return item < 0 || byteAt (9) == item;
}

int ExpMidiMessage49::getParam() const
{
    return byteOrZero (8);
}

int ExpMidiMessage49::getControllerParamId() const
{
    return byteOrZero (8);
}

int ExpMidiMessage49::get1stItem() const
{
    return byteOrZero (9);
}

int ExpMidiMessage49::get1stValue() const
{
    return byteOrZero (10);
}

// Reads the same byte as get1stItem, as global messages keep their setting number in the item
// position.
int ExpMidiMessage49::getGlobalParamNumber() const
{
    return byteOrZero (9);
}

int ExpMidiMessage49::getGlobalParamValue() const
{
    return byteOrZero (10);
}

} // namespace Quorvel::WrapperLib
