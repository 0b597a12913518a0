#include "Midi/MidiConfigPublisher.h"

#include <algorithm>

namespace Quorvel
{
namespace WrapperLib
{
MidiConfigPublisher::MidiConfigPublisher()
{
    for (auto& snapshot : mSnapshots)
        snapshot = std::make_unique<MidiConfigSnapshot>();
    for (auto& slot : mHeld)
        slot.store (nullptr, std::memory_order_relaxed);
    mPublished.store (mSnapshots[0].get(), std::memory_order_seq_cst);
}

MidiConfigPublisher::~MidiConfigPublisher() = default;

void MidiConfigPublisher::Publish (const MidiAssignmentConfig& user, const MidiAssignmentConfig& fallback) noexcept
{
    // The loads are sequentially consistent, paired with a reader's store into
    // its slot and its reload of mPublished: either we see its hold, or it sees
    // that the snapshot it took is no longer published and takes the new one.
    const auto* published = mPublished.load (std::memory_order_seq_cst);
    std::array<const MidiConfigSnapshot*, kReaderSlots> held{};
    for (std::size_t i = 0; i < kReaderSlots; ++i)
        held[i] = mHeld[i].load (std::memory_order_seq_cst);

    for (auto& candidate : mSnapshots)
    {
        if (candidate.get() == published || std::find (held.begin(), held.end(), candidate.get()) != held.end())
            continue;

        candidate->mUser = user;
        candidate->mFallback = fallback;
        mPublished.store (candidate.get(), std::memory_order_seq_cst);
        return;
    }
}

MidiConfigPublisher::ReadScope::ReadScope (const MidiConfigPublisher& publisher) noexcept
    : mPublisher (publisher)
{
    for (int attempt = 0; attempt < kMaxReadAttempts; ++attempt)
    {
        const auto* candidate = mPublisher.mPublished.load (std::memory_order_seq_cst);

        if (mSlot == nullptr)
        {
            for (auto& slot : mPublisher.mHeld)
            {
                const MidiConfigSnapshot* expected = nullptr;
                if (slot.compare_exchange_strong (expected, candidate, std::memory_order_seq_cst))
                {
                    mSlot = &slot;
                    break;
                }
            }
            if (mSlot == nullptr)
                return; // every slot busy: skip this read
        }
        else
        {
            mSlot->store (candidate, std::memory_order_seq_cst);
        }

        if (mPublisher.mPublished.load (std::memory_order_seq_cst) == candidate)
        {
            mSnapshot = candidate;
            return;
        }
    }
    mSlot->store (nullptr, std::memory_order_release);
    mSlot = nullptr;
}

MidiConfigPublisher::ReadScope::~ReadScope()
{
    if (mSlot != nullptr)
        mSlot->store (nullptr, std::memory_order_release);
}

} // namespace WrapperLib
} // namespace Quorvel
