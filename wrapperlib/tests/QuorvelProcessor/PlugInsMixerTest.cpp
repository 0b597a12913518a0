/*
 * Drives PlugInsMixer::Process with hand-built host blocks and checks what reaches the engines,
 * the host's buffers and the output queues. A test queues notes or parameter changes in a
 * HostBlock, runs it through the mixer of a SoundPathRig, then reads GetLastProcessData, the
 * block's peak or the packets drained for a slot. In the three-slot rig, slots 1 and 2 are synths
 * that feed slot 0, the main engine, which writes the host's output; in the one-slot rig, slot 0
 * plays the host's notes itself. Queues are emptied by reading them, so the order of Render and
 * DrainOutputs decides which block a packet is attributed to.
 */
#include "BlockConversionTestRig.h"
#include "TestSupport/AllocationCounter.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <thread>

using namespace Quorvel;
using namespace Quorvel::SoundPathTesting;
using Quorvel::TestSupport::AllocationCounter;
using Quorvel::TestSupport::LogCapture;

namespace
{
constexpr std::uint32_t kCpuId = PlugInsMixer::kCpuParamId;

/** Blocks of a given length through the mixer, with the host block at hand. */
class PlugInsMixerTest : public ::testing::Test
{
protected:
    // Events are cleared after the pass, so what a test queues applies to one block. The output
    // buffers are left alone, which lets Peak be read after this returns.
    bool Render (int frames)
    {
        const bool result = mRig.mMixer.Process (mBlock.Prepare (frames));
        mBlock.ClearEvents();
        return result;
    }

    /** The notes slot reported on its own keyboard, drained from its queue. */
    std::vector<std::pair<int, float>> ReportedNotes (std::uint32_t slot)
    {
        // Draining empties the slot's queue, so a second call returns just the notes reported
        // since the first. Pairs are pitch and velocity, with velocity 0 for a note-off. Other
        // packets drained along the way are dropped.
        return mRig.KeyboardNotes (mRig.DrainOutputs (slot), slot);
    }

    // The default rig has three slots, while SoundPathRig (false) has one. The framework builds a
    // new fixture for each test, so zones, emptied slots and assignments don't carry over.
    SoundPathRig mRig;
    HostBlock mBlock{8192};
};

using Notes = std::vector<std::pair<int, float>>;
} // namespace

TEST_F (PlugInsMixerTest, ThreeSlotsSplitTheKeyboardAndMixIntoSlot0)
{
    // The split point lies between 59 and 60: note 48 goes to slot 1 alone and note 72 to slot 2
    // alone. The Transpose value is offset by 12, so 14 turns 72 into 74, and the 12 set later
    // means no shift.
    mRig.SetZone (1, "HighNote", 59);
    mRig.SetZone (2, "LowNote", 60);
    mRig.SetZone (2, "Transpose", 14); // +2

    mBlock.mEvents.NoteOn (0, 48, 1.0f);
    mBlock.mEvents.NoteOn (10, 72, 1.0f);
    ASSERT_TRUE (Render (512));

    EXPECT_GT (mBlock.Peak (0, 512), 0.01f);
    EXPECT_EQ (ReportedNotes (1), (Notes{{48, 1.0f}}));
    EXPECT_EQ (ReportedNotes (2), (Notes{{74, 1.0f}}));

    const auto& main = mRig.mMixer.GetLastProcessData (0);
    // Two stereo slots feeding slot 0 make 2 x 2 = 4 input channels.
    EXPECT_EQ (main.mInputChannelNumber, 4u);
    EXPECT_EQ (main.mOutputChannelNumber, 2u);
    EXPECT_EQ (main.mFrameNumber, 512u);

    // The transposition changes while the note sounds; its note-off still ends 74.
    mRig.SetZone (2, "Transpose", 12);
    mBlock.mEvents.NoteOff (0, 72);
    ASSERT_TRUE (Render (512));
    // The pitch sent at note-on has to be remembered. Mapping the note-off with the present
    // transposition would release 72 and leave 74 sounding.
    EXPECT_EQ (ReportedNotes (2), (Notes{{74, 0.0f}}));
}

