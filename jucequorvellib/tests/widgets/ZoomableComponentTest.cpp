// The zoomable viewport built from a UI description: zoom drags with and
// without Shift, the zoom buttons, the reset, scrolling and the sizes it keeps
// across resizes.

#include "widgets/WidgetTestSupport.h"

#include "widgets/controls/Button.h"
#include "widgets/containers/ZoomableComponent.h"

#include <gtest/gtest.h>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace WidgetTests
{
namespace
{
/** A mouse event on target at a local position, pressed at pressedAt, with modifiers. */
juce::MouseEvent eventAt (juce::Component& target, juce::Point<float> at, juce::Point<float> pressedAt,
                          juce::ModifierKeys::Flags modifiers, int clicks = 1)
{
    // The same moment serves as event time and press time, so an event carries no measurable hold.
    const auto now = juce::Time::getCurrentTime();
    // The left button is added to whatever modifiers come in, so noModifiers still means a left
    // press. target is both the event's component and its originator, which makes the positions
    // local to it.
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at,
                             juce::ModifierKeys (modifiers | juce::ModifierKeys::leftButtonModifier), 1.0f, 0.0f,
                             0.0f, 0.0f, 0.0f, &target, &target, now, pressedAt, now, clicks, false);
}
} // namespace

// Each test builds its own viewport from markup and calls its mouse handlers directly, so no real
// pointer or window focus is involved.
class ZoomableComponentTest : public WidgetFixture
{
protected:
    // Builds a 200 by 200 element around a 400 by 200 child, so there is room to scroll sideways
    // and none vertically. The attributes are spliced into the opening tag as raw text, so they
    // must be complete name="value" pairs.
    ZoomableComponent* BuildZoomable (const std::string& attributes = {})
    {
        builder = Build (R"(<zoomablecomponent title="Z" x="0" y="0" w="200" h="200" attached_comp="Content" )"
                         + attributes + R"(>
              <smartcomponent title="Content" x="0" y="0" w="400" h="200" check-bounds="0"/>
              <button title="h_zoom_in" x="0" y="0" w="20" h="20"/>
              <button title="h_zoom_out" x="20" y="0" w="20" h="20"/></zoomablecomponent>)");
        return Find<ZoomableComponent> ("Z");
    }

    /** One drag step of dy pixels from (100, 100). */
    void DragStep (ZoomableComponent& zoomable, float dy, juce::ModifierKeys::Flags modifiers)
    {
        // The press is at the middle of the 200 by 200 element, which makes the expected x easy to
        // work out: a child at 0 scaled by 1.25 around 100 starts at 100 - 125 = -25.
        const juce::Point<float> start (100.0f, 100.0f);
        zoomable.mouseDown (eventAt (zoomable, start, start, modifiers));
        zoomable.mouseDrag (eventAt (zoomable, start.translated (0.0f, dy), start, modifiers));
        // The release ends the gesture; the zoom test relies on it when it expects IsZoomDragging
        // to be false after each step.
        zoomable.mouseUp (eventAt (zoomable, start.translated (0.0f, dy), start, modifiers));
    }

    // Held by the fixture so that the builder outlives the helper that created it; a second Build
    // in the same test replaces it.
    std::unique_ptr<WidgetBuilder> builder;
};

TEST_F (ZoomableComponentTest, ACommandDragZoomsAroundThePressAndNeverBelowTheElement)
{
    auto* zoomable = BuildZoomable();
    ASSERT_NE (zoomable, nullptr);
    auto* content = zoomable->GetAttachedComp();
    ASSERT_NE (content, nullptr);
    EXPECT_EQ (zoomable->GetViewport().getViewedComponent(), content);

    struct SCase
    {
        float dy;
        juce::ModifierKeys::Flags modifiers;
        // The bounds expected after this drag and all the drags before it, since the rows share
        // one component and their order matters. Widths run 400, 500, 625, because the second drag
        // multiplies the already enlarged child by 1.25 again.
        juce::Rectangle<int> after;
    };
    // 50 px on a 200 px element: 1.25 horizontally around x = 100; with Shift
    // vertically by 50 / child height + 1, re-centred; up far enough, the
    // element's own size stops it.
    const std::vector<SCase> cases{
        {50.0f, juce::ModifierKeys::commandModifier, {-25, 0, 500, 200}},
        {50.0f, juce::ModifierKeys::commandModifier, {-56, 0, 625, 200}},
        {50.0f, juce::ModifierKeys::Flags (juce::ModifierKeys::commandModifier | juce::ModifierKeys::shiftModifier), {-56, -25, 625, 250}},
        {-190.0f, juce::ModifierKeys::commandModifier, {-56, -25, 200, 250}},
        {-190.0f, juce::ModifierKeys::Flags (juce::ModifierKeys::commandModifier | juce::ModifierKeys::shiftModifier), {-56, 0, 200, 200}},
        // Without Command a drag does not zoom.
        {80.0f, juce::ModifierKeys::noModifiers, {-56, 0, 200, 200}},
    };
    for (const auto& c : cases)
    {
        // An upward drag gives a factor below 1: -190 on 200 px is 0.05, so 625 would become about
        // 31 and is held at the element's 200.
        DragStep (*zoomable, c.dy, c.modifiers);
        EXPECT_EQ (content->getWidth(), c.after.getWidth()) << c.dy;
        EXPECT_EQ (content->getHeight(), c.after.getHeight()) << c.dy;
        // The vertical zoom is centred in the element: a child 250 high in 200 sits at (200 - 250)
        // / 2 = -25, and returns to 0 once its height is 200 again.
        EXPECT_EQ (content->getY(), c.after.getY()) << c.dy;
        EXPECT_FALSE (zoomable->IsZoomDragging());
    }

    // A Command double-click resets to the element's size.
    zoomable->mouseDoubleClick (eventAt (*zoomable, {5.0f, 5.0f}, {5.0f, 5.0f}, juce::ModifierKeys::commandModifier, 2));
    EXPECT_EQ (content->getBounds(), juce::Rectangle<int> (0, 0, 200, 200));
}

