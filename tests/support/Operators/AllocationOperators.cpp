// The replaceable global allocation functions of a test executable. Defined once
// in the executable, they also serve every shared object it loads (plug-in
// modules, engine libraries), so AllocationCounter sees their allocations too.

#include "TestSupport/AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace
{
using Quorvel::TestSupport::AllocationCounter;

// Counts the request before trying it, so a failed allocation counts too. Zero bytes become one,
// because operator new must not return null for an empty request, while malloc (0) may.
void* allocate (std::size_t size) noexcept
{
    AllocationCounter::noteAllocation (size);
    return std::malloc (size == 0 ? 1 : size);
}

void* allocateAligned (std::size_t size, std::align_val_t alignment) noexcept
{
    AllocationCounter::noteAllocation (size);
    const auto align = static_cast<std::size_t> (alignment);
    // Rounds up to a multiple of the alignment, as aligned_alloc expects: 20 bytes at alignment 16
    // give 35 / 16 * 16 = 32, and 0 bytes give 16. The counter was told the requested size, not
    // the rounded one.
    const auto rounded = ((size == 0 ? 1 : size) + align - 1) / align * align;
    return std::aligned_alloc (align, rounded);
}

void* allocateOrThrow (std::size_t size)
{
    if (auto* block = allocate (size))
        return block;

    throw std::bad_alloc();
}

void* allocateAlignedOrThrow (std::size_t size, std::align_val_t alignment)
{
    if (auto* block = allocateAligned (size, alignment))
        return block;

    throw std::bad_alloc();
}

// Serves every form of delete, since free takes blocks from both malloc and aligned_alloc. Null
// returns before the count, so deleting a null pointer is not noted as a free.
void release (void* block) noexcept
{
    if (block == nullptr)
        return;

    AllocationCounter::noteDeallocation();
    std::free (block);
}
} // namespace

void* operator new (std::size_t size) { return allocateOrThrow (size); }
void* operator new[] (std::size_t size) { return allocateOrThrow (size); }
// The nothrow forms skip the throwing wrappers and hand a failed allocation back as null.
void* operator new (std::size_t size, const std::nothrow_t&) noexcept { return allocate (size); }
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept { return allocate (size); }
void* operator new (std::size_t size, std::align_val_t a) { return allocateAlignedOrThrow (size, a); }
void* operator new[] (std::size_t size, std::align_val_t a) { return allocateAlignedOrThrow (size, a); }
void* operator new (std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept { return allocateAligned (size, a); }
void* operator new[] (std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept { return allocateAligned (size, a); }

// Size and alignment arguments are ignored below, as free needs only the pointer. Replacing all
// the forms together keeps each block's allocation and release on the same allocator.
void operator delete (void* p) noexcept { release (p); }
void operator delete[] (void* p) noexcept { release (p); }
void operator delete (void* p, std::size_t) noexcept { release (p); }
void operator delete[] (void* p, std::size_t) noexcept { release (p); }
void operator delete (void* p, const std::nothrow_t&) noexcept { release (p); }
void operator delete[] (void* p, const std::nothrow_t&) noexcept { release (p); }
void operator delete (void* p, std::align_val_t) noexcept { release (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { release (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { release (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { release (p); }
void operator delete (void* p, std::align_val_t, const std::nothrow_t&) noexcept { release (p); }
void operator delete[] (void* p, std::align_val_t, const std::nothrow_t&) noexcept { release (p); }
