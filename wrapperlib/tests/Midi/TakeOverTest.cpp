#include "Midi/MidiConfigManager.h"
#include "Midi/TakeOverTable.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <thread>

using namespace Quorvel::WrapperLib;

namespace
{
constexpr int kCc = 7;
constexpr int kChannel = 2;

/** One controller message: the value in, the parameter's value before, and what should come out. */
struct Step
{
    float incoming;
    float parameter;
    bool applied;
    float result;
};

void runSteps (MidiConfigManager& manager, MidiTakeOver mode, std::initializer_list<Step> steps)
{
    int number = 0;
    for (const auto& step : steps)
    {
        float value = step.parameter;
        EXPECT_EQ (step.applied, manager.ApplyTakeOverMode (kCc, kChannel, mode, step.incoming, value))
            << "step " << number;
        EXPECT_FLOAT_EQ (step.result, value) << "step " << number;
        ++number;
    }
}
} // namespace

TEST (TakeOver, NoneAppliesEveryValueUntouched)
{
    MidiConfigManager manager;
    float value = 0.2f;
    EXPECT_TRUE (manager.ApplyTakeOverMode (kCc, kChannel, MidiTakeOver::none, 0.9f, value));
    EXPECT_EQ (0.2f, value);
    EXPECT_EQ (-1.0f, manager.GetTakeOverState (kCc, kChannel).mLastIncoming);
}

TEST (TakeOver, LegacyRelativeTurnsStepsIntoAnOffsetAroundTheCentre)
{
    MidiConfigManager manager;
    struct Case
    {
        int midiValue;
        float expected;
    };
    const Case cases[] = {{0, 64.0f / 127.0f}, {1, 65.0f / 127.0f}, {63, 1.0f}, {64, 64.0f / 127.0f}, {65, 63.0f / 127.0f}, {127, 1.0f / 127.0f}, {100, 28.0f / 127.0f}};
    for (const auto& c : cases)
    {
        float value = 0.3f;
        EXPECT_TRUE (manager.ApplyTakeOverMode (kCc, kChannel, MidiTakeOver::legacy_relative,
                                                static_cast<float> (c.midiValue) / 127.0f, value));
        EXPECT_FLOAT_EQ (c.expected, value) << "controller value " << c.midiValue;
    }

    // Out of the normal range: clamped, never a wild value.
    float value = 0.3f;
    EXPECT_TRUE (manager.ApplyTakeOverMode (kCc, kChannel, MidiTakeOver::legacy_relative, -0.5f, value));
    EXPECT_FLOAT_EQ (64.0f / 127.0f, value);
    EXPECT_TRUE (manager.ApplyTakeOverMode (kCc, kChannel, MidiTakeOver::legacy_relative, 2.0f, value));
    EXPECT_FLOAT_EQ (1.0f / 127.0f, value);
}

TEST (TakeOver, HookWaitsUntilTheControllerMeetsTheParameter)
{
    MidiConfigManager manager;
    runSteps (manager, MidiTakeOver::hook,
              {
                  {0.2f, 0.5f, false, 0.5f}, // first message, far away: nothing
                  {0.2f, 0.5f, false, 0.5f}, // the same value again: nothing
                  {0.3f, 0.5f, false, 0.5f}, // still below
                  {0.6f, 0.5f, true, 0.6f}, // crossed the parameter: taken over
                  {0.65f, 0.6f, true, 0.65f}, // follows from now on
              });
    EXPECT_EQ (1, manager.GetTakeOverState (kCc, kChannel).mPickedUp);
}

TEST (TakeOver, HookPicksUpWithinTheWindowOnTheFirstMessage)
{
    const float window = TakeOverTable::kPickUpWindow;
    EXPECT_EQ (1.0f / 128.0f, window);

    MidiConfigManager inside;
    runSteps (inside, MidiTakeOver::hook, {{0.5f + window, 0.5f, true, 0.5f + window}});

    MidiConfigManager outside;
    runSteps (outside, MidiTakeOver::hook, {{0.5f + 2.0f * window, 0.5f, false, 0.5f}});

    // Crossing from above works as well as from below.
    MidiConfigManager fromAbove;
    runSteps (fromAbove, MidiTakeOver::hook, {{0.9f, 0.5f, false, 0.5f}, {0.1f, 0.5f, true, 0.1f}});
}

TEST (TakeOver, ScaleMovesTheParameterTowardsTheControllersEnd)
{
    MidiConfigManager manager;
    runSteps (manager, MidiTakeOver::scale,
              {
                  {0.8f, 0.5f, false, 0.5f}, // first message after the reset only records
                  {0.9f, 0.5f, true, 0.9f}, // max(0.5 / 0.1 × 0.1, 1/64) = 0.5 → 1.0, passed 0.9: taken over at 0.9
              });
    EXPECT_EQ (1, manager.GetTakeOverState (kCc, kChannel).mPickedUp);
}

TEST (TakeOver, ScaleStepsWhileTheControllerHasMoreRoom)
{
    MidiConfigManager manager;
    // Parameter at 0.9 has 0.1 room upwards; the controller at 0.2 → 0.3 has 0.7:
    // h = 0.1 / 0.7 × (0.1 × 0.8).
    const float expected = 0.9f + 0.1f / 0.7f * (0.1f * 0.8f);
    runSteps (manager, MidiTakeOver::scale, {{0.2f, 0.9f, false, 0.9f}, {0.3f, 0.9f, true, expected}});
    EXPECT_EQ (0, manager.GetTakeOverState (kCc, kChannel).mPickedUp);

    // Downwards with little room for the controller: at least 1/64 per message.
    MidiConfigManager down;
    runSteps (down, MidiTakeOver::scale,
              {{0.05f, 0.5f, false, 0.5f}, {0.049f, 0.5f, true, 0.5f - TakeOverTable::kMinScaleStep}});
}

