// Level meters, parameter text, status bar, ribbon, wave drawer, file
// navigator and web view in the real controller and builder, over the demo's
// parameters, driven by scripts as a designer drives them. Timers are ticked
// by the script, one 40 ms period a tick. The pictures are compared with
// references beside this file (TF_UPDATE_REFERENCES=1 rewrites them).

#include "UiHarness/UiHarness.h"

#include "DeclarativeUI/SmartComponent.h"
#include "widgets/containers/FileNavigator.h"
#include "widgets/containers/NimbarraWaveDrawer.h"
#include "widgets/containers/Ribbon.h"
#include "widgets/containers/StatusBar.h"
#include "widgets/containers/VuMeter.h"
#include "widgets/containers/WebBrowser.h"

#include "TestSupport/TemporaryFolder.h"
#include "UiSupport/ImageCompare.h"

#include <gtest/gtest.h>
#include <juce_graphics/juce_graphics.h>

#include <cmath>
#include <filesystem>

using Quorvel::UiHarness::Harness;
using namespace Quorvel;
using Quorvel::JuceQuorvelLib::DeclarativeUI::SmartComponent;

namespace
{
const std::string kUi = std::string (TF_TEST_SOURCE_DIR) + "/data/feedback_ui.xml";

/** The linear level the meters show at position p (on the law's top segment), as text. */
std::string levelAt (double p)
{
    // Inverts position = 1 + 0.5 * log10 (level). Position 0.8 gives 10^-0.4, about 0.398107, and
    // 0.9 gives about 0.630957; the six decimals of to_string are far finer than the 1e-3 the
    // tests allow.
    return std::to_string (std::pow (10.0, (p - 1.0) / 0.5));
}

/** A harness over the demo's description, the feedback UI and artwork drawn here,
    with one panel shown. */
struct Scenario
{
    // The order matters: the harness is given the list of files when it is made, so a picture
    // added later would not be in it, and the panel can be looked up only once the harness exists.
    explicit Scenario (const std::string& panel)
    {
        const auto write = [this] (const std::string& name, int w, int h, juce::Colour fill)
        {
            juce::Image image (juce::Image::ARGB, w, h, true);
            juce::Graphics g (image);
            g.setColour (fill);
            g.fillRoundedRectangle (0.0f, 0.0f, static_cast<float> (w), static_cast<float> (h), 3.0f);
            g.setColour (fill.darker (0.5f));
            g.drawHorizontalLine (h / 2, 2.0f, static_cast<float> (w) - 2.0f);
            // ASSERT_TRUE returns from the function around it and so needs one that returns void.
            // The lambda does; a constructor could not hold the macro directly. After a failed
            // write the picture is not added to the list.
            ASSERT_TRUE (TestSupport::ImageCompare::WritePng (image, artwork.file (name)));
            // Pairs the file on disk with the name the harness is given for it, such as
            // feedback/drawbars/1.png.
            files.emplace_back (artwork.file (name), "feedback/" + name);
        };
        write ("thumb.png", 20, 24, juce::Colour (0xffe89a3c));
        const juce::Colour bars[] = {juce::Colour (0xff6fcf6f), juce::Colour (0xff6fa8cf), juce::Colour (0xffcf6fb8),
                                     juce::Colour (0xffcfc46f)};
        for (int i = 1; i <= 4; ++i)
            write ("drawbars/" + std::to_string (i) + ".png", 14, 60, bars[i - 1]);
        harness = std::make_unique<Harness> (Harness::Options{{}, {}, kUi, files});
        if (auto* shown = harness->Find (panel))
            shown->setVisible (true);
    }

    bool run (const std::string& script)
    {
        const auto added = harness->RunAdding (script);
        return added.ok;
    }

    std::string transcript() const { return harness->Transcript(); }

    // Searches everything since the start, so it cannot tell a new line from an earlier one. Where
    // that matters, the tests note Output().size() before a step and look only past it.
    bool has (const std::string& line) const { return transcript().find (line) != std::string::npos; }

    void expectLooksLike (const std::string& name)
    {
        const auto result = UiHarness::CompareEditorPicture (*harness, folder.file (name),
                                                             std::string (TF_TEST_SOURCE_DIR) + "/reference/" + name,
                                                             std::string (TF_TEST_BINARY_DIR) + "/feedback-" + name);
        EXPECT_TRUE (result.matches) << result.message;
    }

    template <class Widget>
    Widget& widget (const std::string& name)
    {
        return harness->FindAs<Widget> (name);
    }

    // Both folders are declared before the harness and so outlive it; the artwork stays on disk
    // while the editor exists.
    TestSupport::TemporaryFolder artwork;
    TestSupport::TemporaryFolder folder;
    std::vector<std::pair<std::string, std::string>> files;
    std::unique_ptr<Harness> harness;
};
} // namespace

