/*
 * Exercises the MIDI assignment manager through its public calls: configurations kept by name,
 * edits of the current one, and the byte record that carries an edit from one side to the other.
 * Two fake managers model the two sides. An edit on the controller side changes its own table
 * first, is then described and packed into bytes, and is unpacked and replayed on the processor
 * side, after which the two tables can be compared. Within a test the order of calls matters,
 * because later expectations rest on what earlier edits left behind.
 */
#include "AssignmentReading.h"
#include "Midi/IMidiAssignmentManager.h"
#include "Midi/MIDIUtils.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Quorvel;
using namespace Quorvel::WrapperLib;
using Quorvel::WrapperLib::Testing::readAssignment;
using Quorvel::TestSupport::LogCapture;

namespace
{
// Reads report a free or out-of-range entry by returning this id, not by failing, so tests compare
// against it to say "not assigned".
constexpr std::uint32_t kNone = MidiAssignmentConfig::kNoParamId;

// Sets the name stored inside the configuration. UpdateOrCreateMidiConfigWithName takes its lookup
// name separately, so tests pass the same text twice unless the two are meant to differ.
MidiAssignmentConfig named (const std::string& name)
{
    MidiAssignmentConfig config;
    config.SetName (name);
    return config;
}

/** The processor's side: it answers the owner's questions as the processor does. */
class FakeProcessor : public IMidiAssignmentManager
{
public:
    // This side says yes to any controller number and any channel or controller count, so its
    // answers cannot tell aftertouch from pitch bend. The edit controller below gives exact
    // answers.
    bool IsMIDICCAftertouch (int) override { return true; }
    bool IsMIDICCPitchBend (int) override { return true; }
    bool IsChannelAndControlPerChannelOK (int, int) override { return true; }
    bool IsMIDIAssignModeOn() override { return true; }
    std::uint32_t GetParamIdMIDIAssignModeOn() override { return 0; }
    std::uint32_t GetParamIdMIDIAssignmentChanged() override { return 0x80000004u; }
    std::string GetParamName (int) override { return {}; }

    /** What the processor does with a received value of 0x80000004. */
    bool Receive (const std::array<std::uint8_t, MidiAssignChangedData::kDataSize>& data)
    {
        // False can come from either step: the bytes do not make a record, or the replay refuses
        // it, as it does for channel 16. The read fills the record, so it has to come first.
        MidiAssignChangedData record;
        if (! ReadMidiAssignChangedData (data.data(), data.size(), record))
            return false;
        return ReplayMidiAssignChangedData (record);
    }
};

/** The edit controller's side: every edit is sent on to the processor as the
    24-byte data value of 0x80000004. */
class FakeEditController : public IMidiAssignmentManager
{
public:
    explicit FakeEditController (FakeProcessor& processor)
        : mProcessor (processor)
    {
    }

    // The table has 130 controllers per channel: numbers 0 to 127 are control changes, then 128 is
    // aftertouch and 129 pitch bend.
    bool IsMIDICCAftertouch (int controller) override { return controller == 128; }
    bool IsMIDICCPitchBend (int controller) override { return controller == 129; }
    bool IsChannelAndControlPerChannelOK (int channels, int controllers) override
    {
        return channels == 16 && controllers == 130;
    }
    bool IsMIDIAssignModeOn() override { return false; }
    std::uint32_t GetParamIdMIDIAssignModeOn() override { return 0x80000001u; }
    std::uint32_t GetParamIdMIDIAssignmentChanged() override { return 0x80000004u; }
    std::string GetParamName (int) override { return "Cutoff"; }

    // Edits the local table before describing the edit. DescribeEditForProcessor is given neither
    // range nor relative flag, so the table must already hold the new state when it is called.
    bool SetMIDICCAssigned (std::uint32_t paramId, int controller, int channel) override
    {
        const bool done = MidiConfigManager::SetMIDICCAssigned (paramId, controller, channel);
        // A removal that matched nothing returns false and is not sent, so the processor does not
        // store a configuration for it.
        if (done)
            send (DescribeEditForProcessor (paramId, controller, channel));
        return done;
    }

    void SetMIDICCRelative (bool relative, int controller, int channel) override
    {
        MidiConfigManager::SetMIDICCRelative (relative, controller, channel);
        // The caller names a controller, not a parameter, so kNone is passed. If the entry is
        // assigned, the processor must still end up with its id: after a relative edit of
        // controller 7 on channel 0 it still reads 42 there.
        send (DescribeEditForProcessor (kNone, controller, channel));
    }

