// The patch-cable simulation: one node's forces, a cable's stepping, layout,
// dragging and hover fade, and the painter's shades, change test and hit test.

#include "Cables/Cable.h"
#include "Cables/CableNode.h"
#include "Cables/CableStyle.h"
#include "Cables/Physics.h"

#include "UiSupport/JuceGui.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Quorvel::JuceQuorvelLib;

namespace
{
/** A node between two neighbours; the neighbours are not mobile. */
struct Chain
{
    // Links the middle node to its neighbours by address. The pointers refer to members of this
    // object, so a Chain must stay where it was built and not be copied. The neighbours get no
    // links of their own; the tests step the middle node alone.
    Chain (double px, double py, double x, double y, double nx, double ny, double mass)
        : prec (px, py, 0.0, mass, nullptr)
        , node (x, y, 0.0, mass, nullptr)
        , next (nx, ny, 0.0, mass, nullptr)
    {
        node.setPrec (&prec);
        node.setNext (&next);
        prec.setMobile (false);
        next.setMobile (false);
    }
    CableNode prec, node, next;
};

Physics withoutGravity()
{
    // Returned by value with the other settings at their defaults, so a test can change its own
    // copy freely.
    Physics physics;
    physics.gravity = 0.0;
    return physics;
}
} // namespace

TEST (CableNodeTest, GravityAcceleratesEveryMassAlikeAndAMassOfZeroNeverMoves)
{
    const Physics physics;
    for (const double mass : {0.01, 1.0, 7.5})
    {
        // Neighbours on the node: no spring force and no finger radius.
        Chain chain (0, 0, 0, 0, 0, 0, mass);
        chain.node.moveA (physics);
        // One moveA adds time step times gravity, 0.01 * 500 = 5, whatever the mass is. Gravity
        // thus acts as an acceleration and is not divided by the mass.
        EXPECT_NEAR (chain.node.getVY(), 0.01 * 500.0, 1e-9) << mass;
        EXPECT_DOUBLE_EQ (chain.node.getVX(), 0.0);
    }
    for (const double mass : {0.0, 1e-26})
    {
        // The neighbour 30 pixels away would pull a normal node. A mass of 1e-26 is treated like
        // 0: its inverse is set to exactly 0 and not to 1e26, so no force can give the node any
        // speed.
        Chain chain (0, 0, 0, 0, 30, 0, mass);
        EXPECT_EQ (chain.node.getInverseMass(), 0.0);
        chain.node.moveA (physics);
        EXPECT_EQ (chain.node.getVY(), 0.0) << mass;
        EXPECT_EQ (chain.node.getVX(), 0.0) << mass;
    }
}

TEST (CableNodeTest, ALinkPullsInProportionToItsLengthAndDampingOrTensionChangeNothing)
{
    for (const double length : {1.0, 4.0, 10.0})
    {
        Physics physics = withoutGravity();
        physics.fingerActive = false;
        Chain chain (0, 0, 0, 0, length, 0, 0.01);
        chain.node.moveA (physics);
        // The previous neighbour lies on the node and adds nothing, so the next one pulls alone. A
        // length of 4 gives 1500 * 4 * 0.01 = 60. There is no rest length: even a link of 1 pixel
        // pulls, with 15.
        EXPECT_NEAR (chain.node.getVX(), 1500.0 * length * 0.01, 1e-9) << length;

        physics.springDamping = 99.0;
        physics.cableTension = 42.0;
        // A fresh chain is needed, since the first one already has speed from its step.
        Chain same (0, 0, 0, 0, length, 0, 0.01);
        same.node.moveA (physics);
        EXPECT_DOUBLE_EQ (same.node.getVX(), chain.node.getVX());
    }
}

