/*
 * Drives the refsynth engine through its processor interface: parameter descriptions, notes,
 * pressure, SysEx, data parameters, saved state, allocations and odd blocks. Events are queued on
 * a runner, go in with the next block, and come back as audio, MIDI, parameter and data outputs
 * that the tests compare with the engine's getters and the handler's log. Values, held notes and
 * log entries stay in the engine between blocks, so tests that compare several cases reset it,
 * load a fresh one or clear the log first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "TestSupport/AllocationCounter.h"
#include "EngineTestSupport.h"

using namespace RefEngineTests;
using Quorvel::TestSupport::AllocationCounter;

namespace
{
constexpr uint8_t kNoteOn = 0x90;
constexpr uint8_t kNoteOff = 0x80;

// Builds the message that sets one parameter. The index is the position in the engine's parameter
// order, not the id: 3 is Cutoff, whose id is 103. The value is split into two 7-bit bytes, high
// part first, so 9000 becomes 70 and 40 (70 * 128 + 40). It must not exceed 16383, or the high
// byte would get its top bit set, which is not allowed inside SysEx.
std::vector<uint8_t> SetParameterSysEx (uint8_t index, uint16_t value14)
{
    return {0xF0, 0x7D, 0x51, 0x01, index, static_cast<uint8_t> (value14 >> 7), static_cast<uint8_t> (value14 & 0x7F), 0xF7};
}

std::vector<uint8_t> RenameSysEx (const std::string& name)
{
    // Four header bytes, the name and one end byte. Filling with 0xF7 first leaves the end byte in
    // place behind the copied name, so a three-letter name gives eight bytes with the last one
    // still 0xF7.
    std::vector<uint8_t> bytes (name.size() + 5, 0xF7);
    bytes[0] = 0xF0;
    bytes[1] = 0x7D;
    bytes[2] = 0x51;
    bytes[3] = 0x02;
    for (size_t i = 0; i < name.size(); ++i)
        bytes[4 + i] = static_cast<uint8_t> (name[i]);
    return bytes;
}

/** Sign changes per sample: a measure of pitch for a plain waveform. */
double ZeroCrossingRate (const std::vector<float>& samples)
{
    size_t crossings = 0;
    // Compares neighbours, so it starts at the second sample. Zero counts as positive: a step from
    // -0.1 to 0.0 is a crossing, one from 0.0 to 0.1 is not. The list must not be empty, since the
    // result is divided by its size.
    for (size_t i = 1; i < samples.size(); ++i)
        if ((samples[i - 1] < 0.0f) != (samples[i] < 0.0f))
            ++crossings;
    return static_cast<double> (crossings) / static_cast<double> (samples.size());
}

// The base class supplies the loaded engine and the runner; this class only picks the library and
// shortens access to its processor.
class RefSynth : public EngineTest
{
protected:
    RefSynth()
        : EngineTest ("refsynth")
    {
    }

    IProcessor& Synth() { return mEngine.Processor(); }
};
} // namespace

TEST_F (RefSynth, FactoryNamesTheEngine)
{
    EXPECT_STREQ (mEngine.mFactory->mName, "RefSynth");
    EXPECT_STREQ (mEngine.mFactory->mVendor, "Quorvel");
    EXPECT_STREQ (mEngine.mFactory->mVersion, "1.0.0");
}

