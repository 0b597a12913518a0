// How the controller meets its surroundings: the host's run loop (or the
// plug-in's own thread) serving the message thread, the message-thread hop for values set on other threads, the
// standalone host's link, and what the user-interface description decides
// about the catalogue.

#include "ControllerTestSupport.h"

#include "Midi/MidiConfigManager.h"
#include "PresetManager/IPresetManager.h"
#include "Standalone/IStandaloneHost.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/WaitUntil.h"
#include "VST3/linux/HostRunLoopAttachment.h"
#include "VST3/linux/PluginMessageThread.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <thread>

using namespace Steinberg;
using namespace Quorvel;
using namespace Quorvel::ControllerTest;
namespace OptionalParamIds = WrapperLib::OptionalParamIds;
using TestSupport::LogCapture;

namespace
{
constexpr auto kGui = WrapperLib::ControllerId (10);

/** Sets a value as the user interface does: from a thread that is not the message thread. */
void setFromAnotherThread (LinkedPlugin& plugin, std::uint32_t id, float value)
{
    std::thread ([&]
                 { plugin.controller->SetVstValue (id, value, kGui); })
        .join();
}

class FakeStandaloneHost : public JuceQuorvelLib::IStandaloneHost
{
public:
    void PluginNotification (PluginToHostNotification type, void* data) override
    {
        received.emplace_back (type, data != nullptr ? *static_cast<const std::string*> (data) : std::string());
    }

    std::vector<std::pair<PluginToHostNotification, std::string>> received;
};

using WrapperLib::PluginMessageThread;

/** The plug-in's own message thread allowed, as a loaded module has it, for one test. */
class PluginThreadEnabled
{
public:
    PluginThreadEnabled() { PluginMessageThread::EnableForLoadedModule (true); }
    ~PluginThreadEnabled() { PluginMessageThread::EnableForLoadedModule (false); }
};

// Waits without dispatching anything itself.
using TestSupport::waitUntil;

bool isMessageThread()
{
    return juce::MessageManager::getInstance()->isThisTheMessageThread();
}

TEST (ControllerLinkTest, TheHostsRunLoopAloneCarriesMessagesTimersAndTheDataPump)
{
    LinkedPlugin plugin;
    ASSERT_TRUE (plugin.start());
    EXPECT_GT (plugin.runLoop.eventHandlerCount(), 0) << "the toolkit's descriptors are watched by the host";
    EXPECT_EQ (plugin.runLoop.timerCount(), 1);

    const auto gain = plugin.idOf ("Gain");
    setFromAnotherThread (plugin, gain, 0.65f);
    EXPECT_NE (static_cast<float> (plugin.controller->getParamNormalized (gain)), 0.65f) << "not before the loop runs";
    EXPECT_TRUE (plugin.runLoop.pumpUntil ([&]
                                           { return static_cast<float> (plugin.controller->getParamNormalized (gain)) == 0.65f; }));

    // A synchronised restore completes through the processor's 20 ms pump, run by the host's loop only.
    auto processorState = plugin.processorState();
    auto controllerState = plugin.controllerState();
    ASSERT_EQ (plugin.processor->setState (processorState), kResultOk);
    ASSERT_EQ (plugin.controller->setState (controllerState), kResultOk);
    EXPECT_TRUE (plugin.runLoop.pumpUntil ([&]
                                           { return plugin.controller->GetStateSyncStatus() == 5; }));
    EXPECT_FALSE (plugin.processor->IsLoadingState());

    plugin.stop();
    EXPECT_EQ (plugin.runLoop.eventHandlerCount(), 0);
    EXPECT_EQ (plugin.runLoop.timerCount(), 0);
    EXPECT_EQ (plugin.runLoop.outstandingReferences(), 0);
}

TEST (ControllerLinkTest, WithoutAHostRunLoopThePluginsOwnThreadCarriesMessagesTimersAndTheDataPump)
{
    const PluginThreadEnabled enabled;
    LinkedPlugin plugin;
    plugin.hostApplication.setRunLoop (nullptr);
    ASSERT_TRUE (plugin.start());
    EXPECT_TRUE (PluginMessageThread::IsRunning());

    // Nothing below pumps: the plug-in's thread dispatches by itself.
    const auto gain = plugin.idOf ("Gain");
    const auto gainIs = [&] (float value)
    { return static_cast<float> (plugin.controller->getParamNormalized (gain)) == value; };
    setFromAnotherThread (plugin, gain, 0.65f);
    EXPECT_TRUE (waitUntil ([&]
                            { return gainIs (0.65f); }));

    // A host call is the message thread while it runs, and nothing is dispatched meanwhile.
    std::atomic<bool> delivered{false};
    {
        const PluginMessageThread::ScopedAccess access;
        EXPECT_TRUE (isMessageThread());
        juce::MessageManager::callAsync ([&delivered]
                                         { delivered = true; });
        std::this_thread::sleep_for (std::chrono::milliseconds (30));
        EXPECT_FALSE (delivered.load());
    }
    EXPECT_TRUE (waitUntil ([&]
                            { return delivered.load(); }));
    EXPECT_FALSE (isMessageThread()) << "the plug-in's thread took the message thread back";

    // A synchronised restore completes through the processor's pump and the controller's timers.
    auto processorState = plugin.processorState();
    auto controllerState = plugin.controllerState();
    ASSERT_EQ (plugin.processor->setState (processorState), kResultOk);
    ASSERT_EQ (plugin.controller->setState (controllerState), kResultOk);
    // The plug-in's thread writes what these getters read: the test asks under
    // the access, as a host call does.
    EXPECT_TRUE (waitUntil ([&]
                            {
        const PluginMessageThread::ScopedAccess access;
        return plugin.controller->GetStateSyncStatus() == 5; }));
    {
        const PluginMessageThread::ScopedAccess access;
        EXPECT_FALSE (plugin.processor->IsLoadingState());
    }

    // An instance whose host lends a loop stops the thread: that loop serves
    // every instance, on the host's thread. When it goes, the thread serves again.
    {
        TestHost::HostRunLoop loop;
        TestHost::TestHostApplication withLoop;
        withLoop.setRunLoop (&loop);
        const WrapperLib::HostRunLoopAttachment attachment (&withLoop);
        EXPECT_FALSE (PluginMessageThread::IsRunning());
        EXPECT_TRUE (isMessageThread());

        setFromAnotherThread (plugin, gain, 0.25f);
        EXPECT_TRUE (loop.pumpUntil ([&]
                                     { return gainIs (0.25f); }));
    }
    EXPECT_TRUE (PluginMessageThread::IsRunning());
    setFromAnotherThread (plugin, gain, 0.4f);
    EXPECT_TRUE (waitUntil ([&]
                            { return gainIs (0.4f); }));

    // The last instance stops it; the host's thread is the message thread again.
    plugin.stop();
    EXPECT_FALSE (PluginMessageThread::IsRunning());
    EXPECT_TRUE (isMessageThread());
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
    ASSERT_EQ (plugin.controller->GetDescriptor (midiController).Items().size(), 3u);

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
    ScopedUserInterfaceDescription description ("");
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
        description.set (c.xml);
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
}

} // namespace
