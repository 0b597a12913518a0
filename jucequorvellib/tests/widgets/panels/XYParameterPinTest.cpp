// The XY pin: where a value pair puts it in its parent, what a drag sends (and
// that it opens no edit gesture), the drag limits, and a host change moving it
// without an echo.

#include "../PanelWidgetTestSupport.h"

#include "widgets/panels/XYParameterPin.h"

#include "CException.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Quorvel;
using namespace Quorvel::JuceQuorvelLib;
using namespace Quorvel::JuceQuorvelLib::PanelWidgetTests;

namespace
{
class XYParameterPinTest : public PanelWidgetTest
{
protected:
    void SetUp() override
    {
        PanelWidgetTest::SetUp();
        parameters[1] = 0.0f;
        parameters[2] = 0.0f;
        parent.setSize (200, 100);
        pin = std::make_unique<XYParameterPin> ("Pin", std::vector<unsigned>{1, 2}, &parameters);
        parent.addAndMakeVisible (pin.get());
        pin->setSize (20, 20);
        parameters.model.writes.clear();
    }

    void place (float x, float y)
    {
        parameters[1] = x;
        parameters[2] = y;
        pin->UpdateViewFromModel (1);
    }

    /** Drags the pin by an offset from where it is. */
    void dragBy (int dx, int dy)
    {
        const juce::Point<float> start (10.0f, 10.0f);
        pin->mouseDown (MouseAt (*pin, start, start));
        pin->mouseDrag (MouseAt (*pin, start + juce::Point<float> (static_cast<float> (dx), static_cast<float> (dy)), start));
    }

    DeclarativeUI::SmartComponent parent{"Pad"};
    std::unique_ptr<XYParameterPin> pin;
};
} // namespace

TEST_F (XYParameterPinTest, AValuePairPlacesThePinInItsParent)
{
    // Parent 200 x 100, pin 20 x 20: 180 by 80 pixels of travel, y counted from the bottom.
    struct Case
    {
        float x, y;
        juce::Point<int> at;
    };
    for (const auto& c : {Case{0.5f, 0.25f, {90, 60}}, Case{1.0f, 1.0f, {180, 0}}, Case{0.0f, 0.0f, {0, 80}},
                          Case{3.0f, -2.0f, {180, 80}}})
    {
        place (c.x, c.y);
        EXPECT_EQ (pin->getPosition(), c.at) << c.x << ", " << c.y;
    }
    EXPECT_TRUE (parameters.model.writes.empty()) << "a host change is not sent back";
    EXPECT_FALSE (pin->ShouldSaveBounds());
}

TEST_F (XYParameterPinTest, ADragSendsBothValuesWithoutAnEditGesture)
{
    place (0.0f, 0.0f); // at (0, 80)
    dragBy (45, -60); // to (45, 20)
    EXPECT_EQ (parameters.model.writes, (std::vector<std::string>{"1=0.25", "2=0.75"}));
    EXPECT_TRUE (parameters.journal.empty()) << "no begin or end of an edit";
    EXPECT_EQ (pin->getPosition(), juce::Point<int> (45, 20));

    // Past the parent's edges the values stop at 0 and 1.
    parameters.model.writes.clear();
    dragBy (-500, 500);
    EXPECT_EQ (parameters.model.writes, (std::vector<std::string>{"1=0.00", "2=0.00"}));
    dragBy (500, -500);
    EXPECT_FLOAT_EQ (pin->GetXParamValue(), 1.0f);
    EXPECT_FLOAT_EQ (pin->GetYParamValue(), 1.0f);
}

TEST_F (XYParameterPinTest, DragLimitsHoldThePinAndOutOfRangeLimitsAreIgnored)
{
    place (0.0f, 0.0f);
    pin->setXMin (30);
    dragBy (10, 0);
    EXPECT_FLOAT_EQ (pin->GetXParamValue(), 30.0f / 180.0f);

    pin->setXMax (150);
    place (0.0f, 0.0f);
    dragBy (170, 0);
    EXPECT_FLOAT_EQ (pin->GetXParamValue(), 150.0f / 180.0f);

    // A negative limit or one beyond the parent clears it.
    for (int outside : {-5, 201})
    {
        pin->setXMax (outside);
        place (0.0f, 0.0f);
        dragBy (170, 0);
        EXPECT_FLOAT_EQ (pin->GetXParamValue(), 170.0f / 180.0f) << outside;
    }
}

TEST_F (XYParameterPinTest, SetValuesAndParentResizeFollowTheParameters)
{
    pin->SetXYParamValues (0.5f, 0.5f);
    EXPECT_EQ (parameters.model.writes, (std::vector<std::string>{"1=0.50", "2=0.50"}));
    EXPECT_EQ (pin->getPosition(), juce::Point<int> (90, 40));
    parent.setSize (400, 200);
    EXPECT_EQ (pin->getPosition(), juce::Point<int> (190, 90));
    // A pin as large as its parent has no travel: it stays at the origin and reads 0, never NaN.
    parent.setSize (20, 20);
    EXPECT_EQ (pin->getPosition(), juce::Point<int> (0, 0));
    float x = -1.0f, y = -1.0f;
    pin->getParamValuesFromPos (5, 5, x, y);
    EXPECT_EQ (x, 0.0f);
    EXPECT_EQ (y, 1.0f);
}

TEST_F (XYParameterPinTest, APinWithoutAParentKeepsItsValuesAndTwoParametersAreRequired)
{
    XYParameterPin loose ("Loose", std::vector<unsigned>{1, 2}, &parameters);
    int x = 7, y = 7;
    loose.getPosFromParamValues (0.5f, 0.5f, x, y);
    EXPECT_EQ (juce::Point<int> (x, y), juce::Point<int> (0, 0));
    float vx = 0.3f, vy = 0.4f;
    loose.getParamValuesFromPos (10, 10, vx, vy);
    EXPECT_EQ (vx, 0.3f);
    EXPECT_EQ (vy, 0.4f);
    EXPECT_THROW (XYParameterPin ("One", std::vector<unsigned>{1}, &parameters), CException);
}
