#pragma once

#include <cstddef>
#include <cstdint>

namespace Quorvel
{
namespace TestSupport
{
/** Counts the heap allocations and frees made through operator new and delete
    on the calling thread while it lives, and the size of the largest single
    allocation among them. Every test executable replaces the global operators
    to feed it, so code in plug-in modules or engine libraries the test loads is
    seen too.

    Wrapped around an audio-thread call it proves the call allocates nothing:

        AllocationCounter counter;
        processBlock();
        EXPECT_EQ (counter.allocations(), 0);

    Only the constructing thread is counted, so a timer or worker thread does
    not blame the code under test. Counters nest: an inner counter's calls
    count for the outer one too. A counter must be destroyed on the thread that
    made it, innermost first.
*/
class AllocationCounter
{
public:
    /** Starts counting on this thread, from zero. */
    AllocationCounter() noexcept;

    /** Stops counting. */
    ~AllocationCounter();

    /** Allocations made on this thread since construction. */
    std::int64_t allocations() const noexcept { return mAllocations; }

    /** Frees of non-null blocks made on this thread since construction. */
    std::int64_t deallocations() const noexcept { return mDeallocations; }

    /** Size in bytes of the largest single allocation seen, 0 when none. */
    std::size_t largest() const noexcept { return mLargest; }

    /** Called by the replaced operators only. */
    static void noteAllocation (std::size_t size) noexcept;
    static void noteDeallocation() noexcept;

    AllocationCounter (const AllocationCounter&) = delete;
    AllocationCounter& operator= (const AllocationCounter&) = delete;

private:
    AllocationCounter* mOuter;
    std::int64_t mAllocations = 0;
    std::int64_t mDeallocations = 0;
    std::size_t mLargest = 0;
};

} // namespace TestSupport
} // namespace Quorvel
