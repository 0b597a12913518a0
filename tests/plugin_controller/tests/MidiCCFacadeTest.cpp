// MIDI controllers as the host delivers them, through the helper parameters:
// MIDI learn from a moved controller, the assignment records the processor
// replays, the host's MIDI mapping, bank select, relative and take-over
// controllers, and the same from a host thread.

#include "ControllerTestSupport.h"

#include "Params/IParamListener.h"
#include "PresetManager/IPresetManager.h"
#include "TestSupport/LogCapture.h"

#include <pluginterfaces/vst/ivstmidicontrollers.h>

#include <cstring>
#include <thread>

using namespace Steinberg;
using namespace Quorvel;
using namespace Quorvel::ControllerTest;
using Call = TestHost::ComponentHandler::Call;
using TestSupport::LogCapture;
using WrapperLib::MidiAssignChangedData;
using WrapperLib::MidiConfigManager;
using WrapperLib::MidiTakeOver;
using WrapperLib::ParamValue;

namespace
{
// The id that stands for no parameter: a lookup of an unassigned controller returns it, and an
// assignment record that names no parameter carries it.
constexpr std::uint32_t kNone = 0xFFFFFFFFu;
// restarts() compares a call's flags with this value for equality, so a restart request that
// combines it with other flags is not counted.
constexpr int kRestartMidiMapping = 32;

/** A catalogue that writes down the playlists a bank select picks (and on which
    thread) and the programs a program change picks. */
class RecordingCatalogue : public JuceQuorvelLib::IPresetCatalogue
{
public:
    std::string getPresetPath (const JuceQuorvelLib::PresetDataId&) const override { return {}; }
    void addNewPreset (const JuceQuorvelLib::PresetDataId&, const std::string&, unsigned long long, bool) override {}
    bool findPresetName (const std::string&) const override { return false; }
    bool findPackName (const std::string&) const override { return false; }
    void UpdateSmartFilledComponents() override {}
    // The list of threads grows in step with the list of playlists, so entry n of one belongs to
    // entry n of the other.
    void SelectPlaylistViaCC (int index) override
    {
        playlists.push_back (index);
        onMessageThread.push_back (juce::MessageManager::getInstance()->isThisTheMessageThread());
    }

    void SelectPresetViaCC (int program) override { programs.push_back (program); }

    std::vector<int> playlists;
    std::vector<bool> onMessageThread;
    std::vector<int> programs;
};

/** Every value a parameter's listeners are told, with its origin. */
class ValueRecorder : public WrapperLib::IParamListener
{
public:
    void ParamChangedNotification (std::uint32_t, const ParamValue& value, WrapperLib::ControllerId origin) override
    {
        // GetFloat is read only from a value of float type. Any other type is noted as -99, which
        // lies outside the 0 to 1 range the tests use, so it fails a comparison instead of passing
        // as a real value.
        seen.emplace_back (value.GetType() == WrapperLib::kType_Float ? value.GetFloat() : -99.0f, origin);
    }

