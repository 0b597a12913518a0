#include "Params/InternalParamValues.h"
#include "TestSupport/AllocationCounter.h"
#include "support/DescriptionBuilder.h"
#include "support/FakeController.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <vector>

using namespace Quorvel;
using namespace Quorvel::WrapperLib;
using Quorvel::TestSupport::AllocationCounter;
using Quorvel::TestSupport::DescriptionBuilder;
using Quorvel::TestSupport::FakeController;

namespace
{
constexpr std::int32_t kSynth = 2;
} // namespace

/** Everything the audio thread calls on the parameter model must leave the heap
    alone on its normal paths; the counter sees every operator new of this thread. */
TEST (AudioThreadAllocation, ParameterModelCallsDoNotAllocate)
{
    InstrumentParamDescArray store;
    store.Resize (kSynth + 1);
    DescriptionBuilder (true)
        .AddVstFloats ("Knob ", 8)
        .AddVst (DescriptionBuilder::Float ("VST3_PitchBend"))
        .AddInternal (DescriptionBuilder::Float ("SlotTransfer1_VST3_PitchBend", 1.0f))
        .AddInternal (DescriptionBuilder::Float ("EngineLoading", 0.0f))
        .BuildInto (store[0]);
    DescriptionBuilder (false)
        .AddVst (DescriptionBuilder::Float ("VST3_PitchBend"))
        .AddInternal (DescriptionBuilder::Data ("Wave", 64))
        .BuildInto (store[kSynth]);

    FakeController controller (store);
    controller.SetSlotInstrument (1, kSynth);
    controller.SetSlotInstrument (2, kSynth);
    const auto& proxy = controller.GetInstrumentParamDescProxy();

    std::uint32_t pitchBend = 0;
    std::uint32_t engineLoading = 0;
    ASSERT_TRUE (proxy.GetParamIdFromName (0, "VST3_PitchBend", pitchBend));
    ASSERT_TRUE (controller.GetOptionalParamId (OptionalParamIds::kEngineLoading, engineLoading, 0));

    InternalParamValues slotValues;
    slotValues.Init (store[kSynth]);
    std::uint32_t wave = 0;
    ASSERT_TRUE (store[kSynth].GetParamIdFromName ("Wave", wave));
    const std::vector<std::uint8_t> waveBytes (64, 3);

    std::vector<std::uint32_t> transfer;
    transfer.reserve (2);
    const float one = 1.0f;

    // Warm-up: first uses of the logger and of lazily built statics happen here.
    controller.GetSlotParamIdToTransferParamChanged (pitchBend, transfer);
    controller.SetVstValue (3, 0.1f, kControllerIdHost);

    float sink = 0.0f;
    std::uint32_t id = 0;
    std::uint32_t index = 0;
    std::uint32_t slot = 0;

    std::optional<AllocationCounter> counter;
    counter.emplace();

    sink += controller.GetFloatValue (3);
    sink += controller.GetFloatValue (engineLoading);
    sink += controller.GetVstParameterValue (pitchBend);
    controller.SetVstValue (3, 0.6f, kControllerIdHost);
    controller.SetVstValue (pitchBend, 0.4f, kControllerIdEngine);
    controller.SetInternalValue (engineLoading, 4, &one, kControllerIdEngine);

    controller.GetOptionalParamId (OptionalParamIds::kEngineLoading, id, 0);
    controller.GetReservedParamId (VSTParamIds::kPresetLoading, id, 0);
    controller.GetReservedParamId (InternalParamIds::kMidiController, id, 2);
    controller.GetSlotParamIdToTransferParamChanged (pitchBend, transfer);

    sink += proxy.GetDescriptor (pitchBend).mData.GetValue();
    sink += static_cast<float> (proxy.GetFirstMIDICCHelperVstIndex (0));
    proxy.GetSlotParamIdxFromParamId (0x80000000u + 2 * 60000 + 6, index, slot);
    proxy.GetSlotIdFromParamId (60000 + 1, slot);
    proxy.GetParamIdFromSlotParamIdx (1, 0, true, id);

    slotValues.SetInternalParamValueData (wave, 64, waveBytes.data());
    const auto* stored = slotValues.GetInternalParamValueData (wave);

    const auto allocations = counter->allocations();
    counter.reset();

    EXPECT_EQ (0, allocations);
    EXPECT_EQ (2u, transfer.size());
    EXPECT_EQ (0.6f, controller.GetFloatValue (3));
    EXPECT_EQ (1.0f, controller.GetFloatValue (engineLoading));
    ASSERT_NE (nullptr, stored);
    EXPECT_EQ (3, static_cast<const std::uint8_t*> (stored->GetData())[63]);
    EXPECT_GE (sink, 0.0f);
}

TEST (AudioThreadAllocation, CounterSeesAllocations)
{
    AllocationCounter counter;
    std::vector<int> block (4); // a library call the compiler cannot elide
    EXPECT_EQ (1, counter.allocations());
    EXPECT_EQ (4u, block.size());
}