TEST_F (ZoomableComponentTest, ZoomButtonsWorkEvenWithMouseZoomingOff)
{
    auto* zoomable = BuildZoomable ("zooming=\"0\"");
    ASSERT_NE (zoomable, nullptr);
    auto* content = zoomable->GetAttachedComp();
    click (*Find<Button> ("h_zoom_in"));
    // A click on h_zoom_in multiplies by 1.1, 400 to 440, and one on h_zoom_out by 0.9, 440 to
    // 396, so the two do not cancel out.
    EXPECT_EQ (content->getWidth(), 440);
    click (*Find<Button> ("h_zoom_out"));
    EXPECT_EQ (content->getWidth(), 396);
    // With mouse zooming on, this drag would scale by 1.25; here the width the buttons left must
    // stand.
    DragStep (*zoomable, 50.0f, juce::ModifierKeys::commandModifier);
    EXPECT_EQ (content->getWidth(), 396);
    // The double-click reset belongs to mouse zooming too.
    zoomable->mouseDoubleClick (eventAt (*zoomable, {5.0f, 5.0f}, {5.0f, 5.0f}, juce::ModifierKeys::commandModifier, 2));
    EXPECT_EQ (content->getWidth(), 396);
}

TEST_F (ZoomableComponentTest, ScrollingStaysWithinTheContent)
{
    auto* zoomable = BuildZoomable();
    ASSERT_NE (zoomable, nullptr);
    auto* content = zoomable->GetAttachedComp();
    struct SCase
    {
        int direction, delta, x, y;
    };
    // The rows build on each other. With a child of 400 in a view of 200, x may run from -200 to
    // 0, so the second -150 stops at -200 and not -300, and +500 stops at 0. Directions 0 and 3
    // leave the child in place.
    for (const auto& c : {SCase{1, -150, -150, 0}, SCase{1, -150, -200, 0}, SCase{1, 500, 0, 0}, SCase{0, -30, 0, 0},
                          SCase{3, -30, 0, 0}})
    {
        zoomable->Scroll (c.direction, c.delta);
        EXPECT_EQ (content->getPosition(), juce::Point<int> (c.x, c.y)) << c.direction << " " << c.delta;
    }
}

TEST_F (ZoomableComponentTest, WithoutAnAttachedChildNothingHappens)
{
    // The attached name matches no child, so the attached component is null and the calls below
    // must cope with that.
    builder = Build (R"(<zoomablecomponent title="Z" x="0" y="0" w="200" h="200" attached_comp="Missing"/>)");
    auto* zoomable = Find<ZoomableComponent> ("Z");
    ASSERT_NE (zoomable, nullptr);
    EXPECT_EQ (zoomable->GetAttachedComp(), nullptr);
    DragStep (*zoomable, 50.0f, juce::ModifierKeys::commandModifier);
    zoomable->Zoom (1, 2.0, {});
    zoomable->Scroll (1, 10);
    EXPECT_FALSE (zoomable->AutoScrollToSeePosition (0, 0, 10, 10));

    builder = Build (R"(<zoomablecomponent title="Z" x="0" y="0" w="200" h="200" stretch-width="maybe"/>)");
    // A word where stretch-width expects a number makes the whole build fail, which the fixture
    // reports through its flag.
    EXPECT_FALSE (built);
}

TEST_F (ZoomableComponentTest, StretchingKeepsTheRatioAndTheScrollBarKeepsItsShare)
{
    // A bar of 10 on an element 200 wide is a share of 5 %, so widths of 300 and 400 give bars of
    // 15 and 20. The width is reported even though the bar is not shown.
    auto* zoomable = BuildZoomable (R"(stretch-width="1" show-scrollbar="0" scrollbar-width="10")");
    ASSERT_NE (zoomable, nullptr);
    auto* content = zoomable->GetAttachedComp();
    struct SCase
    {
        int width, height;
        // A size kept in a point: x is the width and y the height.
        juce::Point<int> content;
        int scrollbar;
    };
    // The child's 2:1 ratio holds; a height within 2 px of the element's snaps to it.
    for (const auto& c : {SCase{300, 100, {300, 150}, 15}, SCase{301, 149, {301, 149}, 15}, SCase{400, 300, {400, 200}, 20}})
    {
        // Resizing alone must trigger the new layout. At 301 by 149 the ratio asks for a height of
        // about 150.5, which is within 2 px of 149 and snaps; at 300 by 100 the height of 150 is
        // too far off and stays.
        zoomable->setSize (c.width, c.height);
        EXPECT_EQ (juce::Point<int> (content->getWidth(), content->getHeight()), c.content) << c.width;
        EXPECT_EQ (zoomable->GetScrollbarWidth(), c.scrollbar) << c.width;
    }
}

} // namespace WidgetTests
} // namespace JuceQuorvelLib
} // namespace Quorvel