    std::vector<std::pair<float, WrapperLib::ControllerId>> seen;
};

// Drives a linked controller and processor. Edits go in through the controller, the pump runs what
// waits for the message thread, and the results are read from three places: the values on
// plugin.wire, the calls noted by plugin.handler, and the assignments each side holds. Wire and
// handler only accumulate, so a test that counts records or restarts clears them after its own
// preparation.
class MidiCCFacadeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so the bodies can rely on
        // valid ids and an attached catalogue.
        ASSERT_TRUE (plugin.startAfresh());
        gain = plugin.idOf ("Gain");
        macro = plugin.idOf ("Macro 1");
        ASSERT_NE (gain, kNone);
        ASSERT_NE (macro, kNone);
        firstHelper = plugin.controller->GetInstrumentParamDescProxy().GetFirstMIDICCHelperVstIndex (0);
        auto catalogue = std::make_unique<RecordingCatalogue>();
        // The raw pointer is taken before the move, because the preset manager owns the catalogue
        // from then on. It may be used only while the manager keeps that catalogue.
        playlists = catalogue.get();
        plugin.controller->GetPresetManager()->AttachPresetBrowserController (std::move (catalogue));
    }

    // One test ends with a single channel chosen. If that choice were carried over, the host's
    // mapping would refuse the other channels.
    void TearDown() override
    {
        // Kept for the next instance: leave it as the others expect it.
        plugin.controller->SetParamFromX (WrapperLib::kControllerIdPlugIn, plugin.idOf ("MIDI Channel"), ParamValue (0.0f));
    }

    // Helper ids run through the 130 controllers of channel 0, then those of channel 1, and so on.
    // Controller 7 on channel 2 is firstHelper + 7 + 260, that is firstHelper + 267. Neither
    // argument is checked.
    Vst::ParamID helper (int cc, int channel) const
    {
        return firstHelper + static_cast<Vst::ParamID> (cc + channel * 130);
    }

    /** A controller moved on the host's MIDI input, as the host delivers it. */
    void move (int cc, int channel, double value)
    {
        // A failed ASSERT here leaves move() alone, not the test that called it. The pump then
        // runs the work the value left for the message thread, so callers can check the outcome at
        // once.
        ASSERT_EQ (plugin.controller->setParamNormalized (helper (cc, channel), value), kResultOk);
        plugin.pump.runPending();
    }

    void setLearn (bool on)
    {
        plugin.controller->SetParamFromX (WrapperLib::kControllerIdPlugIn, BaseController::kMidiAssignId,
                                          ParamValue (on ? 1.0f : 0.0f));
    }

    void setGain (float value)
    {
        plugin.controller->SetParamFromX (WrapperLib::kControllerIdPlugIn, gain, ParamValue (value));
    }

    float gainValue() { return static_cast<float> (plugin.controller->getParamNormalized (gain)); }

    // Takes the base class so that the same check reads the controller's and the processor's own
    // tables. Both numbers start at 0, so the (-1, -1) of an unassigned parameter must have been
    // written by the call and cannot be a leftover.
    std::pair<int, int> assignedTo (WrapperLib::MidiConfigManager& manager, std::uint32_t id) const
    {
        int cc = 0;
        int channel = 0;
        manager.GetMIDICCAssigned (id, cc, channel);
        return {cc, channel};
    }

    /** The assignment records that went to the processor since the last call. */
    std::vector<MidiAssignChangedData> takeRecords()
    {
        std::vector<MidiAssignChangedData> records;
        // The wire holds traffic in both directions and for all parameters; only assignment
        // records on their way to the processor are kept, in the order they were sent.
        for (const auto& value : plugin.wire)
        {
            if (value.toController || value.id != BaseController::kMidiAssignmentChangedId)
                continue;
            // The checks are EXPECT because ASSERT needs a function that returns void. A record
            // that cannot be read is still added, so the count stays that of the values sent.
            EXPECT_EQ (value.size, MidiAssignChangedData::kDataSize) << "the record travels as its 24-byte data value";
            MidiAssignChangedData record;
            EXPECT_TRUE (MidiConfigManager::ReadMidiAssignChangedData (value.bytes.data(), value.bytes.size(), record));
            records.push_back (record);
        }
        // This drops the unrelated values as well, so a test must not look for them on the wire
        // after this call.
        plugin.wire.clear();
        return records;
    }

    // Unlike takeRecords(), this resets nothing: it counts since the handler was last cleared, so
    // an unchanged total shows that no further restart was asked for.
    int restarts() const
    {
        int count = 0;
        for (const auto& call : plugin.handler.callsOf (Call::Kind::restartComponent))
            count += call.flags == kRestartMidiMapping ? 1 : 0;
        return count;
    }

    /** Gives an entry of the current configuration a take-over mode, as a configuration file does. */
    void setTakeOver (int cc, int channel, MidiTakeOver mode)
    {
        // The whole configuration is copied, one entry is changed, and the copy is handed back
        // under the same name. The other entries therefore keep what they held.
        auto config = std::make_unique<WrapperLib::MidiAssignmentConfig> (plugin.controller->GetCurrentMidiConfig());
        // The entry is dereferenced directly, so the controller must be within 0 to 129 and the
        // channel within 0 to 15.
        config->GetEntry (cc, channel)->mTakeOver = mode;
        plugin.controller->UpdateOrCreateMidiConfigWithName (config->GetName(), *config);
    }

    LinkedPlugin plugin;
    std::uint32_t gain = 0;
    std::uint32_t macro = 0;
    std::uint32_t firstHelper = 0;
    RecordingCatalogue* playlists = nullptr;
};

