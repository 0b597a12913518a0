/*
 * Checks that macro destinations can be evaluated on an audio thread while the message thread
 * changes the mappings. The evaluation tests copy the base values first and pass them to the
 * manager together with caller-owned vectors, once under an allocation counter and once against a
 * thread that rebuilds a slot. The last test takes the snapshot publisher alone and shows that a
 * replaced snapshot stays retired while a reader holds it.
 */
#include "Mapping/MappingFixture.h"

#include "Params/MappingSnapshotPublisher.h"
#include "TestSupport/AllocationCounter.h"
#include "TestSupport/WaitUntil.h"

#include <atomic>
#include <thread>

namespace Quorvel
{
namespace MappingTests
{
namespace
{
using TestSupport::AllocationCounter;

// Builds a two-level chain: Macro 1 drives Cutoff and Macro 2, and Macro 2 drives Drive. Each
// macro has two mappings, so MacroAmt3 belongs to Macro 2's first one. An amount of 1.0 adds the
// macro's full value to the base.
class MacroAudioThreadTest : public MappingFixture
{
protected:
    void SetUp() override
    {
        StartManager();
        Set ("Cutoff", 0.3f);
        mManager->SetMappedParameterModel (Id ("Macro 1"), Id ("Cutoff"), 0);
        mManager->SetMappedParameterModel (Id ("Macro 1"), Id ("Macro 2"), 1);
        mManager->SetMappedParameterModel (Id ("Macro 2"), Id ("Drive"), 0);
        Set ("MacroAmt1", 1.0f);
        Set ("MacroAmt2", 1.0f);
        Set ("MacroAmt3", 1.0f);
        Set ("Macro 1", 0.25f);
    }
};

TEST_F (MacroAudioThreadTest, EvaluationAllocatesNothingWithReservedVectors)
{
    ParamMappingMgr::BaseValueList destinations, bases;
    ParamMappingMgr::MappableAmountList scratch;
    // Growth must happen before counting starts; clear() in the loop keeps the capacity, so later
    // blocks reuse the same storage.
    destinations.reserve (64);
    bases.reserve (128);
    scratch.reserve (64);

    const auto macro = Id ("Macro 1");
    std::int64_t allocations = 0;
    {
        TestSupport::AllocationCounter scope;
        for (int block = 0; block < 10; ++block)
        {
            destinations.clear();
            bases.clear();
            scratch.clear();
            mManager->CopyBaseValueList (bases);
            mManager->GetAllDestinationsParamIdsAndValueForMappable (macro, ParamValue (0.25f), destinations, bases,
                                                                     scratch);
        }
        // Copied out while the counter is alive, so that the checks below, which may allocate
        // themselves, stay outside the counted scope.
        allocations = scope.allocations();
    }

    EXPECT_EQ (0, allocations);

    // Macro 1 -> Cutoff (mirrored by Knob A) and Macro 2, which is itself a mappable -> Drive.
    const ParamMappingMgr::BaseValueList expected{{Id ("Cutoff"), 0.55f}, {Id ("Knob A"), 0.3f}, {Id ("Macro 2"), 0.25f}, {Id ("Drive"), 0.75f}};
    EXPECT_NEAR (0.75f, Value ("Drive"), 1e-6f); // the message thread agrees
    // Stops the test on a size mismatch, because the loop below indexes both lists. It compares
    // position by position, so the order of the destinations is fixed too.
    ASSERT_EQ (expected.size(), destinations.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ (expected[i].first, destinations[i].first) << i;
        EXPECT_NEAR (expected[i].second, destinations[i].second, 1e-6f) << i;
    }
}

TEST_F (MacroAudioThreadTest, EvaluationIsSafeAgainstSlotRebuilds)
{
    std::atomic<bool> stop{false};
    std::atomic<std::size_t> evaluations{0};
    // The audio thread only counts bad values; the verdict is given on the test thread after the
    // join.
    std::atomic<std::size_t> badValues{0};
    const auto macro = Id ("Macro 1");

    std::thread audio ([&]
                       {
        ParamMappingMgr::BaseValueList destinations, bases;
        ParamMappingMgr::MappableAmountList scratch;
        destinations.reserve (64);
        bases.reserve (128);
        scratch.reserve (64);
        while (! stop.load())
        {
            destinations.clear();
            bases.clear();
            mManager->CopyBaseValueList (bases);
            mManager->GetAllDestinationsParamIdsAndValueForMappable (macro, ParamValue (0.5f), destinations, bases,
                                                                     scratch);
            // The negated range also catches NaN, for which both comparisons are false.
            for (const auto& [id, value] : destinations)
                if (! (value >= 0.0f && value <= 1.0f))
                    ++badValues;
            ++evaluations;
        } });

    // The message thread rebuilds slot 0's tables and moves values meanwhile.
    for (int round = 0; round < 500; ++round)
    {
        // Slot 0 is torn down and set up again in each round, so the mapping has to be made anew.
        // The values cycle through 0 to 0.9 and 0 to 6/7.
        mManager->TerminateSlot (0);
        mManager->InitializeSlot (0, JuceQuorvelLib::kInstrumentToneField);
        mManager->SetMappedParameterModel (Id ("Macro 1"), Id ("Cutoff"), 0);
        Set ("Macro 1", static_cast<float> (round % 10) / 10.0f);
        Set ("MacroAmt1", static_cast<float> (round % 7) / 7.0f);
    }

    // Let the reader see the last state at least once.
    const auto seen = evaluations.load();
    EXPECT_TRUE (TestSupport::waitUntil ([&]
                                         { return evaluations.load() >= seen + 2; }));

    stop = true;
    // The thread captures locals by reference and must end before they do. The checks above are
    // EXPECT because an early return would destroy a joinable thread, which terminates the
    // program.
    audio.join();

    EXPECT_EQ (0u, badValues.load());
    EXPECT_GT (evaluations.load(), 0u);

    // Once the reader has left, publishing frees every retired snapshot.
    mManager->SetMappedParameterModel (Id ("Macro 1"), Id ("Cutoff"), 0);
    EXPECT_EQ (0u, mManager->GetNbRetiredSnapshots());
}

TEST (MappingSnapshotPublisherTest, ReplacedSnapshotWaitsForItsReader)
{
    MappingSnapshotPublisher publisher;
    publisher.Publish (MappingSnapshot::Builder().Build());
    {
        MappingSnapshotPublisher::ReadScope reader (publisher);
        const auto* held = reader.Get();
        ASSERT_NE (nullptr, held);

        // The reader still holds the first snapshot, so this one becomes current while the first
        // is retired and survives the collection.
        publisher.Publish (MappingSnapshot::Builder().Build());
        EXPECT_NE (held, publisher.GetCurrent());
        publisher.CollectRetired();
        EXPECT_EQ (1u, publisher.GetNbRetired());
    }

    // With the read scope closed, nothing holds the first snapshot any more and collecting frees
    // it.
    publisher.CollectRetired();
    EXPECT_EQ (0u, publisher.GetNbRetired());

    MappingSnapshotPublisher::ReadScope later (publisher);
    EXPECT_EQ (publisher.GetCurrent(), later.Get());
}

} // namespace
} // namespace MappingTests
} // namespace Quorvel