TEST (TakeOver, AutomationAfterPickUpStartsTheRuleOver)
{
    MidiConfigManager manager;
    runSteps (manager, MidiTakeOver::hook,
              {
                  {0.5f, 0.5f, true, 0.5f}, // picked up at once
                  {0.55f, 0.5f, true, 0.55f}, // follows
                  {0.6f, 0.2f, false, 0.2f}, // automation moved it to 0.2: no longer picked up
                  {0.3f, 0.2f, false, 0.2f}, // approaching from above
                  {0.1f, 0.2f, true, 0.1f}, // crossed: taken over again
              });
}

TEST (TakeOver, OtherModesOnlyPickUpWithinTheWindow)
{
    MidiConfigManager manager;
    const auto unknown = static_cast<MidiTakeOver> (9);
    runSteps (manager, unknown, {{0.1f, 0.5f, false, 0.5f}, {0.9f, 0.5f, false, 0.5f}, {0.5f, 0.5f, true, 0.5f}});
}

TEST (TakeOver, ResetsStartEntriesOver)
{
    MidiConfigManager manager;
    const auto pickUp = [&manager] (int cc)
    {
        float value = 0.5f;
        EXPECT_TRUE (manager.ApplyTakeOverMode (cc, kChannel, MidiTakeOver::hook, 0.5f, value));
    };
    const auto follows = [&manager] (int cc)
    {
        float value = 0.5f; // what the rule left last time
        return manager.ApplyTakeOverMode (cc, kChannel, MidiTakeOver::hook, 0.2f, value);
    };

    pickUp (kCc);
    EXPECT_TRUE (follows (kCc));

    // One entry.
    pickUp (kCc);
    pickUp (kCc + 1);
    manager.ResetTakeOver (kCc, kChannel);
    EXPECT_FALSE (follows (kCc));
    EXPECT_TRUE (follows (kCc + 1));
    EXPECT_EQ (0, manager.GetTakeOverState (kCc, kChannel).mPickedUp);

    // All entries, requested from another thread.
    pickUp (kCc);
    pickUp (kCc + 1);
    std::thread ([&manager]
                 { manager.ResetTakeOver(); })
        .join();
    EXPECT_FALSE (follows (kCc));
    EXPECT_FALSE (follows (kCc + 1));
}

TEST (TakeOver, ConfigurationChangesResetOnlyWhenTheNameChanges)
{
    MidiConfigManager manager;
    MidiAssignmentConfig keys;
    keys.SetName ("Keys");
    manager.UpdateOrCreateMidiConfigWithName ("Keys", keys);
    manager.SetCurrentMidiConfigName ("Keys");

    float value = 0.5f;
    ASSERT_TRUE (manager.ApplyTakeOverMode (kCc, kChannel, MidiTakeOver::hook, 0.5f, value));

    manager.SetCurrentMidiConfigName ("Keys");
    EXPECT_EQ (1, manager.GetTakeOverState (kCc, kChannel).mPickedUp);

    manager.SetCurrentFallbackMidiConfigName ("");
    EXPECT_EQ (1, manager.GetTakeOverState (kCc, kChannel).mPickedUp);

    manager.SetCurrentFallbackMidiConfigName ("Pad controller"); // unknown, so it stays "", but it was asked for
    EXPECT_EQ (0, manager.GetTakeOverState (kCc, kChannel).mPickedUp);
    EXPECT_EQ ("", manager.GetCurrentFallbackMidiConfigName());

    value = 0.5f;
    ASSERT_TRUE (manager.ApplyTakeOverMode (kCc, kChannel, MidiTakeOver::hook, 0.5f, value));

    manager.SetCurrentMidiConfigName ("Other");
    EXPECT_EQ (0, manager.GetTakeOverState (kCc, kChannel).mPickedUp);
    EXPECT_EQ (-1.0f, manager.GetTakeOverState (kCc, kChannel).mLastIncoming);

    // Assigning an entry resets that entry.
    value = 0.5f;
    ASSERT_TRUE (manager.ApplyTakeOverMode (kCc, kChannel, MidiTakeOver::hook, 0.5f, value));
    ASSERT_TRUE (manager.SetMIDICCAssigned (42, kCc, kChannel));
    EXPECT_EQ (0, manager.GetTakeOverState (kCc, kChannel).mPickedUp);
}

TEST (TakeOver, OutOfRangeEntriesAreRefusedWithoutTouchingAnyState)
{
    MidiConfigManager manager;
    for (const auto& [cc, channel] : {std::pair{130, 0}, {-1, 0}, {0, 16}, {0, -1}, {-200, 1}})
    {
        float value = 0.5f;
        EXPECT_FALSE (manager.ApplyTakeOverMode (cc, channel, MidiTakeOver::hook, 0.5f, value));
        EXPECT_FALSE (manager.ApplyTakeOverMode (cc, channel, MidiTakeOver::scale, 0.5f, value));
        EXPECT_EQ (0.5f, value);
    }
    EXPECT_THROW (manager.ResetTakeOver (130, 0), std::logic_error);
    EXPECT_THROW (manager.ResetTakeOver (0, 16), std::logic_error);
    EXPECT_THROW (manager.ResetTakeOver (-1, 0), std::logic_error);
}

TEST (TakeOver, ValuesThatAreNotNumbersAreNeverApplied)
{
    MidiConfigManager manager;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const auto mode : {MidiTakeOver::hook, MidiTakeOver::scale})
    {
        float value = 0.5f;
        EXPECT_FALSE (manager.ApplyTakeOverMode (kCc, kChannel, mode, nan, value));
        EXPECT_EQ (0.5f, value);
    }
}
