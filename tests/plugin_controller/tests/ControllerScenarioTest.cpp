// The controller as a host meets it: what the host sees, automation and edits
// in both directions, a synchronised restore, the state chunk, what terminate
// keeps for the next instance, and two instances in one process.

#include "ControllerTestSupport.h"
#include "ALookAndFeel.h"
#include "QuorvelImageManager.h"

#include "Params/ParamIdSpace.h"
#include "PresetManager/IPresetManager.h"
#include "TestSupport/LogCapture.h"

#include <pluginterfaces/vst/ivstunits.h>

#include <algorithm>
#include <fstream>

using namespace Steinberg;
using namespace Quorvel;
using namespace Quorvel::ControllerTest;
namespace OptionalParamIds = WrapperLib::OptionalParamIds;
using Call = TestHost::ComponentHandler::Call;
using TestSupport::LogCapture;

namespace
{
// These tests play the host: they start a LinkedPlugin, call the controller and processor through
// their VST3 interfaces, and compare what the host would see. Edits leave traces in
// plugin.handler, messages between the two sides in plugin.wire, and the preset manager keeps the
// modified flag, so several tests clear these before the step they measure. Processor changes take
// effect when a block is rendered, and the restore handshake needs the pump to finish. The last
// two tests cover what outlives a single instance, namely the saved files and the shared
// look-and-feel.
constexpr int kBlock = 256;
// 16 channels times 130 controllers. VST3 numbers the 128 MIDI controllers 0 to 127 and adds
// aftertouch as 128 and pitch bend as 129.
constexpr int kHelpers = 2080;

// Narrows the host's UTF-16 text one unit at a time, which is enough for the plain ASCII names
// compared here. It stops at the terminator or after 128 units, so an unterminated field is not
// read past its end.
std::string unitText (const Vst::String128 text)
{
    std::string result;
    for (int i = 0; i < 128 && text[i] != 0; ++i)
        result += static_cast<char> (text[i]);
    return result;
}

// Counts performEdit calls for one parameter since the handler was last cleared; other kinds of
// handler calls are left out.
int performEditsOf (const TestHost::ComponentHandler& handler, Vst::ParamID id)
{
    const auto calls = handler.callsOf (Call::Kind::performEdit);
    return static_cast<int> (std::count_if (calls.begin(), calls.end(), [id] (const Call& c)
                                            { return c.id == id; }));
}

TEST (ControllerScenarioTest, HostSeesSlotZeroParametersTheHelpersOneUnitAndOneProgramList)
{
    LinkedPlugin plugin;
    ASSERT_TRUE (plugin.start());
    auto& controller = *plugin.controller;
    const auto& proxy = controller.GetInstrumentParamDescProxy();

    const auto firstHelper = proxy.GetFirstMIDICCHelperVstIndex (0);
    // The helpers come last, directly after slot 0's own parameters, so the total is the first
    // helper's index plus 2080.
    EXPECT_EQ (controller.getParameterCount(), static_cast<int32> (firstHelper + kHelpers));
    EXPECT_EQ (static_cast<std::size_t> (controller.getParameterCount()), proxy.GetVstParametersSize (0));

    Vst::ParameterInfo info{};
    ASSERT_EQ (controller.getParameterInfo (0, info), kResultOk);
    EXPECT_EQ (info.id, plugin.idOf ("Gain"));

    ASSERT_EQ (controller.getUnitCount(), 1);
    Vst::UnitInfo unit{};
    ASSERT_EQ (controller.getUnitInfo (0, unit), kResultOk);
    EXPECT_EQ (unit.id, Vst::kRootUnitId);
    EXPECT_EQ (unit.parentUnitId, Vst::kNoParentUnitId);
    EXPECT_EQ (unitText (unit.name), "Root");
    // 0 is a real list id here, as VST3 marks "no program list" with -1. The same id must come
    // back from the list itself below.
    EXPECT_EQ (unit.programListId, 0);

    ASSERT_EQ (controller.getProgramListCount(), 1);
    Vst::ProgramListInfo list{};
    ASSERT_EQ (controller.getProgramListInfo (0, list), kResultOk);
    EXPECT_EQ (unitText (list.name), "ProgramList");
    EXPECT_EQ (list.id, unit.programListId);

    // The list holds no program: a host changes presets through the parameter
    // flagged as the program change, one step per program.
    EXPECT_EQ (list.programCount, 0);
    Vst::String128 name{};
    EXPECT_EQ (controller.getProgramName (list.id, 0, name), kResultFalse);
    const auto programChange = plugin.idOf ("VST_ProgramChange");
    Vst::ParameterInfo programInfo{};
    // The position of this parameter is not fixed, so it is searched by id. If it is missing,
    // programInfo keeps the last entry read and the assertion after the loop fails.
    for (int32 i = 0; i < controller.getParameterCount(); ++i)
        if (controller.getParameterInfo (i, programInfo) == kResultOk && programInfo.id == programChange)
            break;
    ASSERT_EQ (programInfo.id, programChange);
    EXPECT_NE (programInfo.flags & Vst::ParameterInfo::kIsProgramChange, 0);
    EXPECT_EQ (programInfo.unitId, unit.id);
    // 127 steps make 128 programs, so neighbouring programs lie 1/127 apart in normalised value.
    EXPECT_EQ (programInfo.stepCount, 127);

    // Each MIDI controller of each channel reaches the plug-in as its helper's value.
    Vst::ParamID helper = 0;
    // Channels count from 0 here, so 2 is the third channel. Controller 7 then lies 2 * 130 + 7 =
    // 267 places after the first helper.
    ASSERT_EQ (controller.getMidiControllerAssignment (0, 2, 7, helper), kResultOk);
    EXPECT_EQ (helper, firstHelper + 2 * 130 + 7);
}

TEST (ControllerScenarioTest, HostSeesEachMidiCCHelperByItsControllerAndChannel)
{
    LinkedPlugin plugin;
    ASSERT_TRUE (plugin.start());
    auto& controller = *plugin.controller;
    const auto firstHelper = static_cast<int32> (controller.GetInstrumentParamDescProxy().GetFirstMIDICCHelperVstIndex (0));
    ASSERT_EQ (controller.getParameterCount(), firstHelper + kHelpers);

    // Controller numbers 0 to 129 of channel 1, then of channel 2 and so on;
    // hidden from the host, not automatable, and "no value yet" until a controller moves.
    const std::pair<int32, const char*> helpers[] = {
        {0, "MIDI CC helper 0 [1]"},
        {9, "MIDI CC helper 9 [1]"},
        {10, "MIDI CC helper 10 [1]"},
        {129, "MIDI CC helper 129 [1]"},
        {130, "MIDI CC helper 0 [2]"},
        {130 * 9 + 64, "MIDI CC helper 64 [10]"},
        {130 * 15 + 128, "MIDI CC helper 128 [16]"},
        {kHelpers - 1, "MIDI CC helper 129 [16]"},
    };
    // The chosen offsets sit on the edges of the layout. Offset 129 is the last helper of channel
    // 1 and 130 the first of channel 2; 130 * 9 + 64 = 1234 is controller 64 on channel 10.
    for (const auto& [offset, name] : helpers)
    {
        SCOPED_TRACE (name);
        Vst::ParameterInfo info{};
        ASSERT_EQ (controller.getParameterInfo (firstHelper + offset, info), kResultOk);
        EXPECT_EQ (unitText (info.title), name);
        EXPECT_EQ (info.id, plugin.idOf (name));
        // Compared for equality and not by bit, so an extra flag such as "can automate" fails as
        // well.
        EXPECT_EQ (info.flags, Vst::ParameterInfo::kIsHidden);
        EXPECT_EQ (info.stepCount, 0);
    }

    // Every one of them, title and id, as a host lists them.
    for (int32 offset = 0; offset < kHelpers; ++offset)
    {
        // The remainder gives the controller and the quotient the channel, counted from 1 in the
        // title: offset 267 becomes "MIDI CC helper 7 [3]".
        const std::string name =
            "MIDI CC helper " + std::to_string (offset % 130) + " [" + std::to_string (offset / 130 + 1) + "]";
        Vst::ParameterInfo info{};
        // Assertions end the loop at the first wrong helper, so one shifted index does not produce
        // thousands of failures.
        ASSERT_EQ (controller.getParameterInfo (firstHelper + offset, info), kResultOk) << name;
        ASSERT_EQ (unitText (info.title), name);
        ASSERT_EQ (info.id, plugin.idOf (name)) << name;
        // A helper's id equals its index in the host's list, which is what lets
        // getMidiControllerAssignment be checked by plain arithmetic in the test above.
        ASSERT_EQ (info.id, static_cast<Vst::ParamID> (firstHelper + offset)) << name;
    }
}

TEST (ControllerScenarioTest, HostAutomationReachesTheProcessorAndIsNotEchoed)
{
    LinkedPlugin plugin;
    ASSERT_TRUE (plugin.start());
    const auto gain = plugin.idOf ("Gain");

    // A host sends automation to both sides: the controller's value, the processor's block.
    EXPECT_EQ (plugin.controller->setParamNormalized (gain, 0.8), kResultOk);
    // Offset 0 places the change at the start of the next block. It reaches the processor only
    // when render is called.
    ASSERT_TRUE (plugin.changes.addChange (gain, 0, 0.8));
    plugin.render (kBlock);
    // Long enough for the processor's 20 ms pump to come round more than once, so an echo would
    // have had time to arrive.
    plugin.pump.runFor (50);

    EXPECT_FLOAT_EQ (static_cast<float> (plugin.controller->getParamNormalized (gain)), 0.8f);
    EXPECT_FLOAT_EQ (plugin.processor->GetVstParameterValue (gain), 0.8f);
    EXPECT_EQ (performEditsOf (plugin.handler, gain), 0) << "the host's own change must not come back";
    // Automation through setParamNormalized leaves the preset unmodified, whereas the next test
    // expects a SetParamFromX with the host as origin to mark it.
    EXPECT_FALSE (plugin.controller->GetPresetManager()->IsPresetModified());
}

TEST (ControllerScenarioTest, EditsPassOnAndMarkTheirPresetByOrigin)
{
    LinkedPlugin plugin;
    ASSERT_TRUE (plugin.start());
    const auto gain = plugin.idOf ("Gain");
    auto& manager = *plugin.controller->GetPresetManager();

    // The order matters because the gain carries over from case to case. The second case repeats
    // 0.3 on purpose, while the others bring a new value, so there the modified flag depends on
    // the origin alone.
    const struct
    {
        WrapperLib::ControllerId origin;
        float value;
        bool performEdit;
        bool modified;
    } cases[] = {
        {WrapperLib::ControllerId (10), 0.3f, true, true}, // a widget's edit
        {WrapperLib::ControllerId (10), 0.3f, true, false}, // the same value again: sent, nothing changed
        {WrapperLib::kControllerIdHost, 0.6f, false, true}, // the host's own change is not echoed
        {WrapperLib::kControllerIdPlugIn, 0.1f, true, false}, // the plug-in's bookkeeping
        {WrapperLib::kControllerIdEngine, 0.9f, false, false}, // an engine's report
        {WrapperLib::kControllerIdMidiAssignment, 0.2f, false, true}, // a learnt knob: the host routed it here
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "origin " << c.origin << " value " << c.value);
        // Flag and recorded calls are cleared for each case; otherwise the first edit would keep
        // the preset modified for all that follow.
        manager.GetState().mModified = false;
        plugin.handler.clear();

        EXPECT_TRUE (plugin.controller->SetParamFromX (c.origin, gain, WrapperLib::ParamValue (c.value)));
        EXPECT_FLOAT_EQ (static_cast<float> (plugin.controller->getParamNormalized (gain)), c.value);
        EXPECT_EQ (performEditsOf (plugin.handler, gain), c.performEdit ? 1 : 0);
        EXPECT_EQ (manager.IsPresetModified(), c.modified);
    }
}

