/*
 * Plays whole preset loads through the manager's loader and checks what host and listener see at
 * each stage. InitPresetToLoad must first answer kReady; StartLoadingPreset then raises the
 * engine-loading parameter and changes the slots. Values and the listener's notice follow only
 * when the processor has set that parameter back to 0 or the loader's polls have run out. The
 * tests take an answering processor, a silent one, and a load into one slot of a product that is
 * already loaded.
 */
#include "PresetFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Quorvel;
using namespace Quorvel::WrapperLib;
using namespace Quorvel::TestSupport;
using JuceQuorvelLib::PresetData;
using JuceQuorvelLib::PresetDataId;
using JuceQuorvelLib::PresetLoader;

namespace
{
/** Records the notifications and the thread they arrive on. */
struct RecordingListener : JuceQuorvelLib::IPresetManager::IListener
{
    void PresetManagerChanged() override {}
    void PresetCurrentChanged() override
    {
        ++currentChanged;
        // Can only turn from true to false, so one call on a wrong thread stays visible after
        // later correct ones.
        onMessageThread = onMessageThread && juce::MessageManager::getInstance()->isThisTheMessageThread();
    }

    int currentChanged = 0;
    bool onMessageThread = true;
};

class PresetLoadScenarioTest : public PresetManagerFixture
{
protected:
    void SetUp() override
    {
        // Has to come first: the manager and the presets root used below are set up there.
        PresetManagerFixture::SetUp();
        mManager->AddListener (&listener);
        mProduct = makeProduct (makeSingle ("Leads", "Bright", JuceQuorvelLib::kInstrumentCorvasse, "Cutoff", 0.3f),
                                makeSingle ("Pads", "Warm", JuceQuorvelLib::kInstrumentPellane, "Drive", 0.7f));
        mPath = store (mProduct);
    }

    void TearDown() override
    {
        // Done before the base call, which destroys the manager.
        mManager->RemoveListener (&listener);
        PresetManagerFixture::TearDown();
    }

    PresetLoader& loader() { return mManager->GetLoader(); }

