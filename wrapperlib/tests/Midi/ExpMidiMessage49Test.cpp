#include "Midi/ExpMidiMessage49.h"
#include "SysExTestBytes.h"

#include <gtest/gtest.h>

#include <string>

namespace Quorvel::WrapperLib
{
namespace
{
using namespace Testing;

TEST (ExpMidiMessage49, BuildersWriteTheExactBytes)
{
    using M = ExpMidiMessage49;
    const std::vector<BuilderCase> cases{
        {"ControllerNumberRequest", M::ControllerNumberRequest (5), sysex ({0x7F, 0x42, 0x01, 0x00, 0x03, 5, 0xF7})},
        {"ControllerNumberResponse", M::ControllerNumberResponse (5, 20),
         sysex ({0x7F, 0x42, 0x02, 0x00, 0x03, 5, 20, 0xF7})},
        {"ControllerNumber", M::ControllerNumber (5, 20), sysex ({0x7F, 0x42, 0x02, 0x00, 0x03, 5, 20, 0xF7})},
        {"ItemValueRequest", M::ItemValueRequest (7), sysex ({0x7F, 0x42, 0x01, 0x00, 0x00, 7, 0xF7})},
        {"ItemValueSet", M::ItemValueSet (3, 64), sysex ({0x7F, 0x42, 0x02, 0x00, 0x00, 3, 64, 0xF7})},
        {"MidiChannelRequest", M::MidiChannelRequest(), sysex ({0x7F, 0x42, 0x01, 0x00, 0x40, 0x06, 0xF7})},
        {"MidiChannelSet", M::MidiChannelSet (2), sysex ({0x7F, 0x42, 0x02, 0x00, 0x40, 0x06, 2, 0xF7})},
        {"RelativeModeRequest", M::RelativeModeRequest(), sysex ({0x7F, 0x42, 0x01, 0x00, 0x40, 0x02, 0xF7})},
        {"RelativeModeSet off", M::RelativeModeSet (false), sysex ({0x7F, 0x42, 0x02, 0x00, 0x40, 0x02, 0x01, 0xF7})},
        {"RelativeModeSet on", M::RelativeModeSet (true), sysex ({0x7F, 0x42, 0x02, 0x00, 0x40, 0x02, 0x7F, 0xF7})},
        {"OctaveShiftRequest", M::OctaveShiftRequest(), sysex ({0x7F, 0x42, 0x01, 0x00, 0x40, 0x03, 0xF7})},
        {"OctaveShiftSet -1", M::OctaveShiftSet (-1), sysex ({0x7F, 0x42, 0x02, 0x00, 0x40, 0x03, 0x7F, 0xF7})},
        {"LedStateReqest reads item values", M::LedStateReqest (7), sysex ({0x7F, 0x42, 0x01, 0x00, 0x00, 7, 0xF7})},
        {"LedStateSet", M::LedStateSet (9, 127), sysex ({0x7F, 0x42, 0x02, 0x00, 0x10, 9, 127, 0xF7})},
        {"LedColorSet", M::LedColorSet (9, 0x25), sysex ({0x7F, 0x42, 0x02, 0x00, 0x11, 9, 0x25, 0xF7})},
        {"ItemParamRequest", M::ItemParamRequest (0x04, 8), sysex ({0x7F, 0x42, 0x01, 0x00, 0x04, 8, 0xF7})},
        {"ItemParamSet", M::ItemParamSet (0x04, 8, 1), sysex ({0x7F, 0x42, 0x02, 0x00, 0x04, 8, 1, 0xF7})},
        {"GlobalParamRequest", M::GlobalParamRequest (0x0A), sysex ({0x7F, 0x42, 0x01, 0x00, 0x40, 0x0A, 0xF7})},
        {"GlobalParamSet", M::GlobalParamSet (0x0A, 3), sysex ({0x7F, 0x42, 0x02, 0x00, 0x40, 0x0A, 3, 0xF7})},
        {"CurveParamRequest", M::CurveParamRequest (1), sysex ({0x7F, 0x42, 0x01, 0x00, 0x41, 1, 0xF7})},
        {"CurveParamSet", M::CurveParamSet (1, 2), sysex ({0x7F, 0x42, 0x02, 0x00, 0x41, 1, 2, 0xF7})},
        {"LoadMemoryRequest", M::LoadMemoryRequest (3), sysex ({0x7F, 0x42, 0x05, 3, 0xF7})},
        {"SaveMemoryRequest", M::SaveMemoryRequest (3), sysex ({0x7F, 0x42, 0x06, 3, 0xF7})},
        {"CalibrateItemRequest", M::CalibrateItemRequest (1, 2), sysex ({0x7F, 0x42, 0x08, 0x40, 1, 2, 0xF7})},
        {"makeSetDataMsg device and block", M::makeSetDataMsg (0x00, 1, 2, 0x03, 0x10),
         sysex ({0x10, 0x42, 0x02, 0x03, 0x00, 1, 2, 0xF7})},
        {"LCD ABC", M::LCDMessageSet ("ABC", nullptr),
         sysex ({0x7F, 0x42, 0x04, 0x00, 0x60, 0x01, 0x41, 0x42, 0x43, 0x00, 0xF7})},
        {"LCD no lines", M::LCDMessageSet (nullptr, nullptr), sysex ({0x7F, 0x42, 0x04, 0x00, 0x60, 0xF7})},
        {"LCD empty line still marked", M::LCDMessageSet ("", "B"),
         sysex ({0x7F, 0x42, 0x04, 0x00, 0x60, 0x01, 0x00, 0x02, 0x42, 0x00, 0xF7})},
    };

    expectBuiltBytes (cases);

    EXPECT_EQ (M::LCDMessageSet ("ABC", nullptr).getRawDataSize(), 15);
    EXPECT_EQ (M::LCDMessageSet (nullptr, nullptr).getRawDataSize(), 10);
}

TEST (ExpMidiMessage49, DisplayLinesAreCutAndMaskedToSevenBits)
{
    const std::string twenty = "ABCDEFGHIJKLMNOPQRST";
    auto bytes = bytesOf (ExpMidiMessage49::LCDMessageSet (twenty.c_str(), twenty.c_str()));
    ASSERT_EQ (bytes.size(), 46u); // two full lines
    EXPECT_EQ (std::string (bytes.begin() + 10, bytes.begin() + 26), twenty.substr (0, 16));
    EXPECT_EQ (bytes[26], 0x00);
    EXPECT_EQ (bytes[27], 0x02);

    const char highBit[] = {'A', static_cast<char> (0xC3), 'B', 0};
    EXPECT_EQ (bytesOf (ExpMidiMessage49::LCDMessageSet (highBit, nullptr)),
               sysex ({0x7F, 0x42, 0x04, 0x00, 0x60, 0x01, 0x41, 0x43, 0x42, 0x00, 0xF7}));

    // 0x80 masks to 0 and so ends its line.
    const char endsEarly[] = {'A', static_cast<char> (0x80), 'B', 0};
    EXPECT_EQ (bytesOf (ExpMidiMessage49::LCDMessageSet (endsEarly, nullptr)),
               sysex ({0x7F, 0x42, 0x04, 0x00, 0x60, 0x01, 0x41, 0x00, 0xF7}));
}

TEST (ExpMidiMessage49, RecognisersLookAtCommandParameterAndSetting)
{
    using M = ExpMidiMessage49;
    const M ledRequest (M::LedStateReqest (7));
    EXPECT_TRUE (ledRequest.isExpSysex());
    EXPECT_TRUE (ledRequest.isItemValueRequest());
    EXPECT_TRUE (ledRequest.isLedStateRequest());

    const M itemAnswer (M::ItemValueSet (7, 33));
    EXPECT_TRUE (itemAnswer.isItemValueResponse());
    EXPECT_TRUE (itemAnswer.isLedStateResponse());
    EXPECT_EQ (itemAnswer.getItemValueItem(), 7);
    EXPECT_EQ (itemAnswer.getItemValueValue(), 33);

    EXPECT_TRUE (M (M::MidiChannelSet (3)).isMidiChannelResponse());
    EXPECT_EQ (M (M::MidiChannelSet (3)).getMidiChannel(), 3);
    EXPECT_FALSE (M (M::MidiChannelSet (3)).isOctaveShiftResponse());
    EXPECT_TRUE (M (M::RelativeModeSet (true)).getRelativeMode());
    EXPECT_FALSE (M (M::RelativeModeSet (false)).getRelativeMode());
    EXPECT_TRUE (M (M::OctaveShiftRequest()).isOctaveShiftRequest());
    EXPECT_TRUE (M (M::GlobalParamSet (9, 1)).isGlobalParamSet());
    EXPECT_TRUE (M (M::CurveParamRequest (1)).isCurveParamRequest());

    EXPECT_TRUE (M (M::ItemParamRequest (0x01, 1)).isControllerParamRequest());
    EXPECT_TRUE (M (M::ItemParamSet (0x06, 1, 1)).isControllerParamSet());
    EXPECT_FALSE (M (M::ItemParamRequest (0x00, 1)).isControllerParamRequest());
    EXPECT_FALSE (M (M::ItemParamRequest (0x07, 1)).isControllerParamRequest());

    // Any LED-state set, whatever its item, but not an LED colour.
    EXPECT_TRUE (M (M::LedStateSet (3, 0)).isSpecificMessage (0x02, 0x10, -1, -1));
    EXPECT_TRUE (M (M::LedStateSet (99, 127)).isSpecificMessage (0x02, 0x10, -1, -1));
    EXPECT_FALSE (M (M::LedColorSet (3, 1)).isSpecificMessage (0x02, 0x10, -1, -1));
    EXPECT_FALSE (M (M::LedStateSet (3, 0)).isSpecificMessage (0x02, 0x10, 4, -1));
    EXPECT_FALSE (M (M::LedStateSet (3, 0)).isSpecificMessage (0x02, 0x10, -1, 1));
}

TEST (ExpMidiMessage49, GettersAnswerZeroForMissingBytes)
{
    using M = ExpMidiMessage49;
    const M request (M::ItemValueRequest (7)); // ends after the item
    EXPECT_EQ (request.get1stItem(), 7);
    EXPECT_EQ (request.getItemValueValue(), 0);
    EXPECT_EQ (request.getLedState(), 0);
    EXPECT_EQ (request.getGlobalParamValue(), 0);

    const M patch (M::LoadMemoryRequest (3)); // payload of 7 bytes
    EXPECT_EQ (patch.getParam(), 0);
    EXPECT_EQ (patch.getLedItem(), 0);

    const M noteOn (juce::MidiMessage::noteOn (1, 60, static_cast<juce::uint8> (100)));
    EXPECT_FALSE (noteOn.isExpSysex());
    EXPECT_FALSE (noteOn.isItemValueRequest());
    EXPECT_EQ (noteOn.getItemValueItem(), 0);
}

TEST (ExpMidiMessage49, ControllerNumberPairs)
{
    using M = ExpMidiMessage49;
    EXPECT_EQ (M (M::ControllerNumberResponse (5, 20)).getControllerNumber(), (std::vector<int>{5, 20}));
    EXPECT_TRUE (M (M::ControllerNumberRequest (5)).getControllerNumber().empty());
    EXPECT_EQ (M (messageOf (sysex ({0x7F, 0x42, 0x02, 0x00, 0x03, 5, 20, 6, 21, 7, 0xF7}))).getControllerNumber(),
               (std::vector<int>{5, 20, 6, 21}));
}

TEST (IExpMidiMessage, ToStringWritesLowercaseHexBytesEachFollowedByABlank)
{
    EXPECT_EQ (IExpMidiMessage::toString (juce::MidiMessage::noteOn (1, 0x3C, static_cast<juce::uint8> (0x64))),
               "90 3c 64 ");
    EXPECT_EQ (IExpMidiMessage::toString (messageOf ({0xF0, 0x0A, 0xF7})), "f0 0a f7 ");
}

} // namespace
} // namespace Quorvel::WrapperLib
