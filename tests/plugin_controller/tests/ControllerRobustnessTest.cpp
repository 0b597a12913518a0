// What the controller refuses or survives: values that do not fit their
// parameter, values that are not numbers, program change and bank select
// without a catalogue, restores whose other half never comes, and the ids a
// slot's name lookup answers.

#include "ControllerTestSupport.h"

#include "Params/ParamIdSpace.h"
#include "PresetManager/IPresetManager.h"
#include "TestSupport/LogCapture.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <cmath>
#include <limits>

using namespace Steinberg;
using namespace Quorvel;
using namespace Quorvel::ControllerTest;
namespace OptionalParamIds = WrapperLib::OptionalParamIds;
using TestSupport::LogCapture;

namespace
{
// The tests here start a LinkedPlugin, hand one side a value, message or state it must refuse or
// give up waiting for, and then read back the result code, the stored value or the log. The
// controller and the processor are probed separately, since both guard their own copy of a
// parameter. Deferred work runs when the test drives plugin.pump, so pumping comes before checks
// that depend on it. Preference and action files outlive an instance, so they are written before
// start() and looked at or removed after the instance has stopped.
constexpr int kBlock = 256;
// NaN compares false with everything, so a check written as "below 0 or above 1" would let it
// through; it needs a case of its own beside the infinities.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

TEST (ControllerRobustnessTest, ProcessorValuesThatDoNotFitTheirParameterAreRefused)
{
    LinkedPlugin plugin;
    ASSERT_TRUE (plugin.start());
    const auto cpu = plugin.idOf ("CPU");
    const auto channel = plugin.idOf ("MIDI Channel");
    const auto assignment = BaseController::kMidiAssignmentChangedId;
    // Read here and not assumed, so the comparison after the loop holds whatever values the
    // parameters start with.
    const float before = plugin.controllerFloat (cpu);
    const float channelBefore = plugin.controllerFloat (channel);
    // The longest case takes all 32 bytes and the shorter ones a prefix. Four bytes of 0x11 would
    // read as a tiny finite float, about 1.1e-28, so the two-byte and eight-byte cases can only be
    // refused for their size.
    const std::vector<std::uint8_t> bytes (32, 0x11);

    const struct
    {
        const char* what;
        std::uint32_t id;
        std::size_t size;
        float value; ///< used when size is 4
    } cases[] = {
        {"a float from two bytes", cpu, 2, 0.0f},
        {"a float from eight bytes", cpu, 8, 0.0f},
        {"not a number", cpu, 4, kNaN},
        {"infinity", cpu, 4, kInf},
        {"minus infinity", cpu, 4, -kInf},
        {"a channel far beyond the list", channel, 4, 1.0e30f},
        {"a channel above the list", channel, 4, 1.5f},
        {"a channel below the list", channel, 4, -0.25f},
        {"a MIDI assignment record of eight bytes", assignment, 8, 0.0f},
        {"a MIDI assignment record longer than its parameter", assignment, 32, 0.0f},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Size 4 selects the float message and its value; any other size sends that many raw bytes
        // and ignores the value. The case with cpu and 8 therefore sends eight bytes of 0x11.
        const auto message = c.size == 4 ? makeFloatMessage (c.id, c.value) : makeValueMessage (c.id, bytes.data(), c.size);
        EXPECT_EQ (plugin.controller->notify (message), kResultFalse);
        // Runs whatever the message may have queued, so that a late write would show in the
        // comparisons after the loop.
        plugin.pump.runPending();
    }
    EXPECT_FLOAT_EQ (plugin.controllerFloat (cpu), before);
    EXPECT_FLOAT_EQ (plugin.controllerFloat (channel), channelBefore);
    EXPECT_EQ (preferencesOutOfRange(), std::vector<std::string>());

    // A whole record and a finite float are taken.
    EXPECT_EQ (plugin.controller->notify (makeValueMessage (assignment, bytes.data(), 21)), kResultOk);
    // The parameter that has just refused NaN and the infinities still takes an ordinary value.
    EXPECT_EQ (plugin.controller->notify (makeFloatMessage (cpu, 0.25f)), kResultOk);
    EXPECT_FLOAT_EQ (plugin.controllerFloat (cpu), 0.25f);
}

// The bad value goes through a full cycle: on disk before start, read as the default while the
// instance runs, and replaced on disk once the instance is gone.
TEST (ControllerRobustnessTest, AnOutOfRangePreferenceIsReadAsTheDefaultAndWrittenRightAtTheNextSave)
{
    // As an earlier build left it: every later instance would listen to channel 16 only.
    std::filesystem::create_directories (preferencesFile().parent_path());
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // plug-in starts. The long number is what 1.0e30f looks like when printed in full, the same
    // value the first test sends as a message.
    std::ofstream (preferencesFile(), std::ios::trunc)
        << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rootnode>\n"
           "<param name=\"MIDI Channel\" value=\"1000000015047466219876688855040.000000\"/>\n</rootnode>\n";

    LogCapture log;
    {
        // There is no explicit stop: the end of this scope ends the instance, and the corrected
        // file must be written by then because it is read straight afterwards.
        LinkedPlugin plugin;
        ASSERT_TRUE (plugin.start());
        plugin.pump.runPending();
        EXPECT_FLOAT_EQ (plugin.controllerFloat (plugin.idOf ("MIDI Channel")), 0.0f) << "the default: every channel";
        EXPECT_TRUE (log.Contains ("out of range: the default is used")) << log.GetText();
    }

    std::ifstream file (preferencesFile());
    const std::string text ((std::istreambuf_iterator<char> (file)), std::istreambuf_iterator<char>());
    // Without this check a save that simply dropped the parameter would pass too, since nothing
    // would be left to be out of range.
    EXPECT_NE (text.find ("name=\"MIDI Channel\""), std::string::npos) << text;
    EXPECT_EQ (preferencesOutOfRange(), std::vector<std::string>()) << text;
}

TEST (ControllerRobustnessTest, HostValuesOutsideTheNormalisedRangeOrNotNumbersAreRefused)
{
    LinkedPlugin plugin;
    ASSERT_TRUE (plugin.start());
    const auto gain = plugin.idOf ("Gain");
    // Every case below must leave this 0.4 in place, including the one that is answered with
    // kResultOk.
    ASSERT_EQ (plugin.controller->setParamNormalized (gain, 0.4), kResultOk);

    // The upper bound has no tolerance, as 1.0000001 shows. Below zero only exactly -1.0 is
    // accepted; -0.5 is refused like any other value outside the range.
    const struct
    {
        double value;
        tresult expected;
    } cases[] = {
        {std::numeric_limits<double>::quiet_NaN(), kResultFalse},
        {std::numeric_limits<double>::infinity(), kResultFalse},
        {-std::numeric_limits<double>::infinity(), kResultFalse},
        {1.0000001, kResultFalse},
        {-0.5, kResultFalse},
        {-1.0, kResultOk}, // the hosts' "no value": accepted, nothing changes
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.value);
        EXPECT_EQ (plugin.controller->setParamNormalized (gain, c.value), c.expected);
        // Narrowed to float before comparing, because 0.4 as a double and 0.4f are slightly
        // different numbers.
        EXPECT_FLOAT_EQ (static_cast<float> (plugin.controller->getParamNormalized (gain)), 0.4f);
    }

