#pragma once

// What the sound-path tests share besides the host block: a processor rig with
// the reference engines (the main engine in slot 0, the synth in slots 1 and 2)
// and a parameter model whose player description declares the zone settings of
// slots 1 and 2.

#include "BlockConversionTestHostBlock.h"
#include "Midi/MidiConfigManager.h"
#include "PlugInTestFakes.h"
#include "QuorvelProcessor/PlugInsManager.h"
#include "QuorvelProcessor/PlugInsMixer.h"
#include "QuorvelProcessor/ProcessDataManager.h"
#include "support/DescriptionBuilder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Quorvel
{
namespace SoundPathTesting
{
using namespace WrapperLib;
using namespace EngineTesting;

//==============================================================================
/** Names of the items of a list of n numbered entries. */
inline std::vector<std::string> NumberedItems (int count, int first = 0)
{
    std::vector<std::string> items;
    for (int i = 0; i < count; ++i)
        items.push_back (std::to_string (first + i));
    return items;
}

/** The processor side of the sound path with the reference engines. With
    multi, the synth sits in slots 1 and 2 and the main engine in slot 0; else
    the synth alone in slot 0. */
class SoundPathRig : public EngineObjects
{
public:
    static constexpr std::int32_t kSynthProcessor = 0;
    static constexpr std::int32_t kMainProcessor = 1;
    static constexpr std::uint32_t kSynthVolumeEngineId = 100;
    static constexpr std::uint32_t kSynthCutoffEngineId = 103;
    static constexpr std::uint32_t kSynthResonanceEngineId = 104;
    static constexpr std::uint32_t kMainGainEngineId = 200;

    /** Parameters a scenario adds to the player description of slot 0, after
        the rig's own, so the ids of those stay as they are. */
    struct PlayerExtras
    {
        std::vector<ParameterDescriptor> mVst;
        std::vector<ParameterDescriptor> mInternal;
    };

    explicit SoundPathRig (bool multi = true, const PlayerExtras& extras = {})
    {
        EnableEngineLogs();
        mStore.Resize (2);
        DescribePlayer (multi, extras);
        DescribeSynth (mStore.At (1));

        if (multi)
        {
            EXPECT_TRUE (mRegistry.AddDescriptor (RefSynthPath(), "synth", false));
            EXPECT_TRUE (mRegistry.AddDescriptor (RefMainPath(), "main", true));
        }
        else
        {
            EXPECT_TRUE (mRegistry.AddDescriptor (RefSynthPath(), "synth", true));
        }

        EXPECT_TRUE (mManager.Init (&mModel));
        EXPECT_TRUE (mManager.LoadPlugIns());
        if (multi)
        {
            ShowSynthIn (1);
            ShowSynthIn (2);
        }
        mModel.RefreshIds();

        mQueues.SetUp (&mHost);
        mMixer.SetProcessDataManager (&mQueues);
        mMixer.SetPlugInsManager (&mManager);
        mMixer.SetMidiAssignmentManager (&mMidi);
        mMixer.SetSampleRate (44100.0f);
    }

    void ShowSynthIn (std::uint32_t slot)
    {
        mModel.GetInstrumentParamDescProxy().SetInstrumentIndexForSlot (slot, 1);
        mModel.RefreshIds();
        EXPECT_TRUE (mManager.PutProcessorInstanceInSlot (kSynthProcessor, slot));
    }

    void EmptySlot (std::uint32_t slot)
    {
        EXPECT_TRUE (mManager.PutProcessorInstanceInSlot (-1, slot));
        mModel.GetInstrumentParamDescProxy().SetInstrumentIndexForSlot (slot, -1);
        mModel.RefreshIds();
    }

    /** Sets a zone list of slot 1 or 2 ("LowNote", "Transpose", ...) to item index k. */
    void SetZone (std::uint32_t slot, const std::string& setting, int k)
    {
        const auto id = IdOf ("Slot" + std::to_string (slot) + "_" + setting);
        const auto n = static_cast<float> (mModel.GetDescriptor (id).Items().size());
        mModel.SetVstValue (id, (static_cast<float> (k) + 0.5f) / n, kControllerIdHost);
    }

    void SetMidiChannel (float value)
    {
        mModel.SetInternalValue (ParamIdSpace::kInternalFlag | InternalParamIds::kMidiChannel, sizeof (value), &value,
                                 kControllerIdHost);
    }

    /** Everything on a slot's parameter output queue. */
    std::vector<Processor::ParameterPacket> DrainOutputs (std::uint32_t slot)
    {
        std::vector<Processor::ParameterPacket> packets;
        Processor::ParameterPacket packet;
        while (mQueues.GetQueues().GetParamOutputQueue (slot).Pop (packet))
            packets.push_back (packet);
        return packets;
    }

    /** The notes reported as KeyboardNote values of a slot (note, value). */
    std::vector<std::pair<int, float>> KeyboardNotes (const std::vector<Processor::ParameterPacket>& packets,
                                                      std::uint32_t slot)
    {
        const auto first = IdOf ("KeyboardNote1", slot);
        std::vector<std::pair<int, float>> notes;
        for (const auto& packet : packets)
            if (packet.mParamId >= first && packet.mParamId < first + 128)
                notes.emplace_back (static_cast<int> (packet.mParamId - first), packet.mValue);
        return notes;
    }

    MidiConfigManager mMidi;
    PlugInsMixer mMixer;

private:
    void DescribePlayer (bool multi, const PlayerExtras& extras)
    {
        using TestSupport::DescriptionBuilder;
        DescriptionBuilder builder (true);
        if (multi)
        {
            builder.AddVst (BoundFloat ("Gain", kMainProcessor, "Gain", 0.5f));
            builder.AddVst (Unbound ("VST3_CtrlModWheel", 0.0f)); // copied to slots 1 and 2
            for (int slot = 1; slot <= 2; ++slot)
            {
                const std::string prefix = "Slot" + std::to_string (slot) + "_";
                builder.AddVst (Listed (prefix + "LowNote", NumberedItems (128), 0.0f));
                builder.AddVst (Listed (prefix + "HighNote", NumberedItems (128), 1.0f));
                builder.AddVst (Listed (prefix + "MidiChannel", NumberedItems (17), 0.0f));
                builder.AddVst (Listed (prefix + "Transpose", NumberedItems (25, -12), 0.5f));
                builder.AddVst (Listed (prefix + "TransposeOctave", NumberedItems (5, -2), 0.5f));
            }
        }
        else
        {
            builder.AddVst (BoundFloat ("Volume", kSynthProcessor, "Volume", 0.7f));
            builder.AddVst (BoundFloat ("Cutoff", kSynthProcessor, "Cutoff", 0.8f));
        }
        for (const auto& extra : extras.mVst)
            builder.AddVst (extra);
        for (int note = 1; note <= 128; ++note)
            builder.AddInternal (Unbound ("KeyboardNote" + std::to_string (note)));
        for (const auto& extra : extras.mInternal)
            builder.AddInternal (extra);
        builder.BuildInto (mStore.At (0));
    }

    static void DescribeSynth (InstrumentParamDesc& description)
    {
        TestSupport::DescriptionBuilder builder (false);
        builder.AddVst (BoundFloat ("Volume", kSynthProcessor, "Volume", 0.7f));
        builder.AddVst (BoundFloat ("Cutoff", kSynthProcessor, "Cutoff", 0.8f));
        builder.AddVst (BoundFloat ("VST3_CtrlModWheel", kSynthProcessor, "Resonance", 0.0f));
        builder.AddInternal (BoundData ("Patch", kSynthProcessor, "Patch Name", 32));
        for (int note = 1; note <= 128; ++note)
            builder.AddInternal (Unbound ("KeyboardNote" + std::to_string (note)));
        builder.BuildInto (description);
    }

    /** A discrete setting no engine receives. */
    static ParameterDescriptor Listed (const std::string& name, std::vector<std::string> items, float value)
    {
        auto descriptor = Unbound (name, value);
        descriptor.mIsDiscrete = true;
        descriptor.SetItems (std::move (items));
        return descriptor;
    }
};

} // namespace SoundPathTesting
} // namespace Quorvel