TEST_F (RefSynth, DescribesFloatDiscreteAndDataParameters)
{
    EXPECT_EQ (Synth().GetInfo().mParameterNumber, 31u);
    EXPECT_EQ (Synth().GetInfo().mInputChannelNumber, 0u);

    struct Expected
    {
        const char* name;
        uint32_t id;
        ParamInfo::Type type;
        uint32_t valuesNb;
    };
    // The rows stand in the engine's own order, which is not sorted by id: Patch Name has id 121
    // but comes last. SysEx messages address parameters by this position, so moving a row changes
    // what an index means. A values count of 0 marks a continuous or data parameter, while 3, 5
    // and 9 are discrete.
    const Expected table[] = {
        {"Volume", 100, ParamInfo::kType_Float, 0},
        {"Waveform", 101, ParamInfo::kType_Float, 3},
        {"Octave", 102, ParamInfo::kType_Float, 5},
        {"Cutoff", 103, ParamInfo::kType_Float, 0},
        {"Resonance", 104, ParamInfo::kType_Float, 0},
        {"Attack", 105, ParamInfo::kType_Float, 0},
        {"Decay", 106, ParamInfo::kType_Float, 0},
        {"Sustain", 107, ParamInfo::kType_Float, 0},
        {"Release", 108, ParamInfo::kType_Float, 0},
        {"Pressure Depth", 109, ParamInfo::kType_Float, 0},
        {"Active Voices", 110, ParamInfo::kType_Float, 0},
        {"Dump State", 111, ParamInfo::kType_Float, 0},
        {"Velocity Curve", 120, ParamInfo::kType_Data, 0},
        {"Velocity Points", 130, ParamInfo::kType_Float, 9},
        {"Velocity X1", 131, ParamInfo::kType_Float, 0},
        {"Velocity Y1", 132, ParamInfo::kType_Float, 0},
        {"Velocity X2", 133, ParamInfo::kType_Float, 0},
        {"Velocity Y2", 134, ParamInfo::kType_Float, 0},
        {"Velocity X3", 135, ParamInfo::kType_Float, 0},
        {"Velocity Y3", 136, ParamInfo::kType_Float, 0},
        {"Velocity X4", 137, ParamInfo::kType_Float, 0},
        {"Velocity Y4", 138, ParamInfo::kType_Float, 0},
        {"Velocity X5", 139, ParamInfo::kType_Float, 0},
        {"Velocity Y5", 140, ParamInfo::kType_Float, 0},
        {"Velocity X6", 141, ParamInfo::kType_Float, 0},
        {"Velocity Y6", 142, ParamInfo::kType_Float, 0},
        {"Velocity X7", 143, ParamInfo::kType_Float, 0},
        {"Velocity Y7", 144, ParamInfo::kType_Float, 0},
        {"Velocity X8", 145, ParamInfo::kType_Float, 0},
        {"Velocity Y8", 146, ParamInfo::kType_Float, 0},
        {"Patch Name", 121, ParamInfo::kType_Data, 0},
    };
    // Fatal, because the loop below indexes mOrder by table row.
    ASSERT_EQ (mEngine.mOrder.size(), std::size (table));
    for (size_t i = 0; i < std::size (table); ++i)
    {
        SCOPED_TRACE (table[i].name);
        EXPECT_EQ (mEngine.mOrder[i], table[i].id);
        const auto& info = mEngine.mInfos[table[i].id];
        EXPECT_STREQ (info.mName, table[i].name);
        EXPECT_EQ (info.mType, table[i].type);
        EXPECT_EQ (info.mValuesNb, table[i].valuesNb);
    }

    uint32_t id = 0;
    ParamInfo info;
    info.Preset();
    // Valid indices run from 0 to 30, so 31 is the first one that must be refused.
    EXPECT_FALSE (Synth().GetParamInfo (31, id, info)) << "index past the count";
}

TEST_F (RefSynth, InitAndSetUpReportThroughTheHandler)
{
    EXPECT_TRUE (mEngine.mHandler.HasLog (IProcessorHandler::kLogInfo, "initialised with 31 parameters"));
    EXPECT_TRUE (mEngine.mHandler.HasLog (IProcessorHandler::kLogInfo, "48000"));

    Quorvel::Processor::SetUp bad;
    // A rate of zero must be refused with an error in the log, not merely ignored.
    bad.mSampleRate = 0.0f;
    EXPECT_FALSE (Synth().SetUp (bad));
    EXPECT_TRUE (mEngine.mHandler.HasLog (IProcessorHandler::kLogError, "sample rate"));
}

