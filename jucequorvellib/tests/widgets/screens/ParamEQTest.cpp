// The parametric equaliser: where its laws put the pins, what its response and
// level scale show, what the mouse writes, and what it refuses or leaves alone
// (short parameter lists, unbound positions, a height not laid out yet).

#include "../PanelWidgetTestSupport.h"

#include "widgets/graphs/ParamEQ.h"

#include "CException.h"
#include "UiSupport/ImageCompare.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace Quorvel;
using namespace Quorvel::JuceQuorvelLib;
using namespace Quorvel::JuceQuorvelLib::PanelWidgetTests;
using WidgetTesting::Element;

namespace
{
constexpr unsigned kFirstId = 100;
constexpr unsigned kUnbound = DeclarativeUI::IViewControlled::kInvalidParamId;

/** Parameter ids of the fourteen positions: 100 + position. */
unsigned id (int position)
{
    return kFirstId + static_cast<unsigned> (position);
}

class ParamEQTest : public PanelWidgetTest
{
protected:
    void SetUp() override
    {
        PanelWidgetTest::SetUp();
        // Every gain flat, every band on, the frequencies and widths at their defaults.
        const float values[] = {0.0f, 0.5f, 1.0f, 0.3f, 0.5f, 0.5f, 1.0f, 0.5f, 0.5f, 0.5f, 1.0f, 0.7f, 0.5f, 1.0f};
        for (int k = 0; k < 14; ++k)
            parameters[id (k)] = values[k];
    }

    std::unique_ptr<ParamEQ> make (std::vector<unsigned> ids = {},
                                   ParamEQ::SParamEQAttribute attributes = ParamEQ::SParamEQAttribute())
    {
        if (ids.empty())
            for (int k = 0; k < 14; ++k)
                ids.push_back (id (k));
        auto eq = std::make_unique<ParamEQ> ("EQ", attributes, &parameters, ids);
        eq->setSize (300, 150);
        eq->UpdateAfterChildrenLoading();
        return eq;
    }

    void set (ParamEQ& eq, int position, float value)
    {
        parameters[id (position)] = value;
        eq.UpdateViewFromModel (id (position));
    }

    /** Grid on at 300 x 150: left 35, top 5, right 10, bottom 14, so the plot is 131 high. */
    static constexpr float kPlot = 131.0f;
    static constexpr float kBottom = 136.0f;
};
} // namespace

TEST_F (ParamEQTest, FrequencyValuesLandOnTheCutOffBreakpoints)
{
    auto eq = make();
    struct Case
    {
        float value;
        float hz;
    };
    const Case cases[] = {{0.0f, 20.0f}, {0.3f, 661.677f}, {0.5f, 2018.0f}, {0.25f, 490.7435f}, {1.0f, 20000.0f}, {-0.5f, 20.0f}};
    for (const auto& c : cases)
        EXPECT_NEAR (eq->FrequencyOfValue (c.value, 1), c.hz, 1e-2f) << c.value;

    // The pins of bands 2 and 3 sit on those frequencies' pixels, and the pixel reads back
    // as the value within one pixel's worth of the axis.
    const auto axisX = [] (double hz)
    { return static_cast<int> (std::floor (35.0 + 255.0 * std::log (hz / 12.0) / std::log (20000.0 / 12.0))); };
    EXPECT_EQ (eq->PinPosition (2).x, axisX (661.677));
    EXPECT_EQ (eq->PinPosition (3).x, axisX (2018.0));
    EXPECT_NEAR (eq->parameterFreqForPosition (static_cast<float> (eq->PinPosition (2).x), 1), 0.3f, 0.02f);
    EXPECT_NEAR (eq->parameterFreqForPosition (static_cast<float> (eq->PinPosition (3).x), 2), 0.5f, 0.02f);
    EXPECT_FLOAT_EQ (eq->parameterFreqForPosition (290.0f, 1), 1.0f);
    EXPECT_FLOAT_EQ (eq->parameterFreqForPosition (0.0f, 1), 0.0f);

    // A band with limits spreads its whole value range over them.
    ParamEQ::SParamEQAttribute limited;
    limited.bandMin[1] = 100;
    limited.bandMax[1] = 1000;
    auto narrow = make ({}, limited);
    EXPECT_NEAR (narrow->FrequencyOfValue (0.0f, 1), 100.0f, 1e-3f);
    EXPECT_NEAR (narrow->FrequencyOfValue (1.0f, 1), 1000.0f, 1e-3f);
    EXPECT_NEAR (narrow->FrequencyOfValue (0.5f, 1), 100.0f + 900.0f * (2018.0f - 20.0f) / 19980.0f, 1e-2f);
    EXPECT_NEAR (narrow->FrequencyOfValue (0.5f, 2), 2018.0f, 1e-3f) << "band 3 has no limits";
}