// A restore has two halves, one setState for each side, and the output must stay silent from the
// first half until the handshake between the sides is finished.
TEST (ControllerScenarioTest, SynchronisedRestoreRunsTheHandshakeInOrderAndHoldsTheOutput)
{
    LinkedPlugin plugin;
    ASSERT_TRUE (plugin.start());
    const auto gain = plugin.idOf ("Gain");
    const auto synchro = plugin.optionalId (OptionalParamIds::kStateSynchronisation);

    // Both sides are set to 0.7 before their states are taken. The controller is then moved to
    // 0.2, so finding 0.7 there at the end shows that the value came from the saved state.
    plugin.controller->SetParamFromX (WrapperLib::ControllerId (10), gain, WrapperLib::ParamValue (0.7f));
    plugin.processor->SetVstValue (gain, 0.7f, WrapperLib::kControllerIdHost);
    auto processorState = plugin.processorState();
    auto controllerState = plugin.controllerState();
    plugin.controller->SetParamFromX (WrapperLib::ControllerId (10), gain, WrapperLib::ParamValue (0.2f));
    // Drops the messages caused by the preparation, leaving only the restore's own traffic to
    // compare.
    plugin.wire.clear();

    // The host restores the component, then the controller.
    ASSERT_EQ (plugin.processor->setState (processorState), kResultOk);
    EXPECT_TRUE (plugin.processor->IsLoadingState());
    // Only the processor has its state at this point, and it must already be silent while it waits
    // for the controller.
    plugin.render (kBlock);
    EXPECT_TRUE (plugin.outputIsSilent (kBlock));

    ASSERT_EQ (plugin.controller->setState (controllerState), kResultOk);
    EXPECT_TRUE (plugin.controller->IsLoadingState());
    plugin.render (kBlock);
    EXPECT_TRUE (plugin.outputIsSilent (kBlock)) << "silent until both sides are done";

    // The remaining steps travel as messages and timer ticks, so they need the pump. Status 5 is
    // the one at which neither side is loading any more.
    ASSERT_TRUE (plugin.pump.runUntil ([&]
                                       { return plugin.controller->GetStateSyncStatus() == 5; }));
    EXPECT_FALSE (plugin.controller->IsLoadingState());
    EXPECT_FALSE (plugin.processor->IsLoadingState());

    // The handshake as it crossed the wire, repeats of the processor's tick folded.
    std::vector<std::pair<bool, float>> handshake;
    // Keeps only the synchronisation parameter and skips an entry equal to the one before it in
    // both direction and value. Two ticks of 0.4 to the controller thus count once, while a value
    // that returned later would be kept and fail the comparison.
    for (const auto& value : plugin.wire)
        if (value.id == synchro && (handshake.empty() || handshake.back() != std::make_pair (value.toController, value.value)))
            handshake.emplace_back (value.toController, value.value);
    // The flag is true for messages to the controller. The controller announces 0.1, the processor
    // answers 0.4, and the controller closes with 0.2.
    const std::vector<std::pair<bool, float>> expected{{false, 0.1f}, {true, 0.4f}, {false, 0.2f}};
    EXPECT_EQ (handshake, expected);

    EXPECT_FLOAT_EQ (static_cast<float> (plugin.controller->getParamNormalized (gain)), 0.7f);
    EXPECT_FLOAT_EQ (plugin.processor->GetVstParameterValue (gain), 0.7f);
}

