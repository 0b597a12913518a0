/*
 * Swaps the current pointer before looking at the reader count. Snapshots replaced while a reader
 * is active wait in mRetired until a later Publish or CollectRetired finds the count at zero.
 */
#include "Params/MappingSnapshotPublisher.h"

namespace Quorvel
{
namespace WrapperLib
{
MappingSnapshotPublisher::~MappingSnapshotPublisher()
{
    mCurrent.store (nullptr, std::memory_order_seq_cst);
}

void MappingSnapshotPublisher::Publish (std::unique_ptr<MappingSnapshot> snapshot)
{
    mCurrent.store (snapshot.get(), std::memory_order_seq_cst);

    if (mOwned != nullptr)
        mRetired.push_back (std::move (mOwned));

    mOwned = std::move (snapshot);
    CollectRetired();
}

void MappingSnapshotPublisher::CollectRetired()
{
    if (! mRetired.empty() && mReaders.load (std::memory_order_seq_cst) == 0)
        mRetired.clear();
}

MappingSnapshotPublisher::ReadScope::ReadScope (const MappingSnapshotPublisher& publisher) noexcept
    : mPublisher (publisher)
{
    // Counting in must come before the load: the other way round, the message thread could see
    // zero and free the snapshot between the two.
    mPublisher.mReaders.fetch_add (1, std::memory_order_seq_cst);
    mSnapshot = mPublisher.mCurrent.load (std::memory_order_seq_cst);
}

MappingSnapshotPublisher::ReadScope::~ReadScope()
{
    mPublisher.mReaders.fetch_sub (1, std::memory_order_seq_cst);
}

} // namespace WrapperLib
} // namespace Quorvel