TEST_F (RefSynth, ANotePlaysAndFadesAfterItsRelease)
{
    // The binding step of the plug-in: every parameter gets its current value.
    for (const auto& [name, value] : {std::pair<const char*, float>{"Volume", 0.8f}, {"Cutoff", 0.6f}, {"Release", 0.5f}})
        EXPECT_TRUE (Synth().SetParameter (mEngine.Id (name), value)) << name;

    mRunner.AddMidi (kNoteOn, 60, 100, 10);
    ASSERT_TRUE (mRunner.Run (Synth(), 256));
    const auto& first = mRunner.Block();

    // Nothing sounds before the note's sample offset.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ (mRunner.mOutputs[0][static_cast<size_t> (i)], 0.0f);

    // The played note is echoed as MIDI output with its own offset. The count is a fatal check
    // because the entries are read by index right after it.
    ASSERT_EQ (first.mMidiOutputNumber, 1u);
    EXPECT_EQ (first.mMidiOutputs[0].mStatus, kNoteOn);
    EXPECT_EQ (first.mMidiOutputs[0].mData1, 60);
    EXPECT_EQ (first.mMidiOutputs[0].mSampleOffset, 10);
    ASSERT_EQ (first.mParamOutputNumber, 1u);
    EXPECT_EQ (first.mParamOutputs[0].mParamId, mEngine.Id ("Active Voices"));
    // The voice count is reported as a fraction of the eight voices, so one sounding note gives
    // 0.125.
    EXPECT_FLOAT_EQ (first.mParamOutputs[0].mValue, 1.0f / 8.0f);

    const auto held = mRunner.Render (Synth(), 48000 / 2);
    EXPECT_GT (Rms (held), 0.01);
    EXPECT_TRUE (IsFiniteAndInRange (held));
    EXPECT_EQ (mRunner.mOutputs[0], mRunner.mOutputs[1]) << "both channels carry the voice";

    mRunner.AddMidi (kNoteOff, 60, 0);
    ASSERT_TRUE (mRunner.Run (Synth(), 256));
    ASSERT_EQ (mRunner.Block().mMidiOutputNumber, 1u);
    EXPECT_EQ (mRunner.Block().mMidiOutputs[0].mStatus, kNoteOff);

    // Three seconds give the release time to run out. The tail must then be exactly zero rather
    // than just quiet, which needs the voice to be freed and not left fading.
    mRunner.Render (Synth(), 48000 * 3);
    const auto tail = mRunner.Render (Synth(), 1024);
    EXPECT_EQ (Rms (tail), 0.0);
    // Starts at a value the engine cannot report, so a getter that succeeds without writing would
    // be noticed.
    float voices = -1.0f;
    ASSERT_TRUE (Synth().GetParameter (mEngine.Id ("Active Voices"), voices));
    EXPECT_EQ (voices, 0.0f);
}

TEST_F (RefSynth, TheVelocityResponseSetsTheLevelOfANote)
{
    // One note at velocity 64 under each response: its level follows the response's height there.
    const struct
    {
        const char* name;
        std::vector<std::pair<float, float>> points;
        double ratioToStraight; ///< expected level over the straight line's, roughly
    } cases[] = {
        {"straight", {{0.0f, 0.0f}, {1.0f, 1.0f}}, 1.0},
        {"soft: full level from the middle on", {{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 1.0f}}, 127.0 / 64.0},
        {"hard: a tenth at most", {{0.0f, 0.0f}, {1.0f, 0.1f}}, 0.1},
        {"values outside 0 to 1 are refused", {{0.0f, -3.0f}, {1.0f, 7.0f}}, 1.0},
    };
    double straight = 0.0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A fresh engine per case, so that neither points nor sounding voices carry over from the
        // one before.
        LoadedEngine engine{"refsynth"};
        ASSERT_TRUE (engine.InitInOrder (48000.0f));
        auto& synth = engine.Processor();
        // The point count is a discrete parameter with nine values, 0 to 8, sent as count / 8: two
        // points arrive as 0.25, three as 0.375.
        ASSERT_TRUE (synth.SetParameter (engine.Id ("Velocity Points"), static_cast<float> (c.points.size()) / 8.0f));
        for (size_t i = 0; i < c.points.size(); ++i)
        {
            const auto number = std::to_string (i + 1);
            // The results are not checked here, because the last case expects its heights to be
            // refused.
            synth.SetParameter (engine.Id (("Velocity X" + number).c_str()), c.points[i].first);
            synth.SetParameter (engine.Id (("Velocity Y" + number).c_str()), c.points[i].second);
        }
        BlockRunner runner;
        runner.AddMidi (kNoteOn, 60, 64);
        const double level = Rms (runner.Render (synth, 4800));
        // The first case becomes the reference for the others, so the straight line has to stay
        // first in the table. The tolerance below is ten percent of the expected ratio.
        if (straight == 0.0)
            straight = level;
        ASSERT_GT (straight, 0.0);
        EXPECT_NEAR (level / straight, c.ratioToStraight, 0.1 * c.ratioToStraight);
    }
}