    // Nor does the processor take one from its messages or its blocks.
    plugin.processor->SetVstValue (gain, 0.4f, WrapperLib::kControllerIdHost);
    EXPECT_EQ (plugin.processor->notify (makeFloatMessage (gain, kNaN)), kResultFalse);
    EXPECT_EQ (plugin.processor->notify (makeFloatMessage (plugin.idOf ("MIDI Channel"), 1.0e30f)), kResultFalse);
    // Success here only means that the queue holds the infinity. Whether the processor refuses it
    // shows after the block has been rendered.
    ASSERT_TRUE (plugin.changes.addChange (gain, 0, std::numeric_limits<double>::infinity()));
    plugin.render (kBlock);
    EXPECT_FLOAT_EQ (plugin.processor->GetVstParameterValue (gain), 0.4f);
}

TEST (ControllerRobustnessTest, ProgramChangeAndBankSelectWithoutCatalogueAreSkipped)
{
    // Declared before the plug-in, so it is in place during start and is undone only after the
    // plug-in has been destroyed.
    const ScopedUserInterfaceDescription noDescription ("");
    LinkedPlugin plugin;
    LogCapture::EnableCategory ("midi", eLogDebug);
    ASSERT_TRUE (plugin.start());
    ASSERT_EQ (plugin.controller->GetPresetManager()->GetPresetCatalogue(), nullptr)
        << "without a user-interface description there is no catalogue";

    std::uint32_t programChange = 0;
    ASSERT_TRUE (plugin.controller->GetReservedParamId (WrapperLib::VSTParamIds::kProgramChange, programChange, 0));
    Vst::ParamID bankSelect = 0;
    // Bus 0, channel 0, controller 0: MIDI controller 0 is bank select, so the id returned is that
    // of its helper parameter on the first channel.
    ASSERT_EQ (plugin.controller->getMidiControllerAssignment (0, 0, 0, bankSelect), kResultOk);

    LogCapture log;
    // A skipped program change is still an accepted value, so the host gets kResultOk and only the
    // log tells the difference.
    EXPECT_EQ (plugin.controller->setParamNormalized (programChange, 0.5), kResultOk);
    EXPECT_EQ (plugin.controller->setParamNormalized (bankSelect, 0.5), kResultOk);
    EXPECT_TRUE (log.Contains ("no preset catalogue: program change skipped"));
    EXPECT_TRUE (log.Contains ("no preset catalogue: bank select skipped"));

    // The processor's report of a program change takes the same way.
    EXPECT_EQ (plugin.controller->notify (makeFloatMessage (programChange, 0.25f)), kResultOk);
    // One line from the host's call and one from the processor's message. The capture began after
    // start, so nothing logged earlier is counted.
    EXPECT_EQ (log.Count ("no preset catalogue: program change skipped"), 2u);
}