    RecordingListener listener;
    PresetData mProduct;
    std::string mPath;
};

TEST_F (PresetLoadScenarioTest, ChoosingProductPresetFileLoadsItOnceEnginesAreIn)
{
    TemporaryFolder other;
    other.write ("not-a-preset", "22 serialization::archive 10 garbage");
    EXPECT_EQ (loader().InitPresetToLoad (0, other.file ("missing"), JuceQuorvelLib::kInstrumentToneField),
               PresetLoader::kFileNotFound);
    EXPECT_EQ (loader().InitPresetToLoad (0, other.file ("not-a-preset"), JuceQuorvelLib::kInstrumentToneField),
               PresetLoader::kNotAPreset);
    ASSERT_EQ (loader().InitPresetToLoad (0, mPath, JuceQuorvelLib::kInstrumentToneField), PresetLoader::kReady);
    EXPECT_TRUE (loader().HaveSlotsChanged());

    // Its timer fires only while messages are pumped, so the checks before pumpUntil see the load
    // still waiting for its answer.
    FakeEngineProcessor processor (*mHost, 3);
    loader().StartLoadingPreset();

    const auto engineLoading = optionalId (OptionalParamIds::kEngineLoading);
    EXPECT_EQ (mHost->PostedValues (engineLoading), std::vector<float> ({2.0f}));
    ASSERT_EQ (mHost->mSlotChanges.size(), 2u);
    EXPECT_EQ (mHost->mSlotChanges[0], std::make_pair (1u, JuceQuorvelLib::kInstrumentCorvasse));
    EXPECT_EQ (mHost->mSlotChanges[1], std::make_pair (2u, JuceQuorvelLib::kInstrumentPellane));
    EXPECT_TRUE (mManager->IsLoadingEngine());
    // The slots have already changed, but no current preset is announced before the engines are
    // in.
    EXPECT_EQ (listener.currentChanged, 0);

    EXPECT_TRUE (pumpUntil ([&]
                            { return listener.currentChanged > 0; }));

    // One answer and one "Preload done." show that the load went through a single handshake, even
    // if several polls had to wait.
    EXPECT_EQ (processor.mAnswers, 1);
    EXPECT_GE (mLog->Count ("Waiting for preload to succeed"), 1u);
    EXPECT_EQ (mLog->Count ("[Controller] Preload done."), 1u);
    EXPECT_FALSE (mManager->IsLoadingEngine());
    EXPECT_FALSE (mManager->IsLoadingPreset());

    EXPECT_EQ (listener.currentChanged, 1);
    EXPECT_TRUE (listener.onMessageThread);
    EXPECT_FLOAT_EQ (mHost->Value (id (1, "Cutoff")), 0.3f);
    EXPECT_FLOAT_EQ (mHost->Value (id (2, "Drive")), 0.7f);
    EXPECT_FLOAT_EQ (mHost->Value (id (0, "Volume")), 0.9f);
    EXPECT_EQ (mManager->GetCurrentPreset(), mProduct);
    EXPECT_EQ (mHost->mRestartFlags, std::vector<std::int32_t> ({IPresetManagerHost::kMidiCCAssignmentChanged}));

    // The loading parameters went up and down around the load.
    EXPECT_EQ (mHost->PostedValues (optionalId (OptionalParamIds::kPresetLoading)),
               std::vector<float> ({1.0f, 0.0f}));
    std::uint32_t hostVisible = 0;
    // A separate parameter under a reserved id, which must go up and down just like the optional
    // ones of the player and of slot 1.
    ASSERT_TRUE (mHost->GetReservedParamId (VSTParamIds::kPresetLoading, hostVisible, 0));
    EXPECT_EQ (mHost->PostedValues (hostVisible), std::vector<float> ({1.0f, 0.0f}));
    EXPECT_EQ (mHost->PostedValues (optionalId (OptionalParamIds::kPresetLoading, 1)),
               std::vector<float> ({1.0f, 0.0f}));
}

TEST_F (PresetLoadScenarioTest, ProcessorThatNeverAnswersIsOverruledAfterTheLastPoll)
{
    ASSERT_EQ (loader().InitPresetToLoad (0, mPath, JuceQuorvelLib::kInstrumentToneField), PresetLoader::kReady);

    loader().StartLoadingPreset();
    // StartLoadingPreset makes the first poll itself, so the loop starts at 2. Polls 1 to 599 log
    // the wait and poll 600 gives up, which gives the counts below. No messages are pumped, so the
    // real timer adds no polls.
    for (int poll = 2; poll <= 600; ++poll)
        loader().timerCallback(); // each poll the 20 ms timer would make

    EXPECT_EQ (mLog->Count ("Waiting for preload to succeed"), 599u);
    EXPECT_EQ (mLog->Count ("Preload takes too much time to succeed"), 1u);
    // Giving up posts no 0, so the parameter keeps its raised value although the preset is
    // applied.
    EXPECT_EQ (mHost->PostedValues (optionalId (OptionalParamIds::kEngineLoading)), std::vector<float> ({2.0f}));
    EXPECT_EQ (listener.currentChanged, 1);
    EXPECT_EQ (mManager->GetCurrentPreset(), mProduct);
    EXPECT_FALSE (loader().isTimerRunning());

    // The unconfirmed preload stays until it is reset.
    EXPECT_TRUE (mManager->IsLoadingEngine());
    mManager->ResetEngineLoadingParameter();
    EXPECT_FALSE (mManager->IsLoadingEngine());
    EXPECT_EQ (mHost->Value (optionalId (OptionalParamIds::kEngineLoading)), 0.0f);
}

TEST_F (PresetLoadScenarioTest, LoadingIntoOneSlotKeepsTheOther)
{
    FakeEngineProcessor processor (*mHost, 2);
    ASSERT_EQ (loader().InitPresetToLoad (0, mPath, JuceQuorvelLib::kInstrumentToneField), PresetLoader::kReady);
    loader().StartLoadingPreset();
    EXPECT_TRUE (pumpUntil ([&]
                            { return listener.currentChanged > 0; }));
    // Exactly one notice so far, so waiting for more than one below means waiting for the second
    // load.
    ASSERT_EQ (listener.currentChanged, 1);

    const std::string slotFile = store (makeSingle ("Leads", "Sharp", JuceQuorvelLib::kInstrumentCorvasse, "Cutoff", 0.1f));
    ASSERT_EQ (loader().InitPresetToLoad (1, slotFile, JuceQuorvelLib::kInstrumentToneField), PresetLoader::kReady);
    loader().StartLoadingPreset();

    // The list runs over both loads: 2 for the whole product, then 1 for the load into slot 1. The
    // processor's zeros are missing because they go through SetInternalValue, not postMessage.
    EXPECT_EQ (mHost->PostedValues (optionalId (OptionalParamIds::kEngineLoading)),
               std::vector<float> ({2.0f, 1.0f}));
    EXPECT_TRUE (pumpUntil ([&]
                            { return listener.currentChanged > 1; }));

    const auto& current = mManager->GetCurrentPreset();
    // Only the child of slot 1 is replaced; slot 2 keeps both its name and its value from the
    // first load.
    EXPECT_EQ (current.children[0].name, "Sharp");
    EXPECT_EQ (current.children[1].name, "Warm");
    EXPECT_FLOAT_EQ (mHost->Value (id (1, "Cutoff")), 0.1f);
    EXPECT_FLOAT_EQ (current.floatValues.at ("_Slot2_Drive"), 0.7f);
}

} // namespace
