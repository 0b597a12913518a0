// Macros on the sound path: the controller's mapping manager is handed to the
// processor's mixer, and the host's automation of a macro of the player moves
// the parameters it is mapped to in the engines of the other slots, within the
// same block and without an allocation on the audio thread.

#include "BlockConversionTestRig.h"
#include "Mapping/MappingFixture.h"

#include "TestHost/HostProcessData.h"
#include "TestHost/ParameterChanges.h"
#include "TestSupport/AllocationCounter.h"
#include "TestSupport/WaitUntil.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

using namespace Quorvel;
using namespace Quorvel::SoundPathTesting;

namespace
{
constexpr int kBlockSize = 256;
constexpr double kSampleRate = 44100.0;

/** A player parameter that no engine receives, as macros and their mapping
    parameters are. */
WrapperLib::ParameterDescriptor NotForEngines (WrapperLib::ParameterDescriptor descriptor)
{
    descriptor.mBinding.mProcessorParamName = WrapperLib::SBindingInfo::DONT_TRANSMIT_TO_ENGINE;
    descriptor.mBinding.mTransmitToEngine = false;
    return descriptor;
}

/** Two macros of the player with two mappings each, as the controller's
    mapping description (data/mapping.pref.xml) expects them. */
SoundPathRig::PlayerExtras MacroParameters()
{
    SoundPathRig::PlayerExtras extras;
    extras.mVst.push_back (NotForEngines (MappingTests::Mappable ("Macro 1", "MacroDest1", "MacroAmt1", 2, 0)));
    extras.mVst.push_back (NotForEngines (MappingTests::Mappable ("Macro 2", "MacroDest3", "MacroAmt3", 2, 0)));
    for (int i = 1; i <= 4; ++i)
        extras.mInternal.push_back (NotForEngines (MappingTests::MappingParam ("MacroDest" + std::to_string (i))));
    for (int i = 1; i <= 4; ++i)
        extras.mInternal.push_back (NotForEngines (MappingTests::AmountParam ("MacroAmt" + std::to_string (i))));
    return extras;
}

/** The processor rig with the reference engines, plus the controller side: a
    controller model over the same descriptions and its mapping manager, handed
    to the mixer as the processor does when the controller connects. */
class SoundPathMacro : public ::testing::Test
{
protected:
    SoundPathMacro()
        : mResources (std::string (TF_TEST_SOURCE_DIR) + "/data")
        , mRig (true, MacroParameters())
        , mController (mRig.mStore)
        , mHostBlock ({}, {2}, kBlockSize, kSampleRate)
    {
        mController.SetSlotInstrument (1, 1);
        mController.SetSlotInstrument (2, 1);
        mManager = std::make_unique<WrapperLib::ParamMappingMgr> (mController,
                                                                  mController.GetInstrumentParamDescProxy());
        mController.mManager = mManager.get();
        mPresets.SetMode (JuceQuorvelLib::PresetDataId::Multi);

        mManager->Init (&mPresets);
        mManager->InitializeSlot (0, JuceQuorvelLib::kInstrumentToneField);
        mManager->InitializeSlot (1, static_cast<JuceQuorvelLib::InstrumentId> (1));
        mManager->InitializeSlot (2, static_cast<JuceQuorvelLib::InstrumentId> (1));
        mRig.mMixer.SetParamMappingMgr (mManager.get());

        mHostBlock.setParameterChanges (&mChanges);

        mMacro1 = mRig.IdOf ("Macro 1");
        mMacro2 = mRig.IdOf ("Macro 2");
        mCutoff1 = mRig.IdOf ("Cutoff", 1);
        mCutoff2 = mRig.IdOf ("Cutoff", 2);

        // The fake processor model stores an id the first time it sees it (a
        // real one holds every parameter from the start): give it every id the
        // blocks will write, so that only the code under test can allocate.
        for (const auto id : {mMacro1, mMacro2, mCutoff1, mCutoff2})
            mRig.mModel.SetVstValue (id, mController.GetVstParameterValue (id), WrapperLib::kControllerIdHost);
    }

    ~SoundPathMacro() override
    {
        mRig.mMixer.SetParamMappingMgr (nullptr);
        mManager->Terminate();
        mController.mManager = nullptr;
    }

