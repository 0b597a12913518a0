// How the controller meets its surroundings: the host's run loop serving the
// message thread, the message-thread hop for values set on other threads, the
// standalone host's link, and what the user-interface description decides
// about the catalogue.

#include "ControllerTestSupport.h"

#include "Midi/MidiConfigManager.h"
#include "PresetManager/IPresetManager.h"
#include "Standalone/IStandaloneHost.h"
#include "TestSupport/LogCapture.h"

#include <cstring>
#include <fstream>
#include <thread>

using namespace Steinberg;
using namespace Quorvel;
using namespace Quorvel::ControllerTest;
namespace OptionalParamIds = WrapperLib::OptionalParamIds;
using TestSupport::LogCapture;

namespace
{
constexpr auto kGui = WrapperLib::ControllerId (10);

class FakeStandaloneHost : public JuceQuorvelLib::IStandaloneHost
{
public:
    void PluginNotification (PluginToHostNotification type, void* data) override
    {
        received.emplace_back (type, data != nullptr ? *static_cast<const std::string*> (data) : std::string());
    }

    std::vector<std::pair<PluginToHostNotification, std::string>> received;
};

TEST (ControllerLinkTest, TheHostsRunLoopAloneCarriesMessagesTimersAndTheDataPump)
{
    LinkedPlugin plugin;
    ASSERT_TRUE (plugin.start());
    EXPECT_GT (plugin.runLoop.eventHandlerCount(), 0) << "the toolkit's descriptors are watched by the host";
    EXPECT_EQ (plugin.runLoop.timerCount(), 1);

    const auto gain = plugin.idOf ("Gain");
    std::thread ([&]
                 { plugin.controller->SetVstValue (gain, 0.65f, kGui); })
        .join();
    EXPECT_NE (static_cast<float> (plugin.controller->getParamNormalized (gain)), 0.65f) << "not before the loop runs";
    EXPECT_TRUE (plugin.runLoop.pumpUntil ([&]
                                           { return static_cast<float> (plugin.controller->getParamNormalized (gain)) == 0.65f; },
                                           1000));

    // A synchronised restore completes through the processor's 20 ms pump, run by the host's loop only.
    auto processorState = plugin.processorState();
    auto controllerState = plugin.controllerState();
    ASSERT_EQ (plugin.processor->setState (processorState), kResultOk);
    ASSERT_EQ (plugin.controller->setState (controllerState), kResultOk);
    EXPECT_TRUE (plugin.runLoop.pumpUntil ([&]
                                           { return plugin.controller->GetStateSyncStatus() == 5; },
                                           2000));
    EXPECT_FALSE (plugin.processor->IsLoadingState());

    plugin.stop();
    EXPECT_EQ (plugin.runLoop.eventHandlerCount(), 0);
    EXPECT_EQ (plugin.runLoop.timerCount(), 0);
    EXPECT_EQ (plugin.runLoop.outstandingReferences(), 0);
}

TEST (ControllerLinkTest, ValuesSetOnOtherThreadsArriveCopiedAndInOrder)
{
    LinkedPlugin plugin;
    const auto beforeInitialize = WrapperLib::ParamValue (0.5f);
    plugin.controller->postMessage (WrapperLib::IPresetManagerHost::kParamMessageSetFromOutside, kGui, 0, beforeInitialize);

    ASSERT_TRUE (plugin.start());
    const auto gain = plugin.idOf ("Gain");
    const auto record = BaseController::kMidiAssignmentChangedId;

    std::vector<std::uint8_t> expected (WrapperLib::MidiAssignChangedData::kDataSize, 0);
    std::thread ([&]
                 {
                     plugin.controller->SetVstValue (gain, 0.1f, kGui);
                     plugin.controller->SetVstValue (gain, 0.2f, kGui);
                     std::vector<std::uint8_t> buffer (WrapperLib::MidiAssignChangedData::kDataSize, 0);
                     WrapperLib::MidiConfigManager::CreateMidiAssignChangedData (gain, 7, 2, 0.25f, 0.75f, true,
                                                                                 buffer.data());
                     expected = buffer;
                     EXPECT_TRUE (plugin.controller->SetInternalValue (record, static_cast<std::uint32_t> (buffer.size()),
                                                                       buffer.data(), WrapperLib::kControllerIdPlugIn));
                     // The caller's buffer is its own again.
                     std::fill (buffer.begin(), buffer.end(), std::uint8_t (0xEE)); })
        .join();

    plugin.pump.runPending();
    EXPECT_FLOAT_EQ (static_cast<float> (plugin.controller->getParamNormalized (gain)), 0.2f);

    std::uint32_t size = 0;
    const void* data = nullptr;
    plugin.controller->GetInternalParamDataAndSize (record, size, data);
    ASSERT_EQ (size, expected.size());
    EXPECT_EQ (std::memcmp (data, expected.data(), size), 0);
}

TEST (ControllerLinkTest, StandaloneHostAndPlugInAgreeOnTheHardwareController)
{
    LinkedPlugin plugin;
    ASSERT_TRUE (plugin.start());
    std::uint32_t midiController = 0;
    ASSERT_TRUE (plugin.controller->GetReservedParamId (WrapperLib::InternalParamIds::kMidiController, midiController, 0));
    ASSERT_EQ (plugin.controller->GetDescriptor (midiController).mItems.size(), 3u);

    // The description's default controller is current: a host that arrives hears its input port.
    FakeStandaloneHost host;
    plugin.controller->SetHost (&host);
    ASSERT_EQ (host.received.size(), 1u);
    EXPECT_EQ (host.received[0].second, "Demo Keys 49 MIDI");
    host.received.clear();

    std::string unknown = "Some Other Port";
    plugin.controller->HostNotification (JuceQuorvelLib::IStandaloneHostListener::kMidiInputPortName, &unknown);
    std::string port = "Demo Pads 16 In";
    plugin.controller->HostNotification (static_cast<JuceQuorvelLib::IStandaloneHostListener::HostToPluginNotification> (1),
                                         &port);
    plugin.pump.runPending();
    EXPECT_FLOAT_EQ (plugin.controllerFloat (midiController), 0.0f) << "unknown ports and other kinds change nothing";

    plugin.controller->HostNotification (JuceQuorvelLib::IStandaloneHostListener::kMidiInputPortName, &port);
    plugin.pump.runPending();
    EXPECT_FLOAT_EQ (plugin.controllerFloat (midiController), 0.5f);
    EXPECT_EQ (plugin.controller->GetOutputMidiManager().GetCurrentControllerName(), "Demo Pads 16");
    EXPECT_TRUE (host.received.empty()) << "the host's own choice is not told back";

    // A host that comes later hears the current controller's input port.
    FakeStandaloneHost later;
    plugin.controller->SetHost (&later);
    ASSERT_EQ (later.received.size(), 1u);
    EXPECT_EQ (later.received[0].first, JuceQuorvelLib::IStandaloneHost::kCurrentControllerInputName);
    EXPECT_EQ (later.received[0].second, "Demo Pads 16 In");
    plugin.controller->RemoveHost();
}

TEST (ControllerLinkTest, TheUserInterfaceDescriptionDecidesTheCatalogue)
{
    const auto guiXml = std::filesystem::path (privateResources()) / "tonefield2_gui.xml";
    const struct
    {
        const char* what;
        const char* xml;
        tresult initialize;
        const char* logged; // null: nothing particular
        bool catalogue;
    } cases[] = {
        {"an unknown instrument", "<rootnode><database instruments=\"Corvasse,Nope\"/></rootnode>", kResultFalse,
         "Error: Unknown instrument name 'Nope' in gui xml. ", false},
        {"an unknown multi-instrument name", "<rootnode><database multi-instrument=\"Nope\"/></rootnode>", kResultFalse,
         "Error: Unknown instrument name 'Nope' in gui xml. ", false},
        {"known instruments open the catalogue", "<rootnode><database instruments=\"Corvasse\"/></rootnode>",
         kResultOk, nullptr, true},
        {"no root element", "<other/>", kResultOk, "GUI XML file not found for database initialization ", false},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        std::ofstream (guiXml) << c.xml;
        LinkedPlugin plugin;
        LogCapture::EnableCategory ("init", eLogDebug);
        LogCapture::EnableCategory ("internal", eLogDebug);
        LogCapture log;
        ASSERT_EQ (plugin.processor->initialize (&plugin.hostApplication), kResultOk);
        plugin.processorStarted = true;
        EXPECT_EQ (plugin.controller->initialize (&plugin.hostApplication), c.initialize);
        plugin.controllerStarted = true;
        if (c.logged != nullptr)
        {
            EXPECT_TRUE (log.Contains (c.logged));
        }
        EXPECT_EQ (plugin.controller->GetPresetManager()->GetPresetCatalogue() != nullptr, c.catalogue);
        plugin.stop();
    }
    std::filesystem::remove (guiXml);
}

} // namespace