TEST_F (ParamEQTest, GainAndWidthLaws)
{
    EXPECT_FLOAT_EQ (ParamEQ::GainOfValue (0.5f), 0.0f);
    EXPECT_NEAR (ParamEQ::GainOfValue (1.0f), 20.0f, 1e-5f);
    EXPECT_NEAR (ParamEQ::GainOfValue (-1.0f), -20.0f, 1e-5f);
    EXPECT_NEAR (ParamEQ::GainOfValue (0.6f), 20.0f * std::log10 (2.8f), 1e-4f);
    auto eq = make();
    // Table value 6, halfway between 4 and 8, scaled for an axis of log10(20000 / 12) decades.
    EXPECT_NEAR (eq->QOfValue (0.5f), 6.0f * std::pow (2.0f, 1.0f - std::log10 (20000.0f / 12.0f) / 3.0f), 1e-4f);
    EXPECT_NEAR (eq->QOfValue (0.5f), 5.7f, 0.05f);
    EXPECT_FLOAT_EQ (eq->QOfValue (2.0f) / eq->QOfValue (0.5f), 20.0f / 6.0f);
}

TEST_F (ParamEQTest, ResponseFollowsTheEnabledBands)
{
    auto eq = make();
    // Every gain flat: a line at 0 dB, halfway down the plot.
    const auto flat = eq->GetResponsePath().getBounds();
    EXPECT_NEAR (flat.getY(), kBottom - kPlot / 2.0f, 1e-3f);
    EXPECT_NEAR (flat.getHeight(), 0.0f, 1e-3f);

    // Band 1 boosted to the full +20 dB (its corner well above the lowest frequencies): three
    // quarters of the way up at the left end.
    set (*eq, 0, 0.5f);
    set (*eq, 1, 1.0f);
    EXPECT_NEAR (eq->GetResponsePath().getBounds().getY(), kBottom - 0.75f * kPlot, 1.0f);
    set (*eq, 1, 0.5f);

    // A +20 dB peak on band 3 at 2018 Hz, highest in the curve's column of that frequency.
    set (*eq, 8, 1.0f);
    EXPECT_NEAR (20.0 * std::log10 (eq->GetFilterFrequencyResponse (3, 2018.0)), 20.0, 1e-6);
    EXPECT_NEAR (20.0 * std::log10 (eq->GetFinalFrequencyResponse (2018.0)), 20.0, 1e-6);
    const auto peak = eq->GetResponsePath().getBounds();
    EXPECT_NEAR (peak.getY(), kBottom - 0.75f * kPlot, 5.0f) << "the smoothing lowers the tip a little";
    float peakX = 0.0f, peakY = 1e9f;
    for (juce::Path::Iterator it (eq->GetResponsePath()); it.next();)
        if (it.y1 < peakY)
        {
            peakY = it.y1;
            peakX = it.x1;
        }
    EXPECT_NEAR (peakX, static_cast<float> (eq->locationForFrequencyValue (2018.0f)), 1.0f);

    // Switched off, the band neither shapes the curve nor shows a pin.
    set (*eq, 10, 0.0f);
    EXPECT_FALSE (eq->IsBandOn (3));
    EXPECT_DOUBLE_EQ (eq->GetFinalFrequencyResponse (2018.0), 1.0);
    EXPECT_NEAR (eq->GetResponsePath().getBounds().getHeight(), 0.0f, 1e-3f);
    // An on value is rounded up: any share of it counts.
    set (*eq, 10, 0.01f);
    EXPECT_TRUE (eq->IsBandOn (3));
}

TEST_F (ParamEQTest, LevelScaleLabelsSitOnTheirLines)
{
    ParamEQ::SParamEQAttribute attributes;
    attributes.dBLines = 3;
    auto eq = make ({}, attributes);
    const auto scale = eq->LevelScale();
    const std::vector<std::string> texts = {"-40 db", "-26.7 db", "-13.4 db", "0 db", "13.3 db", "26.6 db", "40 db"};
    ASSERT_EQ (scale.size(), texts.size());
    for (std::size_t k = 0; k < texts.size(); ++k)
    {
        EXPECT_EQ (scale[k].text, texts[k]);
        const float exact = kBottom - (40.0f + scale[k].level) * kPlot / 80.0f;
        EXPECT_EQ (scale[k].y, static_cast<int> (std::floor (exact))) << texts[k];
    }
    EXPECT_EQ (scale.front().y, 136);
    EXPECT_EQ (scale.back().y, 5);

    struct Label
    {
        float value;
        const char* text;
    };
    for (const auto& c : {Label{20000.0f, "20K"}, Label{1204.197f, "1.2K"}, Label{2018.0f, "2K"}, Label{12.0f, "12"},
                          Label{661.677f, "661.6"}, Label{-13.34f, "-13.4"}, Label{0.0f, "0"}})
        EXPECT_EQ (ParamEQ::stringForValue (c.value), c.text) << c.value;
}

