// The grab handle: where it tells its owner the pointer is, and how it draws
// itself with and without hover, fill and ring.

#include "EnvelopeTestSupport.h"

#include "widgets/graphs/DraggablePoint.h"

#include <gtest/gtest.h>

using namespace Quorvel;
using namespace Quorvel::JuceQuorvelLib;
using namespace Quorvel::JuceQuorvelLib::EnvelopeTesting;

namespace
{
/** An owner component that writes down every call, as "kind index x y". */
class RecordingOwner : public DeclarativeUI::SmartComponent
    , public DraggablePoint::Owner
{
public:
    RecordingOwner()
        : SmartComponent ("Owner")
    {
    }
    void HandleMouseDrag (DraggablePoint*, int index, juce::Point<int> p) override { record ("drag", index, p); }
    void HandleMouseUp (DraggablePoint*, int index, juce::Point<int> p) override { record ("up", index, p); }
    void HandleMouseDown (DraggablePoint*, int index, juce::Point<int> p, const juce::MouseEvent&) override
    {
        record ("down", index, p);
    }
    // This call carries no position, so an empty point is recorded and shows up as "0 0".
    void HandleDoubleClick (DraggablePoint*, int index, const juce::MouseEvent&) override { record ("double", index, {}); }

    std::vector<std::string> calls;

private:
    // Puts a call into one string, such as "drag 3 130 60" for handle 3 at (130, 60), so that
    // kind, index and place are compared together.
    void record (const char* kind, int index, juce::Point<int> p)
    {
        calls.push_back (std::string (kind) + " " + std::to_string (index) + " " + std::to_string (p.x) + " "
                         + std::to_string (p.y));
    }
};

// Brings up the JUCE GUI before a test creates its components.
class DraggablePointTest : public ::testing::Test
{
protected:
    void SetUp() override { TestSupport::EnsureJuceGui(); }
};
} // namespace

TEST_F (DraggablePointTest, KeepsItsCentreAsFractionsOfASizedOwnerOnly)
{
    RecordingOwner unsized;
    // The point given is the centre, so the corner lies half the size of 26 back: 40 - 13 = 27 and
    // 20 - 13 = 7. The owner has no width or height here to divide by.
    DraggablePoint early ("Point 0", &unsized, 0, {40, 20}, 26);
    EXPECT_EQ (early.getBounds(), juce::Rectangle<int> (27, 7, 26, 26));
    EXPECT_EQ (early.GetRelativeX(), 1.0f) << "no size yet: the fractions stay at their start";
    EXPECT_EQ (early.GetRelativeY(), 1.0f);

    RecordingOwner owner;
    owner.setSize (200, 100);
    DraggablePoint point ("Point 1", &owner, 1, {50, 25}, 26);
    // 50 / 200 and 25 / 100 are both 0.25.
    EXPECT_FLOAT_EQ (point.GetRelativeX(), 0.25f);
    EXPECT_FLOAT_EQ (point.GetRelativeY(), 0.25f);
    EXPECT_EQ (point.GetCenterPosition(), juce::Point<int> (50, 25));

    // Moving the handle must also renew its fractions, to 100 / 200 = 0.5 and 80 / 100 = 0.8. In
    // the doubled owner these give (200, 160); the old 0.25 would have given (100, 50).
    point.SetCenteredPosition (100, 80);
    owner.setSize (400, 200);
    point.UpdateToRelCoords();
    EXPECT_EQ (point.GetCenterPosition(), juce::Point<int> (200, 160)) << "follows the owner's resize";
}

