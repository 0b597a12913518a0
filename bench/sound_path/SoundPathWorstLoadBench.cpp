// The plug-in's own cost per host block under the heaviest load a host gives:
// 512 frames at 48 kHz, three slots whose engines do nothing, 100 engine
// parameters automated with four points each, 256 note events spread over the
// key zones of the slots, and a macro mapped to ten destinations automated with
// four points. "percent_of_block" relates the time of one PlugInsMixer::Process
// call to the block's duration (10.67 ms), as the lighter benchmark beside it does.

#include "NullEngineSoundPath.h"
#include "Params/ParamMappingMgr.h"
#include "PresetManager/IPresetManager.h"
#include "Resources.h"
#include "support/DescriptionBuilder.h"
#include "support/MappingController.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

using namespace Quorvel;
using namespace Quorvel::WrapperLib;
using namespace Quorvel::EngineTesting;
using namespace Quorvel::SoundPathTesting;

namespace
{
constexpr int kAutomatedPerSlot = 50; // slots 1 and 2: 100 parameters
constexpr int kPointsPerParameter = 4;
constexpr int kNoteEvents = 256;
constexpr int kMacroDestinations = 10;

ParameterDescriptor notForEngines (ParameterDescriptor descriptor)
{
    descriptor.mBinding.mProcessorParamName = SBindingInfo::DONT_TRANSMIT_TO_ENGINE;
    descriptor.mBinding.mTransmitToEngine = false;
    return descriptor;
}

class MultiPresetManager : public JuceQuorvelLib::IPresetManager
{
public:
    MultiPresetManager() { GetState().mCurrentPreset.id.mode = JuceQuorvelLib::PresetDataId::Multi; }
    bool IsLoadingPreset() const override { return false; }
};

/** A processor's sound path with the null engine in all three slots and the
    controller's mapping manager handed to its mixer. */
struct LoadedMulti : NullEngineSoundPath
{
    LoadedMulti()
    {
        CSingleton<Resources>::getInstance()->SetResourcesFolder (TF_BENCH_DATA_DIR);
        store.Resize (2);

        TestSupport::DescriptionBuilder player (true);
        player.AddVst (BoundFloat ("Gain", 1, "P1", 0.5f));
        // Slot 1 plays the lower half of the keyboard, slot 2 the upper.
        AddKeyZones (player, [] (int slot, bool lowNote)
                     { return slot == 1 ? (lowNote ? 0.0f : 59.0f / 127.0f) : (lowNote ? 60.0f / 127.0f : 1.0f); });
        auto macro = TestSupport::DescriptionBuilder::Float ("Macro 1", 0.0f);
        macro.mMappable = true;
        macro.SetMacroTargets ("MacroDest1", "MacroAmt1");
        macro.mNbMapping = kMacroDestinations;
        macro.mMappedSlot = 0;
        macro.mMapAssignable = true;
        player.AddVst (notForEngines (macro));
        AddKeyboardNotes (player);
        for (int i = 1; i <= kMacroDestinations; ++i)
        {
            auto mapping = TestSupport::DescriptionBuilder::Data ("MacroDest" + std::to_string (i), 4);
            const std::uint32_t none = 0xFFFFFFFFu;
            std::memcpy (mapping.mData.GetMutableData(), &none, 4);
            mapping.mIsMappingParam = true;
            player.AddInternal (notForEngines (mapping));
        }
        for (int i = 1; i <= kMacroDestinations; ++i)
        {
            auto amount = TestSupport::DescriptionBuilder::Float ("MacroAmt" + std::to_string (i), 0.5f);
            amount.mIsMappingAmountParam = true;
            player.AddInternal (notForEngines (amount));
        }
        player.BuildInto (store.At (0));

        TestSupport::DescriptionBuilder synth (false);
        for (int p = 1; p <= 60; ++p)
            synth.AddVst (BoundFloat ("Synth P" + std::to_string (p), 0, "P" + std::to_string (p)));
        AddKeyboardNotes (synth);
        synth.BuildInto (store.At (1));

        LoadEngines (kSampleRate);

        setUpMacro();

        const auto& proxy = model.GetInstrumentParamDescProxy();
        for (std::uint32_t slot = 1; slot <= 2; ++slot)
            for (int p = 1; p <= kAutomatedPerSlot; ++p)
            {
                std::uint32_t id = 0;
                proxy.GetParamIdFromName (slot, "Synth P" + std::to_string (p), id);
                automated.push_back (id);
            }
        block.mContext.sampleRate = kSampleRate;
    }

    ~LoadedMulti()
    {
        mixer.SetParamMappingMgr (nullptr);
        mapping->Terminate();
        controller->mManager = nullptr;
    }

