#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace Quorvel
{
/** A bounded, lock-free queue between exactly one producer thread and exactly one
    consumer thread, for handing plain records between the message thread and the
    audio thread.

    The N entries live inside the object, so it is allocated once with whatever
    holds it and pushing or popping never allocates. One entry is always kept free
    to tell a full queue from an empty one: the queue holds at most N - 1 items, and
    a push onto a full queue fails rather than waits or overwrites.

    The write index is advanced only by the producer and the read index only by
    the consumer; they sit 64 bytes apart so that the two threads do not share a
    cache line for them. Both stay below N. */
template <typename T, size_t N>
class RingQueue
{
public:
    static_assert (N >= 2, "one entry is always kept free, so a queue needs at least two");
    static_assert (std::is_trivially_copyable<T>::value,
                   "entries are copied in and out while the other thread runs");

    RingQueue() = default;

    /** Producer side: appends a copy of item; false when the queue is full. */
    bool Push (const T& item) noexcept
    {
        const auto write = mWriteIndex.load (std::memory_order_relaxed);
        const auto next = write + 1 == N ? 0 : write + 1;

        // Acquire pairs with the consumer's release, so its copy out of the entry
        // we are about to reuse is complete.
        if (next == mReadIndex.load (std::memory_order_acquire))
            return false;

        mEntries[write] = item;
        mWriteIndex.store (next, std::memory_order_release);
        return true;
    }

    /** Consumer side: takes the oldest item into item; false when the queue is empty. */
    bool Pop (T& item) noexcept
    {
        const auto read = mReadIndex.load (std::memory_order_relaxed);

        if (read == mWriteIndex.load (std::memory_order_acquire))
            return false;

        item = mEntries[read];
        mReadIndex.store (read + 1 == N ? 0 : read + 1, std::memory_order_release);
        return true;
    }

    /** True when nothing is queued. Exact only on the consumer's thread. */
    bool IsEmpty() const noexcept
    {
        return mReadIndex.load (std::memory_order_acquire) == mWriteIndex.load (std::memory_order_acquire);
    }

    /** Number of queued items; a snapshot when the other side is running. */
    size_t GetSize() const noexcept
    {
        const auto write = mWriteIndex.load (std::memory_order_acquire);
        const auto read = mReadIndex.load (std::memory_order_acquire);
        return static_cast<size_t> (write >= read ? write - read : N - read + write);
    }

    /** The most items the queue can hold at once: N - 1. */
    static constexpr size_t GetCapacity() noexcept { return N - 1; }

private:
    static_assert (std::atomic<uint64_t>::is_always_lock_free, "the indices must be lock-free");

    std::atomic<uint64_t> mWriteIndex{0};
    char mGap[56] = {};
    std::atomic<uint64_t> mReadIndex{0};
    T mEntries[N]{};

    RingQueue (const RingQueue&) = delete;
    RingQueue& operator= (const RingQueue&) = delete;
};

} // namespace Quorvel
