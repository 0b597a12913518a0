// What the plug-in adds to the engine it hosts: process() of the product with the
// reference synthesiser in slot 1 (and the main engine mixing it in slot 0),
// against the synthesiser's own Process on the same block, both holding the same
// sustained chord. BM_PluginOverheadRatio reports plug-in time / engine time.

#include "CSingleton.h"
#include "jucequorvellib/src/Preset/PresetData.h"
#include "Preset/PresetStateStream.h"
#include "QuorvelProcessor/PlugInHandler.h"
#include "QuorvelProcessor/SharedObject.h"
#include "Resources.h"
#include "VST3/BaseProcessor.h"

#include <public.sdk/source/common/memorystream.h>
#include <pluginterfaces/vst/ivstevents.h>

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <memory>
#include <vector>

using namespace Steinberg;
using namespace Quorvel;

namespace
{
// Both sides are set up with this block size and rate; a difference between them would make the
// ratio meaningless.
constexpr int kFrames = 512;
constexpr double kSampleRate = 44100.0;
// MIDI note numbers: a C, the G above it and the E above that.
constexpr std::array<int, 3> kChord{48, 55, 64};

/** The host's side of a block: stereo output, an event list holding the chord once. */
class HostBlock : public Vst::IEventList
{
public:
    HostBlock()
    {
        // These pointers lead into the object's own arrays, and mData points back at the object,
        // so a copied or moved HostBlock would still refer to the old one.
        mPointers = {mLeft.data(), mRight.data()};
        mBus.numChannels = 2;
        mBus.channelBuffers32 = mPointers.data();
        mData.numSamples = kFrames;
        mData.numOutputs = 1;
        mData.outputs = &mBus;
        mData.symbolicSampleSize = Vst::kSample32;
        mData.inputEvents = this;
    }

    Vst::ProcessData& data() { return mData; }
    void playChordInNextBlock() { mChordPending = true; }
    // Called after each block. Without it the chord would be struck again in every block; no
    // note-off is ever sent, so the notes stay held.
    void blockDone() { mChordPending = false; }

    int32 PLUGIN_API getEventCount() override { return mChordPending ? static_cast<int32> (kChord.size()) : 0; }
    tresult PLUGIN_API getEvent (int32 index, Vst::Event& e) override
    {
        if (! mChordPending || index < 0 || index >= static_cast<int32> (kChord.size()))
            return kResultFalse;
        // Clearing the event leaves its sample offset at 0, so all three notes start on the first
        // frame of the block.
        e = {};
        e.type = Vst::Event::kNoteOnEvent;
        e.noteOn.pitch = static_cast<int16> (kChord[static_cast<std::size_t> (index)]);
        e.noteOn.velocity = 0.8f;
        // In VST3, -1 says that the host supplies no note id.
        e.noteOn.noteId = -1;
        return kResultOk;
    }
    tresult PLUGIN_API addEvent (Vst::Event&) override { return kResultFalse; }
    tresult PLUGIN_API queryInterface (const TUID, void**) override { return kNoInterface; }
    // The count is constant because the owner of the HostBlock decides its lifetime; release never
    // deletes it.
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }

private:
    std::array<float, kFrames> mLeft{};
    std::array<float, kFrames> mRight{};
    std::array<float*, 2> mPointers{};
    Vst::AudioBusBuffers mBus{};
    Vst::ProcessData mData{};
    bool mChordPending = false;
};

// One byte per MIDI velocity, scaled from 0..127 to 0..255: 0 gives 0, 64 gives 16320 / 127 = 128,
// and 127 gives 255. The upper half is negative where char is signed, so the bytes have to be read
// as unsigned. The first byte is zero, so the string must travel with its length.
std::string linearVelocityCurve()
{
    std::string curve (128, '\0');
    for (int i = 0; i < 128; ++i)
        curve[static_cast<std::size_t> (i)] = static_cast<char> ((i * 255) / 127);
    return curve;
}

