#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <thread>

namespace Quorvel
{
namespace RefEngines
{
/** The bytes of one data parameter, shared between the audio thread and the
    message thread without a lock either of them could be blocked on.

    Writers take a one-bit write token; the audio thread only ever tries to take
    it (TryWrite) and keeps its bytes for the next block when it cannot, while the
    message thread waits for it (Write). Readers use the sequence number: a read
    that overlapped a write is detected and, on the audio thread, simply retried
    in a later block. The words are atomics (release stores, acquire loads, no
    stand-alone fences) so that an overlapping read is never a data race, only a
    discarded copy. */
class SharedDataBlock
{
public:
    /** Largest data parameter the reference engines hold. */
    static constexpr uint32_t kMaxCapacity = 512;

    /** Room for capacity bytes (at most kMaxCapacity), allocated here, on the
        thread that creates the engine, never later. */
    explicit SharedDataBlock (uint32_t capacity)
        : mCapacity (capacity < kMaxCapacity ? capacity : kMaxCapacity)
        , mWordCount ((mCapacity + 3) / 4)
        , mWords (new std::atomic<uint32_t>[mWordCount == 0 ? 1 : mWordCount]())
    {
    }

    /** The most bytes the block holds, and the size of the buffer a read fills. */
    uint32_t GetCapacity() const noexcept { return mCapacity; }

    /** One attempt to store size bytes; false when another writer holds the token or
        size exceeds the capacity. Never waits: safe on the audio thread. */
    bool TryWrite (const void* data, uint32_t size) noexcept
    {
        if (size > mCapacity || (size > 0 && data == nullptr))
            return false;
        if (mWriting.exchange (true, std::memory_order_acquire))
            return false;

        uint32_t words[kMaxCapacity / 4] = {};
        if (size > 0)
            std::memcpy (words, data, size);

        // Each word is a release store, so a reader that sees any of it also sees
        // the odd sequence number stored before it, and discards its copy.
        const auto sequence = mSequence.load (std::memory_order_relaxed);
        mSequence.store (sequence + 1, std::memory_order_relaxed);
        for (uint32_t i = 0; i < mWordCount; ++i)
            mWords[i].store (words[i], std::memory_order_release);
        mSize.store (size, std::memory_order_release);
        mSequence.store (sequence + 2, std::memory_order_release);

        mWriting.store (false, std::memory_order_release);
        return true;
    }

    /** Stores size bytes, waiting for a concurrent writer; message thread only. */
    bool Write (const void* data, uint32_t size) noexcept
    {
        if (size > mCapacity || (size > 0 && data == nullptr))
            return false;
        while (! TryWrite (data, size))
            std::this_thread::yield();
        return true;
    }

    /** One attempt to copy the bytes into buffer (GetCapacity() bytes); false when a write
        overlapped. Never waits: safe on the audio thread. */
    bool TryRead (void* buffer, uint32_t& size) const noexcept
    {
        const auto before = mSequence.load (std::memory_order_acquire);
        if ((before & 1u) != 0)
            return false;

        uint32_t words[kMaxCapacity / 4];
        for (uint32_t i = 0; i < mWordCount; ++i)
            words[i] = mWords[i].load (std::memory_order_acquire);
        const auto storedSize = mSize.load (std::memory_order_acquire);

        if (mSequence.load (std::memory_order_relaxed) != before)
            return false;

        std::memcpy (buffer, words, mCapacity);
        size = storedSize;
        return true;
    }

    /** Copies the bytes into buffer (GetCapacity() bytes), retrying until a clean copy; message thread only. */
    void Read (void* buffer, uint32_t& size) const noexcept
    {
        while (! TryRead (buffer, size))
            std::this_thread::yield();
    }

    /** Changes with every completed write; lets a reader skip copying unchanged bytes. */
    uint32_t GetSequence() const noexcept { return mSequence.load (std::memory_order_acquire); }

private:
    const uint32_t mCapacity;
    const uint32_t mWordCount;
    std::atomic<bool> mWriting{false};
    std::atomic<uint32_t> mSequence{0};
    std::atomic<uint32_t> mSize{0};
    std::unique_ptr<std::atomic<uint32_t>[]> mWords;

    SharedDataBlock (const SharedDataBlock&) = delete;
    SharedDataBlock& operator= (const SharedDataBlock&) = delete;
};

} // namespace RefEngines
} // namespace Quorvel