TEST_F (DraggablePointTest, ReportsItsCentrePlusThePointersOffsetLimitedToTheOwner)
{
    RecordingOwner owner;
    owner.setSize (200, 100);
    DraggablePoint point ("Point 3", &owner, 3, {100, 50}, 26);
    owner.addAndMakeVisible (point);

    struct Case
    {
        juce::Point<float> pointer;
        std::string reported;
    };
    // Pressed at the handle's corner (2, 2), not its centre (13, 13).
    const juce::Point<float> press (2.0f, 2.0f);
    // The reported point is the centre plus the pointer's distance from the press. For the first
    // case that is 100 + (32 - 2) = 130 and 50 + (12 - 2) = 60; for the second 100 + 498 is cut to
    // the width of 200.
    const Case cases[] = {
        {{32.0f, 12.0f}, "drag 3 130 60"}, // follows the offset exactly
        {{500.0f, 2.0f}, "drag 3 200 50"}, // past the right edge: the owner's width
        {{2.0f, 500.0f}, "drag 3 100 100"}, // past the bottom: the owner's height
        {{-300.0f, -300.0f}, "drag 3 0 0"}, // past the left and top: 0
    };
    point.mouseDown (MouseAt (point, press, press));
    ASSERT_EQ (owner.calls.size(), 1u);
    EXPECT_EQ (owner.calls[0], "down 3 100 50") << "the centre, not where the mouse went down";
    for (const auto& c : cases)
    {
        // The drags build on one press without a release between them. As the handle stays at
        // (100, 50), each result depends on its own pointer position and not on the case before.
        point.mouseDrag (MouseAt (point, c.pointer, press));
        EXPECT_EQ (owner.calls.back(), c.reported) << c.pointer.toString();
    }
    // The handle itself never moves: the release reports where the owner left it.
    point.SetCenteredPosition (120, 40);
    // Released at the point of the press, so the offset is 0 and the report is the new centre.
    point.mouseUp (MouseAt (point, press, press, 0));
    EXPECT_EQ (owner.calls.back(), "up 3 120 40");
    point.mouseDoubleClick (MouseAt (point, press, press));
    EXPECT_EQ (owner.calls.back(), "double 3 0 0");
}

TEST_F (DraggablePointTest, DrawsItsShapeWithFillRingAndHoverRules)
{
    RecordingOwner owner;
    owner.setSize (100, 100);
    DraggablePoint point ("Point 0", &owner, 0, {50, 50}, 26);
    owner.addAndMakeVisible (point);
    // An opaque colour makes the alpha read back equal to the opacity drawn: 255 when filled,
    // about 0.3 * 255 = 76.5 when not.
    point.SetColor (juce::Colours::red);

    // Renders afresh at each call, so a check sees the settings made just before it.
    const auto alphaAt = [&point] (int x, int y)
    { return Render (point).getPixelAt (x, y).getAlpha(); };
    // Shape inset 7.8, size 10.4: the centre is interior, (3, 13) the ring's place.
    EXPECT_NEAR (alphaAt (13, 13), 77, 3) << "without fill the interior is 30 % of the colour";
    point.SetFill (true);
    EXPECT_EQ (alphaAt (13, 13), 255);
    EXPECT_EQ (alphaAt (3, 13), 0) << "no ring unless asked";
    point.SetCircleAround (true);
    EXPECT_GT (alphaAt (3, 13), 0);
    // The ring stays switched on, so its absence below is due to the shape alone.
    point.mShape = DraggablePoint::Square;
    EXPECT_EQ (alphaAt (3, 13), 0) << "a square has no ring";
    // The square begins at 7.8, so pixel 8 is inside it. A circle of radius 5.2 round (13, 13)
    // would not reach there, as the corner is more than 6 away.
    EXPECT_EQ (alphaAt (8, 8), 255) << "the square fills its corner, where a circle would not";

    // Fill is still on, so the alpha of 0 that follows comes from the hover rule.
    point.ShowOnlyOnMouseHover (true);
    EXPECT_FALSE (point.IsDrawn());
    EXPECT_EQ (alphaAt (13, 13), 0) << "hover-only: invisible while the mouse is elsewhere";
    // (1, 1) lies outside the drawn shape as well, so the grab area is the component's full
    // bounds.
    EXPECT_TRUE (point.hitTest (1, 1)) << "but still grabbable, over its whole square";
    point.mouseDown (MouseAt (point, {13.0f, 13.0f}, {13.0f, 13.0f}));
    EXPECT_TRUE (point.IsDrawn()) << "drawn while dragged";
    point.mouseUp (MouseAt (point, {13.0f, 13.0f}, {13.0f, 13.0f}, 0));
    EXPECT_FALSE (point.IsDrawn());
}