/** The product's processor with the synthesiser in slot 1, holding the chord. */
class PluginUnderTest
{
public:
    PluginUnderTest()
    {
        // Set before the processor is created, so the folder is known from its construction on.
        CSingleton<Resources>::getInstance()->SetResourcesFolder (TF_TONEFIELD2_RESOURCES);
        // owned takes over the reference that the new object starts with, without adding a second
        // one.
        mProcessor = owned (new WrapperLib::BaseProcessor ("tonefield2"));
        mProcessor->initialize (nullptr);
        Vst::ProcessSetup setup{Vst::kRealtime, Vst::kSample32, kFrames, kSampleRate};
        // VST3 wants the setup after initialize and while the processor is still inactive, hence
        // the order of these calls.
        mProcessor->setupProcessing (setup);
        mProcessor->setActive (true);

        JuceQuorvelLib::PresetData preset;
        preset.children.resize (2);
        preset.children[0].instrument = JuceQuorvelLib::InstrumentId (2);
        // The same curve that EngineUnderTest sets directly, so both sides map velocity alike.
        preset.dataValues["_Slot1_Velocity Curve"] = linearVelocityCurve();
        auto stream = owned (new MemoryStream());
        WrapperLib::operator<< (static_cast<IBStream&> (*stream), preset);
        // Writing leaves the position at the end of the stream; setState reads from the current
        // position and would find nothing.
        stream->seek (0, IBStream::kIBSeekSet, nullptr);
        mProcessor->setState (stream);

        std::uint32_t synchro = 0;
        // Skipped when the processor has no such parameter; otherwise synchro receives its id.
        if (mProcessor->GetOptionalParamId (WrapperLib::OptionalParamIds::kStateSynchronisation, synchro, 0))
        {
            const float done = 0.2f;
            mProcessor->SetInternalValue (synchro, sizeof (done), &done, WrapperLib::kControllerIdPlugIn);
        }

        // The chord comes after the state, so it reaches the synthesiser that the state selects.
        // Its block is rendered here, which keeps the note-ons out of the measured blocks.
        mBlock.playChordInNextBlock();
        processBlock();
    }

    ~PluginUnderTest()
    {
        // Undoes the constructor in reverse: deactivate, then terminate, and only then does
        // mProcessor drop its reference.
        mProcessor->setActive (false);
        mProcessor->terminate();
    }

    void processBlock()
    {
        // The processor fetches the events through mBlock during this call, so the chord may be
        // cleared only afterwards.
        mProcessor->process (mBlock.data());
        mBlock.blockDone();
    }

private:
    IPtr<WrapperLib::BaseProcessor> mProcessor;
    HostBlock mBlock;
};

/** The synthesiser alone, called the way the mixer calls it, holding the same chord. */
class EngineUnderTest
{
public:
    EngineUnderTest()
    {
        // mLibrary holds the shared object that the factory's code comes from, so it must outlive
        // both the factory and the handler.
        mFactory.reset (WrapperLib::PlugInHandler::LoadFactory (mLibrary, std::string (TF_ENGINES_DIR) + "/librefsynth.so"));
        mHandler = std::make_unique<WrapperLib::PlugInHandler> ("refsynth", mFactory.get());
        mHandler->Init (nullptr);
        Processor::SetUp setUp;
        setUp.mSampleRate = static_cast<float> (kSampleRate);
        mHandler->SetUpProcessing (setUp);

        const auto curve = linearVelocityCurve();
        std::uint32_t curveId = 0;
        if (mHandler->GetProcessorParameterId ("Velocity Curve", curveId))
        {
            auto size = static_cast<std::uint32_t> (curve.size());
            mHandler->SetParameterData (curveId, curve.data(), size);
        }

        mOutputs = {mLeft.data(), mRight.data()};
        mData.mOutputs = mOutputs.data();
        mData.mOutputChannelNumber = 2;
        mData.mFrameNumber = kFrames;
        mData.mSampleRate = static_cast<float> (kSampleRate);

        for (std::size_t i = 0; i < kChord.size(); ++i)
        {
            // A three-byte note-on on the first MIDI channel. Velocity 100 is close to the 0.8
            // sent to the plug-in, which is about 102 of 127.
            mChord[i].mStatus = 0x90;
            mChord[i].mData1 = static_cast<std::uint8_t> (kChord[i]);
            mChord[i].mData2 = 100;
            mChord[i].mSize = 3;
        }
        mData.mMidiInputs = mChord.data();
        mData.mMidiInputNumber = static_cast<std::uint32_t> (mChord.size());
        processBlock();
        // The packets stay in place, but a count of zero keeps later blocks from striking the
        // chord again.
        mData.mMidiInputNumber = 0;
    }

