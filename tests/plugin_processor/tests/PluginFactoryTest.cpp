// The tonefield2 module as a host sees it: its factory and the processor class.

#include "ProcessorTestSupport.h"

#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace Steinberg;
using namespace Quorvel;

namespace
{
const std::string bundlePath = TF_TONEFIELD2_BUNDLE;

TEST (PluginFactoryTest, FactoryDescribesTheMakerAndTheProcessorClass)
{
    TestHost::PluginModule module;
    ASSERT_TRUE (module.load (bundlePath)) << module.error();
    auto* factory = module.factory();
    ASSERT_NE (factory, nullptr);

    PFactoryInfo info;
    ASSERT_EQ (factory->getFactoryInfo (&info), kResultOk);
    EXPECT_STREQ (info.vendor, "Quorvel");
    EXPECT_EQ (info.flags, 16);
    EXPECT_EQ (std::string (info.url).rfind ("https://", 0), 0u);
    EXPECT_EQ (std::string (info.email).rfind ("mailto:", 0), 0u);

    // The processor is class 0.
    ASSERT_GE (factory->countClasses(), 1);

    IPluginFactory2* factory2 = nullptr;
    ASSERT_EQ (factory->queryInterface (IPluginFactory2::iid, reinterpret_cast<void**> (&factory2)), kResultOk);
    ASSERT_NE (factory2, nullptr);
    PClassInfo2 processor;
    ASSERT_EQ (factory2->getClassInfo2 (0, &processor), kResultOk);
    factory2->release();

    const char expectedId[16] = {'Q', 'u', 'o', 'r', 'Y', 'M', 'E', 'X', 'T', 'f', 'i', '2', 'P', 'r', 'o', 'c'};
    EXPECT_EQ (std::memcmp (processor.cid, expectedId, 16), 0);
    EXPECT_EQ (processor.cardinality, 0x7FFFFFFF);
    EXPECT_STREQ (processor.category, "Audio Module Class");
    EXPECT_STREQ (processor.name, "Tone Field 2");
    EXPECT_EQ (processor.classFlags, 1u);
    EXPECT_STREQ (processor.subCategories, "Instrument|Synth");
    EXPECT_STREQ (processor.vendor, "");
    EXPECT_STREQ (processor.version, "2.1.2.80");
    EXPECT_STREQ (processor.sdkVersion, "VST 3.5.2");
}

TEST (PluginFactoryTest, ControllerIdEndsInCtrlAndIsTheProcessorsController)
{
    const char expectedId[16] = {'Q', 'u', 'o', 'r', 'Y', 'M', 'E', 'X', 'T', 'f', 'i', '2', 'C', 't', 'r', 'l'};
    EXPECT_EQ (std::memcmp (WrapperLib::BaseControllerUID.toTUID(), expectedId, 16), 0);

    ProcessorTest::BundleProcessor bundle;
    ASSERT_EQ (bundle.open (bundlePath), "");
    auto& instance = bundle.instance;

    TUID controllerClass{};
    ASSERT_EQ (instance.component()->getControllerClassId (controllerClass), kResultOk);
    EXPECT_EQ (std::memcmp (controllerClass, expectedId, 16), 0);
    instance.destroy();
    EXPECT_TRUE (bundle.module.unload());
}

TEST (PluginFactoryTest, EveryCallAnswersTheSameFactoryWithOneMoreReference)
{
    TestHost::PluginModule module;
    ASSERT_TRUE (module.load (bundlePath)) << module.error();
    using GetFactory = IPluginFactory*(PLUGIN_API*) ();
    auto getFactory = reinterpret_cast<GetFactory> (module.findSymbol ("GetPluginFactory"));
    ASSERT_NE (getFactory, nullptr);

    // The module shares its host's process: nothing but the entry points is exported.
    for (const auto* hidden : {"InitModule", "_Z10InitModulev", "_ZN9Steinberg14gPluginFactoryE"})
        EXPECT_EQ (module.findSymbol (hidden), nullptr) << hidden;

    const auto classes = module.factory()->countClasses();
    auto* again = getFactory();
    EXPECT_EQ (again, module.factory());
    EXPECT_EQ (again->countClasses(), classes);
    again->release();
    EXPECT_TRUE (module.unload());
}

TEST (PluginFactoryTest, ProcessorBusesAreStereoOutAndMidiIn)
{
    ProcessorTest::BundleProcessor bundle;
    ASSERT_EQ (bundle.open (bundlePath), "");
    auto& instance = bundle.instance;
    auto* component = instance.component();

    EXPECT_EQ (component->getBusCount (Vst::kAudio, Vst::kOutput), 1);
    EXPECT_EQ (component->getBusCount (Vst::kAudio, Vst::kInput), 0);
    EXPECT_EQ (component->getBusCount (Vst::kEvent, Vst::kInput), 1);

    auto* processor = instance.processor();
    Vst::SpeakerArrangement mono = Vst::SpeakerArr::kMono;
    Vst::SpeakerArrangement stereo = Vst::SpeakerArr::kStereo;
    EXPECT_EQ (processor->setBusArrangements (nullptr, 0, &mono, 1), kResultFalse);
    EXPECT_EQ (processor->setBusArrangements (nullptr, 0, &stereo, 1), kResultOk);
    EXPECT_EQ (processor->setBusArrangements (&mono, 1, &stereo, 1), kResultFalse);
    EXPECT_EQ (processor->setBusArrangements (&stereo, 1, nullptr, 0), kResultOk);
    instance.destroy();
}

} // namespace
