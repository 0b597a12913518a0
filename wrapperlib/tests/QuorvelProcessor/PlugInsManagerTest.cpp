/*
 * Runs PlugInsManager with the reference engine libraries. A registry entry names a library, the
 * library yields a factory, and an engine from it is put into a slot and bound by name to the
 * parameters described for that slot. Entries are numbered in the order they are added, and a
 * description refers to its engine by that number, so both must agree. Descriptions have to be
 * filled in and Init given the model before LoadPlugIns, because loading binds the parameters and
 * sends their current values to the engine.
 */
#include "PlugInTestFakes.h"
#include "QuorvelProcessor/PlugInsManager.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/WaitUntil.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

using namespace Quorvel;
using namespace Quorvel::EngineTesting;
using Quorvel::TestSupport::LogCapture;

namespace
{
// The numbers the reference engines give their parameters. Descriptions hold names alone, so
// finding one of these ids in a binding shows that the lookup by name worked.
constexpr uint32_t kSynthVolumeId = 100;
constexpr uint32_t kSynthWaveformId = 101;
constexpr uint32_t kSynthPatchNameId = 121;
constexpr uint32_t kMainGainId = 200;

class PlugInsManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnableEngineLogs();
        // Makes the entries that DescribeSynth and DescribeMain write into, so it comes before
        // either of them.
        mStore.Resize (3);
    }

    /** Instrument index with the synth's parameters, bound to processor id processorId. */
    void DescribeSynth (size_t index, int32_t processorId, bool withUnknownName = false)
    {
        // Tests address these parameters by position, so the order counts: Volume is 0 and
        // Waveform 1. Position 2 is Ghost when it is asked for, and otherwise the unbound one.
        // Patch is the first internal parameter.
        auto& description = mStore.At (index);
        description.AddVstDescriptor (BoundFloat ("Volume", processorId, "Volume", 0.3f), false);
        description.AddVstDescriptor (BoundList ("Waveform", processorId, "Waveform", {"Saw", "Square", "Triangle"},
                                                 {0, 1, 2}, 0.5f),
                                      false);
        // Sits between parameters that do exist, so a test can see whether binding carries on
        // after a name the engine doesn't know.
        if (withUnknownName)
            description.AddVstDescriptor (BoundFloat ("Ghost", processorId, "NoSuchParameter"), false);
        // Meant for no engine. Binding must pass over it without counting it as a name that was
        // not found.
        description.AddVstDescriptor (Unbound ("Octave shown"), false);
        description.AddInternalDescriptor (BoundData ("Patch", processorId, "Patch Name", 32));
        auto voices = BoundFloat ("Voices", processorId, "Active Voices", 0.0f);
        // Marks the parameter as one the engine reports back, which places it in the description's
        // set of engine listeners.
        voices.mEngineListener = true;
        description.AddInternalDescriptor (voices);
    }

    void DescribeMain (size_t index, int32_t processorId)
    {
        mStore.At (index).AddVstDescriptor (BoundFloat ("Gain", processorId, "Gain", 0.25f), false);
    }

    void ShowInSlot (uint32_t slot, int32_t index)
    {
        // The refresh has to follow the change: the model caches ids per slot, and these would
        // still belong to the description shown before.
        mModel.GetInstrumentParamDescProxy().SetInstrumentIndexForSlot (slot, index);
        mModel.RefreshIds();
    }

    /** The synth alone in the registry, described for slot 0 and loaded there
        by mManager, a manager of its own. */
    void LoadSynthAlone()
    {
        // An ASSERT in a helper leaves the helper but not the test that called it. Callers
        // therefore wrap this in ASSERT_NO_FATAL_FAILURE, or they would go on with a null
        // mManager.
        ASSERT_TRUE (mRegistry.AddDescriptor (RefSynthPath(), "synth", true));
        DescribeSynth (0, 0);
        mManager = std::make_unique<PlugInsManager> (mRegistry);
        ASSERT_TRUE (mManager->Init (&mModel));
        ASSERT_TRUE (mManager->LoadPlugIns());
    }

    /** One block of silence in, two channels out. */
    struct Block
    {
        // The channel pointers refer to this object's own arrays. A copy would still point into
        // the original, so the tests create each Block where they use it.
        Block()
        {
            mChannels[0] = mLeft.data();
            mChannels[1] = mRight.data();
            mData.mOutputs = mChannels;
            mData.mOutputChannelNumber = 2;
            mData.mFrameNumber = static_cast<uint32_t> (mLeft.size());
        }

        std::array<float, 64> mLeft{};
        std::array<float, 64> mRight{};
        float* mChannels[2]{};
        Processor::ProcessData mData;
    };

    InstrumentParamDescArray mStore;
    // Keeps a reference to mStore, which is therefore declared above it.
    FakeModel mModel{mStore};
    ProcessorDescriptors mRegistry;
    LogCapture mLog;
    // Declared last and so destroyed first, while the registry and the model it was given still
    // exist.
    std::unique_ptr<PlugInsManager> mManager;
};
} // namespace

