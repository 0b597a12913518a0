#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "common/EngineSwitches.h"
#include "common/SharedDataBlock.h"
#include "interfaces/ProcessorSDK.h"

namespace Quorvel
{
namespace RefEngines
{
/** What the reference engines share: the parameter table and its values, the
    state blob, the calls around Process and the failure switches. A concrete
    engine supplies its table and Process.

    Threads: Process runs on the audio thread and takes no lock; every other call
    comes from the loading or message thread and is serialised by a mutex that
    Process never touches. Float values are atomics; data values are
    SharedDataBlocks. */
class EngineProcessorBase : public Processor::IProcessor
{
public:
    /** The value kind of a parameter as the engine sees it. */
    enum class ParamKind
    {
        Float, ///< a continuous value from 0 to 1
        Discrete, ///< one of mValuesNb values, sent as index / (mValuesNb - 1)
        Data ///< a block of bytes of at most mDataSize bytes
    };

    /** Flags of a parameter. */
    enum ParamFlags : uint32_t
    {
        kFlagNone = 0,
        kFlagOutput = 1, ///< written by the engine, reported as a parameter output
        kFlagDumpTrigger = 2 ///< a value of 0.5 or more asks for a dump of the state
    };

    /** One row of an engine's parameter table. */
    struct ParamSpec
    {
        uint32_t mId;
        const char* mName;
        ParamKind mKind;
        uint32_t mValuesNb;
        float mDefault;
        uint32_t mDataSize;
        const uint8_t* mDefaultData;
        uint32_t mFlags;
    };

    /** Most parameters an engine of this family has. */
    static constexpr uint32_t kMaxParams = 1024;
    /** Largest data parameter; a table's larger size is cut to it. */
    static constexpr uint32_t kMaxDataSize = SharedDataBlock::kMaxCapacity;

    ~EngineProcessorBase() override;

    const Processor::ProcessorInfo& GetInfo() override;
    bool SetUp (const Processor::SetUp& setUp) override;
    bool Init (Processor::IProcessorHandler* handler) override;
    bool Terminate() override;
    bool SetState (const void* data, size_t size) override;
    bool GetState (void* buffer, size_t& size) override;
    bool GetParameter (uint32_t paramId, float& value) override;
    bool SetParameter (uint32_t paramId, float value) override;
    bool GetParameterData (uint32_t paramId, void* buffer, uint32_t& size) override;
    bool SetParameterData (uint32_t paramId, const void* data, uint32_t& size) override;
    bool GetParamInfo (uint32_t index, uint32_t& paramId, Processor::ParamInfo& info) override;

    /** Magic number at the start of a state blob. */
    static constexpr uint32_t kStateMagic = 0x45465251; // "QRFE"
    /** Version of the state blob layout. */
    static constexpr uint32_t kStateVersion = 1;

protected:
    EngineProcessorBase (const char* engineName, const ParamSpec* params, uint32_t specCount,
                         const EngineSwitches& switches, uint32_t inputChannels);

    /** Called by SetUp with the new sample rate, while the engine does not process. */
    virtual void SampleRateChanged (float sampleRate) = 0;
    /** Called by Terminate (and Init) to drop sounding notes and filter memories. */
    virtual void ResetSound() = 0;

    // --- for Process, on the audio thread ---

    /** True when Process may render: initialised and not switched to fail. Writes
        silence to the outputs otherwise. */
    bool BeginBlock (const Processor::ProcessData& data) noexcept;

    /** The caller's record, its output fields pointed at the engine's arrays (a null one
        reports nothing of that kind) and emptied. The record is handed over const, but its
        output fields are the engine's to fill in (the caller's record is not const). */
    static Processor::ProcessData& TakeOutputs (const Processor::ProcessData& data, Processor::MIDIPacket* midiOutputs,
                                                Processor::ParameterPacket* paramOutputs,
                                                Processor::DataMessage* dataOutputs) noexcept;

    /** Index of the parameter with that engine id, or -1. */
    int FindParamIndex (uint32_t paramId) const noexcept;

