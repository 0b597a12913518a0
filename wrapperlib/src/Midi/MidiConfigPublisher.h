#pragma once

#include "Midi/MidiConfigSnapshot.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <memory>

namespace Quorvel
{
namespace WrapperLib
{
/** Hands the current configurations from the message thread to real-time
    readers without locks, waiting or allocation on the readers' side.

    Snapshots are allocated up front. The writer fills one that is neither
    published nor held by a reader and publishes it with an atomic store; a
    reader announces the snapshot it is about to read in one of the hazard slots
    and checks that it is still the published one, so the writer never refills a
    snapshot under it. With one published and at most one held per slot, a free
    one always exists, so publishing never waits either.

    Up to kReaderSlots threads may read at the same moment (the processor's
    audio thread, and a message-thread read beside it); a reader that finds no
    free slot skips its read. One writer thread. */
class MidiConfigPublisher
{
public:
    MidiConfigPublisher();
    ~MidiConfigPublisher();

    /** Copies both configurations into a free snapshot and publishes it. Writer thread. */
    void Publish (const MidiAssignmentConfig& user, const MidiAssignmentConfig& fallback) noexcept;

    /** Holds the published snapshot for the reader while it lives. */
    class ReadScope
    {
    public:
        explicit ReadScope (const MidiConfigPublisher& publisher) noexcept;
        ~ReadScope();

        /** The held snapshot; null when every slot was taken or publishes kept
            overtaking the reader, which then skips its read rather than wait. */
        const MidiConfigSnapshot* Get() const noexcept { return mSnapshot; }

    private:
        const MidiConfigPublisher& mPublisher;
        const MidiConfigSnapshot* mSnapshot = nullptr;
        std::atomic<const MidiConfigSnapshot*>* mSlot = nullptr;

        ReadScope (const ReadScope&) = delete;
        ReadScope& operator= (const ReadScope&) = delete;
    };

private:
    static constexpr int kMaxReadAttempts = 4;
    static constexpr std::size_t kReaderSlots = 2;

    std::array<std::unique_ptr<MidiConfigSnapshot>, kReaderSlots + 2> mSnapshots;
    std::atomic<const MidiConfigSnapshot*> mPublished{nullptr};
    mutable std::array<std::atomic<const MidiConfigSnapshot*>, kReaderSlots> mHeld;

    MidiConfigPublisher (const MidiConfigPublisher&) = delete;
    MidiConfigPublisher& operator= (const MidiConfigPublisher&) = delete;
};

} // namespace WrapperLib
} // namespace Quorvel
