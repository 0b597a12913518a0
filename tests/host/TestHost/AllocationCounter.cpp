/*
 * Replaces the global new and delete operators so that a test can count the allocations of a
 * stretch of code. The operators pass through a few helpers that report to the counters and then
 * call the C allocator. Live counters form a chain per thread, from the innermost outwards, and an
 * event is added to every counter in that chain. With no counter alive on the thread, memory is
 * handled as usual and nothing is counted.
 */
#include "TestHost/AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace Quorvel {
namespace TestHost {

namespace {

// Per thread, so the audio path under test is not blamed for a timer thread's work.
thread_local AllocationCounter* innermost = nullptr;

} // namespace

// Remembers the counter that was innermost so far and takes its place.
AllocationCounter::AllocationCounter()
    : outer (innermost)
{
    innermost = this;
}

// Puts the previous counter back. Counters must therefore end in reverse order of creation and on
// the thread that made them, as local variables do; otherwise the chain would point to a dead
// counter.
AllocationCounter::~AllocationCounter()
{
    innermost = outer;
}

void AllocationCounter::noteAllocation() noexcept
{
    // Walks outwards, so a nested counter does not hide its events from the ones around it. It
    // must not allocate itself, or operator new would call it again without end.
    for (auto* counter = innermost; counter != nullptr; counter = counter->outer)
        ++counter->allocationCount;
}

void AllocationCounter::noteDeallocation() noexcept
{
    // Goes by the thread that frees, so memory handed to another thread is counted there as
    // released.
    for (auto* counter = innermost; counter != nullptr; counter = counter->outer)
        ++counter->deallocationCount;
}

} // namespace TestHost
} // namespace Quorvel

//==============================================================================
// The replaceable allocation functions. Defined once in the test executable,
// they also serve every shared object it loads.

namespace {

using Quorvel::TestHost::AllocationCounter;

void* allocate (std::size_t size)
{
    AllocationCounter::noteAllocation();
    // malloc may return null for size 0, which would look like a failure; operator new has to
    // return a real pointer even then. The attempt is counted whether or not it succeeds.
    return std::malloc (size == 0 ? 1 : size);
}

void* allocateAligned (std::size_t size, std::align_val_t alignment)
{
    AllocationCounter::noteAllocation();
    const auto align = static_cast<std::size_t> (alignment);
    // Rounds up to a multiple of the alignment, as aligned_alloc traditionally requires: 20 bytes
    // at alignment 16 give 35 / 16 * 16 = 32.
    const auto rounded = ((size == 0 ? 1 : size) + align - 1) / align * align;
    return std::aligned_alloc (align, rounded);
}

void release (void* pointer) noexcept
{
    // Deleting null is legal and frees nothing, so it is not counted.
    if (pointer == nullptr)
        return;

    AllocationCounter::noteDeallocation();
    // free accepts memory from both malloc and aligned_alloc, so every form of delete can end here
    // and ignore its size and alignment.
    std::free (pointer);
}

void* allocateOrThrow (std::size_t size)
{
    if (auto* pointer = allocate (size))
        return pointer;

    // The ordinary forms of new must never return null, so a failure becomes an exception here.
    throw std::bad_alloc();
}

void* allocateAlignedOrThrow (std::size_t size, std::align_val_t alignment)
{
    if (auto* pointer = allocateAligned (size, alignment))
        return pointer;

    throw std::bad_alloc();
}

} // namespace

void* operator new (std::size_t size)                                    { return allocateOrThrow (size); }
void* operator new[] (std::size_t size)                                  { return allocateOrThrow (size); }
// The nothrow forms skip the throwing helper and hand a null result to the caller.
void* operator new (std::size_t size, const std::nothrow_t&) noexcept    { return allocate (size); }
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept  { return allocate (size); }
void* operator new (std::size_t size, std::align_val_t a)                { return allocateAlignedOrThrow (size, a); }
void* operator new[] (std::size_t size, std::align_val_t a)              { return allocateAlignedOrThrow (size, a); }
void* operator new (std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept   { return allocateAligned (size, a); }
void* operator new[] (std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept { return allocateAligned (size, a); }

void operator delete (void* p) noexcept                                  { release (p); }
void operator delete[] (void* p) noexcept                                { release (p); }
void operator delete (void* p, std::size_t) noexcept                     { release (p); }
void operator delete[] (void* p, std::size_t) noexcept                   { release (p); }
void operator delete (void* p, const std::nothrow_t&) noexcept           { release (p); }
void operator delete[] (void* p, const std::nothrow_t&) noexcept         { release (p); }
void operator delete (void* p, std::align_val_t) noexcept                { release (p); }
void operator delete[] (void* p, std::align_val_t) noexcept              { release (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept   { release (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { release (p); }
void operator delete (void* p, std::align_val_t, const std::nothrow_t&) noexcept   { release (p); }
void operator delete[] (void* p, std::align_val_t, const std::nothrow_t&) noexcept { release (p); }
