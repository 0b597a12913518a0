// The plug-in's own cost per host block on the sound path: 512 frames at
// 48 kHz, three slots whose engines do nothing, with a few notes and parameter
// changes in every block. The counter "percent_of_block" relates the time of
// one PlugInsMixer::Process call to the block's duration (10.67 ms).

#include "NullEngineSoundPath.h"
#include "support/DescriptionBuilder.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace Quorvel;
using namespace Quorvel::WrapperLib;
using namespace Quorvel::EngineTesting;
using namespace Quorvel::SoundPathTesting;

namespace
{
/** A processor's sound path with the null engine in all three slots. */
struct NullMulti : NullEngineSoundPath
{
    NullMulti()
    {
        store.Resize (2);

        TestSupport::DescriptionBuilder player (true);
        player.AddVst (BoundFloat ("Gain", 1, "P1", 0.5f));
        // Both slots play the whole keyboard.
        AddKeyZones (player, [] (int, bool lowNote)
                     { return lowNote ? 0.0f : 1.0f; });
        AddKeyboardNotes (player);
        player.BuildInto (store.At (0));

        TestSupport::DescriptionBuilder synth (false);
        for (const char* name : {"P1", "P2", "P3", "P4"})
            synth.AddVst (BoundFloat (std::string ("Synth ") + name, 0, name));
        AddKeyboardNotes (synth);
        synth.BuildInto (store.At (1));

        LoadEngines (kSampleRate);

        model.GetInstrumentParamDescProxy().GetParamIdFromName (1, "Synth P2", slot1Param);
        model.GetInstrumentParamDescProxy().GetParamIdFromName (0, "Gain", gain);
        block.mContext.sampleRate = kSampleRate;
    }

    void FillBlock (int round)
    {
        block.ClearEvents();
        block.mEvents.NoteOn (round % kBlockSize, 36 + round % 60, 0.8f);
        block.mEvents.NoteOff ((round * 7) % kBlockSize, 36 + (round + 30) % 60);
        block.mEvents.NoteOn (100, 60, 0.5f, 1);
        block.mChanges.Add (slot1Param, 64, (round % 100) / 100.0);
        block.mChanges.Add (gain, 0, 0.5);
    }

    /** What the 20 ms pump would take away. */
    void DrainOutputs()
    {
        Processor::ParameterPacket packet;
        for (std::uint32_t slot = 0; slot < 3; ++slot)
            while (queues.GetQueues().GetParamOutputQueue (slot).Pop (packet))
            {
            }
    }

    HostBlock block{kBlockSize};
    std::uint32_t slot1Param = 0;
    std::uint32_t gain = 0;
};

void BM_SoundPathBlock (benchmark::State& state)
{
    static NullMulti multi;
    auto& data = multi.block.Prepare (kBlockSize);
    int round = 0;
    const double seconds = TimeBlocks (state, multi, data, round);

    const double blockSeconds = kBlockSize / kSampleRate;
    state.counters["percent_of_block"] = 100.0 * seconds / static_cast<double> (state.iterations()) / blockSeconds;
}
} // namespace

BENCHMARK (BM_SoundPathBlock)->UseManualTime()->Unit (benchmark::kMicrosecond);
