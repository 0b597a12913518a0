// The module's VST2 face: hosts that still load VST2 plug-ins (from ~/.vst or
// $VST_PATH) get the same processor and controller through the VST2 adapter,
// which also carries the NKS protocol.

#include "TonefieldProductInfo.h"

#include "VST3/PluginFactoryIds.h"
#include "Vst2/Vst2Wrapper.h"

#include <pluginterfaces/base/ipluginbase.h>

using namespace Steinberg;

namespace
{
_fstEffect* createEffectInstance (Quorvel::Vst2HostCallback audioMaster)
{
    auto* factory = GetPluginFactory();
    if (factory == nullptr)
        return nullptr;
    TUID processorClass{};
    Quorvel::WrapperLib::BaseProcessorUID.toTUID (processorClass);
    auto* effect = Quorvel::Vst2Wrapper::create (factory, processorClass, Quorvel::Tonefield::kVst2UniqueId, audioMaster);
    // The adapter keeps its own reference to the factory.
    factory->release();
    return effect;
}
} // namespace

extern "C"
{
    /** The VST2 entry: a new effect for the host, or null when none can be made. */
    SMTG_EXPORT_SYMBOL _fstEffect* VSTPluginMain (Quorvel::Vst2HostCallback audioMaster);

    /** The same entry under the name older hosts look up. */
    SMTG_EXPORT_SYMBOL _fstEffect* VSTPluginMainUnderOldName (Quorvel::Vst2HostCallback audioMaster) __asm__("main");
}

_fstEffect* VSTPluginMain (Quorvel::Vst2HostCallback audioMaster)
{
    try
    {
        return audioMaster != nullptr ? createEffectInstance (audioMaster) : nullptr;
    }
    catch (...)
    {
        // The host is foreign code: nothing may unwind into it.
        return nullptr;
    }
}

_fstEffect* VSTPluginMainUnderOldName (Quorvel::Vst2HostCallback audioMaster)
{
    return VSTPluginMain (audioMaster);
}
