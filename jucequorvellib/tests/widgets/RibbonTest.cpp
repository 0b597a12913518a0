// The ribbon against a fake parameter side: values from presses and drags,
// the spring back to the centre, the thumb's place and its one-second life.

#include "widgets/FeedbackTestSupport.h"

#include "CException.h"
#include "TestSupport/LogCapture.h"
#include "widgets/containers/Ribbon.h"

#include <gtest/gtest.h>

#include <memory>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace FeedbackTests
{
namespace
{
/** A ribbon 220 pixels wide with a thumb 20 wide: a drag range of 200. */
class RibbonTest : public FeedbackTest
{
protected:
    void SetUp() override
    {
        FeedbackTest::SetUp();
        writeImage ("ribbon/thumb.png", 20, 10, juce::Colours::orange);
        writeImage ("ribbon/wide.png", 220, 10, juce::Colours::orange);
        ribbon = make ("image=\"ribbon/thumb.png\"");
    }

    std::unique_ptr<Ribbon> make (const std::string& attributes)
    {
        Element e ("<ribbon title=\"Bend\" param=\"4\" " + attributes + "/>");
        std::unique_ptr<Ribbon> made (static_cast<Ribbon*> (Ribbon::Create (e.node(), "Bend", shared)));
        made->setSize (220, 30);
        return made;
    }

    static void press (Ribbon& r, float x) { r.mouseDown (mouseEvent (r, {x, 15.0f}, {x, 15.0f})); }
    static void drag (Ribbon& r, float from, float to) { r.mouseDrag (mouseEvent (r, {to, 15.0f}, {from, 15.0f})); }
    static void release (Ribbon& r, float from, float to) { r.mouseUp (mouseEvent (r, {to, 15.0f}, {from, 15.0f})); }

    float value() { return parameters.values[4]; }

    TestSupport::LogCapture log;
    std::unique_ptr<Ribbon> ribbon;
};

TEST_F (RibbonTest, DragMovesTheValueFromThePressPoint)
{
    const struct
    {
        float pressX, dragX, value;
    } cases[] = {
        {100, 200, 0.75f}, // from the middle to the right end
        {100, 100, 0.5f}, // a drag event without movement
        {100, 150, 0.625f},
        {100, 0, 0.25f},
        {0, 200, 1.0f}, // the further left the press, the higher the right end
        {200, 0, 0.0f},
        {100, 500, 0.75f}, // beyond the ends the position is clamped
        {100, -300, 0.25f},
        {0, 500, 1.0f},
        {219, 200, 0.4525f}, // a press beyond the range still gives values within 0..1
        {219, -50, 0.0f},
    };
    for (const auto& c : cases)
    {
        press (*ribbon, c.pressX);
        drag (*ribbon, c.pressX, c.dragX);
        EXPECT_NEAR (value(), c.value, 1e-6f) << c.pressX << " -> " << c.dragX;
        release (*ribbon, c.pressX, c.dragX);
        EXPECT_EQ (value(), 0.5f) << "springs back on release";
    }
}

TEST_F (RibbonTest, ThumbShowsForOneSecondAndThenTheCentreIsTheAnchor)
{
    EXPECT_FALSE (ribbon->IsThumbVisible());
    EXPECT_EQ (ribbon->GetThumbX(), -1);

    press (*ribbon, 50);
    drag (*ribbon, 50, 50); // the write comes back as a model update
    EXPECT_TRUE (ribbon->IsThumbVisible());
    EXPECT_TRUE (ribbon->isTimerRunning());
    EXPECT_EQ (ribbon->getTimerInterval(), 1000);

    const struct
    {
        float value;
        int x;
    } fromPress[] = {{0.5f, 50}, {1.0f, 200}, {0.0f, 0}, {0.75f, 150}};
    for (const auto& c : fromPress)
    {
        parameters.values[4] = c.value;
        EXPECT_EQ (ribbon->GetThumbX(), c.x) << c.value;
    }

    ribbon->timerCallback();
    EXPECT_FALSE (ribbon->IsThumbVisible());
    EXPECT_EQ (ribbon->GetPressX(), -1);
    EXPECT_FALSE (ribbon->isTimerRunning());

    // The next drag without a press measures from the centre.
    drag (*ribbon, 0, 200);
    EXPECT_NEAR (value(), 0.75f, 1e-6f);
    parameters.values[4] = 0.5f;
    EXPECT_EQ (ribbon->GetThumbX(), 100);
}

TEST_F (RibbonTest, ThumbIsDrawnWhereTheValuePutsIt)
{
    ribbon->UpdateViewFromModel (4);
    parameters.values[4] = 0.5f;
    const auto image = render (*ribbon);
    EXPECT_EQ (image.getPixelAt (105, 15), juce::Colours::orange);
    EXPECT_EQ (image.getPixelAt (99, 15), juce::Colours::black);
    EXPECT_EQ (image.getPixelAt (121, 15), juce::Colours::black);

    ribbon->timerCallback();
    EXPECT_EQ (render (*ribbon).getPixelAt (105, 15), juce::Colours::black) << "hidden after a second";
}

TEST_F (RibbonTest, WithoutADragRangeDragsAreIgnored)
{
    for (const char* attributes : {"image=\"ribbon/wide.png\"", "image=\"\""})
    {
        auto r = make (attributes);
        parameters.writes.clear();
        press (*r, 10);
        drag (*r, 10, 200);
        drag (*r, 10, -20);
        EXPECT_TRUE (parameters.writes.empty()) << attributes;
        release (*r, 10, 200);
        ASSERT_EQ (parameters.writes.size(), 1u) << attributes;
        EXPECT_EQ (parameters.writes.back(), "4=0.5000");
        r->UpdateViewFromModel (4);
        EXPECT_NO_THROW (render (*r));
    }
}

TEST_F (RibbonTest, CreationNeedsAThumbImageThatExists)
{
    const struct
    {
        const char* attributes;
        const char* message;
    } refused[] = {
        {"", "Attribute (image) required not defined"},
        {"image=\"ribbon/absent.png\"", "Can't find image ribbon/absent.png for ribbon Bend"},
    };
    for (const auto& c : refused)
    {
        const auto message = WidgetTesting::RefusalOf ([&]
                                                       { make (c.attributes); });
        EXPECT_NE (message.find (c.message), std::string::npos) << c.attributes << ": " << message;
    }
}

} // namespace
} // namespace FeedbackTests
} // namespace JuceQuorvelLib
} // namespace Quorvel