    ~EngineUnderTest()
    {
        // The handler was given a bare pointer to the factory, so it goes first.
        mHandler.reset();
        mFactory.reset();
    }

    void processBlock() { mHandler->Process (mData); }

private:
    struct FactoryDeleter
    {
        void operator() (Processor::IProcessorFactory* factory) const noexcept { delete factory; }
    };

    // Declared first and therefore destroyed last, after the code it holds is no longer needed.
    WrapperLib::SharedObject mLibrary;
    std::unique_ptr<Processor::IProcessorFactory, FactoryDeleter> mFactory;
    std::unique_ptr<WrapperLib::PlugInHandler> mHandler;
    std::array<float, kFrames> mLeft{};
    std::array<float, kFrames> mRight{};
    std::array<float*, 2> mOutputs{};
    std::array<Processor::MIDIPacket, kChord.size()> mChord{};
    Processor::ProcessData mData{};
};

/** Blocks of kFrames rendered by what UnderTest sets up, one per iteration. */
template <class UnderTest>
void processBlocks (benchmark::State& state)
{
    // Built outside the loop, so loading and the chord's first block are not timed.
    UnderTest underTest;
    for (auto _ : state)
        underTest.processBlock();
    // Items are sample frames: 44,100,000 items per second would be 1000 times real time.
    state.SetItemsProcessed (state.iterations() * kFrames);
}

void BM_PluginProcess512 (benchmark::State& state)
{
    processBlocks<PluginUnderTest> (state);
}
BENCHMARK (BM_PluginProcess512);

void BM_EngineProcess512 (benchmark::State& state)
{
    processBlocks<EngineUnderTest> (state);
}
BENCHMARK (BM_EngineProcess512);

/** Both, interleaved in rounds so that both see the same machine load; the
    counter is the plug-in's time over the engine's. */
void BM_PluginOverheadRatio (benchmark::State& state)
{
    PluginUnderTest plugin;
    EngineUnderTest engine;
    // 64 blocks of 512 frames are 32,768 frames, about 0.74 s of sound for each side per
    // iteration.
    constexpr int kBlocksPerRound = 64;
    using Clock = std::chrono::steady_clock;
    Clock::duration pluginTime{};
    Clock::duration engineTime{};

    for (auto _ : state)
    {
        // The benchmark's own time covers both halves together, so each half is clocked separately
        // here.
        auto start = Clock::now();
        for (int i = 0; i < kBlocksPerRound; ++i)
            plugin.processBlock();
        pluginTime += Clock::now() - start;

        start = Clock::now();
        for (int i = 0; i < kBlocksPerRound; ++i)
            engine.processBlock();
        engineTime += Clock::now() - start;
    }

    // The counter is left out when no engine time was measured, which avoids a division by zero.
    // The plug-in's time includes the synthesiser it hosts: 30 ms against 20 ms gives 1.5, and 1.0
    // would mean no added cost.
    if (engineTime.count() > 0)
        state.counters["overhead_ratio"] = static_cast<double> (pluginTime.count()) / static_cast<double> (engineTime.count());
}
BENCHMARK (BM_PluginOverheadRatio)->Unit (benchmark::kMillisecond);

} // namespace