    void setUpMacro()
    {
        controller = std::make_unique<TestSupport::MappingController> (store);
        auto& controller = *this->controller;
        controller.SetSlotInstrument (1, 1);
        controller.SetSlotInstrument (2, 1);
        mapping = std::make_unique<ParamMappingMgr> (controller, controller.GetInstrumentParamDescProxy());
        controller.mManager = mapping.get();
        mapping->Init (&presets);
        mapping->InitializeSlot (0, JuceQuorvelLib::kInstrumentToneField);
        mapping->InitializeSlot (1, static_cast<JuceQuorvelLib::InstrumentId> (1));
        mapping->InitializeSlot (2, static_cast<JuceQuorvelLib::InstrumentId> (1));
        mixer.SetParamMappingMgr (mapping.get());

        const auto& proxy = controller.GetInstrumentParamDescProxy();
        proxy.GetParamIdFromName (0, "Macro 1", macroId);
        for (int i = 0; i < kMacroDestinations; ++i)
        {
            std::uint32_t amount = 0;
            proxy.GetParamIdFromName (0, "MacroAmt" + std::to_string (i + 1), amount);
            controller.SetParamFromX (kControllerIdHost, amount, ParamValue (0.75f));

            // Synth P51..P55 of slots 1 and 2.
            std::uint32_t destination = 0;
            proxy.GetParamIdFromName (1 + static_cast<std::uint32_t> (i / 5), "Synth P" + std::to_string (51 + i % 5),
                                      destination);
            mapping->SetMappedParameterModel (macroId, destination, i);
            macroDestinations.push_back (destination);
        }

        // The host's automation of the macro reaches the controller as well; the
        // audio thread reads the macro's value from the controller's snapshot.
        controller.SetParamFromX (kControllerIdHost, macroId, ParamValue (0.6f));
    }

    void FillBlock (int round)
    {
        block.ClearEvents();
        for (int i = 0; i < kNoteEvents / 2; ++i)
        {
            const int pitch = (i * 37 + round) % 128;
            const int offset = (i * 4) % kBlockSize;
            block.mEvents.NoteOn (offset, pitch, 0.8f);
            block.mEvents.NoteOff (offset + 1, (pitch + 64) % 128);
        }
        for (std::size_t p = 0; p < automated.size(); ++p)
            for (int k = 0; k < kPointsPerParameter; ++k)
                block.mChanges.Add (automated[p], k * kBlockSize / kPointsPerParameter,
                                    ((round + static_cast<int> (p) + k) % 100) / 100.0);
        for (int k = 0; k < kPointsPerParameter; ++k)
            block.mChanges.Add (macroId, k * kBlockSize / kPointsPerParameter, ((round + k * 25) % 100) / 100.0);
    }

    /** What the 20 ms pump would take away. */
    void DrainOutputs()
    {
        Processor::ParameterPacket packet;
        Processor::DataMessage message;
        for (std::uint32_t slot = 0; slot < 3; ++slot)
        {
            while (queues.GetQueues().GetParamOutputQueue (slot).Pop (packet))
            {
            }
            while (queues.GetQueues().GetMessageOutputQueue (slot).Pop (message))
                queues.GetQueues().ReleaseDataOutputBlob (slot, message.mData);
            Processor::MIDIPacket note;
            while (queues.GetQueues().GetMidiInputQueue (slot).Pop (note))
            {
            }
        }
    }

    std::unique_ptr<TestSupport::MappingController> controller; // made once the descriptions are complete
    MultiPresetManager presets;
    std::unique_ptr<ParamMappingMgr> mapping;
    SoundPathTesting::HostBlock block{kBlockSize};
    std::vector<std::uint32_t> automated;
    std::vector<std::uint32_t> macroDestinations;
    std::uint32_t macroId = 0;
};

void BM_SoundPathBlockWorstLoad (benchmark::State& state)
{
    static LoadedMulti multi;
    auto& data = multi.block.Prepare (kBlockSize);
    int round = 0;

    // The fake processor model stores an id the first time it sees one.
    for (int warmUp = 0; warmUp < 8; ++warmUp)
    {
        multi.FillBlock (round++);
        multi.mixer.Process (data);
        multi.DrainOutputs();
    }
    // The macro must reach its destinations, or the figure leaves its work out.
    std::vector<std::uint32_t> mapped;
    multi.mapping->GetAllMappedParameter (multi.macroId, mapped);
    if (mapped != multi.macroDestinations || multi.model.GetVstParameterValue (mapped.back()) == 0.5f)
    {
        state.SkipWithError ("the macro did not reach its destinations");
        return;
    }
    const auto& conversion = multi.mixer.GetBlockConversion();
    const auto overflowsBefore = conversion.GetIncidentCount (BlockConversion::kParamInputOverflow)
        + conversion.GetIncidentCount (BlockConversion::kMidiInputOverflow);
    const double seconds = TimeBlocks (state, multi, data, round);

    const double blockSeconds = kBlockSize / kSampleRate;
    state.counters["percent_of_block"] = 100.0 * seconds / static_cast<double> (state.iterations()) / blockSeconds;
    state.counters["input_overflows"] = static_cast<double> (
        conversion.GetIncidentCount (BlockConversion::kParamInputOverflow)
        + conversion.GetIncidentCount (BlockConversion::kMidiInputOverflow) - overflowsBefore);
    state.counters["mapping_lists_grew"] =
        static_cast<double> (conversion.GetIncidentCount (BlockConversion::kMappingListsGrew));
}
} // namespace

BENCHMARK (BM_SoundPathBlockWorstLoad)->UseManualTime()->Unit (benchmark::kMicrosecond);
