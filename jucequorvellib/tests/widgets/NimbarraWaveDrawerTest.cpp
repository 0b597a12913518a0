// The wave drawer against a fake parameter side: its sliders and where they
// sit, which slider a pointer picks (also after a resize), drawing, the
// Command lock, resets, and the inert drawer whose parameters do not match.

#include "widgets/FeedbackTestSupport.h"

#include "CException.h"
#include "TestSupport/LogCapture.h"
#include "widgets/containers/NimbarraWaveDrawer.h"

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
/** Four sliders (parameters 11 to 14, images 10 x 40) on a panel 400 x 200. */
class NimbarraWaveDrawerTest : public FeedbackTest
{
protected:
    // The images and values must be in place before make runs: the build refuses a missing image,
    // and the sliders take their first positions from the values.
    void SetUp() override
    {
        FeedbackTest::SetUp();
        // Nine images, although the usual drawer has four sliders, because the inert test builds
        // nine. The image attribute supplies the folder and the files are named by slider number:
        // "none/x.png" is later refused for lack of none/1.png.
        for (int i = 1; i <= 9; ++i)
            writeImage ("drawbars/" + std::to_string (i) + ".png", 10, 40, juce::Colours::white);
        for (unsigned id = 11; id <= 14; ++id)
        {
            parameters.values[id] = 1.0f;
            // The resets run from 0.1 for parameter 11 to 0.4 for 14, so a reset sent to the wrong
            // slider would show in the recorded writes.
            parameters.resets[id] = 0.1f * static_cast<float> (id - 10);
        }
        drawer = make (4, 4);
    }

    // Builds a drawer whose slider count and number of bound parameters are chosen apart; the
    // parameters count up from 11. Equal counts give a working drawer, while make (9, 8) gives an
    // inert one. The caller owns the result.
    std::unique_ptr<NimbarraWaveDrawer> make (int sliders, int bound, const std::string& image = "drawbars/bar.png")
    {
        std::string children;
        for (int i = 0; i < bound; ++i)
            children += "<multiple_params param=\"" + std::to_string (11 + i) + "\"/>";
        Element e ("<nimbarra-wavedrawer title=\"Wave\" image=\"" + image + "\" nb-sliders=\"" + std::to_string (sliders)
                   + "\">" + children + "</nimbarra-wavedrawer>");
        std::unique_ptr<NimbarraWaveDrawer> made (
            static_cast<NimbarraWaveDrawer*> (NimbarraWaveDrawer::Create (e.node(), "Wave", shared)));
        // Sized before the children are loaded, so that the slider places are worked out for 400 x
        // 200. The resize test relies on this when it treats 800 x 400 as a scale of two.
        made->setSize (400, 200);
        made->UpdateAfterChildrenLoading();
        return made;
    }

    void pressAt (float x, float y, int modifiers = 0)
    {
        drawer->mouseDown (mouseEvent (*drawer, {x, y}, {x, y}, modifiers));
    }
    // The modifiers are passed with every event because the lock depends on them each time: a drag
    // without Command gives it up.
    void dragTo (float x, float y, int modifiers = 0)
    {
        drawer->mouseDrag (mouseEvent (*drawer, {x, y}, {0.0f, 0.0f}, modifiers));
    }

    TestSupport::LogCapture log;
    // Members are destroyed in reverse order, so the drawer goes before the log and before
    // whatever the base fixture holds.
    std::unique_ptr<NimbarraWaveDrawer> drawer;
};

TEST_F (NimbarraWaveDrawerTest, SlidersAreNamedPlacedAndFollowTheirValues)
{
    ASSERT_FALSE (drawer->IsInert());
    ASSERT_EQ (drawer->GetChildCount(), 4u);
    // The left edge of each slider at value 1. Picking a slider measures the pointer's distance
    // from these numbers too.
    const int bases[] = {0, 98, 196, 294};
    for (int i = 0; i < 4; ++i)
    {
        auto* slider = drawer->GetSlider (i);
        ASSERT_NE (slider, nullptr);
        EXPECT_EQ (slider->getName().toStdString(), "WaveSlider" + std::to_string (i + 1));
        EXPECT_EQ (slider->getWidth(), 10);
        EXPECT_EQ (slider->getHeight(), 40);
        // Both flags start as true, so a call that left them untouched would fail the check below.
        bool clicks = true, childClicks = true;
        slider->getInterceptsMouseClicks (clicks, childClicks);
        EXPECT_FALSE (clicks || childClicks) << "the panel takes the pointer";
        EXPECT_EQ (drawer->GetSliderBaseX (i), bases[i]);
        EXPECT_EQ (slider->getPosition(), juce::Point<int> (bases[i], 0)) << "value 1 is at the top";
    }

    // Value 0 sinks to the bottom and 1.5 % to the right; 0.5 half-way.
    const struct
    {
        unsigned id;
        float value;
        juce::Point<int> at;
    } cases[] = {{14, 0.0f, {298, 160}}, {14, 0.5f, {296, 80}}, {12, 0.0f, {99, 160}}, {11, 0.0f, {0, 160}}};
    for (const auto& c : cases)
    {
        parameters.values[c.id] = c.value;
        drawer->UpdateViewFromModel (c.id);
        EXPECT_EQ (drawer->GetSlider (static_cast<int> (c.id) - 11)->getPosition(), c.at) << c.id << " " << c.value;
    }
    EXPECT_NO_THROW (drawer->RepositionSlider (99)) << "an id that is not bound is ignored";
}

