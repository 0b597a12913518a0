/*
 * Carries values both ways through a ProcessDataManager and looks at what comes out. Values pushed
 * from the controller's side land in per-slot input queues, which the tests pop by hand. Values
 * from the engines wait in output queues until timerCallback, the pump, hands them to the fake
 * host, whose mSent list records them in order. The tests call timerCallback themselves, so that
 * what a tick does can be compared with the state before it. The fixture must fill the
 * descriptions and load the engine before it binds mQueues to mHost. Refusals show up as a false
 * result and as text in mLog.
 */
#include "PlugInTestFakes.h"
#include "QuorvelProcessor/ProcessDataManager.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace Quorvel;
using namespace Quorvel::EngineTesting;
using Quorvel::TestSupport::LogCapture;
using Quorvel::WrapperLib::AudioThreadLines;

namespace
{
/** The processor's side of the queues: a synth in slot 0 (and in slot 1 once
    ShowSynthInSlot1 is called), a parameter model, and a fake processor that
    records what reaches the controller. */
class ProcessDataManagerTest : public ::testing::Test
    , protected EngineObjects
{
protected:
    // Builds from the bottom up: descriptions, then the model's ids, then the registered engine,
    // then the queues bound to the host. A failing ASSERT here leaves SetUp at once, and gtest
    // then skips the test body, so no test runs on a half-built fixture.
    void SetUp() override
    {
        EnableEngineLogs();
        mStore.Resize (2);
        // Two entries with the same parameters: the second comes into use when ShowSynthInSlot1
        // maps slot 1 to it, so the same names can be looked up in both slots.
        Describe (mStore.At (0));
        Describe (mStore.At (1));
        mModel.RefreshIds();

        ASSERT_TRUE (mRegistry.AddDescriptor (RefSynthPath(), "synth", true));
        ASSERT_TRUE (mManager.Init (&mModel));
        ASSERT_TRUE (mManager.LoadPlugIns());
        mQueues.SetUp (&mHost);
    }

    // Gives one parameter for each path the tests take: bound to the engine, bound but not
    // transmitted, unbound, a 32-byte data block, an engine listener, and the keyboard notes. The
    // tests look parameters up by these names, so a renamed entry breaks them.
    static void Describe (InstrumentParamDesc& description)
    {
        description.AddVstDescriptor (BoundFloat ("Volume", 0, "Volume", 0.3f), false);
        description.AddVstDescriptor (BoundList ("Waveform", 0, "Waveform", {"Saw", "Square", "Triangle"}, {0, 1, 2}),
                                      false);
        auto hidden = BoundFloat ("Hidden", 0, "Cutoff");
        // Clears one flag and keeps the others. The parameter stays bound to an engine parameter,
        // so a refused push can be put down to the missing flag alone.
        hidden.mFlags &= ~ParameterDescriptor::kFlagTransmittedToProcessor;
        description.AddVstDescriptor (hidden, false);
        description.AddVstDescriptor (Unbound ("Setting"), false);

        description.AddInternalDescriptor (BoundData ("Patch", 0, "Patch Name", 32));
        auto voices = BoundFloat ("Voices", 0, "Active Voices", 0.0f);
        // Marks the value as one the pump asks the host to read back from the engine on a tick. No
        // other parameter described here has this mark.
        voices.mEngineListener = true;
        description.AddInternalDescriptor (voices);
        description.AddInternalDescriptor (Unbound ("StateSynchronisation"));
        // Names count from 1 while MIDI notes count from 0: KeyboardNote1 is note 0,
        // KeyboardNote61 is note 60 and KeyboardNote128 is note 127.
        for (int note = 1; note <= 128; ++note)
            description.AddInternalDescriptor (Unbound ("KeyboardNote" + std::to_string (note)));
    }

    // Maps slot 1 to description entry 1. Tests that send or expect values under slot 1's ids call
    // this first.
    void ShowSynthInSlot1()
    {
        mModel.GetInstrumentParamDescProxy().SetInstrumentIndexForSlot (1, 1);
        mModel.RefreshIds();
    }

    // Sends the four bytes of a float the way a controller message would. False means the value
    // was refused; the reason is then in the log.
    bool PushFloat (uint32_t paramId, float value)
    {
        return mQueues.PushParamDataFromProcessorNotify (paramId, &value, sizeof (value), mManager);
    }

    LogCapture mLog;
};
} // namespace

