/*
 * Checks how a host block becomes the ProcessData of one slot's engine, and how the engine's
 * output gets back to the model and the queues. HostEventConversion handles a single event and is
 * tested alone; BlockConversion is tested through a rig that owns the model, the queues and the
 * slots. For a slot, BeginBlockWindow comes first, SetUpQuorvelProcessData then fills the inputs,
 * and TearDownQuorvelProcessData takes the outputs. Problems met on the way are counted as
 * incidents, and ReportIncidents turns them into log lines later. Events stay in the host block
 * until cleared, so several slots can convert the same block.
 */
#include "BlockConversionTestRig.h"
#include "QuorvelProcessor/BlockConversion.h"
#include "QuorvelProcessor/HostEventConversion.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iterator>
#include <map>
#include <vector>

using namespace Quorvel;
using namespace Quorvel::SoundPathTesting;
using Quorvel::TestSupport::LogCapture;

namespace
{
using Result = HostEventConversion::Result;

// Any type other than note-on and note-off fills the pressure field, even a note expression event,
// whose type alone decides its result.
Steinberg::Vst::Event NoteEvent (Steinberg::uint16 type, int pitch, int channel = 0, float amount = 0.5f)
{
    Steinberg::Vst::Event event{};
    event.type = type;
    // An offset other than zero, so that a packet which loses it is noticed.
    event.sampleOffset = 17;
    // Channel and pitch lead all three layouts; the amount sits elsewhere in each.
    event.noteOn.channel = static_cast<Steinberg::int16> (channel);
    // The cast keeps values such as -1 or 300 as they are, which the range cases rely on.
    event.noteOn.pitch = static_cast<Steinberg::int16> (pitch);
    if (type == Steinberg::Vst::Event::kNoteOnEvent)
        event.noteOn.velocity = amount;
    else if (type == Steinberg::Vst::Event::kNoteOffEvent)
        event.noteOff.velocity = amount;
    else
        event.polyPressure.pressure = amount;
    return event;
}

// The event merely points at the bytes, so they must outlive it; the callers pass static arrays.
Steinberg::Vst::Event DataEvent (const std::uint8_t* bytes, std::uint32_t size, std::uint32_t type)
{
    Steinberg::Vst::Event event{};
    event.type = Steinberg::Vst::Event::kDataEvent;
    event.data.bytes = bytes;
    event.data.size = size;
    event.data.type = type;
    return event;
}
} // namespace

TEST (HostEventConversionTest, EventsBecomePacketsByType)
{
    using Steinberg::Vst::Event;
    static const std::uint8_t kSysEx[] = {0xF0, 0x7D, 0x51, 0x01, 0x00, 0x10, 0x00, 0xF7};
    static const std::uint8_t kControlChange[] = {0xB0, 7, 100};
    static const std::uint8_t kProgram[] = {0xC3, 5};
    static const std::uint8_t kPitchBend[] = {0xE0, 0, 64};
    // A note-on wrapped in a data event. It is not treated as a note, although its bytes are valid
    // MIDI.
    static const std::uint8_t kNoteAsData[] = {0x90, 60, 100};

    struct Case
    {
        const char* mName;
        Event mEvent;
        Result mResult;
        std::uint8_t mStatus;
        std::uint8_t mData1;
        std::uint8_t mData2;
        std::uint64_t mSize;
    };

    // The status joins the message type and the channel: note-on on channel 2 gives 0x92, note-off
    // on channel 15 gives 0x8F. Amounts are scaled by 127 and cut, not rounded: 0.5 gives 63.5 and
    // so 63, 0.25 gives 31.75 and so 31. A channel of 16 is refused with the same result as a bad
    // pitch. Data events of type 99 are judged by their first byte.
    const Case cases[] = {
        {"note on", NoteEvent (Event::kNoteOnEvent, 60, 2, 1.0f), Result::converted, 0x92, 60, 127, 3},
        {"note on velocity truncated", NoteEvent (Event::kNoteOnEvent, 61, 0, 0.5f), Result::converted, 0x90, 61, 63, 3},
        {"note off", NoteEvent (Event::kNoteOffEvent, 62, 15, 0.0f), Result::converted, 0x8F, 62, 0, 3},
        {"poly pressure", NoteEvent (Event::kPolyPressureEvent, 63, 1, 0.25f), Result::converted, 0xA1, 63, 31, 3},
        {"velocity above 1 is clamped", NoteEvent (Event::kNoteOnEvent, 64, 0, 7.0f), Result::converted, 0x90, 64, 127, 3},
        {"pitch 128", NoteEvent (Event::kNoteOnEvent, 128), Result::badNoteNumber, 0, 0, 0, 0},
        {"pitch -1", NoteEvent (Event::kNoteOffEvent, -1), Result::badNoteNumber, 0, 0, 0, 0},
        {"pitch 300 pressure", NoteEvent (Event::kPolyPressureEvent, 300), Result::badNoteNumber, 0, 0, 0, 0},
        {"channel 16", NoteEvent (Event::kNoteOnEvent, 60, 16), Result::badNoteNumber, 0, 0, 0, 0},
        {"sysex", DataEvent (kSysEx, sizeof (kSysEx), Steinberg::Vst::DataEvent::kMidiSysEx), Result::converted, 0xF0, 0, 0,
         sizeof (kSysEx)},
        {"sysex without bytes", DataEvent (nullptr, 4, Steinberg::Vst::DataEvent::kMidiSysEx), Result::unsupported, 0, 0,
         0, 0},
        {"control change", DataEvent (kControlChange, 3, 99), Result::ignoredMessage, 0, 0, 0, 0},
        {"pitch bend", DataEvent (kPitchBend, 3, 99), Result::ignoredMessage, 0, 0, 0, 0},
        {"program change", DataEvent (kProgram, 2, 99), Result::programChange, 0, 0, 0, 0},
        {"note as data", DataEvent (kNoteAsData, 3, 99), Result::unsupported, 0, 0, 0, 0},
        {"note expression", NoteEvent (Event::kNoteExpressionValueEvent, 60), Result::unsupported, 0, 0, 0, 0},
    };

    // The line each conversion gives the log, written later by the pump.
    using Lines = AudioThreadLines;
    // Keyed by the case names above, so a renamed case must be renamed here too, or at() throws.
    // kNbKinds means that the conversion gives no line. A SysEx without bytes still has its line
    // although it is not converted.
    const std::map<std::string, AudioThreadLines::Kind> lines = {
        {"note on", Lines::kNoteOnReceived},
        {"note on velocity truncated", Lines::kNoteOnReceived},
        {"note off", Lines::kNoteOffReceived},
        {"poly pressure", Lines::kNbKinds},
        {"velocity above 1 is clamped", Lines::kNoteOnReceived},
        {"pitch 128", Lines::kNbKinds},
        {"pitch -1", Lines::kNbKinds},
        {"pitch 300 pressure", Lines::kNbKinds},
        {"channel 16", Lines::kNbKinds},
        {"sysex", Lines::kSysExReceived},
        {"sysex without bytes", Lines::kSysExReceived},
        {"control change", Lines::kControllerIgnored},
        {"pitch bend", Lines::kPitchBendIgnored},
        {"program change", Lines::kProgramChangeIgnored},
        {"note as data", Lines::kDataEventNotImplemented},
        {"note expression", Lines::kEventTypeNotHandled},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.mName);
        Processor::MIDIPacket packet;
        // A recognisable value that shows whether a refused event has left the packet alone.
        packet.mStatus = 0x55;
        const auto result = HostEventConversion::SteinbergToQuorvelMIDIPacket (c.mEvent, packet);
        EXPECT_EQ (result, c.mResult);
        EXPECT_EQ (HostEventConversion::GetConversionLine (c.mEvent, result), lines.at (c.mName));
        if (c.mResult != Result::converted)
        {
            EXPECT_EQ (packet.mStatus, 0x55); // untouched
            continue;
        }
        EXPECT_EQ (packet.mStatus, c.mStatus);
        EXPECT_EQ (packet.mData1, c.mData1);
        EXPECT_EQ (packet.mData2, c.mData2);
        EXPECT_EQ (packet.mSize, c.mSize);
        EXPECT_EQ (packet.mSampleOffset, c.mEvent.sampleOffset);
    }

    std::uint8_t program = 0;
    // The program number is the second byte, here 5. Other data events are refused, such as the
    // control change below.
    EXPECT_TRUE (HostEventConversion::ReadProgramChange (DataEvent (kProgram, 2, 99), program));
    EXPECT_EQ (program, 5);
    EXPECT_FALSE (HostEventConversion::ReadProgramChange (DataEvent (kControlChange, 3, 99), program));
}

