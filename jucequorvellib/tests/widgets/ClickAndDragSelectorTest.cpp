// The click-and-drag selector and the slider with toggle against a recording
// fake of the plug-in side: what a sweep writes, and that at any time at most
// one edit of the group is open.

#include "widgets/SliderTestSupport.h"

#include "CException.h"
#include "DeclarativeUI/SmartComponentTestSupport.h"
#include "TestSupport/LogCapture.h"
#include "widgets/controls/Button.h"
#include "widgets/controls/ClickAndDragSelector.h"
#include "widgets/controls/Slider.h"
#include "widgets/controls/SliderTogglable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace SliderTests
{
using DeclarativeUI::AddChild;
using DeclarativeUI::SmartComponent;

namespace
{
std::string messageOf (const std::function<void()>& f)
{
    try
    {
        f();
    }
    catch (const CException& e)
    {
        return e.what();
    }
    return "(no exception)";
}

bool contains (const std::string& text, const std::string& part)
{
    return text.find (part) != std::string::npos;
}
} // namespace

/** Four vertical faders (parameters 1 to 4, 20 x 100, 30 px apart) over four
    step buttons that trigger on mouse down, and one button that does not, in
    a panel "Row" of the root. */
class ClickAndDragSelectorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestSupport::EnsureJuceGui();
        shared.mParamControllerGenerator = &generator;
        shared.mStringConstants["IDX_N"] = "0";
        root.setSize (400, 300);
        root.setVisible (true);
        panel = AddChild (root, "Row", {10, 20, 300, 200});
        for (int i = 1; i <= 4; ++i)
        {
            const auto n = std::to_string (i);
            Element fader ("<fader title=\"Fader " + n + "\" param=\"" + n + "\" style=\"kVerticalBar\"/>");
            faders.push_back (static_cast<Slider*> (
                AddChild (*panel, Slider::Create (fader.node(), "Fader " + n, midi, shared), {(i - 1) * 30, 0, 20, 100})));
            faders.back()->UpdateAfterChildrenLoading();
            Element step ("<button title=\"Step " + n + "\" istrigonmousedown=\"1\"/>");
            steps.push_back (static_cast<Button*> (
                AddChild (*panel, Button::Create (step.node(), "Step " + n, shared), {(i - 1) * 30, 120, 20, 20})));
            // A button without an image takes the pointer where it is painted.
            steps.back()->SetBackgroundColor (juce::Colours::grey);
            steps.back()->UpdateAfterChildrenLoading();
        }
        Element plain ("<button title=\"Plain\"/>");
        AddChild (*panel, Button::Create (plain.node(), "Plain", shared), {200, 120, 20, 20});
        shared.mRootComponent = &root;
        p.events.clear();
    }

    std::unique_ptr<ClickAndDragSelector> build (const std::string& body,
                                                 const std::string& parent = "parent-name=\"Row\"")
    {
        Element e ("<click_and_drag_selector title=\"Sweep\" " + parent + ">" + body + "</click_and_drag_selector>");
        return std::unique_ptr<ClickAndDragSelector> (ClickAndDragSelector::Create (e.node(), "Sweep", shared));
    }

    std::unique_ptr<ClickAndDragSelector> buildAll()
    {
        return build ("<array><replace src=\"IDX_N\" from=\"1\" to=\"4\"/>"
                      "<children component=\"Fader IDX_N\"/><children component=\"Step IDX_N\"/></array>");
    }

    /** Press w's centre, move by (dx, dy) in the given number of equal moves, release. */
    static void sweep (SmartComponent& w, float dx, float dy, int moves)
    {
        const auto from = w.getLocalBounds().getCentre().toFloat();
        const auto to = from.translated (dx, dy);
        w.mouseDown (mouseAt (w, from, from, kNone));
        for (int m = 1; m <= moves; ++m)
            w.mouseDrag (mouseAt (w, from, from + (to - from) * (static_cast<float> (m) / static_cast<float> (moves)), kNone));
        w.mouseUp (mouseAt (w, from, to, kNone, false));
    }

    Parameters p;
    Generator generator{p};
    NoAssignments midi;
    DeclarativeUI::SShared shared;
    TestSupport::LogCapture log;
    SmartComponent root{"Root"};
    SmartComponent* panel = nullptr;
    std::vector<Slider*> faders;
    std::vector<Button*> steps;
};

