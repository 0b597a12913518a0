/*
 * Checks that reading assignments and applying take-over suit an audio thread: no heap use, and no
 * half-replaced configuration seen while another thread writes. The first test counts allocations
 * around a batch of calls, and the second runs two reader threads against a writer on the test's
 * own thread. Each written configuration is filled from a single number, so a reader can check
 * what it got against itself without sharing anything with the writer. An atomic flag ends the
 * readers, and they are joined before the counters are judged.
 */
#include "AssignmentReading.h"
#include "Midi/MIDIUtils.h"
#include "Midi/MidiConfigManager.h"
#include "TestSupport/AllocationCounter.h"
#include "TestSupport/WaitUntil.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

using namespace Quorvel;
using namespace Quorvel::WrapperLib;
using Quorvel::WrapperLib::Testing::readAssignment;
using Quorvel::TestSupport::AllocationCounter;

namespace
{
/** A configuration whose every field tells which one it is, so that a reader
    can see whether what it read was torn between two of them. */
std::unique_ptr<MidiAssignmentConfig> makeGeneration (std::uint32_t generation)
{
    auto config = std::make_unique<MidiAssignmentConfig>();
    config->SetName ("Live");
    // Steps of 5 and 3 fill channels 0, 5, 10, 15 and controllers 0, 3, up to 129. The entries
    // read in the threaded test, such as (63, 10) and (129, 15), must lie on this grid, or they
    // would read as free and check nothing.
    for (int channel = 0; channel < MidiAssignmentConfig::kNbChannels; channel += 5)
    {
        for (int cc = 0; cc < MidiAssignmentConfig::kNbControllersPerChannel; cc += 3)
        {
            config->AssignMidiCC (cc, channel, generation);
            auto* entry = config->GetEntry (cc, channel);
            // The remainder keeps the value within 0 to 127. Generation 399 gives 399 - 384 = 15
            // for min and max, and 1 for the relative flag.
            entry->mMin = static_cast<std::int32_t> (generation % 128);
            entry->mMax = static_cast<std::int32_t> (generation % 128);
            entry->mRelative = static_cast<std::int32_t> (generation % 2);
        }
    }
    return config;
}
} // namespace

/** Everything the audio thread calls on the processor's manager must leave the
    heap alone, reset requests and fallback reads included. */
TEST (MidiConfigRealtime, AudioThreadCallsDoNotAllocate)
{
    MidiConfigManager manager;
    // Loading happens before counting starts, so its own allocations do not matter. The callback
    // answers 3 whatever name it is asked for.
    ASSERT_TRUE (manager.LoadFallbackMIDIConfigs (std::string (TF_TEST_SOURCE_DIR) + "/Midi/data/prefmidi/controllers.prefmidi.xml",
                                                  [] (const std::string&)
                                                  { return 3u; }));
    ASSERT_TRUE (manager.SetMIDICCAssigned (42, 7, 0));
    manager.SetMIDICCMinMax (0.25f, 0.75f, 7, 0);
    manager.ResetTakeOver();
    manager.ResetTakeOver (7, 0);

    std::uint32_t paramId = 0;
    float min = 0.0f;
    float max = 0.0f;
    bool relative = false;
    auto takeOver = MidiTakeOver::none;
    float value = 0.5f;
    std::size_t allocations = 0;
    {
        // Counting is limited to this inner scope, and the result is copied out before the EXPECT,
        // which may use the heap itself.
        AllocationCounter counter;
        // The second pass runs after the reset at the end of the first, so the calls are also
        // counted with take-over state freshly reset.
        for (int pass = 0; pass < 2; ++pass)
        {
            // Controller 7 is assigned by the user, 1 and 9 are not, and the last three pairs lie
            // outside the table.
            for (const auto& [cc, channel] : {std::pair{7, 0}, {1, 0}, {9, 0}, {130, 0}, {0, 16}, {-1, -1}})
            {
                manager.GetMIDICCAssignment (cc, channel, paramId, min, max, relative, takeOver, true);
                manager.GetMIDICCAssignment (cc, channel, paramId, min, max, relative, takeOver, false);
                for (const auto mode : {MidiTakeOver::none, MidiTakeOver::hook, MidiTakeOver::scale,
                                        MidiTakeOver::legacy_relative, static_cast<MidiTakeOver> (7)})
                {
                    // 0.3 and 0.9 lie on either side of the starting value 0.5, so the first pair
                    // of calls moves across it.
                    manager.ApplyTakeOverMode (cc, channel, mode, 0.3f, value);
                    manager.ApplyTakeOverMode (cc, channel, mode, 0.9f, value);
                }
            }
            manager.ResetTakeOver(); // as the message thread may do meanwhile
        }
        allocations = static_cast<std::size_t> (counter.allocations());
    }
    EXPECT_EQ (0u, allocations);
}

