#pragma once

#include "realtime/Nonblocking.h"

#include <mutex>

namespace Quorvel
{
namespace WrapperLib
{
/** The audio thread's side of a mutex the message thread holds while it
    replaces what the mutex guards (an engine, a slot): the audio thread only
    tries it and skips the block when it is taken, so it never waits.

    RealtimeSanitizer reports every mutex call as blocking. A try-lock never
    waits, and the unlock at most wakes the message thread, so both run with
    its checks off; everything between them stays checked. */
class AudioTryLock
{
public:
    AudioTryLock() noexcept = default;

    explicit AudioTryLock (std::mutex& mutex) noexcept { TryLock (mutex); }

    ~AudioTryLock() { Unlock(); }

    /** Takes mutex when it is free; false (and nothing held) otherwise. */
    bool TryLock (std::mutex& mutex) noexcept
    {
        Unlock();
        TF_RTSAN_ALLOW_BLOCKING_IN_SCOPE(); // never waits, see above
        if (mutex.try_lock())
            mHeld = &mutex;
        return mHeld != nullptr;
    }

    bool OwnsLock() const noexcept { return mHeld != nullptr; }

    void Unlock() noexcept
    {
        if (mHeld == nullptr)
            return;
        TF_RTSAN_ALLOW_BLOCKING_IN_SCOPE(); // never waits, see above
        mHeld->unlock();
        mHeld = nullptr;
    }

private:
    std::mutex* mHeld = nullptr;

    AudioTryLock (const AudioTryLock&) = delete;
    AudioTryLock& operator= (const AudioTryLock&) = delete;
};

} // namespace WrapperLib
} // namespace Quorvel