TEST_F (PlugInsManagerTest, OneProcessorEntryFillsOneSlotAndBindsIt)
{
    ASSERT_TRUE (mRegistry.AddDescriptor (RefSynthPath(), "synth", true));
    DescribeSynth (0, 0);
    // The bytes after "Lead" are zero, so the buffer read back from the engine can be compared as
    // a terminated string.
    const uint8_t patch[32] = {'L', 'e', 'a', 'd'};
    uint32_t patchId = 0;
    ASSERT_TRUE (mModel.GetInstrumentParamDescProxy().GetParamIdFromName (0, "Patch", patchId));
    // Stored before an engine exists. It can reach the engine only if loading sends the model's
    // values along with the binding.
    mModel.SetInternalValue (patchId, sizeof (patch), patch, kControllerIdPlugIn);

    PlugInsManager manager (mRegistry);
    ASSERT_TRUE (manager.Init (&mModel));
    ASSERT_TRUE (manager.LoadPlugIns());

    // A single entry gives a single slot, whereas the next test gets three slots from two entries.
    EXPECT_EQ (manager.GetSlotsCount(), 1u);
    EXPECT_EQ (manager.GetPluginsCount(), 1u);
    EXPECT_EQ (manager.GetProcessorIdFromSlot (0), 0);
    EXPECT_TRUE (mLog.Contains (" -- Version : 1.0.0"));
    EXPECT_TRUE (mLog.Contains (" -- Vendor  : Quorvel"));
    EXPECT_TRUE (mLog.Contains (" -- Name    : RefSynth"));
    EXPECT_TRUE (mLog.Contains ("[XML] Binding between vst3 and engine parameters OK"));

    auto* handler = manager.GetPlugInHandler (0);
    ASSERT_NE (handler, nullptr);
    EXPECT_EQ (handler->GetName(), "RefSynth");

    // Every bound parameter received its current value, in engine scale.
    float value = -1.0f;
    ASSERT_TRUE (handler->GetParameter (kSynthVolumeId, value));
    EXPECT_FLOAT_EQ (value, 0.3f);
    // Waveform starts at 0.5, which picks item 1 of three. Its value 1 over the highest value 2
    // gives 0.5 again in engine scale.
    ASSERT_TRUE (handler->GetParameter (kSynthWaveformId, value));
    EXPECT_FLOAT_EQ (value, 0.5f);
    uint8_t bytes[32] = {};
    // Goes in as the room available in the buffer.
    uint32_t size = sizeof (bytes);
    ASSERT_TRUE (handler->GetParameterData (kSynthPatchNameId, bytes, size));
    EXPECT_EQ (std::string (reinterpret_cast<const char*> (bytes)), "Lead");

    const auto& description = mStore.At (0);
    EXPECT_EQ (description.GetDescriptor (0).mBinding.mEngineParamId, static_cast<int32_t> (kSynthVolumeId));
    // Voices is the one parameter marked as a listener, and the size is asserted because the next
    // line reads the first element of the set.
    ASSERT_EQ (description.GetEngineListenersParamIds().size(), 1u);
    EXPECT_EQ (description.GetDescriptor (*description.GetEngineListenersParamIds().begin()).Name(), "Voices");

    mLog.Clear();
    // With one slot, index 1 is out of range. The handler lookup logs this, and the id lookup
    // answers -1, the same as for an empty slot.
    EXPECT_EQ (manager.GetPlugInHandler (1), nullptr);
    EXPECT_TRUE (mLog.Contains ("invalid processor slot id"));
    EXPECT_EQ (manager.GetProcessorIdFromSlot (1), -1);

    mLog.Clear();
    // Loading twice is allowed: the second call returns true and leaves the engines as they are.
    EXPECT_TRUE (manager.LoadPlugIns());
    EXPECT_TRUE (mLog.Contains ("Plugins already loaded, no need to reload"));
}

