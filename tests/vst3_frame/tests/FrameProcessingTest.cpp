// Driving the frame test plug-in through the test host as a host drives a
// processor: buses, set-up, activation, blocks with events and automation.

#include "FrameTestIds.h"

#include "TestHost/ComponentHandler.h"
#include "TestHost/EventList.h"
#include "TestHost/HostProcessData.h"
#include "TestHost/ParameterChanges.h"
#include "TestHost/PluginInstance.h"
#include "TestHost/PluginModule.h"
#include "TestSupport/AllocationCounter.h"
#include "TestHost/TestHostApplication.h"

#include <public.sdk/source/common/memorystream.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace Quorvel;
using namespace Quorvel::TestHost;
using Quorvel::TestSupport::AllocationCounter;

namespace
{

// The size given to setupProcessing as well as that of a full block, so no test may run a longer
// one.
constexpr int blockSize = 256;
constexpr double sampleRate = 48000.0;

// Takes the plug-in through a host's whole sequence for each test: load, create, set up, activate
// buses, activate, start processing, and the reverse in TearDown. The tests then only fill events
// and inputChanges, call runBlock and read the outputs. Members are destroyed in reverse order, so
// host, handler and module outlive the instance that uses them.
class FrameProcessingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (module.load (TF_FRAME_TEST_BUNDLE)) << module.error();
        ASSERT_TRUE (instance.create (*module.factory(), FrameTest::processorUid, &host, &handler))
            << instance.error();

        component = instance.component();
        processor = instance.processor();
        ASSERT_NE (processor, nullptr);
        ASSERT_NE (instance.controller(), nullptr);

        data = std::make_unique<HostProcessData> (*component, blockSize, sampleRate);
        auto setup = data->processSetup();
        // Set-up comes before activation because VST 3 allows setupProcessing only while the
        // component is inactive.
        ASSERT_EQ (processor->setupProcessing (setup), kResultOk);

        for (const auto& [type, direction] : {std::pair{kAudio, kInput}, std::pair{kAudio, kOutput},
                                              std::pair{kEvent, kInput}})
            ASSERT_EQ (component->activateBus (type, direction, 0, true), kResultTrue);

        ASSERT_EQ (component->setActive (true), kResultOk);
        ASSERT_EQ (processor->setProcessing (true), kResultOk);
        // Set last, so that TearDown, which googletest runs even when SetUp stopped at a failed
        // assertion, does not deactivate a component that never became active.
        active = true;

        // The lists are handed over once by address. They are members that are cleared and
        // refilled in place, so the pointers stay good for every block.
        data->setEvents (&events);
        data->setParameterChanges (&inputChanges, &outputChanges);
    }

    void TearDown() override
    {
        if (active)
        {
            processor->setProcessing (false);
            component->setActive (false);
        }

        // The instance has to go before the counts are read, since the plug-in may rightly hold
        // the host and handler until then. The module is unloaded last, as its code runs during
        // the destruction.
        instance.destroy();
        EXPECT_EQ (host.outstandingReferences(), 0) << "the plug-in kept its host context";
        EXPECT_EQ (handler.outstandingReferences(), 0) << "the controller kept the component handler";
        EXPECT_TRUE (module.unload()) << "the module reported objects left behind";
    }

    /** Runs one block of numSamples after clearing the per-block lists' outputs. */
    tresult runBlock (int numSamples)
    {
        // Outputs are cleared before the block so that a test can read them after it, and inputs
        // after the block so that the next one starts with no events or changes.
        outputChanges.clear();
        const auto result = processor->process (data->prepare (numSamples));
        data->advance();
        events.clear();
        inputChanges.clear();
        return result;
    }

    // A sawtooth that repeats every 50 samples, from -0.25 at sample 0 to 0.24 at sample 49 and
    // back to -0.25 at sample 50. A constant input would hide samples written to the wrong place.
    static float ramp (int sample) { return static_cast<float> (sample % 50) / 100.0f - 0.25f; }

    void fillRamp()
    {
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < blockSize; ++i)
                data->inputChannel (0, channel)[i] = ramp (i);
    }

    TestHostApplication host;
    ComponentHandler handler;
    PluginModule module;
    PluginInstance instance;
    IComponent* component = nullptr;
    IAudioProcessor* processor = nullptr;
    std::unique_ptr<HostProcessData> data;
    EventList events;
    ParameterChanges inputChanges, outputChanges;
    bool active = false;
};