//==============================================================================
TEST_F (MidiCCFacadeTest, LearnTakesTheMovedControllerForTheSelectedParameter)
{
    // Gain had CC 21 on channel 4, and CC 7 on channel 2 drove the first macro.
    ASSERT_TRUE (plugin.controller->SetMIDICCAssigned (gain, 21, 4));
    ASSERT_TRUE (plugin.controller->SetMIDICCAssigned (macro, 7, 2));
    plugin.pump.runPending();
    // Confirms that the processor knew the macro's assignment beforehand; otherwise its later (-1,
    // -1) would prove nothing.
    ASSERT_EQ (assignedTo (*plugin.processor, macro), std::make_pair (7, 2));
    // Drops the records and restarts of the two assignments above, so that the counts below belong
    // to the learn alone.
    plugin.wire.clear();
    plugin.handler.clear();

    setLearn (true);
    // The second argument selects between choosing the parameter (false) and clearing its
    // controller (true).
    plugin.controller->SetLastSelectedParameterId (gain, false, nullptr);
    plugin.pump.runPending();
    EXPECT_EQ (plugin.controller->GetLastSelectedParamid(), gain);

    move (7, 2, 0.3);

    EXPECT_EQ (assignedTo (*plugin.controller, gain), std::make_pair (7, 2));
    EXPECT_EQ (assignedTo (*plugin.controller, macro), std::make_pair (-1, -1)) << "CC 7 was taken from the macro";
    EXPECT_EQ (plugin.controller->GetMidiCCParamId (21, 4), kNone) << "Gain's earlier controller is free";
    EXPECT_FLOAT_EQ (gainValue(), 0.3f) << "the moving controller's value follows the learn";

    // Three records, in order: the macro freed, Gain's old controller removed, the new one.
    const auto records = takeRecords();
    ASSERT_EQ (records.size(), 3u);
    EXPECT_EQ (records[0].mParamId, macro);
    // Controller -1 marks a removal. The removals come before the new assignment, so a processor
    // that replays the records in order never has CC 7 driving two parameters, nor Gain driven by
    // two controllers.
    EXPECT_EQ (records[0].mController, -1);
    EXPECT_EQ (records[1].mParamId, gain);
    EXPECT_EQ (records[1].mController, -1);
    // A removal carries the full range of 0 to 1, and so does the newly learnt entry.
    EXPECT_FLOAT_EQ (records[1].mMin, 0.0f);
    EXPECT_FLOAT_EQ (records[1].mMax, 1.0f);
    EXPECT_EQ (records[2].mParamId, gain);
    EXPECT_EQ (records[2].mController, 7);
    EXPECT_EQ (records[2].mChannel, 2);
    EXPECT_FLOAT_EQ (records[2].mMin, 0.0f);
    EXPECT_FLOAT_EQ (records[2].mMax, 1.0f);
    EXPECT_FALSE (records[2].mRelative);
    // One restart for each of the three assignment changes, since the host has to ask for its
    // mapping again after them.
    EXPECT_EQ (restarts(), 3);

    // The processor's own configuration took the same edits.
    EXPECT_EQ (assignedTo (*plugin.processor, gain), std::make_pair (7, 2));
    EXPECT_EQ (assignedTo (*plugin.processor, macro), std::make_pair (-1, -1));

    // The host asks again and is told to send CC 7 of channel 2 as its helper.
    Vst::ParamID id = 0;
    // The host's query takes bus, channel, controller, the reverse of the controller and channel
    // order used by helper() and SetMIDICCAssigned.
    ASSERT_EQ (plugin.controller->getMidiControllerAssignment (0, 2, 7, id), kResultOk);
    EXPECT_EQ (id, helper (7, 2));

    // Moving it again, and selecting Gain again, change no assignment.
    move (7, 2, 0.6);
    plugin.controller->SetLastSelectedParameterId (gain, false, nullptr);
    plugin.pump.runPending();
    // The entry already belongs to Gain, so the move only sets the value even though learn mode is
    // still on.
    EXPECT_TRUE (takeRecords().empty());
    EXPECT_EQ (restarts(), 3);
    EXPECT_FLOAT_EQ (gainValue(), 0.6f);
}