TEST (FeedbackHarness, MetersFallAndHoldTheirPeakAtFortyMillisecondTicks)
{
    Scenario s ("Meters Panel");
    ASSERT_TRUE (s.harness->IsReady()) << s.transcript();
    auto& level = s.widget<JuceQuorvelLib::VuMeter> ("Level Meter");
    auto& peak = s.widget<JuceQuorvelLib::VuMeter> ("Peak Meter");
    // The script is the clock here: a machine under load must not add ticks.
    for (auto* meter : {&level, &peak, &s.widget<JuceQuorvelLib::VuMeter> ("Wide Meter")})
        meter->stopTimer();

    // The output jumps to position 0.8 and back to silence: two updates.
    ASSERT_TRUE (s.run ("param \"Output Level\" " + levelAt (0.8) + "\nparam \"Output Level\" 0\n")) << s.transcript();
    // An update takes off 0.08, a tenth of 0.8, and the two parameter changes count as updates:
    // 0.8 - 2 * 0.08 = 0.64. Three ticks more give 0.4.
    EXPECT_NEAR (level.GetLevel(), 0.64f, 1e-3f);
    EXPECT_NEAR (peak.GetPeak(), 0.8f, 1e-3f);
    ASSERT_TRUE (s.run ("tick \"Level Meter\" 3\ntick \"Peak Meter\" 3\ntick \"Wide Meter\" 3\n"));
    EXPECT_NEAR (level.GetLevel(), 0.4f, 1e-3f) << "a tenth of 0.8 a tick";
    EXPECT_NEAR (peak.GetPeak(), 0.8f, 1e-3f) << "held";
    // Three ticks alone would leave 0.8 * 0.8^3 = 0.41, so the limit also needs a fall from the
    // updates before them; after four falls the bar is at about 0.33.
    EXPECT_LT (peak.GetLevel(), 0.35f) << "the bar falls by a fifth of the distance a tick";
    s.expectLooksLike ("meters.png");

    // Ten updates in all bring the go-back-to-zero meter to 0; the peak is
    // held about ten ticks and then falls onto the bar.
    ASSERT_TRUE (s.run ("tick \"Level Meter\" 5\ntick \"Peak Meter\" 4\n"));
    // The level meter has now had 2 + 3 + 5 = 10 updates. The peak meter has had 2 + 3 + 4 = 9,
    // one short of its fall, which the single tick below brings.
    EXPECT_NEAR (level.GetLevel(), 0.0f, 1e-4f);
    EXPECT_NEAR (peak.GetPeak(), 0.8f, 1e-3f) << "still held at the ninth update";
    ASSERT_TRUE (s.run ("tick \"Peak Meter\"\n"));
    EXPECT_LT (peak.GetPeak(), 0.8f);
    ASSERT_TRUE (s.run ("tick \"Peak Meter\" 12\ntick \"Level Meter\" 5\n"));
    EXPECT_NEAR (peak.GetPeak(), peak.GetLevel(), 1e-4f);
    // Compared exactly, unlike the check after the tenth update: further ticks must neither leave
    // a remainder nor carry the level below zero.
    EXPECT_EQ (level.GetLevel(), 0.0f);

    // The parameter text follows the host.
    ASSERT_TRUE (s.run ("host Gain 0.25\n"));
    // Asks only for some text, so the check does not depend on how the value is formatted.
    EXPECT_FALSE (s.widget<SmartComponent> ("Gain Text").GetText().empty());
}

TEST (FeedbackHarness, StatusBarShowsTheRunAndGoesOneSecondAfterTheEnd)
{
    Scenario s ("Status Panel");
    ASSERT_TRUE (s.harness->IsReady()) << s.transcript();
    auto& bar = s.widget<JuceQuorvelLib::StatusBar> ("Progress");
    // The value 0 already counts as a run: the bar shows from the start and not from the first
    // progress.
    ASSERT_TRUE (s.run ("param \"Macro 8\" 0\n")) << s.transcript();
    EXPECT_TRUE (bar.IsShowingProgressBar());
    ASSERT_TRUE (s.run ("param \"Macro 8\" 0.5\nwait 800\n"));
    EXPECT_TRUE (bar.IsShowingProgressBar());
    s.expectLooksLike ("status-bar.png");

    ASSERT_TRUE (s.run ("param \"Macro 8\" 1\n"));
    EXPECT_TRUE (bar.IsShowingProgressBar());
    // Reaching 1 leaves the bar up and its timer at 1000 ms. The tick below stands for that
    // second, so the test need not wait for it.
    EXPECT_EQ (bar.getTimerInterval(), 1000);
    ASSERT_TRUE (s.run ("tick Progress\n"));
    EXPECT_FALSE (bar.IsShowingProgressBar());
}