    void SetMIDICCMinMax (float min, float max, int controller, int channel) override
    {
        MidiConfigManager::SetMIDICCMinMax (min, max, controller, channel);
        send (DescribeEditForProcessor (kNone, controller, channel));
    }

    void send (const MidiAssignChangedData& r)
    {
        // Packing writes 21 of the 24 bytes, so the zero fill gives the last three a defined
        // value.
        std::array<std::uint8_t, MidiAssignChangedData::kDataSize> data{};
        CreateMidiAssignChangedData (r.mParamId, r.mController, r.mChannel, r.mMin, r.mMax, r.mRelative, data.data());
        // The result is dropped here, so a refused record shows up only as a difference between
        // the two tables.
        mProcessor.Receive (data);
    }

private:
    // Held by reference: the processor must be created before the edit controller and outlive it.
    FakeProcessor& mProcessor;
};

// Walks the whole table, free entries included, so an edit that landed on the wrong entry is found
// as well as a missing one. A failed ASSERT leaves this helper at the first difference, but the
// calling test runs on.
void expectSameCurrentEntries (const MidiConfigManager& a, const MidiConfigManager& b)
{
    for (int channel = 0; channel < MidiAssignmentConfig::kNbChannels; ++channel)
    {
        for (int cc = 0; cc < MidiAssignmentConfig::kNbControllersPerChannel; ++cc)
        {
            // False asks for the current configuration alone, with no fallback mixed in.
            const auto x = readAssignment (a, cc, channel, false);
            const auto y = readAssignment (b, cc, channel, false);
            ASSERT_EQ (x.paramId, y.paramId) << cc << "/" << channel;
            ASSERT_EQ (x.min, y.min) << cc << "/" << channel;
            ASSERT_EQ (x.max, y.max) << cc << "/" << channel;
            ASSERT_EQ (x.relative, y.relative) << cc << "/" << channel;
        }
    }
}
} // namespace

TEST (MidiConfigManager, NewManagerAssignsNothing)
{
    MidiConfigManager manager;
    EXPECT_EQ (0, manager.GetMidiConfigNb());
    EXPECT_EQ ("", manager.GetCurrentMidiConfigName());
    EXPECT_EQ ("", manager.GetCurrentFallbackMidiConfigName());

    // The first entry of the table, one in the middle and the very last.
    for (const auto& [cc, channel] : {std::pair{0, 0}, {64, 7}, {129, 15}})
    {
        const auto user = readAssignment (manager, cc, channel, false);
        EXPECT_EQ (kNone, user.paramId);
        EXPECT_EQ (0.0f, user.min);
        EXPECT_EQ (1.0f, user.max);
        EXPECT_FALSE (user.relative);
        EXPECT_EQ (MidiTakeOver::none, user.takeOver);

        // With the fallback allowed but none chosen, a free entry reads with the range 0 to 0
        // instead of 0 to 1, so max shows which path gave the answer.
        const auto fallback = readAssignment (manager, cc, channel, true);
        EXPECT_EQ (kNone, fallback.paramId);
        EXPECT_EQ (0.0f, fallback.min);
        EXPECT_EQ (0.0f, fallback.max);
        EXPECT_FALSE (fallback.relative);
        EXPECT_EQ (MidiTakeOver::none, fallback.takeOver);
    }

    // Controller numbers a host may ask about beyond the table read as not assigned.
    for (const auto& [cc, channel] : {std::pair{130, 0}, {131, 0}, {-1, 0}, {0, 16}, {0, -1}})
        EXPECT_EQ (kNone, readAssignment (manager, cc, channel, true).paramId);
}

TEST (MidiConfigManager, FirstEditWithoutConfigurationCreatesTheEmptyNamedOne)
{
    MidiConfigManager manager;
    ASSERT_TRUE (manager.SetMIDICCAssigned (42, 7, 0));
    EXPECT_EQ (std::vector<std::string>{""}, manager.GetMidiConfigNameList());

    const auto a = readAssignment (manager, 7, 0, false);
    EXPECT_EQ (42u, a.paramId);
    EXPECT_EQ (0.0f, a.min);
    EXPECT_EQ (1.0f, a.max);
    EXPECT_FALSE (a.relative);

    // The configuration made by the first edit is already the current one. The second edit
    // therefore finds it, and the count stays at 1.
    ASSERT_TRUE (manager.SetMIDICCAssigned (43, 8, 0));
    EXPECT_EQ (1, manager.GetMidiConfigNb());
    EXPECT_EQ (43u, manager.GetCurrentMidiConfig().GetMidiCcAssignment (8, 0));
}

