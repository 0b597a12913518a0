// What a user waits for, through the test host as a host drives the built
// bundle: a fresh instance (module loaded, processor and controller created,
// initialised and connected, with the demo resource set and the demo presets in
// a scratch program-data folder) until the first audible block after a note;
// a preset change (the state a host recalls, given to both halves) until a note
// of the new preset sounds; and the description reads a start-up does, alone,
// for their share. Runs with HOME and the XDG folders in a scratch folder.

#include "Params/InstrumentParamDescArray.h"
#include "jucequorvellib/src/Preset/PresetData.h"
#include "Preset/PresetStateStream.h"
#include "Description/ContentLoader.h"
#include "Description/ProcessorDescriptors.h"

#include "TestHost/EventList.h"
#include "TestHost/HostProcessData.h"
#include "TestHost/HostRunLoop.h"
#include "TestHost/PluginInstance.h"
#include "TestHost/PluginModule.h"
#include "TestHost/TestHostApplication.h"

#include <public.sdk/source/common/memorystream.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

namespace
{
using namespace Quorvel;
using namespace Steinberg;
namespace fs = std::filesystem;

constexpr int kBlock = 256;
constexpr int kMaxBlocks = 2000;
constexpr double kAudible = 1.0e-3;

/** HOME and the XDG folders in a scratch folder holding the demo presets as the
    install command lays them out; removed at exit. */
struct ScratchUser
{
    ScratchUser()
    {
        std::string pattern = (fs::temp_directory_path() / "bench-startup-XXXXXX").string();
        if (::mkdtemp (pattern.data()) == nullptr)
            std::abort();
        home = pattern;
        ::setenv ("HOME", home.c_str(), 1);
        ::setenv ("XDG_DATA_HOME", (home / ".local/share").c_str(), 1);
        ::setenv ("XDG_STATE_HOME", (home / ".local/state").c_str(), 1);
        fs::create_directories (home / ".local/share/Quorvel");
        fs::copy (TF_TONEFIELD2_PRESETS, home / ".local/share/Quorvel/Presets", fs::copy_options::recursive);
    }
    ~ScratchUser()
    {
        std::error_code ignored;
        fs::remove_all (home, ignored);
    }

    fs::path home;
};

const ScratchUser& scratchUser()
{
    static const ScratchUser user;
    return user;
}

double rms (const float* samples, int n)
{
    double sum = 0.0;
    for (int i = 0; i < n; ++i)
        sum += static_cast<double> (samples[i]) * samples[i];
    return std::sqrt (sum / n);
}

/** One instance of the bundle as a host holds it, pumped by the host's run loop. */
class Instance
{
public:
    explicit Instance (TestHost::PluginModule& module)
    {
        hostApplication.setRunLoop (&runLoop);
        auto* factory = module.factory();
        for (int32 i = 0; i < factory->countClasses(); ++i)
        {
            PClassInfo info;
            if (factory->getClassInfo (i, &info) == kResultOk && std::strcmp (info.category, kVstAudioEffectClass) == 0)
                ok = instance.create (*factory, info.cid, &hostApplication, nullptr, true);
        }
        if (! ok)
            return;
        host = std::make_unique<TestHost::HostProcessData> (*instance.component(), kBlock, 48000.0);
        host->setEvents (&events);
        auto setup = host->processSetup();
        instance.processor()->setupProcessing (setup);
        instance.component()->setActive (true);
        instance.processor()->setProcessing (true);
    }

    ~Instance()
    {
        if (! ok)
            return;
        instance.processor()->setProcessing (false);
        instance.component()->setActive (false);
        instance.destroy();
        runLoop.pumpOnce (0);
    }

    /** Plays a note and renders (serving the run loop between blocks) until
        both channels sound; answers the blocks it took, -1 when it never did. */
    int blocksUntilANoteSounds (int pitch)
    {
        events.addNoteOn (0, pitch, 0.9f);
        for (int block = 0; block < kMaxBlocks; ++block)
        {
            instance.processor()->process (host->prepare (kBlock));
            events.clear();
            if (rms (host->outputChannel (0, 0), kBlock) > kAudible && rms (host->outputChannel (0, 1), kBlock) > kAudible)
                return block + 1;
            // A host's UI thread serves the run loop while the audio thread renders:
            // up to a millisecond per block, so the plug-in's timers come round.
            runLoop.pumpOnce (1);
        }
        return -1;
    }

    /** Gives both halves a state, as a host recalls one. */
    void recall (const std::string& stateBytes)
    {
        for (auto* receiver : {static_cast<FUnknown*> (instance.component()), static_cast<FUnknown*> (instance.controller())})
        {
            auto stream = owned (new MemoryStream (const_cast<char*> (stateBytes.data()), static_cast<TSize> (stateBytes.size())));
            if (receiver == instance.component())
                instance.component()->setState (stream);
            else
            {
                instance.controller()->setComponentState (stream);
                stream->seek (0, IBStream::kIBSeekSet, nullptr);
                instance.controller()->setState (stream);
            }
        }
    }

