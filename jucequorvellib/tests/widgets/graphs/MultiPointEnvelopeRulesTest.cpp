/*
 * Checks the rules of an envelope with many points, apart from any widget: how many points are
 * active, how bends follow their segments when points come and go, and how a bend is turned into a
 * parameter value, a handle position and a curve. The active count is the number of segments in
 * use, so points 0 up to that count are active and the rest are parked. Inserting and removing
 * change the count and the tensions together, while the conversions are static and need no
 * instance.
 */
#include "widgets/graphs/MultiPointEnvelopeRules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace
{
using Rules = MultiPointEnvelopeRules;

// Reads segments beyond the active ones too, so the tests also see what is left in the unused
// slots.
std::vector<float> tensionsOf (const Rules& rules, std::size_t count)
{
    std::vector<float> tensions;
    for (std::size_t k = 0; k < count; ++k)
        tensions.push_back (rules.GetTension (k));
    return tensions;
}

TEST (MultiPointEnvelopeRulesTest, TheActiveCountStaysWithinThePointsAndTheSegments)
{
    struct SCase
    {
        std::size_t points, segments;
        // Signed and wide, so that a negative request can be passed as it is and be held at 0.
        long long asked;
        unsigned expected;
    };
    // The result is the smallest of the request, the segments and the points less one: asking for
    // 9 gives 4 with 5 points and 4 segments, and 2 with 2 segments.
    for (const auto& c : std::vector<SCase>{{5, 4, 2, 2}, {5, 4, 9, 4}, {5, 2, 9, 2}, {5, 4, -3, 0}, {2, 1, 1, 1}})
    {
        Rules rules (c.points, c.segments);
        rules.SetActiveCount (c.asked);
        EXPECT_EQ (rules.GetActiveCount(), c.expected) << c.points << " points, " << c.segments << " segments, asked "
                                                       << c.asked;
    }
}

TEST (MultiPointEnvelopeRulesTest, OnlyInnerActivePointsGoAndOnlyFreePointsCome)
{
    Rules rules (4, 3);
    // Points 0, 1 and 2 are now active and point 3 is parked, so there is one left to add.
    rules.SetActiveCount (2);
    EXPECT_TRUE (rules.CanAddPoint());
    EXPECT_FALSE (rules.CanRemovePoint (0)) << "the first point stays";
    EXPECT_TRUE (rules.CanRemovePoint (1));
    EXPECT_FALSE (rules.CanRemovePoint (2)) << "the last active point stays";
    rules.SetActiveCount (3);
    EXPECT_FALSE (rules.CanAddPoint()) << "no parked point is left";
}

TEST (MultiPointEnvelopeRulesTest, AnInsertedPointMovesTheBendsRightOfItOneSegmentAlong)
{
    // Active points at x 0, 100, 200; segments 0 and 1 bent 1 and 2.
    Rules rules (5, 4);
    rules.SetActiveCount (2);
    rules.SetTension (0, 1.0f);
    rules.SetTension (1, 2.0f);
    // Positions by point index before the insertion. The 1000 belongs to a parked point and lies
    // outside the active range.
    const std::vector<int> startX = {0, 100, 200, 1000};
    rules.InsertPoint (150, [&startX] (unsigned k)
                       { return startX[k]; });
    EXPECT_EQ (rules.GetActiveCount(), 3u);
    // Segment 1 (100 to 200) is split: its left part keeps the bend, its new right part is straight.
    EXPECT_EQ (tensionsOf (rules, 4), (std::vector<float>{1.0f, 2.0f, 0.0f, 0.0f}));

    // Now 50 splits segment 0: it keeps its bend of 1, a straight segment follows, and the 2 moves
    // from segment 1 to segment 2.
    rules.InsertPoint (50, [] (unsigned k)
                       { return std::vector<int>{0, 100, 150, 200}[k]; });
    EXPECT_EQ (tensionsOf (rules, 4), (std::vector<float>{1.0f, 0.0f, 2.0f, 0.0f}));
}

TEST (MultiPointEnvelopeRulesTest, ARemovedPointMovesTheBendsAfterItOneSegmentBack)
{
    Rules rules (5, 4);
    rules.SetActiveCount (4);
    for (std::size_t k = 0; k < 4; ++k)
        rules.SetTension (k, static_cast<float> (k + 1));
    // Of the bends 1, 2, 3, 4 the removed point takes along the 2 of the segment to its right; 3
    // and 4 move back one place. The last slot keeps its 4, but with three active segments it is
    // out of use.
    rules.RemovePoint (1);
    EXPECT_EQ (rules.GetActiveCount(), 3u);
    EXPECT_EQ (tensionsOf (rules, 4), (std::vector<float>{1.0f, 3.0f, 4.0f, 4.0f}));
}

TEST (MultiPointEnvelopeRulesTest, ABendTravelsAsANormalisedValueAndComesBack)
{
    // The scale runs backwards: the lowest tension travels as 1, the highest as 0 and a straight
    // segment as 0.5.
    EXPECT_FLOAT_EQ (Rules::BendValueOf (Rules::kMinTension, 10.0f), 1.0f);
    EXPECT_FLOAT_EQ (Rules::BendValueOf (Rules::kMaxTension, 10.0f), 0.0f);
    EXPECT_FLOAT_EQ (Rules::BendValueOf (1.0f, 0.0f), 0.5f) << "an empty bend range sends no bend";
    // NaN passes through ordinary comparisons unnoticed, so it is tested by itself; it must give a
    // straight segment.
    EXPECT_FLOAT_EQ (Rules::TensionOf (std::numeric_limits<float>::quiet_NaN()), 0.0f);
    EXPECT_FLOAT_EQ (Rules::TensionOf (7.0f), Rules::kMinTension) << "a value beyond the range is clamped";
    for (const float tension : {Rules::kMinTension, 3.0f, 0.0f, -5.5f, Rules::kMaxTension})
        EXPECT_NEAR (Rules::TensionOf (Rules::BendValueOf (tension, 10.0f)), tension, 1e-4f) << tension;
}

TEST (MultiPointEnvelopeRulesTest, TheHandleSitsWhereItsTensionBendsTheCurve)
{
    // The 17 is the distance from the handle's top to its centre: the middle of 0 to 100 is 50,
    // and 50 - 17 = 33.
    EXPECT_EQ (Rules::HandleTop (0, 100, 0.0f, 17), 33) << "a straight segment has its handle halfway";
    for (const float tension : {-6.0f, -1.0f, 2.5f, 6.0f})
    {
        // A tall segment, so that the handle's whole pixels hardly move its tension.
        const int top = Rules::HandleTop (0, 20000, tension, 17);
        // HandleTop gives the top edge while TensionOfHandle expects the centre, so the 17 is
        // added back.
        EXPECT_NEAR (Rules::TensionOfHandle (top + 17, 0, 20000), tension, 0.01f) << tension;
    }
    // Within 1 % of either end the handle is held at the limits.
    EXPECT_NEAR (Rules::TensionOfHandle (0, 0, 200), Rules::kMinTension, 1e-3f);
    // At the very end no finite bend would fit the position, so the limit is returned.
    EXPECT_NEAR (Rules::TensionOfHandle (200, 0, 200), Rules::kMaxTension, 1e-3f);
}

TEST (MultiPointEnvelopeRulesTest, TheCurveJoinsItsPointsAndBendsBetweenThem)
{
    for (const float tension : {-3.0f, 0.0f, 4.0f})
    {
        // The arguments are x, then the left point (10, 5), the right point (30, 45) and the
        // tension. Whatever the bend, the curve must pass through both points, or neighbouring
        // segments would not meet.
        EXPECT_NEAR (Rules::CurveY (10.0f, 10.0f, 5.0f, 30.0f, 45.0f, tension), 5.0f, 1e-4f) << tension;
        EXPECT_NEAR (Rules::CurveY (30.0f, 10.0f, 5.0f, 30.0f, 45.0f, tension), 45.0f, 1e-3f) << tension;
    }
    // x = 20 is halfway, so a straight segment gives (5 + 45) / 2 = 25, the mark the two bent
    // curves below are measured against.
    EXPECT_FLOAT_EQ (Rules::CurveY (20.0f, 10.0f, 5.0f, 30.0f, 45.0f, 0.0f), 25.0f);
    EXPECT_LT (Rules::CurveY (20.0f, 10.0f, 5.0f, 30.0f, 45.0f, 4.0f), 25.0f) << "a positive tension lags";
    EXPECT_GT (Rules::CurveY (20.0f, 10.0f, 5.0f, 30.0f, 45.0f, -4.0f), 25.0f);
}

} // namespace
} // namespace JuceQuorvelLib
} // namespace Quorvel