    /** Current float value of the parameter at index, in engine scale. */
    float GetValue (int index) const noexcept { return mFloatValues[index].load (std::memory_order_relaxed); }

    /** Discrete value of the parameter at index: round (value * (mValuesNb - 1)). */
    uint32_t GetDiscreteIndex (int index) const noexcept;

    /** Applies a parameter packet coming with the block; false for an unknown id or a data parameter. */
    bool ApplyParameterFromAudio (const Processor::ParameterPacket& packet) noexcept;

    /** Applies every data message that comes with the block, before it renders. */
    void ApplyDataInputs (const Processor::ProcessData& data) noexcept;

    /** Copies count samples of mix into every output channel of the block from frame start. */
    static void CopyToOutputs (const Processor::ProcessData& data, uint32_t start, const float* mix, uint32_t count) noexcept;

    /** Applies a data message coming with the block; kept for a later block when the
        message thread writes the same parameter at this moment. */
    bool ApplyDataFromAudio (uint32_t paramId, const void* data, uint64_t size) noexcept;

    /** Stores a value produced by the engine itself (e.g. an output parameter). */
    void SetValueFromAudio (int index, float value) noexcept;

    /** Copies the bytes of a data parameter when they changed since the last copy;
        answers whether buffer now holds them. */
    bool RefreshDataCopy (int index, uint8_t* buffer, uint32_t& size, uint32_t& seenSequence) const noexcept;

    /** Notes a malformed SysEx message, reported from the message thread later. */
    void CountRejectedSysEx() noexcept { mRejectedSysEx.fetch_add (1, std::memory_order_relaxed); }

    /** Notes a dump request that arrived with a block; the dump happens on the next message-thread call. */
    void RequestDump() noexcept { mDumpRequested.store (true, std::memory_order_relaxed); }

    /** The sample rate last given by SetUp. */
    float GetSampleRate() const noexcept { return mSampleRate.load (std::memory_order_relaxed); }

    const ParamSpec& GetSpec (int index) const noexcept { return mParams[index]; }
    uint32_t GetSpecCount() const noexcept { return mSpecCount; }

    /** A formatted line for the plug-in's log; message thread only. */
    void Log (int kind, const char* format, ...) __attribute__ ((format (printf, 3, 4)));

private:
    void ServiceDeferredRequests();
    void DumpState();
    void StoreDefaults();
    void RetryPendingData() noexcept;
    bool IsFloatKind (int index) const noexcept { return mParams[index].mKind != ParamKind::Data; }
    /** Bytes of the data parameter at index, within kMaxDataSize. */
    uint32_t DataSizeOf (int index) const noexcept;

    const char* mEngineName;
    const ParamSpec* mParams;
    uint32_t mSpecCount;
    EngineSwitches mSwitches;
    Processor::ProcessorInfo mInfo;
    Processor::IProcessorHandler* mHandler = nullptr;
    std::atomic<bool> mInitialised{false};
    std::atomic<float> mSampleRate{44100.0f};
    // Sized for the table when the engine is made, never on the audio thread.
    std::unique_ptr<std::atomic<float>[]> mFloatValues;
    /** One block per data parameter, null for the others. */
    std::vector<std::unique_ptr<SharedDataBlock>> mDataValues;

    // Data that arrived with a block while the message thread held the block; audio thread only.
    std::vector<std::unique_ptr<uint8_t[]>> mPendingData;
    std::unique_ptr<uint32_t[]> mPendingSize;
    std::unique_ptr<bool[]> mPending;

    std::atomic<uint32_t> mRejectedSysEx{0};
    uint32_t mReportedRejectedSysEx = 0;
    std::atomic<bool> mDumpRequested{false};
    std::mutex mMessageMutex;

    EngineProcessorBase (const EngineProcessorBase&) = delete;
    EngineProcessorBase& operator= (const EngineProcessorBase&) = delete;
};

} // namespace RefEngines
} // namespace Quorvel
