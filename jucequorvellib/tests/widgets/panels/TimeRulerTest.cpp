// The time ruler: how it reads its element, zooms around the press, scrolls
// without showing past either end, which steps it marks, and the rulers it
// must not break on (no time span, no height, labels wider than a fifth).

#include "../PanelWidgetTestSupport.h"
#include "PanelsSupport.h"

#include "widgets/panels/TimeRuler.h"

#include "CException.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Quorvel;
using namespace Quorvel::JuceQuorvelLib;
using namespace Quorvel::JuceQuorvelLib::PanelWidgetTests;
using WidgetTesting::Element;

namespace
{
class TimeRulerTest : public PanelWidgetTest
{
protected:
    /** A ruler from its element, laid out at 200 x 50 in a 200 x 100 parent. */
    TimeRuler& layout (const std::string& attributes, int width = 200, int height = 50)
    {
        Element element ("<timeruler title=\"Ruler\" " + attributes + "/>");
        ruler.reset (TimeRuler::Create (element.node(), "Ruler", shared));
        parent.setSize (width, 100);
        parent.addAndMakeVisible (ruler.get());
        ruler->setBounds (0, 0, width, height);
        ruler->UpdateAfterChildrenLoading();
        return *ruler;
    }

    void press (float x, float y) { ruler->mouseDown (MouseAt (*ruler, x, y)); }

    /** One drag event of the gesture begun at start, to `to`. */
    void dragTo (juce::Point<float> start, juce::Point<float> to) { ruler->mouseDrag (MouseAt (*ruler, to, start)); }

    DeclarativeUI::SmartComponent parent{"Window"};
    std::unique_ptr<TimeRuler> ruler;
};
} // namespace

TEST_F (TimeRulerTest, TheElementGivesTimeHeightZoomAndReset)
{
    shared.mDoubleConstants["STRIP"] = 10.0;
    auto& r = layout (R"(max_time="12.5" ruler_height="STRIP*2" default_zoom="3" zoom_reset="1" max-zoom-factor="64")");
    EXPECT_FLOAT_EQ (r.GetMaxTime(), 12.5f);
    EXPECT_FLOAT_EQ (r.GetRulerRatio(), 20.0f / 50.0f);
    EXPECT_TRUE (r.IsResettable());
    EXPECT_EQ (r.GetMaxZoomFactor(), 64);
    // The default zoom is applied at the first layout, from the left end.
    EXPECT_EQ (r.getBounds(), juce::Rectangle<int> (0, 0, 600, 50));
    EXPECT_EQ (r.GetBaseWidth(), 200);

    auto& plain = layout (R"(max_time="10" ruler_height="20")");
    EXPECT_EQ (plain.getBounds(), juce::Rectangle<int> (0, 0, 200, 50));
    EXPECT_FALSE (plain.IsResettable());
    EXPECT_EQ (plain.GetMaxZoomFactor(), 256);
    EXPECT_EQ (TimeRuler ("Low", 1.0f, 10, 0.25f).GetDefaultZoom(), 1.0f) << "a default zoom below 1 is raised";
}

TEST_F (TimeRulerTest, MalformedElementsAreRefusedWithTheirReason)
{
    struct Case
    {
        const char* attributes;
        const char* message;
    };
    for (const auto& c : {Case{R"(ruler_height="20")", "Time Ruler - undefined max time value"},
                          Case{R"(max_time="10")", "Time Ruler - undefined ruler height"},
                          Case{R"(max_time="ten" ruler_height="20")", R"(attribute max_time: "ten" is not a number)"},
                          Case{R"(max_time="10" ruler_height="20" zoom_reset="yes")", "required 0 or 1"},
                          Case{R"(max-time="10" ruler-height="20")", "undefined max time"}})
    {
        Element element (std::string ("<timeruler ") + c.attributes + "/>");
        try
        {
            std::unique_ptr<TimeRuler> made (TimeRuler::Create (element.node(), "Ruler", shared));
            ADD_FAILURE() << c.attributes << " was accepted";
        }
        catch (const CException& e)
        {
            EXPECT_NE (std::string (e.what()).find (c.message), std::string::npos) << e.what();
        }
    }
}

