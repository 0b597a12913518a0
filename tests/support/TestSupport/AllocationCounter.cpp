/*
 * Keeps a stack of live counters per thread, linked through mOuter. The replaced operators new and
 * delete report here, and each report walks the calling thread's whole stack; without a counter it
 * does nothing.
 */
#include "TestSupport/AllocationCounter.h"

namespace Quorvel
{
namespace TestSupport
{
namespace
{
// Constant-initialised, so reading it inside operator new never allocates.
thread_local AllocationCounter* tInnermost = nullptr;
} // namespace

AllocationCounter::AllocationCounter() noexcept
    : mOuter (tInnermost)
{
    tInnermost = this;
}

AllocationCounter::~AllocationCounter()
{
    // Destroying counters out of order would leave tInnermost pointing at a dead one.
    tInnermost = mOuter;
}

void AllocationCounter::noteAllocation (std::size_t size) noexcept
{
    for (auto* counter = tInnermost; counter != nullptr; counter = counter->mOuter)
    {
        ++counter->mAllocations;
        if (size > counter->mLargest)
            counter->mLargest = size;
    }
}

void AllocationCounter::noteDeallocation() noexcept
{
    for (auto* counter = tInnermost; counter != nullptr; counter = counter->mOuter)
        ++counter->mDeallocations;
}

} // namespace TestSupport
} // namespace Quorvel