    /** A user's or the host's change on the controller side. */
    void SetOnController (std::uint32_t id, float value)
    {
        mController.SetParamFromX (WrapperLib::kControllerIdHost, id, WrapperLib::ParamValue (value));
        mRig.mModel.SetVstValue (id, value, WrapperLib::kControllerIdHost);
    }

    void SetAmount (const std::string& name, float value)
    {
        std::uint32_t id = 0;
        ASSERT_TRUE (mController.GetInstrumentParamDescProxy().GetParamIdFromName (0, name, id)) << name;
        mController.SetParamFromX (WrapperLib::kControllerIdHost, id, WrapperLib::ParamValue (value));
    }

    /** Writes a mapping parameter's destination as a preset load does. */
    void StoreMapping (const std::string& mappingParam, std::uint32_t destination)
    {
        WrapperLib::ParamValue value;
        value.InitData (4);
        std::memcpy (value.GetMutableData(), &destination, 4);
        mController.SetParamFromX (WrapperLib::kControllerIdPreset, mRig.IdOf (mappingParam), value);
    }

    /** The host automates a parameter: it tells the controller and puts the
        point in the next block. */
    void Automate (std::uint32_t id, int sampleOffset, float value)
    {
        mController.SetParamFromX (WrapperLib::kControllerIdHost, id, WrapperLib::ParamValue (value));
        mChanges.addChange (id, sampleOffset, value);
    }

    /** Runs one block through every slot; fails the test on an allocation. */
    bool ProcessBlock()
    {
        auto& data = mHostBlock.prepare (kBlockSize);
        bool rendered = false;
        {
            TestSupport::AllocationCounter allocations;
            rendered = mRig.mMixer.Process (data);
            EXPECT_EQ (allocations.allocations(), 0);
        }
        mHostBlock.advance();
        mChanges.clear();
        mRig.mQueues.timerCallback();
        return rendered;
    }

    float EngineCutoff (std::uint32_t slot)
    {
        float value = -1.0f;
        EXPECT_TRUE (mRig.mManager.GetPlugInHandler (slot)->GetParameter (SoundPathRig::kSynthCutoffEngineId, value));
        return value;
    }

    MappingTests::ScopedResourcesFolder mResources;
    SoundPathRig mRig;
    MappingTests::MappingController mController;
    MappingTests::TestPresetManager mPresets;
    std::unique_ptr<WrapperLib::ParamMappingMgr> mManager;
    TestHost::HostProcessData mHostBlock;
    TestHost::ParameterChanges mChanges;

