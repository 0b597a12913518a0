// The audio side of the processor: process(), the silence rules and the small
// set-up calls. Everything reached from process() allocates nothing, takes no
// lock the message thread holds and never logs.

#include "VST3/BaseProcessor.h"

#include "CLog.h"
#include "QuorvelProcessor/PlugInsManager.h"
#include "QuorvelProcessor/PlugInsMixer.h"
#include "VST3/HostCallGuard.h"
#include "VST3/linux/PluginMessageThread.h"

#include <pluginterfaces/vst/ivstprocesscontext.h>

#include <cmath>
#include <cstring>

namespace Quorvel
{
namespace WrapperLib
{
using namespace Steinberg;

namespace
{
/** Below this level a sample counts as silent (about -77.6 dBFS). */
constexpr double kSilenceThreshold = 0.000132184039;
// Only samples 0, 10, 20 and so on are probed: a block of 64 frames costs at most 7 looks per
// channel, and a click between two probes goes unseen.
constexpr int kSilenceProbeStride = 10;

/** Clears the processing flag however the block ends. */
class ProcessingScope
{
public:
    explicit ProcessingScope (std::atomic<bool>& flag) noexcept
        : mFlag (flag)
    {
        // This store has to come before the block reads any stop flag. With a weaker order the
        // later loads could overtake it, and the block and the message thread could each miss the
        // other.
        mFlag.store (true, std::memory_order_seq_cst);
    }

