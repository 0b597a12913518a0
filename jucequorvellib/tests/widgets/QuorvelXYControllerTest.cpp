// The free XY pad: where a dot is placed, which button drags it, and how far
// past the pad's edge it can go.

#include "PanelWidgetTestSupport.h"

#include "widgets/panels/QuorvelXYController.h"

#include "UiSupport/JuceGui.h"

#include <gtest/gtest.h>

using namespace Quorvel;
using namespace Quorvel::JuceQuorvelLib;
using namespace Quorvel::JuceQuorvelLib::PanelWidgetTests;

namespace
{
class XYControllerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestSupport::EnsureJuceGui();
        pad.setSize (100, 100);
        dot = new QuorvelDot();
        pad.AddDot (dot, 50, 40);
    }

    /** Presses the dot's centre and drags the mouse by (dx, dy). */
    void drag (float dx, float dy, juce::ModifierKeys mods)
    {
        // A dot is 10 x 10, so (5, 5) is its centre in its own coordinates. The offsets are added
        // to that fixed point, and the release carries no button.
        const juce::Point<float> centre (5.0f, 5.0f);
        dot->mouseDown (MouseAt (*dot, centre, centre, mods));
        dot->mouseDrag (MouseAt (*dot, centre + juce::Point<float> (dx, dy), centre, mods));
        dot->mouseUp (MouseAt (*dot, centre + juce::Point<float> (dx, dy), centre, juce::ModifierKeys()));
    }

    QuorvelXYController pad;
    QuorvelDot* dot = nullptr;
};

const juce::ModifierKeys kLeft (juce::ModifierKeys::leftButtonModifier);
} // namespace

TEST_F (XYControllerTest, ADotIsCentredWhereItIsAdded)
{
    // Half the dot's size is taken off the given point: 50 - 5 = 45 and 40 - 5 = 35.
    EXPECT_EQ (dot->getBounds(), juce::Rectangle<int> (45, 35, 10, 10));
    EXPECT_EQ (dot->getParentComponent(), &pad);
    EXPECT_EQ (pad.GetDotCount(), 1u);
}

TEST_F (XYControllerTest, TheLeftButtonDragsTheDotAndKeepsFivePixelsOnThePad)
{
    drag (0.0f, 0.0f, juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier));
    drag (20.0f, 20.0f, juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier));
    EXPECT_EQ (dot->getPosition(), juce::Point<int> (45, 35));

    struct Case
    {
        float dx, dy;
        juce::Point<int> at;
    };
    // The cases share one dot, so each starts where the last one ended: (45, 35) moves by (10, -5)
    // to (55, 30). From there x stops at 95, the pad's 100 less 5, and the opposite limit is -5,
    // where half of the 10-pixel dot is still on the pad.
    const Case cases[] = {
        {10.0f, -5.0f, {55, 30}},
        {500.0f, 0.0f, {95, 30}},
        {-500.0f, 500.0f, {-5, 95}},
        {0.0f, -500.0f, {-5, -5}},
    };
    for (const auto& c : cases)
    {
        drag (c.dx, c.dy, kLeft);
        EXPECT_EQ (dot->getPosition(), c.at) << c.dx << ", " << c.dy;
        EXPECT_FALSE (dot->IsDragging());
    }
}