TEST (HostEventConversionTest, MidiChannelSelection)
{
    // The value is multiplied by 16 and cut: 0.0624 gives 0.998 and so 0, 0.1875 gives exactly 3,
    // 0.99 gives 15.84 and so 15. Values outside 0 to 1 are held to the ends, and NaN counts as 0.
    const std::pair<float, std::uint32_t> cases[] = {{0.0f, 0u}, {0.0624f, 0u}, {0.0625f, 1u}, {0.1875f, 3u}, {0.99f, 15u}, {1.0f, 16u}, {2.0f, 16u}, {-1.0f, 0u}, {std::nanf (""), 0u}};
    for (const auto& [value, channel] : cases)
        EXPECT_EQ (HostEventConversion::GetSelectedMidiChannel (value), channel) << value;
}

//==============================================================================
namespace
{
class BlockConversionTest : public ::testing::Test
{
protected:
    /** Converts the host block for one slot into mPd. */
    bool Convert (std::uint32_t slot)
    {
        // The window is opened anew for each conversion, and mPd is replaced so that no count or
        // pointer of the pass before is left in it.
        mConversion.BeginBlockWindow (mBlock.mData);
        mPd = Processor::ProcessData();
        mPd.mOutputs = mOut;
        mPd.mInputs = mIn;
        return mConversion.SetUpQuorvelProcessData (mBlock.mData, mPd, slot, mRig.mManager.GetPlugInHandler (slot));
    }

    std::vector<Processor::MIDIPacket> Midi() const
    {
        // Copies the packets out, so the result stays usable after the next conversion has reused
        // mPd.
        return std::vector<Processor::MIDIPacket> (mPd.mMidiInputs, mPd.mMidiInputs + mPd.mMidiInputNumber);
    }

    /** (status, note) of every MIDI packet converted for a slot. */
    std::vector<std::pair<int, int>> Notes (std::uint32_t slot)
    {
        // Unlike Convert alone, this ends with the events cleared, so a following call sees just
        // what was added after it. A test that wants two slots to see one block must convert the
        // first with Convert.
        Convert (slot);
        std::vector<std::pair<int, int>> notes;
        for (const auto& packet : Midi())
            notes.emplace_back (packet.mStatus, packet.mData1);
        mBlock.ClearEvents();
        return notes;
    }

    // Must be declared before mConversion, which is a reference into it and is initialised in the
    // order of declaration.
    SoundPathRig mRig;
    BlockConversion& mConversion = mRig.mMixer.GetBlockConversion();
    HostBlock mBlock{512};
    Processor::ProcessData mPd;
    float* mOut[2]{};
    float* mIn[4]{};
};

using NoteList = std::vector<std::pair<int, int>>;
} // namespace

