#pragma once

#include "Midi/OutputMidiManager.h"

#include <array>

namespace Quorvel::WrapperLib
{
/** Names of the action types as the controller description writes them,
    indexed by OutputMidiManager::MidiActionType. */
extern const std::array<const char*, OutputMidiManager::kActionTypesNb> kActionNames;

/** One feedback action: turns a parameter value into SysEx messages on the port. */
using MidiActionFunction = void (*) (IMidiOutputPort* output, const OutputMidiManager::MidiAction& action,
                                     const ParamValue& value);

/** The action functions, indexed [action type][protocol version - 1]; null
    where a type does not exist in a version. */
extern const std::array<std::array<MidiActionFunction, 2>, OutputMidiManager::kActionTypesNb> sActions;

/** Logs the message's bytes (category "midi", debug), then sends it at once. */
void SendMIDIMessage (IMidiOutputPort* output, const juce::MidiMessage& message);

/** A parameter's float as the actions use it: limited to [0, 1], NaN as 0.
    Defaults of -1 exist in the model, and an item or a data byte must never be
    chosen outside the range. */
float ClampActionInput (float value);

/** Sends item values: one item gets the value scaled to 0..127 (or the on
    value); a group of items is cleared and the one the value selects gets the
    on value or 127. */
template <class Message>
void SetValue (IMidiOutputPort* output, const OutputMidiManager::MidiAction& action, const ParamValue& value);

/** Sends LED states: one LED is on above 0.5; in a group the LED the value
    selects is lit and the others are turned off. */
template <class Message>
void SetLed (IMidiOutputPort* output, const OutputMidiManager::MidiAction& action, const ParamValue& value);

/** Sends an LED colour (the on value, a device colour code): one LED gets it
    above 0.5 and 0 otherwise; a group gets it on every item. */
template <class Message>
void SetLedColor (IMidiOutputPort* output, const OutputMidiManager::MidiAction& action, const ParamValue& value);

/** Shows the text of a data value on the two-line display. */
template <class Message>
void DisplayString (IMidiOutputPort* output, const OutputMidiManager::MidiAction& action, const ParamValue& value);

} // namespace Quorvel::WrapperLib