TEST (PlugInsMixerSingleSlotTest, OneSlotPlaysTheHostNotesUnchanged)
{
    SoundPathRig rig (false);
    HostBlock block (512);
    // The rig's channel setting is a normalized value, whereas the last argument of NoteOn below
    // is a zero-based channel: 0 is channel 1 and appears as status 0x90, and 5 is filtered out
    // before it reaches the engine.
    rig.SetMidiChannel (0.0625f); // channel 1 only

    block.mEvents.NoteOn (0, 60, 1.0f, 0);
    block.mEvents.NoteOn (0, 67, 1.0f, 5); // another channel
    ASSERT_TRUE (rig.mMixer.Process (block.Prepare (512)));

    const auto& data = rig.mMixer.GetLastProcessData (0);
    // With no other slot to mix, the engine is given no input channels at all.
    EXPECT_EQ (data.mInputChannelNumber, 0u);
    ASSERT_EQ (data.mMidiInputNumber, 1u);
    EXPECT_EQ (data.mMidiInputs[0].mStatus, 0x90);
    EXPECT_EQ (data.mMidiInputs[0].mData1, 60);
    EXPECT_GT (block.Peak (0, 512), 0.01f);
    EXPECT_EQ (rig.KeyboardNotes (rig.DrainOutputs (0), 0), (Notes{{60, 1.0f}}));
}

TEST_F (PlugInsMixerTest, EmptySlotsGiveTheMainEngineSilentInputs)
{
    mRig.EmptySlot (1);
    mRig.EmptySlot (2);
    // The buffers start at a non-zero value, so the final peak of 0 shows that the mixer wrote
    // silence over them and did not merely leave them untouched.
    mBlock.FillOutputs (7.0f);
    mBlock.mEvents.NoteOn (0, 60, 1.0f);

    ASSERT_TRUE (Render (256));
    const auto& main = mRig.mMixer.GetLastProcessData (0);
    // The channel count stays at 4 with both slots empty. The main engine sees the same layout
    // whether or not synths are loaded, and must get zeros there, not samples left from earlier
    // blocks.
    ASSERT_EQ (main.mInputChannelNumber, 4u);
    for (std::uint32_t channel = 0; channel < 4; ++channel)
        for (std::uint32_t i = 0; i < 256; ++i)
            ASSERT_EQ (main.mInputs[channel][i], 0.0f);
    EXPECT_EQ (mBlock.Peak (0, 256), 0.0f);
}

TEST_F (PlugInsMixerTest, LongBlocksAreRenderedInChunks)
{
    mBlock.FillOutputs (7.0f);
    // The offset is counted from the start of the host block and must be rebased for the piece
    // that holds it: 4500 - 4096 = 404. GetLastProcessData keeps the latest pass, so the checks
    // below see the second piece.
    mBlock.mEvents.NoteOn (4500, 60, 1.0f);
    ASSERT_TRUE (Render (6000));

    // 4096 frames, then the remaining 1904; the note lands in the second piece.
    const auto& synth = mRig.mMixer.GetLastProcessData (1);
    EXPECT_EQ (synth.mFrameNumber, 1904u);
    ASSERT_EQ (synth.mMidiInputNumber, 1u);
    EXPECT_EQ (synth.mMidiInputs[0].mSampleOffset, 404);

    // Silence right up to frame 4500 shows that the note was not played early in the first piece,
    // and that the fill value was overwritten in both pieces.
    EXPECT_EQ (mBlock.Peak (0, 4500), 0.0f);
    EXPECT_GT (mBlock.Peak (4500, 6000), 0.01f);

    // One slot: the engine writes the host's buffers directly, whatever the size.
    SoundPathRig single (false);
    HostBlock block (8192);
    block.mEvents.NoteOn (0, 60, 1.0f);
    ASSERT_TRUE (single.mMixer.Process (block.Prepare (8192)));
    EXPECT_EQ (single.mMixer.GetLastProcessData (0).mFrameNumber, 8192u);
    EXPECT_GT (block.Peak (4096, 8192), 0.01f);
}

TEST_F (PlugInsMixerTest, FalseWhenTheMainEngineDidNotRender)
{
    ASSERT_TRUE (Render (64));

    {
        // Busy: the slot is being changed on another thread for this block.
        PlugInsManager::SlotAccess held (mRig.mManager, 0);
        ASSERT_NE (held.GetHandler(), nullptr);
        bool result = true;
        std::thread audio ([this, &result]
                           { result = mRig.mMixer.Process (mBlock.Prepare (64)); });
        // Joining first makes it safe to read result here, and keeps the slot held for the whole
        // call.
        audio.join();
        EXPECT_FALSE (result);
    }

    mRig.EmptySlot (0);
    EXPECT_FALSE (Render (64));
}

