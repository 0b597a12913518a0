// The additive engine through the engine interface: its parameter runs, the
// spectra of the slice blocks over the slice times, the key range, what it
// reports of the playing note, and the audio thread's rules.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "EngineTestSupport.h"
#include "TestSupport/AllocationCounter.h"

using namespace RefEngineTests;
using Quorvel::TestSupport::AllocationCounter;

namespace
{
// Drives the additive engine by writing slice blocks and parameters by name, queuing MIDI in
// mRunner and rendering, then checks the audio, the values read back and the values reported with
// a block. Queued events reach the engine only with the next Run, so a note starts in the first
// block of the render that follows AddMidi. Notes and settings carry over between renders within a
// test, which is why measurements that must start silent are separated by controller 120 and a
// short render.
constexpr uint8_t kNoteOn = 0x90;
constexpr uint8_t kNoteOff = 0x80;
constexpr uint32_t kBlockSize = 448;
constexpr float kSampleRate = 48000.0f;

/** A slice block: present (or not), with amplitudes for harmonics 1 to 24. */
std::vector<uint8_t> SliceBlock (const std::vector<std::pair<int, float>>& harmonics, float present = 1.0f)
{
    std::vector<uint8_t> block (kBlockSize, 0);
    std::memcpy (block.data(), &present, sizeof (present));
    // Harmonic n is the float at index 15 + n, so harmonic 1 starts at byte 64 and harmonic 24 at
    // byte 156; bytes not written stay zero.
    for (const auto& [harmonic, amplitude] : harmonics)
        std::memcpy (block.data() + 4 * (16 + harmonic - 1), &amplitude, sizeof (amplitude));
    return block;
}

// EngineTest has loaded and initialised the engine before a test body runs. A failed ASSERT in a
// helper such as Set returns from that helper only, so the calling test goes on.
class RefHarmonelle : public EngineTest
{
protected:
    RefHarmonelle()
        : EngineTest ("refharmonelle", kSampleRate)
    {
    }

    IProcessor& Engine() { return mEngine.Processor(); }

    std::string Numbered (const char* prefix, int number) const { return prefix + std::to_string (number); }

    /** Block of partial 1 to 12, slice 0 to 50, set from the message thread. */
    void SetBlock (int partial, int slice, const std::vector<uint8_t>& block)
    {
        uint32_t size = static_cast<uint32_t> (block.size());
        // Blocks are numbered from 1, partial by partial: partial 2, slice 1 gives 51 + 1 + 1 =
        // 53, and partial 12, slice 50 gives 612.
        ASSERT_TRUE (Engine().SetParameterData (mEngine.Id (Numbered ("Slice Block", 51 * (partial - 1) + slice + 1)),
                                                block.data(), size));
    }

    void Set (const std::string& name, float value) { ASSERT_TRUE (Engine().SetParameter (mEngine.Id (name), value)); }

    /** Slice s used, reached after delay and span seconds (of 10 at full scale). */
    void UseSlice (int slice, float delaySeconds, float spanSeconds)
    {
        // Slices count from 0 here but from 1 in the names: slice 1 with 0.1 s and 0.2 s sets
        // Slice Delay2 to 0.01 and Slice Span2 to 0.02.
        Set (Numbered ("Slice Used", slice + 1), 1.0f);
        Set (Numbered ("Slice Delay", slice + 1), delaySeconds / 10.0f);
        Set (Numbered ("Slice Span", slice + 1), spanSeconds / 10.0f);
    }

    /** The last value reported for a parameter in the last block, or -1. */
    float Reported (const std::string& name) const
    {
        const auto& block = mRunner.Block();
        float value = -1.0f;
        // The loop does not stop at a match, so the latest packet for an id wins. Each further Run
        // replaces the block that is searched.
        for (uint32_t i = 0; i < block.mParamOutputNumber; ++i)
            if (block.mParamOutputs[i].mParamId == mEngine.Id (name))
                value = block.mParamOutputs[i].mValue;
        return value;
    }

    /** Renders seconds of sound in blocks of 480 frames and keeps the last block's reports. */
    std::vector<float> RenderSeconds (float seconds)
    {
        // 0.05 s becomes 2400 frames, or five blocks. This holds because kSampleRate equals the
        // 48000 that Run writes into each block.
        return mRunner.Render (Engine(), static_cast<uint32_t> (seconds * kSampleRate), 480);
    }
};
} // namespace

