#pragma once

// What the processor tests share: the product's processor linked directly with
// its resources found, messages as the controller sends them, and measures of
// the rendered output.

#include "CSingleton.h"
#include "Params/OptionalParamIds.h"
#include "jucequorvellib/src/Preset/PresetData.h"
#include "Preset/PresetStateStream.h"
#include "Resources.h"
#include "VST3/BaseProcessor.h"
#include "VST3/PluginFactoryIds.h"
#include "VST3/SteinbergMessageHelper.h"

#include "TestHost/EventList.h"
#include "TestHost/HostProcessData.h"
#include "TestHost/ParameterChanges.h"
#include "TestHost/PluginInstance.h"
#include "TestHost/PluginModule.h"
#include "TestHost/TestHostApplication.h"

#include <public.sdk/source/common/memorystream.h>
#include <public.sdk/source/vst/hosting/hostclasses.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Quorvel
{
namespace ProcessorTest
{
using Steinberg::IPtr;
using WrapperLib::BaseProcessor;

/** The largest block the tests hand to process(). */
constexpr int kMaxBlock = 10000;

/** The synthesiser's instrument ("Corvasse V3"). */
constexpr auto kSynthInstrument = JuceQuorvelLib::InstrumentId (2);

/** Root mean square of the first n samples of a channel. */
inline double rms (const float* samples, int n)
{
    if (samples == nullptr || n <= 0)
        return 0.0;
    double sum = 0.0;
    for (int i = 0; i < n; ++i)
        sum += static_cast<double> (samples[i]) * samples[i];
    return std::sqrt (sum / n);
}

/** True when every sample of every output channel of the prepared block is 0. */
inline bool isSilent (TestHost::HostProcessData& host, int n)
{
    auto& data = host.data();
    for (int bus = 0; bus < data.numOutputs; ++bus)
        for (int channel = 0; channel < data.outputs[bus].numChannels; ++channel)
            for (int i = 0; i < n; ++i)
                if (host.outputChannel (bus, channel)[i] != 0.0f)
                    return false;
    return true;
}

/** A message carrying one float value, as the controller sends it. */
inline IPtr<Steinberg::Vst::IMessage> makeValueMessage (std::uint32_t paramId, float value)
{
    IPtr<Steinberg::Vst::IMessage> message = Steinberg::owned (new Steinberg::Vst::HostMessage());
    auto scratch = Steinberg::owned (new Steinberg::Vst::HostAttributeList());
    WrapperLib::SteinbergMessageHelper::ParamDataToSteinbergMessage (paramId, &value, sizeof (value), *message, *scratch);
    return message;
}

/** The processor's state as a host stores it. */
inline IPtr<Steinberg::MemoryStream> makeStateStream (const JuceQuorvelLib::PresetData& preset)
{
    auto stream = Steinberg::owned (new Steinberg::MemoryStream());
    WrapperLib::operator<< (static_cast<Steinberg::IBStream&> (*stream), preset);
    stream->seek (0, Steinberg::IBStream::kIBSeekSet, nullptr);
    return stream;
}

/** The synthesiser's gain per velocity as its factory presets carry it: linear.
    Its description's default is all zeros, which plays nothing. */
inline std::string linearVelocityCurve()
{
    std::string curve (128, '\0');
    for (int i = 0; i < 128; ++i)
        curve[static_cast<std::size_t> (i)] = static_cast<char> ((i * 255) / 127);
    return curve;
}

/** A product preset naming the instruments of slots 1 and 2, each synthesiser
    part with an audible velocity curve. */
inline JuceQuorvelLib::PresetData makeProductPreset (JuceQuorvelLib::InstrumentId slot1, JuceQuorvelLib::InstrumentId slot2)
{
    JuceQuorvelLib::PresetData preset;
    preset.children.resize (2);
    preset.children[0].instrument = slot1;
    preset.children[1].instrument = slot2;
    for (std::uint32_t slot = 1; slot <= 2; ++slot)
        if (preset.children[slot - 1].instrument == kSynthInstrument)
            preset.dataValues[JuceQuorvelLib::GetSlotPrefix (slot) + "Velocity Curve"] = linearVelocityCurve();
    return preset;
}

/** The product's processor linked into the test, initialised and set up for
    processing at 44.1 kHz with the largest block the tests use. */
class DirectProcessor
{
public:
    explicit DirectProcessor (const std::string& moduleName = "tonefield2",
                              const std::string& resources = TF_TONEFIELD2_RESOURCES)
    {
        CSingleton<Resources>::getInstance()->SetResourcesFolder (resources);
        processor = Steinberg::owned (new BaseProcessor (moduleName));
    }

    ~DirectProcessor()
    {
        if (processor != nullptr)
        {
            processor->setActive (false);
            processor->terminate();
        }
    }

    /** initialize, setupProcessing and setActive; false when initialize refused. */
    bool start()
    {
        if (processor->initialize (&hostApplication) != Steinberg::kResultOk)
            return false;
        host = std::make_unique<TestHost::HostProcessData> (std::vector<int>(), std::vector<int>{2}, kMaxBlock);
        host->setEvents (&events);
        auto setup = host->processSetup();
        processor->setupProcessing (setup);
        processor->setActive (true);
        return true;
    }

    /** Renders one block of n frames; the note list is emptied afterwards. */
    Steinberg::tresult render (int n)
    {
        auto& data = host->prepare (n);
        const auto result = processor->process (data);
        host->advance();
        events.clear();
        return result;
    }

    /** A slot-0 parameter id by its optional name; fails the test when missing. */
    std::uint32_t optionalId (WrapperLib::OptionalParamIds::Optional which) const
    {
        std::uint32_t id = 0;
        EXPECT_TRUE (processor->GetOptionalParamId (which, id, 0)) << "optional parameter " << which;
        return id;
    }

    /** A parameter id of an instrument slot by its name; fails the test when missing. */
    std::uint32_t paramId (const char* name, std::uint32_t slot = 0) const
    {
        std::uint32_t id = 0;
        EXPECT_TRUE (processor->GetInstrumentParamDescProxy().GetParamIdFromName (slot, name, id)) << name;
        return id;
    }

    /** Host parameter changes handed to process() with every block from now on. */
    TestHost::ParameterChanges& sendParameterChanges()
    {
        parameterChanges = std::make_unique<TestHost::ParameterChanges>();
        host->setParameterChanges (parameterChanges.get());
        return *parameterChanges;
    }

    void setInternalFloat (std::uint32_t paramId, float value)
    {
        processor->SetInternalValue (paramId, sizeof (value), &value, WrapperLib::kControllerIdPlugIn);
    }

    /** Puts instruments into slots 1 and 2 through the state, then completes the
        controller's side of the synchronisation. */
    void loadParts (JuceQuorvelLib::InstrumentId slot1, JuceQuorvelLib::InstrumentId slot2)
    {
        auto stream = makeStateStream (makeProductPreset (slot1, slot2));
        ASSERT_EQ (processor->setState (stream), Steinberg::kResultOk);
        setInternalFloat (optionalId (WrapperLib::OptionalParamIds::kStateSynchronisation), 0.2f);
    }

    double outputRms (int channel, int n) { return rms (host->outputChannel (0, channel), n); }

    TestHost::TestHostApplication hostApplication;
    TestHost::EventList events;
    IPtr<BaseProcessor> processor;
    std::unique_ptr<TestHost::HostProcessData> host;
    std::unique_ptr<TestHost::ParameterChanges> parameterChanges;
};

/** The processor as a host makes it: from the plug-in bundle's factory, without
    its controller. */
struct BundleProcessor
{
    /** Loads the bundle and creates the processor; what failed, or nothing. */
    std::string open (const std::string& bundlePath)
    {
        if (! module.load (bundlePath))
            return module.error();
        if (! instance.create (*module.factory(), WrapperLib::BaseProcessorUID.toTUID(), &hostApplication, nullptr, false))
            return instance.error();
        return {};
    }

    TestHost::PluginModule module;
    TestHost::TestHostApplication hostApplication;
    TestHost::PluginInstance instance;
};

} // namespace ProcessorTest
} // namespace Quorvel