TEST (MidiConfigManager, ConfigurationsByName)
{
    MidiConfigManager manager;
    manager.UpdateOrCreateMidiConfigWithName ("Keys", named ("Keys"));
    manager.UpdateOrCreateMidiConfigWithName ("keys", named ("keys"));
    // Names are compared with case, so these are two configurations, listed in the order they were
    // added.
    EXPECT_EQ ((std::vector<std::string>{"Keys", "keys"}), manager.GetMidiConfigNameList());
    EXPECT_TRUE (manager.IsMidiConfigExistWithName ("keys"));
    EXPECT_FALSE (manager.IsMidiConfigExistWithName ("KEYS"));
    // The index is the zero-based place in the list passed in, and -1 means not found.
    EXPECT_EQ (1, manager.GetMidiConfigIndexWithName ("keys", manager.GetMidiConfigs()));
    EXPECT_EQ (-1, manager.GetMidiConfigIndexWithName ("KEYS", manager.GetMidiConfigs()));

    // Overwritten whole, its own name included.
    auto renamed = named ("Piano");
    // Here the order is controller, channel, parameter, whereas SetMIDICCAssigned takes the
    // parameter first.
    renamed.AssignMidiCC (1, 0, 5);
    manager.UpdateOrCreateMidiConfigWithName ("Keys", renamed);
    EXPECT_EQ ((std::vector<std::string>{"Piano", "keys"}), manager.GetMidiConfigNameList());
    EXPECT_EQ (5u, manager.GetMidiConfigWithName ("Piano").GetMidiCcAssignment (1, 0));

    // Unknown names give the empty configuration.
    EXPECT_EQ ("", manager.GetMidiConfigWithName ("Keys").GetName());
    EXPECT_EQ (kNone, manager.GetMidiConfigWithName ("Keys").GetMidiCcAssignment (1, 0));

    // An unknown name does not become the current one. A known name does, and reads follow it at
    // once: controller 1 on channel 0 then gives 5.
    manager.SetCurrentMidiConfigName ("Nowhere");
    EXPECT_EQ ("", manager.GetCurrentMidiConfigName());
    manager.SetCurrentMidiConfigName ("Piano");
    EXPECT_EQ ("Piano", manager.GetCurrentMidiConfigName());
    EXPECT_EQ (5u, readAssignment (manager, 1, 0, false).paramId);
}

TEST (MidiConfigManager, DeletingTheCurrentConfiguration)
{
    MidiConfigManager manager;
    for (const char* name : {"A", "B", "C"})
        manager.UpdateOrCreateMidiConfigWithName (name, named (name));

    // The list is A, B, C with B at index 1. Once B is gone, C has moved into index 1 and becomes
    // current.
    manager.SetCurrentMidiConfigName ("B");
    manager.DeleteMidiConfigWithName ("B");
    EXPECT_EQ ("C", manager.GetCurrentMidiConfigName());

    manager.DeleteMidiConfigWithName ("Unknown");
    EXPECT_EQ (2, manager.GetMidiConfigNb());

    // The last one of the list: its name stays and reads as the empty configuration.
    manager.DeleteMidiConfigWithName ("C");
    EXPECT_EQ ("C", manager.GetCurrentMidiConfigName());
    EXPECT_EQ ("", manager.GetCurrentMidiConfig().GetName());
    EXPECT_EQ (std::vector<std::string>{"A"}, manager.GetMidiConfigNameList());

    // Deleting one that is not current leaves the current name alone.
    manager.UpdateOrCreateMidiConfigWithName ("D", named ("D"));
    // C is still the current name although it has left the list, so D has to be selected
    // explicitly. Deleting A then moves D from index 1 to 0, which does not matter because the
    // current one is tracked by name.
    manager.SetCurrentMidiConfigName ("D");
    manager.DeleteMidiConfigWithName ("A");
    EXPECT_EQ ("D", manager.GetCurrentMidiConfigName());
}

