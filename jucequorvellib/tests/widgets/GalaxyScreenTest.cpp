// The galaxy screen: where the LFO pair puts the dot on the square plot, when
// a new trail point is taken, how the trail fades, and what element it refuses.

#include "PanelWidgetTestSupport.h"

#include "widgets/panels/GalaxyScreen.h"

#include "CException.h"
#include "UiSupport/JuceGui.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Quorvel;
using namespace Quorvel::JuceQuorvelLib;
using namespace Quorvel::JuceQuorvelLib::PanelWidgetTests;

namespace
{
class GalaxyScreenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestSupport::EnsureJuceGui();
        parameters[0] = 0.5f;
        parameters[1] = 0.5f;
        parameters[2] = 1.0f;
        parameters[3] = 0.0f;
        screen = std::make_unique<GalaxyScreen> ("Galaxy", GalaxyScreen::SGalaxyScreenAttribute(), &parameters,
                                                 std::vector<unsigned>{0, 1, 2, 3});
        screen->setSize (200, 100);
        screen->UpdateAfterChildrenLoading();
    }

    void move (float x, float y)
    {
        parameters[0] = x;
        parameters[1] = y;
        screen->UpdateViewFromModel (0);
    }

    juce::Point<float> newest() const { return {screen->GetTrailX().back(), screen->GetTrailY().back()}; }

    RecordingParameters parameters;
    std::unique_ptr<GalaxyScreen> screen;
};
} // namespace

TEST_F (GalaxyScreenTest, PlotsTheLfoPairOnACentredSquare)
{
    // 200 x 100: margin 4, plot 92, slack 108. The first update at the start
    // point (0.5, 0.5) adds nothing, so the trail still lies at the origin.
    EXPECT_EQ (newest(), juce::Point<float> (0.0f, 0.0f));
    struct Case
    {
        float x, y;
        juce::Point<float> at;
    };
    const Case cases[] = {
        {0.2f, 0.25f, {54.0f + 0.2f * 92.0f, 0.75f * 92.0f + 4.0f}},
        {0.5f, 0.5f, {100.0f, 50.0f}},
        {0.0f, 1.0f, {54.0f, 4.0f}}, // the top margin
        {1.0f, 0.0f, {146.0f, 96.0f}}, // margin plus plot
        {1.7f, -3.0f, {146.0f, 96.0f}}, // a wild pair, after one step away, stays on the plot
    };
    for (const auto& c : cases)
    {
        if (c.x > 1.0f)
            move (0.3f, 0.3f);
        move (c.x, c.y);
        EXPECT_NEAR (newest().x, c.at.x, 1e-3f) << c.x << ", " << c.y;
        EXPECT_NEAR (newest().y, c.at.y, 1e-3f) << c.x << ", " << c.y;
    }
}

TEST_F (GalaxyScreenTest, APointNeedsBothLfosToMoveButEveryUpdateRestartsTheFade)
{
    move (0.2f, 0.2f);
    const auto before = newest();
    for (int i = 0; i < 5; ++i)
        screen->AgeTrail();
    EXPECT_EQ (screen->GetFadeCountdown(), GalaxyScreen::kTrailLength - 5);

    move (0.7f, 0.2f); // only the first LFO moved
    EXPECT_EQ (newest(), before);
    EXPECT_EQ (screen->GetFadeCountdown(), GalaxyScreen::kTrailLength);
    EXPECT_TRUE (screen->IsFading());
}

TEST_F (GalaxyScreenTest, TheTrailConvergesOnTheNewestPointAndTheTimerStops)
{
    move (0.1f, 0.1f);
    move (0.9f, 0.9f);
    const auto last = newest();
    for (int tick = 0; tick < 49; ++tick)
        screen->AgeTrail();
    for (std::size_t i = 0; i < screen->GetTrailX().size(); ++i)
        EXPECT_EQ (juce::Point<float> (screen->GetTrailX()[i], screen->GetTrailY()[i]), last) << i;
    EXPECT_TRUE (screen->IsFading());
    screen->AgeTrail();
    screen->AgeTrail();
    EXPECT_FALSE (screen->IsFading());
}

TEST_F (GalaxyScreenTest, RefusesFewerThanFourParameters)
{
    for (const auto& ids : {std::vector<unsigned>{}, std::vector<unsigned>{0, 1, 2}})
        EXPECT_THROW (GalaxyScreen ("Galaxy", GalaxyScreen::SGalaxyScreenAttribute(), &parameters, ids), CException)
            << ids.size();
}