TEST_F (MidiCCFacadeTest, LearnNeedsLearnModeAndAParameterThatMayLearn)
{
    struct Case
    {
        const char* what;
        bool learn;
        const char* selected; ///< parameter name, or null for the internal "MIDI Channel"
        bool assigned;
    };
    const Case cases[] = {
        {"learn mode off", false, "Gain", false},
        {"learn mode on", true, "Gain", true},
        {"an internal parameter is never a target", true, nullptr, false},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Nothing selected, no assignment.
        plugin.controller->SetParamFromX (WrapperLib::kControllerIdPlugIn, BaseController::kSelectedForMidiAssignId,
                                          ParamValue (-1.0f));
        // The pair (-1, -1) removes the assignment. Without it, CC 11 learnt in the second case
        // would still drive Gain in the third, where no assignment is expected.
        plugin.controller->SetMIDICCAssigned (gain, -1, -1);
        plugin.pump.runPending();

        setLearn (c.learn);
        std::uint32_t id = 0x80000003u;
        if (c.selected != nullptr)
            id = plugin.idOf (c.selected);
        plugin.controller->SetLastSelectedParameterId (id, false, nullptr);
        plugin.pump.runPending();
        move (11, 0, 0.5);

        // The parameter was selected in each case, so the outcome depends only on learn mode and
        // on the kind of parameter.
        EXPECT_EQ (plugin.controller->GetMidiCCParamId (11, 0), c.assigned ? gain : kNone);
    }

    // With learn on, a right click (clear) removes the parameter's controller.
    setLearn (true);
    ASSERT_TRUE (plugin.controller->SetMIDICCAssigned (gain, 11, 0));
    plugin.controller->SetLastSelectedParameterId (gain, true, nullptr);
    plugin.pump.runPending();
    EXPECT_EQ (plugin.controller->GetMidiCCParamId (11, 0), kNone);
}

TEST_F (MidiCCFacadeTest, WithLearnOnAndNothingChosenAMovedControllerLearnsNothing)
{
    const float before = gainValue();
    setLearn (true);
    move (12, 0, 0.9);
    // Shows that the precondition held: nothing was selected when the controller moved, so the
    // learn had no target.
    EXPECT_EQ (plugin.controller->GetLastSelectedParamid(), kNone);
    EXPECT_EQ (plugin.controller->GetMidiCCParamId (12, 0), kNone);
    EXPECT_FLOAT_EQ (gainValue(), before);
}

TEST_F (MidiCCFacadeTest, SelectionReadsNegativeOrHugeValuesAsNone)
{
    // Fractions are cut towards zero, so 7.9 reads as 7 and -0.5 as 0, which is an id and not
    // "none". Values of -1 and below read as none, and so does 1.0e10, which is beyond the
    // 4294967295 that a 32-bit id can hold; C++ does not define that conversion, so the range has
    // to be tested first.
    const std::pair<float, std::uint32_t> cases[] = {
        {-1.0f, kNone}, {-3.0f, kNone}, {-0.5f, 0u}, {7.9f, 7u}, {1.0e10f, kNone}};
    for (const auto& [stored, expected] : cases)
    {
        plugin.controller->SetParamFromX (WrapperLib::kControllerIdPlugIn, BaseController::kSelectedForMidiAssignId,
                                          ParamValue (stored));
        EXPECT_EQ (plugin.controller->GetLastSelectedParamid(), expected) << stored;
    }
}

TEST_F (MidiCCFacadeTest, EntriesOutsideTheTableAreRefusedAndNothingIsSent)
{
    ASSERT_TRUE (plugin.controller->SetMIDICCAssigned (gain, 5, 3));
    plugin.pump.runPending();
    plugin.wire.clear();
    plugin.handler.clear();
    // A full copy of the configuration, since a reference would show the table after the edits and
    // the comparison below would compare it with itself.
    const auto before = std::make_unique<WrapperLib::MidiAssignmentConfig> (plugin.controller->GetCurrentMidiConfig());

    LogCapture log;
    // 130 and 16 are the first values past the last controller (129) and the last channel (15).
    EXPECT_FALSE (plugin.controller->SetMIDICCAssigned (gain, 130, 0));
    EXPECT_FALSE (plugin.controller->SetMIDICCAssigned (gain, 5, 16));
    // Negative numbers mean a removal only as the pair (-1, -1); a lone -1 or any other negative
    // number is refused.
    EXPECT_FALSE (plugin.controller->SetMIDICCAssigned (gain, -2, 0));
    EXPECT_FALSE (plugin.controller->SetMIDICCAssigned (gain, 0, -1));
    plugin.controller->SetMIDICCRelative (true, 200, 0);
    plugin.controller->SetMIDICCRelative (true, 5, -3);
    plugin.controller->SetMIDICCMinMax (0.2f, 0.8f, -1, 0);
    plugin.controller->SetMIDICCMinMax (0.2f, 0.8f, 5, 16);
    EXPECT_EQ (plugin.controller->GetMidiCCParamId (130, 0), kNone);
    EXPECT_EQ (plugin.controller->GetMidiCCParamId (-1, 0), kNone);
    plugin.pump.runPending();

    // Eight lines for eight refused edits: four assignments, two relative and two range changes.
    // The two lookups with a bad controller return none without logging.
    EXPECT_EQ (log.Count ("is outside the table of 130 controllers x 16 channels"), 8u);
    EXPECT_TRUE (takeRecords().empty());
    EXPECT_EQ (restarts(), 0);
    const auto& after = plugin.controller->GetCurrentMidiConfig();
    // Comparing the whole table byte by byte also catches a write to an entry that none of the
    // calls named, such as a bad index landing in a neighbouring row.
    EXPECT_EQ (std::memcmp (&before->mAssignments, &after.mAssignments, sizeof (after.mAssignments)), 0);
    EXPECT_EQ (assignedTo (*plugin.processor, gain), std::make_pair (5, 3));
}