TEST (MidiConfigManager, EditsWhileTheCurrentNameNamesNothing)
{
    MidiConfigManager manager;
    // Deleting the sole configuration while it is current leaves a current name with nothing
    // behind it.
    manager.UpdateOrCreateMidiConfigWithName ("Gone", named ("Gone"));
    manager.SetCurrentMidiConfigName ("Gone");
    manager.DeleteMidiConfigWithName ("Gone");

    // The edit starts from the empty configuration that a missing name reads as, and the result is
    // stored under that one's own name, not under "Gone".
    ASSERT_TRUE (manager.SetMIDICCAssigned (42, 7, 0));
    EXPECT_EQ (std::vector<std::string>{""}, manager.GetMidiConfigNameList());
    EXPECT_EQ (42u, manager.GetMidiConfigWithName ("").GetMidiCcAssignment (7, 0));
    // Appended, but not current: the current name still names the deleted one.
    EXPECT_EQ (kNone, readAssignment (manager, 7, 0, false).paramId);
}

TEST (MidiConfigManager, ParameterOnTwoControllers)
{
    MidiConfigManager manager;
    ASSERT_TRUE (manager.SetMIDICCAssigned (42, 10, 3));
    ASSERT_TRUE (manager.SetMIDICCAssigned (42, 5, 0));

    int cc = 0;
    int channel = 0;
    // The lookup goes by position in the table, not by order of assignment: controller 5 on
    // channel 0 is found although 10 on channel 3 was assigned first.
    manager.GetMIDICCAssigned (42, cc, channel);
    EXPECT_EQ (5, cc);
    EXPECT_EQ (0, channel);

    // Controller -1 means removal. The channel is not used to pick the entry: 9 is passed, yet the
    // entry on channel 0 goes. One call frees one entry, so the parameter stays on controller 10
    // until the next removal.
    EXPECT_TRUE (manager.SetMIDICCAssigned (42, -1, 9));
    manager.GetMIDICCAssigned (42, cc, channel);
    EXPECT_EQ (10, cc);
    EXPECT_EQ (3, channel);
    EXPECT_EQ (kNone, readAssignment (manager, 5, 0, false).paramId);

    EXPECT_TRUE (manager.SetMIDICCAssigned (42, -1, 0));
    manager.GetMIDICCAssigned (42, cc, channel);
    EXPECT_EQ (-1, cc);
    EXPECT_EQ (-1, channel);
}

TEST (MidiConfigManager, RemovalOfAnUnassignedParameterStoresNothing)
{
    MidiConfigManager manager;
    // Unlike an assignment, a removal that finds nothing does not create a configuration.
    EXPECT_FALSE (manager.SetMIDICCAssigned (42, -1, 0));
    EXPECT_EQ (0, manager.GetMidiConfigNb());
}

TEST (MidiConfigManager, RemovalOfNoParameterMatchesTheFirstFreeEntry)
{
    MidiConfigManager manager;
    // Occupies the very first entry, so that the first free one is a different entry.
    ASSERT_TRUE (manager.SetMIDICCAssigned (42, 0, 0));

    float value = 0.5f;
    // Both values are 0.5, so hook picks the parameter up at once. That leaves a mark on entry (1,
    // 0) which a later reset makes visible.
    ASSERT_TRUE (manager.ApplyTakeOverMode (1, 0, MidiTakeOver::hook, 0.5f, value));
    ASSERT_EQ (1, manager.GetTakeOverState (1, 0).mPickedUp);

    // Free entries hold kNone, so a search for kNone matches one of them and the removal succeeds.
    // Controllers are walked before channels: with (0, 0) taken, the match is (1, 0) and not (0,
    // 1).
    EXPECT_TRUE (manager.SetMIDICCAssigned (kNone, -1, -1));
    EXPECT_EQ (0, manager.GetTakeOverState (1, 0).mPickedUp); // entry (1, 0) was the first free one
    EXPECT_EQ (42u, readAssignment (manager, 0, 0, false).paramId);
    EXPECT_EQ (1, manager.GetMidiConfigNb());
}