TEST_F (TimeRulerTest, ZoomKeepsThePressedTimeUnderTheMouseAndStaysInRange)
{
    auto& r = layout (R"(max_time="10" ruler_height="20")");
    press (100.0f, 5.0f);
    r.ZoomX (2.0f);
    EXPECT_EQ (r.getBounds(), juce::Rectangle<int> (-100, 0, 400, 50));

    r.ZoomX (1000.0f); // beyond the max zoom factor: nothing changes
    EXPECT_FLOAT_EQ (r.GetZoom(), 2.0f);
    EXPECT_EQ (r.getWidth(), 400);

    r.ZoomX (0.1f); // never below 1
    EXPECT_FLOAT_EQ (r.GetZoom(), 1.0f);
    EXPECT_EQ (r.getBounds(), juce::Rectangle<int> (0, 0, 200, 50));
}

TEST_F (TimeRulerTest, ScrollingStopsAtBothEnds)
{
    auto& r = layout (R"(max_time="10" ruler_height="20")");
    press (100.0f, 5.0f);
    r.ZoomX (2.0f); // x = -100, width 400
    r.ScrollX (50);
    EXPECT_EQ (r.getX(), -50);
    r.ScrollX (500);
    EXPECT_EQ (r.getX(), 0) << "nothing left of time 0";
    r.ScrollX (-1000);
    EXPECT_EQ (r.getX(), -200) << "the right end meets the visible window";
}

TEST_F (TimeRulerTest, DraggingDownZoomsAndSmallerEventsCompound)
{
    auto& r = layout (R"(max_time="10" ruler_height="20")");
    const juce::Point<float> start (0.0f, 5.0f);
    press (start.x, start.y);
    dragTo (start, {0.0f, 105.0f}); // one event of 100 pixels down
    EXPECT_FLOAT_EQ (r.GetZoom(), 2.0f);
    EXPECT_EQ (r.getWidth(), 400);
    r.mouseUp (MouseAt (r, 0.0f, 105.0f));

    auto& other = layout (R"(max_time="10" ruler_height="20")");
    press (start.x, start.y);
    dragTo (start, {0.0f, 55.0f});
    dragTo (start, {0.0f, 105.0f});
    EXPECT_FLOAT_EQ (other.GetZoom(), 1.5f * 1.5f);
    dragTo (start, {0.0f, 55.0f}); // 50 pixels up halve it
    EXPECT_FLOAT_EQ (other.GetZoom(), 1.125f);
    dragTo (start, {0.0f, -100.0f}); // and further up it stops at 1
    EXPECT_FLOAT_EQ (other.GetZoom(), 1.0f);
}

TEST_F (TimeRulerTest, APressBelowTheStripNeitherScrollsNorZooms)
{
    auto& r = layout (R"(max_time="10" ruler_height="20")");
    const juce::Point<float> start (50.0f, 30.0f);
    press (start.x, start.y);
    dragTo (start, {10.0f, 130.0f});
    EXPECT_FLOAT_EQ (r.GetZoom(), 1.0f);
    EXPECT_EQ (r.getBounds(), juce::Rectangle<int> (0, 0, 200, 50));
}

TEST_F (TimeRulerTest, ADoubleClickResetsOnlyWhenAsked)
{
    auto& fixed = layout (R"(max_time="10" ruler_height="20")");
    press (100.0f, 5.0f);
    fixed.ZoomX (2.0f);
    fixed.mouseDoubleClick (MouseAt (fixed, 100.0f, 5.0f));
    EXPECT_FLOAT_EQ (fixed.GetZoom(), 2.0f);

    auto& resettable = layout (R"(max_time="10" ruler_height="20" zoom_reset="1" default_zoom="1.5")");
    press (100.0f, 5.0f);
    resettable.ZoomX (2.0f);
    resettable.mouseDoubleClick (MouseAt (resettable, 100.0f, 5.0f));
    EXPECT_FLOAT_EQ (resettable.GetZoom(), 1.5f);
    EXPECT_EQ (resettable.getBounds(), juce::Rectangle<int> (0, 0, 300, 50));

    // A default zoom beyond the max factor cannot be applied: the reset leaves zoom 1 at x 0.
    auto& beyond = layout (R"(max_time="10" ruler_height="20" zoom_reset="1" default_zoom="8" max-zoom-factor="4")");
    EXPECT_FLOAT_EQ (beyond.GetZoom(), 1.0f);
    EXPECT_EQ (beyond.getBounds(), juce::Rectangle<int> (0, 0, 200, 50));
}