    // Unwinding runs this before process() enters its handler, so the flag is already false there
    // and the message thread may be replacing engines. The handler must therefore touch only the
    // host's buffers.
    ~ProcessingScope() { mFlag.store (false, std::memory_order_seq_cst); }

private:
    std::atomic<bool>& mFlag;
    // A copy would clear the flag when it died, while the block was still running.
    ProcessingScope (const ProcessingScope&) = delete;
    ProcessingScope& operator= (const ProcessingScope&) = delete;
};
} // namespace

//==============================================================================
tresult PLUGIN_API BaseProcessor::process (Vst::ProcessData& data) TF_NONBLOCKING
{
    // Stored ahead of the early return, so an empty block counts as a call too.
    mProcessCalled.store (true, std::memory_order_release);

    // A block of no frames may still carry parameter changes to deliver.
    if (data.numSamples < 0 || (data.numSamples == 0 && data.inputParameterChanges == nullptr))
        return kResultOk;

    try
    {
        DoProcessing (data);
        return kResultOk;
    }
    catch (...)
    {
        // An exception reached the audio thread, so this block is lost anyway;
        // leaving the handler frees it, which the sanitizer is told to accept
        // (it reported the allocation where the exception was thrown).
        TF_RTSAN_SUSPEND();
        // Whatever the engines had written is not to be heard.
        zeroOutputs (data);
    }
    // Reached only after a throw, as the normal path has already returned from inside the try
    // block.
    TF_RTSAN_RESUME();

    // Logging from here would block the audio thread: the message thread reports
    // the count (reportFailedBlocks). The block is answered as failed.
    mFailedBlocks.fetch_add (1, std::memory_order_relaxed);
    return kResultFalse;
}

void BaseProcessor::reportFailedBlocks()
{
    // The exchange reads and resets in one step, so a block failing at the same moment lands in
    // this report or the next and is not lost. Relaxed order is enough because no other data
    // depends on the count.
    if (const auto failed = mFailedBlocks.exchange (0, std::memory_order_relaxed); failed != 0)
        QUORVEL_ASSERT_REPORT (false, "internal", "Unknown error in BaseProcessr process", QUORVEL_VAR (failed));
}

void BaseProcessor::DoProcessing (Vst::ProcessData& data)
{
    // Keep this as the first statement: everything below relies on the block having been
    // announced.
    const ProcessingScope processing (mIsProcessing);

    const bool initialised = mAudioInitialised.load (std::memory_order_seq_cst);
    // Loading and swapping are counters, so overlapping stops add up: after two begin and one
    // ends, the count is 1 and the engines stay stopped.
    const bool enginesRun = initialised && mEngineLoadingCount.load (std::memory_order_seq_cst) == 0
        && ! mStateLoadingHold.load (std::memory_order_seq_cst)
        && mEngineSwapGuard.load (std::memory_order_seq_cst) == 0;

    // Stays false when the engines are stopped, which is what silences such a block below.
    bool produced = false;
    bool slotCheck = true;

    if (enginesRun)
    {
        // The mixer runs before the silence rules are applied, so the engines still take in a
        // block whose output is then cleared.
        produced = mPlugInsMixer == nullptr || mPlugInsMixer->Process (data);

        if (mPlugInsManager != nullptr && mPlugInsManager->GetSlotsCount() >= 2)
        {
            // With two or more slots, at least one from slot 1 upwards must have a processor id
            // other than -1; slot 0 does not count. Ids of 4, -1, -1 give silence, while -1, -1, 4
            // are heard. With a single slot the check stays true.
            slotCheck = false;
            for (std::uint32_t slot = 1; slot < mPlugInsManager->GetSlotsCount(); ++slot)
                if (mPlugInsManager->GetProcessorIdFromSlot (slot) != -1)
                    slotCheck = true;
        }
    }

    // The preset-loading flag is read after the mixer has run, so the value at the end of the
    // block decides.
    if (! produced || ! slotCheck || ! initialised || mPresetLoadingSilence.load (std::memory_order_acquire))
        zeroOutputs (data);
}

void BaseProcessor::zeroOutputs (Vst::ProcessData& data) noexcept
{
    // The frame count must be positive before the cast below, since a negative one would become a
    // huge size. A block of no frames, sent for its parameter changes, has nothing to clear.
    if (data.numSamples <= 0 || data.numOutputs <= 0 || data.outputs == nullptr)
        return;

    // Bytes per channel: 512 frames of 4-byte floats make 2048. All-zero bytes are 0.0f, so memset
    // is enough.
    const auto bytes = static_cast<std::size_t> (data.numSamples) * sizeof (Vst::Sample32);
    for (int32 bus = 0; bus < data.numOutputs; ++bus)
    {
        auto& buffers = data.outputs[bus];
        if (buffers.channelBuffers32 == nullptr)
            continue;
        for (int32 channel = 0; channel < buffers.numChannels; ++channel)
            if (buffers.channelBuffers32[channel] != nullptr)
                std::memset (buffers.channelBuffers32[channel], 0, bytes);
    }
}

void BaseProcessor::CheckSilence (Vst::ProcessData& data)
{
    if (data.outputs == nullptr)
        return;

    for (int32 bus = 0; bus < data.numOutputs; ++bus)
    {
        auto& buffers = data.outputs[bus];
        // Cleared before the bus is examined, so an inactive bus that is skipped reports no silent
        // channel.
        buffers.silenceFlags = 0;

        auto* busInfo = getAudioOutput (bus);
        if (busInfo == nullptr || ! busInfo->isActive())
            continue;

        // The silence flags have 64 bits, one per channel, and shifting by 64 or more would be
        // undefined.
        for (int32 channel = 0; channel < buffers.numChannels && channel < 64; ++channel)
        {
            bool silent = true;
            // A channel with no frames or no buffer skips the probing and is marked silent.
            if (data.numSamples >= 1 && buffers.channelBuffers32 != nullptr && buffers.channelBuffers32[channel] != nullptr)
            {
                const auto* samples = buffers.channelBuffers32[channel];
                // Stops at the first probe above the threshold. A NaN fails the comparison and so
                // counts as sound.
                for (int32 i = 0; i < data.numSamples && silent; i += kSilenceProbeStride)
                    silent = std::abs (static_cast<double> (samples[i])) <= kSilenceThreshold;
            }
            // Channels 0 and 1 both silent give 3. The 64-bit one is needed for the shifts of high
            // channels.
            if (silent)
                buffers.silenceFlags |= (uint64 (1) << channel);
        }
    }
}

//==============================================================================
tresult PLUGIN_API BaseProcessor::setupProcessing (Vst::ProcessSetup& setup)
{
    return HostCallGuard::run ("init", "setupProcessing", tresult (kResultFalse), [&]() -> tresult
                               {
    const PluginMessageThread::ScopedAccess access;
    logger().buildLog ("init", eLogNotice, QUORVEL_HERE_AS ("setupProcessing"), "setupProcessing");

    const auto result = AudioEffect::setupProcessing (setup);
    if (result != kResultOk)
        logger().buildLog ("init", eLogError, QUORVEL_HERE_AS ("setupProcessing"), "AudioEffect::setupProcessing failed ", result);

    // The mixer gets the rate whatever the SDK answered, and a missing mixer is logged without
    // changing the result. Usual rates such as 44100 or 96000 are exact as float.
    if (mPlugInsMixer != nullptr)
        mPlugInsMixer->SetSampleRate (static_cast<float> (setup.sampleRate));
    else
        logger().buildLog ("init", eLogError, QUORVEL_HERE_AS ("setupProcessing"), "No plugin mixer at this stage ");

    return result; });
}

tresult PLUGIN_API BaseProcessor::setBusArrangements (Vst::SpeakerArrangement* inputs, int32 numIns,
                                                      Vst::SpeakerArrangement* outputs, int32 numOuts)
{
    return HostCallGuard::run ("init", "setBusArrangements", tresult (kResultFalse), [&]() -> tresult
                               {
        if (numIns < 0 || numOuts < 0)
            return kInvalidArgument;
    // Only the first bus is examined, and it must have two channels; no input bus at all is fine.
    // The arrangement is judged but not stored, so the existing buses stay as they are.
    if (numIns > 0 && (inputs == nullptr || Vst::SpeakerArr::getChannelCount (inputs[0]) != 2))
        return kResultFalse;

    if (numOuts <= 0)
        return kResultOk;

    return outputs != nullptr && Vst::SpeakerArr::getChannelCount (outputs[0]) == 2 ? kResultOk : kResultFalse; });
}

tresult PLUGIN_API BaseProcessor::setActive (TBool state)
{
    return HostCallGuard::run ("init", "setActive", tresult (kResultFalse), [&]() -> tresult
                               {
    const PluginMessageThread::ScopedAccess access;
    // Runs on activation and deactivation alike, after access is taken because it logs as the
    // message thread.
    reportFailedBlocks();
    return AudioEffect::setActive (state); });
}

tresult PLUGIN_API BaseProcessor::setProcessing (TBool)
{
    // Start and stop are both accepted without effect: whether engines run depends on the flags
    // DoProcessing reads.
    return kResultOk;
}

} // namespace WrapperLib
} // namespace Quorvel
