// Knobs and faders in the real editor: what a user's gestures send to the host.

#include "UiHarness/UiHarness.h"

#include "DeclarativeUI/SmartComponent.h"
#include "TestSupport/TemporaryFolder.h"
#include "UiSupport/ImageCompare.h"
#include "UiSupport/KnobStrip.h"
#include "Controller/BaseController.h"
#include "GUI/Editor/RuzavUIBuilder.h"
#include "widgets/controls/Button.h"
#include "widgets/controls/Slider.h"
#include "widgets/controls/SliderTogglable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <sstream>

using Quorvel::UiHarness::Harness;

namespace
{
// Used for failure messages: each line keeps its own row when a check prints the output.
std::string joined (const std::vector<std::string>& lines)
{
    std::string all;
    for (const auto& line : lines)
        all += line + "\n";
    return all;
}

/** The host-side edit lines, in order. */
std::vector<std::string> hostLines (const std::vector<std::string>& output, std::size_t from = 0)
{
    std::vector<std::string> lines;
    // The from index is the output's size noted before a gesture, so the lines of earlier gestures
    // are left out. An index at or past the end gives an empty list.
    for (std::size_t i = from; i < output.size(); ++i)
        if (output[i].rfind ("host ", 0) == 0)
            lines.push_back (output[i]);
    return lines;
}

/** Each begin is followed by its own parameter's performs and end, with nothing in between. */
bool balanced (const std::vector<std::string>& host)
{
    // Name of the parameter whose edit is open; empty means that none is.
    std::string open;
    for (const auto& line : host)
    {
        if (line.rfind ("host begin ", 0) == 0)
        {
            // A second begin before the end fails, even for the same parameter.
            if (! open.empty())
                return false;
            // 11 is the length of "host begin ", as 9 below is that of "host end "; the rest of
            // the line is the name.
            open = line.substr (11);
        }
        else if (line.rfind ("host end ", 0) == 0)
        {
            // Also catches an end without a begin, because open is then empty and cannot equal the
            // name.
            if (open != line.substr (9))
                return false;
            open.clear();
        }
        else if (open.empty() || line.find ("host perform " + open + " = ") != 0)
            return false;
    }
    // A begin left without its end fails here. An empty list counts as balanced, so the tests also
    // check a value, a count or the exact lines.
    return open.empty();
}

/** The value of the last perform of a parameter. */
double lastPerform (const std::vector<std::string>& host, const std::string& name)
{
    // Stays at -1 when the parameter was not performed. That lies outside the 0 to 1 range of the
    // expected values, so a missing edit fails the comparison.
    double value = -1.0;
    const std::string prefix = "host perform " + name + " = ";
    for (const auto& line : host)
        if (line.rfind (prefix, 0) == 0)
            value = std::stod (line.substr (prefix.size()));
    // Later matches overwrite earlier ones, so a drag with many performs yields its final value.
    return value;
}

// Owns the folder with the generated pictures. Each test's harness is a local of the test body, so
// it is destroyed before the folder.
class SliderHarnessTest : public ::testing::Test
{
protected:
    Harness::Options options()
    {
        // Both pictures have to be written before a harness is built from these options, so the
        // tests call this in the harness's constructor argument.
        const auto strip = folder.file ("knob_64.png");
        const auto cursor = folder.file ("fader_cursor.png");
        EXPECT_TRUE (Quorvel::TestSupport::WriteKnobStrip (strip, 64, 64));
        EXPECT_TRUE (Quorvel::TestSupport::WriteFaderCursor (cursor, 24, 12));
        Harness::Options o;
        o.ui = std::string (TF_TEST_SOURCE_DIR) + "/data/sliders_gui.xml";
        // Pairs each generated file with the plain name it is to go by.
        o.files = {{strip, "knob_64.png"}, {cursor, "fader_cursor.png"}};
        return o;
    }

    Quorvel::TestSupport::TemporaryFolder folder;
};
} // namespace