TEST_F (ProcessDataManagerTest, ParameterOutputQueueHolds256AndEachRefusalHasItsLine)
{
    // Opened before anything is refused, because the lines counted below are errors of this
    // category.
    LogCapture::EnableCategory ("parameters", eLogError);
    // Dividing by 256 is exact in a float, so the packets carry 256 distinct values from 0 to
    // 255/256. A lost, swapped or altered packet would show in the comparison further down.
    for (uint32_t i = 0; i < 256; ++i)
        ASSERT_TRUE (mQueues.AddParameterPacketOnOutputQueue ({i, 0, static_cast<float> (i) / 256.0f}, 0)) << i;
    EXPECT_FALSE (mQueues.AddParameterPacketOnOutputQueue ({999, 0, 1.0f}, 0));
    EXPECT_FALSE (mQueues.AddParameterPacketOnOutputQueue ({998, 0, 1.0f}, 0));

    // The audio thread never logs: the pump writes one line per refused packet.
    EXPECT_FALSE (mLog.Contains ("No more space available in the parameter output queue"));
    mQueues.timerCallback();
    EXPECT_EQ (mLog.Count ("No more space available in the parameter output queue"), 2u);
    EXPECT_TRUE (mLog.Contains ("parameters", "error", "No more space available in the parameter output queue"));

    // One tick empties the whole queue. The refused ids 999 and 998 must not be among what was
    // sent.
    ASSERT_EQ (mHost.mSent.size(), 256u);
    for (uint32_t i = 0; i < 256; ++i)
    {
        EXPECT_EQ (mHost.mSent[i].mParamId, i);
        EXPECT_FLOAT_EQ (mHost.mSent[i].AsFloat(), static_cast<float> (i) / 256.0f);
    }

    // The tick made room again, so a queue that was once full does not stay closed.
    EXPECT_TRUE (mQueues.AddParameterPacketOnOutputQueue ({1, 0, 1.0f}, 0));
}

TEST_F (ProcessDataManagerTest, ThePumpWritesTheAudioThreadsLinesNamingTheirParameters)
{
    LogCapture::EnableCategory ("process", eLogError);
    LogCapture::EnableCategory ("parameters", eLogError);
    auto& lines = mQueues.GetAudioThreadLines();
    // Recording takes a kind and an id, no text. The name is looked up when the pump writes the
    // line, which keeps string work off the audio thread.
    lines.Record (AudioThreadLines::kParamInputOverflow, IdOf ("Patch"));
    lines.Record (AudioThreadLines::kCreatePacketFailed, IdOf ("Setting"));
    lines.Record (AudioThreadLines::kParamInputOverflow, 0x7FFFFFF0u); // no such parameter
    EXPECT_FALSE (mLog.Contains ("too many param messages"));

    mQueues.timerCallback();
    // Two overflows were recorded, yet this text counts once, because the parameter's name is part
    // of the line and the other overflow has none.
    EXPECT_EQ (mLog.Count ("too many param messages in input, overflow, param Patch ignored"), 1u);
    EXPECT_TRUE (mLog.Contains ("parameters", "error", "Failed to CreateParameterPacket for param : Setting"));
    EXPECT_EQ (mLog.Count ("too many param messages in input, overflow, param  ignored"), 1u) << "an unknown id has no name";

    // A recorded line is written once: the next tick finds nothing left to report.
    mLog.Clear();
    mQueues.timerCallback();
    EXPECT_FALSE (mLog.Contains ("too many param messages"));
}

