#pragma once

#include "Params/ParamIdSpace.h"
#include "realtime/Nonblocking.h"
#include "QuorvelProcessor/BlockConversion.h"
#include "interfaces/ProcessorSDK.h"

#include <pluginterfaces/vst/ivstaudioprocessor.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <utility>

namespace Quorvel
{
namespace WrapperLib
{
class MidiConfigManager;
class ParamMappingMgr;
class PlugInsManager;
class ProcessDataManager;

/** Runs all engine slots for one host block. The engines of slots 1 and 2
    render into stereo scratch pairs that become the audio inputs of the main
    engine in slot 0, which writes the host's outputs and so mixes the multi.

    It also measures how much of the block's real time the work took and
    reports a smoothed figure about twice a second as the internal "CPU"
    parameter (0x80000005) on slot 0's output queue, and, when the description
    has one, reports the output's peak level about every 30 ms as the internal
    output-level parameter the same way.

    The audio processor owns it, binds it to its queues and slots once, gives it
    the sample rate from its set-up and calls Process from its audio callback.
    Process never allocates, never waits (a slot being changed or an engine
    being terminated is skipped for the block) and never logs: its lines are
    recorded for the queues' pump to write. */
class PlugInsMixer
{
public:
    /** Frames of each scratch channel; longer multi-slot blocks are rendered in pieces of this size. */
    static constexpr std::uint32_t kMaxFramesPerBlock = 4096;

    /** The internal parameter the CPU figure is reported as. */
    static constexpr std::uint32_t kCpuParamId = 0x80000005u;

    /** The internal parameter of the instrument description that receives the output level. */
    static constexpr const char* kOutputLevelParamName = "Output Level";
    /** The output-level parameter id while none is published. */
    static constexpr std::uint32_t kNoOutputLevelParam = 0xFFFFFFFFu;

    /** Calibrates the tick counter against the wall clock (sleeps 10 ms). */
    PlugInsMixer();

    /** Message thread, before processing: the processor's queues and slots (not
        owned) and its MIDI CC assignments (may be null). */
    void SetProcessDataManager (ProcessDataManager* queues) noexcept;
    void SetPlugInsManager (PlugInsManager* plugIns) noexcept;
    void SetMidiAssignmentManager (MidiConfigManager* midiAssignments) noexcept;

    /** Message thread: the controller's macro mapping manager, handed over when
        the controller connects (null when it disconnects). Safe while audio
        runs: returns once the audio thread has left the previous manager. */
    void SetParamMappingMgr (ParamMappingMgr* manager) noexcept { mConversion.SetParamMappingMgr (manager); }

    /** Audio thread: renders one host block through every slot. True when the
        main engine in slot 0 rendered all of it; false when it could not (not
        bound, no usable output bus, slot 0 empty, not initialised or busy), and
        the caller then silences the output rather than pass on what the buffers
        held. A block of no frames hands its parameter changes to the engines
        and renders nothing; its buffers may be missing. */
    bool Process (const Steinberg::Vst::ProcessData& host) TF_NONBLOCKING;

    /** Set-up thread, while the host does not process: stores the rate and
        passes it to every engine. */
    void SetSampleRate (float sampleRate);

    /** Message thread, before processing: the internal parameter the output's
        peak level is reported as (kNoOutputLevelParam: none). */
    void SetOutputLevelParamId (std::uint32_t paramId) noexcept
    {
        mOutputLevelParamId.store (paramId, std::memory_order_relaxed);
    }

    /** The peak of the last report period, linear, 0 to 1 (0 at start). */
    float GetOutputLevel() const noexcept { return mOutputLevel.load (std::memory_order_relaxed); }

    /** The smoothed fraction of the block time used (0 at start). */
    float GetCpuLoad() const noexcept { return mCpuLoad.load (std::memory_order_relaxed); }

    /** Tick counter ticks per microsecond, as calibrated (over the time since
        construction until ten milliseconds have passed). */
    double GetTicksPerMicrosecond() const noexcept;

    /** Message thread: writes the lines the audio path recorded, as the pump does. */
    void ReportIncidents() { mConversion.ReportIncidents(); }

    /** The per-block conversion (for the processor's reports and for tests). */
    BlockConversion& GetBlockConversion() noexcept { return mConversion; }

    /** The record slot's engine was last given (for tests and diagnostics). */
    const Processor::ProcessData& GetLastProcessData (std::uint32_t slot) const noexcept;

private:
    static constexpr std::uint32_t kNbSlots = ParamIdSpace::kNbSlots;
    static constexpr std::uint32_t kNbScratchSlots = 2;

    static std::uint64_t readTicks() noexcept;
    /** Ticks per microsecond since construction, and whether the span is long enough to keep. */
    std::pair<double, bool> measureTicksPerMicrosecond() const noexcept;

    bool flushParameterChanges (const Steinberg::Vst::ProcessData& host);
    bool renderWindow (const Steinberg::Vst::ProcessData& host, std::uint32_t nbSlots,
                       const BlockConversion::BlockWindow& window);
    void prepareProcessData (Processor::ProcessData& data, const Steinberg::Vst::ProcessData& host,
                             const Processor::ProcessorInfo& info, std::uint32_t frames) noexcept;
    void updateCpuLoad (std::uint64_t startTicks, std::uint32_t frames) noexcept;
    void updateOutputLevel (const Steinberg::Vst::ProcessData& host, std::uint32_t frames, bool rendered) noexcept;

    ProcessDataManager* mQueues = nullptr;
    PlugInsManager* mPlugIns = nullptr;
    MidiConfigManager* mMidiAssignments = nullptr;
    BlockConversion mConversion;

    alignas (16) float mScratch[kNbScratchSlots][2][kMaxFramesPerBlock]{};
    std::array<std::array<float*, 2>, kNbSlots> mOutputPointers{};
    std::array<std::array<float*, 4>, kNbSlots> mInputPointers{};
    std::array<Processor::ProcessData, kNbSlots> mProcessData{};

    std::atomic<float> mCpuLoad{0.0f};
    std::uint32_t mFramesCounted = 0;
    // Read by the message thread; relaxed is enough, as each is a value of its own.
    std::atomic<std::uint32_t> mOutputLevelParamId{kNoOutputLevelParam};
    std::atomic<float> mOutputLevel{0.0f};
    float mOutputPeak = 0.0f;
    std::uint32_t mOutputFramesCounted = 0;
    const std::uint64_t mCalibrationTicks;
    const std::int64_t mCalibrationMicroseconds;
    // Written once by the audio thread when calibrated, 0 before; read by tests.
    std::atomic<double> mTicksPerMicrosecond{0.0};
    Processor::SetUp mSetUp;

    PlugInsMixer (const PlugInsMixer&) = delete;
    PlugInsMixer& operator= (const PlugInsMixer&) = delete;
};

} // namespace WrapperLib
} // namespace Quorvel
