/*
 * Drives a preset manager through its own calls and checks what its listeners, the parameter
 * wrapper, the preset catalogue and the disk get to see. The fixture gives each test a fresh
 * manager and a recording listener, which a test registers only if it needs it. A call made on the
 * test's thread, which is the message thread, reaches listeners at once, while a call from a
 * worker thread reaches them only when the test pumps the message loop. Writes through GetState()
 * prepare a state, such as a raised modified flag, that the call under test must then clear or
 * keep.
 */
#include "CException.h"
#include "PresetManagerTestSupport.h"

#include <gtest/gtest.h>

#include <boost/archive/archive_exception.hpp>

#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <thread>

using namespace Quorvel;
using namespace Quorvel::JuceQuorvelLib;
using namespace Quorvel::JuceQuorvelLib::PresetManagerTestSupport;
using Quorvel::JuceQuorvelLib::PresetTestSupport::TemporaryFolder;

namespace
{
class IPresetManagerTest : public MessageLoopFixture
{
protected:
    TestPresetManager manager;
    // Declared after the manager and so destroyed before it. A test that registers this listener
    // removes it again at its end, so that the manager is not left holding the address of a
    // destroyed object.
    RecordingListener listener;
};

//==============================================================================
// Notifications

TEST_F (IPresetManagerTest, NotifyWithoutListenerRecordsNothing)
{
    PresetDataId id;
    id.name = "Ignored";
    manager.NotifyPresetModified (id, true);
    // Gives a message that might have been queued the time to arrive, so the checks below cover
    // late delivery as well as immediate delivery.
    pumpFor (std::chrono::milliseconds (50));

    EXPECT_EQ (manager.GetLastNotifiedPresetDataId(), PresetDataId());
    EXPECT_FALSE (manager.GetLastNotifiedFlag());
}

TEST_F (IPresetManagerTest, NotifyOnMessageThreadIsDeliveredAtOnce)
{
    manager.AddListener (&listener);
    PresetDataId id;
    id.name = "Now";
    manager.NotifyPresetModified (id, true);

    // An event reads "modified:", the preset's name, then the flag as 0 or 1. No pump comes before
    // this check, so the delivery has to happen inside NotifyPresetModified itself.
    ASSERT_EQ (listener.events, std::vector<std::string> ({"modified:Now:1"}));
    manager.RemoveListener (&listener);
}

TEST_F (IPresetManagerTest, NotificationsFromAnotherThreadArriveOnMessageThreadWithLastValues)
{
    manager.AddListener (&listener);

    // Two notifications with different values, followed by a plain manager message, all sent
    // before the message loop gets to run.
    std::thread worker ([this]
                        {
        PresetDataId first, second;
        first.name = "First";
        second.name = "Second";
        manager.NotifyPresetModified (first, false);
        manager.NotifyPresetModified (second, true);
        manager.myPostMessage (IPresetManagerMessageListener::kPresetManagerChanged); });
    worker.join();

    // The worker has ended, but the message thread has not run its loop since, so nothing may have
    // been delivered yet.
    EXPECT_TRUE (listener.events.empty());
    EXPECT_TRUE (pumpUntil ([&]
                            { return listener.events.size() >= 3; }));

    // Each notification leads to its own delivery, but a delivery reads the identity and flag
    // stored last. By then Second with true has replaced First with false, so "modified:Second:1"
    // comes twice and First never shows up.
    EXPECT_EQ (listener.events, std::vector<std::string> ({"modified:Second:1", "modified:Second:1", "manager"}));
    // Two entries stand against three events, so the listener does not note the thread for each
    // event it records.
    EXPECT_EQ (listener.onMessageThread, std::vector<bool> ({true, true}));
    manager.RemoveListener (&listener);
}

TEST_F (IPresetManagerTest, NotificationRacesWithMessageThreadWithoutTearing)
{
    // Run under the thread sanitizer this shows the guarded identity and flag.
    manager.AddListener (&listener);

    std::thread worker ([this]
                        {
        for (int i = 0; i < 200; ++i)
        {
            PresetDataId id;
            id.name = "Worker" + std::to_string (i);
            manager.NotifyPresetModified (id, true);
        } });

    // Runs at the same time as the worker, so direct deliveries here alternate with messages the
    // worker queues for this thread.
    for (int i = 0; i < 200; ++i)
    {
        PresetDataId id;
        id.name = "Main";
        manager.NotifyPresetModified (id, false);
    }
    worker.join();
    // Messages queued by the worker can still be waiting after the join. They are delivered here,
    // while the listener is still registered.
    pumpFor (std::chrono::milliseconds (100));

    // The name and the flag have to belong to the same call: "modified:Main:1" would be Main's
    // name with the worker's flag and fails. Worker events are matched by prefix because their
    // number depends on timing.
    for (const auto& event : listener.events)
        EXPECT_TRUE (event == "modified:Main:0" || event.rfind ("modified:Worker", 0) == 0) << event;
    manager.RemoveListener (&listener);
}

/** Removes the other listener when it is told first. */
struct RemovingListener : IPresetManager::IListener
{
    void PresetManagerChanged() override {}
    void PresetCurrentChanged() override
    {
        // Counts its own call before it removes the other listener, so the sum of both counters
        // tells how many listeners were reached.
        ++calls;
        manager->RemoveListener (other);
    }

