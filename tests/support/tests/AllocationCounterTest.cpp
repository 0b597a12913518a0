/*
 * Checks that an AllocationCounter counts the allocations and deallocations made while it exists
 * and remembers the largest request. Blocks are taken and released at known points around the
 * counter's lifetime, so the expected figures are exact.
 */
#include "TestSupport/AllocationCounter.h"

#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <vector>

namespace Quorvel::TestSupport
{
namespace
{
TEST (AllocationCounter, TracksTheLargestSingleAllocation)
{
    AllocationCounter counter;
    {
        std::vector<char> small (10);
        std::vector<char> large (5000);
        std::vector<char> middle (300);
        volatile std::size_t total = small.size() + large.size() + middle.size();
        (void) total;
    }
    // The inner block has ended, so the three vectors are already freed. The 300 bytes requested
    // after the 5000 must not replace the maximum.
    EXPECT_EQ (counter.allocations(), 3);
    EXPECT_EQ (counter.deallocations(), 3);
    EXPECT_EQ (counter.largest(), 5000u);
}

TEST (AllocationCounter, SeesEveryFormOfTheOperators)
{
    AllocationCounter counter;
    // Called directly: the compiler may drop a new-expression whose block nobody uses.
    ::operator delete (::operator new (8));
    ::operator delete[] (::operator new[] (16));
    ::operator delete (::operator new (64, std::align_val_t (64)), std::align_val_t (64));
    ::operator delete (::operator new (8, std::nothrow), std::nothrow);
    // One count per call, even where one form of the operator is built on another.
    EXPECT_EQ (counter.allocations(), 4);
    EXPECT_EQ (counter.deallocations(), 4);
}

TEST (AllocationCounter, CountsFromZeroAndStopsWhenGone)
{
    auto before = std::make_unique<int> (1);
    std::int64_t seen = -1;
    {
        AllocationCounter counter;
        seen = counter.allocations();
    }
    // Allocated between two counters, so fresh must still start at zero.
    auto after = std::make_unique<int> (2);
    EXPECT_EQ (seen, 0);

    AllocationCounter fresh;
    EXPECT_EQ (fresh.allocations(), 0);
    EXPECT_EQ (fresh.largest(), 0u);
}

} // namespace
} // namespace Quorvel::TestSupport
