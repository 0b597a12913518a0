/*
 * Records what the preset manager posts and which slots it changes, applies these to the fake
 * controller's parameters, and plays the engine's answer from a timer. The two classes meet in the
 * engine-loading parameter: the host holds it, and the processor's timer polls it there and writes
 * it back to 0.
 */
#include "FakePresetManagerHost.h"

namespace Quorvel
{
namespace TestSupport
{
using namespace WrapperLib;

bool FakePresetManagerHost::SetInternalValue (std::uint32_t paramId, std::uint32_t size, const void* data,
                                              ControllerId origin)
{
    return FakeController::SetInternalValue (paramId, size, data, origin);
}

void FakePresetManagerHost::postMessage (ParamMessageType type, ControllerId origin, std::uint32_t paramId,
                                         const ParamValue& value)
{
    // A value that is no float is recorded as -1, which shows that a post happened but not what it
    // held.
    mPosted.push_back ({type, origin, paramId, value.GetType() == kType_Float ? value.GetValue() : -1.0f});
    if (type == kParamMessageSetFromOutside)
        SetParamFromX (origin, paramId, value);
}

void FakePresetManagerHost::NotifySlotChanged (std::uint32_t slot, JuceQuorvelLib::InstrumentId instrument)
{
    mSlotChanges.emplace_back (slot, instrument);
    if (slot == 1 || slot == 2)
        SetSlotInstrument (slot, instrument == JuceQuorvelLib::kInstrumentNone ? -1 : static_cast<std::int32_t> (instrument));
}

std::vector<float> FakePresetManagerHost::PostedValues (std::uint32_t paramId) const
{
    std::vector<float> values;
    for (const auto& posted : mPosted)
        if (posted.paramId == paramId)
            values.push_back (posted.value);
    return values;
}

float FakePresetManagerHost::Value (std::uint32_t paramId) const
{
    const auto* parameter = FindParameter (paramId);
    return parameter != nullptr ? parameter->GetParamValue().GetFloat() : -1.0f;
}

FakeEngineProcessor::FakeEngineProcessor (FakePresetManagerHost& host, int ticksBeforeReady, int tickMs)
    : mHost (host)
    , mTicksBeforeReady (ticksBeforeReady)
{
    startTimer (tickMs);
}

FakeEngineProcessor::~FakeEngineProcessor()
{
    stopTimer();
}

void FakeEngineProcessor::timerCallback()
{
    std::uint32_t id = 0;
    if (mTicksBeforeReady < 0 || ! mHost.GetOptionalParamId (OptionalParamIds::kEngineLoading, id, 0))
        return;

    if (mHost.Value (id) == 0.0f)
    {
        // Idle ticks clear the count, so each preload waits its full number of ticks.
        mTicks = 0;
        return;
    }

    // With a limit of 3, two loading ticks return here and the third answers.
    if (++mTicks < mTicksBeforeReady)
        return;

    mTicks = 0;
    ++mAnswers;
    const float zero = 0.0f;
    mHost.SetInternalValue (id, sizeof (float), &zero, kControllerIdEngine);
}

} // namespace TestSupport
} // namespace Quorvel
