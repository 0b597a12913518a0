#pragma once

#include "Params/ParameterDescriptor.h"
#include "QuorvelProcessor/SharedObject.h"
#include "interfaces/ProcessorSDK.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace Quorvel
{
namespace WrapperLib
{
/** One engine instance in one slot: owns the instance, keeps the engine's
    parameter table, converts normalised values to engine values and back, and
    is the IProcessorHandler the engine reports to.

    Process runs on the audio thread and only ever try-locks the handler's mutex:
    Terminate, the destructor and CreateProcessor hold it, so an engine is never
    terminated, released or replaced while it renders, and the audio thread never
    waits (a busy engine is skipped for that block). Everything else is called on
    the message or the loading thread. */
class PlugInHandler : public Processor::IProcessorHandler
{
public:
    /** Takes an instance from factory (none when factory is null); not initialised yet. */
    PlugInHandler (const std::string& name, Processor::IProcessorFactory* factory);

    /** Takes the instance away from other (under its lock) and copies the rest. */
    PlugInHandler (PlugInHandler&& other);

    /** Terminates the engine when it is initialised, then releases it. */
    ~PlugInHandler() override;

    /** Replaces the instance with a new one from factory (the old one is
        released); true when an instance now exists. */
    bool CreateProcessor (Processor::IProcessorFactory* factory);

    //==============================================================================
    // The engine's callbacks

    void Log128 (const char* text, int kind) override;
    void Dump (const std::uint8_t* bytes, std::size_t size) override;

    //==============================================================================
    // Forwarded to the engine

    /** Audio thread: renders one block; false at once when the engine is busy
        terminating, not initialised, or failed. Allocates nothing and never logs:
        a block skipped while Terminate held the engine is counted, for the
        mixer to take (TakeSkippedBlocks) or else for Terminate to report. */
    virtual bool Process (const Processor::ProcessData& data);

    /** Any thread, lock-free: the blocks skipped since the last call. */
    std::uint32_t TakeSkippedBlocks() noexcept
    {
        // Read first: the usual answer, none, then costs no write.
        if (mSkippedBlocks.load (std::memory_order_relaxed) == 0)
            return 0;
        return mSkippedBlocks.exchange (0, std::memory_order_relaxed);
    }

    virtual bool SetUpProcessing (const Processor::SetUp& setUp);

    /** Initialises the engine (the argument is ignored: the handler passes
        itself) and reads its parameter table. */
    virtual bool Init (Processor::IProcessorHandler* handler);

    /** Terminates the engine under the lock; the instance stays until destruction. */
    virtual bool Terminate();

    virtual bool SetState (const void* data, std::size_t size);
    virtual bool GetState (void*& buffer, std::size_t& size);
    virtual bool SetParameter (std::uint32_t engineParamId, float value);
    virtual bool GetParameter (std::uint32_t engineParamId, float& value);
    virtual bool SetParameterData (std::uint32_t engineParamId, const void* data, std::uint32_t& size);
    virtual bool GetParameterData (std::uint32_t engineParamId, void* data, std::uint32_t& size);

    /** The copy of the engine's ProcessorInfo taken at the end of Init. */
    virtual const Processor::ProcessorInfo& GetInfo() const noexcept { return mInfo; }

    //==============================================================================
    // Parameter table and value scaling

    /** The engine id of an engine parameter name; false when the engine has none. */
    bool GetProcessorParameterId (const std::string& engineParamName, std::uint32_t& engineParamId) const;

    /** The description of an engine parameter id, or null. */
    const Processor::ParamInfo* FindParamInfo (std::uint32_t engineParamId) const noexcept;

    /** What MakeParameterPacket found. */
    enum class PacketResult
    {
        kOk, ///< the packet carries the engine value
        kUnmappable, ///< no usable packet: the value has no engine value
        kNotInitialised, ///< no packet: the engine is not initialised
        kUnknownParam, ///< no packet: the engine has no such parameter id
        kUnnamedParam ///< no packet: the engine marks the parameter unusable
    };

    /** Audio thread: the packet that sets the descriptor's engine parameter to a
        normalised value, without logging or allocating. */
    PacketResult MakeParameterPacket (const ParameterDescriptor& descriptor, float value,
                                      Processor::ParameterPacket& packet) const noexcept;

    /** The same, logged: true only for kOk. A value that cannot be mapped is
        refused after its "couldnot map" log, so the engine never receives -1. */
    bool CreateParameterPacket (const ParameterDescriptor& descriptor, float value,
                                Processor::ParameterPacket& packet) const;

    /** A normalised value in engine scale: discrete items map to
        processorValue / (engine value count - 1). Logs what cannot be mapped. */
    static bool ScaleParamValueToIProcessor (const ParameterDescriptor& descriptor, float value,
                                             const Processor::ParamInfo& info, float& engineValue);

    /** An engine value back to a normalised value; 0 (logged) when it cannot be mapped. */
    float ScaleIProcessorValueToParam (const ParameterDescriptor& descriptor, float engineValue) const;

    /** Audio thread: the same without logging; false (value 0) when it cannot be mapped. */
    bool TryScaleIProcessorValueToParam (const ParameterDescriptor& descriptor, float engineValue,
                                         float& value) const noexcept;

    //==============================================================================

    /** Opens the engine library at path into shared and creates its factory;
        null (logged) on any failure. The caller owns the factory. */
    static Processor::IProcessorFactory* LoadFactory (SharedObject& shared, const std::string& path);

    const std::string& GetName() const noexcept { return mName; }
    bool IsInitialised() const noexcept { return mInitialised.load (std::memory_order_acquire); }
    bool HasProcessor() const noexcept { return mProcessor != nullptr; }

private:
    struct ProcessorDeleter
    {
        void operator() (Processor::IProcessor* processor) const noexcept { delete processor; }
    };

    using ProcessorPointer = std::unique_ptr<Processor::IProcessor, ProcessorDeleter>;

    /** What a failed discrete mapping found, for the log line. */
    struct ScaleFailure
    {
        std::size_t mIndex = 0;
        std::uint64_t mProcessorValue = 0;
        std::uint64_t mValueCount = 0;
        bool mIndexOutOfRange = false;
    };

    static bool scaleToEngine (const ParameterDescriptor& descriptor, float value, const Processor::ParamInfo& info,
                               float& engineValue, ScaleFailure& failure) noexcept;

    bool terminateLocked();
    void reportSkippedBlocks();
    bool canForward() const noexcept { return IsInitialised() && mProcessor != nullptr; }

    ProcessorPointer mProcessor;
    std::mutex mMutex;
    std::string mName;
    std::map<std::uint32_t, Processor::ParamInfo> mParamInfos;
    std::map<std::string, std::uint32_t> mParamIds;
    std::atomic<bool> mInitialised{false};
    std::atomic<std::uint32_t> mSkippedBlocks{0}; ///< blocks refused while the lock was held
    Processor::ProcessorInfo mInfo;

    PlugInHandler (const PlugInHandler&) = delete;
    PlugInHandler& operator= (const PlugInHandler&) = delete;
    PlugInHandler& operator= (PlugInHandler&&) = delete;
};

} // namespace WrapperLib
} // namespace Quorvel
