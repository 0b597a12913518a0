// Parameter buttons, circular buttons and the timed reset, through the builder and fake controllers.
#include "widgets/WidgetTestSupport.h"

#include "widgets/controls/ButtonControlled.h"
#include "widgets/controls/CircularButton.h"

#include "UiSupport/MessageLoop.h"

#include <gtest/gtest.h>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace WidgetTests
{
namespace
{
class ButtonControlledTest : public WidgetFixture
{
};

// Puts "; " after each line, the last one included, so expected texts end with it and an empty
// journal gives an empty string.
std::string joined (const std::vector<std::string>& lines)
{
    std::string all;
    for (const auto& line : lines)
        all += line + "; ";
    return all;
}

TEST_F (ButtonControlledTest, ClicksWriteTheStateValuesAndTheParameterShowsThroughTheState)
{
    // Each case starts with the button off, which for the inverted one means a parameter value of
    // 1. After one click all are on; then a value set by the host is shown. A continuous parameter
    // is on at 0.3 too, whereas the discrete one with on value 0.5 is off at 1.0.
    const struct
    {
        const char* name;
        std::string attributes;
        int items; ///< 0: continuous
        float initial;
        std::vector<std::string> writesAfterOneClick;
        bool onAfterOneClick;
        float hostValue;
        bool onForHostValue;
        const char* signal; ///< the value of the state, never inverted
    } cases[] = {
        {"toggle", "", 0, 0.0f, {"20=1.00"}, true, 0.3f, true, "(20,1.00)"},
        {"invert", "invert=\"1\"", 0, 1.0f, {"20=0.00"}, true, 1.0f, false, "(20,1.00)"},
        {"discrete middle", "state-on-value=\"0.5\"", 3, 0.0f, {"20=0.50"}, true, 1.0f, false, "(20,0.50)"},
        {"midi-only", "midi-only=\"1\"", 0, 0.0f, {}, true, 1.0f, true, "(20,1.00)"},
    };
    for (const auto& c : cases)
    {
        // The model is shared by the cases, so value, writes and item counts are reset before the
        // button is built and reads them.
        model.values[20] = c.initial;
        model.writes.clear();
        model.itemCounts.clear();
        if (c.items > 0)
            model.itemCounts[20] = c.items;
        auto builder = Build ("<buttoncontrolled title=\"B\" x=\"0\" y=\"0\" w=\"40\" h=\"20\" param=\"Switch\" " + c.attributes + "/>");
        ASSERT_TRUE (built) << c.name << log.GetText();
        auto* button = Find<ButtonControlled> ("B");
        ASSERT_NE (button, nullptr);
        EXPECT_FALSE (button->GetToggleState()) << c.name;
        SignalRecorder signals;
        // Watching starts after the build and the journal is emptied, so both hold just the
        // effects of the click.
        signals.Watch (*button, "ParameterValueChangedWithParamId");
        builder->journal.clear();

        click (*button);
        EXPECT_EQ (model.writes, c.writesAfterOneClick) << c.name;
        EXPECT_EQ (button->GetToggleState(), c.onAfterOneClick) << c.name;
        ASSERT_FALSE (signals.events.empty()) << c.name;
        // The signal carries the state, not the written value: the inverted button writes 0.00 and
        // still signals 1.00.
        EXPECT_EQ (signals.events.front(), std::string ("ParameterValueChangedWithParamId") + c.signal) << c.name;
        // The midi-only button writes nothing, so there is no gesture to compare.
        if (! c.writesAfterOneClick.empty())
        {
            // One begin and one end enclose the write; the parameter is selected before the
            // gesture opens.
            EXPECT_EQ (joined (builder->journal), "select 20; begin 20; end 20; ") << c.name << ": one gesture";
        }

        // Setting the value in the model does not tell the button, so the update is called by
        // hand, as after a change from the host.
        model.values[20] = c.hostValue;
        button->UpdateViewFromModel (20);
        EXPECT_EQ (button->GetToggleState(), c.onForHostValue) << c.name;
    }
}

TEST_F (ButtonControlledTest, ASecondClickWritesTheOffValueAndLearnModeOnlySelects)
{
    model.values[20] = 0.0f;
    auto builder = Build ("<buttoncontrolled title=\"B\" x=\"0\" y=\"0\" w=\"40\" h=\"20\" param=\"Switch\"/>");
    ASSERT_TRUE (built) << log.GetText();
    auto* button = Find<ButtonControlled> ("B");
    click (*button);
    click (*button);
    EXPECT_EQ (model.writes, (std::vector<std::string>{"20=1.00", "20=0.00"}));

    // Learn mode: the selection goes to the controller, nothing else happens.
    auto* midi = button->GetMidiAssignablePtr (20);
    ASSERT_NE (midi, nullptr);
    // From here on a click chooses the parameter to be assigned instead of changing it.
    midi->SetMidiAssignOn (true);
    builder->journal.clear();
    // Released inside and made with the right button, which the journal has to pass on.
    click (*button, true, true);
    EXPECT_EQ (joined (builder->journal), "select 20 right; ");
    // Still the two writes from before learn mode.
    EXPECT_EQ (model.writes.size(), 2u);
    EXPECT_FALSE (button->GetToggleState());
}

TEST_F (ButtonControlledTest, TheTimedResetFadesInTenMillisecondStepsTheLastMayBeShorter)
{
    // In these cases the button shows off at the first tick by which more than half the time has
    // passed: 60 of 100 ms, 20 of 25 ms and 10 of 10 ms. 25 ms is split into 10 + 10 + 5, so the
    // total is kept exactly.
    const struct
    {
        int resetMs;
        std::vector<int> intervals;
        int stepsBeforeOff; ///< the tick after which the button shows off
    } cases[] = {
        {100, {10, 10, 10, 10, 10, 10, 10, 10, 10, 10}, 6},
        {25, {10, 10, 5}, 2},
        {10, {10}, 1},
    };
    for (const auto& c : cases)
    {
        model.values[20] = 1.0f;
        auto builder = Build ("<buttoncontrolled title=\"B\" x=\"0\" y=\"0\" w=\"40\" h=\"20\" param=\"Switch\" automatic-reset-ms=\""
                              + std::to_string (c.resetMs) + "\"/>");
        ASSERT_TRUE (built) << log.GetText();
        auto* button = Find<ButtonControlled> ("B");
        ASSERT_TRUE (button->GetToggleState());
        // The button must be on before its parameter falls to 0, because that change is what
        // starts the fade.
        model.values[20] = 0.0f;
        button->UpdateViewFromModel (20);
        auto& timer = button->GetTimerReset();
        std::vector<int> intervals;
        int offAt = 0;
        // The limit of 20 ticks ends the loop even if the timer never stops; the longest case
        // needs 10.
        for (int tick = 1; timer.isTimerRunning() && tick <= 20; ++tick)
        {
            // Read before the callback, which may set another interval or stop the timer.
            intervals.push_back (timer.getTimerInterval());
            timer.timerCallback(); // as the timer would, without waiting for it
            if (offAt == 0 && ! button->GetToggleState())
                offAt = tick;
        }
        EXPECT_EQ (intervals, c.intervals) << c.resetMs << " ms";
        EXPECT_EQ (offAt, c.stepsBeforeOff) << c.resetMs << " ms";
        // The fade lowers the opacity, and the end of it has to restore full opacity or the off
        // button would stay faint.
        EXPECT_EQ (button->getAlpha(), 1.0f);
    }

    // Without a delay the button goes off with its parameter; with one, on JUCE's own timer.
    model.values[20] = 1.0f;
    auto builder = Build ("<buttoncontrolled title=\"Now\" x=\"0\" y=\"0\" w=\"40\" h=\"20\" param=\"Switch\"/>"
                          "<buttoncontrolled title=\"Later\" x=\"50\" y=\"0\" w=\"40\" h=\"20\" param=\"Switch\" automatic-reset-ms=\"50\"/>");
    // Both buttons follow the same parameter, so one change of value shows the difference the
    // delay makes.
    auto* now = Find<ButtonControlled> ("Now");
    auto* later = Find<ButtonControlled> ("Later");
    model.values[20] = 0.0f;
    now->UpdateViewFromModel (20);
    later->UpdateViewFromModel (20);
    EXPECT_FALSE (now->GetToggleState());
    EXPECT_TRUE (later->GetToggleState());
    // JUCE delivers timer callbacks through the message loop, so the loop has to run here; merely
    // sleeping would never switch the button off.
    EXPECT_TRUE (TestSupport::pumpUntil ([later]
                                         { return ! later->GetToggleState(); }));
}

TEST_F (ButtonControlledTest, ACircularButtonStepsAndWrapsItsDiscreteParameter)
{
    // With n items, item k has the value k / (n - 1), and the step wraps round in both directions.
    // From 0.4 of 4 items, which is nearest to item 1, a step leads to item 2, or 0.67. A step of
    // 7 among 5 items lands on 7 - 5 = 2, or 0.50. A single item stays at 0.00, with no division
    // by n - 1 = 0.
    const struct
    {
        int items;
        int step;
        float value;
        bool releaseInside;
        std::string write;
    } cases[] = {
        {4, 1, 1.0f, true, "21=0.00"},
        {4, -1, 0.0f, true, "21=1.00"},
        {4, 1, 0.4f, false, "21=0.67"},
        {1, 1, 0.0f, true, "21=0.00"},
        {5, 7, 0.0f, true, "21=0.50"},
    };
    for (const auto& c : cases)
    {
        model.itemCounts[21] = c.items;
        model.values[21] = c.value;
        model.writes.clear();
        auto builder = Build ("<circularbutton title=\"C\" x=\"0\" y=\"0\" w=\"40\" h=\"20\" param=\"Mode\" step=\""
                              + std::to_string (c.step) + "\"/>");
        ASSERT_TRUE (built) << log.GetText();
        auto* button = Find<CircularButton> ("C");
        // The case released outside writes as well, so unlike a toggle this button does not need
        // the release to be inside.
        click (*button, c.releaseInside);
        EXPECT_EQ (model.writes, std::vector<std::string> ({c.write})) << c.items << " items, step " << c.step;
        // The button steps a value and has no state of its own, so it must not stay on.
        EXPECT_FALSE (button->GetToggleState());
    }

    // Without an item count the parameter is continuous and has no next item: the click is logged
    // and nothing is written.
    model.itemCounts.erase (21);
    model.writes.clear();
    auto builder = Build ("<circularbutton title=\"C\" x=\"0\" y=\"0\" w=\"40\" h=\"20\" param=\"Mode\"/>");
    click (*Find<CircularButton> ("C"));
    EXPECT_TRUE (model.writes.empty());
    EXPECT_NE (log.GetText().find ("Parameter is not discrete for circular button"), std::string::npos);
}

TEST_F (ButtonControlledTest, BadNumbersFailTheBuild)
{
    // Not just words are refused: invert="2" is a number, but no valid flag, and fails the build
    // too.
    for (const std::string element : {"<buttoncontrolled title=\"B\" param=\"Switch\" automatic-reset-ms=\"soon\"/>",
                                      "<circularbutton title=\"C\" param=\"Mode\" step=\"x\"/>",
                                      "<buttoncontrolled title=\"D\" param=\"Switch\" invert=\"2\"/>"})
    {
        Build (element);
        EXPECT_FALSE (built) << element;
    }
}

} // namespace
} // namespace WidgetTests
} // namespace JuceQuorvelLib
} // namespace Quorvel