    IPresetManager* manager = nullptr;
    IPresetManager::IListener* other = nullptr;
    int calls = 0;
};

TEST_F (IPresetManagerTest, ListenerRemovedDuringDeliveryIsNotCalled)
{
    RemovingListener a, b;
    // Each listener removes the other, so the test holds whichever of them the manager calls
    // first.
    a.manager = b.manager = &manager;
    a.other = &b;
    b.other = &a;
    manager.AddListener (&a);
    manager.AddListener (&b);

    manager.myPostMessage (IPresetManagerMessageListener::kPresetCurrentChanged);

    // The first one called takes the second off the list while delivery is still under way. A loop
    // over a list copied beforehand, without a further check, would give 2 here.
    EXPECT_EQ (a.calls + b.calls, 1);
    // One of the two is already off the list, so one of these calls removes a listener that is no
    // longer registered.
    manager.RemoveListener (&a);
    manager.RemoveListener (&b);
}

//==============================================================================
// The current preset

TEST_F (IPresetManagerTest, SetCurrentPresetOnSlotZeroMatchesGroupsToChildren)
{
    manager.AddListener (&listener);
    // Raised beforehand, so that the false expected below proves that the call lowers the flag.
    manager.GetState().mModified = true;

    PresetData product = makeProduct (makeSingle ("A", "One", kInstrumentCorvasse),
                                      makeSingle ("B", "Two", kInstrumentPellane));
    // Leaves two children without any groups. The manager has to bring the groups back to one per
    // child, hence the size of 2 below.
    product.childGroups.clear();
    manager.SetCurrentPreset (product, 0);

    EXPECT_EQ (manager.GetCurrentPreset().children, product.children);
    EXPECT_EQ (manager.GetCurrentPreset().childGroups.size(), 2u);
    EXPECT_FALSE (manager.IsPresetModified());
    // Replacing the whole preset is announced once as "current", with no "modified" event for the
    // flag that was lowered.
    EXPECT_EQ (listener.events, std::vector<std::string> ({"current"}));
    manager.RemoveListener (&listener);
}

TEST_F (IPresetManagerTest, SetCurrentPresetOnSlotWithSingleReplacesEverything)
{
    manager.SetCurrentPreset (makeProduct (makeSingle ("A", "One", kInstrumentCorvasse),
                                           makeSingle ("B", "Two", kInstrumentPellane)),
                              0);
    manager.GetState().mModified = true;

    const PresetData single = makeSingle ("C", "Three", kInstrumentLumarch);
    // The slot is 2, but the preset is a plain single and not one converted for a slot, so it
    // replaces the whole product and lowers the modified flag just as slot 0 would.
    manager.SetCurrentPreset (single, 2);

    EXPECT_EQ (manager.GetCurrentPreset(), single);
    EXPECT_FALSE (manager.IsPresetModified());
}

TEST_F (IPresetManagerTest, SetCurrentPresetOfConvertedSlotReplacesOnlyThatSlot)
{
    manager.SetCurrentPreset (makeProduct (makeSingle ("A", "One", kInstrumentCorvasse, "Cut", 0.1f),
                                           makeSingle ("B", "Two", kInstrumentPellane, "Old", 0.2f)),
                              0);
    manager.GetState().mModified = true;

    PresetData incoming = makeSingle ("C", "Three", kInstrumentLumarch, "New", 0.3f);
    // One blank child before the conversion. The group of slot 2 is expected to have exactly one
    // entry further down.
    incoming.children = {PresetDataId()};
    PresetData::ConvertPresetToTonefieldSlot (incoming, 2, PresetDataId::Multi);
    manager.SetCurrentPreset (incoming, 2);

    const auto& current = manager.GetCurrentPreset();
    EXPECT_EQ (current.children[0].name, "One");
    EXPECT_EQ (current.children[1].name, "Three");
    EXPECT_EQ (current.childGroups[1].size(), 1u);
    // Values go by slot prefix: "_Slot2_Old" leaves with the old slot 2, "_Slot2_New" comes in,
    // and "_Slot1_Cut" is untouched.
    EXPECT_EQ (current.floatValues, (std::map<std::string, float>{{"_Slot1_Cut", 0.1f}, {"_Slot2_New", 0.3f}}));
    // Only a part of the preset was replaced, so the flag stays up, unlike after a replacement of
    // the whole preset.
    EXPECT_TRUE (manager.IsPresetModified());
}

TEST_F (IPresetManagerTest, SetCurrentPresetOfSlotBeyondChildrenThrows)
{
    manager.SetCurrentPreset (makeProduct (makeSingle ("A", "One", kInstrumentCorvasse),
                                           makeSingle ("B", "Two", kInstrumentPellane)),
                              0);
    PresetData incoming = makeSingle ("C", "Three", kInstrumentLumarch);
    // Instrument and mode are set by hand to those of a product Multi, so the call treats the
    // preset as one for a slot and does not replace everything.
    incoming.id.instrument = kInstrumentToneField;
    incoming.id.mode = PresetDataId::Multi;

    // Slot numbers start at 1, so slot 3 means index 2, while the current product has only the
    // children 0 and 1.
    EXPECT_THROW (manager.SetCurrentPreset (incoming, 3), std::out_of_range);
}

TEST_F (IPresetManagerTest, UpdateCurrentPresetDataIdMakesProductSingleOnlyForProduct)
{
    PresetDataId id ("Pack", "Solo", "Lead", "Ann", PresetDataId::Multi);
    id.instrument = kInstrumentPellane;

    // The second argument decides the outcome, not the instrument inside the id: for an instrument
    // other than the product the id is taken over as it is, without children.
    manager.UpdateCurrentPresetDataId (id, kInstrumentCorvasse);
    EXPECT_EQ (manager.GetCurrentPreset().id, id);
    EXPECT_TRUE (manager.GetCurrentPreset().children.empty());

    // For the product the same id becomes the first of two children, and the preset around it gets
    // the product's instrument and the mode Single, although the id itself says Multi.
    manager.UpdateCurrentPresetDataId (id, kInstrumentToneField);
    const auto& current = manager.GetCurrentPreset();
    EXPECT_EQ (current.id.instrument, kInstrumentToneField);
    EXPECT_EQ (current.id.mode, PresetDataId::Single);
    ASSERT_EQ (current.children.size(), 2u);
    EXPECT_EQ (current.children[0], id);
    EXPECT_EQ (current.children[1], PresetDataId());
}

TEST_F (IPresetManagerTest, SetPresetNameCases)
{
    struct Case
    {
        std::string name;
        std::uint32_t slot;
        std::string expectedName;
        bool expectedModified;
        std::vector<std::string> expectedEvents;
    };

    // With a single child only slot 1 exists, so slots 0 and 2 change nothing and send nothing. An
    // empty name keeps "Kid" and leaves the modified flag down but still notifies, whereas the
    // name the child already has is ignored without an event.
    const Case cases[] = {
        {"", 1, "Kid", false, {"modified:Kid:1"}},
        {"Kid", 1, "Kid", false, {}},
        {"Renamed", 1, "Renamed", true, {"modified:Renamed:1"}},
        {"Renamed", 0, "Kid", false, {}},
        {"Renamed", 2, "Kid", false, {}},
    };

    for (const auto& c : cases)
    {
        // A new manager for each case, so that neither the flag nor a changed name carries over to
        // the next one.
        TestPresetManager m;
        RecordingListener l;
        m.AddListener (&l);
        PresetDataId child;
        child.name = "Kid";
        m.GetState().mCurrentPreset.children = {child};

        m.SetPresetName (c.name, c.slot);

        EXPECT_EQ (m.GetCurrentPreset().children[0].name, c.expectedName) << c.name << " " << c.slot;
        EXPECT_EQ (m.IsPresetModified(), c.expectedModified) << c.name << " " << c.slot;
        EXPECT_EQ (l.events, c.expectedEvents) << c.name << " " << c.slot;
        m.RemoveListener (&l);
    }
}

TEST_F (IPresetManagerTest, ModifyParameterNotifiesChildOfMultiOrWholePreset)
{
    manager.AddListener (&listener);
    // A reference into the manager's state: the mode changes below take effect in the manager
    // directly, without a call that would send events of its own.
    auto& current = manager.GetState().mCurrentPreset;
    current.id.name = "Whole";
    current.children.resize (2);
    current.children[1].name = "Second";

    current.id.mode = PresetDataId::Multi;
    // The second argument is an index counted from 0, unlike the slot of SetPresetName: 1 picks
    // children[1], which is "Second". The event for a child carries flag 1, the one for the whole
    // preset flag 0.
    manager.ModifyParameter (7, 1);
    current.id.mode = PresetDataId::Single;
    manager.ModifyParameter (7, 1);
    current.id.mode = PresetDataId::Multi;
    // Still a Multi, but this index lies beyond the two children, so the whole preset is reported.
    manager.ModifyParameter (7, 0xFFFFFFFFu);

    EXPECT_TRUE (manager.IsPresetModified());
    EXPECT_EQ (listener.events,
               std::vector<std::string> ({"modified:Second:1", "modified:Whole:0", "modified:Whole:0"}));
    EXPECT_EQ (manager.GetModifiedText(), "*");
    manager.RemoveListener (&listener);
}

//==============================================================================
// Load and save

TEST_F (IPresetManagerTest, LoadRefusesPresetWithoutPack)
{
    manager.wrapper->Add (1, "Cutoff");
    PresetData preset = makeSingle ("", "NoPack", kInstrumentCorvasse);

    EXPECT_FALSE (manager.IsPresetModified());
    EXPECT_FALSE (manager.Load (preset, 0));
    // The refusal comes before any parameter is written, so a rejected preset leaves the sound as
    // it was.
    EXPECT_EQ (manager.wrapper->setCount, 0);
    EXPECT_EQ (manager.GetCurrentPreset(), PresetData());
    EXPECT_TRUE (mSink.Contains ("can not load a preset that has no bank nor preset name : "));
}

TEST_F (IPresetManagerTest, LoadAppliesValuesAndMakesPresetCurrent)
{
    manager.AddListener (&listener);
    manager.wrapper->Add (1, "Cutoff", -1, 0.5f);
    // The preset has no value of this name, so loading must leave the parameter at 0.75 and not
    // reset it.
    manager.wrapper->Add (2, "Missing", -1, 0.75f);
    const PresetData preset = makeSingle ("Pack", "Bright", kInstrumentCorvasse, "Cutoff", 0.25f);

    EXPECT_TRUE (manager.Load (preset, 0));

    EXPECT_EQ (manager.wrapper->calls, std::vector<std::string> ({"LoadPreset"}));
    EXPECT_FLOAT_EQ (manager.wrapper->Value (1), 0.25f);
    EXPECT_FLOAT_EQ (manager.wrapper->Value (2), 0.75f);
    EXPECT_EQ (manager.GetCurrentPreset(), preset);
    EXPECT_EQ (listener.events, std::vector<std::string> ({"current"}));
    manager.RemoveListener (&listener);
}

TEST_F (IPresetManagerTest, ProductSingleLoadsThroughSlotZeroList)
{
    manager.wrapper->Add (1, "_Slot1_A");
    manager.wrapper->Add (120001, "_Slot2_B");
    PresetData preset = makeSingle ("Pack", "Solo", kInstrumentCorvasse, "A", 0.4f);
    PresetData::ConvertPresetToTonefieldSlot (preset, 1, PresetDataId::Single);

    // Slot 2 is asked for, but a product Single goes through the list for slot 0, which covers
    // both slots. That is why two parameters are set, and parameter 1 gets 0.4 from the converted
    // value "_Slot1_A".
    manager.wrapper->LoadAllParametersFromPreset (preset, 2);
    EXPECT_EQ (manager.wrapper->setCount, 2);
    EXPECT_FLOAT_EQ (manager.wrapper->Value (1), 0.4f);
}

TEST_F (IPresetManagerTest, OperationsNeedingTheWrapperThrowWithoutIt)
{
    manager.DropWrapper();
    const PresetData preset = makeSingle ("Pack", "Bright", kInstrumentCorvasse);

    EXPECT_THROW (manager.CheckIfPresetParamWrapperValid(), CException);
    EXPECT_THROW (manager.Load (preset, 0), CException);
    EXPECT_THROW (manager.Save (preset, 0), CException);
    EXPECT_THROW (manager.CopyDataInModelFromOneChildToAnotherChild (0, 1), CException);
    // The loading parameters are lowered again even when the operation throws.
    EXPECT_EQ (manager.hooks, std::vector<std::string> ({"loading+0", "loading-0"}));
}

TEST_F (IPresetManagerTest, SaveWritesUserPresetRecordsItAndMakesItCurrent)
{
    TemporaryFolder root;
    manager.SetPresetsRoot (root.path());
    auto catalogue = std::make_unique<FakePresetCatalogue>();
    // Taken before the move below, which hands ownership to the manager. The pointer serves the
    // checks for as long as the manager keeps the catalogue.
    auto* fakeCatalogue = catalogue.get();
    manager.AttachPresetBrowserController (std::move (catalogue));
    manager.wrapper->Add (1, "Cutoff", -1, 0.5f);
    // Neither the 0.5 the parameter was added with nor the 0.25 in the request, so finding 0.625
    // in the file proves that Save reads the wrapper's present values.
    manager.wrapper->params[1].value = 0.625f;

    PresetData request = makeSingle ("Mine", "Saved", kInstrumentCorvasse);
    // A saved preset is a user preset whatever the request says: the file must land under User,
    // and the stored flag must be false.
    request.id.factory = true;
    ASSERT_TRUE (manager.Save (request, 0));

    const std::string folder = root.path() + "/" + GetStandardFolderName (kInstrumentCorvasse);
    const std::string path = folder + "/User/Mine/Saved";
    ASSERT_TRUE (std::filesystem::exists (path));
    EXPECT_FALSE (std::filesystem::exists (folder + "/Factory/Mine/Saved"));

    PresetData stored;
    ASSERT_TRUE (PresetData::ReadPresetFile (path, stored, true));
    EXPECT_FLOAT_EQ (stored.floatValues.at ("Cutoff"), 0.625f);
    EXPECT_FALSE (stored.id.factory);

    ASSERT_EQ (fakeCatalogue->entries.size(), 1u);
    EXPECT_EQ (fakeCatalogue->entries[0].path, path);
    EXPECT_EQ (fakeCatalogue->entries[0].time, 0u);
    EXPECT_TRUE (fakeCatalogue->entries[0].transaction);

    EXPECT_EQ (manager.GetCurrentPreset().id.name, "Saved");
    EXPECT_FLOAT_EQ (manager.GetCurrentPreset().floatValues.at ("Cutoff"), 0.625f);
}

TEST_F (IPresetManagerTest, SaveOfUnnamedPresetFailsAndKeepsCurrent)
{
    TemporaryFolder root;
    manager.SetPresetsRoot (root.path());
    // A copy, so the comparison after the failed save is with the state before it.
    const PresetData before = manager.GetCurrentPreset();

    EXPECT_FALSE (manager.Save (makeSingle ("Mine", "", kInstrumentCorvasse), 0));
    EXPECT_EQ (manager.GetCurrentPreset(), before);
    EXPECT_TRUE (mSink.Contains ("could not save to file "));
}

TEST_F (IPresetManagerTest, BrowserControllerLifecycle)
{
    EXPECT_THROW (manager.GetPresetBrowserController(), std::runtime_error);
    // Without a controller this lookup answers false, while the getter above throws.
    EXPECT_FALSE (manager.GetPresetDataFromDB (PresetDataId(), manager.GetState().mCurrentPreset));

    manager.AttachPresetBrowserController (std::make_unique<FakePresetCatalogue>());
    EXPECT_NO_THROW (manager.GetPresetBrowserController());

    // Drops the controller, so the getter throws again as it did before one was attached.
    manager.ResetDB();
    EXPECT_THROW (manager.GetPresetBrowserController(), std::runtime_error);
}

//==============================================================================
// State archive

TEST_F (IPresetManagerTest, StateArchiveRoundTripsAndRefusesTruncatedInput)
{
    manager.SetCurrentPreset (makeProduct (makeSingle ("A", "One", kInstrumentCorvasse),
                                           makeSingle ("B", "Two", kInstrumentPellane)),
                              0);
    manager.GetState().mModified = true;

    std::stringstream archive;
    archive << manager;

    TestPresetManager restored;
    // The same operator works both ways: a stream on the left is written to, a manager on the left
    // is filled from the stream.
    restored << archive;
    EXPECT_EQ (restored.GetCurrentPreset(), manager.GetCurrentPreset());
    EXPECT_TRUE (restored.IsPresetModified());

    const std::string text = archive.str();
    TestPresetManager untouched;
    untouched.GetState().mCurrentPreset = makeSingle ("Keep", "Me", kInstrumentLumarch);
    // Cutting off the last four characters leaves an archive that starts well and fails only near
    // its end.
    std::istringstream truncated (text.substr (0, text.size() - 4));
    EXPECT_THROW (untouched << truncated, boost::archive::archive_exception);
    // The archive holds another preset and a raised flag. Neither may show here, so what is read
    // must reach the manager only once the whole archive has been read.
    EXPECT_EQ (untouched.GetCurrentPreset().id.name, "Me");
    EXPECT_FALSE (untouched.IsPresetModified());
}

} // namespace
