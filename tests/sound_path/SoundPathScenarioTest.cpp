// A split multi played over many blocks: the host's events and automation go
// in, audio comes out of slot 0, and the controller hears about the notes, the
// engines' values and the CPU figure through the pump.

#include "BlockConversionTestRig.h"

#include "TestSupport/AllocationCounter.h"
#include "TestHost/EventList.h"
#include "TestHost/HostProcessData.h"
#include "TestHost/ParameterChanges.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>

using namespace Quorvel;
using namespace Quorvel::SoundPathTesting;

namespace
{
constexpr int kBlockSize = 512;
constexpr double kSampleRate = 48000.0;

/** The last value the controller received for each parameter id. */
std::map<std::uint32_t, float> LastSentValues (const FakeEngineHost& host)
{
    std::map<std::uint32_t, float> values;
    for (const auto& sent : host.mSent)
        values[sent.mParamId] = sent.AsFloat();
    return values;
}
} // namespace

TEST (SoundPathScenario, SplitMultiPlaysAPhraseAndReportsToTheController)
{
    SoundPathRig rig;
    rig.mMixer.SetSampleRate (static_cast<float> (kSampleRate));

    // Lower split one octave down on slot 1, upper split on slot 2.
    rig.SetZone (1, "HighNote", 59);
    rig.SetZone (1, "TransposeOctave", 1);
    rig.SetZone (2, "LowNote", 60);

    TestHost::HostProcessData host ({}, {2}, kBlockSize, kSampleRate);
    TestHost::EventList events (64);
    TestHost::ParameterChanges changes;
    host.setEvents (&events);
    host.setParameterChanges (&changes);
    host.context().state |= Steinberg::Vst::ProcessContext::kPlaying | Steinberg::Vst::ProcessContext::kTempoValid;
    host.context().tempo = 100.0;

    const auto cutoff1 = rig.IdOf ("Cutoff", 1);
    // The fake model stores a value the first time it sees an id; a real model does not.
    rig.mModel.SetVstValue (cutoff1, 0.8f, WrapperLib::kControllerIdHost);
    const auto keyboard0 = rig.IdOf ("KeyboardNote1", 0);
    const auto keyboard1 = rig.IdOf ("KeyboardNote1", 1);
    const auto keyboard2 = rig.IdOf ("KeyboardNote1", 2);

    float loudest = 0.0f;
    float loudestAfterRelease = 0.0f;
    int cpuReports = 0;

    for (int block = 0; block < 60; ++block)
    {
        events.clear();
        changes.clear();
        if (block == 0)
        {
            events.addNoteOn (0, 48, 1.0f);
            events.addNoteOn (100, 64, 0.8f); // velocity 101
        }
        if (block == 4)
            changes.addChange (cutoff1, 256, 0.3);
        if (block == 10)
        {
            events.addNoteOff (0, 48);
            events.addNoteOff (0, 64);
        }

        auto& data = host.prepare (kBlockSize);
        bool rendered = false;
        {
            TestSupport::AllocationCounter allocations;
            rendered = rig.mMixer.Process (data);
            ASSERT_EQ (allocations.allocations(), 0) << "block " << block;
        }
        ASSERT_TRUE (rendered) << "block " << block;

        float peak = 0.0f;
        for (int channel = 0; channel < 2; ++channel)
        {
            const float* samples = host.outputChannel (0, channel);
            for (int i = 0; i < kBlockSize; ++i)
                peak = std::max (peak, std::abs (samples[i]));
        }
        if (block < 10)
            loudest = std::max (loudest, peak);
        if (block > 40)
            loudestAfterRelease = std::max (loudestAfterRelease, peak);

        host.advance();
        const auto sentBefore = rig.mHost.mSent.size();
        rig.mQueues.timerCallback();
        for (auto i = sentBefore; i < rig.mHost.mSent.size(); ++i)
            if (rig.mHost.mSent[i].mParamId == PlugInsMixer::kCpuParamId)
                ++cpuReports;

        if (block == 1)
        {
            // Both notes are shown where they were played: on each slot's own
            // keyboard (lower split transposed) and on slot 0's.
            const auto values = LastSentValues (rig.mHost);
            EXPECT_FLOAT_EQ (values.at (keyboard1 + 36), 1.0f);
            EXPECT_FLOAT_EQ (values.at (keyboard2 + 64), 101.0f / 127.0f);
            EXPECT_FLOAT_EQ (values.at (keyboard0 + 36), 1.0f);
            EXPECT_FLOAT_EQ (values.at (keyboard0 + 64), 101.0f / 127.0f);
            EXPECT_EQ (values.count (keyboard2 + 48), 0u); // outside slot 2's zone
        }
    }

    EXPECT_GT (loudest, 0.01f);
    EXPECT_LT (loudestAfterRelease, loudest);

    // The automation reached slot 1's engine and the model, not slot 2's engine.
    float engineCutoff = 0.0f;
    ASSERT_TRUE (rig.mManager.GetPlugInHandler (1)->GetParameter (SoundPathRig::kSynthCutoffEngineId, engineCutoff));
    EXPECT_FLOAT_EQ (engineCutoff, 0.3f);
    ASSERT_TRUE (rig.mManager.GetPlugInHandler (2)->GetParameter (SoundPathRig::kSynthCutoffEngineId, engineCutoff));
    EXPECT_FLOAT_EQ (engineCutoff, 0.8f);
    EXPECT_FLOAT_EQ (rig.mModel.GetVstParameterValue (cutoff1), 0.3f);

    // The notes ended on every keyboard.
    const auto values = LastSentValues (rig.mHost);
    EXPECT_FLOAT_EQ (values.at (keyboard1 + 36), 0.0f);
    EXPECT_FLOAT_EQ (values.at (keyboard2 + 64), 0.0f);
    EXPECT_FLOAT_EQ (values.at (keyboard0 + 36), 0.0f);

    // 60 blocks of 512 frames at 48 kHz: the figure went out after 24064 frames.
    EXPECT_EQ (cpuReports, 1);
    EXPECT_EQ (rig.mMixer.GetBlockConversion().GetIncidentCount (BlockConversion::kMidiInputOverflow), 0u);
}