TEST_F (ParamEQTest, LeftDragMovesAPinRightDragNarrowsAPeak)
{
    auto eq = make();
    const auto pin2 = eq->PinPosition (2).toFloat();

    // A left press on band 2's pin, then a drag up and right: frequency and gain follow the pointer.
    DragThrough (*eq, pin2, {pin2 + juce::Point<float> (40.0f, -30.0f)});
    EXPECT_EQ (parameters.journal,
               (std::vector<std::string>{"begin 103", "begin 104", "begin 105", "end 103", "end 104", "end 105"}));
    EXPECT_NEAR (parameters[id (3)], eq->parameterFreqForPosition (pin2.x + 40.0f, 1), 1e-6f);
    EXPECT_GT (parameters[id (3)], 0.3f);
    EXPECT_NEAR (parameters[id (4)], 0.5f + 30.0f / kPlot, 0.01f);
    EXPECT_FLOAT_EQ (parameters[id (5)], 0.5f) << "a left drag leaves the width";
    EXPECT_EQ (eq->GetSelectedBand(), -1);

    // A right drag 30 pixels up widens the width value by 30 / plot: a higher Q, a narrower peak.
    parameters.journal.clear();
    parameters.model.writes.clear();
    const auto moved = eq->PinPosition (2).toFloat();
    const float frequencyBefore = parameters[id (3)];
    const float qBefore = eq->QOfValue (parameters[id (5)]);
    DragThrough (*eq, moved, {moved + juce::Point<float> (0.0f, -30.0f)},
                 juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier));
    EXPECT_NEAR (parameters[id (5)], 0.5f + 30.0f / kPlot, 1e-4f);
    EXPECT_GT (eq->QOfValue (parameters[id (5)]), qBefore);
    EXPECT_FLOAT_EQ (parameters[id (3)], frequencyBefore);
    for (const auto& write : parameters.model.writes)
        EXPECT_EQ (write.rfind ("105=", 0), 0u) << write;

    // A right drag down past the plot's height stops at a width of 0.
    const auto again = eq->PinPosition (2).toFloat();
    DragThrough (*eq, again, {again + juce::Point<float> (0.0f, 400.0f)},
                 juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier));
    EXPECT_FLOAT_EQ (parameters[id (5)], 0.0f);
}

TEST_F (ParamEQTest, ShelvesIgnoreTheRightButtonAndAPressAwayPicksNothing)
{
    auto eq = make();
    const auto pin1 = eq->PinPosition (1).toFloat();
    DragThrough (*eq, pin1, {pin1 + juce::Point<float> (20.0f, -20.0f)},
                 juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier));
    // The gesture is still opened and closed on the band's parameters.
    EXPECT_EQ (parameters.journal, (std::vector<std::string>{"begin 100", "begin 101", "end 100", "end 101"}));
    EXPECT_TRUE (parameters.model.writes.empty());

    parameters.journal.clear();
    // Far from every pin; then on the pin of a band switched off.
    DragThrough (*eq, {150.0f, 140.0f}, {{160.0f, 100.0f}});
    set (*eq, 6, 0.0f);
    const auto pin2 = eq->PinPosition (2).toFloat();
    DragThrough (*eq, pin2, {pin2 + juce::Point<float> (5.0f, 5.0f)});
    EXPECT_TRUE (parameters.journal.empty());
    EXPECT_TRUE (parameters.model.writes.empty());

    // A disabled equaliser ignores the mouse.
    eq->setEnabled (false);
    const auto pin3 = eq->PinPosition (3).toFloat();
    DragThrough (*eq, pin3, {pin3 + juce::Point<float> (5.0f, 5.0f)});
    EXPECT_TRUE (parameters.journal.empty());
}

TEST_F (ParamEQTest, UnboundPositionsKeepTheirDefaultsAndAreNeverTouched)
{
    // A value behind the unbound id, which the equaliser must never read.
    parameters[kUnbound] = 0.9f;
    std::vector<unsigned> ids;
    for (int k = 0; k < 14; ++k)
        ids.push_back (id (k));
    ids[4] = kUnbound; // band 2's gain
    ids[5] = kUnbound; // band 2's width
    ids[10] = kUnbound; // band 3's on flag
    auto eq = make (ids);
    EXPECT_EQ (eq->GetParamCount(), 11u) << "no controller for what is not there";
    EXPECT_EQ (eq->PinPosition (2).y, 5 + static_cast<int> (0.4f * kPlot)) << "the default gain 0.6";
    EXPECT_FALSE (eq->IsBandOn (3)) << "an unbound on flag is off";
    eq->UpdateViewFromModel (kUnbound);
    EXPECT_EQ (eq->PinPosition (2).y, 5 + static_cast<int> (0.4f * kPlot));

    const auto pin2 = eq->PinPosition (2).toFloat();
    DragThrough (*eq, pin2, {pin2 + juce::Point<float> (30.0f, -30.0f)});
    EXPECT_EQ (parameters.journal, (std::vector<std::string>{"begin 103", "end 103"}));
    for (const auto& write : parameters.model.writes)
        EXPECT_EQ (write.rfind ("103=", 0), 0u) << write;
    EXPECT_FLOAT_EQ (parameters[kUnbound], 0.9f);
    EXPECT_EQ (eq->PinPosition (2).y, 5 + static_cast<int> (0.4f * kPlot)) << "its gain has nowhere to go";
}