TEST_F (BlockConversionTest, KeyZoneOfASlotFiltersNoteOns)
{
    mRig.SetZone (1, "LowNote", 60);
    mRig.SetZone (1, "HighNote", 72);

    // The notes lie on and just outside both bounds. 60 and 72 pass, so the zone includes its
    // ends.
    for (const int note : {59, 60, 72, 73})
        mBlock.mEvents.NoteOn (0, note, 0.8f);
    mBlock.mEvents.NoteOff (0, 59);
    mBlock.mEvents.NoteOff (0, 60);

    // Slot 1 keeps the notes inside its zone; the note-off of a note it never
    // started is not passed on. Slot 0 takes everything unchanged.
    Convert (0);
    // Four note-ons and two note-offs. Converting slot 0 leaves the events in the block, so slot 1
    // sees the same six next.
    EXPECT_EQ (mPd.mMidiInputNumber, 6u);
    EXPECT_EQ (Notes (1), (NoteList{{0x90, 60}, {0x90, 72}, {0x80, 60}}));
}

TEST_F (BlockConversionTest, TranspositionKeepsNoteOffsWithTheirNoteOns)
{
    mRig.SetZone (2, "Transpose", 14); // +2 of 25 items centred on 12
    mBlock.mEvents.NoteOn (0, 60, 0.8f);
    // 60 raised by two semitones. The conversion remembers that key 60 started note 62, which the
    // next block depends on.
    EXPECT_EQ (Notes (2), (NoteList{{0x90, 62}}));

    // The zone changes while the note sounds: pressure and the note-off still
    // address the note that was started, and pressure does not end it.
    mRig.SetZone (2, "Transpose", 12);
    // The middle of this setting is index 2, so 3 adds twelve semitones. It applies to notes
    // started from now on.
    mRig.SetZone (2, "TransposeOctave", 3); // one octave up
    mBlock.mEvents.PolyPressure (0, 60, 0.5f);
    mBlock.mEvents.PolyPressure (0, 60, 0.6f);
    mBlock.mEvents.NoteOff (0, 60);
    mBlock.mEvents.NoteOff (0, 60); // a second note-off has nothing left to end
    // All three still address 62, the note that was started, and not the 72 that the new zone
    // would give. The second note-off finds nothing sounding and disappears.
    EXPECT_EQ (Notes (2), (NoteList{{0xA0, 62}, {0xA0, 62}, {0x80, 62}}));

    mBlock.mEvents.NoteOn (0, 60, 0.8f);
    mBlock.mEvents.NoteOn (0, 120, 0.8f); // 132: beyond MIDI, dropped
    mBlock.mEvents.NoteOff (0, 120);
    // Key 60 now starts 72. Key 120 never started a note, so its note-off is dropped as well.
    EXPECT_EQ (Notes (2), (NoteList{{0x90, 72}}));

    // Transposition of 5 items: index 2 is the middle, index 4 two semitones up.
    mRig.SetZone (2, "TransposeOctave", 2);
    // Transpose still stands at its middle, 12, and the octave is back at 2, so the two add up to
    // no shift.
    const auto zone = mConversion.ReadSlotZone (2);
    EXPECT_EQ (zone.mTranspose, 0);
}

TEST_F (BlockConversionTest, InternalMidiChannelSelectsOneChannel)
{
    // 0.1875 times 16 is 3. Channels are numbered from 1 here and from 0 in the events, so the
    // event on channel 2 with note 62 is the one that passes.
    mRig.SetMidiChannel (0.1875f); // channel 3
    for (int channel = 0; channel < 4; ++channel)
        mBlock.mEvents.NoteOn (0, 60 + channel, 0.8f, channel);

    EXPECT_EQ (Notes (0), (NoteList{{0x92, 62}}));

    // Zero selects no single channel: a note on channel 9 passes and keeps its channel in the
    // status 0x99.
    mRig.SetMidiChannel (0.0f);
    mBlock.mEvents.NoteOn (0, 60, 0.8f, 9);
    EXPECT_EQ (Notes (0), (NoteList{{0x99, 60}}));
}

TEST_F (BlockConversionTest, SlotMidiChannelSettingFiltersNoteOns)
{
    mRig.SetZone (1, "MidiChannel", 2); // MIDI channel 2, index 1
    mBlock.mEvents.NoteOn (0, 60, 0.8f, 0);
    mBlock.mEvents.NoteOn (0, 61, 0.8f, 1);
    // The packet keeps the channel it came on, hence 0x91; the setting filters and does not
    // rewrite.
    EXPECT_EQ (Notes (1), (NoteList{{0x91, 61}}));
}