    std::uint32_t mMacro1 = 0;
    std::uint32_t mMacro2 = 0;
    std::uint32_t mCutoff1 = 0;
    std::uint32_t mCutoff2 = 0;
};

TEST_F (SoundPathMacro, HostAutomationOfAMacroReachesTheSynthInSlotOne)
{
    SetOnController (mCutoff1, 0.2f);
    SetAmount ("MacroAmt1", 1.0f);
    mManager->SetMappedParameterModel (mMacro1, mCutoff1, 0);
    ASSERT_TRUE (ProcessBlock());

    // amount 1.0 adds the macro's value to the base: 0.2 + value, limited to 1.
    struct Step
    {
        float mMacro;
        float mExpected;
    };
    for (const auto step : {Step{0.3f, 0.5f}, Step{0.6f, 0.8f}, Step{1.0f, 1.0f}, Step{0.0f, 0.2f}})
    {
        Automate (mMacro1, 128, step.mMacro);
        ASSERT_TRUE (ProcessBlock()) << step.mMacro;

        EXPECT_NEAR (EngineCutoff (1), step.mExpected, 1e-5f) << step.mMacro;
        EXPECT_NEAR (mRig.mModel.GetVstParameterValue (mCutoff1), step.mExpected, 1e-5f) << step.mMacro;
        // The controller computed the same on its side.
        EXPECT_NEAR (mController.GetVstParameterValue (mCutoff1), step.mExpected, 1e-5f) << step.mMacro;
    }

    // Slot 2 holds the same synth, but the macro is mapped to slot 1's cutoff only.
    EXPECT_FLOAT_EQ (EngineCutoff (2), 0.8f);

    const auto& conversion = mRig.mMixer.GetBlockConversion();
    EXPECT_EQ (conversion.GetIncidentCount (BlockConversion::kMappingListsGrew), 0u);
    EXPECT_EQ (conversion.GetIncidentCount (BlockConversion::kCreatePacketFailed), 0u);
}

TEST_F (SoundPathMacro, WithoutAMappingManagerAMacroDrivesOnlyItself)
{
    SetOnController (mCutoff1, 0.2f);
    SetAmount ("MacroAmt1", 1.0f);
    mManager->SetMappedParameterModel (mMacro1, mCutoff1, 0);
    ASSERT_TRUE (ProcessBlock());
    const auto before = EngineCutoff (1);

    mRig.mMixer.SetParamMappingMgr (nullptr);
    EXPECT_EQ (mRig.mMixer.GetBlockConversion().GetParamMappingMgr(), nullptr);
    Automate (mMacro1, 0, 0.7f);
    ASSERT_TRUE (ProcessBlock());

    EXPECT_FLOAT_EQ (EngineCutoff (1), before);
    EXPECT_FLOAT_EQ (mRig.mModel.GetVstParameterValue (mMacro1), 0.7f);
}

TEST_F (SoundPathMacro, ACycleInAPresetsMappingsIsSurvivedOnTheAudioPath)
{
    SetOnController (mCutoff1, 0.1f);
    // As a preset would store them: Macro 1 -> Macro 2 and slot 1's cutoff,
    // Macro 2 -> Macro 1 and itself.
    StoreMapping ("MacroDest1", mMacro2);
    StoreMapping ("MacroDest2", mCutoff1);
    StoreMapping ("MacroDest3", mMacro1);
    StoreMapping ("MacroDest4", mMacro2);
    for (const auto* amount : {"MacroAmt1", "MacroAmt2", "MacroAmt3", "MacroAmt4"})
        SetAmount (amount, 1.0f);
    mManager->PresetCurrentChanged();
    ASSERT_TRUE (ProcessBlock());

    for (int block = 0; block < 8; ++block)
    {
        const float value = static_cast<float> (block) / 7.0f;
        Automate (mMacro1, 0, value);
        Automate (mMacro2, 64, 1.0f - value);
        ASSERT_TRUE (ProcessBlock()) << block;

        const auto cutoff = EngineCutoff (1);
        EXPECT_TRUE (std::isfinite (cutoff)) << block;
        EXPECT_GE (cutoff, 0.0f) << block;
        EXPECT_LE (cutoff, 1.0f) << block;
    }

    // The macros still moved the cutoff, and the engine ends where the
    // controller's own propagation, which stops at the loop as well, put it.
    EXPECT_NE (EngineCutoff (1), 0.1f);
    EXPECT_FLOAT_EQ (EngineCutoff (1), mController.GetVstParameterValue (mCutoff1));
    EXPECT_FLOAT_EQ (EngineCutoff (2), 0.8f);
    EXPECT_EQ (mRig.mMixer.GetBlockConversion().GetIncidentCount (BlockConversion::kMappingListsGrew), 0u);
}

TEST_F (SoundPathMacro, TheManagerCanBeHandedOverAndWithdrawnWhileAudioRuns)
{
    SetOnController (mCutoff1, 0.2f);
    SetAmount ("MacroAmt1", 1.0f);
    mManager->SetMappedParameterModel (mMacro1, mCutoff1, 0);
    Automate (mMacro1, 32, 0.5f);
    auto& data = mHostBlock.prepare (kBlockSize);

    // The same block again and again, as fast as the audio thread can go.
    std::atomic<bool> stop{false};
    std::atomic<int> blocks{0};
    std::thread audio ([&]
                       {
        while (! stop.load())
        {
            mRig.mMixer.Process (data);
            blocks.fetch_add (1);
        } });

    // Whenever SetParamMappingMgr (nullptr) returns, the manager may be destroyed:
    // the audio thread must not be inside it any more.
    for (int i = 0; i < 200; ++i)
    {
        mRig.mMixer.SetParamMappingMgr (i % 2 == 0 ? nullptr : mManager.get());
        std::this_thread::yield();
    }
    mRig.mMixer.SetParamMappingMgr (nullptr);
    const auto blocksAtWithdrawal = blocks.load();
    EXPECT_TRUE (TestSupport::waitUntil ([&]
                                         { return blocks.load() >= blocksAtWithdrawal + 2; }));
    stop.store (true);
    audio.join();

    EXPECT_EQ (mRig.mMixer.GetBlockConversion().GetParamMappingMgr(), nullptr);
    EXPECT_GT (blocks.load(), 0);
}

} // namespace
