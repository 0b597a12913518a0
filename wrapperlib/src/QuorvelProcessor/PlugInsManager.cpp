#include "QuorvelProcessor/PlugInsManager.h"

#include "CLog.h"
#include "Params/OptionalParamIds.h"
#include "Params/ParamIdSpace.h"
#include "Params/SBindingInfo.h"
#include "Resources.h"

#include <cstring>
#include <fstream>
#include <stdexcept>

namespace Quorvel
{
namespace WrapperLib
{
namespace
{
bool isTransmittedToEngine (const ParameterDescriptor& descriptor)
{
    return descriptor.mBinding.mTransmitToEngine
        && descriptor.mBinding.mProcessorParamName != SBindingInfo::DONT_TRANSMIT_TO_ENGINE;
}
} // namespace

PlugInsManager::PlugInsManager (ProcessorDescriptors& descriptors)
    : mDescriptors (descriptors)
{
    for (auto& entry : mSlotIdToProcessorIdCache)
        entry.store (-1, std::memory_order_relaxed);
}

PlugInsManager::~PlugInsManager()
{
    for (auto slot = kMaxSlots; slot-- > 0;)
    {
        std::lock_guard<std::mutex> lock (mSlotLocks[slot]);
        mPluginSlots[slot].reset();
    }

    // Every instance is gone: the factories may go, and only then their libraries.
    mPlugInFactories.clear();
    mLibraries.clear();
}

bool PlugInsManager::Init (IParametersModifier* model)
{
    mModel = model;
    mLoaded = false;
    mSlotsCount = mDescriptors.Size() == 1 ? 1u : kMaxSlots;

    for (std::uint32_t slot = 0; slot < kMaxSlots; ++slot)
    {
        std::lock_guard<std::mutex> lock (mSlotLocks[slot]);
        mPluginSlots[slot].reset();
        mSlotIdToProcessorIdCache[slot].store (-1, std::memory_order_release);
    }

    for (std::uint32_t i = 0; i < mDescriptors.Size(); ++i)
    {
        const auto& descriptor = mDescriptors.GetDescriptor (static_cast<std::int32_t> (i));

        if (descriptor.mProcessorInstanceName.empty() || descriptor.mProcessorId != static_cast<std::int32_t> (i))
        {
            logger().buildLog ("description", eLogError, "one of the processor is bad");
            return false;
        }

        if (mPlugInFactories.count (static_cast<std::int32_t> (i)) != 0)
        {
            logger().buildLog ("description", eLogError, "twice the same ", "\n[LOG] ## desc.mProcessorId = ",
                               descriptor.mProcessorId, "\n[LOG] ## desc.mProcessorInstanceName = ",
                               descriptor.mProcessorInstanceName, "\n[LOG] ##  ProcessorDescriptor state:\n ",
                               mDescriptors.toString());
            return false;
        }
    }

    return true;
}

bool PlugInsManager::LoadPlugIns()
{
    if (mLoaded)
    {
        logger().buildLog ("internal", eLogError, "Plugins already loaded, no need to reload");
        return true;
    }

    mLibraries.resize (mDescriptors.Size());

    for (std::uint32_t i = 0; i < mDescriptors.Size(); ++i)
    {
        const auto id = static_cast<std::int32_t> (i);
        const auto& descriptor = mDescriptors.GetDescriptor (id);

        if (! LoadProcessorFactory (id))
        {
            logger().buildLog ("internal", eLogError, "could not load the engine ",
                               "\n[LOG] ## processor_name.c_str() = ", descriptor.mProcessorInstanceName,
                               "\n[LOG] ## libPath.c_str() = ", descriptor.mProcessorLibPath);
            continue;
        }

        if (descriptor.mIsMain)
            PutProcessorInstanceInSlot (id, 0);
    }

    mLoaded = true;
    return true;
}

bool PlugInsManager::resolveLibraryPath (const std::string& libPath, std::string& fullPath) const
{
    // A path the description gives as absolute names its file already; prefixing a
    // resource folder to it could only miss.
    if (! libPath.empty() && libPath.front() == '/' && std::ifstream (libPath).is_open())
    {
        fullPath = libPath;
        return true;
    }

    std::string folder;
    if (! CSingleton<Resources>::getInstance()->GetAbsoluteFolder (libPath, folder, true))
        return false;

    fullPath = folder + libPath;
    return true;
}

bool PlugInsManager::LoadProcessorFactory (int processorId)
{
    if (processorId < 0 || static_cast<std::uint32_t> (processorId) >= mDescriptors.Size())
    {
        logger().buildLog ("process", eLogError, "invalid processor id");
        return false;
    }

    try
    {
        const auto& libPath = mDescriptors.GetDescriptor (static_cast<std::int32_t> (processorId)).mProcessorLibPath;
        if (libPath.empty())
            return false;

        std::string fullPath;
        if (! resolveLibraryPath (libPath, fullPath))
        {
            logger().buildLog ("process", eLogError, "unable to find lib: ", libPath);
            return false;
        }

        logger().buildLog ("process", eLogNotice, "Loading PlugIn ", fullPath, "...");

        if (mLibraries.size() < mDescriptors.Size())
            mLibraries.resize (mDescriptors.Size());

        // Instances of the old factory live in its library's code: they go first,
        // then the factory, and only then may the library close.
        emptySlotsHolding (processorId);
        mPlugInFactories.erase (processorId);
        auto library = std::make_unique<SharedObject>();
        auto previous = std::move (mLibraries[static_cast<std::size_t> (processorId)]);
        previous.reset();

        FactoryPointer factory (PlugInHandler::LoadFactory (*library, fullPath));
        mLibraries[static_cast<std::size_t> (processorId)] = std::move (library);
        mPlugInFactories[processorId] = std::move (factory);
    }
    catch (...)
    {
        logger().buildLog ("process", eLogError, "ERROR : exception caught");
        return false;
    }

    const auto found = mPlugInFactories.find (processorId);
    return found != mPlugInFactories.end() && found->second != nullptr;
}

void PlugInsManager::emptySlotsHolding (std::int32_t processorId)
{
    for (std::uint32_t slot = 0; slot < kMaxSlots; ++slot)
    {
        if (mPluginSlots[slot] == nullptr || mSlotIdToProcessorIdCache[slot].load() != processorId)
            continue;

        logger().buildLog ("process", eLogWarning, "engine library reloaded: slot ", slot, " emptied");
        std::lock_guard<std::mutex> lock (mSlotLocks[slot]);
        emptySlotLocked (slot);
    }
}

void PlugInsManager::emptySlotLocked (std::uint32_t slot)
{
    if (auto& handler = mPluginSlots[slot])
    {
        if (handler->IsInitialised())
            handler->Terminate();
        handler.reset();
    }
    mSlotIdToProcessorIdCache[slot].store (-1, std::memory_order_release);
}

bool PlugInsManager::PutProcessorInstanceInSlot (int processorId, std::uint32_t slot)
{
    if (slot >= kMaxSlots)
    {
        logger().buildLog ("process", eLogError, "invalid processor slot id:", slot);
        return false;
    }

    if (mModel == nullptr)
        return false;

    if (slot >= mSlotsCount)
    {
        logger().buildLog ("process", eLogError, "invalid processor slot id:", slot,
                           " (mSlotIdToProcessorIdCache Size:", mSlotsCount, ")");
        return false;
    }

    // Held for the whole change: the audio thread skips this slot meanwhile.
    std::lock_guard<std::mutex> lock (mSlotLocks[slot]);
    mSlotIdToProcessorIdCache[slot].store (processorId, std::memory_order_release);

    if (processorId == -1)
    {
        emptySlotLocked (slot);
        return true;
    }

    const auto found = mPlugInFactories.find (processorId);
    if (found == mPlugInFactories.end() || found->second == nullptr)
    {
        logger().buildLog ("process", eLogError, "invalid processorid ", processorId, " for mPlugInFactories");
        return false;
    }

    auto* factory = found->second.get();
    const std::string name (factory->mName, ::strnlen (factory->mName, Processor::IProcessorFactory::kTextSize));

    // The old engine (if any) is terminated and released before the new one exists.
    mPluginSlots[slot].reset();
    mPluginSlots[slot] = std::make_unique<PlugInHandler> (name, factory);
    auto& handler = *mPluginSlots[slot];

    if (! handler.Init (nullptr))
    {
        logger().buildLog ("internal", eLogError, "could not init the engine ", name);
        return false;
    }

    bool result = handler.SetUpProcessing (mSetUp);

    // The engine slots (every slot but the player's own) hear "PresetLoading"
    // while their parameters arrive, so that the engine can hold back its
    // reaction to each of them.
    std::uint32_t presetLoadingEngineId = Processor::kNoParamId;
    if (slot >= 1 && slot < ParamIdSpace::kNbSlots)
    {
        std::uint32_t presetLoadingId = 0;
        if (mModel->GetOptionalParamId (OptionalParamIds::kPresetLoading, presetLoadingId, slot))
        {
            const auto& descriptor = mModel->GetDescriptor (presetLoadingId);
            std::uint32_t engineId = 0;
            if (handler.GetProcessorParameterId (descriptor.mBinding.mProcessorParamName, engineId))
            {
                presetLoadingEngineId = engineId;
                handler.SetParameter (engineId, 1.0f);
            }
        }
    }

    auto& proxy = mModel->GetInstrumentParamDescProxy();
    if (proxy.HasInstrumentInSlot (slot))
    {
        auto& description = proxy.GetInstrumentParamDesc (slot);
        const auto vstCount = static_cast<std::uint32_t> (description.GetVstParametersSize());
        const auto internalCount = static_cast<std::uint32_t> (description.GetInternalParametersSize());

        // Every binding is attempted, even after one failed.
        for (std::uint32_t i = 0; i < vstCount; ++i)
            result = InitBindingParamId (ParamIdSpace::MakeParamId (slot, i, false), slot, i, description) && result;

        for (std::uint32_t i = 0; i < internalCount; ++i)
            result = InitBindingParamId (ParamIdSpace::MakeParamId (slot, i, true), slot, i | ParamIdSpace::kInternalFlag,
                                         description)
                && result;
    }

    if (presetLoadingEngineId != Processor::kNoParamId)
        handler.SetParameter (presetLoadingEngineId, 0.0f);

    logger().buildLog ("parameters", eLogNotice,
                       result ? "[XML] Binding between vst3 and engine parameters OK"
                              : "[XML] Binding between vst3 and engine parameters FAILED");
    return result;
}

bool PlugInsManager::InitBindingParamId (std::uint32_t paramId, std::uint32_t slot, std::uint32_t index,
                                         InstrumentParamDesc& description)
{
    if (slot >= mSlotsCount)
    {
        logger().buildLog ("parameters", eLogError, "InitBindingParamId: slot id out of range: ", slot);
        return false;
    }

    auto* handler = mPluginSlots[slot].get();
    if (handler == nullptr)
        return true;

    {
        const auto& descriptor = description.GetDescriptor (index);
        if (descriptor.mBinding.mProcessorId != mSlotIdToProcessorIdCache[slot].load() || ! isTransmittedToEngine (descriptor))
            return true;

        if (descriptor.mBinding.mProcessorParamName.empty())
        {
            logger().buildLog ("parameters", eLogError, "the parameter ", descriptor.Name(),
                               " did not provide processor_paramname informations and can't be connected");
            return true;
        }
    }

    const auto engineParamName = description.GetDescriptor (index).mBinding.mProcessorParamName;
    std::uint32_t engineParamId = 0;
    if (! handler->GetProcessorParameterId (engineParamName, engineParamId))
    {
        logger().buildLog ("parameters", eLogError, "param ", engineParamName, " not found in the engine ",
                           handler->GetName(), ". Meaning VST not recognized");
        return false;
    }

    if (! description.SetDescriptorPlugInsBinding (index, static_cast<std::int32_t> (engineParamId)))
    {
        logger().buildLog ("internal", eLogError, "could not set bindinginfo of the descriptor ");
        return false;
    }

    const auto& descriptor = description.GetDescriptor (index);
    if (descriptor.HasFlags (ParameterDescriptor::kFlagIgnoreOnLoad))
        return true;

    if (! sendCurrentValue (*handler, paramId, engineParamId, descriptor))
    {
        logger().buildLog ("parameters", eLogWarning, "set parameter failed for param ", descriptor.Name(),
                           " param id ", paramId);
        return false;
    }

    if (descriptor.mEngineListener)
        description.AddEngineListenerParam (index);

    return true;
}

bool PlugInsManager::sendCurrentValue (PlugInHandler& handler, std::uint32_t paramId, std::uint32_t engineParamId,
                                       const ParameterDescriptor& descriptor)
{
    if (descriptor.mData.GetType() == kType_Float)
    {
        float value = descriptor.mData.GetFloat();
        if (mModel != nullptr)
        {
            if (ParamIdSpace::IsInternal (paramId))
            {
                std::uint32_t size = 0;
                const void* data = nullptr;
                mModel->GetInternalParamDataAndSize (paramId, size, data);
                value = 0.0f;
                if (data != nullptr && size == sizeof (float))
                    std::memcpy (&value, data, sizeof (float));
            }
            else
            {
                value = mModel->GetVstParameterValue (paramId);
            }
        }

        Processor::ParameterPacket packet;
        return handler.CreateParameterPacket (descriptor, value, packet) && handler.SetParameter (engineParamId, packet.mValue);
    }

    std::uint32_t size = static_cast<std::uint32_t> (descriptor.mData.GetDataSize());
    const void* data = descriptor.mData.GetData();
    if (mModel != nullptr)
        mModel->GetInternalParamDataAndSize (paramId, size, data);

    return handler.SetParameterData (engineParamId, data, size);
}

bool PlugInsManager::SetUpProcessing (const Processor::SetUp& setUp)
{
    mSetUp = setUp;
    bool result = true;

    for (std::uint32_t slot = 0; slot < kMaxSlots; ++slot)
    {
        std::lock_guard<std::mutex> lock (mSlotLocks[slot]);
        auto* handler = mPluginSlots[slot].get();
        if (handler == nullptr)
            continue;

        if (! handler->SetUpProcessing (setUp))
        {
            logger().buildLog ("init", eLogError, QUORVEL_HERE, "error when setting processor::setup on plug in handler ",
                               handler->GetName(), " SetUpProcessing");
            result = false;
        }
    }

    return result;
}

bool PlugInsManager::CreateParameterPacket (std::uint32_t slot, const ParameterDescriptor& descriptor, float value,
                                            Processor::ParameterPacket& packet) const
{
    if (slot >= mSlotsCount || mPluginSlots[slot] == nullptr)
        return false;

    return mPluginSlots[slot]->CreateParameterPacket (descriptor, value, packet);
}

bool PlugInsManager::logInvalidSlot (std::uint32_t slot) const
{
    if (slot < mSlotsCount)
        return false;

    logger().buildLog ("process", eLogError, "invalid processor slot id");
    return true;
}

std::int32_t PlugInsManager::GetProcessorIdFromSlot (std::uint32_t slot) const
{
    if (logInvalidSlot (slot))
        return -1;
    return mSlotIdToProcessorIdCache[slot].load (std::memory_order_acquire);
}

PlugInHandler* PlugInsManager::GetPlugInHandler (std::uint32_t slot) const
{
    if (logInvalidSlot (slot))
        return nullptr;
    return mPluginSlots[slot].get();
}

//==============================================================================
PlugInsManager::SlotAccess::SlotAccess (const PlugInsManager& manager, std::uint32_t slot) noexcept
{
    if (slot >= manager.mSlotsCount)
        return;

    if (mLock.TryLock (manager.mSlotLocks[slot]))
        mHandler = manager.mPluginSlots[slot].get();
}

} // namespace WrapperLib
} // namespace Quorvel