TEST (MidiConfigManager, RelativeAndRangeEdits)
{
    MidiConfigManager manager;
    ASSERT_TRUE (manager.SetMIDICCAssigned (42, 7, 1));

    manager.SetMIDICCRelative (true, 7, 1);
    EXPECT_TRUE (manager.IsMIDICCRelative (7, 1));
    // Controller -1 simply answers false here, while a channel of 16 throws.
    EXPECT_FALSE (manager.IsMIDICCRelative (-1, 1));

    manager.SetMIDICCMinMax (0.75f, 0.25f, 7, 1); // not reordered
    const auto a = readAssignment (manager, 7, 1, false);
    EXPECT_TRUE (a.relative);
    // The range is stored in whole steps of 0 to 127, rounded to nearest: 0.75 * 127 = 95.25 gives
    // 95, and 0.25 * 127 = 31.75 gives 32. What is read back is therefore close to the value
    // passed, not equal to it.
    EXPECT_EQ (MIDIUtils::NormalizeMIDINote (95), a.min);
    EXPECT_EQ (MIDIUtils::NormalizeMIDINote (32), a.max);

    // Assigning again restores an absolute full range.
    ASSERT_TRUE (manager.SetMIDICCAssigned (43, 7, 1));
    const auto b = readAssignment (manager, 7, 1, false);
    EXPECT_EQ (43u, b.paramId);
    EXPECT_FALSE (b.relative);
    EXPECT_EQ (0.0f, b.min);
    EXPECT_EQ (1.0f, b.max);

    // Edits of an entry that is not assigned are kept but change nothing that reads.
    manager.SetMIDICCRelative (true, 20, 1);
    EXPECT_TRUE (manager.IsMIDICCRelative (20, 1));
    EXPECT_EQ (kNone, readAssignment (manager, 20, 1, false).paramId);
}

TEST (MidiConfigManager, OutOfRangeEditsLeaveEveryTableAlone)
{
    LogCapture logs;
    MidiConfigManager manager;

    // Valid controllers are 0 to 129 and valid channels 0 to 15, so 130 and 16 are the first
    // values past the end.
    EXPECT_THROW (manager.SetMIDICCAssigned (42, 130, 0), std::logic_error);
    EXPECT_THROW (manager.SetMIDICCAssigned (42, 0, 16), std::logic_error);
    EXPECT_THROW (manager.SetMIDICCAssigned (42, 0, -1), std::logic_error);
    EXPECT_THROW (manager.SetMIDICCRelative (true, 0, 16), std::logic_error);
    // In a range edit -1 has no removal meaning, so it is out of range like any other negative
    // number.
    EXPECT_THROW (manager.SetMIDICCMinMax (0.0f, 1.0f, -1, 0), std::logic_error);
    EXPECT_THROW (manager.SetMIDICCMinMax (0.0f, 1.0f, 300, 2), std::logic_error);
    EXPECT_THROW (manager.IsMIDICCRelative (0, 16), std::logic_error);
    EXPECT_EQ (0, manager.GetMidiConfigNb());

    // Drops whatever the calls above logged, so that the count below covers just the loop.
    logs.Clear();
    // -1 is left out because SetMIDICCAssigned takes it as a removal.
    for (const int controller : {131, -2, 100000})
    {
        // Caught by hand because the message is checked as well as the type.
        try
        {
            manager.SetMIDICCAssigned (42, controller, 0);
            ADD_FAILURE() << "no exception for " << controller;
        }
        catch (const std::logic_error& error)
        {
            EXPECT_STREQ ("false", error.what());
        }
    }
    EXPECT_EQ (3u, logs.Count ("assert fail  => false"));
    // The refusal comes before anything is stored, so not even an empty configuration is left
    // behind.
    EXPECT_EQ (0, manager.GetMidiConfigNb());
}