/** The message thread replaces the current configuration over and over while
    the audio thread reads it: every read sees one whole configuration. */
TEST (MidiConfigRealtime, ReadsNeverSeeAConfigurationHalfReplaced)
{
    MidiConfigManager manager;
    // Stored and selected before the threads start, so the readers find an assigned entry from
    // their first read.
    manager.UpdateOrCreateMidiConfigWithName ("Live", *makeGeneration (1));
    manager.SetCurrentMidiConfigName ("Live");

    std::atomic<bool> stop{false};
    std::atomic<int> torn{0};
    std::atomic<int> reads{0};

    // A second reader, as the message thread may read beside the audio thread.
    std::thread message ([&]
                         {
        while (! stop.load (std::memory_order_acquire))
        {
            std::uint32_t paramId = 0;
            float min = 0.0f;
            float max = 0.0f;
            bool relative = false;
            auto takeOver = MidiTakeOver::none;
            // All results go to locals of this thread; the manager and the atomics are what the
            // threads share.
            manager.GetMIDICCAssignment (3, 5, paramId, min, max, relative, takeOver, false);
            if (paramId != MidiAssignmentConfig::kNoParamId
                && min != MIDIUtils::NormalizeMIDINote (static_cast<std::uint8_t> (paramId % 128)))
                torn.fetch_add (1);
        } });

    std::thread audio ([&]
                       {
        float value = 0.5f;
        while (! stop.load (std::memory_order_acquire))
        {
            for (const auto& [cc, channel] : { std::pair { 0, 0 }, { 129, 15 }, { 63, 10 } })
            {
                std::uint32_t paramId = 0;
                float min = 0.0f;
                float max = 0.0f;
                bool relative = false;
                auto takeOver = MidiTakeOver::none;
                // No fallback is loaded in this test, so an assigned id can come only from the
                // "Live" configuration, even with the fallback allowed.
                manager.GetMIDICCAssignment (cc, channel, paramId, min, max, relative, takeOver, true);
                // Take-over state is changed here while the writer replaces configurations and
                // requests resets.
                manager.ApplyTakeOverMode (cc, channel, MidiTakeOver::hook, min, value);
                if (paramId == MidiAssignmentConfig::kNoParamId)
                    continue; // a read that gave up: allowed, never wrong
                // Rebuilds the expected fields from the id alone: id 200 must come with step 72
                // for min and max and with relative off. Any other mix means that two generations
                // were combined.
                const auto expected = MIDIUtils::NormalizeMIDINote (static_cast<std::uint8_t> (paramId % 128));
                if (min != expected || max != expected || relative != (paramId % 2 == 1))
                    torn.fetch_add (1);
                // Reads that gave up do not get here, so the wait below counts complete reads.
                reads.fetch_add (1);
            }
        } });

    for (std::uint32_t generation = 2; generation < 400; ++generation)
    {
        // The name stays the same, so this replaces the current configuration in place and the
        // list does not grow.
        manager.UpdateOrCreateMidiConfigWithName ("Live", *makeGeneration (generation));
        // Seven resets, at generations 50 to 350, fall among the replacements.
        if (generation % 50 == 0)
            manager.ResetTakeOver();
    }
    // Let the reader see the last one too.
    EXPECT_TRUE (TestSupport::waitUntil ([&]
                                         { return reads.load() >= 1000; }));
    // Must come before the joins, as both loops run until they see it. The wait above uses EXPECT
    // and not ASSERT, so a timeout still gets here; returning early would destroy joinable threads
    // and end the program.
    stop.store (true, std::memory_order_release);
    audio.join();
    message.join();

    EXPECT_EQ (0, torn.load());
    // The loop stops below 400, so generation 399 is the last one written and must be what a later
    // read finds.
    EXPECT_EQ (399u, readAssignment (manager, 0, 0, false).paramId);
}