TEST (CableNodeTest, TheFingerPushesWithinItsRadiusOnly)
{
    // Neighbours 1 pixel either side along x: R = 20 * sqrt(2).
    const double radius = 20.0 * std::sqrt (2.0);
    struct Case
    {
        const char* what;
        double fingerX;
        bool active;
        double expectedVX;
    };
    // Comes to 25. The finger is to the left in that case and the expected speed is positive, so
    // the push points away from the finger.
    const double half = 0.01 * 100.0 * 50.0 / 2.0; // dt * 1/m * strength / 2
    const Case cases[] = {
        {"at half the radius the push is half the strength", -radius / 2.0, true, half},
        {"on the node: no direction, no push", 0.0, true, 0.0},
        {"at the radius: nothing", -radius, true, 0.0},
        {"beyond the radius: nothing", -radius - 5.0, true, 0.0},
        {"finger off", -radius / 2.0, false, 0.0},
    };
    for (const auto& c : cases)
    {
        Physics physics = withoutGravity();
        physics.fingerActive = c.active;
        physics.fingerX = c.fingerX;
        physics.fingerY = 0.0;
        // Symmetric neighbours: their spring forces cancel.
        Chain chain (-1, 0, 0, 0, 1, 0, 0.01);
        chain.node.moveA (physics);
        EXPECT_NEAR (chain.node.getVX(), c.expectedVX, 1e-9) << c.what;
        EXPECT_NEAR (chain.node.getVY(), 0.0, 1e-12) << c.what;
    }

    // Coinciding neighbours make a radius of 0.
    Physics physics = withoutGravity();
    // The finger is one pixel away, close enough for any ordinary radius, so the zero radius alone
    // explains why there is no push.
    physics.fingerX = -1.0;
    physics.fingerY = 0.0;
    Chain chain (0, 0, 0, 0, 0, 0, 0.01);
    chain.node.moveA (physics);
    EXPECT_EQ (chain.node.getVX(), 0.0);
}

TEST (CableNodeTest, APinnedNodeStaysWhereItWasPut)
{
    const Physics physics;
    Chain chain (0, 0, 5, 5, 100, 100, 0.01);
    // Gravity and two unequal links, to 0,0 and to 100,100, act on the node, so it would drift if
    // it were mobile. constrainedMove places it regardless of the pin, and the steps must then
    // leave it exactly there.
    chain.node.setMobile (false);
    chain.node.constrainedMove (12.0, 34.0);
    for (int i = 0; i < 50; ++i)
    {
        chain.node.moveA (physics);
        chain.node.moveB (physics);
    }
    EXPECT_EQ (chain.node.getX(), 12.0);
    EXPECT_EQ (chain.node.getY(), 34.0);
}

TEST (CableNodeTest, NormaliseGivesAUnitVectorOrZeroForATinyOne)
{
    vect out;
    // A 3-4-5 triangle: the length is 5, so the parts are 0.6 and 0.8.
    CableNode::normalise ({3.0, 4.0, 0.0}, out);
    EXPECT_DOUBLE_EQ (out.x, 0.6);
    EXPECT_DOUBLE_EQ (out.y, 0.8);
    // A length of 5e-5 counts as no direction, which gives zero instead of a unit vector along x.
    // This keeps nearly coinciding points from producing a full-strength force.
    CableNode::normalise ({5e-5, 0.0, 0.0}, out);
    EXPECT_EQ (out.x, 0.0);
    EXPECT_EQ (out.y, 0.0);
}

namespace
{
/** The number of steps an idle call ran, read from the tension, which moves by 0.1 % of its distance per step. */
int stepsBetween (double before, double after, double target)
{
    // After n steps 0.999 to the power n of the distance is left, so the ratio of the logarithms
    // gives n. A distance that shrinks from 1 to 0.998001 means 2 steps. Rounding absorbs
    // floating-point error. The start must differ from the target, or the division is by zero.
    return static_cast<int> (std::lround (std::log ((target - after) / (target - before)) / std::log (0.999)));
}
} // namespace

TEST (CableTest, EachIdleRunsOneStepPerTenMillisecondsBetweenOneAndAHundred)
{
    Quorvel::TestSupport::EnsureJuceGui();
    const Physics physics;
    Cable cable ("c", 0, 0, 100, 0, physics);
    EXPECT_DOUBLE_EQ (cable.GetTension(), 0.9);

    struct Case
    {
        int gap;
        int steps;
    };
    // The first call after construction counts from time 0.
    const Case cases[] = {{100000, 100}, {25, 2}, {5, 1}, {3000, 100}, {-40, 1}, {19, 1}, {10, 1}, {999, 99}};
    // The gaps are added up, since idle takes a time and not a duration. A gap of 25 is cut down
    // to 2 steps and 999 to 99; 5 would give none and is raised to 1, as is the step back by 40;
    // 3000 would give 300 and is capped at 100.
    std::int32_t now = 0;
    for (const auto& c : cases)
    {
        const double before = cable.GetTension();
        now += c.gap;
        cable.idle (now);
        EXPECT_EQ (stepsBetween (before, cable.GetTension(), physics.cableTension), c.steps) << c.gap;
    }
}

