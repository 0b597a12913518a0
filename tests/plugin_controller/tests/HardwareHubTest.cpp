// What the controller shows on a hardware keyboard's display: any text cut to
// the display parameter's size, the preset just loaded when the "Validate
// Preset" button is released or a load ends, and nothing while it is pressed.
// And which hardware controller the plug-in gives feedback to and takes its
// fallback assignments from, and when it sends that controller every value again.

#include "ControllerTestSupport.h"

#include "FakeMidiOutputProvider.h"
#include "Standalone/IStandaloneHost.h"
#include "TestSupport/LogCapture.h"

#include <cstring>
#include <utility>
#include <vector>

using namespace Steinberg;
using namespace Quorvel;
using namespace Quorvel::ControllerTest;

namespace
{
class HardwareHubTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (plugin.start()) << errors.GetText();
        ASSERT_TRUE (plugin.controller->GetReservedParamId (WrapperLib::InternalParamIds::kHardwareDisplay, display, 0));
        plugin.pump.runPending();
    }

    std::string shown() { return plugin.hardwareDisplay(); }

    /** Applies the current preset renamed as the factory pack's preset name. */
    void applyFactoryPreset (const std::string& name)
    {
        auto preset = plugin.controller->GetPresetManager()->GetCurrentPreset();
        preset.id.name = name;
        preset.id.pack = "Factory Pack";
        plugin.controller->setStateFromPresetData (preset, true);
        plugin.pump.runPending();
    }

    TestSupport::LogCapture errors;
    LinkedPlugin plugin;
    std::uint32_t display = 0;
};

TEST_F (HardwareHubTest, DisplayTextIsCutToTheDisplaysSize)
{
    plugin.controller->DisplayOnHardware ("short");
    EXPECT_EQ (shown(), "short");

    const std::string forty = "0123456789abcdefghijklmnopqrstuvwxyzABCD";
    plugin.controller->DisplayOnHardware (forty);
    EXPECT_EQ (shown(), forty.substr (0, 32));
}

TEST_F (HardwareHubTest, ReleasingValidatePresetShowsThePresetLoaded)
{
    applyFactoryPreset ("Warm Pad");
    ASSERT_EQ (plugin.controller->GetPresetManager()->GetCurrentPreset().id.name, "Warm Pad");

    plugin.controller->DisplayOnHardware ("before");
    const auto validate = plugin.idOf ("Validate Preset");
    ASSERT_NE (validate, BaseController::kAllParameters);

    // Pressing selects the highlighted preset (the browser's part): the display stays.
    ASSERT_EQ (plugin.controller->setParamNormalized (validate, 1.0), kResultOk);
    EXPECT_EQ (shown(), "before");

    ASSERT_EQ (plugin.controller->setParamNormalized (validate, 0.0), kResultOk);
    EXPECT_EQ (shown(), "Preset loaded:\nWarm Pad");
}

TEST_F (HardwareHubTest, TheEndOfALoadShowsThePresetLoaded)
{
    applyFactoryPreset ("Glass Keys");
    plugin.controller->DisplayOnHardware ("before");

    const auto loading = plugin.optionalId (WrapperLib::OptionalParamIds::kPresetLoading);
    plugin.controller->postMessage (WrapperLib::IPresetManagerHost::kParamMessageSetValue, WrapperLib::kControllerIdPlugIn, loading,
                                    WrapperLib::ParamValue (1.0f));
    EXPECT_EQ (shown(), "before") << "a load that starts shows nothing";
    plugin.controller->postMessage (WrapperLib::IPresetManagerHost::kParamMessageSetValue, WrapperLib::kControllerIdPlugIn, loading,
                                    WrapperLib::ParamValue (0.0f));
    EXPECT_EQ (shown(), "Preset loaded:\nGlass Keys");
}

/** A standalone host that writes down the input ports it is told of. */
class RecordingStandaloneHost : public JuceQuorvelLib::IStandaloneHost
{
public:
    void PluginNotification (PluginToHostNotification type, void* data) override
    {
        if (type == kCurrentControllerInputName && data != nullptr)
            inputs.push_back (*static_cast<const std::string*> (data));
    }

    std::vector<std::string> inputs;
};