TEST_F (BlockConversionTest, SysExTravelsAsThreePacketsWhenAllThreeFitAndEachEventHasItsLines)
{
    // The levels are opened before the conversion, because a line that would not pass is not
    // recorded at all.
    LogCapture::EnableCategory ("midi", eLogDebug);
    LogCapture::EnableCategory ("process", eLogError);
    LogCapture log;
    // Static because the packets carry the address of these bytes, not a copy.
    static const std::uint8_t kSysEx[] = {0xF0, 0x7D, 0x51, 0x02, 'P', 'a', 'd', 0xF7};
    mBlock.mEvents.Data (33, kSysEx, sizeof (kSysEx));

    // The block is not cleared between the two passes, so both slots convert the same event.
    for (const std::uint32_t slot : {0u, 1u})
    {
        SCOPED_TRACE (slot);
        Convert (slot);
        const auto packets = Midi();
        ASSERT_EQ (packets.size(), 3u);
        EXPECT_EQ (packets[0].mStatus, 0xF0);
        EXPECT_EQ (packets[0].mSize, sizeof (kSysEx));
        EXPECT_EQ (packets[0].mSampleOffset, 33);
        // The second and third packet together hold the address. Comparing pointers shows that the
        // bytes were not copied.
        EXPECT_EQ (Processor::GetSysExBytes (packets[1], packets[2]), kSysEx);
    }

    // Each slot's pass meets the event once, and the line is written by the pump, not here.
    EXPECT_FALSE (log.Contains ("Receive Sysex Data"));
    // Takes the pump's part and writes what the two passes have recorded, hence the counts of two
    // below.
    mConversion.ReportIncidents();
    EXPECT_EQ (log.Count ("Receive Sysex Data"), 2u);
    EXPECT_EQ (log.Count ("Note on channel 0 - selected channel = 0"), 2u);
    EXPECT_TRUE (log.Contains ("midi", "info", "Note on channel 0 - selected channel = 0"));
    EXPECT_FALSE (log.Contains ("Unsupported architecture"));
    log.Clear();

    // With room for only two more packets the message is dropped whole.
    Processor::MIDIPacket note = Processor::ConvertMidiEventToMidiPacket (0x7F3C90);
    // These 1022 packets come ahead of the block's own events. The SysEx of the first part is
    // still in the block and comes before the new note, so it meets two free places where it needs
    // three.
    for (int i = 0; i < 1022; ++i)
        ASSERT_TRUE (mRig.mQueues.GetQueues().GetMidiInputQueue (0).Push (note));
    mBlock.mEvents.NoteOn (0, 61, 0.5f); // fits as packet 1023
    Convert (0);
    // 1022 queued packets plus the note. Not even the first packet of the SysEx may be in there,
    // as the engine could not make sense of it alone.
    EXPECT_EQ (mPd.mMidiInputNumber, 1023u);
    EXPECT_EQ (mPd.mMidiInputs[1022].mData1, 61);
    // The dropped message counts once, not once per packet.
    EXPECT_EQ (mConversion.GetIncidentCount (BlockConversion::kSysExDropped), 1u);

    mConversion.ReportIncidents();
    EXPECT_EQ (log.Count ("too many midi messages in input, overflow, some message are ignored"), 1u);
    EXPECT_TRUE (log.Contains ("process", "error", "too many midi messages in input, overflow, some message are ignored"));
    EXPECT_EQ (log.Count ("send note ON 61 vel 0.5"), 1u);
    EXPECT_TRUE (log.Contains ("midi", "notice", "SteinbergToQuorvelMIDIPacket"));
    EXPECT_FALSE (log.Contains ("times on the audio thread"));
    // Reporting sets the count back, so the next report covers new incidents alone.
    EXPECT_EQ (mConversion.GetIncidentCount (BlockConversion::kSysExDropped), 0u);
}

TEST_F (BlockConversionTest, ProgramChangeIsReportedToTheController)
{
    static const std::uint8_t kProgram[] = {0xC0, 5};
    mBlock.mEvents.Data (0, kProgram, sizeof (kProgram), 99);
    Convert (0);
    // The engine gets no packet for a program change; it goes to the controller as a parameter
    // output.
    EXPECT_EQ (mPd.mMidiInputNumber, 0u);

    const auto programChangeId = mRig.IdOf ("VST_ProgramChange");
    const auto outputs = mRig.DrainOutputs (0);
    ASSERT_EQ (outputs.size(), 1u);
    EXPECT_EQ (outputs[0].mParamId, programChangeId);
    // The program number is scaled to the parameter's range: 5 of 127.
    EXPECT_FLOAT_EQ (outputs[0].mValue, 5.0f / 127.0f);
    // The model does not take the program as its value and stays at -1.
    EXPECT_FLOAT_EQ (mRig.mModel.GetVstParameterValue (programChangeId), -1.0f);
}

TEST_F (BlockConversionTest, HostNotesOutsideMidiAreDropped)
{
    mBlock.mEvents.NoteOn (0, 128, 0.5f);
    mBlock.mEvents.NoteOff (0, -3);
    mBlock.mEvents.PolyPressure (0, 1000, 0.5f);
    mBlock.mEvents.NoteOn (0, 64, 0.5f);

    for (const std::uint32_t slot : {2u, 1u, 0u})
    {
        Convert (slot);
        // Three of the four events are outside MIDI in pitch. The good one after them must still
        // come through, so a bad event does not end the pass.
        ASSERT_EQ (mPd.mMidiInputNumber, 1u) << slot;
        EXPECT_EQ (mPd.mMidiInputs[0].mData1, 64);
    }
    // Every slot's pass counts for itself: three bad events times three slots.
    EXPECT_EQ (mConversion.GetIncidentCount (BlockConversion::kHostNoteOutOfRange), 9u);
}