TEST_F (ClickAndDragSelectorTest, ConfigurationErrorsNameWhatIsMissing)
{
    const struct
    {
        std::string parent, body, message;
    } cases[] = {
        {"", "", "Attribute (parent-name) required not defined"},
        {"parent-name=\"Nowhere\"", "", "Parentcomponent Nowhere not found for ClickAndDragSelector Sweep"},
        {"parent-name=\"Row\"", "<children/>", "Attribute (component) required not defined"},
        {"parent-name=\"Row\"", "<children component=\"Fader 9\"/>",
         "Child component Fader 9 not found for ClickAndDragSelector Sweep"},
        {"parent-name=\"Row\"", "<children component=\"Plain\"/>",
         "Button Plain should be trigonmousedown to be used on ClickAndDragSelector"},
    };
    for (const auto& c : cases)
        EXPECT_TRUE (contains (messageOf ([&]
                                          { build (c.body, c.parent); }),
                               c.message))
            << c.message;

    // An array item contributes its own children, with its aliases.
    EXPECT_EQ (buildAll()->GetChildren().size(), 8u);
}

TEST_F (ClickAndDragSelectorTest, ASweepSetsEachFaderToThePointerWithOneEditOpenAtATime)
{
    auto selector = buildAll();
    p.values = {{1, 0.0f}, {2, 0.0f}, {3, 0.0f}, {4, 0.0f}};
    // From fader 1's centre (10, 50) to each next fader's centre, 10 px higher
    // each time; the last move leaves the row above its top.
    sweep (*faders[0], 90.0f, -60.0f, 3);
    EXPECT_NEAR (p.values[2], 0.7f, 1e-5f); // y 30 of 100
    EXPECT_NEAR (p.values[3], 0.9f, 1e-5f); // y 10
    EXPECT_NEAR (p.values[4], 1.0f, 1e-5f); // y -10: the probe keeps the press row
    EXPECT_TRUE (p.balanced()) << ::testing::PrintToString (p.events);
    for (const char* id : {"1", "2", "3", "4"})
        EXPECT_EQ (std::count (p.events.begin(), p.events.end(), std::string ("begin ") + id), 1) << id;
    EXPECT_EQ (selector->GetTargetValue(), -1.0f);
    EXPECT_FALSE (selector->IsActive());

    // A sweep that comes back over the pressed fader sets it too, in an edit of its own.
    p.events.clear();
    faders[0]->mouseDown (mouseAt (*faders[0], {10.0f, 50.0f}, {10.0f, 50.0f}, kNone));
    faders[0]->mouseDrag (mouseAt (*faders[0], {10.0f, 50.0f}, {40.0f, 50.0f}, kNone));
    faders[0]->mouseDrag (mouseAt (*faders[0], {10.0f, 50.0f}, {10.0f, 80.0f}, kNone));
    faders[0]->mouseUp (mouseAt (*faders[0], {10.0f, 50.0f}, {10.0f, 80.0f}, kNone, false));
    EXPECT_NEAR (p.values[1], 0.2f, 1e-5f);
    EXPECT_TRUE (p.balanced()) << ::testing::PrintToString (p.events);

    // While the pointer stays on the pressed fader it is an ordinary relative drag.
    p.values[1] = 0.2f;
    p.events.clear();
    sweep (*faders[0], 0.0f, -25.0f, 4);
    EXPECT_NEAR (p.values[1], 0.3f, 1e-5f);
    EXPECT_EQ (p.events.front(), "begin 1");
    EXPECT_EQ (p.events.back(), "end 1");
}

TEST_F (ClickAndDragSelectorTest, StepButtonsTakeThePressedButtonsNewState)
{
    auto selector = buildAll();
    steps[2]->SetToggleState (true);
    sweep (*steps[0], 90.0f, 0.0f, 3);
    for (auto* step : steps)
        EXPECT_TRUE (step->GetToggleState()) << step->getName();

    // Pressed while on, the first turns off and so does the rest of the row.
    sweep (*steps[0], 90.0f, 0.0f, 3);
    for (auto* step : steps)
        EXPECT_FALSE (step->GetToggleState()) << step->getName();
    EXPECT_TRUE (p.events.empty()) << "buttons without a parameter write nothing";
}

