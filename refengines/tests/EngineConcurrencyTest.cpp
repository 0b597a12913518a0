// The message thread may set, read and save values while the audio thread
// processes; run under ThreadSanitizer this shows the hand-over is race-free.

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

#include "EngineTestSupport.h"

using namespace RefEngineTests;

namespace
{
/** Plays blocks of 128 frames on an audio thread of its own, with notes starting and ending
    and what addToBlock queues for each, while messageThread runs on this thread; at least 200
    blocks play, and more until messageThread has returned. */
template <typename AddToBlock, typename MessageThread>
void WhileTheAudioThreadPlays (LoadedEngine& engine, AddToBlock addToBlock, MessageThread messageThread)
{
    // Written by the calling thread and read by the audio thread, hence atomic.
    std::atomic<bool> stop{false};
    std::thread audio ([&]
                       {
        BlockRunner runner;
        for (int block = 0; ! stop.load() || block < 200; ++block)
        {
            runner.AddMidi (0x90, static_cast<uint8_t> (40 + block % 30), 100);
            // Ends the note started ten blocks earlier: block 10 releases note 40, which block 0
            // began. About ten notes are therefore down at once, more than the eight voices of
            // refsynth. The first ten blocks release notes that were not yet started.
            runner.AddMidi (0x80, static_cast<uint8_t> (40 + (block + 20) % 30), 0);
            addToBlock (runner, block);
            runner.Run (engine.Processor(), 128);
        } });
    messageThread();
    // A failed ASSERT inside messageThread returns only from that callable, so these two lines
    // still run. The join is essential: destroying a joinable std::thread ends the program, and
    // the audio lambda refers to locals of this function.
    stop.store (true);
    audio.join();
}
} // namespace

// Both threads write the same cutoff, velocity curve and patch name, the audio thread through its
// block input and the message thread through direct calls, with state saves and loads in between.
TEST (EngineConcurrency, MessageThreadCallsDuringProcessing)
{
    LoadedEngine engine ("refsynth");
    ASSERT_TRUE (engine.InitInOrder());
    const uint32_t cutoffId = engine.Id ("Cutoff");
    const uint32_t curveId = engine.Id ("Velocity Curve");
    const uint32_t nameId = engine.Id ("Patch Name");

    uint8_t audioCurve[128];
    // Every curve written in this test repeats a single byte, so a curve pieced together from two
    // writes would show as unequal bytes.
    std::memset (audioCurve, 180, sizeof (audioCurve));
    const std::vector<uint8_t> rename = {0xF0, 0x7D, 0x51, 0x02, 'A', 'u', 'd', 'i', 'o', 0xF7};
    const auto addToBlock = [&] (BlockRunner& runner, int block)
    {
        runner.AddParam (cutoffId, static_cast<float> (block % 100) / 100.0f, 5);
        // The curve goes out every third block and the rename every fifth, so every fifteenth
        // block carries both along with the cutoff.
        if (block % 3 == 0)
            runner.AddData (curveId, audioCurve, sizeof (audioCurve));
        if (block % 5 == 0)
            runner.AddSysEx (rename);
    };

    const auto messageThread = [&]
    {
        uint8_t curve[128];
        char name[32] = "Message";
        std::vector<uint8_t> state (4096);
        for (int i = 0; i < 2000; ++i)
        {
            engine.Processor().SetParameter (cutoffId, static_cast<float> (i % 10) / 10.0f);
            // The fill value wraps at a byte: pass 255 writes 255 and pass 256 writes 0 again.
            std::memset (curve, i % 256, sizeof (curve));
            // Set again before each data call because the buffers differ in length, 128 bytes for
            // the curve and 32 for the name.
            uint32_t size = sizeof (curve);
            engine.Processor().SetParameterData (curveId, curve, size);
            size = sizeof (name);
            engine.Processor().SetParameterData (nameId, name, size);
            size = sizeof (curve);
            EXPECT_TRUE (engine.Processor().GetParameterData (curveId, curve, size));
            size_t stateSize = state.size();
            // Asserted rather than expected, since the SetState that follows relies on the buffer
            // and size filled here.
            ASSERT_TRUE (engine.Processor().GetState (state.data(), stateSize));
            // Loads what was just saved while blocks keep playing, so a state load competes with
            // the audio thread's writes too.
            EXPECT_TRUE (engine.Processor().SetState (state.data(), stateSize));
            float value = 0.0f;
            EXPECT_TRUE (engine.Processor().GetParameter (cutoffId, value));
        }
    };
    WhileTheAudioThreadPlays (engine, addToBlock, messageThread);

    // Whatever won, each data value is one of the values written, never a mix.
    uint8_t finalCurve[128];
    uint32_t size = sizeof (finalCurve);
    ASSERT_TRUE (engine.Processor().GetParameterData (curveId, finalCurve, size));
    // The audio thread has been joined, so nothing changes during the read. Which write came last
    // depends on timing, so the check compares the bytes with each other and not with a fixed
    // value.
    for (uint8_t byte : finalCurve)
        EXPECT_EQ (byte, finalCurve[0]);
}