TEST (PlugInsMixerFailureTest, FalseWhenTheMainEngineFailsItsBlock)
{
    // Declared before the rig, so the variable is already set when the engines are loaded and is
    // restored only after the rig is gone.
    ScopedEnvironment failing ("REFMAIN_FAIL", "process");
    SoundPathRig rig;
    HostBlock block (64);
    EXPECT_FALSE (rig.mMixer.Process (block.Prepare (64)));

    // A mixer that was never connected to a model or manager reports failure for a block instead
    // of using them.
    PlugInsMixer unbound;
    EXPECT_FALSE (unbound.Process (block.Prepare (64)));
}

TEST (PlugInsMixerOutputTest, NoEngineRunsWithoutAStereoOutputAndEachSuchBlockHasItsLine)
{
    LogCapture::EnableCategory ("process", eLogInfo);
    SoundPathRig rig;
    // The three layouts are no bus at all, one mono bus and two stereo buses. Only the first bus
    // decides whether the block can be rendered, so the last layout is usable.
    for (const auto& outputs : {std::vector<int>{}, std::vector<int>{1}, std::vector<int>{2, 2}})
    {
        SCOPED_TRACE (outputs.size());
        HostBlock block (128, outputs);
        const bool usable = ! outputs.empty() && outputs[0] == 2;
        if (! outputs.empty())
            block.FillOutputs (7.0f);
        block.mEvents.NoteOn (0, 60, 1.0f);

        EXPECT_EQ (rig.mMixer.Process (block.Prepare (128)), usable);
        if (! outputs.empty() && ! usable)
        {
            EXPECT_EQ (block.Out (0)[0], 7.0f); // never written
        }
    }
    EXPECT_GE (rig.mMixer.GetBlockConversion().GetIncidentCount (BlockConversion::kNoOutputBus), 1u);

    // The capture begins after the blocks have run, so the lines counted below come from
    // ReportIncidents and not from Process.
    LogCapture log;
    rig.mMixer.ReportIncidents();
    EXPECT_EQ (log.Count ("no output bus ..."), 1u);
    EXPECT_TRUE (log.Contains ("process", "info", "no output bus ..."));
    EXPECT_EQ (log.Count ("nb of channels not supported: 1"), 1u) << "the mono output's channel count";
    // Counting the text without its number shows that the stereo layout added no line of its own.
    EXPECT_EQ (log.Count ("nb of channels not supported: "), 1u);
    EXPECT_FALSE (log.Contains ("times on the audio thread"));

    log.Clear();
    rig.mMixer.ReportIncidents();
    EXPECT_EQ (log.GetLineCount(), 0u) << "each line is written once";
}

TEST_F (PlugInsMixerTest, CpuFigureIsReportedEvery22050Frames)
{
    // Holds the number of the block after which a CPU packet was found. The queue is drained after
    // every block, so a packet can't be credited to a later one.
    std::vector<int> reportedAfter;
    const auto takeReports = [this, &reportedAfter] (int block)
    {
        for (const auto& packet : mRig.DrainOutputs (0))
            if (packet.mParamId == kCpuId)
            {
                reportedAfter.push_back (block);
                EXPECT_GE (packet.mValue, 0.0f);
            }
    };

    // 43 blocks of 512 are 22016 frames, just short of 22050; the 44th makes 22528 and triggers
    // the report.
    for (int block = 1; block <= 44; ++block)
    {
        ASSERT_TRUE (Render (512));
        takeReports (block);
    }

    // Blocks without frames neither count nor move the figure.
    const float load = mRig.mMixer.GetCpuLoad();
    for (int i = 0; i < 50; ++i)
        Render (0);
    // A report caused by the empty blocks would enter the list as -1 and fail the comparison at
    // the end.
    takeReports (-1);
    EXPECT_EQ (mRig.mMixer.GetCpuLoad(), load);

    for (int block = 45; block <= 89; ++block)
    {
        ASSERT_TRUE (Render (512));
        takeReports (block);
    }

    // The count restarts from zero at a report and does not keep the excess. Carrying over the
    // 22528 - 22050 = 478 spare frames would bring the second report forward to block 87, since
    // 478 + 43 x 512 = 22494.
    EXPECT_EQ (reportedAfter, (std::vector<int>{44, 88}));
    EXPECT_GT (mRig.mMixer.GetTicksPerMicrosecond(), 0.0);
}

