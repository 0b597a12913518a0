#include "Midi/ExpMidiMessage32.h"
#include "SysExTestBytes.h"

#include <gtest/gtest.h>

namespace Quorvel::WrapperLib
{
namespace
{
using namespace Testing;

TEST (ExpMidiMessage32, BuildersWriteTheExactBytes)
{
    const std::vector<BuilderCase> cases{
        {"ControllerNumberRequest", ExpMidiMessage32::ControllerNumberRequest (5), sysex ({0x02, 0x01, 0x01, 5, 0xF7})},
        {"ControllerNumberResponse", ExpMidiMessage32::ControllerNumberResponse (5, 20),
         sysex ({0x02, 0x01, 0x02, 5, 20, 0xF7})},
        {"ControllerNumber", ExpMidiMessage32::ControllerNumber (5, 20), sysex ({0x02, 0x01, 0x03, 5, 20, 0xF7})},
        {"ItemValueRequest", ExpMidiMessage32::ItemValueRequest (9), sysex ({0x02, 0x02, 0x01, 9, 0xF7})},
        {"ItemValueSet", ExpMidiMessage32::ItemValueSet (3, 64), sysex ({0x02, 0x02, 0x03, 3, 64, 0xF7})},
        {"ItemValueSet masks to 7 bits", ExpMidiMessage32::ItemValueSet (200, 300),
         sysex ({0x02, 0x02, 0x03, 0x48, 0x2C, 0xF7})},
        {"MidiChannelRequest", ExpMidiMessage32::MidiChannelRequest(), sysex ({0x02, 0x03, 0x01, 0xF7})},
        {"MidiChannelSet", ExpMidiMessage32::MidiChannelSet (4), sysex ({0x02, 0x03, 0x03, 4, 0xF7})},
        {"RelativeModeRequest", ExpMidiMessage32::RelativeModeRequest(), sysex ({0x02, 0x09, 0x01, 0x02, 0xF7})},
        {"RelativeModeSet off", ExpMidiMessage32::RelativeModeSet (false),
         sysex ({0x02, 0x09, 0x03, 0x02, 0x01, 0xF7})},
        {"RelativeModeSet on", ExpMidiMessage32::RelativeModeSet (true), sysex ({0x02, 0x09, 0x03, 0x02, 0x7F, 0xF7})},
        {"OctaveShiftRequest", ExpMidiMessage32::OctaveShiftRequest(), sysex ({0x02, 0x04, 0x01, 0xF7})},
        {"OctaveShiftSet -1", ExpMidiMessage32::OctaveShiftSet (-1), sysex ({0x02, 0x04, 0x03, 0x7F, 0xF7})},
        {"LedStateReqest", ExpMidiMessage32::LedStateReqest (7), sysex ({0x02, 0x08, 0x01, 7, 0xF7})},
        {"LedStateSet", ExpMidiMessage32::LedStateSet (7, 127), sysex ({0x02, 0x08, 0x03, 7, 127, 0xF7})},
    };

    expectBuiltBytes (cases);
}

TEST (ExpMidiMessage32, RecognisesItsOwnBuilders)
{
    struct Case
    {
        const char* name;
        juce::MidiMessage message;
        bool (ExpMidiMessage32::*recogniser)() const;
    };
    const std::vector<Case> cases{
        {"controller number request", ExpMidiMessage32::ControllerNumberRequest (1),
         &ExpMidiMessage32::isControllerNumberRequest},
        {"item value request", ExpMidiMessage32::ItemValueRequest (1), &ExpMidiMessage32::isItemValueRequest},
        {"midi channel request", ExpMidiMessage32::MidiChannelRequest(), &ExpMidiMessage32::isMidiChannelRequest},
        {"relative mode request", ExpMidiMessage32::RelativeModeRequest(), &ExpMidiMessage32::isRelativeModeRequest},
        {"octave shift request", ExpMidiMessage32::OctaveShiftRequest(), &ExpMidiMessage32::isOctaveShiftRequest},
        {"led state request", ExpMidiMessage32::LedStateReqest (1), &ExpMidiMessage32::isLedStateRequest},
        {"controller number response", ExpMidiMessage32::ControllerNumberResponse (1, 2),
         &ExpMidiMessage32::isControllerNumberResponse},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const ExpMidiMessage32 message (c.message);
        EXPECT_TRUE (message.isExpSysex());
        EXPECT_TRUE ((message.*c.recogniser)());
    }
}

TEST (ExpMidiMessage32, ReadsResponsesAndAnswersMinusOneForMissingBytes)
{
    const ExpMidiMessage32 full (messageOf (sysex ({0x02, 0x02, 0x02, 12, 99, 0xF7})));
    EXPECT_TRUE (full.isItemValueResponse());
    EXPECT_EQ (full.getItemValueItem(), 12);
    EXPECT_EQ (full.getItemValueValue(), 99);

    // Payload length 7: the item is there, the value is not.
    const ExpMidiMessage32 shortResponse (messageOf (sysex ({0x02, 0x02, 0x02, 12, 0xF7})));
    EXPECT_TRUE (shortResponse.isItemValueResponse());
    EXPECT_EQ (shortResponse.getItemValueItem(), 12);
    EXPECT_EQ (shortResponse.getItemValueValue(), -1);
    EXPECT_EQ (shortResponse.getLedState(), -1);

    const ExpMidiMessage32 relative (messageOf (sysex ({0x02, 0x09, 0x02, 0x02, 0x7F, 0xF7})));
    EXPECT_TRUE (relative.isRelativeModeResponse());
    EXPECT_TRUE (relative.getRelativeMode());
    const ExpMidiMessage32 absolute (messageOf (sysex ({0x02, 0x09, 0x02, 0x02, 0x01, 0xF7})));
    EXPECT_FALSE (absolute.getRelativeMode());

    const ExpMidiMessage32 led (messageOf (sysex ({0x02, 0x08, 0x02, 4, 127, 0xF7})));
    EXPECT_TRUE (led.isLedStateResponse());
    EXPECT_EQ (led.getLedItem(), 4);
    EXPECT_EQ (led.getLedState(), 127);
}

TEST (ExpMidiMessage32, ControllerNumberPairsIgnoreATrailingOddByte)
{
    const ExpMidiMessage32 twoPairs (messageOf (sysex ({0x02, 0x01, 0x02, 1, 20, 2, 21, 0xF7})));
    EXPECT_EQ (twoPairs.getControllerNumber(), (std::vector<int>{1, 20, 2, 21}));

    const ExpMidiMessage32 oddByte (messageOf (sysex ({0x02, 0x01, 0x02, 1, 20, 2, 0xF7})));
    EXPECT_EQ (oddByte.getControllerNumber(), (std::vector<int>{1, 20}));

    const ExpMidiMessage32 oneByte (messageOf (sysex ({0x02, 0x01, 0x02, 1, 0xF7})));
    EXPECT_TRUE (oneByte.getControllerNumber().empty());
}

TEST (ExpMidiMessage32, ForeignMessagesAreRecognisedByNothing)
{
    const ExpMidiMessage32 noteOn (juce::MidiMessage::noteOn (1, 60, static_cast<juce::uint8> (100)));
    EXPECT_FALSE (noteOn.isExpSysex());
    EXPECT_FALSE (noteOn.isItemValueRequest());
    EXPECT_FALSE (noteOn.isMidiChannelRequest());
    EXPECT_EQ (noteOn.getItemValueItem(), -1);
    EXPECT_TRUE (noteOn.getControllerNumber().empty());

    Bytes otherMaker = sysex ({0x02, 0x02, 0x02, 12, 99, 0xF7});
    otherMaker[2] ^= 0x01;
    EXPECT_FALSE (ExpMidiMessage32 (messageOf (otherMaker)).isExpSysex());

    // A version-2 message passes whatever its device byte.
    EXPECT_TRUE (ExpMidiMessage32 (messageOf (sysex ({0x33, 0x42, 0x02, 0x00, 0x00, 1, 2, 0xF7}))).isExpSysex());
    // Too short to carry the version byte.
    EXPECT_FALSE (ExpMidiMessage32 (messageOf (sysex ({0x02, 0xF7}))).isExpSysex());
}

} // namespace
} // namespace Quorvel::WrapperLib