TEST_F (SliderHarnessTest, GesturesSendTheStatedValuesAsClosedEdits)
{
    Harness harness (options());
    ASSERT_TRUE (harness.IsReady()) << joined (harness.Output());

    // A script, the parameter it should edit under the name the host lines use, and the value its
    // last perform should carry.
    struct Step
    {
        const char* script;
        const char* parameter;
        double expected;
    };
    // A drag of 250 pixels covers the whole range, so 125 up from 0 gives 0.5 and 50 sideways adds
    // 0.2. With ctrl it is 16 times finer: 40 / 4000 adds 0.01 to 0.5. The knob wraps past its
    // ends: 0.9 + 0.2 = 1.1 becomes 0.1, and 0.25 - 0.5 = -0.25 becomes 0.75, while landing
    // exactly on 1.0 stays there. Typed text is read as a percentage, so 42 gives 0.42.
    const Step steps[] = {
        {"host \"Macro 1\" 0\ndrag \"Knob\" 0 -125", "M1 Filter Close", 0.5},
        {"host \"Macro 1\" 0\ndrag \"Knob\" 0 -250", "M1 Filter Close", 1.0},
        {"host \"Macro 1\" 0.5\ndrag \"Knob\" 0 -40 ctrl", "M1 Filter Close", 0.51},
        {"host \"Macro 1\" 0.9\ndrag \"Knob\" 0 -50", "M1 Filter Close", 0.1},
        {"host \"Macro 1\" 0.25\ndrag \"Knob\" 0 125", "M1 Filter Close", 0.75},
        {"host \"Macro 2\" 0.2\ndrag \"Fader kVerticalFader\" 0 -125", "M2 Resonance", 0.7},
        {"host \"Macro 5\" 0.2\ndrag \"Fader kHorizontalFader\" 50 0", "M5 Sustain Cut", 0.4},
        {"host \"Macro 5\" 0.2\nhost \"Macro 6\" 0.2\ndrag \"Double Knob\" 0 -50 shift", "M6 Release", 0.4},
        {"doubleclick \"Fader kDraggableText\"\ntype \"Fader kDraggableText\" 42", "M8 Pressure", 0.42},
    };
    for (const auto& step : steps)
    {
        // Taken anew for each step, so an edit made by an earlier step on the same parameter
        // cannot satisfy this one.
        const auto from = harness.Output().size();
        std::istringstream script (step.script);
        EXPECT_TRUE (harness.RunScript (script)) << step.script << "\n"
                                                 << joined (harness.Output());
        const auto host = hostLines (harness.Output(), from);
        EXPECT_NEAR (lastPerform (host, step.parameter), step.expected, 2e-4) << step.script << "\n"
                                                                              << joined (host);
        EXPECT_TRUE (balanced (host)) << step.script << "\n"
                                      << joined (host);
    }
    // The shift drag left the first parameter of the pair alone: its last write is the horizontal fader's.
    EXPECT_NEAR (lastPerform (hostLines (harness.Output()), "M5 Sustain Cut"), 0.4, 2e-4);
}

TEST_F (SliderHarnessTest, TheAutomaticResetGlidesBackInSteps)
{
    Harness harness (options());
    ASSERT_TRUE (harness.IsReady()) << joined (harness.Output());
    // Noted before the script starts, since the glide's first lines may arrive while it is still
    // running.
    const auto from = harness.Output().size();
    std::istringstream script ("host \"Macro 3\" 1\nclick \"Fader kVerticalBar\"\n");
    EXPECT_TRUE (harness.RunScript (script)) << joined (harness.Output());
    // The glide runs on the widget's timer: wait for its ten steps and its closed edit.
    EXPECT_TRUE (harness.WaitUntil (
        [&]
        {
            const auto lines = hostLines (harness.Output(), from);
            const auto steps = std::count_if (lines.begin(), lines.end(), [] (const std::string& line)
                                              { return line.rfind ("host perform M3 Attack = ", 0) == 0; });
            // The step count is tested first: with ten lines or more the list is not empty, which
            // back() requires. The closing end is awaited too, or the check below could meet an
            // edit still open.
            return steps >= 10 && balanced (lines) && lines.back().rfind ("host end ", 0) == 0;
        }))
        << joined (harness.Output());
    // Read again after the wait, because the lines inside the predicate were local to it.
    const auto host = hostLines (harness.Output(), from);
    EXPECT_TRUE (balanced (host)) << joined (host);

    std::vector<double> glide;
    for (const auto& line : host)
        if (line.rfind ("host perform M3 Attack = ", 0) == 0)
            glide.push_back (std::stod (line.substr (25)));
    // The wait accepts ten steps or more; this demands exactly ten, so a glide that runs on or
    // repeats a value fails.
    ASSERT_EQ (glide.size(), 10u) << joined (host);
    // From 1 the values fall by 0.1 a step: 0.9 at i = 0, 0.5 at i = 4 and 0 at i = 9.
    for (std::size_t i = 0; i < glide.size(); ++i)
        EXPECT_NEAR (glide[i], 0.9 - 0.1 * static_cast<double> (i), 1e-5) << i;
}