TEST (CableTest, ASaggingCableSettlesBelowItsEndsAndTheEndsStay)
{
    Quorvel::TestSupport::EnsureJuceGui();
    Physics physics;
    // With the finger off nothing pushes the cable sideways, which the symmetry check at the end
    // depends on.
    physics.fingerActive = false;
    Cable cable ("c", 20, 50, 220, 50, physics);
    const auto& nodes = cable.GetNodes();
    ASSERT_EQ (nodes.size(), 40u);
    for (std::size_t i = 0; i < nodes.size(); ++i)
        EXPECT_NEAR (nodes[i].getY(), 50.0, 1e-9) << "laid out straight";

    std::int32_t now = 1000;
    // Each call is a second after the last and so reaches the cap of 100 steps; 200 calls make
    // 20000 steps, enough for the swing to die out.
    for (int call = 0; call < 200; ++call)
        cable.idle (now += 1000);
    const double middle = nodes[19].getY();
    EXPECT_GT (middle, 60.0) << "it hangs";
    EXPECT_EQ (nodes.front().getX(), 20.0);
    EXPECT_EQ (nodes.front().getY(), 50.0);
    EXPECT_EQ (nodes.back().getX(), 220.0);
    EXPECT_EQ (nodes.back().getY(), 50.0);
    // Settled: a further second moves nothing visibly, and the shape is symmetric.
    cable.idle (now += 1000);
    EXPECT_NEAR (nodes[19].getY(), middle, 0.01);
    double fastest = 0.0;
    for (const auto& node : nodes)
        fastest = std::max (fastest, std::hypot (node.getVX(), node.getVY()));
    EXPECT_LT (fastest, 0.01);
    // Nodes 10 and 29 mirror each other in a cable of 40, as 10 + 29 = 39, the last index.
    EXPECT_NEAR (nodes[10].getY(), nodes[29].getY(), 0.01);
}

TEST (CableTest, BothEndsOnOnePointLetTheInnerNodesFall)
{
    Quorvel::TestSupport::EnsureJuceGui();
    const Physics physics;
    // A cable without length has no direction to lay its nodes along, so all of them start on the
    // one point. Gravity must still carry the inner nodes away over the 10 steps that follow.
    Cable cable ("c", 30, 30, 30, 30, physics);
    for (const auto& node : cable.GetNodes())
    {
        EXPECT_EQ (node.getX(), 30.0);
        EXPECT_EQ (node.getY(), 30.0);
    }
    cable.idle (100);
    EXPECT_GT (cable.GetNodes()[20].getY(), 30.0);
    EXPECT_EQ (cable.GetNodes().front().getY(), 30.0);
    EXPECT_EQ (cable.GetNodes().back().getY(), 30.0);
}

TEST (CableTest, DraggingTheEndShiftsTheInnerNodesInProportionAndKeepsTheirSwing)
{
    Quorvel::TestSupport::EnsureJuceGui();
    const Physics physics;
    // 40 nodes have 39 links, so 78 pixels put the nodes 2 apart.
    Cable cable ("c", 0, 0, 78, 0, physics);
    cable.idle (50); // some swing
    // A copy on purpose: GetNodes gives a reference to the live nodes, which would show the new
    // positions after the drag.
    const auto before = cable.GetNodes();
    cable.setEndPos (117, 39);
    const auto& after = cable.GetNodes();
    EXPECT_EQ (after.front().getX(), before.front().getX());
    EXPECT_EQ (after.front().getY(), before.front().getY());
    EXPECT_EQ (after.back().getX(), 117.0);
    EXPECT_EQ (after.back().getY(), 39.0);
    for (const std::size_t i : {1u, 13u, 38u})
    {
        // The end moves by 39 in x and in y, and node i takes i/39 of that, so node 13 shifts by
        // 13 pixels and node 38 by 38. The speeds are left alone, so a drag does not stop the
        // swing.
        EXPECT_NEAR (after[i].getX() - before[i].getX(), static_cast<double> (i) * 39.0 / 39.0, 1e-9) << i;
        EXPECT_NEAR (after[i].getY() - before[i].getY(), static_cast<double> (i) * 39.0 / 39.0, 1e-9) << i;
        EXPECT_EQ (after[i].getVY(), before[i].getVY()) << i;
    }
}