TEST_F (PlugInsMixerTest, OutputLevelIsTheReportPeriodsPeakEvery1323Frames)
{
    constexpr std::uint32_t kLevelId = 0x80000040u;
    const auto levels = [this]
    {
        std::vector<float> out;
        for (const auto& packet : mRig.DrainOutputs (0))
            if (packet.mParamId == kLevelId)
                out.push_back (packet.mValue);
        return out;
    };

    // Not asked for: nothing is reported.
    mBlock.mEvents.NoteOn (0, 60, 1.0f);
    for (int block = 0; block < 6; ++block)
        ASSERT_TRUE (Render (512));
    EXPECT_TRUE (levels().empty());
    EXPECT_EQ (mRig.mMixer.GetOutputLevel(), 0.0f);

    // 30 ms at 44.1 kHz: a report after every third block of 512, with the
    // largest sample of the three.
    mRig.mMixer.SetOutputLevelParamId (kLevelId);
    float peak = 0.0f;
    for (int block = 1; block <= 6; ++block)
    {
        ASSERT_TRUE (Render (512));
        peak = std::max (peak, mBlock.Peak (0, 512));
        const auto reported = levels();
        if (block % 3 != 0)
        {
            EXPECT_TRUE (reported.empty()) << block;
            continue;
        }
        ASSERT_EQ (reported.size(), 1u) << block;
        EXPECT_GT (reported[0], 0.01f);
        // The reported level is capped at 1, although the peak measured in the buffer may be
        // higher. The running peak is then reset, because a period must not inherit the maximum of
        // the one before.
        EXPECT_FLOAT_EQ (reported[0], std::min (peak, 1.0f)) << block;
        EXPECT_EQ (mRig.mMixer.GetOutputLevel(), reported[0]);
        peak = 0.0f;
    }

    // Blocks the main engine could not render add nothing but time: the level falls to 0.
    mRig.EmptySlot (0);
    for (int block = 0; block < 3; ++block)
        EXPECT_FALSE (Render (512));
    EXPECT_EQ (levels(), std::vector<float>{0.0f});
}

TEST_F (PlugInsMixerTest, TransportReachesEveryEngine)
{
    // The first fields are what the host supplies; those named mSeen are what the engines must
    // receive.
    struct Case
    {
        const char* mName;
        bool mWithContext;
        double mRate;
        double mTempo;
        Steinberg::uint32 mState;
        Steinberg::int32 mMode;
        float mSeenRate;
        float mSeenTempo;
        std::uint8_t mSeenPlaying;
        std::int32_t mSeenOffline;
    };

    using Context = Steinberg::Vst::ProcessContext;
    // Without a context the engines get 44100 and 120, stopped. The tempo counts only with
    // kTempoValid: the third case supplies 90 without the flag and expects 120, which also shows
    // that the valid 90 of the case before is not kept. The sample rate is taken from the context
    // without such a flag.
    const Case cases[] = {
        {"no context", false, 0.0, 0.0, 0, Steinberg::Vst::kRealtime, 44100.0f, 120.0f, 0, 0},
        {"playing with tempo", true, 48000.0, 90.0, Context::kPlaying | Context::kTempoValid, Steinberg::Vst::kRealtime,
         48000.0f, 90.0f, 1, 0},
        {"tempo not valid", true, 96000.0, 90.0, 0, Steinberg::Vst::kRealtime, 96000.0f, 120.0f, 0, 0},
        {"offline", true, 44100.0, 140.0, Context::kTempoValid, Steinberg::Vst::kOffline, 44100.0f, 140.0f, 0, 1},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.mName);
        mBlock.mData.processContext = c.mWithContext ? &mBlock.mContext : nullptr;
        mBlock.mContext.sampleRate = c.mRate;
        mBlock.mContext.tempo = c.mTempo;
        mBlock.mContext.state = c.mState;
        mBlock.mData.processMode = c.mMode;
        ASSERT_TRUE (Render (32));

        for (std::uint32_t slot = 0; slot < 3; ++slot)
        {
            const auto& data = mRig.mMixer.GetLastProcessData (slot);
            EXPECT_EQ (data.mSampleRate, c.mSeenRate);
            EXPECT_EQ (data.mTempo, c.mSeenTempo);
            EXPECT_EQ (data.mIsPlaying, c.mSeenPlaying);
            EXPECT_EQ (data.mOffline, c.mSeenOffline);
        }
    }
}

