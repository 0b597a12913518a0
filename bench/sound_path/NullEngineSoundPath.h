#pragma once

#include "BlockConversionTestHostBlock.h"
#include "Midi/MidiConfigManager.h"
#include "PlugInTestFakes.h"
#include "QuorvelProcessor/PlugInsManager.h"
#include "QuorvelProcessor/PlugInsMixer.h"
#include "QuorvelProcessor/ProcessDataManager.h"
#include "support/DescriptionBuilder.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>

namespace Quorvel
{
namespace SoundPathTesting
{
/** The host block both benchmarks time, so that their percent_of_block compare. */
constexpr int kBlockSize = 512;
constexpr double kSampleRate = 48000.0;

/** The key zones of slots 1 and 2 on the player's description: a discrete low
    and high note of 128 items each, at the normalised value that
    zoneValue (slot, isLowNote) gives. */
template <typename ZoneValue>
void AddKeyZones (TestSupport::DescriptionBuilder& player, ZoneValue zoneValue)
{
    for (int slot = 1; slot <= 2; ++slot)
    {
        const std::string prefix = "Slot" + std::to_string (slot) + "_";
        for (const char* setting : {"LowNote", "HighNote"})
        {
            auto zone = EngineTesting::Unbound (prefix + setting, zoneValue (slot, setting[0] == 'L'));
            zone.mIsDiscrete = true;
            zone.SetItems (std::vector<std::string> (128, "n"));
            player.AddVst (zone);
        }
    }
}

/** The internal parameters of the 128 keyboard notes that a description holds. */
inline void AddKeyboardNotes (TestSupport::DescriptionBuilder& description)
{
    for (int note = 1; note <= 128; ++note)
        description.AddInternal (EngineTesting::Unbound ("KeyboardNote" + std::to_string (note)));
}

/** A processor's sound path with the null engine as the main engine and in
    slots 1 and 2; the benchmark fills the descriptions, then loads the engines. */
struct NullEngineSoundPath
{
    /** Loads the engines into their slots and wires the mixer as a processor
        does once its descriptions are known. */
    void LoadEngines (double sampleRate)
    {
        registry.AddDescriptor (TF_NULL_ENGINE_PATH, "synth", false);
        registry.AddDescriptor (TF_NULL_ENGINE_PATH, "main", true);
        manager.Init (&model);
        manager.LoadPlugIns();
        for (std::uint32_t slot = 1; slot <= 2; ++slot)
        {
            model.GetInstrumentParamDescProxy().SetInstrumentIndexForSlot (slot, 1);
            model.RefreshIds();
            manager.PutProcessorInstanceInSlot (0, slot);
        }

        queues.SetUp (&host);
        mixer.SetProcessDataManager (&queues);
        mixer.SetPlugInsManager (&manager);
        mixer.SetMidiAssignmentManager (&midi);
        mixer.SetSampleRate (static_cast<float> (sampleRate));
    }

    WrapperLib::InstrumentParamDescArray store;
    EngineTesting::FakeModel model{store};
    EngineTesting::FakeEngineHost host{model};
    WrapperLib::ProcessorDescriptors registry;
    WrapperLib::PlugInsManager manager{registry};
    WrapperLib::ProcessDataManager queues;
    WrapperLib::MidiConfigManager midi;
    WrapperLib::PlugInsMixer mixer;
};

/** Times one PlugInsMixer::Process per iteration on the blocks path.FillBlock
    prepares, draining the outputs after each; the seconds measured in all, or
    the run is marked failed when the main engine does not render. */
template <typename SoundPath>
double TimeBlocks (benchmark::State& state, SoundPath& path, Steinberg::Vst::ProcessData& data, int& round)
{
    double seconds = 0.0;
    for (auto _ : state)
    {
        path.FillBlock (round++);

        const auto start = std::chrono::steady_clock::now();
        const bool rendered = path.mixer.Process (data);
        const auto elapsed = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();

        if (! rendered)
        {
            state.SkipWithError ("the main engine did not render the block");
            break;
        }
        state.SetIterationTime (elapsed);
        seconds += elapsed;
        path.DrainOutputs();
    }
    return seconds;
}

} // namespace SoundPathTesting
} // namespace Quorvel