TEST_F (RefSynth, AFullChordStaysInRangeAndStealsTheOldestVoice)
{
    for (uint8_t note = 40; note < 50; ++note)
        mRunner.AddMidi (kNoteOn, note, 127);
    ASSERT_TRUE (mRunner.Run (Synth(), 512));

    // Ten notes on eight voices: two note-offs for the stolen ones.
    const auto& block = mRunner.Block();
    uint32_t ons = 0, offs = 0;
    // Anything that is not a note-on is counted as a note-off, so an unexpected message would
    // spoil the second total.
    for (uint32_t i = 0; i < block.mMidiOutputNumber; ++i)
        (block.mMidiOutputs[i].mStatus == kNoteOn ? ons : offs) += 1;
    EXPECT_EQ (ons, 10u);
    EXPECT_EQ (offs, 2u);

    // Full volume and full resonance on top of eight voices at velocity 127 is the loudest setting
    // tried here. The output must stay finite and in range without falling silent.
    ASSERT_TRUE (Synth().SetParameter (mEngine.Id ("Volume"), 1.0f));
    ASSERT_TRUE (Synth().SetParameter (mEngine.Id ("Resonance"), 1.0f));
    const auto loud = mRunner.Render (Synth(), 48000);
    EXPECT_TRUE (IsFiniteAndInRange (loud));
    EXPECT_GT (Rms (loud), 0.1);
}

TEST_F (RefSynth, PressureOpensTheFilter)
{
    ASSERT_TRUE (Synth().SetParameter (mEngine.Id ("Cutoff"), 0.25f));
    ASSERT_TRUE (Synth().SetParameter (mEngine.Id ("Pressure Depth"), 1.0f));

    struct Case
    {
        const char* name;
        uint8_t status;
        uint8_t data1;
        uint8_t data2;
    };
    // Channel pressure carries its amount in the first data byte. Polyphonic pressure carries the
    // note there, which must match the note played below, and its amount in the second. Status 0
    // means that no pressure message is sent.
    const Case cases[] = {
        {"no pressure", 0, 0, 0},
        {"channel pressure", 0xD0, 127, 0},
        {"polyphonic pressure on the note", 0xA0, 48, 127},
    };

    std::vector<double> brightness;
    for (const auto& c : cases)
    {
        mRunner.AddMidi (0xB0, 120, 0); // all sound off: each case starts clean
        // Channel pressure outlasts the notes. Without this reset the 127 of the second case would
        // still open the filter in the third, which would then pass without polyphonic pressure
        // working at all.
        mRunner.AddMidi (0xD0, 0, 0);
        mRunner.AddMidi (kNoteOn, 48, 100);
        if (c.status != 0)
            mRunner.AddMidi (c.status, c.data1, c.data2);
        const auto sound = mRunner.Render (Synth(), 9600);
        EXPECT_TRUE (IsFiniteAndInRange (sound)) << c.name;
        brightness.push_back (Brightness (sound));
    }
    EXPECT_GT (brightness[1], brightness[0] * 2.0) << "channel pressure";
    EXPECT_GT (brightness[2], brightness[0] * 2.0) << "polyphonic pressure";
}

