/*
 * Runs the refmain engine library through its processor interface and checks its mixing, gain
 * glide, in-place work and allocations, then feeds it from the refsynth library. A test loads and
 * initialises an engine, fills the input buffers of a BlockRunner, queues parameter or MIDI
 * events, runs a block and reads the output buffers. The gain lives in the processor and carries
 * over from block to block, so the order of the runs inside a test matters. The last test backs up
 * the zero allocation counts by showing that the counter sees allocations made inside an engine
 * library.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "TestSupport/AllocationCounter.h"
#include "EngineTestSupport.h"

using namespace RefEngineTests;
using Quorvel::TestSupport::AllocationCounter;

namespace
{
class RefMain : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The library is checked first because its failure carries the load error text. A fatal
        // failure in SetUp keeps the test body from running, so the tests can use the processor
        // without checking it again.
        ASSERT_NE (mEngine.mLibrary, nullptr) << mEngine.mError;
        ASSERT_NE (mEngine.mProcessor, nullptr);
        ASSERT_TRUE (mEngine.InitInOrder (44100.0f));
    }

    IProcessor& Main() { return mEngine.Processor(); }

    LoadedEngine mEngine{"refmain"};
};

// Holds every sample of a channel at one value, so an expected output is plain arithmetic on the
// inputs. The runner needs at least as many input channels as there are values; an empty list
// changes nothing.
void FillInputs (BlockRunner& runner, const std::vector<float>& values)
{
    for (size_t channel = 0; channel < values.size(); ++channel)
        std::fill (runner.mInputs[channel].begin(), runner.mInputs[channel].end(), values[channel]);
}
} // namespace

TEST_F (RefMain, DescribesItsGain)
{
    EXPECT_STREQ (mEngine.mFactory->mName, "RefMain");
    EXPECT_EQ (Main().GetInfo().mInputChannelNumber, 0u);
    ASSERT_EQ (Main().GetInfo().mParameterNumber, 2u);
    EXPECT_EQ (mEngine.Id ("Gain"), 200u);
    EXPECT_EQ (mEngine.mInfos[200].mType, ParamInfo::kType_Float);
    float gain = 0.0f;
    ASSERT_TRUE (Main().GetParameter (200, gain));
    EXPECT_EQ (gain, 0.5f) << "unity";
}

TEST_F (RefMain, MixesInputPairsIntoItsStereoOutput)
{
    struct Case
    {
        const char* name;
        std::vector<float> inputs;
        uint32_t outputs;
        float left;
        float right;
    };
    // Odd channels add up on the left and even ones on the right: 0.1 + 0.3 = 0.4 and 0.2 - 0.4 =
    // -0.2. A mono output takes the mean of the pair, (0.1 + 0.3) / 2 = 0.2, and its right value
    // is not compared.
    const Case cases[] = {
        {"two pairs (slots 1 and 2)", {0.1f, 0.2f, 0.3f, -0.4f}, 2, 0.4f, -0.2f},
        {"one pair", {0.25f, -0.25f}, 2, 0.25f, -0.25f},
        {"one channel to both sides", {0.3f}, 2, 0.3f, 0.3f},
        {"no input", {}, 2, 0.0f, 0.0f},
        {"mono output", {0.1f, 0.3f}, 1, 0.2f, 0.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        BlockRunner runner (static_cast<uint32_t> (c.inputs.size()), c.outputs);
        FillInputs (runner, c.inputs);
        ASSERT_TRUE (runner.Run (Main(), 128));
        EXPECT_FLOAT_EQ (runner.mOutputs[0][127], c.left);
        if (c.outputs > 1)
        {
            EXPECT_FLOAT_EQ (runner.mOutputs[1][127], c.right);
        }
        EXPECT_EQ (runner.Block().mParamOutputNumber, 0u);
        EXPECT_EQ (runner.Block().mMidiOutputNumber, 0u);
    }
}

TEST_F (RefMain, GainGlidesToItsNewValueAcrossABlock)
{
    BlockRunner runner (2, 2);
    FillInputs (runner, {0.5f, 0.5f});
    // The first run settles the gain at its initial 0.5, which passes the input unchanged.
    // Parameter value 1.0 then doubles the signal, so 0.5 has to reach 1.0 by the last frame.
    ASSERT_TRUE (runner.Run (Main(), 64));
    EXPECT_FLOAT_EQ (runner.mOutputs[0][63], 0.5f);

    runner.AddParam (200, 1.0f); // +6 dB
    ASSERT_TRUE (runner.Run (Main(), 64));
    EXPECT_GT (runner.mOutputs[0][0], 0.5f);
    EXPECT_LT (runner.mOutputs[0][0], 0.6f) << "no jump at the block start";
    EXPECT_FLOAT_EQ (runner.mOutputs[0][63], 1.0f);

    runner.AddParam (200, 0.0f);
    // This block still glides down to zero; only the one after it is silent from its early frames
    // on.
    runner.Run (Main(), 64);
    ASSERT_TRUE (runner.Run (Main(), 64));
    EXPECT_EQ (runner.mOutputs[0][10], 0.0f) << "muted";
}

TEST_F (RefMain, AChangeInABlockOfNoFramesGlidesInTheNextBlock)
{
    BlockRunner runner (2, 2);
    FillInputs (runner, {0.5f, 0.5f});
    ASSERT_TRUE (runner.Run (Main(), 64));

    runner.AddParam (200, 1.0f);
    // The change is consumed here, but there are no frames to glide over. If the engine took the
    // new gain as reached, the next block would start at 1.0 instead of just above 0.5.
    ASSERT_TRUE (runner.Run (Main(), 0));
    ASSERT_TRUE (runner.Run (Main(), 64));
    EXPECT_LT (runner.mOutputs[0][0], 0.6f) << "the glide starts from the gain last heard";
    EXPECT_FLOAT_EQ (runner.mOutputs[0][63], 1.0f);
}

TEST_F (RefMain, WorksInPlace)
{
    std::vector<float> left (256, 0.25f), right (256, -0.5f);
    float* channels[2] = {left.data(), right.data()};
    ProcessData data;
    // Inputs and outputs share the same buffers, so the engine must read a frame's inputs before
    // it overwrites them.
    data.mInputs = channels;
    data.mInputChannelNumber = 2;
    data.mOutputs = channels;
    data.mOutputChannelNumber = 2;
    data.mFrameNumber = 256;
    ASSERT_TRUE (Main().Process (data));
    EXPECT_FLOAT_EQ (left[200], 0.25f);
    EXPECT_FLOAT_EQ (right[200], -0.5f);
}

TEST_F (RefMain, ProcessAllocatesNothing)
{
    BlockRunner runner (4, 2);
    FillInputs (runner, {0.1f, 0.1f, 0.1f, 0.1f});
    // Run once before counting, so that work done only on the first block stays out of the count.
    runner.Run (Main(), 512);

    AllocationCounter counter;
    for (int block = 0; block < 50; ++block)
    {
        // Steps through 0.0 to 0.9, so the gain path is busy during the count as well.
        runner.AddParam (200, static_cast<float> (block % 10) / 10.0f);
        runner.Run (Main(), 512);
    }
    EXPECT_EQ (counter.allocations(), 0);
}

TEST (RefEngines, SynthThroughMainMakesSound)
{
    // The multi set-up in small: slot 1's synthesiser renders into a scratch pair
    // that becomes the main engine's input.
    LoadedEngine synth ("refsynth");
    LoadedEngine main ("refmain");
    ASSERT_TRUE (synth.InitInOrder (44100.0f));
    ASSERT_TRUE (main.InitInOrder (44100.0f));

    BlockRunner slot1 (0, 2);
    BlockRunner slot0 (2, 2);
    slot1.AddMidi (0x90, 64, 110);
    slot1.AddMidi (0x90, 67, 110);

    std::vector<float> mixed;
    for (int block = 0; block < 100; ++block)
    {
        // 441 frames are 10 ms at 44100 Hz, so the loop covers one second. The synth has to run
        // first, because its output is this block's input to the main engine.
        ASSERT_TRUE (slot1.Run (synth.Processor(), 441));
        for (size_t channel = 0; channel < 2; ++channel)
            std::copy (slot1.mOutputs[channel].begin(), slot1.mOutputs[channel].begin() + 441,
                       slot0.mInputs[channel].begin());
        ASSERT_TRUE (slot0.Run (main.Processor(), 441));
        mixed.insert (mixed.end(), slot0.mOutputs[0].begin(), slot0.mOutputs[0].begin() + 441);
    }
    EXPECT_GT (Rms (mixed), 0.01);
    EXPECT_TRUE (IsFiniteAndInRange (mixed));
}

TEST (AllocationCounter, SeesAllocationsInsideAnEngineLibrary)
{
    // Without this the zero counts above could mean the engines bypass the counter.
    LoadedEngine engine ("refmain");
    ASSERT_NE (engine.mFactory, nullptr);
    IProcessor* instance = nullptr;
    size_t count = 0;
    {
        // The count is read before the scope ends and before any expectation runs, so only
        // CreateProcessor is measured. The test owns the instance and deletes it.
        AllocationCounter counter;
        instance = engine.mFactory->CreateProcessor();
        count = static_cast<size_t> (counter.allocations());
    }
    EXPECT_GE (count, 1u);
    delete instance;
}