TEST_F (ProcessDataManagerTest, EngineOutputsReachTheControllerThroughThePump)
{
    ShowSynthInSlot1();
    const auto note61 = IdOf ("KeyboardNote61", 1);
    const auto voices = IdOf ("Voices", 1);
    ASSERT_TRUE (mQueues.AddParameterPacketOnOutputQueue ({note61, 0, 1.0f}, 1));
    ASSERT_TRUE (mQueues.AddParameterPacketOnOutputQueue ({voices, 0, 0.125f}, 1));
    // The same id is queued twice with another value in between. Both must arrive, in order; if
    // packets were merged by id, the press of the key would be lost and only its release would be
    // sent.
    ASSERT_TRUE (mQueues.AddParameterPacketOnOutputQueue ({note61, 0, 0.0f}, 1));

    Processor::DataMessage message;
    message.mParamId = IdOf ("Patch");
    message.mSize = 4;
    // The block comes from the queues' own allocator, and the test does not free it: once the add
    // succeeds, the message's memory belongs to the manager. The four bytes have no terminating
    // zero, so the text has to be read by its size.
    message.mData = EngineQueues::RTAlloc (4);
    std::memcpy (message.mData, "Bass", 4);
    ASSERT_TRUE (mQueues.AddDataMessageOnOutputQueue (message, 0));

    // A value of the processor's own, e.g. the end of an engine load.
    ASSERT_TRUE (mQueues.AddParameterPacketFromMessageThread ({IdOf ("Setting"), 0, 0.0f}, 0));

    // Adding to a queue sends nothing by itself; the host receives values on the tick.
    EXPECT_TRUE (mHost.mSent.empty());
    mQueues.timerCallback();

    // Slot by slot: data first, then the engines' values in order, then the processor's own.
    ASSERT_EQ (mHost.mSent.size(), 5u);
    EXPECT_EQ (mHost.mSent[0].mParamId, message.mParamId);
    EXPECT_EQ (mHost.mSent[0].AsText(), "Bass");
    // This value was queued last, but it belongs to slot 0 and so goes ahead of the three values
    // of slot 1.
    EXPECT_EQ (mHost.mSent[1].mParamId, IdOf ("Setting"));
    EXPECT_EQ (mHost.mSent[2].mParamId, note61);
    EXPECT_FLOAT_EQ (mHost.mSent[2].AsFloat(), 1.0f);
    EXPECT_EQ (mHost.mSent[3].mParamId, voices);
    EXPECT_FLOAT_EQ (mHost.mSent[3].AsFloat(), 0.125f);
    EXPECT_EQ (mHost.mSent[4].mParamId, note61);
    EXPECT_FLOAT_EQ (mHost.mSent[4].AsFloat(), 0.0f);

    // The first tick drained the queues, so a second one has nothing to repeat.
    mHost.mSent.clear();
    mQueues.timerCallback();
    EXPECT_TRUE (mHost.mSent.empty());
}

TEST_F (ProcessDataManagerTest, PumpWithoutProcessorOnlyLogs)
{
    ProcessDataManager unbound;
    // A tick before SetUp has no processor to send to and must end with a log line instead of
    // using the null pointer.
    unbound.timerCallback();
    EXPECT_TRUE (mLog.Contains ("you need to call setup first"));
    EXPECT_EQ (unbound.GetInstrumentParamDescProxy(), nullptr);
    EXPECT_EQ (unbound.GetParametersModifierProxy(), nullptr);

    float value = 0.5f;
    // The engine manager passed in is a working one, so the refusal comes from the unbound
    // ProcessDataManager.
    EXPECT_FALSE (unbound.PushParamDataFromProcessorNotify (0, &value, sizeof (value), mManager));
    EXPECT_TRUE (mLog.Contains ("you need to call setup first to use the base processor ptr"));

    mLog.Clear();
    // The fixture has already bound mQueues, which makes this the second call.
    mQueues.SetUp (&mHost);
    EXPECT_TRUE (mLog.Contains ("second call to this function processDataManager::SetUp should not happen"));
}

TEST_F (ProcessDataManagerTest, KeyboardNotesBecomeNotePackets)
{
    struct Case
    {
        float value;
        uint8_t status;
        uint8_t velocity;
    };
    // The value is scaled by 127, cut to a whole number and limited to 127: 0.5 gives 63.5 and so
    // 63, and 7.0 gives 127. A velocity of 0 becomes a note-off (0x80) in place of a note-on
    // (0x90), which is why 0.005, scaled to 0.635, releases the key.
    const Case cases[] = {{1.0f, 0x90, 127}, {0.0f, 0x80, 0}, {0.005f, 0x80, 0}, {0.5f, 0x90, 63}, {7.0f, 0x90, 127}};

    ShowSynthInSlot1();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.value);

        // Slot 0's keyboard reaches every slot.
        ASSERT_TRUE (PushFloat (IdOf ("KeyboardNote61"), c.value));
        // Popping one packet and then finding the queue empty shows that a key press arrives
        // exactly once per slot. Slots without an engine have queues too and get the packet as
        // well.
        for (uint32_t slot = 0; slot < EngineQueues::kNbQueueTables; ++slot)
        {
            Processor::MIDIPacket packet;
            ASSERT_TRUE (mQueues.GetQueues().GetMidiInputQueue (slot).Pop (packet)) << slot;
            EXPECT_EQ (packet.mStatus, c.status);
            EXPECT_EQ (packet.mData1, 60);
            EXPECT_EQ (packet.mData2, c.velocity);
            EXPECT_EQ (packet.mSize, 3u);
            EXPECT_TRUE (mQueues.GetQueues().GetMidiInputQueue (slot).IsEmpty());
        }

        // Slot 1's keyboard only its own slot.
        ASSERT_TRUE (PushFloat (IdOf ("KeyboardNote1", 1), c.value));
        Processor::MIDIPacket packet;
        ASSERT_TRUE (mQueues.GetQueues().GetMidiInputQueue (1).Pop (packet));
        EXPECT_EQ (packet.mData1, 0);
        EXPECT_EQ (packet.mStatus, c.status);
        // A copy in one of these queues would mean that slot 1's keyboard is broadcast like slot
        // 0's.
        for (uint32_t slot : {0u, 2u, 3u})
            EXPECT_TRUE (mQueues.GetQueues().GetMidiInputQueue (slot).IsEmpty());
    }

    // Other values no engine receives are accepted and left alone.
    mLog.Clear();
    // True here means taken without an error, not delivered: Setting is bound to no engine
    // parameter, and the log says so.
    EXPECT_TRUE (PushFloat (IdOf ("Setting"), 1.0f));
    EXPECT_TRUE (mLog.Contains ("this message is not handled yet for param Setting"));
}