TEST_F (FrameProcessingTest, BusesAndSetupAreThoseTheProcessorDeclared)
{
    EXPECT_EQ (component->getBusCount (kAudio, kInput), 1);
    EXPECT_EQ (component->getBusCount (kAudio, kOutput), 1);
    EXPECT_EQ (component->getBusCount (kEvent, kInput), 1);
    EXPECT_EQ (data->data().numInputs, 1);
    EXPECT_EQ (data->data().outputs[0].numChannels, 2);
    EXPECT_NE (data->outputChannel (0, 1), nullptr);
    // The bus has two channels, so index 2 is one past the last and gives null.
    EXPECT_EQ (data->outputChannel (0, 2), nullptr);

    SpeakerArrangement stereo = SpeakerArr::kStereo;
    EXPECT_EQ (processor->setBusArrangements (&stereo, 1, &stereo, 1), kResultTrue);
    // Output alone is refused: the processor needs its stereo input too.
    EXPECT_EQ (processor->setBusArrangements (nullptr, 0, &stereo, 1), kResultFalse);
    EXPECT_EQ (processor->canProcessSampleSize (kSample64), kResultFalse);
}

TEST_F (FrameProcessingTest, ProcessAppliesAutomationAndEventsAtTheirOffsets)
{
    fillRamp();
    ASSERT_TRUE (inputChanges.addChange (FrameTest::gainId, 0, 0.5));
    ASSERT_TRUE (events.addNoteOn (100, 69, 0.5f));
    ASSERT_EQ (runBlock (blockSize), kResultOk);

    const auto step = 2.0 * M_PI * FrameTest::noteFrequency (69) / sampleRate;
    // phaseOffset is the number of samples the note has already sounded in earlier blocks. In the
    // first block sample 100 gives sin(0); in the second, sample 0 goes on at 156 steps, so a
    // phase restarted at the block boundary would fail.
    auto expected = [&] (int sample, int noteStart, int noteEnd, int phaseOffset)
    {
        const auto tone = sample >= noteStart && sample < noteEnd
            ? 0.5 * std::sin ((sample - noteStart + phaseOffset) * step)
            : 0.0;
        return ramp (sample) * 0.5 + tone;
    };

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < blockSize; ++i)
            ASSERT_NEAR (data->outputChannel (0, channel)[i], expected (i, 100, blockSize, 0), 1e-5)
                << "channel " << channel << " sample " << i;

    // One note-on is reported as 1/128. The fallback of -1 is outside the normalised range, so a
    // parameter that was never written cannot pass for a count.
    EXPECT_DOUBLE_EQ (outputChanges.lastValue (FrameTest::noteCountId, -1.0), 1.0 / 128.0);

    // The note goes on into the next block until its note-off; the gain stays.
    fillRamp();
    // The note-off acts at its own offset: samples 0 to 9 still carry the tone and sample 10 is
    // the first without it.
    ASSERT_TRUE (events.addNoteOff (10, 69));
    ASSERT_EQ (runBlock (blockSize), kResultOk);

    // The note began at sample 100 of 256, so it has sounded for 156 samples when this block
    // starts.
    const auto carried = blockSize - 100;
    for (int i = 0; i < blockSize; ++i)
        ASSERT_NEAR (data->outputChannel (0, 1)[i], expected (i, 0, 10, carried), 1e-5) << "sample " << i;

    // A block without note-ons must still write its zero, or the host would keep showing the last
    // count.
    EXPECT_DOUBLE_EQ (outputChanges.lastValue (FrameTest::noteCountId, -1.0), 0.0);
}

TEST_F (FrameProcessingTest, EmptyBlockLeavesTheBuffersAlone)
{
    // 7 lies far outside what the plug-in could write here, so any write to the buffer would show.
    data->fillOutputs (7.0f);
    ASSERT_TRUE (events.addNoteOn (0, 60, 1.0f));
    ASSERT_EQ (runBlock (0), kResultOk);
    EXPECT_EQ (data->outputChannel (0, 0)[0], 7.0f);
    EXPECT_EQ (data->data().numSamples, 0);
}