TEST (ControllerScenarioTest, StateCarriesTheSavedValuesAndTheModifiedFlag)
{
    LinkedPlugin plugin;
    ASSERT_TRUE (plugin.start());
    const auto gain = plugin.idOf ("Gain");
    auto& manager = *plugin.controller->GetPresetManager();

    // Taken before any edit, so the flag is checked in both positions and not only as "1".
    auto unmodified = plugin.controllerState();
    EXPECT_EQ (readState (*unmodified).dataValues.at (BaseController::kStateModifiedKey), "0");

    plugin.controller->SetParamFromX (WrapperLib::ControllerId (10), gain, WrapperLib::ParamValue (0.35f));
    ASSERT_TRUE (manager.IsPresetModified());
    auto modified = plugin.controllerState();
    const auto saved = readState (*modified);
    EXPECT_EQ (saved.dataValues.at (BaseController::kStateModifiedKey), "1");
    EXPECT_FLOAT_EQ (saved.floatValues.at ("Gain"), 0.35f);
    EXPECT_EQ (saved.floatValues.count ("StateSynchronisation"), 0u) << "only parameters saved in the state";

    // Moves the gain away with the plug-in as origin, then clears the flag. Both the 0.35 and the
    // modified flag found afterwards must therefore come from the restored state.
    plugin.controller->SetParamFromX (WrapperLib::kControllerIdPlugIn, gain, WrapperLib::ParamValue (0.9f));
    manager.GetState().mModified = false;
    ASSERT_EQ (plugin.controller->setState (modified), kResultOk);
    // Read without pumping: the controller's own values are back as soon as its setState returns,
    // whatever the processor still has to do.
    EXPECT_FLOAT_EQ (static_cast<float> (plugin.controller->getParamNormalized (gain)), 0.35f);
    EXPECT_TRUE (manager.IsPresetModified());
}