TEST_F (RefHarmonelle, DescribesItsRunsWithTheSizesThePanelsRead)
{
    EXPECT_STREQ (mEngine.mFactory->mName, "RefHarmonelle");
    struct Run
    {
        const char* prefix;
        int count;
        bool isData;
        uint32_t valuesOrBytes;
    };
    const Run runs[] = {
        {"Range Outer Low", 12, false, 128},
        {"Range Inner Low", 12, false, 128},
        {"Range Inner High", 12, false, 128},
        {"Range Outer High", 12, false, 128},
        {"Slice Used", 51, false, 2},
        {"Slice Delay", 51, false, 0},
        {"Slice Span", 51, false, 0},
        {"Slice Block", 612, true, 448},
        {"Playing Position", 12, false, 0},
        {"Playing Fraction", 12, false, 0},
        {"Key Level", 128, false, 0},
        {"Wave Level", 24, false, 0},
    };
    for (const auto& run : runs)
    {
        SCOPED_TRACE (run.prefix);
        const uint32_t first = mEngine.Id (Numbered (run.prefix, 1));
        for (int i = 1; i <= run.count; ++i)
        {
            // The panels address a run as its first id plus an offset.
            const uint32_t id = mEngine.Id (Numbered (run.prefix, i));
            ASSERT_EQ (id, first + static_cast<uint32_t> (i - 1));
            const auto& info = mEngine.mInfos.at (id);
            ASSERT_EQ (info.mType == ParamInfo::kType_Data, run.isData);
            if (run.isData)
            {
                uint32_t size = 0;
                ASSERT_TRUE (Engine().GetParameterData (id, nullptr, size));
                ASSERT_EQ (size, run.valuesOrBytes);
            }
            else
            {
                ASSERT_EQ (info.mValuesNb, run.valuesOrBytes);
            }
        }
    }
    uint32_t size = 0;
    ASSERT_TRUE (Engine().GetParameterData (mEngine.Id ("Playing Block"), nullptr, size));
    EXPECT_EQ (size, 288u);
}

TEST_F (RefHarmonelle, EachPartialsKeyRangeFadesItsShareInAndOut)
{
    // Partial 1 (the default soft saw): outer 40 to 80, inner 50 to 60.
    const auto setRange = [this] (int partial, int outerLow, int innerLow, int innerHigh, int outerHigh)
    {
        const auto key = [] (int k)
        { return static_cast<float> (k) / 127.0f; };
        Set (Numbered ("Range Outer Low", partial), key (outerLow));
        Set (Numbered ("Range Inner Low", partial), key (innerLow));
        Set (Numbered ("Range Inner High", partial), key (innerHigh));
        Set (Numbered ("Range Outer High", partial), key (outerHigh));
    };
    setRange (1, 40, 50, 60, 80);
    const auto levelOf = [this] (uint8_t note)
    {
        mRunner.AddMidi (kNoteOn, note, 100);
        const auto level = Rms (RenderSeconds (0.2f));
        // Controller 120 is MIDI All Sound Off. It is only queued here; the short render below
        // delivers it, so that the next level does not include this note.
        mRunner.AddMidi (0xB0, 120, 0);
        RenderSeconds (0.01f);
        return level;
    };
    const double inner = levelOf (55);
    EXPECT_GT (inner, 0.02);
    EXPECT_EQ (levelOf (39), 0.0) << "below the outer range";
    EXPECT_EQ (levelOf (81), 0.0) << "above the outer range";
    const double fadingIn = levelOf (45); // 6 of 11 keys up the low fade
    const double fadingOut = levelOf (75); // 6 of 21 keys down the high fade
    EXPECT_GT (fadingIn, 0.0);
    EXPECT_LT (fadingIn, inner);
    EXPECT_GT (fadingOut, 0.0);
    // The shares count both end keys: 6 / 11 is about 0.55 and 6 / 21 about 0.29, so the high fade
    // must be the quieter one.
    EXPECT_LT (fadingOut, fadingIn);

    // Partial 2 plays its own spectrum on the keys above: a split.
    SetBlock (2, 0, SliceBlock ({{3, 0.8f}}));
    // Equal outer and inner keys leave no fade, so partial 2 has its full share from key 81 up and
    // partial 1 up to key 80.
    setRange (2, 81, 81, 127, 127);
    setRange (1, 0, 0, 80, 80);
    mRunner.AddMidi (kNoteOn, 90, 100);
    RenderSeconds (0.1f);
    float first = -1.0f, third = -1.0f;
    ASSERT_TRUE (Engine().GetParameter (mEngine.Id ("Wave Level1"), first));
    ASSERT_TRUE (Engine().GetParameter (mEngine.Id ("Wave Level3"), third));
    EXPECT_EQ (first, 0.0f) << "partial 1 ends at key 80";
    // The full 0.8 comes back although the velocity is 100, so this level follows the spectrum and
    // not how hard the key was struck.
    EXPECT_FLOAT_EQ (third, 0.8f);
}