TEST_F (RefSynth, DiscreteValuesArriveAsIndexOverCountMinusOne)
{
    // An open filter and full sustain keep the wave's shape and level steady, so the crossings
    // reflect the pitch alone.
    ASSERT_TRUE (Synth().SetParameter (mEngine.Id ("Cutoff"), 1.0f));
    ASSERT_TRUE (Synth().SetParameter (mEngine.Id ("Sustain"), 1.0f));

    // Octave has five values; the plug-in sends item k as k / 4.
    auto rateAt = [&] (float octaveValue)
    {
        // Silences the previous note first; two pitches sounding together would give a meaningless
        // crossing rate.
        mRunner.AddMidi (0xB0, 120, 0);
        mRunner.AddParam (mEngine.Id ("Octave"), octaveValue);
        mRunner.AddParam (mEngine.Id ("Waveform"), 1.0f); // triangle: two crossings per period
        mRunner.AddMidi (kNoteOn, 57, 100);
        return ZeroCrossingRate (mRunner.Render (Synth(), 24000));
    };
    // Item 2 of 0 to 4 arrives as 0.5 and is the normal octave. 0.75 and 1.0 are one and two
    // octaves up, 0.25 is one down, so the rates must relate as 2, 4 and one half.
    const double normal = rateAt (0.5f);
    const double up = rateAt (0.75f);
    const double twoUp = rateAt (1.0f);
    const double down = rateAt (0.25f);

    // Note 57 is 220 Hz. Two crossings per period make 440 per second, or about 0.0092 per sample
    // at 48000 Hz.
    EXPECT_NEAR (normal, 2.0 * 220.0 / 48000.0, 0.001);
    EXPECT_NEAR (up / normal, 2.0, 0.05);
    EXPECT_NEAR (twoUp / normal, 4.0, 0.1);
    EXPECT_NEAR (down / normal, 0.5, 0.05);
}

TEST_F (RefSynth, SysExSetsParametersAndRenamesThePatch)
{
    // The largest 14-bit value has to map to exactly 1.0, which is why the checks below compare
    // without a tolerance.
    const auto setCutoff = SetParameterSysEx (3, 16383);
    const auto rename = RenameSysEx ("Bright Lead");
    mRunner.AddSysEx (setCutoff, 5);
    mRunner.AddSysEx (rename, 7);
    ASSERT_TRUE (mRunner.Run (Synth(), 64));

    const auto& block = mRunner.Block();
    ASSERT_EQ (block.mParamOutputNumber, 1u);
    EXPECT_EQ (block.mParamOutputs[0].mParamId, mEngine.Id ("Cutoff"));
    EXPECT_EQ (block.mParamOutputs[0].mValue, 1.0f);
    // The parameter output keeps the offset at which the message arrived, so the change can be
    // placed within the block.
    EXPECT_EQ (block.mParamOutputs[0].mSampleOffset, 5);

    ASSERT_EQ (block.mDataOutputNumber, 1u);
    EXPECT_EQ (block.mDataOutputs[0].mParamId, mEngine.Id ("Patch Name"));
    // The name is sent as its full 32-byte field, not as its 11 characters. It must end in a zero
    // byte for the string comparison to hold.
    ASSERT_EQ (block.mDataOutputs[0].mSize, 32u);
    EXPECT_STREQ (static_cast<const char*> (block.mDataOutputs[0].mData), "Bright Lead");

    float cutoff = 0.0f;
    ASSERT_TRUE (Synth().GetParameter (mEngine.Id ("Cutoff"), cutoff));
    EXPECT_EQ (cutoff, 1.0f);
    char name[32] = {};
    uint32_t size = sizeof (name);
    ASSERT_TRUE (Synth().GetParameterData (mEngine.Id ("Patch Name"), name, size));
    EXPECT_STREQ (name, "Bright Lead");
}

TEST_F (RefSynth, MalformedSysExIsIgnoredAndReportedLater)
{
    // The first three messages address Cutoff with a value of 0, so accepting any of them would
    // move it away from the 0.8 checked below. Index 10 is Active Voices, which the engine only
    // reports, and 40 lies beyond the last index, 30.
    const std::vector<std::vector<uint8_t>> malformed = {
        {0xF0, 0x7E, 0x51, 0x01, 3, 0, 0, 0xF7}, // another manufacturer
        {0xF0, 0x7D, 0x51, 0x01, 3, 0, 0}, // no end byte
        {0xF0, 0x7D, 0x51, 0x01, 3, 0x80, 0, 0xF7}, // data byte with the top bit set
        {0xF0, 0x7D, 0x51, 0x01, 10, 0, 0, 0xF7}, // an output parameter
        {0xF0, 0x7D, 0x51, 0x01, 40, 0, 0, 0xF7}, // no such parameter
        {0xF0, 0x7D, 0x51, 0x09, 0xF7}, // unknown command
        {0xF0, 0xF7}, // too short
        RenameSysEx (std::string (40, 'x')), // name too long
    };
    for (const auto& message : malformed)
        mRunner.AddSysEx (message);
    // A status packet whose address packets are missing at the end of the list.
    mRunner.AddMidi (0xF0, 0, 0);
    ASSERT_TRUE (mRunner.Run (Synth(), 64));
    EXPECT_EQ (mRunner.Block().mParamOutputNumber, 0u);
    EXPECT_EQ (mRunner.Block().mDataOutputNumber, 0u);

    float cutoff = 0.0f;
    ASSERT_TRUE (Synth().GetParameter (mEngine.Id ("Cutoff"), cutoff));
    EXPECT_FLOAT_EQ (cutoff, 0.8f);
    // Eight messages from the list and the lone status packet make nine. The log is read after
    // GetParameter, so the test does not demand that Process itself writes the warning.
    EXPECT_TRUE (mEngine.mHandler.HasLog (IProcessorHandler::kLogWarning, "9 malformed SysEx"));
}

