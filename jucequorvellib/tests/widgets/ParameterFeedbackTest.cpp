// Parameter text, level meter and status bar against a fake parameter side:
// the meter's law and its two ballistics counted in updates (each timer tick
// is one), image strips, and the status bar's life over a progress run.

#include "widgets/FeedbackTestSupport.h"

#include "CException.h"
#include "TestSupport/LogCapture.h"
#include "widgets/containers/ParamTextDisplay.h"
#include "widgets/containers/StatusBar.h"
#include "widgets/containers/VuMeter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace FeedbackTests
{
namespace
{
/** The linear level whose meter position is p (0 < p), the law read backwards. */
float levelAt (float p)
{
    // In each segment p = slope * log10 (level) + offset, where from is the lower end. The order
    // must be descending, because the first row with p above from is used. Neighbours agree at the
    // corners: a level of 0.1 gives 0.5 by both of the first two rows.
    const struct
    {
        float from, slope, offset;
    } segments[] = {{0.5f, 0.5f, 1.0f}, {0.3f, 0.4f, 0.9f}, {0.15f, 0.3f, 0.75f}, {0.075f, 0.15f, 0.45f}, {0.05f, 0.05f, 0.2f}, {0.0f, 0.1f, 0.35f}};
    for (const auto& s : segments)
        if (p > s.from)
            return std::pow (10.0f, (p - s.offset) / s.slope);
    // A position of 0 or below has no single level, as everything under -70 dB ends there; silence
    // stands in for all of them.
    return 0.0f;
}

// Meters are made by VuMeter::Create from one XML element and then driven by hand. The tests call
// timerCallback themselves instead of waiting for the timer, so the number of updates is exact.
class ParameterFeedbackTest : public FeedbackTest
{
protected:
    // A refused attribute throws out of this call, which the refusal test relies on. Parameter 7
    // is the one that set changes.
    std::unique_ptr<VuMeter> meter (const std::string& attributes)
    {
        Element e ("<vumeter title=\"Meter\" param=\"7\" " + attributes + "/>");
        return std::unique_ptr<VuMeter> (static_cast<VuMeter*> (VuMeter::Create (e.node(), "Meter", shared)));
    }

    /** The parameter changes and the binding tells the meter. */
    void set (VuMeter& m, float value)
    {
        parameters.values[7] = value;
        m.UpdateViewFromModel (7);
    }

    TestSupport::LogCapture log;
};

TEST_F (ParameterFeedbackTest, ParamTextShowsTheDisplayTextAndFollowsIt)
{
    parameters.texts[3] = "-6.0 dB";
    Element e ("<paramtext title=\"Gain Text\" param=\"3\"/>");
    // Create alone must already fetch the text; it is checked before the first
    // UpdateViewFromModel.
    std::unique_ptr<DeclarativeUI::SmartComponent> built (ParamTextDisplay::Create (e.node(), "Gain Text", shared));
    auto& text = dynamic_cast<ParamTextDisplay&> (*built);
    EXPECT_EQ (text.GetText(), "-6.0 dB");
    parameters.texts[3] = "0.0 dB";
    text.UpdateViewFromModel (3);
    EXPECT_EQ (text.GetText(), "0.0 dB");
}

TEST_F (ParameterFeedbackTest, LawMapsLinearLevelsToMeterPositions)
{
    // The corners lie at -20, -30, -40, -50 and -60 dB, and the scale ends at -70. The level
    // 0.0003 is just under that end, near 0.000316. Above full scale the first segment goes on:
    // 0.5 * log10 (2) + 1 = 1.1505. Negative levels, NaN and infinity give 0.
    const struct
    {
        float level;
        float position;
    } cases[] = {
        {1.0f, 1.0f},
        {0.1f, 0.5f},
        {0.0316228f, 0.3f},
        {0.01f, 0.15f},
        {0.00316228f, 0.075f},
        {0.001f, 0.05f},
        {0.0003f, 0.0f},
        {2.0f, 1.150515f},
        {0.0f, 0.0f},
        {-0.5f, 0.0f},
        {std::numeric_limits<float>::quiet_NaN(), 0.0f},
        {std::numeric_limits<float>::infinity(), 0.0f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR (VuMeter::PositionOf (c.level), c.position, 1e-4f) << c.level;

    // Linear in dB between the corners, and continuous across them.
    for (float dB = -69.5f; dB < 6.0f; dB += 0.5f)
    {
        const float below = VuMeter::PositionOf (std::pow (10.0f, (dB - 0.01f) / 20.0f));
        const float above = VuMeter::PositionOf (std::pow (10.0f, (dB + 0.01f) / 20.0f));
        EXPECT_GT (above, below) << dB;
        EXPECT_LT (above - below, 0.002f) << dB;
    }
}

TEST_F (ParameterFeedbackTest, GoBackToZeroFallsLinearlyOverTheTimeToZero)
{
    // With this setting the fall takes ten updates, so a fall from 0.8 goes down by 0.08 each
    // time.
    auto m = meter ("time-to-zero=\"400\"");
    ASSERT_TRUE (m->IsGoingBackToZero());
    EXPECT_TRUE (m->isTimerRunning());

    // Update 1 jumps to 0.8 and takes the first of ten equal steps down; the
    // value's drop back to 0 is update 2; the timer's ticks are the rest.
    set (*m, levelAt (0.8f));
    EXPECT_NEAR (m->GetLevel(), 0.72f, 1e-4f);
    set (*m, 0.0f);
    EXPECT_NEAR (m->GetLevel(), 0.64f, 1e-4f);
    // Starts at 3 because the two calls to set were updates 1 and 2. At update 10 the expected
    // level is 0.8 - 0.8 = 0.
    for (int update = 3; update <= 10; ++update)
    {
        m->timerCallback();
        EXPECT_NEAR (m->GetLevel(), 0.8f - 0.08f * static_cast<float> (update), 1e-4f) << update;
    }
    for (int tick = 0; tick < 3; ++tick)
    {
        m->timerCallback();
        // Exact equality: further steps must not take the level below 0 or leave a small
        // remainder.
        EXPECT_EQ (m->GetLevel(), 0.0f) << "at rest";
    }

    // While the value stays up, so does the level.
    set (*m, levelAt (0.8f));
    // Fifteen ticks, more than the ten a whole fall needs. Each update goes back up to 0.8 and
    // takes one step down, so the level stays at 0.72.
    for (int tick = 0; tick < 15; ++tick)
    {
        m->timerCallback();
        EXPECT_NEAR (m->GetLevel(), 0.72f, 1e-4f) << tick;
    }
}

TEST_F (ParameterFeedbackTest, PeakIsHeldThenFallsOntoTheLevel)
{
    auto m = meter ("show-peak=\"1\" time-show-peak=\"400\" time-to-zero=\"400\"");
    ASSERT_TRUE (m->IsShowingPeak());
    // Asking for the peak switches off the linear fall, so this meter uses the other ballistics,
    // in which the level closes a fraction of the gap.
    ASSERT_FALSE (m->IsGoingBackToZero());
    m->timerCallback(); // an idle meter at rest stays a number
    EXPECT_EQ (m->GetPeak(), 0.0f);
    EXPECT_EQ (m->GetLevel(), 0.0f);

    set (*m, levelAt (0.8f)); // update 1: the spike rises at once
    EXPECT_NEAR (m->GetLevel(), 0.8f, 1e-4f);
    EXPECT_NEAR (m->GetPeak(), 0.8f, 1e-4f);
    set (*m, 0.0f); // update 2

    float level = 0.8f;
    float previousPeak = m->GetPeak();
    bool fell = false;
    for (int update = 2; update <= 30; ++update)
    {
        // The call to set above was already update 2, so the first pass only checks its result.
        if (update > 2)
            m->timerCallback();
        // The target is 0, so closing a fifth of the gap leaves four fifths: 0.8, 0.64, 0.512 and
        // so on.
        level *= 0.8f; // a fifth of the distance per update
        EXPECT_NEAR (m->GetLevel(), level, 1e-4f) << update;
        if (update <= 9)
        {
            EXPECT_NEAR (m->GetPeak(), 0.8f, 1e-4f) << "held at update " << update;
        }
        // previousPeak still holds the value from update 9 here, as it is replaced at the end of
        // the pass.
        if (update == 10)
            fell = m->GetPeak() < previousPeak;
        EXPECT_LE (m->GetPeak(), previousPeak + 1e-6f) << update;
        // The falling peak may meet the level but must not pass below it.
        EXPECT_GE (m->GetPeak(), m->GetLevel() - 1e-6f) << update;
        EXPECT_TRUE (std::isfinite (m->GetPeak()));
        previousPeak = m->GetPeak();
        // By now the level is about 0.8 * 0.8^20 = 0.009, and the peak has come down to it.
        if (update >= 21)
        {
            EXPECT_NEAR (m->GetPeak(), m->GetLevel(), 1e-4f) << "rides on the level at update " << update;
        }
    }
    EXPECT_TRUE (fell) << "the hold ends at the tenth update";
}

TEST_F (ParameterFeedbackTest, PlainMeterFollowsEveryChangeWithoutATimer)
{
    // With both ballistics off there is nothing to animate, so the level goes straight to each new
    // position, up or down.
    auto m = meter ("go-back-to-zero=\"0\"");
    EXPECT_FALSE (m->isTimerRunning());
    for (const float position : {0.5f, 0.9f, 0.2f, 1.0f})
    {
        set (*m, levelAt (position));
        EXPECT_NEAR (m->GetLevel(), position, 1e-4f);
    }
    // A tick that comes all the same must not make the level fall.
    m->timerCallback();
    EXPECT_NEAR (m->GetLevel(), 1.0f, 1e-4f);
}

TEST_F (ParameterFeedbackTest, ModesAndRefusalsFromTheAttributes)
{
    const auto plain = meter ("show-peak=\"0\"");
    EXPECT_FALSE (plain->IsGoingBackToZero()) << "show-peak, even 0, turns go-back-to-zero off";
    EXPECT_FALSE (plain->IsShowingPeak());
    EXPECT_TRUE (meter ("horizontal=\"1\"")->IsVertical() == false);
    // Giving both attributes is accepted as long as go-back-to-zero is 0; the refusals below need
    // it to be 1.
    EXPECT_TRUE (meter ("go-back-to-zero=\"0\" show-peak=\"1\"")->IsShowingPeak());

    const struct
    {
        const char* attributes;
        const char* message;
    } refused[] = {
        {"show-peak=\"1\" go-back-to-zero=\"1\"", "vumeter: go-back-to-zero and show-peak are exclusive."},
        {"show-peak=\"0\" go-back-to-zero=\"1\"", "vumeter: go-back-to-zero and show-peak are exclusive."},
        {"fg-image=\"absent.png\"", "Can't find image absent.png for vumeter Meter"},
        {"fg-image=\"absent.png\" image-nb=\"4\"", "Can't find image strip absent.png for vumeter Meter"},
    };
    for (const auto& c : refused)
    {
        const auto message = WidgetTesting::RefusalOf ([&]
                                                       { meter (c.attributes); });
        EXPECT_NE (message.find (c.message), std::string::npos) << c.attributes << ": " << message;
    }
    // Flags take numbers, so a word is refused and not read as false.
    EXPECT_THROW (meter ("horizontal=\"yes\""), CException);
}

TEST_F (ParameterFeedbackTest, StripMeterShowsTheFrameOfTheLevel)
{
    // Ten bands of 4 pixels: the strip is cut into frames 1 to 10 beside it.
    juce::Image strip (juce::Image::ARGB, 6, 40, true);
    // A different shade of red for each band, from 0 to 180, so that no two frames are alike.
    for (int f = 0; f < 10; ++f)
        strip.clear ({0, f * 4, 6, 4}, juce::Colour::fromRGB (static_cast<juce::uint8> (f * 20), 0, 0));
    ASSERT_TRUE (TestSupport::ImageCompare::WritePng (strip, folder.file ("meter/bar.png")));

    auto m = meter ("go-back-to-zero=\"0\" fg-image=\"meter/bar.png\" image-nb=\"10\"");
    // Frames count from 1, and the first is shown before any value arrives.
    EXPECT_EQ (m->GetCurrentImage(), 1);
    // Each frame covers a tenth of the scale: 0.12 is in the second tenth and 0.55 in the sixth.
    // Position 0 still shows frame 1, and 1.1 stays at the last frame, 10.
    const struct
    {
        float position;
        int frame;
    } cases[] = {{1.0f, 10}, {1.1f, 10}, {0.06f, 1}, {0.095f, 1}, {0.12f, 2}, {0.55f, 6}, {0.0f, 1}};
    for (const auto& c : cases)
    {
        set (*m, c.position <= 0.0f ? 0.0f : levelAt (c.position));
        EXPECT_EQ (m->GetCurrentImage(), c.frame) << c.position;
    }
}

TEST_F (ParameterFeedbackTest, BarFillsFromTheBottomOrTheLeft)
{
    for (const bool horizontal : {false, true})
    {
        auto m = meter (std::string ("go-back-to-zero=\"0\" horizontal=\"") + (horizontal ? "1" : "0") + "\"");
        m->SetBackgroundColor (juce::Colours::lime);
        m->setSize (40, 40);
        // Half of 40 pixels is 20. The points tested lie two or three pixels to either side of
        // that edge, so rounding of the edge does not matter.
        set (*m, levelAt (0.5f));
        const auto image = render (*m);
        const auto filled = [&] (int x, int y)
        { return image.getPixelAt (x, y) == juce::Colours::lime; };
        if (horizontal)
        {
            EXPECT_TRUE (filled (5, 20));
            EXPECT_TRUE (filled (17, 20));
            EXPECT_FALSE (filled (22, 20));
        }
        else
        {
            EXPECT_TRUE (filled (20, 35));
            EXPECT_TRUE (filled (20, 22));
            EXPECT_FALSE (filled (20, 17));
        }
    }
}

/** Keeps the text each progress bar was drawn with. */
class RecordingLook : public juce::LookAndFeel_V4
{
public:
    // juce::ProgressBar paints through its look and feel, so this sees the final text, including a
    // percentage the bar makes itself. The normal drawing still follows.
    void drawProgressBar (juce::Graphics& g, juce::ProgressBar& bar, int w, int h, double progress,
                          const juce::String& text) override
    {
        texts.push_back (text.toStdString());
        LookAndFeel_V4::drawProgressBar (g, bar, w, h, progress, text);
    }
    std::vector<std::string> texts;
};

// Adds a status bar on parameter 9 to the fixture above. report plays the parameter side, and
// shownText draws the inner progress bar to find out what it says.
class StatusBarTest : public ParameterFeedbackTest
{
protected:
    void SetUp() override
    {
        ParameterFeedbackTest::SetUp();
        Element e ("<statusbar title=\"Status\" param=\"9\"/>");
        bar.reset (static_cast<StatusBar*> (StatusBar::Create (e.node(), "Status", shared)));
        bar->setSize (200, 20);
        // Child components take the look of their parent, so progress bars created later in the
        // run are recorded too.
        bar->setLookAndFeel (&look);
    }
    void TearDown() override
    {
        // The bar goes while look and the base fixture are still there, since it refers to both.
        bar.reset();
        ParameterFeedbackTest::TearDown();
    }

    // An empty text means that there is none, and the bar then shows its percentage.
    void report (float value, const std::string& text = {})
    {
        parameters.values[9] = value;
        parameters.dataTexts[9] = text;
        bar->UpdateViewFromModel (9);
    }

    // Call it while a progress bar is showing, as the pointer is used unchecked. The old texts are
    // cleared first, so the answer comes from this drawing and "(not drawn)" cannot be hidden by
    // an earlier one.
    std::string shownText()
    {
        look.texts.clear();
        juce::Image image (juce::Image::ARGB, 200, 20, true);
        juce::Graphics g (image);
        bar->GetProgressBar()->paintEntireComponent (g, false);
        return look.texts.empty() ? "(not drawn)" : look.texts.back();
    }

    RecordingLook look;
    std::unique_ptr<StatusBar> bar;
};

TEST_F (StatusBarTest, ProgressRunShowsAPercentageAndGoesOneSecondAfterTheEnd)
{
    EXPECT_FALSE (bar->IsShowingProgressBar());
    // A value of 0 starts a run, so the bar appears before any progress is made.
    report (0.0f);
    ASSERT_TRUE (bar->IsShowingProgressBar());
    // One pixel is left free at the top, bottom and right of the 200 x 20 status bar.
    EXPECT_EQ (bar->GetProgressBar()->getBounds(), juce::Rectangle<int> (0, 1, 199, 18));
    EXPECT_EQ (shownText(), "0%");
    auto* first = bar->GetProgressBar();

    report (0.5f);
    EXPECT_EQ (bar->GetProgressBar(), first) << "the same bar follows the progress";
    EXPECT_FALSE (bar->isTimerRunning());

    report (1.0f);
    // Reaching 1 does not remove the bar at once; it arms the timer and the finished bar stays
    // visible until then.
    EXPECT_TRUE (bar->IsShowingProgressBar());
    EXPECT_TRUE (bar->isTimerRunning());
    EXPECT_EQ (bar->getTimerInterval(), 1000);
    // Called by hand, so the test does not wait for the second to pass. The callback must stop the
    // timer as well as remove the bar.
    bar->timerCallback();
    EXPECT_FALSE (bar->IsShowingProgressBar());
    EXPECT_FALSE (bar->isTimerRunning());
    EXPECT_EQ (bar->getNumChildComponents(), 0);

    // A new run disarms a pending removal.
    report (1.0f);
    report (0.0f);
    // If the timer were left running, it would take away the bar of the new run a second later.
    EXPECT_FALSE (bar->isTimerRunning());
    EXPECT_TRUE (bar->IsShowingProgressBar());
}

TEST_F (StatusBarTest, DataTextReplacesThePercentage)
{
    report (0.3f, "Loading samples");
    ASSERT_TRUE (bar->IsShowingProgressBar());
    EXPECT_EQ (shownText(), "Loading samples");
    // The text is not kept from the last report: without one the bar returns to the percentage.
    report (0.0f);
    EXPECT_EQ (shownText(), "0%");
    EXPECT_EQ (bar->getNumChildComponents(), 1) << "one bar at a time";

    // A value that is not a number leaves the bar a number to draw.
    report (std::numeric_limits<float>::quiet_NaN(), "x");
    EXPECT_EQ (shownText(), "x");
}

} // namespace
} // namespace FeedbackTests
} // namespace JuceQuorvelLib
} // namespace Quorvel
