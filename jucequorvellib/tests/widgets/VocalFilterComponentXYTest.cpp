// The vocal filter pad: where a drag puts the two parameters (pulled back onto
// the limit circle), that a drag is one edit gesture, and the element's checks.

#include "PanelWidgetTestSupport.h"

#include "widgets/panels/VocalFilterComponentXY.h"

#include "CException.h"
#include "UiSupport/JuceGui.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace Quorvel;
using namespace Quorvel::JuceQuorvelLib;
using namespace Quorvel::JuceQuorvelLib::PanelWidgetTests;

namespace
{
// Ids 5 and 6 reappear as text in the gesture journal, for example "begin 5".
constexpr unsigned kH = 5;
constexpr unsigned kV = 6;

class VocalFilterTest : public ::testing::Test
{
protected:
    void SetUp() override { TestSupport::EnsureJuceGui(); }

    std::unique_ptr<VocalFilterComponentXY> make (int width, int height)
    {
        // The order of the ids matters: the first drives the horizontal axis and the second the
        // vertical one. The pad keeps working with the fixture's parameters, so it must not
        // outlive the fixture.
        auto pad = std::make_unique<VocalFilterComponentXY> ("Vowel", std::vector<unsigned>{kH, kV}, &parameters);
        pad->setSize (width, height);
        pad->UpdateAfterChildrenLoading();
        return pad;
    }

    RecordingParameters parameters;
};
} // namespace

TEST_F (VocalFilterTest, ADragSetsBothParametersWithinTheLimitCircle)
{
    struct Case
    {
        int width, height;
        juce::Point<float> to;
        float horizontal, vertical;
    };
    // Radius of the limit circle for the 200 by 100 pad: the root of half width times half height,
    // about 70.7. On a square 200 pad the same rule gives 100.
    const float r = std::sqrt (100.0f * 50.0f);
    const Case cases[] = {
        {200, 200, {100.0f, 100.0f}, 0.5f, 0.5f},
        {200, 200, {100.0f, 0.0f}, 0.5f, 1.0f},
        {200, 200, {300.0f, 100.0f}, 1.0f, 0.5f}, // pulled back to (200, 100)
        {200, 200, {100.0f, 450.0f}, 0.5f, 0.0f},
        {200, 100, {200.0f, 50.0f}, (100.0f + r) / 200.0f, 0.5f}, // a circle, not an ellipse
    };
    for (const auto& c : cases)
    {
        auto pad = make (c.width, c.height);
        // The expected values depend on the end point alone. In the last case the pull to (200,
        // 50) stops at x = 170.7, giving about 0.854; an ellipse would have let it reach 1.0.
        DragThrough (*pad, {100.0f, 50.0f}, {c.to});
        EXPECT_NEAR (parameters[kH], c.horizontal, 1e-4f) << c.to.x << ", " << c.to.y;
        EXPECT_NEAR (parameters[kV], c.vertical, 1e-4f) << c.to.x << ", " << c.to.y;
    }
}

TEST_F (VocalFilterTest, AWholeDragIsOneEditGesture)
{
    auto pad = make (200, 200);
    DragThrough (*pad, {100.0f, 100.0f}, {{120.0f, 100.0f}, {140.0f, 80.0f}, {160.0f, 60.0f}});
    EXPECT_EQ (parameters.journal, (std::vector<std::string>{"begin 5", "begin 6", "end 5", "end 6"}));
    // Three moves times two parameters make six writes, so the press itself must add none.
    EXPECT_EQ (parameters.model.writes.size(), 6u);
    // A press alone moves nothing.
    parameters.model.writes.clear();
    // The press is far from the centre, so a pad that jumped to the pointer would show up as a
    // write.
    pad->mouseDown (MouseAt (*pad, 10.0f, 10.0f));
    pad->mouseUp (MouseAt (*pad, 10.0f, 10.0f));
    EXPECT_TRUE (parameters.model.writes.empty());
}

TEST_F (VocalFilterTest, ConvertsBetweenValuesAndPixels)
{
    auto pad = make (200, 100);
    // M = 180, E = 180, o = (300 - 40) / 2 - 180 = -50
    EXPECT_FLOAT_EQ (pad->VocalFilter_NormalizedToPixel_X (0.5f), 100.0f);
    EXPECT_FLOAT_EQ (pad->VocalFilter_NormalizedToPixel_Y (0.5f), 50.0f);
    EXPECT_FLOAT_EQ (pad->VocalFilter_PixelToNormalized_X (100.0f), 0.5f);
    EXPECT_FLOAT_EQ (pad->VocalFilter_PixelToNormalized_X (500.0f), 1.0f);
    EXPECT_FLOAT_EQ (pad->VocalFilter_PixelToNormalized_Y (50.0f), 0.5f);
    // A pixel far outside is limited before the conversion, which gives about 0.278 and not a
    // negative value. Unlike the drag, where the top edge means 1.0, the result here falls as the
    // pixel moves up.
    EXPECT_FLOAT_EQ (pad->VocalFilter_PixelToNormalized_Y (-500.0f), 50.0f / 180.0f);
}

TEST_F (VocalFilterTest, RefusesFewerThanTwoParameters)
{
    EXPECT_THROW (VocalFilterComponentXY ("Vowel", std::vector<unsigned>{kH}, &parameters), CException);
}
