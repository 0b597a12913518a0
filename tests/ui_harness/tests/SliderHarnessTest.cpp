// Knobs and faders in the real editor: what a user's gestures send to the host.

#include "UiHarness/UiHarness.h"

#include "DeclarativeUI/SmartComponent.h"
#include "TestSupport/TemporaryFolder.h"
#include "UiSupport/ImageCompare.h"
#include "UiSupport/KnobStrip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <sstream>

using Quorvel::UiHarness::Harness;

namespace
{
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
    for (std::size_t i = from; i < output.size(); ++i)
        if (output[i].rfind ("host ", 0) == 0)
            lines.push_back (output[i]);
    return lines;
}

/** Each begin is followed by its own parameter's performs and end, with nothing in between. */
bool balanced (const std::vector<std::string>& host)
{
    std::string open;
    for (const auto& line : host)
    {
        if (line.rfind ("host begin ", 0) == 0)
        {
            if (! open.empty())
                return false;
            open = line.substr (11);
        }
        else if (line.rfind ("host end ", 0) == 0)
        {
            if (open != line.substr (9))
                return false;
            open.clear();
        }
        else if (open.empty() || line.find ("host perform " + open + " = ") != 0)
            return false;
    }
    return open.empty();
}

/** The value of the last perform of a parameter. */
double lastPerform (const std::vector<std::string>& host, const std::string& name)
{
    double value = -1.0;
    const std::string prefix = "host perform " + name + " = ";
    for (const auto& line : host)
        if (line.rfind (prefix, 0) == 0)
            value = std::stod (line.substr (prefix.size()));
    return value;
}

class SliderHarnessTest : public ::testing::Test
{
protected:
    Harness::Options options()
    {
        const auto strip = folder.file ("knob_64.png");
        const auto cursor = folder.file ("fader_cursor.png");
        EXPECT_TRUE (Quorvel::TestSupport::WriteKnobStrip (strip, 64, 64));
        EXPECT_TRUE (Quorvel::TestSupport::WriteFaderCursor (cursor, 24, 12));
        Harness::Options o;
        o.ui = std::string (TF_TEST_SOURCE_DIR) + "/data/sliders_gui.xml";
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

    struct Step
    {
        const char* script;
        const char* parameter;
        double expected;
    };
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
    const auto from = harness.Output().size();
    std::istringstream script ("host \"Macro 3\" 1\nclick \"Fader kVerticalBar\"\nwait 400\n");
    EXPECT_TRUE (harness.RunScript (script)) << joined (harness.Output());
    const auto host = hostLines (harness.Output(), from);
    EXPECT_TRUE (balanced (host)) << joined (host);

    std::vector<double> glide;
    for (const auto& line : host)
        if (line.rfind ("host perform M3 Attack = ", 0) == 0)
            glide.push_back (std::stod (line.substr (25)));
    ASSERT_EQ (glide.size(), 10u) << joined (host);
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
    const char* parameters[] = {"Macro 1", "Macro 2", "Macro 3", "Macro 4", "Macro 5",
                                "Macro 6", "Macro 7", "Macro 8", "Gain"};
    constexpr int cell = 170;
    constexpr int row = 130;
    juce::Image sheet (juce::Image::ARGB, cell * 3, row * 9, true);
    {
        juce::Graphics g (sheet);
        g.fillAll (juce::Colour (0xff101215));
        const double values[] = {0.0, 0.5, 1.0};
        for (int v = 0; v < 3; ++v)
        {
            for (const auto* parameter : parameters)
                ASSERT_TRUE (harness.Run ("host \"" + std::string (parameter) + "\" " + std::to_string (values[v])));
            for (int s = 0; s < 9; ++s)
            {
                auto* fader = harness.Find (std::string ("Fader ") + styles[s]);
                ASSERT_NE (fader, nullptr) << styles[s];
                const auto shot = fader->createComponentSnapshot (fader->getLocalBounds());
                g.drawImageAt (shot, v * cell + 4, s * row + 4);
            }
        }
    }
    const auto result = Quorvel::TestSupport::ImageCompare::CompareWithFile (
        sheet, std::string (TF_TEST_SOURCE_DIR) + "/reference/slider_styles.png",
        std::string (TF_TEST_BINARY_DIR) + "/slider_styles.actual.png");
    EXPECT_TRUE (result.matches) << result.message;
}