TEST (MidiConfigManager, AssignmentRecordLayout)
{
    std::array<std::uint8_t, MidiAssignChangedData::kDataSize> data{};
    // A fill value that is neither 0 nor 1 lets the test recognise a byte that packing did not
    // write.
    data.fill (0xEE);
    MidiConfigManager::CreateMidiAssignChangedData (0x80000004u, 74, 15, 0.25f, 0.75f, true, data.data());

    std::uint32_t id = 0;
    std::int32_t cc = 0;
    std::int32_t channel = 0;
    float min = 0.0f;
    float max = 0.0f;
    // The fields are copied out at fixed offsets, which pins the layout itself: five 4-byte values
    // at 0, 4, 8, 12 and 16, then a one-byte flag at 20. Moving a field would break the exchange
    // between the two sides even if packing and reading still agreed.
    std::memcpy (&id, data.data() + 0, 4);
    std::memcpy (&cc, data.data() + 4, 4);
    std::memcpy (&channel, data.data() + 8, 4);
    std::memcpy (&min, data.data() + 12, 4);
    std::memcpy (&max, data.data() + 16, 4);
    EXPECT_EQ (0x80000004u, id);
    EXPECT_EQ (74, cc);
    EXPECT_EQ (15, channel);
    EXPECT_EQ (0.25f, min);
    EXPECT_EQ (0.75f, max);
    EXPECT_EQ (1, data[20]);
    EXPECT_EQ (0xEE, data[21]); // padding untouched

    MidiAssignChangedData record;
    ASSERT_TRUE (MidiConfigManager::ReadMidiAssignChangedData (data.data(), data.size(), record));
    EXPECT_EQ (0x80000004u, record.mParamId);
    EXPECT_EQ (74, record.mController);
    EXPECT_EQ (15, record.mChannel);
    EXPECT_EQ (0.25f, record.mMin);
    EXPECT_EQ (0.75f, record.mMax);
    EXPECT_TRUE (record.mRelative);

    // 20 bytes end just before the flag, so the record is refused as too short. A null pointer is
    // refused even with the full size.
    EXPECT_FALSE (MidiConfigManager::ReadMidiAssignChangedData (data.data(), 20, record));
    EXPECT_FALSE (MidiConfigManager::ReadMidiAssignChangedData (nullptr, 24, record));
}

TEST (MidiConfigManager, ProcessorFollowsTheEditController)
{
    FakeProcessor processor;
    FakeEditController controller (processor);

    ASSERT_TRUE (controller.SetMIDICCAssigned (42, 7, 0));
    ASSERT_TRUE (controller.SetMIDICCAssigned (42, 128, 3)); // aftertouch
    controller.SetMIDICCRelative (true, 7, 0);
    controller.SetMIDICCMinMax (0.25f, 0.5f, 128, 3);
    ASSERT_TRUE (controller.SetMIDICCAssigned (99, 129, 15));
    // Removal by parameter alone: the call names neither controller 129 nor channel 15, yet the
    // processor has to free that same entry for the comparison to hold.
    ASSERT_TRUE (controller.SetMIDICCAssigned (99, -1, 0));
    expectSameCurrentEntries (controller, processor);
    EXPECT_TRUE (processor.IsMIDICCRelative (7, 0));
    // 0.5 * 127 = 63.5 is rounded up to 64.
    EXPECT_EQ (MIDIUtils::NormalizeMIDINote (64), readAssignment (processor, 128, 3, false).max);

    // A relative edit on a free entry reaches the processor with no parameter:
    // its entry is then "assigned" to 0xFFFFFFFF and still reads as free.
    controller.SetMIDICCRelative (true, 50, 2);
    EXPECT_TRUE (processor.GetCurrentMidiConfig().GetEntry (50, 2)->mAssigned);
    EXPECT_EQ (kNone, readAssignment (processor, 50, 2, false).paramId);
    expectSameCurrentEntries (controller, processor);
}

TEST (MidiConfigManager, ProcessorReplaysTheStartUpRecord)
{
    FakeProcessor processor;
    FakeEditController controller (processor);
    // Sent directly, with no edit of the local table before it. Controller and channel are both -1
    // and the record is accepted, whereas controller -5, or channel -1 beside controller 3, is
    // dropped.
    controller.send ({kNone, -1, -1, 0.0f, 1.0f, false});

    EXPECT_EQ (1, processor.GetMidiConfigNb()); // the current (empty) configuration stored back
    EXPECT_EQ (kNone, readAssignment (processor, 0, 0, false).paramId);
}

TEST (MidiConfigManager, ProcessorDropsRecordsOutOfRange)
{
    LogCapture logs;
    FakeProcessor processor;
    // One pair for each bound: controller and channel too high, then controller and channel too
    // low.
    for (const auto& [cc, channel] : {std::pair{130, 0}, {0, 16}, {-5, 0}, {3, -1}})
    {
        std::array<std::uint8_t, MidiAssignChangedData::kDataSize> data{};
        // Packing does not check ranges, so a bad record can be built and the refusal has to come
        // from the receiving side. It returns false and logs there, where a direct edit would
        // throw.
        MidiConfigManager::CreateMidiAssignChangedData (42, cc, channel, 0.0f, 1.0f, false, data.data());
        EXPECT_FALSE (processor.Receive (data));
    }
    EXPECT_EQ (4u, logs.Count ("MIDI assignment change dropped"));
    EXPECT_EQ (0, processor.GetMidiConfigNb());
}