TEST_F (PlugInsMixerTest, BlocksAllocateNothing)
{
    const auto cutoff1 = mRig.IdOf ("Cutoff", 1);
    const auto gain = mRig.IdOf ("Gain");
    // The note-off names the pitch started 20 rounds earlier: round 25 starts 65 and releases 45,
    // which round 5 started. The cutoff moves by 0.001 per round, so there is a new value to pass
    // on each time.
    const auto fill = [&] (int round)
    {
        mBlock.mEvents.NoteOn (round % 64, 40 + round % 40, 0.9f);
        mBlock.mEvents.NoteOff (100, 40 + (round + 20) % 40);
        mBlock.mEvents.PolyPressure (50, 40 + round % 40, 0.5f);
        mBlock.mChanges.Add (cutoff1, 10, 0.3 + 0.001 * round);
        mBlock.mChanges.Add (gain, 0, 0.5);
    };

    // Warm-up: the fake model stores a value the first time it sees an id.
    for (int round = 0; round < 8; ++round)
    {
        fill (round);
        mBlock.mData.numSamples = 512;
        ASSERT_TRUE (mRig.mMixer.Process (mBlock.mData));
        mRig.DrainOutputs (0);
        mRig.DrainOutputs (1);
        mRig.DrainOutputs (2);
    }

    for (int round = 8; round < 40; ++round)
    {
        fill (round);
        // 5000 frames exceed the 4096 of one piece and are split into 4096 and 904, so the
        // splitting path is measured as well.
        mBlock.mData.numSamples = round % 2 == 0 ? 512 : 5000; // a chunked block too
        bool rendered = false;
        {
            // The scope surrounds Process alone. Filling the events and draining the queues may
            // allocate, so both stay outside, as does the check of rendered.
            TestSupport::AllocationCounter scope;
            rendered = mRig.mMixer.Process (mBlock.mData);
            ASSERT_EQ (scope.allocations(), 0) << "round " << round;
        }
        EXPECT_TRUE (rendered);
        mBlock.ClearEvents();
        mRig.DrainOutputs (0);
        mRig.DrainOutputs (1);
        mRig.DrainOutputs (2);
    }
}

TEST (PlugInsMixerSetUpTest, SampleRateReachesTheEngines)
{
    SoundPathRig rig;
    LogCapture log;
    rig.mMixer.SetSampleRate (48000.0f);
    EXPECT_TRUE (log.Contains ("PlugInsMixer : set sample rate to 48000"));
    EXPECT_EQ (rig.mManager.GetSetUp().mSampleRate, 48000.0f);
    EXPECT_TRUE (log.Contains ("SetUpProcessing to audio engine, samplerate="));
}

TEST_F (PlugInsMixerTest, RelativeControllerStepsOncePerBlock)
{
    // Slots 1 and 2 hold the same engine; the slot-1 parameter is stepped in slot 1's pass only.
    const auto volume1 = mRig.IdOf ("Volume", 1);
    const auto helper = mRig.mModel.GetInstrumentParamDescProxy().GetFirstMIDICCHelperVstIndex (0) + 10;
    ASSERT_TRUE (mRig.mMidi.SetMIDICCAssigned (volume1, 10, 0));
    mRig.mMidi.SetMIDICCRelative (true, 10, 0);

    const float before = mRig.mModel.GetVstParameterValue (volume1);
    // A relative controller sends steps around 64, so 66 means +2, and each step is 1/127.
    // Applying it again in the pass of another slot would move the parameter by 4/127 or more.
    mBlock.mChanges.Add (helper, 0, 66.0 / 127.0);
    ASSERT_TRUE (Render (128));
    EXPECT_NEAR (mRig.mModel.GetVstParameterValue (volume1), before + 2.0f / 127.0f, 1e-6f);

    float engineVolume = 0.0f;
    ASSERT_TRUE (mRig.mManager.GetPlugInHandler (1)->GetParameter (SoundPathRig::kSynthVolumeEngineId, engineVolume));
    EXPECT_NEAR (engineVolume, before + 2.0f / 127.0f, 1e-6f);
    ASSERT_TRUE (mRig.mManager.GetPlugInHandler (2)->GetParameter (SoundPathRig::kSynthVolumeEngineId, engineVolume));
    // Slot 2 runs the same engine with the same engine parameter id, so its untouched 0.7 shows
    // that the step went to slot 1 alone.
    EXPECT_NEAR (engineVolume, 0.7f, 1e-6f);
}

