// The waveform display: the samples of each shape, centred or not, shifted by
// the phase; which parameter drives what; the stroke scale; and how each
// shape looks.

#include "../PanelWidgetTestSupport.h"
#include "PanelsSupport.h"

#include "widgets/panels/WaveformDisplay.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

using namespace Quorvel;
using namespace Quorvel::JuceQuorvelLib;
using namespace Quorvel::JuceQuorvelLib::PanelWidgetTests;

namespace
{
// Drives a display bound to parameter 1 for the shape and 2 for the phase, then reads back its
// state, its samples or a rendered picture. Tests change it through the fixture's helpers, which
// write the parameter store and then pass the display the changed id. Shape, phase and centring
// stay set between calls, so a test that needs a clean phase has to reset it. Each test gets a
// display laid out at 160 x 60, the height the stroke scale is measured from.
class WaveformDisplayTest : public PanelWidgetTest
{
protected:
    void SetUp() override
    {
        PanelWidgetTest::SetUp();
        parameters[1] = 0.0f;
        parameters[2] = 0.0f;
        // Ids and names pair by position: 1 goes with "WaveForm", 2 with "Phase".
        display = std::make_unique<WaveformDisplay> ("Wave", &parameters, std::vector<unsigned>{1, 2},
                                                     std::vector<std::string>{"WaveForm", "Phase"});
        // The size has to be set before the load hook, which takes the current height, 60, as the
        // one where the stroke scale is 1.
        display->setSize (160, 60);
        display->UpdateAfterChildrenLoading();
    }

    void set (unsigned id, float value)
    {
        parameters[id] = value;
        display->UpdateViewFromModel (id);
    }

    // Leaves the phase as it was, so set it before calling; the shape and the centring stay
    // changed afterwards.
    std::vector<float> samples (int shape, int n, bool centered = true)
    {
        // Shape indices 0 to 4 spread evenly over the parameter's 0 to 1, so index 2, the saw, is
        // sent as 0.5.
        set (1, static_cast<float> (shape) / 4.0f);
        display->SetCentered (centered);
        return display->Samples (n);
    }

    std::unique_ptr<WaveformDisplay> display;
};
} // namespace

TEST_F (WaveformDisplayTest, TheShapeParameterPicksTheShapeAndThePhaseParameterThePhase)
{
    for (const auto& [value, shape] : std::vector<std::pair<float, int>>{
             {0.0f, WaveformDisplay::kSine}, {0.25f, WaveformDisplay::kTriangle}, {0.5f, WaveformDisplay::kSaw}, {0.75f, WaveformDisplay::kRamp}, {1.0f, WaveformDisplay::kSquare}})
    {
        set (1, value);
        EXPECT_EQ (display->GetShape(), shape) << value;
    }
    set (2, 0.25f);
    EXPECT_FLOAT_EQ (display->GetPhase(), 0.25f);
    // The phase update must leave the shape at the last one the loop set.
    EXPECT_EQ (display->GetShape(), WaveformDisplay::kSquare);
    EXPECT_THROW (display->UpdateViewFromModel (3), std::out_of_range);
}

TEST_F (WaveformDisplayTest, EachShapeHasItsCycle)
{
    struct Case
    {
        int shape;
        bool centered;
        std::vector<float> expected;
    };
    // Four samples fall at 0, 1/4, 1/2 and 3/4 of the cycle; its end is not sampled. Where a shape
    // has both rows, the one not centred is the centred one moved by half a cycle, two samples.
    const Case cases[] = {
        {WaveformDisplay::kSaw, true, {0.0f, 0.5f, -1.0f, -0.5f}}, // from 0 up to +1 at the middle, jump, back to 0
        {WaveformDisplay::kSaw, false, {-1.0f, -0.5f, 0.0f, 0.5f}},
        {WaveformDisplay::kRamp, true, {0.0f, -0.5f, 1.0f, 0.5f}},
        {WaveformDisplay::kSquare, true, {1.0f, 1.0f, -1.0f, -1.0f}},
        {WaveformDisplay::kSquare, false, {-1.0f, -1.0f, 1.0f, 1.0f}},
        {WaveformDisplay::kTriangle, true, {-1.0f, 0.0f, 1.0f, 0.0f}},
        {WaveformDisplay::kTriangle, false, {1.0f, 0.0f, -1.0f, 0.0f}},
        {WaveformDisplay::kSine, true, {0.0f, 1.0f, 0.0f, -1.0f}},
        {WaveformDisplay::kSine, false, {0.0f, -1.0f, 0.0f, 1.0f}}, // the centred sine mirrored
    };
    for (const auto& c : cases)
    {
        const auto got = samples (c.shape, 4, c.centered);
        // Stops here on a wrong length, as the loop below indexes four entries.
        ASSERT_EQ (got.size(), 4u);
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_NEAR (got[i], c.expected[i], 1e-5f) << "shape " << c.shape << (c.centered ? " centred" : "") << " sample " << i;
    }
    EXPECT_TRUE (samples (WaveformDisplay::kSaw, 0).empty());
    EXPECT_TRUE (samples (WaveformDisplay::kSaw, -3).empty());
}