TEST (CableTest, ARestingPointerFadesTheCableAfterThreeHundredMillisecondsDownToAFifth)
{
    Quorvel::TestSupport::EnsureJuceGui();
    // Without gravity the cable stays on the line y = 100, so the pointer placed there later is on
    // it for the whole test. The cable reads this object at each idle, so it must outlive the
    // cable, and changes to it take effect at the next call.
    Physics physics = withoutGravity();
    physics.fingerActive = false;
    physics.fingerX = -500.0;
    physics.fingerY = -500.0;
    Cable cable ("c", 0, 100, 390, 100, physics);
    EXPECT_FLOAT_EQ (cable.GetStyle().GetOpacity(), 1.0f);

    cable.idle (1000); // pointer away
    EXPECT_FLOAT_EQ (cable.GetStyle().GetOpacity(), 0.8f);

    physics.fingerX = 200.0;
    physics.fingerY = 100.0;
    // The rest is counted from the last call that saw the pointer away, at 1000. At 1300 exactly
    // 300 ms have passed, which is not yet enough; at 1301 the first tenth goes.
    for (const int at : {1100, 1200, 1300})
    {
        cable.idle (at);
        EXPECT_FLOAT_EQ (cable.GetStyle().GetOpacity(), 0.8f) << at;
    }
    cable.idle (1301);
    EXPECT_FLOAT_EQ (cable.GetStyle().GetOpacity(), 0.7f);
    // Sixteen calls, although five take the opacity from 0.7 to 0.2, so the further ones show that
    // it stops there.
    for (int at = 1400; at < 3000; at += 100)
        cable.idle (at);
    EXPECT_FLOAT_EQ (cable.GetStyle().GetOpacity(), 0.2f);

    // Near an end counts as away: back up by a tenth per call, to 0.8.
    physics.fingerX = 5.0;
    cable.idle (3100);
    EXPECT_NEAR (cable.GetStyle().GetOpacity(), 0.3f, 1e-6f);
    for (int at = 3200; at < 4500; at += 100)
        cable.idle (at);
    EXPECT_FLOAT_EQ (cable.GetStyle().GetOpacity(), 0.8f);

    // While dragged, or with the finger active, the fade does not run.
    physics.fingerX = 200.0;
    // The pointer is back on the cable, and both calls come more than 300 ms after the last one
    // that saw it away. Without the drag the opacity would fall below 0.8.
    cable.SetDragging (true);
    cable.idle (5000);
    cable.idle (5400);
    EXPECT_FLOAT_EQ (cable.GetStyle().GetOpacity(), 0.8f);
}

TEST (CableStyleTest, TheShadeTableRunsFromHalfToDoubleBrightnessAndKeepsTheColoursAlpha)
{
    Quorvel::TestSupport::EnsureJuceGui();
    CableStyle style ("s", 5, 40);
    EXPECT_EQ (style.GetShade (0), juce::Colour()) << "transparent black before any colour";
    const auto colour = juce::Colour (0xff3070c0);
    style.setColor (colour);
    const auto dark = colour.withMultipliedBrightness (0.5f);
    const auto bright = colour.withMultipliedBrightness (2.0f).withMultipliedSaturation (0.5f);
    // The dark end takes the alpha of the bright end, so the whole table shares one alpha. For an
    // opaque colour this changes nothing.
    EXPECT_EQ (style.GetShade (0).getARGB(), dark.withAlpha (bright.getAlpha()).getARGB());
    EXPECT_EQ (style.GetShade (255).getARGB(), bright.getARGB());
    EXPECT_GT (style.GetShade (170).getBrightness(), style.GetShade (0).getBrightness());

    style.setColor (juce::Colours::transparentBlack);
    EXPECT_EQ (style.GetShade (128).getAlpha(), 0);

    // Position 0 gives the second colour and 255 the first. The alpha is that of the second colour
    // at both ends, so the opaque black comes out as 0x80000000.
    EXPECT_EQ (CableStyle::GetGradientCColor (juce::Colour (0xff000000), juce::Colour (0x80ffffff), 0).getARGB(), 0x80ffffffu);
    EXPECT_EQ (CableStyle::GetGradientCColor (juce::Colour (0xff000000), juce::Colour (0x80ffffff), 255).getARGB(), 0x80000000u);
}