// Both threads write into the same run of slice blocks while the playing block is read and the
// whole state is saved and loaded. Beyond the results of the calls no content is checked.
TEST (EngineConcurrency, SliceBlocksWrittenWhileTheAdditiveEnginePlays)
{
    LoadedEngine engine ("refharmonelle");
    ASSERT_TRUE (engine.InitInOrder());
    const uint32_t firstBlock = engine.Id ("Slice Block1");
    const uint32_t used = engine.Id ("Slice Used2");
    const uint32_t playing = engine.Id ("Playing Block");

    std::vector<uint8_t> audioBlock (448, 0);
    const float audioPresent = 1.0f, audioAmplitude = 0.3f;
    // memcpy places the float's bytes in the byte buffer without casting the pointer. The block
    // holds 112 floats: this one is the first, and the one at byte 64 is index 16.
    std::memcpy (audioBlock.data(), &audioPresent, 4);
    std::memcpy (audioBlock.data() + 64, &audioAmplitude, 4);
    const auto addToBlock = [&] (BlockRunner& runner, int i)
    {
        // Steps through 612 consecutive ids and wraps. The message thread makes 300 passes from
        // the same first id, so it covers the first 300 of them.
        runner.AddData (firstBlock + static_cast<uint32_t> (i % 612), audioBlock.data(), audioBlock.size());
        runner.AddParam (used, static_cast<float> (i % 2));
    };

    const auto messageThread = [&]
    {
        std::vector<uint8_t> block (448, 0);
        std::vector<uint8_t> read (448);
        std::vector<uint8_t> state;
        for (int i = 0; i < 300; ++i)
        {
            const float present = 1.0f, amplitude = static_cast<float> (i % 10) / 10.0f;
            std::memcpy (block.data(), &present, 4);
            // Moves through 24 neighbouring floats, bytes 64 to 159; pass 25 writes at byte 68.
            // The block is not cleared between passes, so earlier amplitudes remain and its
            // content keeps changing.
            std::memcpy (block.data() + 64 + 4 * (i % 24), &amplitude, 4);
            uint32_t size = static_cast<uint32_t> (block.size());
            EXPECT_TRUE (engine.Processor().SetParameterData (firstBlock + static_cast<uint32_t> (i % 612), block.data(), size));
            size = static_cast<uint32_t> (read.size());
            EXPECT_TRUE (engine.Processor().GetParameterData (playing, read.data(), size));
            size_t stateSize = 0;
            // The call with a null buffer obtains the size, the vector is resized to it, and the
            // second call fills it.
            ASSERT_TRUE (engine.Processor().GetState (nullptr, stateSize));
            state.resize (stateSize);
            ASSERT_TRUE (engine.Processor().GetState (state.data(), stateSize));
            EXPECT_TRUE (engine.Processor().SetState (state.data(), stateSize));
        }
    };
    WhileTheAudioThreadPlays (engine, addToBlock, messageThread);
}
