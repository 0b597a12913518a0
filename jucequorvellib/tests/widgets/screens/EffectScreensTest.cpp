// The distortion and reverb screens: the drive law and transfer curve, the
// room's box in perspective, what they read from their parameters and what
// elements they refuse; and the three elements of this family in the registry.

#include "../PanelWidgetTestSupport.h"

#include "widgets/panels/DistortionScreen.h"
#include "widgets/graphs/ParamEQ.h"
#include "widgets/panels/ReverbScreen.h"

#include "CException.h"
#include "UIBuilder/ComponentRegistry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

using namespace Quorvel;
using namespace Quorvel::JuceQuorvelLib;
using namespace Quorvel::JuceQuorvelLib::PanelWidgetTests;
using WidgetTesting::Element;

namespace
{
using EffectScreensTest = PanelWidgetTest;

/** Pixels of image that are not the plain background Render paints. */
int pixelsDrawn (const juce::Image& image)
{
    int drawn = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            drawn += image.getPixelAt (x, y) != juce::Colour (0xFFE8E8E8) ? 1 : 0;
    return drawn;
}
} // namespace

TEST_F (EffectScreensTest, DistortionDriveFollowsItsTable)
{
    struct Case
    {
        float value;
        float drive;
    };
    for (const auto& c : {Case{0.0f, 1.0f}, Case{0.35f, 1.95f}, Case{0.5f, 2.6f}, Case{0.95f, 5.725f}, Case{1.0f, 6.0f},
                          Case{3.0f, 6.0f}, Case{-0.2f, 1.0f}})
        EXPECT_NEAR (DistortionScreen::DriveOf (c.value), c.drive, 1e-5f) << c.value;

    // The screen reads its parameter into that law; a value that is not a number reads as 0.
    parameters[7] = 0.35f;
    DistortionScreen screen ("Drive", {}, &parameters, 7);
    EXPECT_NEAR (DistortionScreen::DriveOf (screen.GetValue()), 1.95f, 1e-5f);
    parameters[7] = std::numeric_limits<float>::quiet_NaN();
    screen.UpdateViewFromModel (7);
    EXPECT_FLOAT_EQ (screen.GetValue(), 0.0f);
}

TEST_F (EffectScreensTest, DistortionCurveRisesThroughTheCentre)
{
    // 100 x 50: the thickness 0.35 rounds to no margin, so the curve spans the full height.
    EXPECT_EQ (DistortionScreen::CurveY (50, 100, 50, 1.0f), 25);
    EXPECT_EQ (DistortionScreen::CurveY (0, 100, 50, 1.0f), static_cast<int> ((std::tanh (1.0) + 1.0) * 25.0 + 0.35));
    EXPECT_EQ (DistortionScreen::CurveY (99, 100, 50, 6.0f), static_cast<int> ((std::tanh (6.0f * (1.0f - 1.98f)) + 1.0) * 25.0 + 0.35));
    // More drive, flatter ends: the left end comes nearer the bottom.
    EXPECT_GT (DistortionScreen::CurveY (10, 100, 50, 6.0f), DistortionScreen::CurveY (10, 100, 50, 1.0f));

    EXPECT_EQ (DistortionScreen::CurveY (0, 0, 50, 1.0f), 0) << "no columns, no share of one";

    // Without colours nothing shows; a screen no wide draws no curve.
    DistortionScreen plain ("Drive", {}, &parameters, 7);
    plain.setSize (100, 50);
    EXPECT_EQ (pixelsDrawn (Render (plain)), 0);
    DistortionScreen::SDistortionScreenAttribute colours;
    colours.curve = juce::Colours::black;
    DistortionScreen narrow ("Drive", colours, &parameters, 7);
    narrow.setSize (0, 50);
    juce::Image image (juce::Image::ARGB, 4, 50, true);
    juce::Graphics g (image);
    narrow.cpaint (g);
    for (int y = 0; y < 50; ++y)
        EXPECT_EQ (image.getPixelAt (0, y).getAlpha(), 0) << y;
}

