// The module's outward face: its load hooks and the class factory a host asks
// for the classes it may create.

#include "TonefieldController.h"
#include "TonefieldProductInfo.h"

#include "VST3/BaseProcessor.h"
#include "VST3/PluginFactoryIds.h"
#include "VST3/linux/PluginMessageThread.h"
#include "Vst3Sdk/CPluginFactory.h"
#include "Vst3Sdk/ModuleEntry.h"

#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>

using namespace Steinberg;

// Logging and resources start with the first processor or controller, not at load.
bool InitModule()
{
    return true;
}

bool DeinitModule()
{
    return true;
}

IPluginFactory* PLUGIN_API GetPluginFactory()
{
    using namespace Quorvel;

    // The module's toolkit is its own: no host dispatches it. Instances whose host
    // lends no run loop get the plug-in's own message thread.
    WrapperLib::PluginMessageThread::EnableForLoadedModule();

    if (gPluginFactory != nullptr)
    {
        gPluginFactory->addRef();
        return gPluginFactory;
    }

    static const PFactoryInfo factoryInfo (Tonefield::kVendor, Tonefield::kVendorUrl, Tonefield::kVendorEmail,
                                           PFactoryInfo::kUnicode);
    gPluginFactory = new CPluginFactory (factoryInfo);

    // Class 0: the audio processor. The order of registration is the class index hosts see.
    static const PClassInfo2 processorClass (WrapperLib::BaseProcessorUID.toTUID(), PClassInfo::kManyInstances,
                                             kVstAudioEffectClass, Tonefield::kProductName, Vst::kDistributable,
                                             Tonefield::plugType, "", Tonefield::kProductVersion,
                                             Tonefield::kSdkVersion);
    gPluginFactory->registerClass (&processorClass, &WrapperLib::BaseProcessor::createInstance);

    // Class 1: the edit controller, the class the processor names as its controller.
    static const PClassInfo2 controllerClass (WrapperLib::BaseControllerUID.toTUID(), PClassInfo::kManyInstances,
                                              kVstComponentControllerClass, Tonefield::kProductName, 0, "", "",
                                              Tonefield::kProductVersion, Tonefield::kSdkVersion);
    gPluginFactory->registerClass (&controllerClass, &Tonefield::TonefieldController::createInstance);

    return gPluginFactory;
}