TEST (CableStyleTest, OverTellsPointsWithinFourPixelsOfASegment)
{
    struct Case
    {
        double px, py, x1, y1, x2, y2;
        bool on;
    };
    // The limit is strict: 3 pixels away is on the line, exactly 4 is not. Beyond an end the
    // distance to that end counts, so -3 is on and -5 is off. For 10,11 the distance to the
    // diagonal is about 0.7. A segment of no length acts as a point: 2,2 is about 2.8 away and is
    // on.
    const Case cases[] = {
        {5, 3, 0, 0, 10, 0, true},
        {5, 4, 0, 0, 10, 0, false},
        {-3, 0, 0, 0, 10, 0, true},
        {-5, 0, 0, 0, 10, 0, false},
        {3, 5, 0, 0, 0, 10, true},
        {0, 15, 0, 0, 0, 10, false},
        {2, 2, 0, 0, 0, 0, true},
        {4, 0, 0, 0, 0, 0, false},
        {10, 11, 0, 0, 20, 20, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ (CableStyle::over (c.px, c.py, c.x1, c.y1, c.x2, c.y2), c.on)
            << c.px << "," << c.py << " on " << c.x1 << "," << c.y1 << "-" << c.x2 << "," << c.y2;
}

TEST (CableStyleTest, AnUpdateFramesTheNodesAndOnlyRealMovementCountsAsAChange)
{
    Quorvel::TestSupport::EnsureJuceGui();
    const Physics physics;
    Cable cable ("c", 40, 30, 140, 80, physics);
    auto& style = cable.GetStyle();
    // A style that has not yet been given any nodes reports a change, so that the first update
    // takes place.
    EXPECT_TRUE (style.hasChanged (cable.GetNodes()));
    style.updateView (cable.GetNodes());
    // The frame adds 10 pixels on each side: 40 - 10 and 30 - 10 for the corner, 100 + 20 and 50 +
    // 20 for the size.
    EXPECT_EQ (style.getBounds(), juce::Rectangle<int> (30, 20, 120, 70));
    EXPECT_FALSE (style.hasChanged (cable.GetNodes()));

    // One node a pixel off is jitter; the whole cable a few pixels off is not.
    cable.setStartPos (41, 31);
    EXPECT_FALSE (style.hasChanged (cable.GetNodes()));
    // Lays all the nodes again 4 pixels lower. The comparison is with the last updateView, not
    // with the last hasChanged call.
    cable.Init (40, 34, 140, 84);
    EXPECT_TRUE (style.hasChanged (cable.GetNodes()));
}

TEST (CableStyleTest, PassesFollowTheWidthAndNothingIsPaintedWithoutOne)
{
    Quorvel::TestSupport::EnsureJuceGui();
    const Physics physics;
    struct Case
    {
        int width;
        bool painted;
        /** Only the first, half-opaque pass is drawn. */
        bool halfOpaqueOnly;
    };
    const Case cases[] = {{0, false, false}, {-3, false, false}, {1, true, true}, {2, true, true}, {5, true, false}};
    for (const auto& c : cases)
    {
        Cable cable ("c", 10, 20, 90, 20, physics);
        auto& style = cable.GetStyle();
        style.setColor (juce::Colours::orange);
        style.SetWidth (c.width);
        // Has to come before the image is made, because it sets the bounds that the image takes
        // its size from.
        style.updateView (cable.GetNodes());
        // The image starts out cleared, so any alpha found afterwards was painted by the cable.
        juce::Image image (juce::Image::ARGB, style.getWidth(), style.getHeight(), true);
        {
            juce::Graphics g (image);
            style.cpaint (g);
        }
        int strongest = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                strongest = std::max (strongest, static_cast<int> (image.getPixelAt (x, y).getAlpha()));
        EXPECT_EQ (strongest > 0, c.painted) << c.width;
        if (c.painted && c.halfOpaqueOnly)
        {
            // Half of 255 is about 127, and 130 leaves a little room for rounding. A second pass
            // on top would go above it.
            EXPECT_LE (strongest, 130) << c.width;
        }
        if (c.painted && ! c.halfOpaqueOnly)
        {
            EXPECT_GE (strongest, 250) << c.width;
        }
    }
}