TEST_F (ProcessDataManagerTest, ControllerValuesEnterTheInputQueuesInEngineScale)
{
    ASSERT_TRUE (PushFloat (IdOf ("Volume"), 0.75f));
    // Waveform lists the values 0, 1 and 2. The 1.0 sent here must come out as 1.0, the middle
    // entry, and not be stretched to the top of the list.
    ASSERT_TRUE (PushFloat (IdOf ("Waveform"), 1.0f));

    Processor::ParameterPacket packet;
    auto& paramQueue = mQueues.GetQueues().GetParamInputQueue (0);
    ASSERT_TRUE (paramQueue.Pop (packet));
    EXPECT_EQ (packet.mParamId, 100u);
    EXPECT_FLOAT_EQ (packet.mValue, 0.75f);
    ASSERT_TRUE (paramQueue.Pop (packet));
    EXPECT_EQ (packet.mParamId, 101u);
    EXPECT_FLOAT_EQ (packet.mValue, 1.0f);

    // The size includes the terminating zero, so four bytes travel, well within the 32 that Patch
    // allows.
    const char text[] = "Pad";
    ASSERT_TRUE (mQueues.PushParamDataFromProcessorNotify (IdOf ("Patch"), text, sizeof (text), mManager));
    Processor::DataMessage message;
    ASSERT_TRUE (mQueues.GetQueues().GetMessageInputQueue (0).Pop (message));
    EXPECT_EQ (message.mParamId, 121u);
    ASSERT_EQ (message.mSize, sizeof (text));
    // The queue must hold its own copy, because the caller's buffer may be gone by the time the
    // message is popped. Whoever pops the message owns that copy, hence the RTFree below.
    EXPECT_NE (message.mData, static_cast<const void*> (text));
    EXPECT_EQ (std::memcmp (message.mData, text, sizeof (text)), 0);
    EngineQueues::RTFree (message.mData);

    // A push that must fail, with the part of the log line that tells its reason apart from the
    // others.
    struct Refusal
    {
        const char* label;
        uint32_t paramId;
        size_t size;
        const char* log;
    };
    // Forty bytes exceed the 32 of Patch. The same buffer serves the smaller sizes too, so the
    // cases differ only in id and size.
    const std::vector<uint8_t> big (40, 1);
    const Refusal refusals[] = {
        {"data larger than the parameter", IdOf ("Patch"), big.size(), "message and data size are not coherent for param Patch"},
        {"a float of the wrong size", IdOf ("Volume"), 2, "message and data size are not coherent for param Volume"},
        {"not for the processor", IdOf ("Hidden"), 4, "this message should not be transmitted to the processor for param Hidden"},
        {"no such parameter", 59999, 4, "message could not be delivered because descriptor does not exist for param "},
        {"no such slot", 5 * ParamIdSpace::kSlotIdStride, 4, "out of range param id "},
    };

    for (const auto& r : refusals)
    {
        SCOPED_TRACE (r.label);
        // Without this, a line left by an earlier case could satisfy the check of a later one.
        mLog.Clear();
        EXPECT_FALSE (mQueues.PushParamDataFromProcessorNotify (r.paramId, big.data(), r.size, mManager));
        EXPECT_TRUE (mLog.Contains (r.log)) << r.log;
    }
    // The accepted values were popped above, so anything found here would have come from a refused
    // push.
    EXPECT_TRUE (mQueues.GetQueues().GetParamInputQueue (0).IsEmpty());
    EXPECT_TRUE (mQueues.GetQueues().GetMessageInputQueue (0).IsEmpty());

    // Slot 2 holds no engine: the packet cannot be made.
    mModel.GetInstrumentParamDescProxy().SetInstrumentIndexForSlot (2, 1);
    mLog.Clear();
    // The id now has a description, so the push gets past the checks of the table above and fails
    // at a later step, when the packet is made for the engine.
    EXPECT_FALSE (PushFloat (IdOf ("Volume", 2), 0.5f));
    EXPECT_TRUE (mLog.Contains ("PushParamDataFromProcessorNotify CreateParamPacket failed for param Volume"));
}