TEST_F (PlugInsManagerTest, SeveralEntriesFillThreeSlotsWithTheMainFirst)
{
    // The synth is added first and so has id 0, the main engine id 1. The last argument marks the
    // main one, and that mark, not the order, decides who gets slot 0.
    ASSERT_TRUE (mRegistry.AddDescriptor (RefSynthPath(), "synth", false));
    ASSERT_TRUE (mRegistry.AddDescriptor (RefMainPath(), "main", true));
    // The first number is the description, the second the engine. Description 0 belongs to slot 0,
    // where the main engine goes, so it names id 1.
    DescribeMain (0, 1);
    DescribeSynth (1, 0);

    PlugInsManager manager (mRegistry);
    ASSERT_TRUE (manager.Init (&mModel));
    ASSERT_TRUE (manager.LoadPlugIns());

    EXPECT_EQ (manager.GetSlotsCount(), 3u);
    EXPECT_EQ (manager.GetPluginsCount(), 2u);
    EXPECT_EQ (manager.GetProcessorIdFromSlot (0), 1);
    ASSERT_NE (manager.GetPlugInHandler (0), nullptr);
    EXPECT_EQ (manager.GetPlugInHandler (0)->GetName(), "RefMain");
    float gain = -1.0f;
    ASSERT_TRUE (manager.GetPlugInHandler (0)->GetParameter (kMainGainId, gain));
    EXPECT_FLOAT_EQ (gain, 0.25f);

    // The synth is loaded as a library but not yet placed: the slots after the main one stay empty
    // until something is put there.
    for (uint32_t slot : {1u, 2u})
    {
        EXPECT_EQ (manager.GetProcessorIdFromSlot (slot), -1);
        EXPECT_EQ (manager.GetPlugInHandler (slot), nullptr);
    }

    // A multi puts the synth into slot 1 with slot 1's description.
    ShowInSlot (1, 1);
    mLog.Clear();
    // Takes the processor id first and the slot second. The slot must already show the synth's
    // description, since the new engine is bound to whatever is shown at that moment.
    ASSERT_TRUE (manager.PutProcessorInstanceInSlot (0, 1));
    EXPECT_TRUE (mLog.Contains ("[XML] Binding between vst3 and engine parameters OK"));
    ASSERT_NE (manager.GetPlugInHandler (1), nullptr);
    EXPECT_EQ (manager.GetPlugInHandler (1)->GetName(), "RefSynth");

    Processor::ParameterPacket packet;
    // Descriptor 1 is Waveform. At 1.0 the clamp picks item 2, and 2 over the highest value 2
    // gives 1.0. The same call for slot 2 fails below, as no engine is there.
    EXPECT_TRUE (manager.CreateParameterPacket (1, mStore.At (1).GetDescriptor (1), 1.0f, packet));
    EXPECT_EQ (packet.mParamId, kSynthWaveformId);
    EXPECT_FLOAT_EQ (packet.mValue, 1.0f);
    EXPECT_FALSE (manager.CreateParameterPacket (2, mStore.At (1).GetDescriptor (1), 1.0f, packet));

    // Emptying the slot terminates and releases its engine.
    EXPECT_TRUE (manager.PutProcessorInstanceInSlot (-1, 1));
    EXPECT_EQ (manager.GetPlugInHandler (1), nullptr);
    EXPECT_EQ (manager.GetProcessorIdFromSlot (1), -1);

    mLog.Clear();
    // Slots run from 0 to 2, so 3 is refused as a slot. The next call has a valid slot but an id
    // beyond the two registry entries, and gets a different message.
    EXPECT_FALSE (manager.PutProcessorInstanceInSlot (0, 3));
    EXPECT_TRUE (mLog.Contains ("invalid processor slot id:3"));
    EXPECT_FALSE (manager.PutProcessorInstanceInSlot (5, 2));
    EXPECT_TRUE (mLog.Contains ("invalid processorid 5 for mPlugInFactories"));
}