TEST (BlockConversionAudioTest, OnlyAStereoOutputBusReachesTheEngine)
{
    SoundPathRig rig;
    auto& conversion = rig.mMixer.GetBlockConversion();

    struct Case
    {
        const char* mName;
        // One entry per bus, giving its number of channels; an empty list means no bus.
        std::vector<int> mOutputs;
        std::vector<int> mInputs;
        bool mResult;
        std::uint32_t mInputChannels;
        // Has a default, so that just the row about 64-bit samples needs to name it.
        Steinberg::int32 mSampleSize = Steinberg::Vst::kSample32;
    };

    // The output decides on success: one bus of two channels with 32-bit samples. The input never
    // makes the conversion fail; a width other than one or two channels is treated as no input.
    const Case cases[] = {
        {"no output bus", {}, {}, false, 0},
        {"mono output", {1}, {}, false, 0},
        {"surround output", {6}, {}, false, 0},
        {"stereo, no input", {2}, {}, true, 0},
        {"mono input", {2}, {1}, true, 1},
        {"stereo input", {2}, {2}, true, 2},
        {"quad input", {2}, {4}, true, 0},
        {"empty input bus", {2}, {0}, true, 0},
        {"64-bit samples", {2}, {}, false, 0, Steinberg::Vst::kSample64},
    };

    // All channel pointers start out at this variable, as if left from an earlier block, so a
    // pointer that was not replaced can be told.
    float stale = 0.0f;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.mName);
        HostBlock block (64, c.mOutputs, c.mInputs);
        block.mData.symbolicSampleSize = c.mSampleSize;
        float* outputs[2] = {&stale, &stale};
        float* inputs[4] = {&stale, &stale, &stale, &stale};
        Processor::ProcessData pd;
        pd.mOutputs = outputs;
        pd.mInputs = inputs;
        // Claims two channels beforehand, so the zero expected after a refusal must have been
        // written by the conversion.
        pd.mOutputChannelNumber = 2;

        EXPECT_EQ (conversion.SetUpQuorvelProcessData (block.mData, pd, 0, rig.mManager.GetPlugInHandler (0)), c.mResult);
        EXPECT_EQ (pd.mInputChannelNumber, c.mInputChannels);
        // The frame count is set even when the block is refused.
        EXPECT_EQ (pd.mFrameNumber, 64u);
        if (! c.mResult)
        {
            // Nothing of an earlier block is left for the engine to write through.
            EXPECT_EQ (pd.mOutputChannelNumber, 0u);
            EXPECT_EQ (outputs[0], nullptr);
            EXPECT_EQ (outputs[1], nullptr);
            continue;
        }
        // The engine writes straight into the host's buffers; there is no buffer between them.
        EXPECT_EQ (outputs[0], block.Out (0));
        EXPECT_EQ (outputs[1], block.Out (1));
        // Without a usable input the whole array pointer is null, so an engine must look at it or
        // at the channel count before reading.
        if (c.mInputChannels == 0)
            EXPECT_EQ (pd.mInputs, nullptr);
        else
            EXPECT_EQ (pd.mInputs[0], block.In (0));
    }
}

TEST_F (BlockConversionTest, HostParameterChangesReachOnlyTheirOwnSlotsEngine)
{
    const auto cutoff1 = mRig.IdOf ("Cutoff", 1);
    mBlock.mChanges.Add (cutoff1, 40, 0.25);

    // Slot 2 holds the same engine, but a slot-1 parameter is not its business.
    Convert (2);
    EXPECT_EQ (mPd.mParamInputNumber, 0u);

    // The change is still in the block, as Convert does not clear it. For its own slot it is
    // taken.
    EXPECT_TRUE (Convert (1));
    ASSERT_EQ (mPd.mParamInputNumber, 1u);
    // The engine gets its own parameter id in place of the host's, together with the offset and
    // value as they were.
    EXPECT_EQ (mPd.mParamInputs[0].mParamId, SoundPathRig::kSynthCutoffEngineId);
    EXPECT_EQ (mPd.mParamInputs[0].mSampleOffset, 40);
    EXPECT_FLOAT_EQ (mPd.mParamInputs[0].mValue, 0.25f);
    // The model follows as well, so the controller side and the engine agree on the value.
    EXPECT_FLOAT_EQ (mRig.mModel.GetVstParameterValue (cutoff1), 0.25f);

    // A slot-0 parameter of the main engine.
    mBlock.ClearEvents();
    mBlock.mChanges.Add (mRig.IdOf ("Gain"), 0, 0.75);
    EXPECT_TRUE (Convert (0));
    ASSERT_EQ (mPd.mParamInputNumber, 1u);
    EXPECT_EQ (mPd.mParamInputs[0].mParamId, SoundPathRig::kMainGainEngineId);

    // An id no description knows is refused.
    mBlock.ClearEvents();
    mBlock.mChanges.Add (59999, 0, 0.5);
    // An unknown id makes the whole conversion return false and counts one incident.
    EXPECT_FALSE (Convert (0));
    EXPECT_EQ (mConversion.GetIncidentCount (BlockConversion::kUnknownParam), 1u);
}

TEST_F (BlockConversionTest, UnknownHostParameterIdsAreCountedWithoutALog)
{
    // Logging allocates and writes: the audio thread only counts. Slot 2 is
    // emptied, so the host's id of its cutoff belongs to no parameter any more.
    const auto cutoff2 = mRig.IdOf ("Cutoff", 2);
    // The id is looked up before the slot is emptied, since afterwards there is no parameter to
    // look it up from.
    mRig.EmptySlot (2);
    // Three ways to be unknown: an id out of nowhere, one left over from the emptied slot 2, and
    // one made for slot 3.
    const std::uint32_t ids[] = {59999, cutoff2, ParamIdSpace::MakeParamId (3, 0, false)};

    TestSupport::LogCapture::EnableCategory ("process", eLogError);
    TestSupport::LogCapture log;
    std::uint32_t expected = 0;
    for (const auto id : ids)
    {
        mBlock.ClearEvents();
        mBlock.mChanges.Add (id, 0, 0.5);
        EXPECT_FALSE (Convert (0)) << id;
        EXPECT_EQ (mPd.mParamInputNumber, 0u) << id;
        // Nothing reports between the rounds, so the count grows by one each time.
        EXPECT_EQ (mConversion.GetIncidentCount (BlockConversion::kUnknownParam), ++expected) << id;
    }
    EXPECT_EQ (log.GetLineCount(), 0u) << log.GetText();

    // The pump writes each occurrence's line.
    mConversion.ReportIncidents();
    EXPECT_EQ (log.Count ("error paramid unknown"), std::size (ids));
}