TEST_F (RefHarmonelle, ANoteMovesFromSliceToSliceAndReportsWhereItPlays)
{
    // Slice 0: the fundamental alone; slice 1, after 0.1 s of delay and 0.2 s of
    // span: the seventh harmonic alone, summed over two partials.
    SetBlock (1, 0, SliceBlock ({{1, 0.8f}}));
    SetBlock (1, 1, SliceBlock ({{7, 0.4f}}));
    SetBlock (2, 1, SliceBlock ({{7, 0.4f}}));
    UseSlice (1, 0.1f, 0.2f);

    mRunner.AddMidi (kNoteOn, 57, 127);
    const auto start = RenderSeconds (0.05f);
    float position = -1.0f;
    ASSERT_TRUE (Engine().GetParameter (mEngine.Id ("Playing Position1"), position));
    // The position is a fraction of 51 slices, so multiplying and dropping the decimals gives the
    // slice index.
    EXPECT_EQ (static_cast<int> (position * 51.0f), 0) << "slice 0";
    // The fraction runs over delay and span together: 0.05 / 0.3 is about 0.17, even though the
    // delay is not over yet.
    const float fractionDuringDelay = Reported ("Playing Fraction3");
    EXPECT_GT (fractionDuringDelay, 0.1f);
    EXPECT_LT (fractionDuringDelay, 0.2f); // 0.05 s of 0.3 s

    RenderSeconds (0.15f); // 0.2 s in: half way through the span
    // Half of the 0.8 fundamental is left, and half of the 0.4 + 0.4 seventh harmonic has arrived.
    // One block of 0.01 s moves either level by 0.04, so the tolerance allows about half a block
    // of timing error.
    EXPECT_NEAR (Reported ("Wave Level1"), 0.4f, 0.02f);
    EXPECT_NEAR (Reported ("Wave Level7"), 0.4f, 0.02f);

    RenderSeconds (0.15f);
    const auto end = RenderSeconds (0.05f);
    ASSERT_TRUE (Engine().GetParameter (mEngine.Id ("Playing Position12"), position));
    EXPECT_EQ (static_cast<int> (position * 51.0f), 1) << "slice 1, as the time-slice line reads it";
    // For a low sine Brightness grows with the square of the frequency and does not depend on
    // level, so the seventh harmonic gives nearly 49 times the fundamental's value.
    EXPECT_GT (Brightness (end), 10.0 * Brightness (start));
    EXPECT_TRUE (IsFiniteAndInRange (end));

    // The playing-position block tells the same, six words per partial.
    uint8_t block[288];
    uint32_t size = sizeof (block);
    ASSERT_TRUE (Engine().GetParameterData (mEngine.Id ("Playing Block"), block, size));
    for (int p = 0; p < 12; ++p)
    {
        // Words 4 and 5 start at bytes 16 and 20 of each partial's 24 bytes; for the last partial,
        // word 5 ends exactly at byte 288.
        float word4 = 0.0f, word5 = 0.0f;
        std::memcpy (&word4, block + 24 * p + 16, 4);
        std::memcpy (&word5, block + 24 * p + 20, 4);
        EXPECT_EQ (word4, position) << p;
        EXPECT_EQ (word5, 0.0f) << p;
    }

    // The key sounding is reported, and reported silent once its voice ends.
    float key = 0.0f;
    ASSERT_TRUE (Engine().GetParameter (mEngine.Id ("Key Level58"), key));
    EXPECT_EQ (key, 1.0f);
    mRunner.AddMidi (kNoteOff, 57, 0);
    RenderSeconds (3.0f);
    ASSERT_TRUE (Engine().GetParameter (mEngine.Id ("Key Level58"), key));
    EXPECT_EQ (key, 0.0f);
}

TEST_F (RefHarmonelle, OnlyTheLeadingRunOfUsedSlicesPlays)
{
    SetBlock (1, 0, SliceBlock ({{1, 0.8f}}));
    SetBlock (1, 2, SliceBlock ({{9, 0.8f}}));
    // Slice 2 is marked used but slice 1 is not: the line shows slice 0 alone, and so the engine plays it.
    UseSlice (2, 0.0f, 0.01f);
    // A value just below full scale must still count as unused, which breaks the run after slice
    // 0.
    Set ("Slice Used2", 0.999f);
    mRunner.AddMidi (kNoteOn, 57, 127);
    RenderSeconds (0.1f);
    const auto held = RenderSeconds (0.05f);
    float level9 = -1.0f;
    ASSERT_TRUE (Engine().GetParameter (mEngine.Id ("Wave Level9"), level9));
    EXPECT_EQ (level9, 0.0f);
    // At key 57 the fundamental alone gives about 0.0008 and a ninth harmonic alone about 0.067,
    // so 0.01 tells them apart.
    EXPECT_LT (Brightness (held), 0.01);
}