TEST_F (RefSynth, DataParametersComeWithTheBlockOrDirectly)
{
    // A silent velocity curve, delivered as a data input of the block.
    uint8_t silentCurve[128] = {};
    mRunner.AddData (mEngine.Id ("Velocity Curve"), silentCurve, sizeof (silentCurve));
    mRunner.AddMidi (kNoteOn, 64, 127);
    // Even the highest velocity must give exact silence, which shows that the curve took effect
    // before the note in the same block.
    EXPECT_EQ (Rms (mRunner.Render (Synth(), 4800)), 0.0);

    uint8_t readBack[128];
    uint32_t size = sizeof (readBack);
    ASSERT_TRUE (Synth().GetParameterData (mEngine.Id ("Velocity Curve"), readBack, size));
    EXPECT_EQ (size, 128u);
    // The buffer is not initialised, so 128 zeros show that the getter wrote the whole curve.
    EXPECT_EQ (std::count (readBack, readBack + 128, 0), 128);

    // A full curve set directly makes the next note sound.
    uint8_t fullCurve[128];
    std::memset (fullCurve, 255, sizeof (fullCurve));
    size = sizeof (fullCurve);
    ASSERT_TRUE (Synth().SetParameterData (mEngine.Id ("Velocity Curve"), fullCurve, size));
    EXPECT_EQ (size, 128u);
    // Velocity 1 is the weakest note-on there is, since velocity 0 counts as a note-off. Being
    // heard at all shows that the full curve replaced the silent one.
    mRunner.AddMidi (kNoteOn, 67, 1);
    EXPECT_GT (Rms (mRunner.Render (Synth(), 4800)), 0.01);

    // Sizes: too large refused, a small buffer asks for more, a short value is padded.
    uint8_t tooLarge[129] = {};
    size = sizeof (tooLarge);
    EXPECT_FALSE (Synth().SetParameterData (mEngine.Id ("Velocity Curve"), tooLarge, size));
    // The size goes in as the room available and comes back as the room needed: 16 is refused and
    // becomes 128, which lets a caller allocate and ask again.
    size = 16;
    EXPECT_FALSE (Synth().GetParameterData (mEngine.Id ("Velocity Curve"), readBack, size));
    EXPECT_EQ (size, 128u);
    size = 3;
    // Three bytes are passed without the closing zero. The engine fills up the field, so reading
    // it back yields 32 bytes and a properly ended string.
    ASSERT_TRUE (Synth().SetParameterData (mEngine.Id ("Patch Name"), "Pad", size));
    char name[32];
    size = sizeof (name);
    ASSERT_TRUE (Synth().GetParameterData (mEngine.Id ("Patch Name"), name, size));
    EXPECT_EQ (size, 32u);
    EXPECT_STREQ (name, "Pad");

    float value = 0.0f;
    EXPECT_FALSE (Synth().GetParameter (mEngine.Id ("Patch Name"), value)) << "a data parameter has no float";
    EXPECT_FALSE (Synth().SetParameter (mEngine.Id ("Volume"), 1.5f)) << "out of the engine's range";
    EXPECT_FALSE (Synth().SetParameter (999, 0.5f)) << "unknown id";
}