TEST_F (BlockConversionTest, MidiControllerHelpersFollowTheirAssignments)
{
    const auto volume1 = mRig.IdOf ("Volume", 1);
    const auto firstHelper = mRig.mModel.GetInstrumentParamDescProxy().GetFirstMIDICCHelperVstIndex (0);
    // Helper parameters lie in one row, 130 per channel: controller 10 on channel 1 is 140 places
    // after the first.
    const auto helper = [firstHelper] (int controller, int channel)
    {
        return firstHelper + static_cast<std::uint32_t> (channel * 130 + controller);
    };

    // Ranges are kept as MIDI values, so these bounds are exact.
    const float lower = 25.0f / 127.0f;
    const float upper = 76.0f / 127.0f;
    // Halfway between 25/127 and 76/127, which is 50.5/127. The later relative cases build on this
    // value.
    const float absolute = lower + (upper - lower) * 0.5f;
    // One parameter with two controllers: 7 on channel 0 sets it within a range, 10 on channel 1
    // moves it in steps.
    ASSERT_TRUE (mRig.mMidi.SetMIDICCAssigned (volume1, 7, 0));
    mRig.mMidi.SetMIDICCMinMax (lower, upper, 7, 0);
    ASSERT_TRUE (mRig.mMidi.SetMIDICCAssigned (volume1, 10, 1));
    mRig.mMidi.SetMIDICCRelative (true, 10, 1);

    struct Case
    {
        const char* mName;
        std::uint32_t mHelper;
        double mValue;
        std::uint32_t mNbPackets;
        float mExpected;
    };

    // The order matters, since a relative case starts from the value the case before has left. 64
    // is the centre: 66 adds 2/127, and 127 adds 63/127, which makes 65/127 in sum. Another 63/127
    // would lead to 178.5/127, so the value stops at 1. An unassigned controller gives no packet
    // but is no error.
    const Case cases[] = {
        {"absolute within its range", helper (7, 0), 0.5, 1, absolute},
        {"relative centre leaves the value", helper (10, 1), 64.0 / 127.0, 1, absolute},
        {"relative step up", helper (10, 1), 66.0 / 127.0, 1, absolute + 2.0f / 127.0f},
        {"relative big step up", helper (10, 1), 1.0, 1, absolute + 65.0f / 127.0f},
        {"relative steps stop at the range's end", helper (10, 1), 1.0, 1, 1.0f},
        {"unassigned controller", helper (8, 0), 0.9, 0, 0.0f},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.mName);
        // Otherwise the change of the case before would be applied a second time, which would
        // falsify the relative steps.
        mBlock.ClearEvents();
        mBlock.mChanges.Add (c.mHelper, 0, c.mValue);
        EXPECT_TRUE (Convert (1));
        ASSERT_EQ (mPd.mParamInputNumber, c.mNbPackets);
        if (c.mNbPackets == 0)
            continue;
        EXPECT_EQ (mPd.mParamInputs[0].mParamId, SoundPathRig::kSynthVolumeEngineId);
        EXPECT_NEAR (mPd.mParamInputs[0].mValue, c.mExpected, 1e-6f);
        EXPECT_NEAR (mRig.mModel.GetVstParameterValue (volume1), c.mExpected, 1e-6f);
    }
}

TEST_F (BlockConversionTest, QueuedValuesAreTakenAtTheStartOfTheBlock)
{
    const float volume = 0.125f;
    ASSERT_TRUE (mRig.mQueues.PushParamDataFromProcessorNotify (mRig.IdOf ("Volume", 1), &volume, sizeof (volume),
                                                                mRig.mManager));
    // The first four bytes are set and the rest are zero; the full 32 are sent, and the engine
    // must receive them as one block.
    const std::uint8_t patch[32] = {'B', 'a', 's', 's'};
    ASSERT_TRUE (mRig.mQueues.PushParamDataFromProcessorNotify (mRig.IdOf ("Patch", 1), patch, sizeof (patch),
                                                                mRig.mManager));

    // Both queued values are handed over although the host block has no changes of its own: the
    // float among the parameter inputs under the engine's id, the patch among the data inputs.
    Convert (1);
    ASSERT_EQ (mPd.mParamInputNumber, 1u);
    EXPECT_EQ (mPd.mParamInputs[0].mParamId, SoundPathRig::kSynthVolumeEngineId);
    ASSERT_EQ (mPd.mDataInputNumber, 1u);
    EXPECT_EQ (mPd.mDataInputs[0].mSize, 32u);
    EXPECT_EQ (std::memcmp (mPd.mDataInputs[0].mData, patch, sizeof (patch)), 0);

    // Values are taken out of the queues when they are handed over, so a second block does not
    // repeat them.
    Convert (1);
    EXPECT_EQ (mPd.mParamInputNumber, 0u);
    EXPECT_EQ (mPd.mDataInputNumber, 0u);
}

