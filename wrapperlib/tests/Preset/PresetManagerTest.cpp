/*
 * Runs a PresetManager against a host that records calls, and checks what the manager posts, logs
 * and writes to disk. A test usually gives slots their instruments on mHost, calls the manager,
 * then reads mPosted, mSlotChanges, the captured log or the preset folder. Postings pile up in the
 * host, so several tests clear mPosted just before the call they are about. PreLoad is a handshake
 * over several calls: it asks the engine to load, returns false while it waits, and returns true
 * once the engine has answered. Two tests build a second manager on the same host, one without a
 * controller and one in sound design mode.
 */
#include "PresetFixture.h"
#include "jucequorvellib/src/Preset/PresetNames.h"
#include "Resources.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

using namespace Quorvel;
using namespace Quorvel::WrapperLib;
using namespace Quorvel::TestSupport;
using JuceQuorvelLib::PresetData;
using JuceQuorvelLib::PresetDataId;

namespace
{
class PresetManagerTest : public PresetManagerFixture
{
protected:
    // A product with two children of different instruments, which makes PreLoad start its
    // handshake. It is built anew on each call, so a test can change its copy without touching
    // another.
    PresetData product() const
    {
        return makeProduct (makeSingle ("Leads", "Bright", JuceQuorvelLib::kInstrumentCorvasse, "Cutoff", 0.3f),
                            makeSingle ("Pads", "Warm", JuceQuorvelLib::kInstrumentPellane, "Drive", 0.7f));
    }

    // Plays the engine's part in the handshake. The value goes in as the four raw bytes of a float
    // with the engine's controller id as origin; PreLoad waits for it to become zero.
    void setEngineLoading (float value)
    {
        mHost->SetInternalValue (optionalId (OptionalParamIds::kEngineLoading), 4, &value, kControllerIdEngine);
    }

