#include "QuorvelProcessor/PlugInsMixer.h"

#include "CLog.h"
#include "QuorvelProcessor/PlugInsManager.h"
#include "QuorvelProcessor/ProcessDataManager.h"

#include <pluginterfaces/vst/ivstprocesscontext.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#endif

namespace Quorvel
{
namespace WrapperLib
{
namespace
{
constexpr float kDefaultSampleRate = 44100.0f;
constexpr float kDefaultTempo = 120.0f;
constexpr double kCpuSmoothing = 0.1;
constexpr double kCpuReportPeriodSeconds = 0.5;
// Faster than the level meters' 40 ms ticks, so that a meter never waits for a value.
constexpr double kOutputLevelReportPeriodSeconds = 0.03;

std::int64_t wallClockMicroseconds() noexcept
{
    return std::chrono::duration_cast<std::chrono::microseconds> (
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
} // namespace

std::uint64_t PlugInsMixer::readTicks() noexcept
{
#if defined(__x86_64__) || defined(__i386__)
    return __rdtsc();
#else
    return static_cast<std::uint64_t> (std::chrono::steady_clock::now().time_since_epoch().count());
#endif
}

PlugInsMixer::PlugInsMixer()
    // The tick counter is calibrated against the clock from here on, while the
    // instance is set up and plays: waiting here for a span to measure made every
    // new instance ten milliseconds later to sound.
    : mCalibrationTicks (readTicks())
    , mCalibrationMicroseconds (wallClockMicroseconds())
{
    for (std::uint32_t slot = 0; slot < kNbSlots; ++slot)
    {
        mProcessData[slot].mOutputs = mOutputPointers[slot].data();
        mProcessData[slot].mInputs = mInputPointers[slot].data();
    }
}

void PlugInsMixer::SetProcessDataManager (ProcessDataManager* queues) noexcept
{
    mQueues = queues;
    mConversion.Bind (mQueues, mPlugIns, mMidiAssignments);
}

void PlugInsMixer::SetPlugInsManager (PlugInsManager* plugIns) noexcept
{
    mPlugIns = plugIns;
    mConversion.Bind (mQueues, mPlugIns, mMidiAssignments);
}

void PlugInsMixer::SetMidiAssignmentManager (MidiConfigManager* midiAssignments) noexcept
{
    mMidiAssignments = midiAssignments;
    mConversion.Bind (mQueues, mPlugIns, mMidiAssignments);
}

void PlugInsMixer::SetSampleRate (float sampleRate)
{
    logger().buildLog ("init", eLogNotice, "PlugInsMixer : set sample rate to ",
                       std::to_string (sampleRate));
    mSetUp.mSampleRate = sampleRate;

    if (mPlugIns != nullptr)
        mPlugIns->SetUpProcessing (mSetUp);
}

const Processor::ProcessData& PlugInsMixer::GetLastProcessData (std::uint32_t slot) const noexcept
{
    return mProcessData[std::min (slot, kNbSlots - 1)];
}

//==============================================================================
bool PlugInsMixer::Process (const Steinberg::Vst::ProcessData& host) TF_NONBLOCKING
{
    const auto startTicks = readTicks();

    if (mQueues == nullptr || mPlugIns == nullptr)
        return false;

    // A block of no frames only delivers parameter changes (hosts flush them so
    // while the transport stands still): the engines take them and render nothing.
    if (host.numSamples == 0)
        return flushParameterChanges (host);

    // Without a stereo output no engine runs: it has nowhere valid to write.
    if (! BlockConversion::HasUsableOutput (host))
    {
        if (host.numOutputs <= 0 || host.outputs == nullptr)
            mConversion.CountIncident (BlockConversion::kNoOutputBus);
        else
            mConversion.CountIncident (BlockConversion::kUnsupportedChannelCount, 0, host.outputs[0].numChannels);
        return false;
    }

    const auto nbSlots = std::min (mPlugIns->GetSlotsCount(), kNbSlots);
    if (nbSlots == 0)
        return false;

    const auto frames = host.numSamples > 0 ? static_cast<std::uint32_t> (host.numSamples) : 0u;
    bool rendered = true;

    if (nbSlots == 1)
    {
        // One engine writes the host's buffers directly, whatever the block size.
        rendered = renderWindow (host, nbSlots, BlockConversion::BlockWindow::WholeBlock (host));
    }
    else
    {
        // The scratch pairs hold kMaxFramesPerBlock frames, so a longer block is
        // rendered in pieces rather than refused.
        std::uint32_t start = 0;
        do
        {
            BlockConversion::BlockWindow window;
            window.mStart = start;
            window.mFrames = std::min (kMaxFramesPerBlock, frames - start);
            window.mIsFirst = start == 0;
            window.mIsLast = start + window.mFrames >= frames;

            rendered = renderWindow (host, nbSlots, window) && rendered;
            start += window.mFrames;
        } while (start < frames);
    }

    updateOutputLevel (host, frames, rendered);
    updateCpuLoad (startTicks, frames);
    return rendered;
}

bool PlugInsMixer::flushParameterChanges (const Steinberg::Vst::ProcessData& host)
{
    if (host.inputParameterChanges == nullptr || host.inputParameterChanges->getParameterCount() <= 0)
        return true;

    const auto nbSlots = std::min (mPlugIns->GetSlotsCount(), kNbSlots);
    if (nbSlots == 0)
        return false;

    // Such a block often comes without buffers: the engines are shown a stereo
    // pair of their own, of which they write no frame.
    float* channels[2] = {mScratch[0][0], mScratch[0][1]};
    Steinberg::Vst::AudioBusBuffers output{};
    output.numChannels = 2;
    output.channelBuffers32 = channels;

    Steinberg::Vst::ProcessData flush = host;
    flush.symbolicSampleSize = Steinberg::Vst::kSample32;
    flush.numSamples = 0;
    flush.numInputs = 0;
    flush.inputs = nullptr;
    flush.numOutputs = 1;
    flush.outputs = &output;
    flush.inputEvents = nullptr;
    flush.outputEvents = nullptr;
    return renderWindow (flush, nbSlots, BlockConversion::BlockWindow::WholeBlock (flush));
}

bool PlugInsMixer::renderWindow (const Steinberg::Vst::ProcessData& host, std::uint32_t nbSlots,
                                 const BlockConversion::BlockWindow& window)
{
    for (std::uint32_t scratch = 0; scratch + 1 < nbSlots; ++scratch)
        for (auto& channel : mScratch[scratch])
            std::fill (channel, channel + window.mFrames, 0.0f);

    mConversion.BeginBlockWindow (host, window, nbSlots);
    bool mainRendered = false;

    for (std::uint32_t slot = nbSlots; slot-- > 0;)
    {
        PlugInsManager::SlotAccess access (*mPlugIns, slot);
        auto* handler = access.GetHandler();
        if (handler == nullptr || ! handler->IsInitialised())
            continue;

        auto& data = mProcessData[slot];
        prepareProcessData (data, host, handler->GetInfo(), window.mFrames);
        data.mOutputs = mOutputPointers[slot].data();
        data.mInputs = mInputPointers[slot].data();

        // Its result only says whether every parameter change could be forwarded;
        // the engine renders either way, as long as the audio is in place.
        mConversion.SetUpQuorvelProcessData (host, data, slot, handler, window);
        if (data.mOutputChannelNumber != 2)
            continue;

        if (slot > 0)
        {
            data.mOutputs[0] = mScratch[slot - 1][0];
            data.mOutputs[1] = mScratch[slot - 1][1];
        }
        else if (nbSlots > 1)
        {
            auto& inputs = mInputPointers[0];
            for (std::uint32_t scratch = 0; scratch + 1 < nbSlots; ++scratch)
            {
                inputs[2 * scratch] = mScratch[scratch][0];
                inputs[2 * scratch + 1] = mScratch[scratch][1];
            }
            data.mInputs = inputs.data();
            data.mInputChannelNumber = 2 * (nbSlots - 1);
        }

        const bool rendered = handler->Process (data);
        for (auto skipped = handler->TakeSkippedBlocks(); skipped > 0; --skipped)
            mQueues->GetAudioThreadLines().Record (AudioThreadLines::kProcessWhileTerminating);
        mConversion.TearDownQuorvelProcessData (data, slot, handler);

        if (slot == 0)
            mainRendered = rendered;
    }

    return mainRendered;
}

void PlugInsMixer::prepareProcessData (Processor::ProcessData& data, const Steinberg::Vst::ProcessData& host,
                                       const Processor::ProcessorInfo& info, std::uint32_t frames) noexcept
{
    data.mOffline = host.processMode == Steinberg::Vst::kOffline ? 1 : 0;
    data.mSampleRate = kDefaultSampleRate;
    data.mTempo = kDefaultTempo;
    data.mIsPlaying = 0;
    data.ClearEvents();
    data.mInputChannelNumber = info.mInputChannelNumber;
    data.mOutputChannelNumber = 2;
    data.mFrameNumber = frames;

    if (const auto* context = host.processContext)
    {
        data.mSampleRate = static_cast<float> (context->sampleRate);
        if ((context->state & Steinberg::Vst::ProcessContext::kTempoValid) != 0)
            data.mTempo = static_cast<float> (context->tempo);
        data.mIsPlaying = (context->state & Steinberg::Vst::ProcessContext::kPlaying) != 0 ? 1 : 0;
    }
}

double PlugInsMixer::GetTicksPerMicrosecond() const noexcept
{
    const double calibrated = mTicksPerMicrosecond.load (std::memory_order_relaxed);
    return calibrated > 0.0 ? calibrated : measureTicksPerMicrosecond().first;
}

std::pair<double, bool> PlugInsMixer::measureTicksPerMicrosecond() const noexcept
{
    // Ten milliseconds give the ratio to a fraction of a percent; a shorter span
    // serves meanwhile, and is already close after a block.
    constexpr std::int64_t kCalibrationSpanMicroseconds = 10000;
    const auto ticks = readTicks() - mCalibrationTicks;
    const auto microseconds = wallClockMicroseconds() - mCalibrationMicroseconds;
    if (microseconds <= 0 || ticks == 0)
        return {1.0, false};
    return {static_cast<double> (ticks) / static_cast<double> (microseconds),
            microseconds >= kCalibrationSpanMicroseconds};
}

void PlugInsMixer::updateCpuLoad (std::uint64_t startTicks, std::uint32_t frames) noexcept
{
    // A block without frames has no duration to measure against.
    if (frames == 0)
        return;

    double ticksPerMicrosecond = mTicksPerMicrosecond.load (std::memory_order_relaxed);
    if (ticksPerMicrosecond <= 0.0)
    {
        const auto [measured, settled] = measureTicksPerMicrosecond();
        ticksPerMicrosecond = measured;
        if (settled)
            mTicksPerMicrosecond.store (measured, std::memory_order_relaxed);
    }

    const auto ticks = static_cast<double> (readTicks() - startTicks);
    const double sampleRate = mSetUp.mSampleRate;
    const double usage = sampleRate * (ticks * 0.000001) / (static_cast<double> (frames) * ticksPerMicrosecond);
    const auto load = static_cast<float> (usage * kCpuSmoothing
                                          + static_cast<double> (mCpuLoad.load (std::memory_order_relaxed))
                                              * (1.0 - kCpuSmoothing));
    mCpuLoad.store (load, std::memory_order_relaxed);

    mFramesCounted += frames;
    if (mFramesCounted < static_cast<std::uint32_t> (std::trunc (sampleRate * kCpuReportPeriodSeconds)))
        return;

    mFramesCounted = 0;
    Processor::ParameterPacket packet;
    packet.mParamId = kCpuParamId;
    packet.mSampleOffset = 0;
    packet.mValue = load;
    mQueues->AddParameterPacketOnOutputQueue (packet, 0);
}

void PlugInsMixer::updateOutputLevel (const Steinberg::Vst::ProcessData& host, std::uint32_t frames,
                                      bool rendered) noexcept
{
    const auto paramId = mOutputLevelParamId.load (std::memory_order_relaxed);
    if (paramId == kNoOutputLevelParam || frames == 0)
        return;

    // A block that was not rendered is silenced by the caller: it adds nothing.
    if (rendered)
    {
        const auto& bus = host.outputs[0];
        for (std::int32_t channel = 0; channel < bus.numChannels; ++channel)
        {
            const float* samples = bus.channelBuffers32[channel];
            for (std::uint32_t i = 0; i < frames; ++i)
            {
                const float magnitude = std::fabs (samples[i]);
                // NaN fails the comparison and so never becomes the peak.
                if (magnitude > mOutputPeak)
                    mOutputPeak = magnitude;
            }
        }
    }

    mOutputFramesCounted += frames;
    const double sampleRate = mSetUp.mSampleRate;
    if (mOutputFramesCounted < static_cast<std::uint32_t> (std::trunc (sampleRate * kOutputLevelReportPeriodSeconds)))
        return;

    // Parameters are normalised: an output above full scale shows as full.
    const float level = std::isfinite (mOutputPeak) ? std::min (mOutputPeak, 1.0f) : 1.0f;
    mOutputFramesCounted = 0;
    mOutputPeak = 0.0f;
    mOutputLevel.store (level, std::memory_order_relaxed);

    Processor::ParameterPacket packet;
    packet.mParamId = paramId;
    packet.mSampleOffset = 0;
    packet.mValue = level;
    mQueues->AddParameterPacketOnOutputQueue (packet, 0);
}

} // namespace WrapperLib
} // namespace Quorvel