TEST (SoundPathScenario, APatchNameAnEngineSendsReachesTheControllerAllocatingOnlyOnceTheSparesAreGone)
{
    SoundPathRig rig;
    rig.mMixer.SetSampleRate (static_cast<float> (kSampleRate));

    TestHost::HostProcessData host ({}, {2}, kBlockSize, kSampleRate);
    TestHost::EventList events (64);
    host.setEvents (&events);

    // The synthesiser answers a set-patch-name SysEx with the name as a data output.
    std::uint8_t setName[] = {0xF0, 0x7D, 0x51, 0x02, 'L', 'e', 'a', 'd', '0', 0xF7};
    const auto patch1 = rig.IdOf ("Patch", 1);
    const auto patch2 = rig.IdOf ("Patch", 2);

    // More outputs between two pump ticks than spares are kept: the spares
    // serve the usual case without an allocation; past them each output gets a
    // blob of its own, and none is lost. The pump gives the spares back.
    constexpr int kSpares = static_cast<int> (WrapperLib::EngineQueues::kNbSpareBlobs);
    constexpr int kBlocksWithoutPump = kSpares + 4;
    constexpr int kBlocks = 3 * kBlocksWithoutPump;
    std::map<std::uint32_t, std::vector<std::string>> namesSent;
    int allocatingBlocks = 0;
    for (int block = 0; block < kBlocks; ++block)
    {
        events.clear();
        setName[8] = static_cast<std::uint8_t> ('0' + block % 10);
        Steinberg::Vst::Event event{};
        event.type = Steinberg::Vst::Event::kDataEvent;
        event.data.type = Steinberg::Vst::DataEvent::kMidiSysEx;
        event.data.bytes = setName;
        event.data.size = sizeof (setName);
        events.addEvent (event);

        auto& data = host.prepare (kBlockSize);
        {
            TestSupport::AllocationCounter allocations;
            ASSERT_TRUE (rig.mMixer.Process (data)) << "block " << block;
            ASSERT_EQ (allocations.deallocations(), 0) << "block " << block << ": only the pump frees";
            const bool sparesLeft = block < kSpares || block > kBlocksWithoutPump;
            if (sparesLeft)
                ASSERT_EQ (allocations.allocations(), 0) << "block " << block;
            else
                allocatingBlocks += allocations.allocations() > 0 ? 1 : 0;
        }
        host.advance();

        if (block >= kBlocksWithoutPump)
        {
            const auto sentBefore = rig.mHost.mSent.size();
            rig.mQueues.timerCallback();
            for (auto i = sentBefore; i < rig.mHost.mSent.size(); ++i)
            {
                const auto& sent = rig.mHost.mSent[i];
                if (sent.mParamId == patch1 || sent.mParamId == patch2)
                    namesSent[sent.mParamId].emplace_back (reinterpret_cast<const char*> (sent.mBytes.data()));
            }
        }
    }

    EXPECT_EQ (allocatingBlocks, kBlocksWithoutPump - kSpares + 1);
    ASSERT_FALSE (namesSent.empty());
    for (const auto& [paramId, names] : namesSent)
    {
        SCOPED_TRACE (paramId);
        ASSERT_EQ (names.size(), static_cast<std::size_t> (kBlocks)) << "every name arrives";
        for (int block = 0; block < kBlocks; ++block)
            EXPECT_EQ (names[static_cast<std::size_t> (block)], "Lead" + std::to_string (block % 10)) << block;
    }
    EXPECT_EQ (rig.mMixer.GetBlockConversion().GetIncidentCount (BlockConversion::kMessageOutputOverflow), 0u);
    EXPECT_EQ (rig.mMixer.GetBlockConversion().GetIncidentCount (BlockConversion::kDataOutputBlobFailed), 0u);
    for (const std::uint32_t slot : {1u, 2u})
        EXPECT_EQ (rig.mQueues.GetQueues().GetSpareBlobCount (slot), WrapperLib::EngineQueues::kNbSpareBlobs) << slot;
}
