#pragma once

#include <cstdint>

namespace Quorvel {
namespace TestHost {

/** Counts the allocations and frees made through operator new and delete on
    the calling thread while it lives, including those of code in loaded plug-in
    modules (the test executable's operators replace theirs).

    Meant to be wrapped around one process() call: a real-time path must show 0.
    Counters nest: an inner counter's calls count for the outer one too.
*/
class AllocationCounter
{
public:
    AllocationCounter();
    ~AllocationCounter();

    std::int64_t allocations() const { return allocationCount; }
    std::int64_t deallocations() const { return deallocationCount; }

    /** Called by the replaced operators; not for tests. */
    static void noteAllocation() noexcept;
    static void noteDeallocation() noexcept;

private:
    AllocationCounter* outer;
    std::int64_t allocationCount = 0;
    std::int64_t deallocationCount = 0;

    AllocationCounter (const AllocationCounter&) = delete;
    AllocationCounter& operator= (const AllocationCounter&) = delete;
};

} // namespace TestHost
} // namespace Quorvel
