#pragma once

#include "Params/MappingSnapshot.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace Quorvel
{
namespace WrapperLib
{
/** Hands the current MappingSnapshot from the message thread to the audio thread.

    Publishing swaps an atomic pointer; a replaced snapshot is kept until no
    reader can still hold it. Readers announce themselves in a counter before
    they load the pointer (sequentially consistent), so once the message thread
    has swapped the pointer and then sees the counter at zero, no reader holds
    an old snapshot and every later reader gets the new one. Readers never wait. */
class MappingSnapshotPublisher
{
public:
    MappingSnapshotPublisher() = default;

    /** The owner makes sure no reader is left (the processor is disconnected). */
    ~MappingSnapshotPublisher();

    /** Message thread: makes snapshot current and frees what no reader holds any more. */
    void Publish (std::unique_ptr<MappingSnapshot> snapshot);

    /** Message thread: the snapshot last published, or null. */
    const MappingSnapshot* GetCurrent() const noexcept { return mOwned.get(); }

    /** Message thread: frees retired snapshots when no reader is active. */
    void CollectRetired();

    /** Snapshots waiting for their readers to leave. */
    std::size_t GetNbRetired() const noexcept { return mRetired.size(); }

    /** Any thread: holds the current snapshot for the scope's lifetime. Real-time safe. */
    class ReadScope
    {
    public:
        explicit ReadScope (const MappingSnapshotPublisher& publisher) noexcept;
        ~ReadScope();

        /** Null before the first publication. */
        const MappingSnapshot* Get() const noexcept { return mSnapshot; }

        ReadScope (const ReadScope&) = delete;
        ReadScope& operator= (const ReadScope&) = delete;

    private:
        const MappingSnapshotPublisher& mPublisher;
        const MappingSnapshot* mSnapshot;
    };

private:
    std::atomic<const MappingSnapshot*> mCurrent{nullptr};
    mutable std::atomic<std::uint32_t> mReaders{0};
    std::unique_ptr<MappingSnapshot> mOwned;
    std::vector<std::unique_ptr<MappingSnapshot>> mRetired;

    MappingSnapshotPublisher (const MappingSnapshotPublisher&) = delete;
    MappingSnapshotPublisher& operator= (const MappingSnapshotPublisher&) = delete;
};

} // namespace WrapperLib
} // namespace Quorvel
