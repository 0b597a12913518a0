// The hover knob: the disc that takes clicks, the strip it shows with and
// without the mouse over it, how the smaller strip lines up with the larger,
// and the elements it refuses. Its strips are drawn here.

#include "../PanelWidgetTestSupport.h"
#include "PanelsSupport.h"

#include "widgets/controls/HoverableSlider.h"

#include "CException.h"
#include "DeclarativeUI/UIBuilderUtils.h"
#include "CSingleton.h"
#include "Resources.h"
#include "TestSupport/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Quorvel;
using namespace Quorvel::JuceQuorvelLib;
using namespace Quorvel::JuceQuorvelLib::PanelWidgetTests;
using WidgetTesting::Element;

namespace
{
// Builds hover knobs from small XML elements and checks their hit area, their size, the strip in
// use and the errors for unusable elements. SetUp draws the image strips into a temporary folder
// and makes that folder known to the shared Resources object, so the elements can name the strips
// by bare file name. make() then turns an attribute string into a finished knob. Tests send mouse
// events to it directly and read back the image key, the frame rectangle or a rendered picture.
class HoverableSliderTest : public PanelWidgetTest
{
protected:
    void SetUp() override
    {
        PanelWidgetTest::SetUp();
        // Resources is a singleton, so the knobs find the strips without being handed a path. The
        // folder is added with a closing slash.
        CSingleton<Resources>::getInstance()->AddNewResourcesPath (folder.path() + "/");
        // Four frames, to agree with the image-nb="4" that make() writes; the next number is the
        // frame's side in pixels. A failed ASSERT in SetUp keeps the test body from running.
        ASSERT_TRUE (PanelTests::WriteKnobStrip (folder.file ("knob_48.png"), 4, 48, juce::Colour (0xFF3070C0)));
        ASSERT_TRUE (PanelTests::WriteKnobStrip (folder.file ("halo_64.png"), 4, 64, juce::Colour (0xFFE08020)));
        ASSERT_TRUE (PanelTests::WriteKnobStrip (folder.file ("small_32.png"), 4, 32, juce::Colour (0xFF40A040)));
    }

    // Takes attributes as raw XML text, so callers supply the quotes themselves. The returned
    // pointer owns the knob; a CException from creation passes through to the caller.
    std::unique_ptr<HoverableSlider> make (const std::string& attributes)
    {
        // Lives only until the return, so whatever the knob needs from the XML has to be read
        // within this function.
        Element element ("<hoverable_knob title=\"Knob\" param=\"1\" image-nb=\"4\" " + attributes + "/>");
        std::unique_ptr<HoverableSlider> knob (HoverableSlider::Create (AsXmlNode (element.node()), "Knob", midi, shared));
        // Completes the set-up that follows construction, so tests get the knob in the state it
        // has once its element is loaded.
        knob->UpdateAfterChildrenLoading();
        return knob;
    }

    TestSupport::TemporaryFolder folder;
    // Handed to each knob at creation, and a fixture member so that it outlasts them.
    DeclarativeUI::FakeAssignments midi;
};
} // namespace

// At 60 by 60 the centre is (30, 30) and the default disc reaches 30 pixels. The corner point (58,
// 58) is 28 away on both axes, about 39.6 in all, and so falls outside.
TEST_F (HoverableSliderTest, OnlyTheDiscTakesClicks)
{
    auto knob = make (R"(image="knob_48.png" hover-image="halo_64.png")");
    knob->setSize (60, 60);
    // Radius 1: the disc inscribed in the width.
    EXPECT_TRUE (knob->hitTest (30 + 29, 30));
    EXPECT_FALSE (knob->hitTest (30 + 31, 30));
    EXPECT_FALSE (knob->hitTest (58, 58)) << "a corner of the square is outside the disc";

    auto narrow = make (R"(image="knob_48.png" hover-image="halo_64.png" hit-radius="0.25")");
    narrow->setSize (60, 60);
    // The two points put the edge between 14 and 16 pixels from the centre. That is about half the
    // default reach, not a quarter of it, which would be 7.5: the attribute does not scale the
    // radius linearly from 1.
    EXPECT_TRUE (narrow->hitTest (30 + 14, 30));
    EXPECT_FALSE (narrow->hitTest (30 + 16, 30));

    // Zero, a negative number and text that is no number all fall back to the default of 1 instead
    // of making the knob unclickable or failing.
    for (const char* ignored : {"0", "-1", "wide"})
        EXPECT_EQ (make (std::string (R"(image="knob_48.png" hover-image="halo_64.png" hit-radius=")") + ignored + "\"")
                       ->GetHitRadius(),
                   1.0f)
            << ignored;
}