    // The size of this list tells how often the handshake was started, since PreLoad posts to this
    // parameter once per start.
    std::vector<float> engineLoadingPosts() const
    {
        return mHost->PostedValues (optionalId (OptionalParamIds::kEngineLoading));
    }
};

TEST_F (PresetManagerTest, PreloadOfSingleInstrumentOrWithoutControllerIsReadyAtOnce)
{
    // A single instrument starts no handshake: the first call already returns true and nothing is
    // posted.
    EXPECT_TRUE (mManager->PreLoad (makeSingle ("Leads", "Bright", JuceQuorvelLib::kInstrumentCorvasse, "Cutoff", 0.3f), 0));
    EXPECT_TRUE (mHost->mPosted.empty());

    // The null second argument leaves this manager without a controller. The same product that
    // needs a handshake on mManager is then ready on the first call.
    PresetManager processorSide (*mHost, nullptr);
    EXPECT_TRUE (processorSide.PreLoad (product(), 0));
    float zoom = 0.0f;
    // With no controller to ask, the preference is reported as not found.
    EXPECT_FALSE (processorSide.GetPrefGuiValue ("Zoom", zoom));
    EXPECT_TRUE (mHost->mPosted.empty());
}

TEST_F (PresetManagerTest, PreloadWaitsForEngineLoadingToComeBackToZero)
{
    const PresetData p = product();

    // The first call starts the handshake: one post to the engine and one change for each of the
    // two slots. False tells the caller to ask again later.
    EXPECT_FALSE (mManager->PreLoad (p, 0));
    EXPECT_EQ (engineLoadingPosts(), std::vector<float> ({2.0f}));
    EXPECT_EQ (mHost->mSlotChanges.size(), 2u);
    EXPECT_TRUE (mLog->Contains ("[Controller] set param EngineLoading to 2"));

    // Asking again for the same preset is plain polling. It must not post a second time, or each
    // poll would restart the load.
    EXPECT_FALSE (mManager->PreLoad (p, 0));
    EXPECT_EQ (engineLoadingPosts().size(), 1u);

    // The engine's zero ends the wait; the next call returns true and the loading state is
    // cleared.
    setEngineLoading (0.0f);
    EXPECT_TRUE (mManager->PreLoad (p, 0));
    EXPECT_FALSE (mManager->IsLoadingEngine());
}

TEST_F (PresetManagerTest, PreloadOfOneChildTellsSlotOneOnly)
{
    PresetData p = product();
    // With the second child cut off, slot 2 must not be told of a change. The first member of a
    // recorded change is the slot number.
    p.children.resize (1);

    EXPECT_FALSE (mManager->PreLoad (p, 0));
    ASSERT_EQ (mHost->mSlotChanges.size(), 1u);
    EXPECT_EQ (mHost->mSlotChanges[0].first, 1u);
}

TEST_F (PresetManagerTest, PreloadOfAnotherPresetRestartsTheHandshake)
{
    const PresetData p = product();
    PresetData q = product();
    // One differing child instrument is enough for q to count as another preset than p.
    q.children[1].instrument = JuceQuorvelLib::kInstrumentGredle7;

    EXPECT_FALSE (mManager->PreLoad (p, 0));
    // The zero that answers p is not taken as an answer for q. The next call starts over, so the
    // value 2 has been posted twice in the end.
    setEngineLoading (0.0f);
    EXPECT_FALSE (mManager->PreLoad (q, 0));

    EXPECT_TRUE (mLog->Contains ("[Controller] Another preload has been asked."));
    EXPECT_EQ (engineLoadingPosts(), std::vector<float> ({2.0f, 2.0f}));
    EXPECT_EQ (mManager->GetPresetToLoad().children[1].instrument, JuceQuorvelLib::kInstrumentGredle7);
}

TEST_F (PresetManagerTest, PreloadWhilePresetIsBeingAppliedWaits)
{
    // Raising the loading state posts parameters itself. They are cleared so that the empty list
    // below speaks for PreLoad alone.
    mManager->SetLoadingPreset (true, 7);
    mHost->mPosted.clear();

    EXPECT_FALSE (mManager->PreLoad (product(), 0));
    EXPECT_TRUE (mLog->Contains ("[Controller] Preset loading in progress, waiting..."));
    EXPECT_TRUE (mHost->mPosted.empty());
}

TEST_F (PresetManagerTest, LoadingParametersRaisedPerSlot)
{
    mHost->SetSlotInstrument (1, JuceQuorvelLib::kInstrumentCorvasse);
    mHost->SetSlotInstrument (2, JuceQuorvelLib::kInstrumentPellane);
    std::uint32_t hostVisible = 0;
    ASSERT_TRUE (mHost->GetReservedParamId (VSTParamIds::kPresetLoading, hostVisible, 0));
    const auto slot0 = optionalId (OptionalParamIds::kPresetLoading, 0);
    const auto slot1 = optionalId (OptionalParamIds::kPresetLoading, 1);

    struct Case
    {
        std::uint32_t slot;
        std::vector<std::uint32_t> expected;
    };

    // The ids are compared as a sequence, so the order counts too. Slot 7 was given no instrument,
    // which leaves the host-visible parameter and slot 0's. Slot 0 stands for the whole product,
    // so slot 1 is raised with it, while slot 2 has no such parameter to raise.
    const Case cases[] = {
        {7, {hostVisible, slot0}},
        {2, {hostVisible, slot0}}, // Pellane declares no "PresetLoading"
        {1, {hostVisible, slot0, slot1}},
        {0, {hostVisible, slot0, slot1}},
    };

    for (const auto& c : cases)
    {
        // Without this the ids of the case before would still be in the list.
        mHost->mPosted.clear();
        mManager->SetLoadingPreset (true, c.slot);

        std::vector<std::uint32_t> ids;
        for (const auto& posted : mHost->mPosted)
        {
            ids.push_back (posted.paramId);
            EXPECT_EQ (posted.value, 1.0f);
            EXPECT_EQ (posted.type, IPresetManagerHost::kParamMessageSetFromOutside);
            EXPECT_EQ (posted.origin, kControllerIdPlugIn);
        }
        EXPECT_EQ (ids, c.expected) << c.slot;
        EXPECT_TRUE (mManager->IsLoadingPreset());
    }
}

TEST_F (PresetManagerTest, SaveDropsProductIdsAndStampsBuildNumber)
{
    // Save takes the values from the model, so the slots need the instruments whose parameters the
    // product names.
    mHost->SetSlotInstrument (1, JuceQuorvelLib::kInstrumentCorvasse);
    mHost->SetSlotInstrument (2, JuceQuorvelLib::kInstrumentPellane);
    PresetData p = product();
    // Product ids and texts are set on the product and on its children, because both levels must
    // lose them in the file.
    p.id.productIds = {4, 5};
    p.id.productText = "bundle";
    p.children[0].productIds = {6};
    p.children[1].productText = "other";

    ASSERT_TRUE (mManager->Save (p, 0));

    const auto buildNumber = mHost->PostedValues (optionalId (OptionalParamIds::kBuildNumber));
    ASSERT_EQ (buildNumber.size(), 1u);
    std::uint32_t bits = 0;
    // The build number travels as the bit pattern of a float. Copying the bytes gets it back,
    // where a numeric conversion would give another number.
    std::memcpy (&bits, &buildNumber[0], 4);
    EXPECT_EQ (bits, 0x3A51B717u);

    // A product is filed under the ToneField folder, not under the folder of a child's instrument.
    const std::string path = p.id.GetFilePath (mRoot.path() + "/" + JuceQuorvelLib::GetStandardFolderName (JuceQuorvelLib::kInstrumentToneField));
    PresetData stored;
    ASSERT_TRUE (PresetData::ReadPresetFile (path, stored, true));
    EXPECT_TRUE (stored.id.productIds.empty());
    EXPECT_TRUE (stored.id.productText.empty());
    for (const auto& child : stored.children)
    {
        EXPECT_TRUE (child.productIds.empty());
        EXPECT_TRUE (child.productText.empty());
    }
    EXPECT_FLOAT_EQ (stored.floatValues.at ("_Slot1_Cutoff"), 0.5f); // the model's value, not the request's
}

TEST_F (PresetManagerTest, CurrentProductSingleSetsPresetModeOfSlotOne)
{
    mHost->SetSlotInstrument (1, JuceQuorvelLib::kInstrumentCorvasse);
    PresetData single = makeSingle ("Leads", "Bright", JuceQuorvelLib::kInstrumentCorvasse, "Cutoff", 0.3f);
    single.id.mode = PresetDataId::Multi;
    // The conversion rewrites the preset in place, so what becomes current below is a product with
    // the former single in slot 1.
    PresetData::ConvertPresetToTonefieldSlot (single, 1, PresetDataId::Single);

    mManager->SetCurrentPreset (single, 0);

    const auto slot1Mode = optionalId (OptionalParamIds::kPresetMode, 1);
    // Exactly one post reaches slot 1's mode, and none reaches slot 0's.
    ASSERT_EQ (mHost->PostedValues (slot1Mode), std::vector<float> ({1.0f}));
    EXPECT_EQ (mHost->mPosted.back().origin, kControllerIdPreset);
    EXPECT_TRUE (mHost->PostedValues (optionalId (OptionalParamIds::kPresetMode, 0)).empty());
}

TEST_F (PresetManagerTest, SlotEditingBuildsPanelAndResetSlotNeedsNamedPreset)
{
    // Slot 0 is the product itself and has no panel to build, so slot 2 alone shows up in the
    // host's list.
    mManager->SetSlotEdited (0);
    mManager->SetSlotEdited (2);
    EXPECT_EQ (mHost->mGuiSlots, std::vector<std::uint32_t> ({2}));
    EXPECT_EQ (mManager->GetSlotEdited(), 2u);

    PresetData p = product();
    // The state is written directly, which puts a preset in place without going through
    // SetCurrentPreset.
    mManager->GetState().mCurrentPreset = p;
    // Without a pack the preset does not count as named, and ResetSlot leaves the slot as it was.
    mManager->GetState().mCurrentPreset.id.pack.clear();
    mManager->ResetSlot (2);
    EXPECT_EQ (mManager->GetCurrentPreset().children[1].name, "Warm");

    // The same preset with its pack in place: now the child returns to a default id and the slot's
    // float value is removed.
    mManager->GetState().mCurrentPreset = p;
    mManager->ResetSlot (2);
    EXPECT_EQ (mManager->GetCurrentPreset().children[1], PresetDataId());
    EXPECT_EQ (mManager->GetCurrentPreset().floatValues.count ("_Slot2_Drive"), 0u);
}

TEST_F (PresetManagerTest, SingleBecomesTwelvePartMultiOnInstrument13Slot)
{
    mHost->SetSlotInstrument (1, JuceQuorvelLib::kInstrumentCorvasse);
    mHost->SetSlotInstrument (2, JuceQuorvelLib::kInstrumentGredle7);
    PresetData p = makeProduct (makeSingle ("Leads", "Bright", JuceQuorvelLib::kInstrumentCorvasse, "Cutoff", 0.3f),
                                makeSingle ("Voices", "Choir", JuceQuorvelLib::kInstrumentGredle7, "Voice1_Cut", 0.2f));
    mManager->SetCurrentPreset (p, 0);
    // The conversion works on the slot being edited, so slot 2 must be chosen before it is called.
    mManager->SetSlotEdited (2);
    mHost->SetVstValue (id (2, "Voice1_Cut"), 0.2f, kControllerIdHost);
    // The parameter list of the wrapper is empty while no flag is set, so the preset flag is
    // raised before the conversion.
    mManager->GetPresetParamWrapper()->UpdateFlagsToLoadPreset();
    mHost->mPosted.clear();

    mManager->ConvertCurrentEditedPresetFromSingleToMulti (true);

    const auto& current = mManager->GetCurrentPreset();
    ASSERT_EQ (current.childGroups.size(), 2u);
    EXPECT_EQ (current.childGroups[1].size(), 12u);
    EXPECT_EQ (current.children[1].mode, PresetDataId::Multi);
    // Part 1 is the source. The eleven others must end up with its 0.2, in the model and not
    // merely in the preset.
    for (int part = 2; part <= 12; ++part)
        EXPECT_FLOAT_EQ (mHost->Value (id (2, "Voice" + std::to_string (part) + "_Cut")), 0.2f) << part;
}

TEST_F (PresetManagerTest, SoundDesignModeKeepsFactoryPresetsFactory)
{
    TemporaryFolder resources;
    // The presence of this file in the resources folder is what turns the mode on.
    resources.write (PresetManager::kSoundDesignModeFile, "");
    CSingleton<Resources>::getInstance()->SetResourcesFolder (resources.path());

    PresetManager designer (*mHost, mHost.get());
    designer.SetPresetsRoot (mRoot.path());
    // The folder is needed only while designer is set up; its mode stays active afterwards.
    // Dropping the singleton keeps later users from seeing the temporary folder.
    CSingleton<Resources>::destroyInstance();
    EXPECT_TRUE (designer.IsSoundDesignModeActive());
    EXPECT_FALSE (mManager->IsSoundDesignModeActive());

    PresetData p = makeSingle ("Leads", "Bright", JuceQuorvelLib::kInstrumentCorvasse, "Cutoff", 0.3f);
    p.id.factory = true;
    // Both managers save the same factory preset. The designer's copy lands under Factory, the
    // normal manager's under User.
    ASSERT_TRUE (designer.SavePresetFileAndUpdatePresetList (p, 0));
    ASSERT_TRUE (mManager->SavePresetFileAndUpdatePresetList (p, 0));

    const std::string folder = mRoot.path() + "/" + JuceQuorvelLib::GetStandardFolderName (JuceQuorvelLib::kInstrumentCorvasse);
    EXPECT_TRUE (std::filesystem::exists (folder + "/Factory/Leads/Bright"));
    EXPECT_TRUE (std::filesystem::exists (folder + "/User/Leads/Bright"));
}

TEST_F (PresetManagerTest, PreferencesAndVersionForwardToController)
{
    mManager->SetPrefGuiValue ("Zoom", 1.5f);
    float value = 0.0f;
    EXPECT_TRUE (mManager->GetPrefGuiValue ("Zoom", value));
    EXPECT_FLOAT_EQ (value, 1.5f);

    // mStore[3] describes Pellane, and the manager must report the version found there. For
    // ToneField the answer is the library's own version.
    mStore[3].SetInstrumentVersionString ("3.1.4");
    EXPECT_EQ (mManager->GetInstrumentVersion (JuceQuorvelLib::kInstrumentPellane), "3.1.4");
    EXPECT_EQ (mManager->GetInstrumentVersion (JuceQuorvelLib::kInstrumentToneField),
               JuceQuorvelLib::GetInstrumentVersion (JuceQuorvelLib::kInstrumentToneField));
}

} // namespace