TEST_F (EffectScreensTest, ReverbBoxScalesWithTheRoomSize)
{
    const auto small = ReverbScreen::BoxFor (200, 100, 0.0f);
    EXPECT_EQ (small.front, juce::Rectangle<int> (50, 30, 90, 45));
    EXPECT_EQ (small.back, juce::Rectangle<int> (69, 25, 81, 40));
    EXPECT_EQ (small.edges[0], juce::Line<float> (50.0f, 30.0f, 69.0f, 25.0f));
    EXPECT_EQ (small.edges[3], juce::Line<float> (140.0f, 75.0f, 150.0f, 65.0f));

    // A full-size room spans the element: its front reaches the left and bottom edges, its back the top.
    const auto full = ReverbScreen::BoxFor (200, 100, 1.0f);
    EXPECT_EQ (full.front, juce::Rectangle<int> (0, 10, 180, 90));
    EXPECT_EQ (full.back, juce::Rectangle<int> (38, 0, 162, 81));
}

TEST_F (EffectScreensTest, ReverbFillFollowsTheSecondParameter)
{
    parameters[1] = 0.0f;
    parameters[2] = 0.0f;
    Element element ("<reverb-screen><multiple_params param=\"1\"/><multiple_params param=\"2\"/></reverb-screen>");
    std::unique_ptr<ReverbScreen> screen (ReverbScreen::Create (element.node(), "Room", shared));
    screen->setSize (200, 100);
    // Empty inside, outlined in the default grey.
    auto image = Render (*screen, juce::Colours::white);
    EXPECT_EQ (image.getPixelAt (95, 50), juce::Colours::white);
    EXPECT_LT (image.getPixelAt (50, 50).getRed(), 230) << "the front's left side";

    parameters[2] = 1.0f;
    screen->UpdateViewFromModel (2);
    EXPECT_FLOAT_EQ (screen->GetFill(), 1.0f);
    image = Render (*screen, juce::Colours::white);
    // Half-way between white and grey inside the front rectangle, below the back one.
    EXPECT_NEAR (image.getPixelAt (100, 70).getRed(), (255 + 128) / 2, 2);

    // The room size takes the first parameter.
    parameters[1] = 1.0f;
    screen->UpdateViewFromModel (1);
    EXPECT_FLOAT_EQ (screen->GetSize(), 1.0f);
}

TEST_F (EffectScreensTest, ScreensRefuseWhatTheyCannotRead)
{
    for (const auto& ids : {std::vector<unsigned>{}, std::vector<unsigned>{1}})
        EXPECT_THROW (ReverbScreen ("Room", {}, &parameters, ids), CException) << ids.size();
    // An unbound fill keeps its value and has no controller; the size is still read.
    constexpr unsigned unbound = DeclarativeUI::IViewControlled::kInvalidParamId;
    parameters[1] = 0.4f;
    parameters[unbound] = 0.9f;
    ReverbScreen half ("Room", {}, &parameters, {1, unbound});
    EXPECT_EQ (half.GetParamCount(), 1u);
    EXPECT_FLOAT_EQ (half.GetSize(), 0.4f);
    EXPECT_FLOAT_EQ (half.GetFill(), 0.0f);
    Element bare ("<distortion-screen background-color=\"FF000000\"/>");
    EXPECT_THROW (DistortionScreen::Create (bare.node(), "Drive", shared), CException);

    // Colours come from the node or its predefined style.
    Element style ("<predefined-style title=\"screen\" curve-color=\"FF00FF00\"/>");
    shared.mPredefinedStyles["screen"] = static_cast<rapidxml::xml_node<char>*> (const_cast<void*> (style.node()));
    Element styled ("<distortion-screen param=\"3\" predefined-style=\"screen\" background-color=\"FF102030\"/>");
    const auto colours = DistortionScreen::GetDistortionScreenAttribute (
        static_cast<const rapidxml::xml_node<char>*> (styled.node()), shared);
    EXPECT_EQ (colours.curve, juce::Colour (0xFF00FF00));
    EXPECT_EQ (colours.background, juce::Colour (0xFF102030));
}

TEST (GraphEditorsRegistry, KnowsTheEqualiserAndTheEffectScreens)
{
    DeclarativeUI::ComponentRegistry registry;
    for (const auto* tag : {&ParamEQ::sTagNode, &DistortionScreen::sTagNode, &ReverbScreen::sTagNode})
    {
        const auto* entry = registry.Find (*tag);
        ASSERT_NE (entry, nullptr) << *tag;
        EXPECT_TRUE (entry->walkChildren) << *tag;
    }
}