TEST (ControllerScenarioTest, AnAppliedPresetBecomesCurrentOnlyWithANameAndAPack)
{
    LinkedPlugin plugin;
    ASSERT_TRUE (plugin.start());
    const auto gain = plugin.idOf ("Gain");
    auto& manager = *plugin.controller->GetPresetManager();

    // Each case has its own gain, so the value check shows that this very preset was applied, even
    // where it does not become the current one.
    const struct
    {
        const char* name;
        const char* pack;
        float gain;
        bool becomesCurrent;
    } cases[] = {{"Warm", "Demo", 0.42f, true}, {"Cold", "", 0.52f, false}, {"", "Demo", 0.62f, false}};

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "'" << c.name << "' in '" << c.pack << "'");
        // A copy taken anew for each case. Once "Warm" in "Demo" has been accepted, both later
        // cases must leave exactly that pair in place.
        const auto before = manager.GetCurrentPreset().id;
        JuceQuorvelLib::PresetData preset;
        preset.id.name = c.name;
        preset.id.pack = c.pack;
        preset.floatValues["Gain"] = c.gain;

        EXPECT_EQ (plugin.controller->setStateFromPresetData (preset, true), kResultOk);
        EXPECT_FALSE (plugin.controller->IsLoadingState());
        EXPECT_FLOAT_EQ (static_cast<float> (plugin.controller->getParamNormalized (gain)), c.gain);
        // Name and pack must change together or not at all; a preset with only one of them still
        // sets its values but keeps the previous identity.
        EXPECT_EQ (manager.GetCurrentPreset().id.name, c.becomesCurrent ? std::string (c.name) : before.name);
        EXPECT_EQ (manager.GetCurrentPreset().id.pack, c.becomesCurrent ? std::string (c.pack) : before.pack);
    }
}