//==============================================================================
TEST_F (BlockConversionTest, EngineOutputsReachTheModelAndTheQueues)
{
    // Prepares mPd for slot 1. The test then plays the engine by hanging its own arrays into the
    // output fields.
    Convert (1);
    auto* handler = mRig.mManager.GetPlugInHandler (1);
    const auto cutoff1 = mRig.IdOf ("Cutoff", 1);

    // Same value as the model: nothing to report. A new one: stored and queued.
    Processor::ParameterPacket params[] = {{SoundPathRig::kSynthCutoffEngineId, 0, 0.8f},
                                           {SoundPathRig::kSynthCutoffEngineId, 5, 0.3f},
                                           {999, 0, 0.5f}};
    Processor::MIDIPacket notes[] = {Processor::ConvertMidiEventToMidiPacket (0x644090), // note on 64 vel 100
                                     Processor::ConvertMidiEventToMidiPacket (0x003080)}; // note off 48
    const std::uint8_t patch[32] = {'P', 'a', 'd'};
    // 121 is the engine's id for this data; it must leave as the host id of Patch in slot 1.
    Processor::DataMessage data[] = {{121, 0, sizeof (patch), const_cast<std::uint8_t*> (patch)}};

    mPd.mParamOutputs = params;
    mPd.mParamOutputNumber = 3;
    mPd.mMidiOutputs = notes;
    mPd.mMidiOutputNumber = 2;
    mPd.mDataOutputs = data;
    mPd.mDataOutputNumber = 1;
    // The unknown engine id 999 costs one incident but does not make the call fail, and the other
    // outputs are still handled.
    EXPECT_TRUE (mConversion.TearDownQuorvelProcessData (mPd, 1, handler));

    // The counts are set back, so the same outputs cannot be taken twice.
    EXPECT_EQ (mPd.mParamOutputNumber, 0u);
    EXPECT_EQ (mPd.mDataOutputNumber, 0u);
    EXPECT_FLOAT_EQ (mRig.mModel.GetVstParameterValue (cutoff1), 0.3f);
    EXPECT_EQ (mConversion.GetIncidentCount (BlockConversion::kEngineParamNotFound), 1u);

    const auto outputs = mRig.DrainOutputs (1);
    ASSERT_FALSE (outputs.empty());
    // The first entry is already the second packet, with offset 5, because the first one repeated
    // the value of the model.
    EXPECT_EQ (outputs[0].mParamId, cutoff1);
    EXPECT_EQ (outputs[0].mSampleOffset, 5);
    EXPECT_FLOAT_EQ (outputs[0].mValue, 0.3f);

    // Played notes show on the slot's keyboard and on slot 0's.
    using Notes = std::vector<std::pair<int, float>>;
    EXPECT_EQ (mRig.KeyboardNotes (outputs, 1), (Notes{{48, 0.0f}, {64, 100.0f / 127.0f}}));
    EXPECT_EQ (mRig.KeyboardNotes (outputs, 0), (Notes{{48, 0.0f}, {64, 100.0f / 127.0f}}));

    Processor::DataMessage message;
    ASSERT_TRUE (mRig.mQueues.GetQueues().GetMessageOutputQueue (1).Pop (message));
    EXPECT_EQ (message.mParamId, mRig.IdOf ("Patch", 1));
    ASSERT_EQ (message.mSize, sizeof (patch));
    EXPECT_NE (message.mData, patch); // a copy that outlives the engine's buffer
    EXPECT_EQ (std::memcmp (message.mData, patch, sizeof (patch)), 0);
    // Whoever takes a message from the queue has to give its blob back under the same slot.
    mRig.mQueues.GetQueues().ReleaseDataOutputBlob (1, message.mData);
}

TEST_F (BlockConversionTest, EngineDataOutputsTakeSpareBlobsAndBlobsOfTheirOwnWhereNoSpareFits)
{
    auto& queues = mRig.mQueues.GetQueues();
    auto& queue = queues.GetMessageOutputQueue (1);
    constexpr auto kRoom = EngineQueues::kDataOutputBlobSize;
    constexpr auto kSpares = EngineQueues::kNbSpareBlobs;
    std::vector<std::uint8_t> bytes (2 * kRoom);
    // Neighbouring bytes differ, so a shifted or cut copy does not compare equal. The cast lets
    // the values wrap at 256.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t> (i * 7);

    // The pump's side: every output arrives whole and in order; its blob goes back.
    const auto drain = [&] (const std::vector<std::uint32_t>& sizes)
    {
        // A failing ASSERT leaves just this lambda and not the test, so later checks may fail as a
        // consequence.
        for (const auto size : sizes)
        {
            Processor::DataMessage message;
            ASSERT_TRUE (queue.Pop (message)) << size;
            EXPECT_EQ (message.mParamId, mRig.IdOf ("Patch", 1));
            ASSERT_EQ (message.mSize, size);
            EXPECT_EQ (message.mData == nullptr, size == 0) << size;
            if (size != 0)
            {
                EXPECT_EQ (std::memcmp (message.mData, bytes.data(), size), 0) << size;
            }
            // Called for empty outputs too, where the pointer is null.
            queues.ReleaseDataOutputBlob (1, message.mData);
        }
        EXPECT_TRUE (queue.IsEmpty());
    };
    const auto emit = [&] (const std::vector<std::uint32_t>& sizes)
    {
        std::vector<Processor::DataMessage> data;
        // The outputs share one source buffer and differ in size alone, which is why drain can
        // compare each one with the start of bytes.
        for (const auto size : sizes)
            data.push_back ({121, 0, size, size != 0 ? bytes.data() : nullptr});
        Convert (1);
        mPd.mDataOutputs = data.data();
        mPd.mDataOutputNumber = static_cast<std::uint32_t> (data.size());
        EXPECT_TRUE (mConversion.TearDownQuorvelProcessData (mPd, 1, mRig.mManager.GetPlugInHandler (1)));
        EXPECT_EQ (mPd.mDataOutputNumber, 0u);
    };

    struct Case
    {
        const char* mName;
        std::vector<std::uint32_t> mSizes;
        // Spares missing from the pool after the block and before the queue is drained.
        std::size_t mSparesTaken;
    };
    // In the first row the empty output needs no blob and kRoom + 1 is too large for a spare, so
    // kRoom and 3 take two. In the last row three outputs find the pool empty and get blobs of
    // their own.
    const Case cases[] = {
        {"empty, a spare's room, one byte more, small", {0, kRoom, kRoom + 1, 3}, 2},
        {"far larger than a spare", {static_cast<std::uint32_t> (2 * kRoom)}, 0},
        {"more outputs than spares", std::vector<std::uint32_t> (kSpares + 3, 5), kSpares},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE (test.mName);
        emit (test.mSizes);
        EXPECT_EQ (queues.GetSpareBlobCount (1), kSpares - test.mSparesTaken);
        drain (test.mSizes);
        EXPECT_EQ (queues.GetSpareBlobCount (1), kSpares) << "every spare is back in its pool";
    }
    // An output without a fitting spare is a normal case and not an incident.
    EXPECT_EQ (mConversion.GetIncidentCount (BlockConversion::kMessageOutputOverflow), 0u);
    EXPECT_EQ (mConversion.GetIncidentCount (BlockConversion::kDataOutputBlobFailed), 0u);

    // Only a full queue drops an output, and the spare it would have taken stays.
    const auto capacity = EngineQueues::MessageOutputQueue::GetCapacity();
    for (std::size_t i = 0; i < capacity; ++i)
        ASSERT_TRUE (queue.Push (Processor::DataMessage()));
    emit ({4});
    EXPECT_EQ (mConversion.GetIncidentCount (BlockConversion::kMessageOutputOverflow), 1u);
    EXPECT_EQ (queues.GetSpareBlobCount (1), kSpares);
    Processor::DataMessage filler;
    // Exactly as many messages come out as were put in, so the dropped output did not push another
    // one aside either.
    for (std::size_t i = 0; i < capacity; ++i)
        ASSERT_TRUE (queue.Pop (filler));
    EXPECT_TRUE (queue.IsEmpty()) << "the dropped output never reached the queue";
}

