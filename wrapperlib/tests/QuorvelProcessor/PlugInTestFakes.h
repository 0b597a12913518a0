#pragma once

// Shared fakes of the engine-hosting tests: a parameter model over a store of
// the test's own, an audio processor stand-in that records what reaches the
// controller, descriptor makers, and the switches of the reference engines.

#include "realtime/Nonblocking.h"
#include "CLog.h"
#include "Params/IParametersModifier.h"
#include "Params/InstrumentParamDescArray.h"
#include "Params/ParameterDescriptor.h"
#include "Params/SBindingInfo.h"
#include "QuorvelProcessor/IEngineHost.h"
#include "QuorvelProcessor/PlugInsManager.h"
#include "QuorvelProcessor/ProcessDataManager.h"
#include "Description/ProcessorDescriptors.h"
#include "TestSupport/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include <unistd.h>
#include <utility>
#include <vector>

namespace Quorvel
{
namespace EngineTesting
{
using namespace WrapperLib;

/** The reference engine libraries of the build tree. */
inline std::string RefSynthPath()
{
    return std::string (TF_ENGINES_DIR) + "/librefsynth.so";
}

inline std::string RefMainPath()
{
    return std::string (TF_ENGINES_DIR) + "/librefmain.so";
}

/** Lets every line of the engine-hosting categories through, so tests can see
    info and notice lines too. A category some earlier test already registered
    at a higher threshold is reset by reloading the configuration. */
inline void EnableEngineLogs()
{
    static const char* const kCategories[] = {"process", "internal", "parameters", "description", "message",
                                              "state", "init", "external", "exit"};
    // One file per process: ctest runs test processes in parallel, and a file
    // truncated by one while another parses it would lose the levels.
    static const std::string path =
        std::string (TF_TEST_BINARY_DIR) + "/engine-hosting-log-" + std::to_string (::getpid()) + ".conf";
    {
        std::ofstream conf (path, std::ios::trunc);
        for (const auto* category : kCategories)
            conf << category << " debug\n";
    }

    auto& log = logger();
    static const bool parsed = [&log]
    {
        log.parseConfFile (path);
        return true;
    }();
    (void) parsed;

    for (const auto* category : kCategories)
    {
        ELogLevel level{};
        if (log.getCategoryLevel (category, level) && level > ELogLevel::eLogDebug)
        {
            log.reloadConf (path, "");
            return;
        }
    }
}

using Quorvel::TestSupport::ScopedEnvironment;

//==============================================================================
/** A float parameter bound to an engine parameter of a processor. */
inline ParameterDescriptor BoundFloat (const std::string& name, std::int32_t processorId, const std::string& engineName,
                                       float value = 0.5f)
{
    ParameterDescriptor descriptor;
    descriptor.SetName (name);
    descriptor.mData = ParamValue (value);
    descriptor.mBinding.mProcessorId = processorId;
    descriptor.mBinding.mProcessorParamName = engineName;
    return descriptor;
}

/** A discrete parameter bound to an engine parameter. */
inline ParameterDescriptor BoundList (const std::string& name, std::int32_t processorId, const std::string& engineName,
                                      std::vector<std::string> items, std::vector<std::uint32_t> processorValues,
                                      float value = 0.0f)
{
    auto descriptor = BoundFloat (name, processorId, engineName, value);
    descriptor.mIsDiscrete = true;
    descriptor.SetItems (std::move (items), std::move (processorValues));
    return descriptor;
}

/** A data parameter of size bytes (zero-filled) bound to an engine parameter. */
inline ParameterDescriptor BoundData (const std::string& name, std::int32_t processorId, const std::string& engineName,
                                      std::uint64_t size)
{
    ParameterDescriptor descriptor;
    descriptor.SetName (name);
    descriptor.mData.InitData (size);
    descriptor.mBinding.mProcessorId = processorId;
    descriptor.mBinding.mProcessorParamName = engineName;
    return descriptor;
}

/** A parameter that no engine receives (keyboard notes, plug-in settings). */
inline ParameterDescriptor Unbound (const std::string& name, float value = 0.0f)
{
    ParameterDescriptor descriptor;
    descriptor.SetName (name);
    descriptor.mData = ParamValue (value);
    descriptor.mBinding.mProcessorParamName = SBindingInfo::DONT_TRANSMIT_TO_ENGINE;
    descriptor.mBinding.mTransmitToEngine = false;
    return descriptor;
}

//==============================================================================
/** A parameter model over the test's own description store: values live in
    maps, a parameter never set reads its description's default.

    The processor's own model is lock-free, and RealtimeSanitizer checks it
    through the processor tests. This stand-in keeps its maps under a lock
    (and a first write of an id allocates), so the sanitizer looks past it. */
class FakeModel : public IParametersModifier
{
public:
    explicit FakeModel (InstrumentParamDescArray& store)
        : IParametersModifier (store)
    {
    }