TEST_F (ProcessDataManagerTest, InputQueuesHoldTheirCapacity)
{
    auto& queues = mQueues.GetQueues();
    // Pushes copies of one item until the queue refuses. The count is the number of usable places,
    // and the queue is left full.
    const auto fill = [] (auto& queue, auto item)
    {
        size_t pushed = 0;
        while (queue.Push (item))
            ++pushed;
        return pushed;
    };

    // Slot 2 is filled here so that the parameter queue of slot 0 is still empty for the second
    // half of the test.
    EXPECT_EQ (fill (queues.GetParamInputQueue (2), Processor::ParameterPacket()), 16384u);
    EXPECT_EQ (fill (queues.GetMessageInputQueue (2), Processor::DataMessage()), 4096u);
    EXPECT_EQ (fill (queues.GetMidiInputQueue (2), Processor::MIDIPacket()), 1024u);
    EXPECT_EQ (fill (queues.GetMessageOutputQueue (2), Processor::DataMessage()), 256u);

    // A full parameter input queue refuses the value, logged.
    mLog.Clear();
    float value = 0.5f;
    // Uses up exactly the capacity measured above, so the next value is the first one too many.
    for (size_t i = 0; i < 16384; ++i)
        ASSERT_TRUE (queues.GetParamInputQueue (0).Push (Processor::ParameterPacket()));
    EXPECT_FALSE (mQueues.PushParamDataFromProcessorNotify (IdOf ("Volume"), &value, sizeof (value), mManager));
    EXPECT_TRUE (mLog.Contains ("PushParamDataFromProcessorNotify Push failed in mParamInputQueue for param Volume"));
}

TEST_F (ProcessDataManagerTest, SynchronisationIsReportedOnceTheStateIsLoaded)
{
    const auto synchroId = IdOf ("StateSynchronisation");

    // In the host's initial state a tick reports no loaded state.
    mQueues.timerCallback();
    EXPECT_FALSE (mLog.Contains ("[SYNCHRO] P->C : Processor state loaded"));

    mHost.mSynchroState = IParametersModifier::kSynchroStep4;
    mHost.mLoadingState = true;
    // Queued before the tick, so it is ready to be sent; that it stays behind shows the tick
    // stopping after the report.
    ASSERT_TRUE (mQueues.AddParameterPacketOnOutputQueue ({IdOf ("Volume"), 0, 0.5f}, 0));
    mQueues.timerCallback();

    EXPECT_TRUE (mLog.Contains ("[SYNCHRO] P->C : Processor state loaded"));
    ASSERT_EQ (mHost.mSent.size(), 1u); // while the state loads, the tick ends there
    EXPECT_EQ (mHost.mSent[0].mParamId, synchroId);
    EXPECT_FLOAT_EQ (mHost.mSent[0].AsFloat(), mModel.GetSynchroStateValue (IParametersModifier::kSynchroStep4));

    mHost.mLoadingState = false;
    mQueues.timerCallback();
    // mSent was not cleared, so entry 0 is still the earlier report. This tick added two more, and
    // the last is the Volume value that waited in its queue while the state was loading.
    ASSERT_EQ (mHost.mSent.size(), 3u);
    EXPECT_EQ (mHost.mSent[2].mParamId, IdOf ("Volume"));

    mHost.mSent.clear();
    // The synchronisation state is unchanged, so the silence of this tick comes from the lost
    // connection.
    mHost.mConnected = false;
    mQueues.timerCallback();
    EXPECT_TRUE (mHost.mSent.empty());
}