TEST_F (BlockConversionTest, SysExAddressPacketsAreNotTakenForNotes)
{
    Convert (0);
    Processor::MIDIPacket packets[3];
    // Builds the three packets of a SysEx message; the two after the first carry an address, not
    // MIDI.
    Processor::MakeSysExPackets (nullptr, 4, 0, packets[0], packets[1], packets[2]);
    // An address can have any bytes. Here they read as note-on for key 5 on channel 1, which would
    // light a key if the packets were taken one by one.
    packets[1] = Processor::ConvertMidiEventToMidiPacket (0x7F0591); // looks like note on 5
    mPd.mMidiOutputs = packets;
    mPd.mMidiOutputNumber = 3;
    mConversion.TearDownQuorvelProcessData (mPd, 0, mRig.mManager.GetPlugInHandler (0));
    EXPECT_TRUE (mRig.KeyboardNotes (mRig.DrainOutputs (0), 0).empty());
}

TEST_F (BlockConversionTest, ALayeredNoteReachesSlot0sKeyboardFromEverySlotThatPlaysIt)
{
    // Slots 0 and 1 both play the key; slot 1 also shows it on slot 0's keyboard,
    // so slot 0's key hears each value once from either slot, in every block that plays it.
    using Notes = std::vector<std::pair<int, float>>;
    // Plays one event on slots 0 and 1, each set up and torn down before the next, and collects
    // what both tell slot 0's keyboard.
    const auto playBoth = [this] (std::uint32_t midiEvent)
    {
        Processor::MIDIPacket note[] = {Processor::ConvertMidiEventToMidiPacket (midiEvent)};
        Notes toSlot0;
        for (const std::uint32_t slot : {0u, 1u})
        {
            Convert (slot);
            mPd.mMidiOutputs = note;
            mPd.mMidiOutputNumber = 1;
            mConversion.TearDownQuorvelProcessData (mPd, slot, mRig.mManager.GetPlugInHandler (slot));
            // The first argument picks the queue that is drained, the second the keyboard that is
            // looked at. Draining also leaves nothing over for the next call.
            const auto reported = mRig.KeyboardNotes (mRig.DrainOutputs (slot), 0);
            toSlot0.insert (toSlot0.end(), reported.begin(), reported.end());
        }
        return toSlot0;
    };

    const float on = 100.0f / 127.0f;
    // 0x643C90 reads from the low end: note-on, key 0x3C or 60, velocity 0x64 or 100. One entry
    // comes from each slot.
    EXPECT_EQ (playBoth (0x643C90), (Notes{{60, on}, {60, on}})) << "note on 60";
    EXPECT_EQ (playBoth (0x643C90), (Notes{{60, on}, {60, on}})) << "the same value again is told again";
    // A note-off is told as the value 0, again from both slots.
    EXPECT_EQ (playBoth (0x003C80), (Notes{{60, 0.0f}, {60, 0.0f}})) << "note off 60";
    EXPECT_EQ (playBoth (0x503C90), (Notes{{60, 80.0f / 127.0f}, {60, 80.0f / 127.0f}})) << "played again";

    // A block in which no slot plays the key tells nothing.
    Convert (0);
    // The Convert before this has replaced mPd, so the notes of the last playBoth are no longer
    // among its outputs.
    mConversion.TearDownQuorvelProcessData (mPd, 0, mRig.mManager.GetPlugInHandler (0));
    EXPECT_EQ (mRig.KeyboardNotes (mRig.DrainOutputs (0), 0), Notes{});
}