TEST_F (NimbarraWaveDrawerTest, PressAndDragSetTheNearestSliderToThePointerHeight)
{
    // The slider with the nearest base x wins, and the value is 1 - y / 200, clamped to 0..1. It
    // uses the full panel height, not the slider's travel of 160. For example {-80, 50} is nearest
    // to base 0 and gives 1 - 50 / 200 = 0.75, while x = 147 is 49 away from both 98 and 196.
    const struct
    {
        float x, y;
        const char* write;
    } cases[] = {
        {0, 0, "11=1.0000"}, {100, 0, "12=1.0000"}, {200, 100, "13=0.5000"}, {290, 200, "14=0.0000"}, {290, 260, "14=0.0000"}, {140, -30, "12=1.0000"}, {-80, 50, "11=0.7500"}, {900, 150, "14=0.2500"}, {147, 0, "12=1.0000"}, // a tie picks the lower slider
    };
    for (const auto& c : cases)
    {
        parameters.writes.clear();
        pressAt (c.x, c.y);
        // Asserted, since the next line reads the first entry.
        ASSERT_EQ (parameters.writes.size(), 1u) << c.x << "," << c.y;
        EXPECT_EQ (parameters.writes[0], c.write) << c.x << "," << c.y;
    }

    // A stroke across the panel draws every slider it passes.
    parameters.writes.clear();
    pressAt (0, 150);
    dragTo (100, 100);
    dragTo (200, 50);
    dragTo (300, 0);
    const std::vector<std::string> stroke{"11=0.2500", "12=0.5000", "13=0.7500", "14=1.0000"};
    EXPECT_EQ (parameters.writes, stroke);
}

TEST_F (NimbarraWaveDrawerTest, CommandLocksTheDragToTheFirstSliderTouched)
{
    const int command = juce::ModifierKeys::commandModifier;
    // x = 100 is nearest to base 98, which is index 1 and so parameter 12.
    pressAt (100, 100, command);
    EXPECT_EQ (drawer->GetLockedSlider(), 1);
    // The press has already written a value of its own; clearing here leaves just the drags to
    // compare.
    parameters.writes.clear();
    dragTo (200, 50, command);
    dragTo (300, 0, command);
    // The pointer's x is ignored while locked, even left of the panel, but its height still
    // counts: y = 200 gives 0.
    dragTo (-50, 200, command);
    const std::vector<std::string> locked{"12=0.7500", "12=1.0000", "12=0.0000"};
    EXPECT_EQ (parameters.writes, locked);

    // Without Command the next event picks the nearest slider again.
    parameters.writes.clear();
    dragTo (300, 100);
    EXPECT_EQ (drawer->GetLockedSlider(), -1);
    ASSERT_EQ (parameters.writes.size(), 1u);
    EXPECT_EQ (parameters.writes[0], "14=0.5000");
}

TEST_F (NimbarraWaveDrawerTest, DoubleClickResetsOneSliderAndShiftResetsAll)
{
    parameters.writes.clear();
    // x = 196 is the base of index 2, parameter 13. The height plays no part: y = 50 would mean
    // 0.75, but the reset value 0.3 is written.
    drawer->mouseDoubleClick (mouseEvent (*drawer, {196, 50}, {196, 50}, 0, 2));
    EXPECT_EQ (parameters.writes, std::vector<std::string> ({"13=0.3000"}));

    parameters.writes.clear();
    drawer->mouseDoubleClick (mouseEvent (*drawer, {196, 50}, {196, 50}, juce::ModifierKeys::shiftModifier, 2));
    const std::vector<std::string> all{"11=0.1000", "12=0.2000", "13=0.3000", "14=0.4000"};
    EXPECT_EQ (parameters.writes, all);
}

