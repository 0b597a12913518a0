/*
 * Replaces the global new and delete operators so that a test can count the allocations its own
 * thread makes between Arm() and Disarm(). The new operators go through two helpers that count and
 * then allocate, and the delete operators hand blocks back with free() without counting.
 */
#include "support/AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace
{
// Constant-initialised, so reading them inside operator new never allocates.
thread_local bool tArmed = false;
// Counted per thread, so work on other threads does not disturb a measurement.
thread_local std::size_t tCount = 0;

// Counts the attempt before allocating. A size of 0 becomes 1, so a null result means failure.
void* allocate (std::size_t size)
{
    if (tArmed)
        ++tCount;

    if (void* block = std::malloc (size == 0 ? 1 : size))
        return block;

    throw std::bad_alloc();
}

void* allocateAligned (std::size_t size, std::align_val_t alignment)
{
    if (tArmed)
        ++tCount;

    const auto align = static_cast<std::size_t> (alignment);
    // Rounds up to a multiple of the alignment for aligned_alloc: 100 bytes at 64 become 128.
    const std::size_t rounded = ((size == 0 ? 1 : size) + align - 1) / align * align;
    if (void* block = std::aligned_alloc (align, rounded))
        return block;

    throw std::bad_alloc();
}
} // namespace

namespace Quorvel
{
namespace TestSupport
{
void AllocationCounter::Arm() noexcept
{
    // Arming again restarts the count at zero.
    tCount = 0;
    tArmed = true;
}

std::size_t AllocationCounter::Disarm() noexcept
{
    tArmed = false;
    // The count stays readable until the next Arm().
    return tCount;
}

std::size_t AllocationCounter::GetCount() noexcept
{
    return tCount;
}

} // namespace TestSupport
} // namespace Quorvel

// The replaceable global allocation functions of the whole test executable.
void* operator new (std::size_t size)
{
    return allocate (size);
}

void* operator new[] (std::size_t size)
{
    return allocate (size);
}

void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    try
    {
        return allocate (size);
    }
    catch (...)
    {
        // The nothrow form must report failure as null.
        return nullptr;
    }
}

void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    try
    {
        return allocate (size);
    }
    catch (...)
    {
        return nullptr;
    }
}

void* operator new (std::size_t size, std::align_val_t alignment)
{
    return allocateAligned (size, alignment);
}

void* operator new[] (std::size_t size, std::align_val_t alignment)
{
    return allocateAligned (size, alignment);
}

void operator delete (void* block) noexcept
{
    // Blocks from malloc and aligned_alloc both go back through free(), which ignores null.
    std::free (block);
}

void operator delete[] (void* block) noexcept
{
    std::free (block);
}

void operator delete (void* block, std::size_t) noexcept
{
    std::free (block);
}

void operator delete[] (void* block, std::size_t) noexcept
{
    std::free (block);
}

void operator delete (void* block, std::align_val_t) noexcept
{
    std::free (block);
}

void operator delete[] (void* block, std::align_val_t) noexcept
{
    std::free (block);
}

void operator delete (void* block, std::size_t, std::align_val_t) noexcept
{
    std::free (block);
}

void operator delete[] (void* block, std::size_t, std::align_val_t) noexcept
{
    std::free (block);
}