TEST_F (RefHarmonelle, BadBlocksPlayNothingAndLoudBlocksStayInRange)
{
    const float nan = std::nanf ("");
    const float huge = 1.0e30f;
    struct Case
    {
        const char* label;
        std::vector<uint8_t> block;
        bool audible;
    };
    const Case cases[] = {
        {"not present (0.999)", SliceBlock ({{1, 0.8f}}, 0.999f), false},
        {"not finite", SliceBlock ({{1, nan}, {2, std::numeric_limits<float>::infinity()}}), false},
        {"every harmonic far above 1", SliceBlock ({{1, huge}, {2, huge}, {3, huge}, {4, huge}}), true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        // SetBlock asserts that the write is accepted, so a bad block has to be ignored when
        // played, not refused when set. Writing all twelve partials leaves no other spectrum in
        // slice 0.
        for (int p = 1; p <= 12; ++p)
            SetBlock (p, 0, c.block);
        mRunner.AddMidi (kNoteOn, 60, 127);
        const auto sound = RenderSeconds (0.1f);
        EXPECT_TRUE (IsFiniteAndInRange (sound));
        // A NaN in the sound would make this comparison false and look like silence, so the finite
        // check before it is needed as well.
        EXPECT_EQ (Rms (sound) > 0.01, c.audible);
        mRunner.AddMidi (0xB0, 120, 0);
        RenderSeconds (0.01f);
    }
}

TEST_F (RefHarmonelle, SliceBlocksComeBackThroughTheState)
{
    const auto block = SliceBlock ({{3, 0.25f}, {24, 0.5f}});
    // This is the last of the 612 blocks, so a state that dropped the end of the run would show
    // here.
    SetBlock (12, 50, block);
    UseSlice (50, 1.0f, 2.0f);

    size_t stateSize = 0;
    ASSERT_TRUE (Engine().GetState (nullptr, stateSize));
    std::vector<uint8_t> state (stateSize);
    ASSERT_TRUE (Engine().GetState (state.data(), stateSize));

    LoadedEngine other ("refharmonelle");
    ASSERT_TRUE (other.InitInOrder());
    ASSERT_TRUE (other.Processor().SetState (state.data(), state.size()));
    std::vector<uint8_t> read (kBlockSize);
    uint32_t size = kBlockSize;
    ASSERT_TRUE (other.Processor().GetParameterData (other.Id ("Slice Block612"), read.data(), size));
    EXPECT_EQ (read, block);
    float span = 0.0f;
    ASSERT_TRUE (other.Processor().GetParameter (other.Id ("Slice Span51"), span));
    EXPECT_FLOAT_EQ (span, 0.2f);
    float used = 0.0f;
    ASSERT_TRUE (other.Processor().GetParameter (other.Id ("Slice Used51"), used));
    EXPECT_EQ (used, 1.0f);
}

TEST_F (RefHarmonelle, ProcessAllocatesNothing)
{
    auto first = SliceBlock ({{1, 0.5f}, {2, 0.25f}});
    auto second = SliceBlock ({{5, 0.5f}});
    const std::vector<uint8_t> sysEx = {0xF0, 0x7D, 0x52, 0x01, 0xF7};
    // The blocks are built and one block is run before the counter exists, so that set-up and
    // first-call allocations stay out of the count.
    mRunner.Run (Engine(), 256);

    AllocationCounter counter;
    for (int block = 0; block < 60; ++block)
    {
        if (block % 4 == 0)
        {
            mRunner.AddMidi (kNoteOn, static_cast<uint8_t> (40 + block % 40), 100, 7);
            // Names built in this loop have at most 13 characters, which common standard libraries
            // store inside the string itself; a longer name could allocate in the test and spoil
            // the count.
            mRunner.AddData (mEngine.Id (Numbered ("Slice Block", 1 + block % 612)), first.data(), first.size());
            mRunner.AddData (mEngine.Id ("Slice Block2"), second.data(), second.size());
            mRunner.AddParam (mEngine.Id ("Slice Used2"), 1.0f);
            mRunner.AddParam (mEngine.Id ("Slice Span2"), 0.01f * static_cast<float> (block % 10));
            mRunner.AddSysEx (sysEx, 20);
        }
        // Names the key of four blocks earlier: block 12 releases key 48, started at block 8,
        // while block 6 names key 42, which is never started, so note-offs without a note are
        // covered too.
        if (block % 6 == 0)
            mRunner.AddMidi (kNoteOff, static_cast<uint8_t> (40 + (block + 36) % 40), 0, 100);
        mRunner.Run (Engine(), 512);
    }
    EXPECT_EQ (counter.allocations(), 0);
}