TEST (FeedbackHarness, RibbonPressedInTheMiddleAndDraggedToTheEndGivesThreeQuarters)
{
    Scenario s ("Ribbon Panel");
    ASSERT_TRUE (s.harness->IsReady()) << s.transcript();
    // 220 wide with a thumb of 20: a range of 200, pressed at 100 and dragged past the end.
    ASSERT_TRUE (s.run ("drag-from Bend 100 12 150 0\n")) << s.transcript();
    // The drag of 150 is cut to the 100 left before the end of the range. The press point stands
    // for 0.5 and those 100 px, half the range, add 0.25, so the end gives 0.75 and not 1.0.
    EXPECT_TRUE (s.has ("host perform M5 Sustain Cut = 0.750000")) << s.transcript();
    const std::string released = "host perform M5 Sustain Cut = 0.500000";
    // Takes the last edit, the one that follows the release: the value goes back to 0.5, so the
    // 0.75 found above is not the final one.
    const auto last = s.transcript().rfind ("host perform M5 Sustain Cut = ");
    EXPECT_EQ (s.transcript().substr (last, released.size()), released) << s.transcript();
    auto& ribbon = s.widget<JuceQuorvelLib::Ribbon> ("Bend");
    EXPECT_TRUE (ribbon.IsThumbVisible());
    EXPECT_EQ (ribbon.GetThumbX(), 100) << "0.5 sits at the press point";
    // The picture has to be taken before the tick, because the thumb stays after the release and
    // disappears with the timer callback.
    ASSERT_TRUE (s.run ("drag-from Bend 100 12 50 0\n"));
    s.expectLooksLike ("ribbon.png");

    ASSERT_TRUE (s.run ("tick Bend\n"));
    EXPECT_FALSE (ribbon.IsThumbVisible());
}

TEST (FeedbackHarness, WaveDrawerDrawsLocksWithCommandAndResetsWithShiftDoubleClick)
{
    Scenario s ("Wave Panel");
    ASSERT_TRUE (s.harness->IsReady()) << s.transcript();
    auto& wave = s.widget<JuceQuorvelLib::NimbarraWaveDrawer> ("Wave");
    ASSERT_FALSE (wave.IsInert());
    // The press positions below are worked out for four sliders, so another count ends the test
    // here.
    ASSERT_EQ (wave.GetSliderCount(), 4);

    // Base places 0, 58.8, 117.6 and 176.4 of 240: the top of the panel is 1.0.
    ASSERT_TRUE (s.run ("press Wave 60 0\n")) << s.transcript();
    EXPECT_TRUE (s.has ("host perform M2 Resonance = 1.000000")) << s.transcript();
    // The value falls evenly from 1.0 at the top, and the results fit a height of 140: y = 105
    // gives 1 - 105 / 140 = 0.25, 35 gives 0.75 and 70 gives 0.5.
    ASSERT_TRUE (s.run ("press Wave 0 105\npress Wave 118 35\npress Wave 176 70\n"));
    EXPECT_TRUE (s.has ("host perform M1 Filter Close = 0.250000")) << s.transcript();
    EXPECT_TRUE (s.has ("host perform M3 Attack = 0.750000"));
    EXPECT_TRUE (s.has ("host perform M4 Decay = 0.500000"));
    s.expectLooksLike ("wave-drawer.png");

    // Command held: the whole stroke stays on the slider it began on.
    const auto before = s.harness->Output().size();
    // The stroke runs from x = 0 to x = 180, across the places of the other three sliders, so
    // without the lock it would reach them too.
    ASSERT_TRUE (s.run ("drag-from Wave 0 70 180 -70 ctrl\n"));
    for (auto i = before; i < s.harness->Output().size(); ++i)
        if (s.harness->Output()[i].rfind ("host perform", 0) == 0)
        {
            // Searching backwards from position 0 can match only at the start of the line, which
            // makes this a test for the prefix.
            EXPECT_EQ (s.harness->Output()[i].rfind ("host perform M1 Filter Close =", 0), 0u) << s.harness->Output()[i];
        }

    // A fresh mark keeps the edits of the presses and the stroke out. The new ones are joined into
    // one text because the order of the four resets does not matter.
    const auto resets = s.harness->Output().size();
    ASSERT_TRUE (s.run ("doubleclick Wave shift\n"));
    std::string performed;
    for (auto i = resets; i < s.harness->Output().size(); ++i)
        if (s.harness->Output()[i].rfind ("host perform", 0) == 0)
            performed += s.harness->Output()[i] + "\n";
    // The host knows the macros by their display names.
    for (const char* macro : {"M1 Filter Close", "M2 Resonance", "M3 Attack", "M4 Decay"})
        EXPECT_NE (performed.find (std::string ("host perform ") + macro + " = 0.000000"), std::string::npos)
            << performed;
}