TEST_F (PlugInsMixerTest, TakeOverControllerIsResolvedOncePerBlockForEverySlot)
{
    // A slot-0 controller parameter copied to slots 1 and 2, driven by CC 1 in hook mode.
    const auto wheel0 = mRig.IdOf ("VST3_CtrlModWheel", 0);
    const auto helper = mRig.mModel.GetInstrumentParamDescProxy().GetFirstMIDICCHelperVstIndex (0) + 1;
    ASSERT_TRUE (mRig.mMidi.SetMIDICCAssigned (wheel0, 1, 0));
    // The copy is taken after the assignment above, so that it contains the entry whose mode is
    // changed. Storing it under its own name puts the changed configuration in place of the
    // current one.
    auto config = std::make_unique<MidiAssignmentConfig> (mRig.mMidi.GetCurrentMidiConfig());
    config->GetEntry (1, 0)->mTakeOver = MidiTakeOver::hook;
    mRig.mMidi.UpdateOrCreateMidiConfigWithName (config->GetName(), *config);

    std::uint32_t assigned = 0;
    float lower = 0.0f;
    float upper = 0.0f;
    bool relative = true;
    // Starts at a mode other than the expected one, so the check below proves that the stored
    // configuration was read.
    MidiTakeOver mode = MidiTakeOver::none;
    mRig.mMidi.GetMIDICCAssignment (1, 0, assigned, lower, upper, relative, mode, true);
    ASSERT_EQ (assigned, wheel0);
    ASSERT_EQ (mode, MidiTakeOver::hook);

    // The controller meets the parameter at 0, then moves it to 0.5.
    for (const double value : {0.0, 0.5})
    {
        mBlock.mChanges.Add (helper, 0, value);
        ASSERT_TRUE (Render (128));
    }

    for (std::uint32_t slot = 0; slot < 3; ++slot)
        EXPECT_FLOAT_EQ (mRig.mModel.GetVstParameterValue (mRig.IdOf ("VST3_CtrlModWheel", slot)), 0.5f) << slot;

    for (std::uint32_t slot = 1; slot < 3; ++slot)
    {
        // Checks the engines as well as the model: the copied value has to arrive in slots 1 and 2
        // as their resonance.
        float resonance = 0.0f;
        ASSERT_TRUE (mRig.mManager.GetPlugInHandler (slot)->GetParameter (SoundPathRig::kSynthResonanceEngineId, resonance));
        EXPECT_FLOAT_EQ (resonance, 0.5f) << slot;
    }
}

TEST_F (PlugInsMixerTest, ABlockOfNoFramesHandsItsParameterChangesToTheEngines)
{
    // Hosts flush changes so while the transport stands still, often without buffers.
    const auto gain = mRig.IdOf ("Gain");
    const auto cutoff1 = mRig.IdOf ("Cutoff", 1);
    // The fake model stores an id the first time it sees it; a real one holds them all.
    for (const auto id : {gain, cutoff1})
        mRig.mModel.SetVstValue (id, 0.5f, kControllerIdHost);
    struct Case
    {
        const char* mName;
        bool mWithBuffers;
        double mGain;
    };
    // Both gains differ from the 0.5 stored above and from each other, so a change that was not
    // delivered can't pass unnoticed.
    const Case cases[] = {{"without buffers", false, 1.0}, {"with buffers", true, 0.25}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.mName);
        auto& data = mBlock.Prepare (0);
        if (! c.mWithBuffers)
        {
            data.numOutputs = 0;
            data.outputs = nullptr;
        }
        mBlock.mChanges.Add (gain, 0, c.mGain);
        mBlock.mChanges.Add (cutoff1, 0, c.mGain);

        // Created after the changes are queued, so that only the work of Process is counted.
        AllocationCounter allocations;
        EXPECT_TRUE (mRig.mMixer.Process (data));
        EXPECT_EQ (allocations.allocations(), 0);
        mBlock.ClearEvents();

        // Lies outside the normalized range, so a value that GetParameter did not fill in can't
        // match.
        float value = -1.0f;
        ASSERT_TRUE (mRig.mManager.GetPlugInHandler (0)->GetParameter (SoundPathRig::kMainGainEngineId, value));
        EXPECT_FLOAT_EQ (value, static_cast<float> (c.mGain));
        ASSERT_TRUE (mRig.mManager.GetPlugInHandler (1)->GetParameter (SoundPathRig::kSynthCutoffEngineId, value));
        EXPECT_FLOAT_EQ (value, static_cast<float> (c.mGain));
        EXPECT_FLOAT_EQ (mRig.mModel.GetVstParameterValue (gain), static_cast<float> (c.mGain));
    }

    // Nothing to deliver: nothing runs, and that is no failure.
    EXPECT_TRUE (mRig.mMixer.Process (mBlock.Prepare (0)));
}
