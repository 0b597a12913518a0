/*
 * Mixes the input channels down to one or two outputs under a gain that glides to its new value
 * over each block. The gain last reached is kept between blocks, so a change begins where the
 * block before ended; a flag tells whether there is such a gain yet, which is not the case after
 * construction or a reset. Parameters are applied before the target gain is read.
 */
#include "refmain/RefMainProcessor.h"

#include <algorithm>
#include <cstring>

namespace Quorvel
{
namespace RefEngines
{
using namespace Processor;

namespace
{
const EngineProcessorBase::ParamSpec kMainParams[] = {
    {RefMainProcessor::kGainId, "Gain", EngineProcessorBase::ParamKind::Float, 0, 0.5f, 0, nullptr,
     EngineProcessorBase::kFlagNone},
    {RefMainProcessor::kDumpStateId, "Dump State", EngineProcessorBase::ParamKind::Float, 0, 0.0f, 0, nullptr,
     EngineProcessorBase::kFlagDumpTrigger},
};
constexpr uint32_t kMainParamCount = sizeof (kMainParams) / sizeof (kMainParams[0]);
constexpr int kGainIndex = 0;
} // namespace

RefMainProcessor::RefMainProcessor (const EngineSwitches& switches)
    : EngineProcessorBase ("RefMain", kMainParams, kMainParamCount, switches, 0)
{
}

void RefMainProcessor::SampleRateChanged (float)
{
}

void RefMainProcessor::ResetSound()
{
    // The next block then starts at its target gain instead of gliding from one that belonged to
    // the sound before the reset.
    mHasGain = false;
}

bool RefMainProcessor::Process (const ProcessData& constData) TF_NONBLOCKING
{
    // The engine reports nothing; its output fields stay cleared.
    auto& data = const_cast<ProcessData&> (constData);
    data.mMidiOutputNumber = data.mParamOutputNumber = data.mDataOutputNumber = 0;

    if (! BeginBlock (data))
        return false;

    // Parameter changes take effect at the block; the gain glides across it.
    const uint32_t paramCount = data.mParamInputs == nullptr ? 0 : std::min (data.mParamInputNumber, kMaxParamInputPackets);
    for (uint32_t i = 0; i < paramCount; ++i)
        ApplyParameterFromAudio (data.mParamInputs[i]);

    const uint32_t frameCount = data.mFrameNumber;
    const float targetGain = GainForValue (GetValue (kGainIndex));
    // A block of no frames only brings changes: the next block glides from the
    // gain last heard, not from the new one.
    if (frameCount == 0 && mHasGain)
        return true;
    const float startGain = mHasGain ? mCurrentGain : targetGain;
    // Stored before the early return below, so a block without outputs still moves the gain on.
    mCurrentGain = targetGain;
    mHasGain = true;

    const uint32_t outputCount = data.mOutputs == nullptr ? 0 : data.mOutputChannelNumber;
    const uint32_t inputCount = data.mInputs == nullptr ? 0 : data.mInputChannelNumber;
    if (outputCount == 0 || frameCount == 0)
        return true;

    float* left = data.mOutputs[0];
    float* right = outputCount > 1 ? data.mOutputs[1] : nullptr;
    const float step = (targetGain - startGain) / static_cast<float> (frameCount);

    for (uint32_t frame = 0; frame < frameCount; ++frame)
    {
        // Every input is read before an output is written, so shared buffers are fine.
        float sumLeft = 0.0f;
        float sumRight = 0.0f;
        for (uint32_t channel = 0; channel < inputCount; ++channel)
        {
            const float* input = data.mInputs[channel];
            if (input == nullptr)
                continue;
            if (inputCount == 1)
            {
                sumLeft += input[frame];
                sumRight += input[frame];
            }
            else if ((channel & 1u) == 0)
                sumLeft += input[frame];
            else
                sumRight += input[frame];
        }

        // frame + 1 makes the last frame land on the target: from 0 to 1 over four frames, the
        // gains are 0.25, 0.5, 0.75 and 1.
        const float gain = startGain + step * static_cast<float> (frame + 1);
        if (right == nullptr)
        {
            // A single output takes half of the two sides together. A single input was added to
            // both sides, so it comes out at its own level times the gain.
            if (left != nullptr)
                left[frame] = 0.5f * gain * (sumLeft + sumRight);
        }
        else
        {
            if (left != nullptr)
                left[frame] = gain * sumLeft;
            right[frame] = gain * sumRight;
        }
    }

    // Clearing waits until the mix is done: in place, these buffers may be inputs that the loop
    // above still has to read.
    for (uint32_t channel = 2; channel < outputCount; ++channel)
        if (data.mOutputs[channel] != nullptr)
            std::memset (data.mOutputs[channel], 0, sizeof (float) * frameCount);
    return true;
}

} // namespace RefEngines
} // namespace Quorvel
