// Replaces the global allocation functions of the test executable. Engine
// libraries loaded with dlopen bind to these, so allocations inside Process show.

#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace
{
// Both values are per thread, so allocations made by other threads don't disturb a running count.
thread_local bool tCounting = false;
thread_local size_t tCount = 0;

void* Allocate (size_t size)
{
    // Counts the request before it is tried, so an allocation that fails is included.
    if (tCounting)
        ++tCount;
    // malloc may return null for zero bytes, which would look like a failure here; operator new
    // must return a valid pointer even for size 0.
    if (void* block = std::malloc (size == 0 ? 1 : size))
        return block;
    throw std::bad_alloc();
}

void* AllocateAligned (size_t size, std::align_val_t alignment)
{
    if (tCounting)
        ++tCount;
    const auto align = static_cast<size_t> (alignment);
    // Rounds the size up to a multiple of the alignment, as aligned_alloc expects: 100 bytes at
    // alignment 64 become 128. A size of 0 stays 0 and is replaced by one full alignment unit
    // below.
    const size_t rounded = (size + align - 1) / align * align;
    if (void* block = std::aligned_alloc (align, rounded == 0 ? align : rounded))
        return block;
    throw std::bad_alloc();
}
} // namespace

void* operator new (size_t size) { return Allocate (size); }
void* operator new[] (size_t size) { return Allocate (size); }
void* operator new (size_t size, const std::nothrow_t&) noexcept
{
    // Allocate reports failure by throwing, which must not leave a noexcept function, so it
    // becomes a null result.
    try { return Allocate (size); } catch (...) { return nullptr; }
}
void* operator new[] (size_t size, const std::nothrow_t&) noexcept
{
    try { return Allocate (size); } catch (...) { return nullptr; }
}
void* operator new (size_t size, std::align_val_t alignment) { return AllocateAligned (size, alignment); }
void* operator new[] (size_t size, std::align_val_t alignment) { return AllocateAligned (size, alignment); }

// Blocks from malloc and aligned_alloc are both released with free, so every form of delete can
// ignore its size and alignment arguments.
void operator delete (void* block) noexcept { std::free (block); }
void operator delete[] (void* block) noexcept { std::free (block); }
void operator delete (void* block, size_t) noexcept { std::free (block); }
void operator delete[] (void* block, size_t) noexcept { std::free (block); }
void operator delete (void* block, std::align_val_t) noexcept { std::free (block); }
void operator delete[] (void* block, std::align_val_t) noexcept { std::free (block); }
void operator delete (void* block, size_t, std::align_val_t) noexcept { std::free (block); }
void operator delete[] (void* block, size_t, std::align_val_t) noexcept { std::free (block); }

namespace RefEngineTests
{
ScopedAllocationCounter::ScopedAllocationCounter()
{
    // The count belongs to the thread rather than to this object, so a second counter on the same
    // thread restarts it, and whichever is destroyed first ends the counting.
    tCount = 0;
    tCounting = true;
}

ScopedAllocationCounter::~ScopedAllocationCounter()
{
    tCounting = false;
}

size_t ScopedAllocationCounter::GetCount() const
{
    return tCount;
}
} // namespace RefEngineTests