TEST_F (MidiCCFacadeTest, RangeAndRelativeEditsReachTheProcessorWithoutARestart)
{
    ASSERT_TRUE (plugin.controller->SetMIDICCAssigned (gain, 16, 1));
    plugin.pump.runPending();
    plugin.wire.clear();
    plugin.handler.clear();

    // The range comes first, then controller and channel. It covers the 7-bit positions 32 to 96
    // of 127, about 0.252 to 0.756.
    plugin.controller->SetMIDICCMinMax (32.0f / 127.0f, 96.0f / 127.0f, 16, 1);
    plugin.controller->SetMIDICCRelative (true, 16, 1);
    // An entry nobody drives still gets its record, naming no parameter.
    plugin.controller->SetMIDICCRelative (true, 17, 1);
    plugin.pump.runPending();

    const auto records = takeRecords();
    ASSERT_EQ (records.size(), 3u);
    EXPECT_EQ (records[0].mParamId, gain);
    EXPECT_FLOAT_EQ (records[0].mMin, 32.0f / 127.0f);
    EXPECT_FLOAT_EQ (records[0].mMax, 96.0f / 127.0f);
    EXPECT_FALSE (records[0].mRelative);
    EXPECT_EQ (records[1].mParamId, gain);
    EXPECT_TRUE (records[1].mRelative);
    // A record describes the entry's complete state, so the relative edit repeats the range set
    // just before it. Sending a default range here would undo the previous edit on the processor.
    EXPECT_FLOAT_EQ (records[1].mMax, 96.0f / 127.0f);
    EXPECT_EQ (records[2].mParamId, kNone);
    // Neither edit changes which parameter a controller drives, so the host has nothing to ask
    // again.
    EXPECT_EQ (restarts(), 0);

    float min = 0.0f;
    float max = 0.0f;
    bool relative = false;
    std::uint32_t id = 0;
    MidiTakeOver mode = MidiTakeOver::none;
    // The last argument picks the table: false reads the assignments that learning and edits
    // change, true the hardware's own defaults.
    plugin.processor->GetMIDICCAssignment (16, 1, id, min, max, relative, mode, false);
    EXPECT_EQ (id, gain);
    EXPECT_FLOAT_EQ (min, 32.0f / 127.0f);
    EXPECT_FLOAT_EQ (max, 96.0f / 127.0f);
    EXPECT_TRUE (relative);
}

TEST_F (MidiCCFacadeTest, RelativeControllerStepsFromTheParameterAndStopsAtTheRange)
{
    ASSERT_TRUE (plugin.controller->SetMIDICCAssigned (gain, 16, 1));
    plugin.controller->SetMIDICCMinMax (32.0f / 127.0f, 96.0f / 127.0f, 16, 1);
    plugin.controller->SetMIDICCRelative (true, 16, 1);
    setGain (0.5f);
    // A relative move is scaled to the width of the assigned range, here 64/127 or about 0.504,
    // instead of the parameter's full range.
    const float span = 64.0f / 127.0f;

    struct Step
    {
        double value;
        float expected;
    };
    // The centre 64/127 means no movement, and the distance from it, times the span, is added to
    // the current value. From 0.5 a full step up adds 0.496 * 0.504 = 0.25 and gives 0.75; the
    // next would reach 1.0 and stops at 0.756. A full step down takes 0.254, giving 0.502, and the
    // next would reach 0.248 and stops at 0.252. Each step starts from the previous result, so the
    // order of the rows matters.
    const Step steps[] = {
        {64.0 / 127.0, 0.5f}, // at rest: no change
        {1.0, 0.5f + (1.0f - 64.0f / 127.0f) * span}, // one full step up
        {1.0, 96.0f / 127.0f}, // held at the top of the range
        {0.0, 96.0f / 127.0f - 64.0f / 127.0f * span}, // one full step down
        {0.0, 32.0f / 127.0f}, // held at the bottom
    };
    for (const auto& step : steps)
    {
        move (16, 1, step.value);
        EXPECT_NEAR (gainValue(), step.expected, 1.0e-5f) << step.value;
    }
}

