/*
 * Follows a preset from its file to the manager. InitPresetToLoad reads and converts the file into
 * a pending preset, StartLoadingPreset asks the manager to preload it, and timerCallback repeats
 * the request until the manager is ready or the poll limit is reached. The manager then loads the
 * pending preset, and the loader goes back to idle. The files are real ones in a temporary folder,
 * while the manager counts preload and load calls and can be told when to answer. Some tests call
 * timerCallback themselves instead of waiting for the timer.
 */
#include "PresetManagerTestSupport.h"

#include <gtest/gtest.h>

#include <string>

using namespace Quorvel;
using namespace Quorvel::JuceQuorvelLib;
using namespace Quorvel::JuceQuorvelLib::PresetManagerTestSupport;
using Quorvel::JuceQuorvelLib::PresetTestSupport::TemporaryFolder;
using Quorvel::JuceQuorvelLib::PresetTestSupport::writeWholeFile;

namespace
{
class PresetLoaderTest : public MessageLoopFixture
{
protected:
    /** Saves preset into the temporary preset tree and answers its file. */
    std::string store (const PresetData& preset)
    {
        // Saving and asking for the path need the same folder, since the path is built from it and
        // the id. A failed save is reported, but the path is still returned, so the test goes on.
        const std::string folder = mRoot.path() + "/" + GetStandardFolderName (preset.id.instrument);
        EXPECT_TRUE (preset.SaveToFile (folder));
        return preset.id.GetFilePath (folder);
    }

    PresetLoader& loader() { return manager.GetLoader(); }