TEST (ControllerScenarioTest, TerminateKeepsAssignmentsAndPreferencesForTheNextInstance)
{
    const auto userFolder = std::filesystem::path (privateResources()).parent_path();
    // As on a fresh installation: the saves rely on initialisation making the folder.
    std::filesystem::remove_all (userFolder / "tmp");
    // Declared outside the first instance's scope, because the second instance is checked against
    // them after the first is gone.
    float channel = 0.0f;
    std::uint32_t gain = 0;
    {
        LinkedPlugin first;
        ASSERT_TRUE (first.start());
        gain = first.idOf ("Gain");
        const auto midiChannel = first.idOf ("MIDI Channel");
        // 3/16 is 0.1875, which a float holds exactly, and it differs from the default of 0.0, so
        // a preference that was not saved could not pass unnoticed.
        channel = 3.0f / 16.0f;
        ASSERT_TRUE (first.controller->SetMIDICCAssigned (gain, 21, 4));
        first.controller->SetParamFromX (WrapperLib::ControllerId (10), midiChannel, WrapperLib::ParamValue (channel));
        // Stopping is what writes both files, so they are looked for only after this call.
        first.stop();

        EXPECT_TRUE (std::filesystem::exists (userFolder / "tmp" / "plugin.prefmidi.xml"));
        EXPECT_TRUE (std::filesystem::exists (first.controller->GetPreferencesFilePath()));
    }

    LinkedPlugin second;
    ASSERT_TRUE (second.start());
    // Both start at -1, so a lookup that finds no assignment and leaves them untouched fails the
    // checks below.
    int cc = -1;
    int midiChannel = -1;
    second.controller->GetMIDICCAssigned (gain, cc, midiChannel);
    EXPECT_EQ (cc, 21);
    EXPECT_EQ (midiChannel, 4);
    second.pump.runPending();
    EXPECT_FLOAT_EQ (second.controllerFloat (second.idOf ("MIDI Channel")), channel);
}

