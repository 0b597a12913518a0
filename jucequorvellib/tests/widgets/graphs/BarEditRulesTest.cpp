/*
 * Checks the arithmetic behind drawing a line across bars and scaling a row of bars, without
 * building a widget. Both rules hand their results to a callback as pairs of bar and value, and
 * the tests record these in a list, so the order of the writes and the bars left out are checked
 * as well as the values. Scaling also changes a working copy that the caller keeps between calls.
 */
#include "widgets/graphs/BarEditRules.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace
{
using Writes = std::vector<std::pair<int, float>>;

Writes line (int pressBar, float pressValue, int pointerBar, float pointerValue)
{
    Writes writes;
    // Recorded in the order of the calls, so a line written right to left would fail the
    // comparison.
    BarEditRules::Line (pressBar, pressValue, pointerBar, pointerValue, [&] (int bar, float value)
                        { writes.emplace_back (bar, value); });
    return writes;
}

TEST (BarEditRulesTest, ALineRunsFromTheLowerBarToTheHigherOnTheStraightLine)
{
    const struct
    {
        int pressBar;
        float pressValue;
        int pointerBar;
        float pointerValue;
        Writes expected;
    } cases[] = {
        {1, 0.0f, 3, 1.0f, {{1, 0.0f}, {2, 0.5f}, {3, 1.0f}}},
        // Dragged leftwards: still written left to right, each end keeping its own value.
        {3, 1.0f, 1, 0.0f, {{1, 0.0f}, {2, 0.5f}, {3, 1.0f}}},
        {0, 0.2f, 4, 0.6f, {{0, 0.2f}, {1, 0.3f}, {2, 0.4f}, {3, 0.5f}, {4, 0.6f}}},
        // On the pressed bar alone the pointer wins: the line restarts from where it is now.
        {2, 0.9f, 2, 0.1f, {{2, 0.1f}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::to_string (c.pressBar) + " -> " + std::to_string (c.pointerBar));
        const auto writes = line (c.pressBar, c.pressValue, c.pointerBar, c.pointerValue);
        // Stops the test on a length mismatch, because the loop below indexes both lists with the
        // same counter.
        ASSERT_EQ (writes.size(), c.expected.size());
        for (std::size_t i = 0; i < writes.size(); ++i)
        {
            EXPECT_EQ (writes[i].first, c.expected[i].first);
            EXPECT_NEAR (writes[i].second, c.expected[i].second, 1e-6f);
        }
    }
}

TEST (BarEditRulesTest, AScaleLeavesTheBaselineAndComesBackFromBeyondTheRange)
{
    std::vector<float> working{0.0f, 0.5f, 0.8f};
    Writes writes;
    const auto record = [&] (int bar, float value)
    { writes.emplace_back (bar, value); };

    // An amount of 0.5 multiplies the distance from the baseline by 1.5: 0.5 becomes 0.75 and 0.8
    // becomes 1.2.
    BarEditRules::Scale (working, 0.0f, 0.5f, record);
    EXPECT_EQ (writes, (Writes{{1, 0.75f}, {2, 1.0f}})) << "the baseline bar is not written; 1.2 is sent as 1";
    EXPECT_FLOAT_EQ (working[2], 1.2f);

    writes.clear();
    // The factor is now 2/3, which takes 1.2 back to 0.8. Had the working copy been clamped to 1,
    // the result would be about 0.67. Index 1 of the writes is bar 2, since bar 0 is skipped.
    BarEditRules::Scale (working, 0.0f, -1.0f / 3.0f, record);
    EXPECT_NEAR (writes[1].second, 0.8f, 1e-6f) << "the shape beyond the range is restored on the way back";
    EXPECT_EQ (working[0], 0.0f);
}

} // namespace
} // namespace JuceQuorvelLib
} // namespace Quorvel