TEST_F (PlugInsManagerTest, UnknownEngineParameterFailsTheBindingButNotTheOthers)
{
    ASSERT_TRUE (mRegistry.AddDescriptor (RefSynthPath(), "synth", true));
    DescribeSynth (0, 0, true);

    PlugInsManager manager (mRegistry);
    ASSERT_TRUE (manager.Init (&mModel));
    // Still true: a name that can't be bound is reported in the log and does not make loading
    // fail.
    ASSERT_TRUE (manager.LoadPlugIns());

    EXPECT_TRUE (mLog.Contains ("param NoSuchParameter not found in the engine RefSynth. Meaning VST not recognized"));
    EXPECT_TRUE (mLog.Contains ("[XML] Binding between vst3 and engine parameters FAILED"));

    // The parameters after the unknown one are bound all the same.
    const auto& description = mStore.At (0);
    EXPECT_EQ (description.GetDescriptor (0).mBinding.mEngineParamId, static_cast<int32_t> (kSynthVolumeId));
    // The first internal parameter has the bare flag as its id. This is Patch, added after Ghost,
    // so its binding shows that the loop did not stop at the failure.
    EXPECT_EQ (description.GetDescriptor (ParamIdSpace::kInternalFlag).mBinding.mEngineParamId,
               static_cast<int32_t> (kSynthPatchNameId));
    // Position 2 is Ghost, which keeps -1, the mark of a parameter without an engine id.
    EXPECT_EQ (description.GetDescriptor (2).mBinding.mEngineParamId, -1);
}

TEST_F (PlugInsManagerTest, MissingLibraryIsSkipped)
{
    // Takes id 0 although its library doesn't exist. The entry keeps its number, so the main
    // engine is still id 1, as DescribeMain expects.
    ASSERT_TRUE (mRegistry.AddDescriptor ("/nonexistent/librefgone.so", "gone", false));
    ASSERT_TRUE (mRegistry.AddDescriptor (RefMainPath(), "main", true));
    DescribeMain (0, 1);

    PlugInsManager manager (mRegistry);
    ASSERT_TRUE (manager.Init (&mModel));
    EXPECT_TRUE (manager.LoadPlugIns());

    EXPECT_TRUE (mLog.Contains ("unable to find lib: /nonexistent/librefgone.so"));
    EXPECT_TRUE (mLog.Contains ("could not load the engine "));
    EXPECT_TRUE (mLog.Contains ("processor_name.c_str() = gone"));
    ASSERT_NE (manager.GetPlugInHandler (0), nullptr);
    EXPECT_EQ (manager.GetPlugInHandler (0)->GetName(), "RefMain");
    // Id 0 is a valid entry, but without a library there is no factory to make an engine from.
    EXPECT_FALSE (manager.PutProcessorInstanceInSlot (0, 1));
}

TEST_F (PlugInsManagerTest, BadRegistryIsRefused)
{
    PlugInsManager manager (mRegistry);
    // Needs the model for the binding, so it is refused until Init has supplied one.
    EXPECT_FALSE (manager.PutProcessorInstanceInSlot (0, 0)); // no model yet
    EXPECT_TRUE (manager.Init (&mModel)); // an empty registry: three empty slots
    EXPECT_EQ (manager.GetSlotsCount(), 3u);
    // Even id 0 is out of range while the registry is empty.
    EXPECT_FALSE (manager.LoadProcessorFactory (0));
    EXPECT_TRUE (mLog.Contains ("invalid processor id"));
}