TEST_F (MidiCCFacadeTest, HookShowsTheKnobUntilItReachesTheParameter)
{
    ASSERT_TRUE (plugin.controller->SetMIDICCAssigned (gain, 10, 0));
    setTakeOver (10, 0, MidiTakeOver::hook);
    setGain (0.5f);
    ValueRecorder recorder;
    auto* parameter = plugin.controller->GetParamInterface (gain);
    // Added after setGain, so the recorder does not see the starting value.
    parameter->AddListener (&recorder);

    // Far below the parameter: only shown (origin 6), the parameter keeps its value.
    move (10, 0, 0.1);
    EXPECT_FLOAT_EQ (gainValue(), 0.5f);
    ASSERT_EQ (recorder.seen.size(), 1u);
    EXPECT_FLOAT_EQ (recorder.seen[0].first, 0.1f);
    EXPECT_EQ (recorder.seen[0].second, WrapperLib::kControllerIdHardwareDisplay);

    move (10, 0, 0.45);
    EXPECT_FLOAT_EQ (gainValue(), 0.5f) << "still below";

    // Crossing the parameter's value picks it up: shown, then applied as a MIDI change.
    recorder.seen.clear();
    move (10, 0, 0.6);
    EXPECT_FLOAT_EQ (gainValue(), 0.6f);
    // The list was cleared before this move, so both notifications belong to it. The previous
    // position 0.45 and the new 0.6 lie on either side of 0.5, which is what picks the parameter
    // up.
    ASSERT_EQ (recorder.seen.size(), 2u);
    EXPECT_EQ (recorder.seen[0].second, WrapperLib::kControllerIdHardwareDisplay);
    EXPECT_EQ (recorder.seen[1].second, WrapperLib::kControllerIdMidiAssignment);

    // A jump well away from the parameter's value now applies at once, which the same knob could
    // not do before the pick-up.
    move (10, 0, 0.2);
    EXPECT_FLOAT_EQ (gainValue(), 0.2f) << "picked up, it follows";
    parameter->RemoveListener (&recorder);
}

TEST_F (MidiCCFacadeTest, BankSelectPicksAPlaylistAndItsLowByteNothing)
{
    move (0, 0, 0.5);
    move (0, 9, 1.0);
    move (32, 0, 0.5);
    move (32, 15, 0.7);
    // The value is scaled by 127 and rounded: 0.5 gives 63.5 and so playlist 64, and 1.0 gives
    // 127. Channels 0 and 9 both select, while the two moves of controller 32 add nothing.
    EXPECT_EQ (playlists->playlists, (std::vector<int>{64, 127}));
    // Selecting a playlist does not use the value up; the helper parameter still reads back what
    // the host set.
    EXPECT_FLOAT_EQ (static_cast<float> (plugin.controller->getParamNormalized (helper (0, 0))), 0.5f);
}

TEST_F (MidiCCFacadeTest, TheProgramChangeParameterPicksAPresetByItsStep)
{
    // With no programs in the host's list, this parameter is how a host changes presets.
    const auto programChange = plugin.idOf ("VST_ProgramChange");
    ASSERT_NE (programChange, kNone);
    for (const int program : {0, 1, 64, 127})
        EXPECT_EQ (plugin.controller->setParamNormalized (programChange, static_cast<double> (program) / 127.0), kResultOk);
    // The pump runs once, after all four values, yet each program is still expected in order: a
    // later value must not replace one that is waiting.
    plugin.pump.runPending();
    EXPECT_EQ (playlists->programs, (std::vector<int>{0, 1, 64, 127}));
}