TEST_F (TimeRulerTest, ANewHeightTakesTheNewWidthAsBaseAndKeepsTheZoom)
{
    auto& r = layout (R"(max_time="10" ruler_height="20")");
    press (0.0f, 5.0f);
    r.ZoomX (2.0f);
    r.setBounds (0, 0, 300, 75);
    EXPECT_EQ (r.GetBaseWidth(), 300);
    EXPECT_FLOAT_EQ (r.GetZoom(), 2.0f);
    EXPECT_EQ (r.getWidth(), 600);
}

TEST_F (TimeRulerTest, StepsAndLabelsFollowTheLabelWidth)
{
    struct Case
    {
        float labelWidth;
        int width;
        double tick, label;
    };
    for (const auto& c : {Case{60.0f, 2000, 5.0, 10.0}, Case{60.0f, 40000, 0.25, 0.5}, Case{80.0f, 2000, 5.0, 10.0},
                          Case{1.0f, 2000, 0.125, 0.25},
                          // The last step labels itself: nothing is read past the table.
                          Case{100.0f, 200, 100.0, 100.0},
                          // No step fits at all: one unit for both.
                          Case{500.0f, 200, 1.0, 1.0}})
    {
        const auto steps = TimeRuler::ChooseSteps (c.labelWidth, c.width);
        EXPECT_EQ (steps.tick, c.tick) << c.labelWidth << " in " << c.width;
        EXPECT_EQ (steps.label, c.label) << c.labelWidth << " in " << c.width;
    }
    for (const auto& [t, text] : std::vector<std::pair<double, std::string>>{
             {0.0, "0"}, {0.125, "0.125"}, {0.25, "0.25"}, {0.5, "0.50"}, {1.0, "1"}, {1.5, "1.50"}, {0.375, "0.375"}, {100.0, "100"}})
        EXPECT_EQ (TimeRuler::FormatTime (t), text) << t;
}

TEST_F (TimeRulerTest, ARulerWithoutTimeSpanOrHeightDrawsOnlyItsStrip)
{
    // Max time 0 or below has no ticks (0 would put them at infinity); the strip is still filled.
    for (const char* time : {"0", "-3"})
    {
        auto& r = layout (std::string ("max_time=\"") + time + "\" ruler_height=\"20\"");
        r.SetBackgroundColor (juce::Colours::black);
        r.SetForegroundColour (juce::Colours::red);
        const auto image = Render (r, juce::Colours::white);
        int red = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                red += image.getPixelAt (x, y).getRed() > 128 && image.getPixelAt (x, y).getGreen() < 100 ? 1 : 0;
        EXPECT_EQ (red, 0) << time;
        EXPECT_EQ (image.getPixelAt (100, 10), juce::Colours::black) << time;
        EXPECT_EQ (image.getPixelAt (100, 30), juce::Colours::white) << time;
    }

    // Laid out with no height, the strip ratio stays 1 rather than infinite.
    auto& flat = layout (R"(max_time="10" ruler_height="20")", 200, 0);
    EXPECT_EQ (flat.GetRulerRatio(), 1.0f);
    flat.setBounds (0, 0, 200, 40);
    EXPECT_EQ (flat.getWidth(), 200);
    Render (flat);
}

TEST_F (TimeRulerTest, LooksLikeItsReference)
{
    // Two rulers: every tick labelled (steps of 20), then only the multiples of
    // 100 labelled among short ticks.
    juce::Image picture (juce::Image::ARGB, 400, 100, true);
    {
        juce::Graphics g (picture);
        g.fillAll (juce::Colours::white);
        int y = 0;
        for (const char* time : {"100", "1000"})
        {
            auto& r = layout (std::string ("max_time=\"") + time + "\" ruler_height=\"40\"", 400, 50);
            r.SetBackgroundColor (juce::Colour (0xFF202830));
            r.SetForegroundColour (juce::Colour (0xFFE0E8F0));
            r.SetFont (juce::Font (juce::Font::getDefaultSansSerifFontName(), 11.0f, juce::Font::plain));
            juce::Graphics::ScopedSaveState state (g);
            g.setOrigin (0, y);
            r.paintEntireComponent (g, true);
            y += 50;
        }
    }
    PanelTests::ExpectLooksLike (picture, "time_rulers");
}
