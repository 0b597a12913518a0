#pragma once

#include "realtime/Nonblocking.h"
#include <cstdint>

#include "common/EngineProcessorBase.h"

namespace Quorvel
{
namespace RefEngines
{
/** The reference main engine: it runs in slot 0 and mixes the stereo pairs it
    receives as inputs (the other slots' outputs, or the host's input) into its
    stereo output, scaled by its gain. Even input channels go left, odd ones
    right; a single input channel goes to both sides. It works in place. */
class RefMainProcessor : public EngineProcessorBase
{
public:
    /** Engine parameter ids. */
    enum ParamId : uint32_t
    {
        kGainId = 200,
        kDumpStateId = 201
    };

    explicit RefMainProcessor (const EngineSwitches& switches);

    bool Process (const Processor::ProcessData& data) TF_NONBLOCKING override;

    /** Linear gain for an engine value: 0 mutes, 0.5 is unity, 1 is +6 dB. */
    static float GainForValue (float value) noexcept { return 2.0f * value; }

protected:
    void SampleRateChanged (float sampleRate) override;
    void ResetSound() override;

private:
    float mCurrentGain = 1.0f;
    bool mHasGain = false;
};

} // namespace RefEngines
} // namespace Quorvel
