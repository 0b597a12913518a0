#include "AllocationProbe.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
std::atomic<bool> gWatching { false };
std::atomic<std::size_t> gLargest { 0 };

void* allocate(std::size_t size)
{
    if (gWatching.load(std::memory_order_relaxed))
    {
        auto seen = gLargest.load(std::memory_order_relaxed);
        while (size > seen && ! gLargest.compare_exchange_weak(seen, size, std::memory_order_relaxed))
        {
        }
    }
    if (void* memory = std::malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}
} // namespace

// The test program's allocations all pass through here; the array forms and
// the sized deletes fall back on these by default.
void* operator new(std::size_t size)
{
    return allocate(size);
}

void operator delete(void* memory) noexcept
{
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}

namespace Quorvel::zip::test
{
AllocationProbe::AllocationProbe()
{
    gLargest.store(0);
    gWatching.store(true);
}

AllocationProbe::~AllocationProbe()
{
    gWatching.store(false);
}

std::size_t AllocationProbe::largest() const
{
    return gLargest.load();
}

} // namespace Quorvel::zip::test