TEST_F (RefSynth, StateRoundTripsAndBadStateChangesNothing)
{
    ASSERT_TRUE (Synth().SetParameter (mEngine.Id ("Cutoff"), 0.125f));
    uint32_t size = 4;
    ASSERT_TRUE (Synth().SetParameterData (mEngine.Id ("Patch Name"), "Keys", size));

    size_t stateSize = 0;
    // With a null buffer the call succeeds and only reports the size, which is how the buffer
    // below gets its length.
    ASSERT_TRUE (Synth().GetState (nullptr, stateSize));
    std::vector<uint8_t> state (stateSize);
    size_t small = 8;
    EXPECT_FALSE (Synth().GetState (state.data(), small));
    // A buffer that is too small is refused, and the size is replaced by the one needed.
    EXPECT_EQ (small, stateSize);
    ASSERT_TRUE (Synth().GetState (state.data(), stateSize));

    // A second engine starts with its own values, so the cutoff and name found there can only have
    // come from the state.
    LoadedEngine other ("refsynth");
    ASSERT_TRUE (other.InitInOrder());
    ASSERT_TRUE (other.Processor().SetState (state.data(), state.size()));
    float cutoff = 0.0f;
    ASSERT_TRUE (other.Processor().GetParameter (other.Id ("Cutoff"), cutoff));
    EXPECT_EQ (cutoff, 0.125f);
    char name[32] = {};
    size = sizeof (name);
    ASSERT_TRUE (other.Processor().GetParameterData (other.Id ("Patch Name"), name, size));
    EXPECT_STREQ (name, "Keys");

    // Damaged copies: each is refused with a logged error and leaves the values alone.
    ASSERT_TRUE (other.Processor().SetParameter (other.Id ("Cutoff"), 0.75f));
    // Edits a copy, so the cases do not add up and each one holds a single fault.
    auto damaged = [&] (auto change)
    { auto copy = state; change (copy); return copy; };
    const float outOfRange = 2.0f;
    // The byte positions follow the state's layout: the magic starts at 0, the version at 4, and
    // the first entry has its id at 12, its size at 16 and its value at 20. A change to that
    // layout has to be carried over here, or a case may be refused for another reason than its
    // name says.
    const std::vector<std::pair<const char*, std::vector<uint8_t>>> cases = {
        {"bad magic", damaged ([] (auto& s)
                               { s[0] ^= 0xFF; })},
        {"newer version", damaged ([] (auto& s)
                                   { s[4] = 2; })},
        {"truncated", damaged ([] (auto& s)
                               { s.resize (s.size() - 3); })},
        {"trailing bytes", damaged ([] (auto& s)
                                    { s.push_back (0); })},
        {"unknown id", damaged ([] (auto& s)
                                { s[12] = 0x7F; })},
        {"wrong entry size", damaged ([] (auto& s)
                                      { s[16] = 8; })},
        {"value out of range", damaged ([&] (auto& s)
                                        { std::memcpy (&s[20], &outOfRange, 4); })},
        {"shorter than a header", {0x51, 0x52}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.first);
        // Cleared for each case, or the error logged for the first one would satisfy all the later
        // checks.
        other.mHandler.mLogs.clear();
        EXPECT_FALSE (other.Processor().SetState (c.second.data(), c.second.size()));
        EXPECT_TRUE (other.mHandler.HasLog (IProcessorHandler::kLogError, "state refused"));
        ASSERT_TRUE (other.Processor().GetParameter (other.Id ("Cutoff"), cutoff));
        EXPECT_EQ (cutoff, 0.75f);
    }
    EXPECT_FALSE (other.Processor().SetState (nullptr, 12));
}

TEST_F (RefSynth, DumpStateWritesThroughTheHandler)
{
    ASSERT_TRUE (Synth().SetParameter (mEngine.Id ("Dump State"), 1.0f));
    // Set directly, the dump is written before the call returns.
    ASSERT_EQ (mEngine.mHandler.mDumps.size(), 1u);
    EXPECT_NE (mEngine.mHandler.mDumps[0].find ("RefSynth state dump"), std::string::npos);
    EXPECT_NE (mEngine.mHandler.mDumps[0].find ("Volume = 0.7"), std::string::npos);

    // Requested with a block: written at the next call from the message thread,
    // never from Process.
    mRunner.AddParam (mEngine.Id ("Dump State"), 1.0f);
    ASSERT_TRUE (mRunner.Run (Synth(), 64));
    // Still one dump after the block; the request is only pending. The GetParameter call below
    // then writes it, although it asks for an unrelated parameter.
    EXPECT_EQ (mEngine.mHandler.mDumps.size(), 1u);
    float value = 0.0f;
    Synth().GetParameter (mEngine.Id ("Volume"), value);
    EXPECT_EQ (mEngine.mHandler.mDumps.size(), 2u);
}

