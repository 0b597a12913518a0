// The audio path under real-time rules: no allocation inside process(), and
// presets loaded from the message thread while the audio thread renders.

#include "ProcessorTestSupport.h"

#include "QuorvelProcessor/PlugInsManager.h"
#include "QuorvelProcessor/PlugInsMixer.h"

#include "TestSupport/AllocationCounter.h"
#include "TestSupport/WaitUntil.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

using namespace Steinberg;
using namespace Quorvel;
using namespace Quorvel::ProcessorTest;

namespace
{
constexpr int kBlock = 512;
const auto kNoInstrument = JuceQuorvelLib::InstrumentId (0);

TEST (ProcessorRealtimeTest, ProcessAllocatesNothing)
{
    DirectProcessor p;
    ASSERT_TRUE (p.start());
    p.loadParts (kSynthInstrument, kSynthInstrument);

    const auto gainId = p.paramId ("Gain");
    auto& changes = p.sendParameterChanges();

    // Notes, a host parameter change, a SysEx the synthesisers answer with a
    // patch name (a data output for the controller) and long (chunked) blocks,
    // after a warm-up in which every engine has rendered once.
    static const std::uint8_t kSetPatchName[] = {0xF0, 0x7D, 0x51, 0x02, 'P', 'a', 'd', 0xF7};
    Vst::Event setPatchName{};
    setPatchName.type = Vst::Event::kDataEvent;
    setPatchName.data.type = Vst::DataEvent::kMidiSysEx;
    setPatchName.data.bytes = kSetPatchName;
    setPatchName.data.size = sizeof (kSetPatchName);
    p.render (kBlock);
    for (int i = 0; i < 16; ++i)
    {
        SCOPED_TRACE (i);
        changes.clear();
        changes.addChange (gainId, 10, 0.3 + 0.02 * i);
        if (i % 4 == 0)
            p.events.addNoteOn (i, 48 + i, 0.8f);
        if (i % 4 == 2)
            p.events.addNoteOff (0, 48 + i - 2);
        if (i % 4 == 1)
            p.events.addEvent (setPatchName);

        auto& data = p.host->prepare (i % 5 == 4 ? kMaxBlock : kBlock);
        tresult result = kResultFalse;
        {
            TestSupport::AllocationCounter counter;
            result = p.processor->process (data);
            EXPECT_EQ (counter.allocations(), 0);
            EXPECT_EQ (counter.deallocations(), 0);
        }
        EXPECT_EQ (result, kResultOk);
        p.host->advance();
        p.events.clear();
    }
    EXPECT_GT (p.outputRms (0, kBlock), 0.0);
    // The output meter's level was measured inside the trapped calls.
    EXPECT_GT (p.processor->GetPlugInsMixer()->GetOutputLevel(), 0.0f);
}

TEST (ProcessorRealtimeTest, PresetsLoadWhileTheAudioThreadRenders)
{
    DirectProcessor p;
    ASSERT_TRUE (p.start());
    const auto synchro = p.optionalId (WrapperLib::OptionalParamIds::kStateSynchronisation);

    std::atomic<bool> running{true};
    std::atomic<int> blocks{0};
    std::atomic<int> failures{0};
    std::atomic<int> invalidSamples{0};

    std::thread audio ([&]
                       {
        while (running.load (std::memory_order_acquire))
        {
            if (blocks.load (std::memory_order_relaxed) % 8 == 0)
                p.events.addNoteOn (0, 60, 0.9f);
            if (p.render (kBlock) != kResultOk)
                failures.fetch_add (1);
            for (int channel = 0; channel < 2; ++channel)
                for (int i = 0; i < kBlock; ++i)
                    if (! std::isfinite (p.host->outputChannel (0, channel)[i]))
                        invalidSamples.fetch_add (1);
            blocks.fetch_add (1, std::memory_order_release);
        } });

    const JuceQuorvelLib::InstrumentId layouts[][2] = {{kSynthInstrument, kNoInstrument},
                                                       {kSynthInstrument, kSynthInstrument},
                                                       {kNoInstrument, kSynthInstrument},
                                                       {kNoInstrument, kNoInstrument}};
    for (int round = 0; round < 12; ++round)
    {
        const auto& layout = layouts[round % 4];
        EXPECT_EQ (p.processor->setState (makeStateStream (makeProductPreset (layout[0], layout[1]))), kResultOk);
        p.setInternalFloat (synchro, 0.2f);

        // Let the audio thread render the new layout for a few blocks.
        const int target = blocks.load (std::memory_order_acquire) + 3;
        EXPECT_TRUE (TestSupport::waitUntil ([&]
                                             { return blocks.load (std::memory_order_acquire) >= target; }));
    }

    running.store (false, std::memory_order_release);
    audio.join();

    EXPECT_EQ (failures.load(), 0);
    EXPECT_EQ (invalidSamples.load(), 0);
    auto* slots = p.processor->GetPlugInsManager();
    EXPECT_EQ (slots->GetProcessorIdFromSlot (1), -1);
    EXPECT_EQ (slots->GetProcessorIdFromSlot (2), -1);
}

TEST (ProcessorRealtimeTest, PresetLoadFlagsFromBothThreadsShareNoPlainValue)
{
    // The host raises and drops its "preset loading" flag in the blocks while
    // the message thread begins and ends loads: under the thread sanitizer, any
    // value both threads write without an atomic shows here.
    DirectProcessor p;
    ASSERT_TRUE (p.start());
    p.loadParts (kSynthInstrument, kNoInstrument);
    const auto presetLoading = p.optionalId (WrapperLib::OptionalParamIds::kPresetLoading);
    std::uint32_t vstPresetLoading = 0;
    ASSERT_TRUE (p.processor->GetReservedParamId (WrapperLib::VSTParamIds::kPresetLoading, vstPresetLoading, 0));
    auto& changes = p.sendParameterChanges();

    std::atomic<bool> running{true};
    std::atomic<int> blocks{0};
    std::atomic<int> failures{0};
    std::thread audio ([&]
                       {
        while (running.load (std::memory_order_acquire))
        {
            changes.clear();
            changes.addChange (vstPresetLoading, 0, blocks.load (std::memory_order_relaxed) % 2 == 0 ? 1.0 : 0.0);
            if (p.render (kBlock) != kResultOk)
                failures.fetch_add (1);
            blocks.fetch_add (1, std::memory_order_release);
        } });

    for (int round = 0; round < 40; ++round)
    {
        p.setInternalFloat (presetLoading, 1.0f);
        const int target = blocks.load (std::memory_order_acquire) + 2;
        EXPECT_TRUE (TestSupport::waitUntil ([&]
                                             { return blocks.load (std::memory_order_acquire) >= target; }));
        p.setInternalFloat (presetLoading, 0.0f);
        p.processor->OnDataPumpTick();
    }

    running.store (false, std::memory_order_release);
    audio.join();
    EXPECT_EQ (failures.load(), 0);

    // Once both flags are down, the load is over and the value says so.
    changes.clear();
    changes.addChange (vstPresetLoading, 0, 0.0);
    p.render (kBlock);
    p.setInternalFloat (presetLoading, 0.0f);
    p.processor->OnDataPumpTick();
    EXPECT_FALSE (p.processor->IsPresetLoadingSilence());
    float stored = -1.0f;
    EXPECT_TRUE (p.processor->GetInternalFloat (presetLoading, stored));
    EXPECT_EQ (stored, 0.0f);
}

} // namespace
