/*
 * Turns parameter values into controller SysEx. An action type and a protocol version pick a
 * function from the table at the end; it works out the item and data byte, and the version's
 * message class builds the message for SendMIDIMessage. In the value, LED and colour functions a
 * nonzero mItemId takes precedence over the mItems group, and with neither nothing is sent. No
 * state is kept between calls, so SetValue and SetLed rewrite a whole group each time.
 */
#include "Midi/FeedbackActions.h"

#include "CLog.h"
#include "Midi/ExpMidiMessage32.h"
#include "Midi/ExpMidiMessage49.h"
#include "stlutils.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Quorvel::WrapperLib
{
// The order has to match the rows of sActions, as one index serves both. A name left out still
// compiles and leaves a null pointer at the end.
const std::array<const char*, OutputMidiManager::kActionTypesNb> kActionNames{
    "set_value", "set_led", "set_led_color", "lcd", "display_value", "send_current_values"};

namespace
{
constexpr int kFullOnByte = 127;

template <class... Values>
void logMidi (const Values&... values)
{
    logger().buildLog ("midi", eLogDebug, values...);
}

std::string joinItems (const std::vector<std::uint32_t>& items)
{
    return stlutils::join (",", items.begin(), items.end(), [] (std::uint32_t item)
                           { return std::to_string (item); });
}

/** The on value when the action has one, else full on. */
int onByteOf (const OutputMidiManager::MidiAction& action)
{
    return action.mOnValue >= 0 ? action.mOnValue : kFullOnByte;
}

/** The item of a group that the value selects: [0, 1] cut into equal bands. */
std::size_t selectedItem (float input, std::size_t itemCount)
{
    // With 4 items, 0.5 selects index 2, while 1.0 gives 4, one past the end, which the min brings
    // back to 3. itemCount must not be 0, or itemCount - 1 wraps round; callers return early on an
    // empty group.
    const auto band = static_cast<std::size_t> (input * static_cast<float> (itemCount));
    return std::min (itemCount - 1, band);
}

bool isFloat (const ParamValue& value)
{
    return value.GetType() == kType_Float;
}
} // namespace

float ClampActionInput (float value)
{
    // std::clamp would let NaN through, as comparisons with it are false, and converting NaN to an
    // integer is undefined.
    if (std::isnan (value))
        return 0.0f;
    return std::clamp (value, 0.0f, 1.0f);
}

void SendMIDIMessage (IMidiOutputPort* output, const juce::MidiMessage& message)
{
    // The output is used unchecked further down, so it must not be null.
    logMidi (IExpMidiMessage::toString (message));
    output->sendMessageNow (message);
}

template <class Message>
void SetValue (IMidiOutputPort* output, const OutputMidiManager::MidiAction& action, const ParamValue& value)
{
    if (action.mItemId == 0 && action.mItems.empty())
        return;

    const float f = value.GetValue();
    const float input = ClampActionInput (f);

    if (action.mItemId != 0)
    {
        // An on value is sent whatever the input, even 0. Otherwise 0.5 becomes 64, and 1.0
        // becomes 128, cut to 127 to stay a 7-bit data byte.
        const int byte = action.mOnValue >= 0 ? action.mOnValue
                                              : std::min (kFullOnByte, static_cast<int> (input * 128.0f));
        logMidi ("SetValue: itemid ", action.mItemId, ", value ", byte, " (float val: ", f, ")");
        SendMIDIMessage (output, Message::ItemValueSet (static_cast<int> (action.mItemId), byte));
        return;
    }

    const auto selected = action.mItems[selectedItem (input, action.mItems.size())];
    logMidi ("SetValue: set itemids [", joinItems (action.mItems), "] values to 0.");
    // Clearing has to come before setting: the selected item is in the group too and would
    // otherwise end at 0. Four items cost five messages.
    for (auto item : action.mItems)
        SendMIDIMessage (output, Message::ItemValueSet (static_cast<int> (item), 0));

    const int on = onByteOf (action);
    logMidi ("SetValue: set itemid ", selected, " value to ", on);
    SendMIDIMessage (output, Message::ItemValueSet (static_cast<int> (selected), on));
}

template <class Message>
void SetLed (IMidiOutputPort* output, const OutputMidiManager::MidiAction& action, const ParamValue& value)
{
    if (action.mItemId == 0 && action.mItems.empty())
        return;

    const int on = onByteOf (action);
    const float f = value.GetValue();
    const float input = ClampActionInput (f);

    if (action.mItemId != 0)
    {
        // Exactly 0.5 counts as off, and so does a value that is not a float.
        const int state = isFloat (value) && input > 0.5f ? on : 0;
        logMidi ("SetLed: itemid ", action.mItemId, ", LED value ", state, " (float val: ", f, ")");
        SendMIDIMessage (output, Message::LedStateSet (static_cast<int> (action.mItemId), state));
        return;
    }

    logMidi ("SetLed: set itemids [", joinItems (action.mItems), "] LEDs to 0.");
    const auto selected = action.mItems[selectedItem (input, action.mItems.size())];
    for (auto item : action.mItems)
        SendMIDIMessage (output, Message::LedStateSet (static_cast<int> (item), 0));

    logMidi ("SetLed: set itemid ", selected, " LED to ", on);
    SendMIDIMessage (output, Message::LedStateSet (static_cast<int> (selected), on));
}

template <class Message>
void SetLedColor (IMidiOutputPort* output, const OutputMidiManager::MidiAction& action, const ParamValue& value)
{
    if (action.mItemId == 0 && action.mItems.empty())
        return;

    const int color = onByteOf (action);

    if (action.mItemId != 0)
    {
        const float f = value.GetValue();
        // With on value 5, an input of 0.6 sends 5 and 0.5 sends 0.
        const int sent = isFloat (value) && ClampActionInput (f) > 0.5f ? color : 0;
        logMidi ("SetLedColor: itemid ", action.mItemId, ", LED color", sent, " (float val: ", f, ")");
        SendMIDIMessage (output, Message::LedColorSet (static_cast<int> (action.mItemId), sent));
        return;
    }

    // A group shows the colour on every item; the value is not consulted.
    logMidi ("SetLed: set itemids [", joinItems (action.mItems), "] LEDs color to ", color);
    for (auto item : action.mItems)
        SendMIDIMessage (output, Message::LedColorSet (static_cast<int> (item), color));
}

template <class Message>
void DisplayString (IMidiOutputPort* output, const OutputMidiManager::MidiAction&, const ParamValue& value)
{
    constexpr std::size_t lineLength = static_cast<std::size_t> (Message::kDisplayLineLength);

    if (isFloat (value))
    {
        const float f = value.GetValue();
        char floatBytes[sizeof (float)];
        std::memcpy (floatBytes, &f, sizeof (float));
        logMidi ("DisplayString: value ", std::string (floatBytes, sizeof (float)));
        return;
    }

    const auto* data = static_cast<const std::uint8_t*> (value.GetData());
    const auto size = data != nullptr ? static_cast<std::size_t> (value.GetDataSize()) : std::size_t{0};
    logMidi ("DisplayString: value ", size > 0 ? std::string (reinterpret_cast<const char*> (data), size) : std::string());
    if (size == 0)
        return;

    // The extra zeroed byte keeps a line terminated when all 16 characters are used, since
    // LCDMessageSet takes C strings.
    char line1[lineLength + 1] = {};
    char line2[lineLength + 1] = {};

    std::size_t position = 0;
    std::size_t length1 = 0;
    // Text without a newline runs on into the second line: 20 characters split into 16 and 4.
    while (position < size && length1 < lineLength && data[position] != '\n')
        line1[length1++] = static_cast<char> (data[position++]);

    // Also skips a newline that follows 16 full characters; left in place, it would stop the next
    // loop at once and blank the second line.
    if (position < size && data[position] == '\n')
        ++position;

    std::size_t length2 = 0;
    while (position < size && length2 < lineLength && data[position] != '\n')
        line2[length2++] = static_cast<char> (data[position++]);
    // "Cutoff\n50%" gives "Cutoff" and "50%" with 13 blanks; the first line is not padded.
    while (length2 < lineLength)
        line2[length2++] = ' ';

    if (line1[0] == 0 && line2[0] == 0)
        return;

    SendMIDIMessage (output, Message::LCDMessageSet (line1, line2));
}

// The templates are defined in this source file, so other files can link only to instantiations
// made here.
template void SetValue<ExpMidiMessage32> (IMidiOutputPort*, const OutputMidiManager::MidiAction&, const ParamValue&);
template void SetValue<ExpMidiMessage49> (IMidiOutputPort*, const OutputMidiManager::MidiAction&, const ParamValue&);
template void SetLed<ExpMidiMessage32> (IMidiOutputPort*, const OutputMidiManager::MidiAction&, const ParamValue&);
template void SetLed<ExpMidiMessage49> (IMidiOutputPort*, const OutputMidiManager::MidiAction&, const ParamValue&);
template void SetLedColor<ExpMidiMessage49> (IMidiOutputPort*, const OutputMidiManager::MidiAction&,
                                             const ParamValue&);
template void DisplayString<ExpMidiMessage49> (IMidiOutputPort*, const OutputMidiManager::MidiAction&,
                                               const ParamValue&);

// Columns are version 1, then 2, so sActions[1][1] is SetLed for version 2. send_current_values
// has no function in either, so callers have to test for null before calling.
const std::array<std::array<MidiActionFunction, 2>, OutputMidiManager::kActionTypesNb> sActions{{
    {&SetValue<ExpMidiMessage32>, &SetValue<ExpMidiMessage49>},
    {&SetLed<ExpMidiMessage32>, &SetLed<ExpMidiMessage49>},
    {nullptr, &SetLedColor<ExpMidiMessage49>},
    {nullptr, &DisplayString<ExpMidiMessage49>},
    {nullptr, &DisplayString<ExpMidiMessage49>},
    {nullptr, nullptr},
}};

} // namespace Quorvel::WrapperLib