    bool ok = false;

private:
    TestHost::HostRunLoop runLoop;
    TestHost::TestHostApplication hostApplication;
    TestHost::PluginInstance instance;
    TestHost::EventList events;
    std::unique_ptr<TestHost::HostProcessData> host;
};

/** A demo preset as the state a host keeps for it. */
std::string stateOf (const std::string& relativePath)
{
    JuceQuorvelLib::PresetData preset;
    if (! JuceQuorvelLib::PresetData::ReadPresetFile (std::string (TF_TONEFIELD2_PRESETS) + "/" + relativePath, preset, false))
        return {};
    auto stream = owned (new MemoryStream());
    WrapperLib::operator<< (static_cast<IBStream&> (*stream), preset);
    return std::string (stream->getData(), static_cast<std::size_t> (stream->getSize()));
}

//==============================================================================
void BM_FreshInstanceUntilFirstAudibleBlock (benchmark::State& state)
{
    scratchUser();
    int blocks = 0;
    bool unloaded = true;
    for (auto _ : state)
    {
        TestHost::PluginModule module;
        if (! module.load (TF_TONEFIELD2_BUNDLE))
        {
            state.SkipWithError (module.error().c_str());
            break;
        }
        {
            Instance instance (module);
            if (! instance.ok)
            {
                state.SkipWithError ("the instance could not be created");
                break;
            }
            blocks = instance.blocksUntilANoteSounds (60);
            if (blocks < 0)
            {
                state.SkipWithError ("the default preset never sounded");
                break;
            }
            state.PauseTiming();
        }
        const auto path = module.modulePath();
        module.unload();
        // Only an unloaded module starts cold again, descriptions read and all.
        unloaded = unloaded && ! TestHost::PluginModule::isMappedInProcess (path);
        state.ResumeTiming();
    }
    state.counters["blocks_until_audible"] = blocks;
    state.counters["module_unloaded"] = unloaded ? 1 : 0;
}
BENCHMARK (BM_FreshInstanceUntilFirstAudibleBlock)->Unit (benchmark::kMillisecond)->UseRealTime();

void BM_PresetChangeUntilTheNewSoundPlays (benchmark::State& state)
{
    scratchUser();
    const std::string states[] = {stateOf ("Tone Field 2/Factory/Demo/Pad Over Bass"),
                                  stateOf ("Tone Field 2/Factory/Demo/Saw Lead")};
    if (states[0].empty() || states[1].empty())
    {
        state.SkipWithError ("the demo presets could not be read");
        return;
    }

    TestHost::PluginModule module;
    if (! module.load (TF_TONEFIELD2_BUNDLE))
    {
        state.SkipWithError (module.error().c_str());
        return;
    }
    {
        Instance instance (module);
        if (! instance.ok || instance.blocksUntilANoteSounds (60) < 0)
        {
            state.SkipWithError ("the instance does not play");
            return;
        }

        std::size_t next = 0;
        for (auto _ : state)
        {
            instance.recall (states[next]);
            next = 1 - next;
            // Blocks render faster than real time here: the wall time is the measure.
            if (instance.blocksUntilANoteSounds (64) < 0)
            {
                state.SkipWithError ("the new preset never sounded");
                break;
            }
        }
    }
    module.unload();
}
BENCHMARK (BM_PresetChangeUntilTheNewSoundPlays)->Unit (benchmark::kMillisecond)->UseRealTime();

/** The description reads of a start-up alone: the player's and the
    synthesiser's, from the staged resource set, as a fresh process reads them. */
void BM_StartupDescriptionReads (benchmark::State& state)
{
    class ReadNow : public WrapperLib::ContentLoader
    {
    public:
        using ContentLoader::ContentLoader;
        std::int32_t read (const std::string& path)
        {
            mPath = path;
            return ReadContent();
        }
    };

    const std::string folder = TF_TONEFIELD2_RESOURCES;
    for (auto _ : state)
    {
        state.PauseTiming();
        CSingleton<WrapperLib::ProcessorDescriptors>::destroyInstance();
        auto* descriptions = WrapperLib::InstrumentParamDescArray::getInstance();
        for (std::size_t i = 0; i < descriptions->Size(); ++i)
            descriptions->At (i) = WrapperLib::InstrumentParamDesc();
        state.ResumeTiming();

        ReadNow player (0, {});
        ReadNow synth (2, {});
        if (player.read (folder + "/tonefield2.xml") != 0 || synth.read (folder + "/Corvasse V3.xml") != 0)
        {
            state.SkipWithError ("a demo description did not read");
            break;
        }
    }
}
BENCHMARK (BM_StartupDescriptionReads)->Unit (benchmark::kMillisecond);

} // namespace