TEST_F (HardwareHubTest, ChoosingAHardwareControllerReachesTheFeedbackAndBothSidesAssignments)
{
    std::uint32_t midiController = 0;
    ASSERT_TRUE (plugin.controller->GetReservedParamId (WrapperLib::InternalParamIds::kMidiController, midiController, 0));
    const auto& items = plugin.controller->GetDescriptor (midiController).Items();
    ASSERT_EQ (items, (std::vector<std::string>{"Demo Keys 49", "Demo Pads 16", "Generic Keyboard"}));

    RecordingStandaloneHost host;
    plugin.controller->SetHost (&host);
    const auto gui = WrapperLib::ControllerId (10);
    const struct
    {
        float value;
        WrapperLib::ControllerId origin;
        const char* controller;
        std::vector<std::string> told; // the input ports the standalone host hears of
    } cases[] = {
        {0.5f, gui, "Demo Pads 16", {"Demo Pads 16 In"}},
        {1.0f, gui, "Generic Keyboard", {"Generic Keyboard"}}, // its port pair shares one name
        // Between two items: both sides take the lower one, so their assignments agree.
        {0.3f, gui, "Demo Keys 49", {"Demo Keys 49 MIDI"}},
        {0.6f, gui, "Demo Pads 16", {"Demo Pads 16 In"}},
        // A choice the host made is carried out, and not told back to it.
        {1.0f, WrapperLib::kControllerIdHost, "Generic Keyboard", {}},
        {0.5f, WrapperLib::kControllerIdHost, "Demo Pads 16", {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "value " << c.value << " origin " << c.origin);
        host.inputs.clear();
        // As the controller selector of the editor or the host's own report sets it.
        plugin.controller->postMessage (WrapperLib::IPresetManagerHost::kParamMessageSetFromOutside, c.origin,
                                        midiController, WrapperLib::ParamValue (c.value));
        plugin.pump.runPending();
        EXPECT_EQ (plugin.controller->GetOutputMidiManager().GetCurrentControllerName(), c.controller);
        EXPECT_EQ (host.inputs, c.told);

        const auto expectedAssignments = std::string (c.controller) == "Generic Keyboard" ? std::string() : c.controller;
        EXPECT_EQ (plugin.controller->GetCurrentFallbackMidiConfigName(), expectedAssignments);
        // The host's own changes are not passed on to the processor.
        if (c.origin != WrapperLib::kControllerIdHost)
        {
            EXPECT_EQ (plugin.processor->GetCurrentFallbackMidiConfigName(), expectedAssignments)
                << "the processor's fallback assignments follow the same item";
        }
    }
    plugin.controller->RemoveHost();
}

/** The demo's keyboards present as MIDI outputs, recorded instead of sent. */
class HardwareFeedbackTest : public HardwareHubTest
{
protected:
    void SetUp() override
    {
        HardwareHubTest::SetUp();
        WrapperLib::Testing::FakeMidiOutputProvider provider ({"Demo Keys 49 MIDI", "Demo Keys 49 DAW", "Demo Pads 16 Out"});
        ports = provider.state();
        plugin.controller->GetOutputMidiManager().UseOutputProvider (
            std::make_unique<WrapperLib::Testing::FakeMidiOutputProvider> (std::move (provider)));
        ASSERT_TRUE (plugin.controller->GetReservedParamId (WrapperLib::InternalParamIds::kMidiController, midiController, 0));
    }

    /** As the editor's controller selector sets it. */
    void chooseController (float value)
    {
        plugin.controller->postMessage (WrapperLib::IPresetManagerHost::kParamMessageSetFromOutside,
                                        WrapperLib::ControllerId (10), midiController, WrapperLib::ParamValue (value));
        plugin.pump.runPending();
    }

    std::shared_ptr<WrapperLib::Testing::FakeMidiOutputProvider::State> ports;
    std::uint32_t midiController = 0;
};

TEST_F (HardwareFeedbackTest, EveryChoiceOfAControllerOpensItsPortAgainTheCurrentOneIncluded)
{
    // 0.2 and 0.3 both choose the first item, the controller that is current from the start.
    chooseController (0.2f);
    ASSERT_EQ (ports->opened, (std::vector<std::string>{"Demo Keys 49 MIDI"}));
    ASSERT_FALSE (ports->sent.empty()) << "the keyboard's init actions";
    ports->sent.clear();

    chooseController (0.3f);
    EXPECT_EQ (ports->opened, (std::vector<std::string>{"Demo Keys 49 MIDI", "Demo Keys 49 MIDI"}));
    EXPECT_FALSE (ports->sent.empty()) << "the same controller chosen again gets its init actions again";
    EXPECT_EQ (ports->openPorts, 1);

    // A port the standalone host names is the one kept, although a choice searches from the first.
    chooseController (0.5f);
    ASSERT_EQ (plugin.controller->GetOutputMidiManager().GetCurrentControllerName(), "Demo Pads 16");
    std::string port = "Demo Keys 49 DAW";
    plugin.controller->HostNotification (JuceQuorvelLib::IStandaloneHostListener::kMidiInputPortName, &port);
    plugin.pump.runPending();
    EXPECT_FLOAT_EQ (plugin.controllerFloat (midiController), 0.0f);
    EXPECT_EQ (plugin.controller->GetOutputMidiManager().GetInputNameOfCurrentController(), "Demo Keys 49 DAW");
    ASSERT_FALSE (ports->opened.empty());
    EXPECT_EQ (ports->opened.back(), "Demo Keys 49 DAW");
    EXPECT_EQ (ports->openPorts, 1);
}

TEST_F (HardwareFeedbackTest, SendValuesToMidiControllerResendsFromHalfUp)
{
    chooseController (0.0f); // opens the port whatever the value was
    chooseController (0.2f);
    ASSERT_EQ (ports->openPorts, 1);
    const auto send = plugin.idOf ("SendValuesToMIDIController");
    ASSERT_NE (send, BaseController::kAllParameters);

    const struct
    {
        double value;
        bool resends;
    } cases[] = {{0.0, false}, {0.49, false}, {0.5, true}, {0.75, true}, {1.0, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.value);
        // From a value that re-sends nothing, so that each case is a change.
        ASSERT_EQ (plugin.controller->setParamNormalized (send, 0.25), kResultOk);
        plugin.pump.runPending();
        ports->sent.clear();

        ASSERT_EQ (plugin.controller->setParamNormalized (send, c.value), kResultOk);
        plugin.pump.runPending();
        EXPECT_EQ (! ports->sent.empty(), c.resends);
        for (const auto& message : ports->sent)
            EXPECT_EQ (message.port, "Demo Keys 49 MIDI");
    }
}
} // namespace