TEST (ControllerRobustnessTest, ControllerLetsGoOfARestoreTheProcessorNeverAnswers)
{
    LinkedPlugin plugin;
    LogCapture::EnableCategory ("state", eLogDebug);
    ASSERT_TRUE (plugin.start());
    auto state = plugin.controllerState();

    // The processor's report is lost on the way.
    plugin.toController->dropping = true;
    LogCapture log;
    ASSERT_EQ (plugin.controller->setState (state), kResultOk);
    plugin.pump.runFor (200);
    EXPECT_TRUE (plugin.controller->IsLoadingState()) << "it waits a while first";

    // The clock starts about 200 ms after setState, so roughly the time-out less 200 ms remains.
    // The lower bound subtracts 400 ms, which covers that head start and leaves as much again for
    // timing jitter.
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE (plugin.pump.runUntil ([&]
                                       { return ! plugin.controller->IsLoadingState(); }));
    EXPECT_GE (std::chrono::steady_clock::now() - start,
               std::chrono::milliseconds (BaseController::kStateSyncTimeoutMs - 400));
    EXPECT_TRUE (log.Contains ("the processor did not report its state within"));
    // The controller's 0.1 had stopped the processor, which had no state of its own
    // pending: its own time-out lets go too.
    EXPECT_TRUE (plugin.pump.runUntil ([&]
                                       { return ! plugin.processor->IsLoadingState(); }));
}