    TemporaryFolder mRoot;
    TestPresetManager manager;
};

TEST_F (PresetLoaderTest, InitPresetToLoadResults)
{
    const std::string single = store (makeSingle ("Leads", "Bright", kInstrumentCorvasse));
    const std::string garbage = mRoot.file ("garbage");
    writeWholeFile (garbage, "this is not a preset");

    struct Case
    {
        std::uint32_t slot;
        std::string path;
        PresetLoader::InitResult expected;
        bool pendingHasName;
    };

    // The cases share one loader and run in this order. The two failures come first and must leave
    // the pending preset without a name, then each success fills it.
    const Case cases[] = {
        {0, mRoot.file ("missing"), PresetLoader::kFileNotFound, false},
        {0, garbage, PresetLoader::kNotAPreset, false},
        {0, single, PresetLoader::kReady, true},
        {2, single, PresetLoader::kReady, true},
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (loader().InitPresetToLoad (c.slot, c.path, kInstrumentToneField), c.expected) << c.path;
        EXPECT_EQ (! loader().GetPresetLoading().id.name.empty(), c.pendingHasName) << c.path;
    }
}

TEST_F (PresetLoaderTest, SingleBecomesProductSingleInSlotOneOrMultiSlot)
{
    const PresetData single = makeSingle ("Leads", "Bright", kInstrumentCorvasse, "Cutoff", 0.25f);
    const std::string path = store (single);

    // Slot 0 asks for a whole preset, so the single is wrapped into a product Single: it becomes
    // the first of two children, and "Cutoff" is renamed to "_Slot1_Cutoff".
    ASSERT_EQ (loader().InitPresetToLoad (0, path, kInstrumentToneField), PresetLoader::kReady);
    const auto& whole = loader().GetPresetLoading();
    EXPECT_EQ (whole.id.instrument, kInstrumentToneField);
    EXPECT_EQ (whole.id.mode, PresetDataId::Single);
    ASSERT_EQ (whole.children.size(), 2u);
    EXPECT_EQ (whole.children[0].name, "Bright");
    EXPECT_EQ (whole.floatValues.count ("_Slot1_Cutoff"), 1u);

    // For slot 2 the same file is prepared as part of a Multi: the sound sits at index 1, and its
    // value has the prefix of slot 2.
    ASSERT_EQ (loader().InitPresetToLoad (2, path, kInstrumentToneField), PresetLoader::kReady);
    const auto& slot = loader().GetPresetLoading();
    EXPECT_EQ (slot.id.mode, PresetDataId::Multi);
    EXPECT_EQ (slot.children[1].name, "Bright");
    EXPECT_EQ (slot.floatValues.count ("_Slot2_Cutoff"), 1u);

    // Outside the product a preset stays as read.
    ASSERT_EQ (loader().InitPresetToLoad (0, path, kInstrumentCorvasse), PresetLoader::kReady);
    EXPECT_EQ (loader().GetPresetLoading().id.instrument, kInstrumentCorvasse);
}

TEST_F (PresetLoaderTest, AProductPresetGivesASlotTheSoundOfOneOfItsOwnSlots)
{
    PresetData both = makeProduct (makeSingle ("A", "One", kInstrumentCorvasse, "Cut", 0.1f),
                                   makeSingle ("B", "Two", kInstrumentPellane, "Res", 0.2f));
    // A value without a slot prefix belongs to the product as a whole, so it must not travel along
    // with one of its slots.
    both.floatValues["Gain"] = 0.5f;
    const std::string path = store (both);

    // Its slot 2 into slot 1: the instrument's preset, its values under slot 1's
    // prefix only, without the product's own.
    ASSERT_EQ (loader().InitPresetToLoad (1, path, kInstrumentToneField, 2), PresetLoader::kReady);
    const auto& pending = loader().GetPresetLoading();
    ASSERT_EQ (pending.children.size(), 2u);
    EXPECT_EQ (pending.children[0].name, "Two");
    EXPECT_EQ (pending.children[0].instrument, kInstrumentPellane);
    // "_Slot2_Res" of the file has become "_Slot1_Res", while "_Slot1_Cut" and "Gain" are left
    // out.
    EXPECT_EQ (pending.floatValues, (std::map<std::string, float>{{"_Slot1_Res", 0.2f}}));

    // A slot it does not have, or one it leaves empty, is no preset for a slot.
    PresetData single = makeProduct (makeSingle ("A", "One", kInstrumentCorvasse, "Cut", 0.1f), PresetData());
    // makeProduct gives every product the same name and pack, so without a name of its own this
    // file would overwrite the one stored above.
    single.id.name = "Lone";
    single.children[1] = PresetDataId();
    const std::string lone = store (single);
    // The first file has only two slots, so its slot 3 does not exist. The second has a slot 2,
    // but with a blank id.
    for (const auto& [file, source] : {std::pair (path, 3u), std::pair (lone, 2u)})
    {
        EXPECT_EQ (loader().InitPresetToLoad (1, file, kInstrumentToneField, source), PresetLoader::kNotAPreset);
        // The preset prepared by the successful call above must not stay pending after a failure.
        EXPECT_TRUE (loader().GetPresetLoading().id.name.empty());
    }
}

TEST_F (PresetLoaderTest, EmptyPathForSlotEmptiesThatSlotOfCurrentPreset)
{
    const PresetData current = makeProduct (makeSingle ("A", "One", kInstrumentCorvasse, "Cut", 0.1f),
                                            makeSingle ("B", "Two", kInstrumentPellane, "Res", 0.2f));
    manager.SetCurrentPreset (current, 0);

    // For a slot an empty path is a request to clear it and not a missing file, hence kReady.
    ASSERT_EQ (loader().InitPresetToLoad (2, "", kInstrumentToneField), PresetLoader::kReady);

    PresetData expected = manager.GetCurrentPreset();
    PresetData::RemoveSlot (expected, 2);
    EXPECT_EQ (loader().GetPresetLoading(), expected);
    // Checks the outcome without RemoveSlot, which also produced the expected preset above.
    EXPECT_EQ (loader().GetPresetLoading().floatValues.count ("_Slot2_Res"), 0u);
}

TEST_F (PresetLoaderTest, ChangedSlotInstrumentsGoBackToEditingWholePreset)
{
    manager.SetCurrentPreset (makeProduct (makeSingle ("A", "One", kInstrumentCorvasse),
                                           makeSingle ("B", "Two", kInstrumentPellane)),
                              0);
    // Different presets but the same instruments in the same slots, Corvasse and Pellane, so the
    // slots count as unchanged.
    const std::string sameSlots = store (makeProduct (makeSingle ("C", "Three", kInstrumentCorvasse),
                                                      makeSingle ("D", "Four", kInstrumentPellane)));
    // As a whole preset this single puts Lumarch into slot 1 and nothing into slot 2, so both
    // differ from the current product.
    const std::string otherSlots = store (makeSingle ("E", "Five", kInstrumentLumarch));

    ASSERT_EQ (loader().InitPresetToLoad (0, sameSlots, kInstrumentToneField), PresetLoader::kReady);
    EXPECT_FALSE (loader().HaveSlotsChanged());
    EXPECT_TRUE (manager.hooks.empty());

    ASSERT_EQ (loader().InitPresetToLoad (0, otherSlots, kInstrumentToneField), PresetLoader::kReady);
    EXPECT_TRUE (loader().HaveSlotsChanged());
    // The recorded 0 stands for the whole preset. The hook runs during the preparation, before any
    // loading has started.
    EXPECT_EQ (manager.hooks, std::vector<std::string> ({"edited0"}));
}

TEST_F (PresetLoaderTest, PreloadReadyAtOnceLoadsWithoutWaiting)
{
    const std::string path = store (makeSingle ("Leads", "Bright", kInstrumentCorvasse));
    ASSERT_EQ (loader().InitPresetToLoad (0, path, kInstrumentToneField), PresetLoader::kReady);

    loader().StartLoadingPreset();

    EXPECT_EQ (manager.preloadCalls, 1);
    EXPECT_EQ (manager.loadCalls, 1);
    EXPECT_EQ (manager.loaded.children[0].name, "Bright");
    EXPECT_FALSE (mSink.Contains ("Waiting for preload to succeed"));
    // The pending preset is cleared after the load, so a later poll would find nothing to do.
    EXPECT_EQ (loader().GetPresetLoading(), PresetData());
    EXPECT_FALSE (loader().isTimerRunning());
}

TEST_F (PresetLoaderTest, PreloadThatNeverSucceedsIsForcedOnThe600thPoll)
{
    // With -1 the manager never reports that its preload is done.
    manager.preloadAnswersAfter = -1;
    const std::string path = store (makeSingle ("Leads", "Bright", kInstrumentCorvasse));
    ASSERT_EQ (loader().InitPresetToLoad (0, path, kInstrumentToneField), PresetLoader::kReady);

    loader().StartLoadingPreset();
    // StartLoadingPreset made the first poll itself, so the loop begins at 2.
    for (int poll = 2; poll <= 600; ++poll)
    {
        ASSERT_TRUE (loader().isTimerRunning()) << poll;
        loader().timerCallback(); // the poll the timer would make, without waiting 20 ms
    }

    // Polls 1 to 599 each ask for the preload and log that they wait. Poll 600 no longer asks: it
    // logs the error once and loads anyway, hence 599 requests for 600 polls.
    EXPECT_EQ (manager.preloadCalls, 599);
    EXPECT_EQ (mSink.GetLinesWith ("Waiting for preload to succeed").size(), 599u);
    const auto errors = mSink.GetLinesWith ("Preload takes too much time to succeed");
    ASSERT_EQ (errors.size(), 1u);
    EXPECT_NE (errors[0].find ("[ timerCallback ]"), std::string::npos);
    EXPECT_EQ (manager.loadCalls, 1);
    // The counter goes back to 0, so the next preset gets its full number of polls.
    EXPECT_EQ (loader().GetPollCounter(), 0u);
    EXPECT_FALSE (loader().isTimerRunning());
}

TEST_F (PresetLoaderTest, TimerPollsUntilEnginesAreReady)
{
    manager.preloadAnswersAfter = 3;
    // Shortens the wait between polls, since this test runs the real timer.
    loader().SetPollPeriod (5);
    const std::string path = store (makeSingle ("Leads", "Bright", kInstrumentCorvasse));
    ASSERT_EQ (loader().InitPresetToLoad (0, path, kInstrumentToneField), PresetLoader::kReady);

    loader().StartLoadingPreset();
    EXPECT_TRUE (pumpUntil ([&]
                            { return manager.loadCalls > 0; }));

    // Three requests go unanswered and the fourth succeeds. The first of them comes from
    // StartLoadingPreset, the other three from the timer, and only the three failures log a
    // waiting line.
    EXPECT_EQ (manager.preloadCalls, 4);
    EXPECT_EQ (manager.loadCalls, 1);
    EXPECT_EQ (mSink.GetLinesWith ("Waiting for preload to succeed").size(), 3u);
}

TEST_F (PresetLoaderTest, NothingToDoWithoutPackOrAfterReset)
{
    PresetData noPack = makeSingle ("Leads", "Bright", kInstrumentCorvasse);
    const std::string path = store (noPack);
    ASSERT_EQ (loader().InitPresetToLoad (2, path, kInstrumentToneField), PresetLoader::kReady);

    loader().Reset();
    EXPECT_EQ (loader().GetPresetLoading(), PresetData());
    // After the reset there is no pending preset, so neither the start nor a poll that comes late
    // may reach the manager.
    loader().StartLoadingPreset();
    loader().timerCallback();
    EXPECT_EQ (manager.preloadCalls, 0);

    // A failed preparation leaves the loader idle: a poll still scheduled loads nothing.
    ASSERT_EQ (loader().InitPresetToLoad (0, mRoot.file ("missing"), kInstrumentToneField),
               PresetLoader::kFileNotFound);
    loader().timerCallback();
    EXPECT_EQ (manager.preloadCalls, 0);
    EXPECT_EQ (manager.loadCalls, 0);
}

} // namespace