TEST_F (MidiCCFacadeTest, HostThreadLearnAndBankSelectRunOnTheMessageThreadInOrder)
{
    setLearn (true);
    plugin.controller->SetLastSelectedParameterId (gain, false, nullptr);
    plugin.pump.runPending();

    // Calls setParamNormalized directly because move() would also run the pump, here on the wrong
    // thread. The join makes the thread's work complete and visible before the checks below read
    // the lists.
    std::thread ([this]
                 {
                     EXPECT_EQ (plugin.controller->setParamNormalized (helper (0, 0), 0.5), kResultOk);
                     EXPECT_EQ (plugin.controller->setParamNormalized (helper (7, 2), 0.25), kResultOk);
                     EXPECT_EQ (plugin.controller->setParamNormalized (helper (7, 2), 0.75), kResultOk); })
        .join();

    EXPECT_TRUE (playlists->playlists.empty()) << "nothing ran on the host's thread";
    EXPECT_EQ (plugin.controller->GetMidiCCParamId (7, 2), kNone);

    plugin.pump.runPending();
    EXPECT_EQ (playlists->playlists, std::vector<int>{64});
    EXPECT_EQ (playlists->onMessageThread, std::vector<bool>{true});
    EXPECT_EQ (plugin.controller->GetMidiCCParamId (7, 2), gain);
    // Gain had no earlier controller and CC 7 no earlier parameter, so the learn is a single
    // change. The second CC 7 value finds the assignment in place.
    EXPECT_EQ (restarts(), 1);
    EXPECT_EQ (plugin.handler.callsFromOtherThreads(), 0);
    // The first CC 7 value performs the learn and sets 0.25, then 0.75 follows; running them out
    // of order would leave 0.25.
    EXPECT_FLOAT_EQ (gainValue(), 0.75f) << "both values applied after the learn, the last one last";
}

TEST_F (MidiCCFacadeTest, HardwareDefaultsAreKeptFromSavedParametersOfASingleOwnPreset)
{
    // The demo keyboard's own assignments drive Gain with CC 7 of channel 0.
    std::uint32_t fallback = kNone;
    float min = 0.0f;
    float max = 0.0f;
    bool relative = false;
    MidiTakeOver mode = MidiTakeOver::none;
    // With the last argument true the lookup reads the hardware's defaults. The test needs CC 7 to
    // lead to Gain there, or the first case would have no reason to be refused.
    plugin.controller->GetMIDICCAssignment (7, 0, fallback, min, max, relative, mode, true);
    ASSERT_EQ (fallback, gain);
    // The user learnt CC 20 for Gain.
    ASSERT_TRUE (plugin.controller->SetMIDICCAssigned (gain, 20, 0));
    auto* presets = plugin.controller->GetPresetManager();

    using Mode = JuceQuorvelLib::PresetDataId::Mode;
    const auto own = JuceQuorvelLib::InstrumentId (1);
    struct Case
    {
        const char* what;
        Mode mode;
        JuceQuorvelLib::InstrumentId instrument;
        bool learn;
        int cc;
        tresult expected;
    };
    // The first row meets every condition for a refusal. The rows after it each change one of
    // them, learn mode, preset mode, instrument or controller, and that alone makes the host get
    // its helper. The last row shows that a controller without any assignment is still mapped.
    const Case cases[] = {
        {"a hardware default on a saved parameter of a single own preset", Mode::Single, own, false, 7, kResultFalse},
        {"the same while learning", Mode::Single, own, true, 7, kResultOk},
        {"the same in a multi", Mode::Multi, own, false, 7, kResultOk},
        {"the same for another instrument", Mode::Single, JuceQuorvelLib::InstrumentId (2), false, 7, kResultOk},
        {"what the user learnt", Mode::Single, own, false, 20, kResultOk},
        {"an unassigned controller", Mode::Single, own, false, 22, kResultOk},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Only the mode and the instrument of the current preset are replaced; its other fields go
        // back unchanged.
        auto preset = presets->GetCurrentPreset();
        preset.id.mode = c.mode;
        preset.id.instrument = c.instrument;
        presets->SetCurrentPreset (preset, 0);
        setLearn (c.learn);
        Vst::ParamID id = 0;
        EXPECT_EQ (plugin.controller->getMidiControllerAssignment (0, 0, static_cast<Vst::CtrlNumber> (c.cc), id),
                   c.expected);
    }
}