TEST_F (WaveformDisplayTest, APhaseOfAQuarterShiftsEveryShapeAQuarterLeft)
{
    for (int shape = 0; shape <= 4; ++shape)
    {
        // The previous round left the phase at 0.25, which would shift the plain samples too.
        set (2, 0.0f);
        const auto plain = samples (shape, 16);
        set (2, 0.25f);
        const auto shifted = samples (shape, 16);
        // A quarter of 16 samples is 4, so shifted[0] is held against plain[4]. The last four have
        // no partner without wrapping round and are left out.
        for (std::size_t i = 0; i + 4 < 16; ++i)
            EXPECT_NEAR (shifted[i], plain[i + 4], 1e-5f) << "shape " << shape << " sample " << i;
    }
}

TEST_F (WaveformDisplayTest, TheStrokeScalesWithTheHeightAndTheListsMustPair)
{
    EXPECT_FLOAT_EQ (display->GetStrokeScale(), 1.0f);
    display->setSize (160, 120);
    EXPECT_FLOAT_EQ (display->GetStrokeScale(), 2.0f);

    // Laid out at no height there is nothing to scale against: the scale stays 1.
    WaveformDisplay flat ("Flat", &parameters, {1}, {"WaveForm"});
    flat.setSize (100, 0);
    flat.UpdateAfterChildrenLoading();
    flat.setSize (100, 50);
    EXPECT_FLOAT_EQ (flat.GetStrokeScale(), 1.0f);
    Render (flat);

    EXPECT_THROW (WaveformDisplay ("Unnamed", &parameters, {1, 2}, {"WaveForm"}), std::runtime_error);
    // Values from -1 to 1 map onto 0 to the height, growing with the value: (-0.5 + 1) / 2 * 100 =
    // 25.
    EXPECT_EQ (WaveformDisplay::ComputeY (1.0f, 1.0f, 100), 100);
    EXPECT_EQ (WaveformDisplay::ComputeY (-0.5f, 1.0f, 100), 25);
}

TEST_F (WaveformDisplayTest, EveryShapeRedrawsAndLooksLikeItsReference)
{
    display->SetAxisColor (juce::Colour (0xFF808890));
    display->SetWaveColor (juce::Colour (0xFF20A0E0));
    // Two columns by three rows of 160 x 60 cells: five for the shapes, the sixth for the shifted
    // saw.
    juce::Image picture (juce::Image::ARGB, 320, 180, true);
    juce::Image previous;
    {
        juce::Graphics g (picture);
        g.fillAll (juce::Colour (0xFF101418));
        for (int shape = 0; shape <= 4; ++shape)
        {
            set (1, static_cast<float> (shape) / 4.0f);
            const auto drawn = Render (*display, juce::Colour (0xFF101418));
            // Nothing has been drawn before the first shape, so comparing starts with the second;
            // each is compared only with its predecessor.
            if (previous.isValid())
            {
                EXPECT_FALSE (TestSupport::ImageCompare::Compare (drawn, previous).matches) << "shape " << shape;
            }
            previous = drawn;
            // Shape 3 lands in column 1, row 1, at (160, 60).
            g.drawImageAt (drawn, (shape % 2) * 160, (shape / 2) * 60);
        }
        // The last cell: a saw, not centred, a quarter on.
        set (1, 0.5f);
        set (2, 0.25f);
        display->SetCentered (false);
        g.drawImageAt (Render (*display, juce::Colour (0xFF101418)), 160, 120);
    }
    PanelTests::ExpectLooksLike (picture, "waveform_shapes");
}