TEST_F (NimbarraWaveDrawerTest, ResizedPanelKeepsRelativePlacesAndPicks)
{
    // At value 0 slider 13 has both its sideways shift and its full drop, so the resized position
    // below checks the scaling of both.
    parameters.values[13] = 0.0f;
    drawer->UpdateViewFromModel (13);
    std::vector<int> before;
    // The points include the two ties, 49 and 147, and 48 just before the first one, where a small
    // scaling error would change the pick.
    const juce::Point<int> pointers[] = {{0, 0}, {48, 10}, {49, 190}, {147, 100}, {250, 20}, {399, 199}};
    for (const auto& p : pointers)
        before.push_back (drawer->GetSliderIndexFromPos (p.x, p.y));

    drawer->setSize (800, 400);
    for (int i = 0; i < 4; ++i)
    {
        const auto* slider = drawer->GetSlider (i);
        // getBoundsInParent includes a component's transform, so this measures the slider as
        // drawn, however the drawer scales it.
        const auto drawn = slider->getBoundsInParent();
        EXPECT_EQ (drawn.getWidth(), 20) << "drawn twice as large";
        EXPECT_EQ (drawn.getHeight(), 80);
    }
    // Before scaling the slider is at 196 * 1.015 = 198.94, cut to 198, and 160 down. Doubling
    // comes after the cut, so the result is 396 and not 397.
    EXPECT_EQ (drawer->GetSlider (2)->getBoundsInParent().getPosition(), juce::Point<int> (2 * 198, 2 * 160));
    for (std::size_t k = 0; k < std::size (pointers); ++k)
        EXPECT_EQ (drawer->GetSliderIndexFromPos (2 * pointers[k].x, 2 * pointers[k].y), before[k]) << k;
}

TEST_F (NimbarraWaveDrawerTest, MismatchedParametersMakeAnInertDrawer)
{
    // Nine sliders with eight parameters: the drawer is still built with all its sliders, but
    // bound to nothing.
    auto inert = make (9, 8);
    ASSERT_TRUE (inert->IsInert());
    ASSERT_EQ (inert->GetChildCount(), 9u);
    for (int i = 0; i < 9; ++i)
    {
        EXPECT_EQ (inert->GetSlider (i)->getName().toStdString(), "WaveSlider" + std::to_string (i + 1));
        // Half of the travel of 160, whatever the parameters hold; a working slider at value 1
        // would be at 0.
        EXPECT_EQ (inert->GetSlider (i)->getY(), 80) << "the middle";
    }
    parameters.writes.clear();
    inert->mouseDown (mouseEvent (*inert, {10, 10}, {10, 10}));
    inert->mouseDrag (mouseEvent (*inert, {100, 10}, {10, 10}));
    inert->mouseDoubleClick (mouseEvent (*inert, {10, 10}, {10, 10}, juce::ModifierKeys::shiftModifier, 2));
    EXPECT_TRUE (parameters.writes.empty());
    parameters.values[11] = 1.0f;
    inert->UpdateViewFromModel (11);
    inert->setSize (800, 400);
    // getY leaves out any transform, so 80 here means that neither the update nor the resize moved
    // the slider within the drawer.
    EXPECT_EQ (inert->GetSlider (0)->getY(), 80);
}

TEST_F (NimbarraWaveDrawerTest, MissingAttributesAndImagesFailTheBuild)
{
    // The whole build runs inside the callback, so a refusal is caught whether it comes from
    // Create or from loading the children.
    const auto messageOf = [this] (const std::string& xml)
    {
        return WidgetTesting::RefusalOf (
            [&]
            {
                Element e (xml);
                std::unique_ptr<DeclarativeUI::SmartComponent> made (NimbarraWaveDrawer::Create (e.node(), "Wave", shared));
                made->setSize (100, 100);
                made->UpdateAfterChildrenLoading();
            });
    };
    const struct
    {
        const char* xml;
        const char* message;
    } cases[] = {
        {"<nimbarra-wavedrawer param=\"11\" nb-sliders=\"1\"/>", "Attribute (image) required not defined"},
        {"<nimbarra-wavedrawer param=\"11\" image=\"drawbars/x.png\"/>", "Attribute (nb-sliders) required not defined"},
        {"<nimbarra-wavedrawer param=\"11\" image=\"none/x.png\" nb-sliders=\"1\"/>",
         "Can't find image none/1.png for nimbarra-wavedrawer Wave"},
        {"<nimbarra-wavedrawer param=\"11\" image=\"drawbars/x.png\" nb-sliders=\"-3\"/>", "nb-sliders"},
    };
    // The text is searched for and not compared whole; for the negative count it is enough that
    // the message names the attribute.
    for (const auto& c : cases)
        EXPECT_NE (messageOf (c.xml).find (c.message), std::string::npos) << c.xml << ": " << messageOf (c.xml);
}

} // namespace
} // namespace FeedbackTests
} // namespace JuceQuorvelLib
} // namespace Quorvel
