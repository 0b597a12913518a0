#pragma once

#include <cstddef>

namespace RefEngineTests
{
/** Counts the heap allocations made on the current thread while it lives; the
    test executable replaces the global operator new to do so. */
class ScopedAllocationCounter
{
public:
    ScopedAllocationCounter();
    ~ScopedAllocationCounter();

    size_t GetCount() const;

    ScopedAllocationCounter (const ScopedAllocationCounter&) = delete;
    ScopedAllocationCounter& operator= (const ScopedAllocationCounter&) = delete;
};
} // namespace RefEngineTests