TEST_F (FrameProcessingTest, ActivationMessageReachesTheControllerThroughTheProxy)
{
    // Sent at setActive (SetUp), created through the host context.
    EXPECT_GE (host.messagesCreated(), 1);
    ASSERT_NE (instance.componentToController(), nullptr);
    // Exactly one activation reached the controller, and on the thread that called setActive.
    EXPECT_EQ (instance.componentToController()->messagesForwarded(), 1);
    EXPECT_EQ (instance.componentToController()->messagesFromOtherThreads(), 0);
    EXPECT_DOUBLE_EQ (instance.controller()->getParamNormalized (FrameTest::activatedId), 1.0);

    using Kind = ComponentHandler::Call::Kind;
    const auto calls = handler.calls();
    // The controller turns the message into one complete edit, begin, perform and end in that
    // order, which is how a VST 3 host expects a change to be reported.
    ASSERT_EQ (calls.size(), 3u);
    EXPECT_EQ (calls[0].kind, Kind::beginEdit);
    EXPECT_EQ (calls[1].kind, Kind::performEdit);
    EXPECT_EQ (calls[1].id, FrameTest::activatedId);
    EXPECT_DOUBLE_EQ (calls[1].value, 1.0);
    EXPECT_EQ (calls[2].kind, Kind::endEdit);
    EXPECT_EQ (handler.callsFromOtherThreads(), 0);
}

TEST_F (FrameProcessingTest, AutomatedGainIsPartOfTheProcessorState)
{
    EXPECT_DOUBLE_EQ (instance.controller()->getParamNormalized (FrameTest::gainId), 1.0)
        << "the component state was not handed to the controller";

    // The change falls inside the block, at sample 3 of 16, so the state must hold the value
    // reached at its end and not the one it started with.
    ASSERT_TRUE (inputChanges.addChange (FrameTest::gainId, 3, 0.25));
    ASSERT_EQ (runBlock (16), kResultOk);

    // owned takes over the reference that new created and does not add one, so the stream is freed
    // with this pointer.
    auto stream = owned (new MemoryStream());
    ASSERT_EQ (component->getState (stream), kResultOk);
    // getState leaves the position after what it wrote. Without the rewind the controller would
    // find nothing to read.
    stream->seek (0, IBStream::kIBSeekSet, nullptr);
    ASSERT_EQ (instance.controller()->setComponentState (stream), kResultOk);
    EXPECT_DOUBLE_EQ (instance.controller()->getParamNormalized (FrameTest::gainId), 0.25);
}

TEST_F (FrameProcessingTest, HostSideOfABlockAllocatesNothing)
{
    // The counter sees allocations made inside the module, or a zero below would prove nothing.
    {
        AllocationCounter counter;
        void* obj = nullptr;
        ASSERT_EQ (module.factory()->createInstance (FrameTest::processorUid, IAudioProcessor::iid, &obj), kResultOk);
        // Released while the counter still runs, so that the deallocations of the module are seen
        // as well.
        static_cast<IAudioProcessor*> (obj)->release();
        EXPECT_GT (counter.allocations(), 0);
        EXPECT_GT (counter.deallocations(), 0);
    }

    fillRamp();
    // One block runs uncounted first, so that work done only once does not count against the
    // blocks below.
    ASSERT_EQ (runBlock (blockSize), kResultOk);

    for (int block = 0; block < 4; ++block)
    {
        // Counting starts before the lists are filled, so the host's own clearing and adding has
        // to be free of allocations too.
        AllocationCounter counter;
        events.clear();
        inputChanges.clear();
        outputChanges.clear();
        // Offsets, pitches, gains and block lengths differ from block to block. In block 3 the
        // note runs from sample 21 to 71 and the length is 253, so all the offsets stay inside the
        // block.
        ASSERT_TRUE (events.addNoteOn (block * 7, 60 + block, 0.8f));
        ASSERT_TRUE (events.addNoteOff (block * 7 + 50, 60 + block));
        ASSERT_TRUE (inputChanges.addChange (FrameTest::gainId, 0, 0.1 * block));
        ASSERT_TRUE (inputChanges.addChange (FrameTest::gainId, 64, 0.1 * block + 0.05));
        const auto result = processor->process (data->prepare (blockSize - block));
        data->advance();
        const auto value = outputChanges.lastValue (FrameTest::noteCountId, -1.0);

        EXPECT_EQ (result, kResultOk);
        // Only the note-on counts; the note-off in the same block adds nothing.
        EXPECT_DOUBLE_EQ (value, 1.0 / 128.0);
        EXPECT_EQ (counter.allocations(), 0) << "block " << block;
        EXPECT_EQ (counter.deallocations(), 0) << "block " << block;
    }
}

} // namespace