TEST_F (ProcessDataManagerTest, EngineListenersAreReadBackWhileConnected)
{
    mQueues.timerCallback();
    // One request, as a pair of slot and parameter id: Voices is the one listener described, and
    // slot 1 has not been mapped in this test.
    ASSERT_EQ (mHost.mEngineValueRequests.size(), 1u);
    EXPECT_EQ (mHost.mEngineValueRequests[0].first, 0u);
    EXPECT_EQ (mHost.mEngineValueRequests[0].second, IdOf ("Voices"));

    mHost.mEngineValueRequests.clear();
    mHost.mConnected = false;
    mQueues.timerCallback();
    EXPECT_TRUE (mHost.mEngineValueRequests.empty());
}

TEST_F (ProcessDataManagerTest, BlobsAreReleasedWhenRecordsAreReusedOrFlushed)
{
    auto& queues = mQueues.GetQueues();
    // Makes a message that owns a fresh block. The size counts the terminating zero, so the stored
    // bytes can be compared as a C string.
    const auto blob = [] (const char* text)
    {
        Processor::DataMessage message;
        message.mParamId = 121;
        message.mSize = std::strlen (text) + 1;
        message.mData = EngineQueues::RTAlloc (message.mSize);
        std::memcpy (message.mData, text, message.mSize);
        return message;
    };

    {
        // Plays the audio thread for slot 0. The braces end the access before the flush further
        // down, since the two exclude each other.
        EngineQueues::AudioAccess access (queues, 0);
        ASSERT_TRUE (access.IsGranted());
        queues.StoreDataInput (0, 3, blob ("first"));
        queues.StoreDataInput (0, 3, blob ("second")); // "first" is retired, not leaked
        EXPECT_STREQ (static_cast<const char*> (queues.GetDataInputArray (0)[3].mData), "second");
    }
    // The replaced blob was set aside while the access was held, and is freed here, outside it.
    // The count is 1 because "second" is still in its record.
    EXPECT_EQ (queues.ReleaseRetiredBlobs (0), 1u);

    // Queued and stored blobs go with a flush; the slot is then clean.
    const char text[] = "Keys";
    ASSERT_TRUE (mQueues.PushParamDataFromProcessorNotify (IdOf ("Patch"), text, sizeof (text), mManager));
    ASSERT_TRUE (mQueues.AddDataMessageOnOutputQueue (blob ("out"), 0));
    ASSERT_TRUE (mQueues.AddParameterPacketOnOutputQueue ({1, 0, 0.5f}, 0));
    // A key of slot 0 goes to the MIDI queues of all slots. This is what puts the packet in slot 1
    // that must survive the flush.
    ASSERT_TRUE (PushFloat (IdOf ("KeyboardNote1"), 1.0f));
    mQueues.FlushSlotHeapMembers (0);

    EXPECT_TRUE (queues.GetMessageInputQueue (0).IsEmpty());
    EXPECT_TRUE (queues.GetMessageOutputQueue (0).IsEmpty());
    EXPECT_TRUE (queues.GetParamOutputQueue (0).IsEmpty());
    EXPECT_TRUE (queues.GetMidiInputQueue (0).IsEmpty());
    // Record 3 held "second" until the flush. Pointer and id are both reset, so that nothing can
    // read the freed block or take the record for a filled one.
    EXPECT_EQ (queues.GetDataInputArray (0)[3].mData, nullptr);
    EXPECT_EQ (queues.GetDataInputArray (0)[3].mParamId, Processor::kNoParamId);
    EXPECT_FALSE (queues.GetMidiInputQueue (1).IsEmpty()); // other slots keep theirs

    // While a flush runs the audio thread is kept out, and the other way round.
    {
        EngineQueues::AudioAccess first (queues, 1);
        // Asked for while the first access is alive. The second is refused at once instead of
        // waiting, so a holder must check IsGranted before touching the slot.
        EngineQueues::AudioAccess second (queues, 1);
        EXPECT_TRUE (first.IsGranted());
        EXPECT_FALSE (second.IsGranted());
    }

    // Whatever is left when the manager goes is released with it (checked by the sanitizer build).
    queues.StoreDataInput (1, 0, blob ("left in a record"));
    ASSERT_TRUE (mQueues.AddDataMessageOnOutputQueue (blob ("left in a queue"), 1));
    // With this push, a record, an output queue and an input queue each hold a blob when the
    // manager is destroyed.
    ASSERT_TRUE (mQueues.PushParamDataFromProcessorNotify (IdOf ("Patch"), text, sizeof (text), mManager));
}