TEST_F (MidiCCFacadeTest, MidiChannelChoiceAndPitchBendInTheHostsMapping)
{
    // Item 3 of "MIDI Channel" listens to channel index 2 only.
    const auto midiChannel = plugin.idOf ("MIDI Channel");
    const auto items = plugin.controller->GetDescriptor (midiChannel).Items().size();
    // Adding 0.5 aims at the middle of item 3's share of the 0 to 1 range, so float rounding
    // cannot land on a neighbouring item.
    plugin.controller->SetParamFromX (WrapperLib::kControllerIdPlugIn, midiChannel,
                                      ParamValue ((3.0f + 0.5f) / static_cast<float> (items)));
    Vst::ParamID id = 0;
    EXPECT_EQ (plugin.controller->getMidiControllerAssignment (0, 0, 74, id), kResultFalse);
    EXPECT_EQ (plugin.controller->getMidiControllerAssignment (0, 2, 74, id), kResultOk);
    EXPECT_EQ (id, helper (74, 2));

    // A negative value names no item: it is refused, and the choice stays.
    EXPECT_FALSE (plugin.controller->SetParamFromX (WrapperLib::kControllerIdPlugIn, midiChannel, ParamValue (-0.5f)));
    // Channel 5 is still refused, which shows that item 3 stayed chosen: had the negative value
    // been taken as item 0, this channel would be answered, as it is after the next line.
    EXPECT_EQ (plugin.controller->getMidiControllerAssignment (0, 5, 74, id), kResultFalse);
    plugin.controller->SetParamFromX (WrapperLib::kControllerIdPlugIn, midiChannel, ParamValue (0.0f));
    EXPECT_EQ (plugin.controller->getMidiControllerAssignment (0, 5, 74, id), kResultOk);

    // The product names no parameter after the pitch-bend controller: its helper answers.
    EXPECT_EQ (plugin.controller->getMidiControllerAssignment (0, 5, Vst::kPitchBend, id), kResultOk);
    // Pitch bend is controller number 129 in VST 3, the last of a channel's 130 helpers, so for
    // channel 5 the id is firstHelper + 129 + 650.
    EXPECT_EQ (id, helper (129, 5));

    // Every event bus reaches the helpers, under the same channel choice.
    for (const int32 bus : {1, 3})
    {
        SCOPED_TRACE (bus);
        // Reset so that an id left by an earlier query cannot satisfy the comparison.
        id = 0;
        EXPECT_EQ (plugin.controller->getMidiControllerAssignment (bus, 5, 74, id), kResultOk);
        EXPECT_EQ (id, helper (74, 5));
        EXPECT_EQ (plugin.controller->getMidiControllerAssignment (bus, 5, Vst::kPitchBend, id), kResultOk);
        EXPECT_EQ (id, helper (129, 5));
        // 130 is one past the last helper of a channel; answering it would give the first helper
        // of channel 6.
        EXPECT_EQ (plugin.controller->getMidiControllerAssignment (bus, 5, 130, id), kResultFalse);
    }
    plugin.controller->SetParamFromX (WrapperLib::kControllerIdPlugIn, midiChannel,
                                      ParamValue ((3.0f + 0.5f) / static_cast<float> (items)));
    EXPECT_EQ (plugin.controller->getMidiControllerAssignment (1, 0, 74, id), kResultFalse);
    EXPECT_EQ (plugin.controller->getMidiControllerAssignment (1, 2, 74, id), kResultOk);
}

TEST_F (MidiCCFacadeTest, AllParametersRecordFromAWidgetLeavesTheProcessorsAssignments)
{
    ASSERT_TRUE (plugin.controller->SetMIDICCAssigned (gain, 5, 3));
    plugin.pump.runPending();
    plugin.wire.clear();

    std::vector<std::uint8_t> bytes (MidiAssignChangedData::kDataSize, 0);
    // The buffer must hold kDataSize bytes. This record names no single parameter and no
    // controller, with the default range.
    MidiConfigManager::CreateMidiAssignChangedData (kNone, -1, -1, 0.0f, 1.0f, false, bytes.data());
    ParamValue record;
    // InitData has to give the value its size before the bytes are copied into its storage.
    record.InitData (bytes.size());
    std::memcpy (record.GetMutableData(), bytes.data(), bytes.size());
    constexpr auto kWidget = WrapperLib::ControllerId (10);
    EXPECT_TRUE (plugin.controller->SetParamFromX (kWidget, BaseController::kMidiAssignmentChangedId, record));
    EXPECT_FALSE (plugin.controller->SetParamFromX (kWidget, BaseController::kMidiAssignmentChangedId, ParamValue (-1.0f)))
        << "a float is no record";

    const auto records = takeRecords();
    // Exactly one record: the valid one was sent and the refused float put nothing on the wire.
    ASSERT_EQ (records.size(), 1u);
    EXPECT_EQ (records[0].mParamId, kNone);
    EXPECT_EQ (records[0].mController, -1);
    // Gain keeps CC 5 on channel 3 on both sides, so a record without a parameter must not be
    // replayed as a removal for every entry.
    EXPECT_EQ (assignedTo (*plugin.processor, gain), std::make_pair (5, 3));
    EXPECT_EQ (assignedTo (*plugin.controller, gain), std::make_pair (5, 3));
}

} // namespace
