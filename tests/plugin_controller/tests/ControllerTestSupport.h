#pragma once

// What the controller tests share: a private copy of the product's resources
// for each test process (the controller writes its MIDI assignments and
// preferences beside them), and the processor and controller of one plug-in
// instance created, initialised and connected as a host does.

#include "CSingleton.h"
#include "Params/OptionalParamIds.h"
#include "jucequorvellib/src/Preset/PresetData.h"
#include "Preset/PresetStateStream.h"
#include "Resources.h"
#include "Controller/BaseController.h"
#include "VST3/BaseProcessor.h"
#include "VST3/SteinbergMessageHelper.h"

#include "TonefieldController.h"

#include "TestHost/ComponentHandler.h"
#include "TestHost/ConnectionProxy.h"
#include "TestHost/EventList.h"
#include "TestHost/HostProcessData.h"
#include "TestHost/HostRunLoop.h"
#include "TestHost/MessagePump.h"
#include "TestHost/ParameterChanges.h"
#include "TestHost/TestHostApplication.h"
#include "TestSupport/TemporaryFolder.h"

#include <public.sdk/source/common/memorystream.h>
#include <public.sdk/source/vst/hosting/hostclasses.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace Quorvel
{
namespace ControllerTest
{
using Steinberg::IPtr;
using WrapperLib::BaseController;
using WrapperLib::BaseProcessor;

constexpr int kMaxBlock = 4096;

/** A copy of the staged product resources made once per test process, so that
    what one test's controller saves never reaches another test. Answers the
    copy's resources folder. */
inline const std::string& privateResources()
{
    static TestSupport::TemporaryFolder folder;
    static const std::string resources = []
    {
        const auto target = std::filesystem::path (folder.path()) / "resources";
        std::filesystem::copy (TF_TONEFIELD2_RESOURCES, target, std::filesystem::copy_options::recursive);
        return target.string();
    }();
    return resources;
}

/** Replaces a user-interface description of the private resources while it
    lives, the main one unless another file is named (an empty text reads as
    none: the staged copy beside the bundle would be found if the file were
    missing); the staged one comes back afterwards. */
class ScopedUserInterfaceDescription
{
public:
    explicit ScopedUserInterfaceDescription (const std::string& xml, const std::string& file = "tonefield2_gui.xml")
        : mPath (std::filesystem::path (privateResources()) / file)
    {
        std::error_code error;
        mHadOriginal = std::filesystem::exists (mPath, error);
        if (mHadOriginal)
            std::filesystem::rename (mPath, mSaved);
        set (xml);
    }

    ~ScopedUserInterfaceDescription()
    {
        std::error_code error;
        std::filesystem::remove (mPath, error);
        if (mHadOriginal)
            std::filesystem::rename (mSaved, mPath, error);
    }

    /** Another description in its place. */
    void set (const std::string& xml) { std::ofstream (mPath, std::ios::trunc) << xml; }

private:
    const std::filesystem::path mPath;
    const std::filesystem::path mSaved = mPath.string() + ".staged";
    bool mHadOriginal = false;

    ScopedUserInterfaceDescription (const ScopedUserInterfaceDescription&) = delete;
    ScopedUserInterfaceDescription& operator= (const ScopedUserInterfaceDescription&) = delete;
};

/** One value seen on the wire between processor and controller. */
struct WireValue
{
    bool toController;
    std::uint32_t id;
    std::size_t size;
    float value; ///< the first four bytes, for float values
    std::vector<std::uint8_t> bytes; ///< the whole value
};

/** A host's connection proxy that also writes down every value it passes on. */
class RecordingProxy : public TestHost::ConnectionProxy
{
public:
    RecordingProxy (Steinberg::Vst::IConnectionPoint* source, bool toController, std::vector<WireValue>& log)
        : ConnectionProxy (source)
        , mToController (toController)
        , mLog (log)
    {
    }

    Steinberg::tresult PLUGIN_API notify (Steinberg::Vst::IMessage* message) override
    {
        std::uint32_t id = 0;
        const void* data = nullptr;
        std::size_t size = 0;
        if (message != nullptr && WrapperLib::SteinbergMessageHelper::SteinbergMessageToParamData (*message, id, data, size))
        {
            float value = 0.0f;
            if (size >= sizeof (float))
                std::memcpy (&value, data, sizeof (float));
            const auto* first = static_cast<const std::uint8_t*> (data);
            mLog.push_back ({mToController, id, size, value,
                             first != nullptr ? std::vector<std::uint8_t> (first, first + size) : std::vector<std::uint8_t>()});
        }
        return dropping ? Steinberg::kResultOk : ConnectionProxy::notify (message);
    }

    /** While set, messages are swallowed as a lossy link would. */
    bool dropping = false;

private:
    const bool mToController;
    std::vector<WireValue>& mLog;
};

/** The preferences file the controllers of this process write beside the private resources. */
inline std::filesystem::path preferencesFile()
{
    return std::filesystem::path (privateResources()).parent_path() / "tmp" / "plugin.pref.xml";
}

/** The entries of the preferences file whose value is not a number in 0...1 (all
    of them are normalised values), as "name=value" texts; empty when every one is. */
inline std::vector<std::string> preferencesOutOfRange()
{
    std::ifstream file (preferencesFile());
    const std::string text ((std::istreambuf_iterator<char> (file)), std::istreambuf_iterator<char>());
    std::vector<std::string> bad;
    for (auto at = text.find ("<param "); at != std::string::npos; at = text.find ("<param ", at + 1))
    {
        const auto end = text.find ('>', at);
        const auto element = text.substr (at, end == std::string::npos ? std::string::npos : end - at);
        const auto valueAt = element.find ("value=\"");
        if (valueAt == std::string::npos)
            continue;
        const auto valueText = element.substr (valueAt + 7, element.find ('"', valueAt + 7) - (valueAt + 7));
        char* rest = nullptr;
        const double value = std::strtod (valueText.c_str(), &rest);
        if (rest == valueText.c_str() || ! std::isfinite (value) || value < 0.0 || value > 1.0)
            bad.push_back (element);
    }
    return bad;
}

/** A message carrying one value, as either side sends it. */
inline IPtr<Steinberg::Vst::IMessage> makeValueMessage (std::uint32_t paramId, const void* data, std::size_t size)
{
    IPtr<Steinberg::Vst::IMessage> message = Steinberg::owned (new Steinberg::Vst::HostMessage());
    auto scratch = Steinberg::owned (new Steinberg::Vst::HostAttributeList());
    WrapperLib::SteinbergMessageHelper::ParamDataToSteinbergMessage (paramId, data, size, *message, *scratch);
    return message;
}

inline IPtr<Steinberg::Vst::IMessage> makeFloatMessage (std::uint32_t paramId, float value)
{
    return makeValueMessage (paramId, &value, sizeof (value));
}

/** The processor and the product's controller of one plug-in instance in the test process,
    connected through recording proxies, with the test host's context, run loop
    and component handler. The test's thread is the message thread. */
class LinkedPlugin
{
public:
    LinkedPlugin()
    {
        CSingleton<Resources>::getInstance()->SetResourcesFolder (privateResources());
        hostApplication.setRunLoop (&runLoop);
        processor = Steinberg::owned (new BaseProcessor ("tonefield2"));
        controller = Steinberg::owned (new Tonefield::TonefieldController ("tonefield2"));
    }

    ~LinkedPlugin() { stop(); }

    /** initialize both, connect them, set up processing; false when a step failed. */
    bool start()
    {
        if (processor->initialize (&hostApplication) != Steinberg::kResultOk)
            return false;
        processorStarted = true;
        if (controller->initialize (&hostApplication) != Steinberg::kResultOk)
            return false;
        controllerStarted = true;
        controller->setComponentHandler (&handler);

        toController = Steinberg::owned (new RecordingProxy (processor, true, wire));
        toProcessor = Steinberg::owned (new RecordingProxy (controller, false, wire));
        toController->connect (controller);
        toProcessor->connect (processor);

        host = std::make_unique<TestHost::HostProcessData> (std::vector<int>(), std::vector<int>{2}, kMaxBlock);
        host->setEvents (&events);
        host->setParameterChanges (&changes);
        auto setup = host->processSetup();
        processor->setupProcessing (setup);
        processor->setActive (true);
        return true;
    }

    /** Undoes start() in a host's order; safe to call twice. */
    void stop()
    {
        if (toController != nullptr)
            toController->disconnectBoth();
        if (toProcessor != nullptr)
            toProcessor->disconnectBoth();
        toController = nullptr;
        toProcessor = nullptr;
        if (controllerStarted)
            controller->terminate();
        if (processorStarted)
        {
            processor->setActive (false);
            processor->terminate();
        }
        controllerStarted = processorStarted = false;
        pump.runPending();
    }

    /** Renders one block of n frames; the changes and notes are emptied afterwards. */
    Steinberg::tresult render (int n)
    {
        auto& data = host->prepare (n);
        const auto result = processor->process (data);
        host->advance();
        events.clear();
        changes.clear();
        return result;
    }

    bool outputIsSilent (int n)
    {
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < n; ++i)
                if (host->outputChannel (0, channel)[i] != 0.0f)
                    return false;
        return true;
    }

    std::uint32_t optionalId (WrapperLib::OptionalParamIds::Optional which) const
    {
        std::uint32_t id = 0;
        EXPECT_TRUE (controller->GetOptionalParamId (which, id, 0)) << "optional parameter " << which;
        return id;
    }

    std::uint32_t idOf (const std::string& name) const { return controller->GetSlotParamIdFromName (0, name); }

    /** start() as a first instance would: without the MIDI assignments an earlier
        controller saved at terminate, and listening to every MIDI channel (a
        preference an earlier instance may have kept otherwise). */
    bool startAfresh()
    {
        std::error_code error;
        std::filesystem::remove (std::filesystem::path (privateResources()).parent_path() / "tmp" / "plugin.prefmidi.xml",
                                 error);
        if (! start())
            return false;
        pump.runPending();
        controller->SetParamFromX (WrapperLib::kControllerIdPlugIn, idOf ("MIDI Channel"), WrapperLib::ParamValue (0.0f));
        return true;
    }

    /** The text the hardware keyboard's display would receive now: the
        "Hardware Display" parameter once the pending messages are handled. */
    std::string hardwareDisplay()
    {
        pump.runPending();
        std::uint32_t display = 0;
        EXPECT_TRUE (controller->GetReservedParamId (WrapperLib::InternalParamIds::kHardwareDisplay, display, 0));
        std::uint32_t size = 0;
        const void* data = nullptr;
        controller->GetInternalParamDataAndSize (display, size, data);
        return data != nullptr ? std::string (static_cast<const char*> (data), size) : std::string();
    }

    /** The float an internal parameter of the controller holds (-1 when none). */
    float controllerFloat (std::uint32_t id) const { return controller->GetFloatValue (id); }

    /** The controller's state as a host stores it, positioned at its start. */
    IPtr<Steinberg::MemoryStream> controllerState()
    {
        auto stream = Steinberg::owned (new Steinberg::MemoryStream());
        EXPECT_EQ (controller->getState (stream), Steinberg::kResultOk);
        stream->seek (0, Steinberg::IBStream::kIBSeekSet, nullptr);
        return stream;
    }

    IPtr<Steinberg::MemoryStream> processorState()
    {
        auto stream = Steinberg::owned (new Steinberg::MemoryStream());
        EXPECT_EQ (processor->getState (stream), Steinberg::kResultOk);
        stream->seek (0, Steinberg::IBStream::kIBSeekSet, nullptr);
        return stream;
    }

    // Members in construction order: the pump makes the test's thread the message thread.
    TestHost::HostRunLoop runLoop;
    TestHost::MessagePump pump{&runLoop};
    TestHost::TestHostApplication hostApplication;
    TestHost::ComponentHandler handler;
    TestHost::EventList events;
    TestHost::ParameterChanges changes;
    std::vector<WireValue> wire;
    IPtr<BaseProcessor> processor;
    IPtr<BaseController> controller;
    IPtr<RecordingProxy> toController;
    IPtr<RecordingProxy> toProcessor;
    std::unique_ptr<TestHost::HostProcessData> host;
    bool processorStarted = false;
    bool controllerStarted = false;
};

/** Reads a state stream back into a preset. */
inline JuceQuorvelLib::PresetData readState (Steinberg::MemoryStream& stream)
{
    JuceQuorvelLib::PresetData preset;
    stream.seek (0, Steinberg::IBStream::kIBSeekSet, nullptr);
    EXPECT_TRUE (WrapperLib::ReadPresetState (stream, preset));
    stream.seek (0, Steinberg::IBStream::kIBSeekSet, nullptr);
    return preset;
}

} // namespace ControllerTest
} // namespace Quorvel