// Each token makes the reference synth fail at one step, from making the factory to rendering a
// block. Whatever fails, LoadPlugIns still returns true, and the slot can be emptied afterwards.
TEST_F (PlugInsManagerTest, EveryEngineFailureSwitchIsContained)
{
    // Ordered by how far the engine gets: nothing in the slot, a handler that was not initialised,
    // a running engine with incomplete bindings, one failing call, and no failure.
    enum class Expect
    {
        NoEngine, // the library gave no factory: the slot stays empty
        NotInitialised, // a handler that refuses every call
        BindingFailed, // an engine whose parameters could not all be bound
        CallFails, // a working engine whose named call answers false
        Works
    };

    struct Case
    {
        const char* token;
        std::vector<const char*> logs;
        Expect expect;
    };

    const Case cases[] = {
        {"factory", {"ERROR : Factory could not be created", "could not load the engine "}, Expect::NoEngine},
        {"create", {"Processor has not been initialized", "could not init the engine RefSynth"}, Expect::NotInitialised},
        {"init", {"Processor init failed", "could not init the engine RefSynth"}, Expect::NotInitialised},
        {"paraminfo",
         {"ERROR : Processor Parameters info can not be accessed", "could not init the engine RefSynth"},
         Expect::NotInitialised},
        {"noparams",
         {"ERROR : mProcessor->GetInfo().mParameterNumber empty !", "param Volume not found in the engine RefSynth",
          "[XML] Binding between vst3 and engine parameters FAILED"},
         Expect::BindingFailed},
        {"emptyname",
         {"param Patch Name not found in the engine RefSynth", "[XML] Binding between vst3 and engine parameters FAILED"},
         Expect::BindingFailed},
        {"setup", {"[XML] Binding between vst3 and engine parameters FAILED"}, Expect::BindingFailed},
        {"setparam",
         {"set parameter failed for param Volume", "[XML] Binding between vst3 and engine parameters FAILED"},
         Expect::BindingFailed},
        {"terminate", {"[XML] Binding between vst3 and engine parameters OK"}, Expect::CallFails},
        {"getstate", {"[XML] Binding between vst3 and engine parameters OK"}, Expect::CallFails},
        {"setstate", {"[XML] Binding between vst3 and engine parameters OK"}, Expect::CallFails},
        {"process", {"[XML] Binding between vst3 and engine parameters OK"}, Expect::CallFails},
        {"stereoinput", {"[XML] Binding between vst3 and engine parameters OK"}, Expect::Works},
    };

    ASSERT_TRUE (mRegistry.AddDescriptor (RefSynthPath(), "synth", true));
    DescribeSynth (0, 0);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.token);
        // Set before the manager loads the library and declared ahead of it, so the variable is
        // still in place when the manager and its engine are destroyed at the end of the turn.
        ScopedEnvironment failure ("REFSYNTH_FAIL", c.token);
        mLog.Clear();

        PlugInsManager manager (mRegistry);
        ASSERT_TRUE (manager.Init (&mModel));
        EXPECT_TRUE (manager.LoadPlugIns());
        for (const auto* text : c.logs)
            EXPECT_TRUE (mLog.Contains (text)) << text;

        auto* handler = manager.GetPlugInHandler (0);
        Block block;
        void* buffer = nullptr;
        size_t size = 0;

        switch (c.expect)
        {
            case Expect::NoEngine:
                EXPECT_EQ (handler, nullptr);
                // The entry still counts although its library gave no factory, so this number
                // alone doesn't say that an engine is running.
                EXPECT_EQ (manager.GetPluginsCount(), 1u);
                EXPECT_FALSE (manager.PutProcessorInstanceInSlot (0, 0));
                break;

            case Expect::NotInitialised:
                // The slot holds a handler even though its engine did not start. Callers therefore
                // can't take a non-null handler as ready to render.
                ASSERT_NE (handler, nullptr);
                EXPECT_FALSE (handler->IsInitialised());
                EXPECT_FALSE (handler->Process (block.mData));
                EXPECT_FALSE (handler->GetState (buffer, size));
                break;

            case Expect::BindingFailed:
                ASSERT_NE (handler, nullptr);
                // A failed binding does not take the engine out of service; the handler stays
                // initialised and in its slot.
                EXPECT_TRUE (handler->IsInitialised());
                break;

            case Expect::CallFails:
                ASSERT_NE (handler, nullptr);
                // Turned into a std::string because comparing a const char* with a literal would
                // compare addresses and not text.
                if (std::string (c.token) == "terminate")
                    EXPECT_FALSE (handler->Terminate());
                else if (std::string (c.token) == "getstate")
                    EXPECT_FALSE (handler->GetState (buffer, size));
                else if (std::string (c.token) == "setstate")
                    EXPECT_FALSE (handler->SetState ("x", 1));
                else
                    EXPECT_FALSE (handler->Process (block.mData));
                break;

            case Expect::Works:
                ASSERT_NE (handler, nullptr);
                // This switch changes what the engine reports about itself and isn't a failure.
                // Block sets no inputs, and the engine is expected to render all the same.
                EXPECT_EQ (handler->GetInfo().mInputChannelNumber, 2u);
                EXPECT_TRUE (handler->Process (block.mData));
                break;
        }

        // Emptying the slot never crashes, whatever the engine answers.
        EXPECT_TRUE (manager.PutProcessorInstanceInSlot (-1, 0));
        EXPECT_EQ (manager.GetPlugInHandler (0), nullptr);
    }
}