TEST_F (HoverableSliderTest, TheSmallerStripIsDrawnCentredUntilTheMouseIsOver)
{
    auto knob = make (R"(image="knob_48.png" hover-image="halo_64.png")");
    // The larger (hover) strip sizes the knob.
    EXPECT_EQ (knob->getBounds().getWidth(), 64);
    EXPECT_EQ (knob->getBounds().getHeight(), 64);
    EXPECT_EQ (knob->GetCurrentImageKey(), "image");
    // The 48-pixel frame is centred in the 64-pixel knob: (64 - 48) / 2 = 8 on each side.
    EXPECT_EQ (knob->GetFrameDestination(), juce::Rectangle<int> (8, 8, 48, 48));

    knob->mouseEnter (MouseAt (*knob, 32.0f, 32.0f));
    EXPECT_EQ (knob->GetCurrentImageKey(), "hover-image");
    EXPECT_EQ (knob->GetFrameDestination(), juce::Rectangle<int> (0, 0, 64, 64));
    knob->mouseExit (MouseAt (*knob, 70.0f, 32.0f));
    EXPECT_EQ (knob->GetCurrentImageKey(), "image");

    // A hover strip narrower than the normal one: the normal strip sizes the knob.
    auto small = make (R"(image="knob_48.png" hover-image="small_32.png")");
    // Size follows the larger strip whichever role it has, here 48 against 32.
    EXPECT_EQ (small->getWidth(), 48);
}

// A hover file that cannot be found is tolerated, unlike a missing normal strip or a missing
// hover-image attribute, both of which are refused.
TEST_F (HoverableSliderTest, AMissingHoverStripLeavesTheNormalStripAtFullSize)
{
    auto knob = make (R"(image="knob_48.png" hover-image="nowhere.png")");
    EXPECT_EQ (knob->getWidth(), 48);
    EXPECT_EQ (knob->GetFrameDestination(), juce::Rectangle<int> (0, 0, 48, 48));
    const auto normal = Render (*knob, juce::Colours::black);
    // 0xC0 is the blue part of the strip's colour 0xFF3070C0. Over a black background, a pixel 4
    // rows from the top can only be that blue if the disc fills the frame.
    EXPECT_NEAR (normal.getPixelAt (24, 4).getBlue(), 0xC0, 8) << "the disc reaches the frame's edge";
    knob->mouseEnter (MouseAt (*knob, 24.0f, 24.0f));
    const auto hovered = Render (*knob, juce::Colours::black);
    EXPECT_TRUE (TestSupport::ImageCompare::Compare (hovered, normal).matches) << "hovering shows the normal strip";
}

TEST_F (HoverableSliderTest, RefusesAnElementWithoutItsStrips)
{
    struct Case
    {
        const char* attributes;
        const char* message;
    };
    // An absent image attribute is reported as a strip that cannot be found, with nothing where
    // the file name would stand, while an absent hover-image is reported as a missing attribute.
    for (const auto& c : {Case{R"(image="knob_48.png")", "Attribute (hover-image) required not defined"},
                          Case{R"(image="gone.png" hover-image="halo_64.png")", "Can't find image strip gone.png for slider Knob"},
                          Case{R"(hover-image="halo_64.png")", "Can't find image strip  for slider Knob"}})
    {
        try
        {
            make (c.attributes);
            ADD_FAILURE() << c.attributes;
        }
        catch (const CException& e)
        {
            // Searches for a part of the message, so the text around it may change freely.
            EXPECT_NE (std::string (e.what()).find (c.message), std::string::npos) << e.what();
        }
    }
}

// Lays out four 64-pixel cells: normal and hovered at value 0, at x = 0 and 64, then the same pair
// at value 1, at x = 128 and 192.
TEST_F (HoverableSliderTest, LooksLikeItsReference)
{
    auto knob = make (R"(image="knob_48.png" hover-image="halo_64.png")");
    juce::Image picture (juce::Image::ARGB, 256, 64, true);
    {
        juce::Graphics g (picture);
        g.fillAll (juce::Colour (0xFF181818));
        int x = 0;
        for (const float value : {0.0f, 1.0f})
        {
            parameters[1] = value;
            // The new number in the parameters is not enough by itself; the knob is told to take
            // it over. The 1 is the param that make() writes into the element.
            knob->UpdateViewFromModel (1);
            // The round before ended with the mouse over the knob, so without this the third cell
            // would show the hover strip.
            knob->mouseExit (MouseAt (*knob, 100.0f, 0.0f));
            g.drawImageAt (Render (*knob, juce::Colour (0xFF181818)), x, 0);
            knob->mouseEnter (MouseAt (*knob, 32.0f, 32.0f));
            g.drawImageAt (Render (*knob, juce::Colour (0xFF181818)), x + 64, 0);
            x += 128;
        }
    }
    PanelTests::ExpectLooksLike (picture, "hover_knob");
}
