// The frame test module's factory and module hooks.

#include "FrameTestController.h"
#include "FrameTestIds.h"
#include "FrameTestLifetime.h"
#include "FrameTestProcessor.h"

#include "Vst3Sdk/CPluginFactory.h"
#include "Vst3Sdk/ModuleEntry.h"

#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>

#include <atomic>

#if FRAME_TEST_WITH_JUCE
#include <juce_events/juce_events.h>
#endif

using namespace Steinberg;

namespace Quorvel
{
namespace FrameTest
{

namespace
{

// Counts processors and controllers together. It is atomic, so the total holds even when objects
// are made and released on different threads.
std::atomic<int> liveObjects{0};

} // namespace

void objectCreated() { ++liveObjects; }
void objectDestroyed() { --liveObjects; }

} // namespace FrameTest
} // namespace Quorvel

bool InitModule()
{
    return true;
}

// Refusing the exit is how the module tells its test that something was left behind.
bool DeinitModule()
{
#if FRAME_TEST_WITH_JUCE
    // The last processor gone must have shut the module's JUCE down with it.
    if (juce::MessageManager::getInstanceWithoutCreating() != nullptr)
        return false;
#endif

    // One controller still referenced leaves the count at 1 and refuses the exit, and so does a
    // factory that is still set.
    return Quorvel::FrameTest::liveObjects.load() == 0 && gPluginFactory == nullptr;
}

// The first call builds the factory and registers both classes. While that factory exists, later
// calls hand out the same object with one more reference, so each caller has one of its own to
// release.
IPluginFactory* PLUGIN_API GetPluginFactory()
{
    using namespace Quorvel::FrameTest;

    if (gPluginFactory != nullptr)
    {
        gPluginFactory->addRef();
        return gPluginFactory;
    }

    static const PFactoryInfo factoryInfo ("Quorvel", "https://www.quorvel.example",
                                           "mailto:support@quorvel.example", PFactoryInfo::kUnicode);
    gPluginFactory = new CPluginFactory (factoryInfo);

    // kDistributable tells the host that processor and controller may run apart, so they must not
    // rely on pointers to each other.
    static const PClassInfo2 processorClass (processorUid.toTUID(), PClassInfo::kManyInstances,
                                             kVstAudioEffectClass, "Frame Test", Vst::kDistributable,
                                             "Fx", "", "1.0.0", "VST 3.5.2");
    static const PClassInfo2 controllerClass (controllerUid.toTUID(), PClassInfo::kManyInstances,
                                              kVstComponentControllerClass, "Frame Test", 0,
                                              "", "", "1.0.0", "VST 3.5.2");

    // The processor names controllerUid as its controller class, so the second class must stay
    // registered under that id.
    gPluginFactory->registerClass (&processorClass, &FrameTestProcessor::createInstance);
    gPluginFactory->registerClass (&controllerClass, &FrameTestController::createInstance);
    return gPluginFactory;
}