// The look-and-feel and the image manager are shared by the whole process. The first controller to
// start creates them and the last to stop destroys them, in whatever order the instances end.
TEST (ControllerScenarioTest, TwoControllersShareTheLookAndFeelAndTheLastOneDestroysIt)
{
    using JuceQuorvelLib::ALookAndFeel;
    using JuceQuorvelLib::QuorvelImageManager;
    // Yields null when JUCE's default look-and-feel is of another type, which is how the test
    // recognises that the product's own one is not installed.
    const auto installed = []
    { return dynamic_cast<ALookAndFeel*> (&juce::LookAndFeel::getDefaultLookAndFeel()); };
    // Constructing both does not count them as active: the count is still 1 after the first start.
    // Only start and stop move it.
    LinkedPlugin first;
    LinkedPlugin second;
    LogCapture::EnableCategory ("gui", eLogDebug);
    {
        LogCapture log;
        ASSERT_TRUE (first.start());
        EXPECT_TRUE (log.Contains ("JUCE INITIALIZE GUI"));
        EXPECT_EQ (BaseController::GetActivePluginCount(), 1);
        auto* look = installed();
        ASSERT_NE (look, nullptr) << "the first controller installs the product's look-and-feel";
        // getExistingInstance never creates the object, unlike getInstance, so asking does not
        // bring about the state that is being checked.
        EXPECT_EQ (look, ALookAndFeel::getExistingInstance());
        ASSERT_NE (QuorvelImageManager::getInstance(), nullptr);

        ASSERT_TRUE (second.start());
        EXPECT_TRUE (log.Contains ("JUCE already initialized, 1 running."));
        EXPECT_EQ (BaseController::GetActivePluginCount(), 2);
        EXPECT_EQ (installed(), look);

        // The instance that installed the look-and-feel stops first, so the remaining one must
        // keep it alive although it did not create it.
        first.stop();
        EXPECT_TRUE (log.Contains ("JUCE shutdowned asked, still 1 running."));
        EXPECT_FALSE (log.Contains ("JUCE SHUTDOWN GUI"));
        EXPECT_EQ (installed(), look) << "the look-and-feel stays while a controller remains";
        EXPECT_NE (QuorvelImageManager::getExistingInstance(), nullptr);

        second.stop();
        EXPECT_TRUE (log.Contains ("JUCE SHUTDOWN GUI 0 instance"));
        EXPECT_EQ (BaseController::GetActivePluginCount(), 0);
        EXPECT_EQ (ALookAndFeel::getExistingInstance(), nullptr);
        EXPECT_EQ (QuorvelImageManager::getExistingInstance(), nullptr);
        // JUCE keeps only a pointer to the default look-and-feel, so it has to be reset before the
        // object goes; otherwise the next component drawn would use freed memory.
        EXPECT_EQ (installed(), nullptr) << "nothing draws with the destroyed look-and-feel";

        // A later first controller installs a new one.
        LinkedPlugin third;
        // Starts from a count of zero again, which shows that the shutdown left everything ready
        // to be set up a second time in the same process.
        ASSERT_TRUE (third.start());
        EXPECT_NE (installed(), nullptr);
        third.stop();
        EXPECT_EQ (installed(), nullptr);
    }
}

} // namespace