TEST_F (ParamEQTest, RefusesShortParameterListsAndBadAxes)
{
    for (const std::size_t count : {std::size_t (0), std::size_t (1), std::size_t (13)})
    {
        std::vector<unsigned> ids;
        for (std::size_t k = 0; k < count; ++k)
            ids.push_back (id (static_cast<int> (k)));
        EXPECT_THROW (ParamEQ ("EQ", ParamEQ::SParamEQAttribute(), &parameters, ids), CException) << count;
    }

    std::string fourteen;
    for (int k = 0; k < 14; ++k)
        fourteen += "<multiple_params param=\"" + std::to_string (id (k)) + "\"/>";
    const auto build = [&] (const std::string& attributes)
    {
        Element element ("<param-eq " + attributes + ">" + fourteen + "</param-eq>");
        return std::unique_ptr<ParamEQ> (ParamEQ::Create (element.node(), "EQ", shared));
    };
    struct Case
    {
        std::string attributes;
        std::string message;
    };
    WidgetTesting::ExpectRefused (
        [&] (const std::string& attributes)
        { build (attributes); },
        std::vector<Case>{
            {"min-freq=\"20\"", "One of the attributes (freq-min or freq-max) is not defined"},
            {"max-freq=\"20000\"", "One of the attributes (freq-min or freq-max) is not defined"},
            {"pin-image=\"nowhere/pin.png\"", "Can't find image nowhere/pin.png for param-eq "},
            {"min-freq=\"0\" max-freq=\"100\"", "The frequency axis of param-eq must rise from a positive min-freq, got 0 to 100"},
            {"min-freq=\"500\" max-freq=\"500\"", "The frequency axis of param-eq must rise from a positive min-freq, got 500 to 500"},
            {"point-size=\"big\"", R"(param-eq: attribute point-size: "big" is not a whole number)"},
        });

    // What the element reads, and the margins of a plot without its grid.
    auto eq = build ("color=\"FF00FF00\" point-size=\"12\" min-freq=\"20\" max-freq=\"20000\" dB-lines=\"4\" "
                     "draw-grid=\"0\" draw-glow=\"1\" min2=\"100\" max2=\"1000\"");
    eq->setSize (300, 150);
    EXPECT_EQ (eq->GetMargins(), juce::BorderSize<int> (1, 0, 0, 1));
    EXPECT_EQ (eq->LevelScale().size(), 9u);
    EXPECT_NEAR (eq->FrequencyOfValue (1.0f, 1), 1000.0f, 1e-3f);
    auto gridded = build ("point-size=\"12\"");
    EXPECT_EQ (gridded->GetMargins(), juce::BorderSize<int> (6, 35, 14, 12));
}

TEST_F (ParamEQTest, DrawsTheSameBeforeItsHeightWasTaken)
{
    // Before the builder's load hook the reference height is 0: the curve is drawn at its
    // plain width then, the same as at the height it is laid out at.
    ParamEQ::SParamEQAttribute attributes;
    attributes.colour = juce::Colour (0xFF2060C0);
    parameters[id (8)] = 0.9f;
    auto early = std::make_unique<ParamEQ> ("EQ", attributes, &parameters,
                                            std::vector<unsigned>{100, 101, 102, 103, 104, 105, 106, 107, 108, 109,
                                                                  110, 111, 112, 113});
    early->setSize (300, 150);
    const auto before = Render (*early);
    early->UpdateAfterChildrenLoading();
    const auto after = Render (*early);
    const auto result = TestSupport::ImageCompare::Compare (before, after, TestSupport::ImageTolerance{0, 0.0});
    EXPECT_TRUE (result.matches) << result.message;
    // And it drew a curve at all.
    int curvePixels = 0;
    for (int y = 0; y < after.getHeight(); ++y)
        curvePixels += after.getPixelAt (150, y).getBlue() > 0x80 && after.getPixelAt (150, y).getRed() < 0x80 ? 1 : 0;
    EXPECT_GT (curvePixels, 0);
}