// The mirror of the previous test: here the processor holds the pending state and must let go by
// its own time-out.
TEST (ControllerRobustnessTest, ProcessorLetsGoOfARestoreTheControllerNeverFinishes)
{
    LinkedPlugin plugin;
    LogCapture::EnableCategory ("state", eLogDebug);
    ASSERT_TRUE (plugin.start());
    auto state = plugin.processorState();

    // The host restores the component and never calls the controller's setState.
    LogCapture log;
    ASSERT_EQ (plugin.processor->setState (state), kResultOk);
    plugin.pump.runFor (200);
    EXPECT_TRUE (plugin.processor->IsLoadingState());

    ASSERT_TRUE (plugin.pump.runUntil ([&]
                                       { return ! plugin.processor->IsLoadingState(); }));
    EXPECT_TRUE (log.Contains ("the controller did not finish its state within"));
    // A block is rendered first, so the finished state is checked after audio processing has run
    // again.
    plugin.render (kBlock);
    EXPECT_EQ (plugin.processor->GetSynchroState(), WrapperLib::IParametersModifier::kSynchroDone);
}

TEST (ControllerRobustnessTest, ASlotsActionsWorkOnTheSlotsOwnParameters)
{
    // The product's actions file applies to every slot, by the names of the slot's own instrument.
    const auto actions = std::filesystem::path (privateResources()) / "tonefield2_actions.xml";
    // The file has to exist before the plug-in starts. It ties three alternative Cutoff names to
    // the value of Waveform.
    std::ofstream (actions) << "<rootnode><param_info_modifier src=\"Waveform\" dest=\"Cutoff\">"
                               "<child name=\"Saw Cutoff\"/><child name=\"Square Cutoff\"/><child name=\"Triangle Cutoff\"/>"
                               "</param_info_modifier></rootnode>";
    LinkedPlugin plugin;
    ASSERT_TRUE (plugin.start());
    auto& controller = *plugin.controller;
    EXPECT_EQ (controller.GetParamActionCount (0), 0u) << "slot 0's instrument has no such parameters";

    // Slot 1 gets an instrument that has both named parameters; the change is pumped through
    // before its actions are counted.
    controller.NotifySlotChanged (1, JuceQuorvelLib::InstrumentId (2));
    plugin.pump.runPending();
    ASSERT_EQ (controller.GetParamActionCount (1), 1u);

    const auto waveform = controller.GetSlotParamIdFromName (1, "Waveform");
    const auto cutoff = controller.GetSlotParamIdFromName (1, "Cutoff");
    EXPECT_EQ (WrapperLib::ParamIdSpace::GetSlot (waveform), 1u);
    EXPECT_EQ (WrapperLib::ParamIdSpace::GetSlot (cutoff), 1u);
    // An unknown name is answered with all bits set, so a caller must test for this before using
    // the result as an id.
    EXPECT_EQ (controller.GetSlotParamIdFromName (1, "no such parameter"), 0xFFFFFFFFu);

    // The same parameter index in slot 0: the id that would be hit if the action lost track of its
    // slot.
    const auto slotZeroParameter = WrapperLib::ParamIdSpace::MakeParamId (0, WrapperLib::ParamIdSpace::GetSlotParamIndex (cutoff), false);
    const auto slotZeroTitle = controller.GetBaseParameter (slotZeroParameter)->GetTitle();

    // The top of the range selects the last of the three names. The title is checked without
    // pumping, so it must change within this call.
    controller.SetParamFromX (WrapperLib::ControllerId (10), waveform, WrapperLib::ParamValue (1.0f));
    EXPECT_EQ (controller.GetBaseParameter (cutoff)->GetTitle(), "Triangle Cutoff");
    EXPECT_EQ (controller.GetBaseParameter (slotZeroParameter)->GetTitle(), slotZeroTitle) << "slot 0 is left alone";
    plugin.stop();
    std::filesystem::remove (actions);
}

} // namespace
