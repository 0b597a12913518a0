/*
 * Checks the functions in the sActions table, which turn a parameter value into feedback messages
 * for a MIDI controller. Each test builds an action for one item or a group, passes it with a
 * value to run, and compares the bytes that a fake port recorded with the bytes expected. Expected
 * bytes mostly come from ExpMidiMessage32 for version 1 and ExpMidiMessage49 for version 2, so two
 * tests also spell out a whole message to pin the format itself. Comparisons are between ordered
 * lists, so the order and number of messages matter as much as their content.
 */
#include "Midi/ExpMidiMessage32.h"
#include "Midi/ExpMidiMessage49.h"
#include "Midi/FeedbackActions.h"

#include "FakeMidiOutputProvider.h"
#include "SysExTestBytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace Quorvel::WrapperLib
{
namespace
{
using namespace Testing;
using Action = OutputMidiManager::MidiAction;

// Wraps raw bytes, zero bytes included, in a data value. InitData comes before the copy because it
// sets the size of the buffer that is written to.
ParamValue dataValue (const std::string& bytes)
{
    ParamValue value;
    value.InitData (bytes.size());
    // An empty string skips the copy, since memcpy must not be given a null pointer even for zero
    // bytes and an empty buffer may have no address.
    if (! bytes.empty())
        std::memcpy (value.GetMutableData(), bytes.data(), bytes.size());
    return value;
}

// Leaves mItems untouched, so the action addresses mItemId alone. The version counts from 1.
Action singleItem (OutputMidiManager::MidiActionType type, std::uint64_t version, std::uint32_t item,
                   std::int32_t onValue = OutputMidiManager::kDefaultOnValue)
{
    Action action;
    action.mType = type;
    action.mVersion = version;
    action.mItemId = item;
    action.mOnValue = onValue;
    return action;
}

// Item id 0 is just a filler here. A group with an empty list is still a group:
// AnEmptyItemListSendsNothing expects silence, not a message to item 0.
Action itemGroup (OutputMidiManager::MidiActionType type, std::uint64_t version, std::vector<std::uint32_t> items,
                  std::int32_t onValue = OutputMidiManager::kDefaultOnValue)
{
    Action action = singleItem (type, version, 0, onValue);
    action.mItems = std::move (items);
    return action;
}

/** Runs the table's function for the action on a recording port and answers what went out. */
class FeedbackActionsTest : public ::testing::Test
{
protected:
    // A new provider for each call keeps messages of an earlier action out of the result.
    std::vector<Bytes> run (const Action& action, const ParamValue& value)
    {
        FakeMidiOutputProvider provider ({"port"});
        auto port = provider.openDevice ("port");
        // Versions count from 1 but the table's columns from 0, so version 2 reads column 1.
        // Callers must not pass version 0.
        const auto function = sActions[action.mType][action.mVersion - 1];
        EXPECT_NE (function, nullptr);
        // EXPECT_NE records a failure without leaving the method, so this check is what prevents a
        // call through a null pointer.
        if (function != nullptr)
            function (port.get(), action, value);

        std::vector<Bytes> sent;
        for (const auto& message : provider.state()->sent)
            sent.push_back (message.bytes);
        return sent;
    }

    // Expected bytes of one value message. Version 1 picks ExpMidiMessage32 and any other number
    // ExpMidiMessage49, which lets one expectation serve a loop over both versions.
    static Bytes itemValue (std::uint64_t version, int item, int value)
    {
        return bytesOf (version == 1 ? ExpMidiMessage32::ItemValueSet (item, value)
                                     : ExpMidiMessage49::ItemValueSet (item, value));
    }

    // The LED counterpart of itemValue. The state is the number sent: 0 for off, and 127 or the
    // action's own on value for on.
    static Bytes ledState (std::uint64_t version, int item, int state)
    {
        return bytesOf (version == 1 ? ExpMidiMessage32::LedStateSet (item, state)
                                     : ExpMidiMessage49::LedStateSet (item, state));
    }
};

TEST_F (FeedbackActionsTest, TableHoldsExactlyTheSupportedTypeAndVersionPairs)
{
    // Rows follow the action type and columns the version minus 1. {false, true} means that
    // version 2 alone has a function; the last row expects a null entry for both versions, so run
    // must not be used with that type.
    const bool supported[6][2] = {{true, true}, {true, true}, {false, true}, {false, true}, {false, true}, {false, false}};
    for (int type = 0; type < 6; ++type)
        for (int version = 0; version < 2; ++version)
            EXPECT_EQ (sActions[static_cast<size_t> (type)][static_cast<size_t> (version)] != nullptr,
                       supported[type][version])
                << kActionNames[static_cast<size_t> (type)] << " version " << version + 1;

    // The names are looked up with the same enum values as the functions, so a type inserted in
    // the middle has to be added to both tables at the same place.
    EXPECT_STREQ (kActionNames[OutputMidiManager::kActionSetLedColor], "set_led_color");
    EXPECT_STREQ (kActionNames[OutputMidiManager::kActionSendCurrentValues], "send_current_values");
}

TEST_F (FeedbackActionsTest, SetValueOnOneItemScalesTheValueOrSendsTheOnValue)
{
    struct Case
    {
        float value;
        std::int32_t onValue;
        int expected;
    };
    // An on value of -1 means that none is set, and the value is scaled: 0.25 × 128 gives 32. With
    // an on value of 100, the input 0.2 sends 100 unscaled. NaN fails every comparison, so
    // limiting does not cover it by itself, and it is expected to end as 0.
    const std::vector<Case> cases{
        {1.0f, -1, 127}, // 128 limited to 127
        {0.5f, -1, 64},
        {0.25f, -1, 32},
        {0.0f, -1, 0},
        {0.2f, 100, 100},
        // Out-of-range values are limited to [0, 1] first: -1 defaults are real.
        {-1.0f, -1, 0},
        {2.0f, -1, 127},
        {std::numeric_limits<float>::quiet_NaN(), -1, 0},
    };

    for (std::uint64_t version : {1u, 2u})
        for (const auto& c : cases)
        {
            SCOPED_TRACE (testing::Message() << "version " << version << ", value " << c.value);
            const auto sent = run (singleItem (OutputMidiManager::kActionSetValue, version, 7, c.onValue), c.value);
            EXPECT_EQ (sent, (std::vector<Bytes>{itemValue (version, 7, c.expected)}));
        }

    // Written out byte by byte so that a change in ExpMidiMessage32 cannot alter both sides at
    // once. Item 7 and value 127 come just before 0xF7, the byte that ends a SysEx message.
    EXPECT_EQ (run (singleItem (OutputMidiManager::kActionSetValue, 1, 7), 1.0f),
               (std::vector<Bytes>{sysex ({0x02, 0x02, 0x03, 7, 127, 0xF7})}));
}

TEST_F (FeedbackActionsTest, SetValueOnAnItemGroupLightsTheSelectedBand)
{
    struct Case
    {
        float value;
        std::int32_t onValue;
        int selected;
        int on;
    };
    // The value picks one of the three items. 0.34 lies just past one third and selects the
    // second, 11, while 1.0 must stay on the last, 12, rather than step past the list. The on
    // value sets what the selected item receives, not which one is selected.
    const std::vector<Case> cases{
        {0.5f, -1, 11, 127},
        {1.0f, -1, 12, 127},
        {0.0f, -1, 10, 127},
        {0.34f, 90, 11, 90},
        {-1.0f, -1, 10, 127},
        {7.0f, -1, 12, 127},
        {std::numeric_limits<float>::quiet_NaN(), -1, 10, 127},
    };

    for (std::uint64_t version : {1u, 2u})
        for (const auto& c : cases)
        {
            SCOPED_TRACE (testing::Message() << "version " << version << ", value " << c.value);
            const auto sent =
                run (itemGroup (OutputMidiManager::kActionSetValue, version, {10, 11, 12}, c.onValue), c.value);
            // All items are cleared first and the selected one is lit last, so it gets two
            // messages. For 0.5 that is 10, 11 and 12 with 0, then 11 with 127. Lighting it before
            // the clearing would leave it dark.
            EXPECT_EQ (sent, (std::vector<Bytes>{itemValue (version, 10, 0), itemValue (version, 11, 0), itemValue (version, 12, 0), itemValue (version, c.selected, c.on)}));
        }
}

TEST_F (FeedbackActionsTest, SetLedTurnsOnAboveOneHalf)
{
    for (std::uint64_t version : {1u, 2u})
    {
        SCOPED_TRACE (testing::Message() << "version " << version);
        // The threshold itself counts as off: 0.5 sends 0 and 0.51 sends 127.
        EXPECT_EQ (run (singleItem (OutputMidiManager::kActionSetLed, version, 3), 0.5f),
                   (std::vector<Bytes>{ledState (version, 3, 0)}));
        EXPECT_EQ (run (singleItem (OutputMidiManager::kActionSetLed, version, 3), 0.51f),
                   (std::vector<Bytes>{ledState (version, 3, 127)}));
        // An on value replaces 127 as the lit state but does not move the threshold.
        EXPECT_EQ (run (singleItem (OutputMidiManager::kActionSetLed, version, 3, 5), 0.51f),
                   (std::vector<Bytes>{ledState (version, 3, 5)}));
        // In a group the value selects an item instead of being compared with one half. With two
        // items, 0.9 falls to the second, which is lit after both were cleared.
        EXPECT_EQ (run (itemGroup (OutputMidiManager::kActionSetLed, version, {1, 2}), 0.9f),
                   (std::vector<Bytes>{ledState (version, 1, 0), ledState (version, 2, 0), ledState (version, 2, 127)}));
    }

    // Pins the version 2 LED message as literal bytes, independently of ExpMidiMessage49.
    EXPECT_EQ (run (singleItem (OutputMidiManager::kActionSetLed, 2, 3), 0.51f),
               (std::vector<Bytes>{sysex ({0x7F, 0x42, 0x02, 0x00, 0x10, 3, 127, 0xF7})}));
}

TEST_F (FeedbackActionsTest, ADataValueCountsAsZero)
{
    const auto data = dataValue ("text");
    EXPECT_EQ (run (singleItem (OutputMidiManager::kActionSetValue, 2, 4), data),
               (std::vector<Bytes>{itemValue (2, 4, 0)}));
    // The on value 9 must not appear: text counts as 0, which is below the LED threshold, so the
    // off state goes out.
    EXPECT_EQ (run (singleItem (OutputMidiManager::kActionSetLed, 2, 4, 9), data),
               (std::vector<Bytes>{ledState (2, 4, 0)}));
}

TEST_F (FeedbackActionsTest, SetLedColorSendsTheOnValueAsColour)
{
    const auto color = [] (int item, int value)
    { return bytesOf (ExpMidiMessage49::LedColorSet (item, value)); };
    // A single item follows the same threshold as an LED: 0.6 sends the colour, and exactly 0.5
    // sends colour 0.
    EXPECT_EQ (run (singleItem (OutputMidiManager::kActionSetLedColor, 2, 6, 0x25), 0.6f),
               (std::vector<Bytes>{color (6, 0x25)}));
    EXPECT_EQ (run (singleItem (OutputMidiManager::kActionSetLedColor, 2, 6, 0x25), 0.5f),
               (std::vector<Bytes>{color (6, 0)}));
    // Without an on value the colour sent is 127.
    EXPECT_EQ (run (singleItem (OutputMidiManager::kActionSetLedColor, 2, 6), 1.0f), (std::vector<Bytes>{color (6, 127)}));

    // A group gets the colour on every item, whatever the value.
    EXPECT_EQ (run (itemGroup (OutputMidiManager::kActionSetLedColor, 2, {1, 2}, 0x11), 0.0f),
               (std::vector<Bytes>{color (1, 0x11), color (2, 0x11)}));
}

TEST_F (FeedbackActionsTest, AnEmptyItemListSendsNothing)
{
    // Version 2 is used because the table has no version 1 function for set_led_color, and run
    // would report the null entry as a failure.
    for (auto type : {OutputMidiManager::kActionSetValue, OutputMidiManager::kActionSetLed,
                      OutputMidiManager::kActionSetLedColor})
        EXPECT_TRUE (run (itemGroup (type, 2, {}), 1.0f).empty()) << kActionNames[type];
}

TEST_F (FeedbackActionsTest, DisplayStringSplitsTheTextIntoTwoLines)
{
    struct Case
    {
        const char* name;
        std::string text;
        const char* line1;
        const char* line2;
    };
    const std::string twenty = "ABCDEFGHIJKLMNOPQRST";
    const std::vector<Case> cases{
        {"newline", "Cutoff:\n0.250", "Cutoff:", "0.250           "},
        {"20 bytes", twenty, "ABCDEFGHIJKLMNOP", "QRST            "},
        {"3 characters", "abc", "abc", "                "},
        {"full first line then newline", "ABCDEFGHIJKLMNOP\nxy", "ABCDEFGHIJKLMNOP", "xy              "},
        {"8 zero bytes", std::string (8, '\0'), "", "                "},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (run (singleItem (OutputMidiManager::kActionLcd, 2, 0), dataValue (c.text)),
                   (std::vector<Bytes>{bytesOf (ExpMidiMessage49::LCDMessageSet (c.line1, c.line2))}));
    }
}

TEST_F (FeedbackActionsTest, DisplayStringSendsNothingForFloatsEmptyDataOrAllZeros)
{
    const auto lcd = singleItem (OutputMidiManager::kActionLcd, 2, 0);
    EXPECT_TRUE (run (lcd, 0.5f).empty());
    EXPECT_TRUE (run (lcd, dataValue ("")).empty());
    // 32 zero bytes send nothing, whereas the 8 zero bytes in the test above still send a blank
    // display, so the length of the data matters too.
    EXPECT_TRUE (run (lcd, dataValue (std::string (32, '\0'))).empty());
}

} // namespace
} // namespace Quorvel::WrapperLib