TEST_F (PlugInsManagerTest, SetUpReachesEveryEngine)
{
    ASSERT_NO_FATAL_FAILURE (LoadSynthAlone());
    auto& manager = *mManager;

    Processor::SetUp setUp;
    setUp.mSampleRate = 96000.0f;
    // Loading the engine may have logged a sample rate of its own, so the log starts empty before
    // the new one is sent.
    mLog.Clear();
    EXPECT_TRUE (manager.SetUpProcessing (setUp));
    EXPECT_TRUE (mLog.Contains ("SetUpProcessing to audio engine, samplerate=96000"));
    EXPECT_FLOAT_EQ (manager.GetSetUp().mSampleRate, 96000.0f);

    // A new engine starts with the stored set-up.
    mLog.Clear();
    // Puts a fresh synth where the old one was. No SetUpProcessing call is made here, so the 96000
    // in the log can only come from the set-up the manager kept.
    ASSERT_TRUE (manager.PutProcessorInstanceInSlot (0, 0));
    EXPECT_TRUE (mLog.Contains ("samplerate=96000"));
}

TEST_F (PlugInsManagerTest, ReloadingALibraryFirstEmptiesTheSlotsUsingIt)
{
    ASSERT_NO_FATAL_FAILURE (LoadSynthAlone());
    auto& manager = *mManager;
    ASSERT_NE (manager.GetPlugInHandler (0), nullptr);

    // An engine in a slot runs code from the library, so it has to go before that library is
    // replaced. The slot is then left empty, and the caller has to fill it again.
    EXPECT_TRUE (manager.LoadProcessorFactory (0));
    EXPECT_EQ (manager.GetPlugInHandler (0), nullptr);
    EXPECT_TRUE (manager.PutProcessorInstanceInSlot (0, 0));
    ASSERT_NE (manager.GetPlugInHandler (0), nullptr);
}

// One thread renders slot 0 without pause while the other fills and empties it. An engine deleted
// in the middle of a block would show up as a crash or a sanitizer report rather than as a failed
// check.
TEST_F (PlugInsManagerTest, SlotChangesNeverOverlapARender)
{
    ASSERT_NO_FATAL_FAILURE (LoadSynthAlone());
    auto& manager = *mManager;

    std::atomic<bool> stop{false};
    std::atomic<int> rendered{0};
    std::atomic<int> skipped{0};

    std::thread audio ([&]
                       {
        Block block;
        while (! stop.load())
        {
            // Held from the handler lookup to the end of Process, so the engine can't be swapped
            // in between. It ends with each turn of the loop, which gives the other thread its
            // chance to change the slot.
            PlugInsManager::SlotAccess access (manager, 0);
            // Null means the slot is empty at this moment. That block counts as skipped, just like
            // one the handler refuses.
            if (auto* handler = access.GetHandler(); handler != nullptr && handler->Process (block.mData))
                ++rendered;
            else
                ++skipped;
        } });

    for (int i = 0; i < 20; ++i)
    {
        EXPECT_TRUE (manager.PutProcessorInstanceInSlot (0, 0));
        // Offers the audio thread a chance to run while the slot is filled, so that changes and
        // renders really do meet.
        std::this_thread::yield();
        EXPECT_TRUE (manager.PutProcessorInstanceInSlot (-1, 0));
    }
    // The loop leaves the slot empty. Filling it once more means the wait below can succeed even
    // if no block was rendered during the loop.
    EXPECT_TRUE (manager.PutProcessorInstanceInSlot (0, 0));
    EXPECT_TRUE (TestSupport::waitUntil ([&]
                                         { return rendered.load() > 0; }));

    // Has to come before the join, because the audio thread leaves its loop only when it sees this
    // flag.
    stop = true;
    audio.join();
    EXPECT_GT (rendered.load(), 0);
}