TEST_F (ClickAndDragSelectorTest, AfterAWatchedChildWentAwayGesturesSweepNothing)
{
    auto selector = buildAll();
    delete panel->ReleaseChildInMap ("Fader 4");
    EXPECT_EQ (selector->GetParent(), nullptr);
    EXPECT_TRUE (selector->GetChildren().empty());

    p.values[2] = 0.0f;
    sweep (*faders[0], 30.0f, -20.0f, 1);
    EXPECT_EQ (p.values[2], 0.0f);
    // The selector left every child, so one that outlives it is pressed safely.
    selector.reset();
    sweep (*faders[1], 0.0f, -25.0f, 1);
    EXPECT_TRUE (p.balanced());
}

//==============================================================================
class SliderTogglableTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestSupport::EnsureJuceGui();
        attributes.style = Slider::kVerticalBar;
    }

    static Button* onPressButton (int w, int h)
    {
        auto* button = new Button ("Switch");
        button->SetTriggerOnMouseDown (true);
        button->setSize (w, h);
        return button;
    }

    static juce::MouseEvent at (juce::Component& c, float dy, bool button = true)
    {
        return mouseAt (c, {20.0f, 50.0f}, {20.0f, 50.0f + dy}, kNone, button);
    }

    Parameters p;
    Generator generator{p};
    Slider::SSliderAttribute attributes;
};

TEST_F (SliderTogglableTest, TheButtonMustExistAndTriggerOnThePress)
{
    EXPECT_TRUE (contains (messageOf ([&]
                                      { SliderTogglable ("t", attributes, &generator, 1, nullptr); }),
                           "Button cannot be null"));
    EXPECT_TRUE (contains (messageOf ([&]
                                      {
                                          auto* late = new Button ("Late");
                                          late->setSize (40, 100);
                                          SliderTogglable ("t", attributes, &generator, 1, late); }),
                           "Button should be triggered on mouse down for the slidertogglable"));

    SliderTogglable slider ("t", attributes, &generator, 1, onPressButton (40, 100));
    EXPECT_EQ (slider.getBounds(), juce::Rectangle<int> (0, 0, 40, 100)) << "the slider takes the button's size";
    EXPECT_TRUE (slider.GetButton().isVisible());
}

TEST_F (SliderTogglableTest, APressOnTheButtonStartsAGestureThatItsReleaseEnds)
{
    SliderTogglable slider ("t", attributes, &generator, 1, onPressButton (40, 100));
    slider.UpdateAfterChildrenLoading();
    auto& button = slider.GetButton();
    p.values[1] = 0.2f;

    // Off: the press turns the button on and hides it; the drag moves the slider.
    button.mouseDown (at (button, 0.0f));
    button.mouseDrag (at (button, -25.0f));
    button.mouseUp (at (button, -25.0f, false));
    EXPECT_TRUE (button.GetToggleState());
    EXPECT_FALSE (button.isVisible());
    EXPECT_NEAR (p.values[1], 0.3f, 1e-5f);
    EXPECT_TRUE (p.balanced()) << ::testing::PrintToString (p.events);
    EXPECT_EQ (p.events.back(), "end 1") << "the release from the button ends the edit";

    // On: a drag on the slider keeps it on.
    p.events.clear();
    slider.mouseDown (at (slider, 0.0f));
    slider.mouseDrag (at (slider, -25.0f));
    slider.mouseUp (at (slider, -25.0f, false));
    EXPECT_TRUE (button.GetToggleState());
    EXPECT_NEAR (p.values[1], 0.4f, 1e-5f);
    EXPECT_TRUE (p.balanced());

    // On: a click without a drag turns it off, and the button shows again.
    p.events.clear();
    slider.mouseDown (at (slider, 0.0f));
    slider.mouseUp (at (slider, 0.0f, false));
    EXPECT_FALSE (button.GetToggleState());
    EXPECT_TRUE (button.isVisible());
    EXPECT_EQ (p.events, (std::vector<std::string>{"begin 1", "end 1"}));

    // Off: a click on the button turns it on and leaves it on.
    p.events.clear();
    button.mouseDown (at (button, 0.0f));
    button.mouseUp (at (button, 0.0f, false));
    EXPECT_TRUE (button.GetToggleState());
    EXPECT_EQ (p.events, (std::vector<std::string>{"begin 1", "end 1"}));
}

} // namespace SliderTests
} // namespace JuceQuorvelLib
} // namespace Quorvel