TEST_F (RefSynth, ProcessAllocatesNothing)
{
    const auto sysEx = SetParameterSysEx (4, 9000);
    const auto rename = RenameSysEx ("Alloc");
    uint8_t curve[128];
    std::memset (curve, 200, sizeof (curve));

    // Warm up once so that nothing lazily set up on first use is counted.
    mRunner.Run (Synth(), 256);

    // The runner's Add calls are made while the counter is live, so they must not allocate either.
    AllocationCounter counter;
    for (int block = 0; block < 50; ++block)
    {
        // Every fifth block brings a burst with a note, both kinds of pressure, pitch bend,
        // parameters, a curve and two SysEx messages, spread over different offsets. This takes
        // the engine through its event handling rather than only its rendering.
        if (block % 5 == 0)
        {
            mRunner.AddMidi (kNoteOn, static_cast<uint8_t> (40 + block), 90, 3);
            mRunner.AddMidi (0xA0, static_cast<uint8_t> (40 + block), 60, 20);
            mRunner.AddMidi (0xD0, 30, 0, 30);
            mRunner.AddMidi (0xE0, 0, 80, 40);
            mRunner.AddParam (100, 0.6f, 50);
            mRunner.AddParam (101, 0.5f, 60);
            mRunner.AddData (120, curve, sizeof (curve));
            mRunner.AddSysEx (sysEx, 70);
            mRunner.AddSysEx (rename, 80);
        }
        // Covers releases with and without a matching note. Block 35 sends note 70, which began in
        // block 30, while block 7 sends note 42, which was never played.
        if (block % 7 == 0)
            mRunner.AddMidi (kNoteOff, static_cast<uint8_t> (40 + block - 5), 0, 100);
        mRunner.Run (Synth(), 512);
    }
    EXPECT_EQ (counter.allocations(), 0);
}

TEST_F (RefSynth, OddBlocksAreHandled)
{
    // A block of no frames must still take in its events: the note is echoed here and is heard in
    // the long block that follows.
    mRunner.AddMidi (kNoteOn, 60, 100, 500); // offset past the block: played at its end
    EXPECT_TRUE (mRunner.Run (Synth(), 0));
    EXPECT_EQ (mRunner.Block().mMidiOutputNumber, 1u);

    // One very long block, as a single slot may get from the host.
    const auto long_ = mRunner.Render (Synth(), BlockRunner::kMaxFrames, BlockRunner::kMaxFrames);
    EXPECT_GT (Rms (long_), 0.01);
    EXPECT_TRUE (IsFiniteAndInRange (long_));

    // No output buffers at all.
    BlockRunner silentHost (0, 0);
    silentHost.AddMidi (kNoteOn, 62, 100);
    EXPECT_TRUE (silentHost.Run (Synth(), 256));
}

TEST_F (RefSynth, ProcessAfterTerminateIsRefusedWithSilence)
{
    mRunner.AddMidi (kNoteOn, 60, 100);
    mRunner.Render (Synth(), 1024);
    ASSERT_TRUE (mEngine.Terminate());
    EXPECT_TRUE (mEngine.mHandler.HasLog (IProcessorHandler::kLogInfo, "terminated"));

    // Filled with a non-zero value, so the zero below proves that the refused call cleared the
    // buffer instead of leaving it alone.
    std::fill (mRunner.mOutputs[0].begin(), mRunner.mOutputs[0].end(), 0.5f);
    EXPECT_FALSE (mRunner.Run (Synth(), 256));
    EXPECT_EQ (mRunner.mOutputs[0][0], 0.0f);
    EXPECT_FALSE (Synth().Terminate()) << "a second Terminate";
}