    float GetVstParameterValue (std::uint32_t paramId) const override
    {
        TF_RTSAN_ALLOW_BLOCKING_IN_SCOPE(); // a stand-in, see above
        std::lock_guard<std::mutex> lock (mMutex);
        const auto found = mVst.find (paramId);
        if (found != mVst.end())
            return found->second;
        const auto& descriptor = GetDescriptor (paramId);
        return descriptor.mData.GetType() == kType_Float ? descriptor.mData.GetValue() : 0.0f;
    }

    void SetVstValue (std::uint32_t paramId, float value, ControllerId) override
    {
        TF_RTSAN_ALLOW_BLOCKING_IN_SCOPE(); // a stand-in, see above
        std::lock_guard<std::mutex> lock (mMutex);
        mVst[paramId] = value;
    }

    void GetInternalParamDataAndSize (std::uint32_t paramId, std::uint32_t& size, const void*& data) const override
    {
        TF_RTSAN_ALLOW_BLOCKING_IN_SCOPE(); // a stand-in, see above
        std::lock_guard<std::mutex> lock (mMutex);
        const auto found = mInternal.find (paramId);
        if (found != mInternal.end())
        {
            size = static_cast<std::uint32_t> (found->second.size());
            data = found->second.data();
            return;
        }

        const auto& value = GetDescriptor (paramId).mData;
        size = static_cast<std::uint32_t> (value.GetDataSize());
        data = value.GetType() == kType_Float ? value.GetFloatAddress() : value.GetData();
    }

    bool SetInternalValue (std::uint32_t paramId, std::uint32_t size, const void* data, ControllerId) override
    {
        TF_RTSAN_ALLOW_BLOCKING_IN_SCOPE(); // a stand-in, see above
        std::lock_guard<std::mutex> lock (mMutex);
        const auto* bytes = static_cast<const std::uint8_t*> (data);
        mInternal[paramId].assign (bytes, bytes + size);
        return true;
    }

    /** Refreshes the cached optional ids of every slot. */
    void RefreshIds()
    {
        for (std::uint32_t slot = 0; slot < ParamIdSpace::kNbSlots; ++slot)
            LoadAllOptionalParametersIds (slot);
    }

private:
    mutable std::mutex mMutex;
    std::map<std::uint32_t, float> mVst;
    std::map<std::uint32_t, std::vector<std::uint8_t>> mInternal;
};

//==============================================================================
/** The audio processor as the queues see it: records every value sent to the
    controller and every engine read-back it was asked for. */
class FakeEngineHost : public IEngineHost
{
public:
    struct SentValue
    {
        std::uint32_t mParamId = 0;
        std::vector<std::uint8_t> mBytes;

        float AsFloat() const
        {
            float value = -100.0f;
            if (mBytes.size() == sizeof (float))
                std::memcpy (&value, mBytes.data(), sizeof (float));
            return value;
        }

        std::string AsText() const { return std::string (mBytes.begin(), mBytes.end()); }
    };

    explicit FakeEngineHost (IParametersModifier& model)
        : mModel (model)
    {
    }

    IParametersModifier& GetParametersModifier() override { return mModel; }

    bool SendParameterToController (const void* data, std::uint32_t size, std::uint32_t paramId) override
    {
        SentValue sent;
        sent.mParamId = paramId;
        const auto* bytes = static_cast<const std::uint8_t*> (data);
        if (bytes != nullptr)
            sent.mBytes.assign (bytes, bytes + size);
        mSent.push_back (std::move (sent));
        return true;
    }

    void SendEngineValueToController (std::uint32_t slot, std::uint32_t paramId) override
    {
        mEngineValueRequests.emplace_back (slot, paramId);
    }

    bool IsConnectedToController() const override { return mConnected; }
    bool IsLoadingState() const override { return mLoadingState; }
    IParametersModifier::ESynchroState GetSynchroState() const override { return mSynchroState; }

    IParametersModifier& mModel;
    std::vector<SentValue> mSent;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> mEngineValueRequests;
    bool mConnected = true;
    bool mLoadingState = false;
    IParametersModifier::ESynchroState mSynchroState = IParametersModifier::kSynchroIdle;
};

//==============================================================================
/** The processor's side over a fake model: the descriptions, the model, the
    fake processor the queues report to, the engines' registry and slots, and
    the queues between them. */
struct EngineObjects
{
    /** The id of the parameter named name in slot; a failure when it has none. */
    std::uint32_t IdOf (const std::string& name, std::uint32_t slot = 0)
    {
        std::uint32_t id = 0;
        EXPECT_TRUE (mModel.GetInstrumentParamDescProxy().GetParamIdFromName (slot, name, id)) << name;
        return id;
    }

    InstrumentParamDescArray mStore;
    FakeModel mModel{mStore};
    FakeEngineHost mHost{mModel};
    ProcessorDescriptors mRegistry;
    PlugInsManager mManager{mRegistry};
    ProcessDataManager mQueues;
};

} // namespace EngineTesting
} // namespace Quorvel