TEST (FeedbackHarness, FileNavigatorChoosesStepsWrapsAndSaysFileChanged)
{
    Scenario s ("Files Panel");
    ASSERT_TRUE (s.harness->IsReady()) << s.transcript();
    TestSupport::TemporaryFolder sounds;
    // The text file must not take part in the stepping: with two sounds, two steps forward have to
    // lead back to the first.
    for (const char* name : {"kick.wav", "snare.wav", "notes.txt"})
        sounds.write (name, "x");
    std::vector<std::string> order;
    // The order of a directory_iterator is unspecified, so the expected order is read from the
    // folder instead of being assumed alphabetical.
    for (const auto& entry : std::filesystem::directory_iterator (sounds.path()))
        if (entry.path().extension() == ".wav")
            order.push_back (entry.path().string());
    ASSERT_EQ (order.size(), 2u);

    // The file command goes first, as it names the file that the click then chooses.
    ASSERT_TRUE (s.run ("file \"" + order[0] + "\"\nclick file_selector\n")) << s.transcript();
    auto& chosen = s.widget<SmartComponent> ("Chosen");
    EXPECT_EQ (chosen.GetText(), order[0]) << "FileChanged reached the label";
    // The selector shows the name without folder and extension, such as kick for kick.wav, while
    // the label receives the full path.
    EXPECT_EQ (s.widget<SmartComponent> ("file_selector").GetText(), std::filesystem::path (order[0]).stem().string());

    ASSERT_TRUE (s.run ("click next_file\n"));
    EXPECT_EQ (chosen.GetText(), order[1]);
    ASSERT_TRUE (s.run ("click next_file\n"));
    EXPECT_EQ (chosen.GetText(), order[0]) << "wraps at the end";
    ASSERT_TRUE (s.run ("click previous_file\n"));
    EXPECT_EQ (chosen.GetText(), order[1]) << "wraps at the start";

    // The picture shows the stem of a file whose name does not depend on the folder.
    ASSERT_TRUE (s.run ("file \"" + sounds.file ("kick.wav") + "\"\nclick file_selector\n"));
    s.expectLooksLike ("file-navigator.png");
}

TEST (FeedbackHarness, WebViewShowsAPlaceholderAndAnnouncesItsAddress)
{
    Scenario s ("Web Panel");
    ASSERT_TRUE (s.harness->IsReady()) << s.transcript();
    auto& web = s.widget<JuceQuorvelLib::WebBrowser> ("Help Page");
    ASSERT_NE (web.GetPageView(), nullptr);
    auto* placeholder = dynamic_cast<JuceQuorvelLib::PlaceholderWebPageView*> (web.GetPageView());
    ASSERT_NE (placeholder, nullptr) << "no embedded browser in this build";
    // The .invalid domain is reserved and never resolves, so the address cannot lead to a real
    // page.
    EXPECT_EQ (placeholder->GetShownUrl(), "https://example.invalid/help");
    s.expectLooksLike ("web-view.png");

    // Hiding the widget takes its page view away, so the placeholder pointer must not be used
    // after this line.
    web.setVisible (false);
    EXPECT_EQ (web.GetPageView(), nullptr);
}

TEST (FeedbackHarness, DemoFooterMeterFollowsTheOutputLevel)
{
    Harness demo ({});
    ASSERT_TRUE (demo.IsReady()) << demo.Transcript();
    auto* meter = dynamic_cast<JuceQuorvelLib::VuMeter*> (demo.Find ("Output Meter"));
    ASSERT_NE (meter, nullptr);
    // A running timer could lower the level between the parameter change and the checks.
    meter->stopTimer();
    EXPECT_FALSE (meter->IsVertical());
    EXPECT_TRUE (meter->IsShowingPeak());
    // Measures the component around the meter, in the coordinates of that component's own parent,
    // and not the meter itself.
    const auto inFooter = meter->getParentComponent()->getBoundsInParent();
    EXPECT_GE (inFooter.getX(), 160);
    EXPECT_LE (inFooter.getRight(), 400);

    ASSERT_TRUE (demo.RunAdding ("param \"Output Level\" " + levelAt (0.9) + "\n").ok) << demo.Transcript();
    // A rise is immediate: one update takes both the bar and the peak to 0.9.
    EXPECT_NEAR (meter->GetLevel(), 0.9f, 1e-3f);
    EXPECT_NEAR (meter->GetPeak(), 0.9f, 1e-3f);
}