TEST_F (SliderHarnessTest, EveryStyleAtThreeValuesMatchesItsReference)
{
    Harness harness (options());
    ASSERT_TRUE (harness.IsReady()) << joined (harness.Output());
    const char* styles[] = {"kRotaryKnob", "kVerticalFader", "kVerticalBar",
                            "kVerticalFaderAndBar", "kHorizontalFader", "kHorizontalBar",
                            "kHorizontalFaderAndBar", "kDraggableText", "kDraggableIcon"};
    // All nine get the same value before a picture is taken, so their order need not match that of
    // the styles.
    const char* parameters[] = {"Macro 1", "Macro 2", "Macro 3", "Macro 4", "Macro 5",
                                "Macro 6", "Macro 7", "Macro 8", "Gain"};
    constexpr int cell = 170;
    constexpr int row = 130;
    // Three columns for the values by nine rows for the styles, 510 by 1170 pixels in all.
    juce::Image sheet (juce::Image::ARGB, cell * 3, row * 9, true);
    {
        juce::Graphics g (sheet);
        // An opaque ground keeps the gaps and the see-through parts of a control from depending on
        // transparency.
        g.fillAll (juce::Colour (0xff101215));
        const double values[] = {0.0, 0.5, 1.0};
        for (int v = 0; v < 3; ++v)
        {
            // The parameters are set through the host, so the pictures also show that a control
            // follows a change it did not make itself.
            for (const auto* parameter : parameters)
                ASSERT_TRUE (harness.Run ("host \"" + std::string (parameter) + "\" " + std::to_string (values[v])));
            for (int s = 0; s < 9; ++s)
            {
                auto* fader = harness.Find (std::string ("Fader ") + styles[s]);
                ASSERT_NE (fader, nullptr) << styles[s];
                const auto shot = fader->createComponentSnapshot (fader->getLocalBounds());
                // The 4 pixel offset leaves 166 by 126 pixels in a cell; a larger control would
                // run into the next one.
                g.drawImageAt (shot, v * cell + 4, s * row + 4);
            }
        }
    }
    const auto result = Quorvel::TestSupport::ImageCompare::CompareWithFile (
        sheet, std::string (TF_TEST_SOURCE_DIR) + "/reference/slider_styles.png",
        std::string (TF_TEST_BINARY_DIR) + "/slider_styles.actual.png");
    EXPECT_TRUE (result.matches) << result.message;
}

namespace
{
// In fader order: Step Fader k edits the entry at k - 1.
const char* const kStepNames[] = {"M1 Filter Close", "M2 Resonance", "M3 Attack", "M4 Decay",
                                  "M5 Sustain Cut", "M6 Release", "M7 Volume Cut", "M8 Pressure"};

std::size_t count (const std::vector<std::string>& lines, const std::string& line)
{
    // Compares whole lines, so a name that merely starts with the wanted one is not counted.
    return static_cast<std::size_t> (std::count (lines.begin(), lines.end(), line));
}

// Builds an event to hand straight to a component. Both points are in that component's own
// coordinates, and from is where the press began.
juce::MouseEvent mouseAt (juce::Component& c, juce::Point<float> from, juce::Point<float> at, bool button = true)
{
    const auto now = juce::Time::getCurrentTime();
    const juce::ModifierKeys mods (button ? juce::ModifierKeys::leftButtonModifier : 0);
    // The last argument marks the event as a drag as soon as the pointer has left the press point,
    // so a press passes the same point twice.
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at, mods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                             &c, &c, now, from, now, 1, at != from);
}
} // namespace

TEST_F (SliderHarnessTest, ASweepAcrossTheStepFadersSetsEachToThePointerInClosedEdits)
{
    Harness harness (options());
    ASSERT_TRUE (harness.IsReady()) << joined (harness.Output());
    std::string script;
    // All eight start at 0, which makes any value found after the sweep the sweep's own work.
    for (int k = 1; k <= 8; ++k)
        script += "host \"Macro " + std::to_string (k) + "\" 0\n";
    std::istringstream hostScript (script);
    ASSERT_TRUE (harness.RunScript (hostScript));

    // From fader 1's centre (10, 50) to each next fader's centre 24 px on, 8 px
    // higher each time: fader k takes 1 - y / 100 at y = 50 - 8 (k - 1); the last
    // move leaves the row above its top and still reaches fader 8.
    const auto from = harness.Output().size();
    // Seven steps split (168, -56) into moves of (24, -8), so that every move lands on the centre
    // line of the next fader.
    ASSERT_TRUE (harness.Run ("drag \"Step Fader 1\" 168 -56 steps 7")) << joined (harness.Output());
    const auto host = hostLines (harness.Output(), from);
    EXPECT_TRUE (balanced (host)) << joined (host);
    // Fader 2 expects 0.58 and fader 7 0.98; fader 8 would get 1.06 and is held at 1. Fader 1,
    // where the press lands, is checked just for its single edit below.
    for (int k = 2; k <= 8; ++k)
        EXPECT_NEAR (lastPerform (host, kStepNames[k - 1]), std::min (1.0, 0.5 + 0.08 * (k - 1)), 1e-4)
            << kStepNames[k - 1] << "\n"
            << joined (host);
    // Exactly one begin for each fader: the sweep neither skips one nor opens a second edit on one
    // it has left.
    for (const auto* name : kStepNames)
        EXPECT_EQ (count (host, std::string ("host begin ") + name), 1u) << name << "\n"
                                                                         << joined (host);
}

