/*
 * Tests the polling helpers with conditions that become true late, never, at the deadline or at
 * once. Counters in the lambdas show how often the condition and the step ran.
 */
#include "TestSupport/WaitUntil.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace std::chrono_literals;

namespace Quorvel
{
namespace TestSupport
{
TEST (WaitUntilTest, AnswersTrueOnceAnotherThreadMakesTheConditionHold)
{
    std::atomic<bool> done{false};
    std::thread worker ([&]
                        {
                            std::this_thread::sleep_for (20ms);
                            done = true; });
    EXPECT_TRUE (waitUntil ([&]
                            { return done.load(); }));
    // The worker must be joined before its std::thread is destroyed, or the program terminates;
    // EXPECT above lets a failed wait still get here.
    worker.join();
}

TEST (WaitUntilTest, AnswersFalseAtTheDeadlineWhenTheConditionNeverHolds)
{
    int checks = 0;
    EXPECT_FALSE (waitUntil ([&]
                             {
                                 ++checks;
                                 return false; },
                             20ms));
    EXPECT_GT (checks, 1);
}

TEST (WaitUntilTest, AConditionThatComesTrueAtTheDeadlineCounts)
{
    // The deadline has passed at the first check: only the final one sees it.
    int checks = 0;
    // With 0ms the first check sees 1 > 1, which is false, and the second sees 2 > 1, which is
    // true.
    EXPECT_TRUE (pollUntil ([&]
                            { return ++checks > 1; },
                            [] {}, 0ms));
}

TEST (WaitUntilTest, AConditionThatHoldsAlreadyRunsNoStep)
{
    int steps = 0;
    EXPECT_TRUE (pollUntil ([]
                            { return true; },
                            [&]
                            { ++steps; },
                            0ms));
    EXPECT_EQ (steps, 0);
}

} // namespace TestSupport
} // namespace Quorvel