TEST_F (SliderHarnessTest, ASweepAcrossTheStepButtonsGivesThemThePressedOnesState)
{
    Harness harness (options());
    ASSERT_TRUE (harness.IsReady()) << joined (harness.Output());
    // Collects the output of each step that does not show the given text, so an empty result means
    // that all eight agree and a failure names the ones that differ.
    const auto states = [&harness] (const char* text)
    {
        std::string wrong;
        for (int k = 1; k <= 8; ++k)
        {
            const auto name = "Step " + std::to_string (k);
            harness.Run ("show \"" + name + "\"");
            // The state is read from the newest output line, so nothing may be run between the
            // show command and this check.
            if (harness.Output().back().find ("show " + name + ": \"" + text + "\"") != 0)
                wrong += harness.Output().back() + "\n";
        }
        return wrong;
    };
    // Step 4 is already on: the sweep that turns the row on leaves it as it is.
    ASSERT_TRUE (harness.Run ("click \"Step 4\""));
    // If each button were toggled instead of given the state of the first, Step 4 would go off
    // here.
    ASSERT_TRUE (harness.Run ("drag \"Step 1\" 168 0 steps 7"));
    EXPECT_EQ (states ("X"), "");
    // Step 1 is now on, so the press turns it off and the rest of the row follows.
    ASSERT_TRUE (harness.Run ("drag \"Step 1\" 168 0 steps 7"));
    EXPECT_EQ (states ("."), "");
}

TEST_F (SliderHarnessTest, TheSliderWithToggleEndsEveryGestureWhereverItBegan)
{
    Harness harness (options());
    ASSERT_TRUE (harness.IsReady()) << joined (harness.Output());
    using Quorvel::JuceQuorvelLib::Button;
    using Quorvel::JuceQuorvelLib::Slider;
    using Quorvel::JuceQuorvelLib::SliderTogglable;
    auto* panel = harness.Find ("Step Panel");
    // The cast gives null both for a missing control and for one of another type; the check below
    // covers the two cases.
    auto* fader = dynamic_cast<Slider*> (harness.Find ("Step Fader 8"));
    ASSERT_NE (panel, nullptr);
    ASSERT_NE (fader, nullptr);

    auto* button = new Button ("Toggle Switch");
    // The press itself must switch the button on, so that the drag that follows already finds the
    // slider active.
    button->SetTriggerOnMouseDown (true);
    button->setSize (40, 100);
    Slider::SSliderAttribute attributes;
    attributes.style = Slider::kVerticalBar;
    // Takes its parameter id from Step Fader 8, so its edits appear under M8 Pressure.
    auto* toggled = new SliderTogglable ("Toggle Fader", attributes, harness.Controller().GetMainUIBuilder(),
                                         fader->GetParamIdFromIdx (0), button);
    toggled->setTopLeftPosition (220, 0);
    panel->addAndMakeVisible (toggled);
    panel->AddChildInMap (toggled);
    // Sets the start value that the drag below is measured from.
    ASSERT_TRUE (harness.Run ("host \"Macro 8\" 0.2"));

    // A press on the off button turns it on and drags the slider; the button's release ends the edit.
    auto from = harness.Output().size();
    const juce::Point<float> centre (20.0f, 50.0f);
    // The events go to the button, not to the slider: the gesture begins on the button, and the
    // slider must still follow it to the end.
    button->mouseDown (mouseAt (*button, centre, centre));
    button->mouseDrag (mouseAt (*button, centre, centre.translated (0.0f, -25.0f)));
    button->mouseUp (mouseAt (*button, centre, centre.translated (0.0f, -25.0f), false));
    ASSERT_TRUE (harness.Run ("wait 0"));
    auto host = hostLines (harness.Output(), from);
    EXPECT_TRUE (balanced (host)) << joined (host);
    // 25 pixels up of the 250 for the full range add 0.1 to the 0.2 set above.
    EXPECT_NEAR (lastPerform (host, "M8 Pressure"), 0.3, 1e-4) << joined (host);
    EXPECT_TRUE (button->GetToggleState());

    // On: a click without a drag on the slider turns it off; it sends no value, and
    // the host sees the slider touched and let go.
    from = harness.Output().size();
    // The start index was moved just before, so the closed edit of the first gesture does not
    // count here.
    ASSERT_TRUE (harness.Run ("click \"Toggle Fader\""));
    host = hostLines (harness.Output(), from);
    // The whole list is compared, so a perform, a second edit or another parameter's line would
    // fail.
    EXPECT_EQ (host, (std::vector<std::string>{"host begin M8 Pressure", "host end M8 Pressure"}));
    EXPECT_FALSE (button->GetToggleState());
    EXPECT_TRUE (button->isVisible());
}
