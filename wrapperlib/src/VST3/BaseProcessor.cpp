/*
 * Brings the processor up and down: it finds the product description, builds the parameter stores
 * and engine objects from it, and releases them again. The constructor only locates the XML files;
 * initialize() reads them, creates the plug-in manager, mixer and data manager, wires them
 * together and raises the initialised flag near its end. Before those objects are released,
 * initialize(), terminate() and the destructor lower the flag and then wait for the running audio
 * block through mIsProcessing. ScopedEngineStop uses the same wait, with a counter in place of the
 * flag.
 */
#include "VST3/BaseProcessor.h"

#include "CLog.h"
#include "Midi/OutputMidiManager.h"
#include "ModulePath.h"
#include "Preset/DefaultPreset.h"
#include "PresetBrowser/PlaylistFile.h"
#include "Description/ContentLoader.h"
#include "QuorvelProcessor/PlugInsManager.h"
#include "QuorvelProcessor/PlugInsMixer.h"
#include "QuorvelProcessor/ProcessDataManager.h"
#include "Resources.h"
#include "VST3/GuardedInstance.h"
#include "VST3/HostCallGuard.h"
#include "VST3/PluginFactoryIds.h"
#include "VST3/linux/HostRunLoopAttachment.h"
#include "VST3/linux/PluginMessageThread.h"

#include <pluginterfaces/vst/ivstaudioprocessor.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace Quorvel
{
namespace WrapperLib
{
using namespace Steinberg;

namespace
{
// Tests by opening, so a file that exists but cannot be read counts as absent.
bool canOpenForReading (const std::string& path)
{
    return ! path.empty() && std::ifstream (path).is_open();
}

// Together these bound the wait for a block: 20 steps of 10 ms, so about 200 ms before
// waitForBlockEnd() gives up.
constexpr int kBlockWaitSteps = 20;
constexpr auto kBlockWaitStep = std::chrono::milliseconds (10);
} // namespace

//==============================================================================
BaseProcessor::ScopedEngineStop::ScopedEngineStop (BaseProcessor& owner)
    : mOwner (owner)
{
    // Raised before the wait: the other way round, a block could begin between the last look at
    // mIsProcessing and the raise. A counter rather than a flag lets stops overlap; with two alive
    // it stands at 2, and the end of one leaves it at 1, still raised.
    mOwner.mEngineSwapGuard.fetch_add (1, std::memory_order_seq_cst);
    if (! mOwner.waitForBlockEnd())
        logger().buildLog ("audio_engine", eLogError, QUORVEL_HERE,
                           "[Processor] STILL PROCESSING - SHOULD NEVER HAPPENED");
}

BaseProcessor::ScopedEngineStop::~ScopedEngineStop()
{
    mOwner.mEngineSwapGuard.fetch_sub (1, std::memory_order_seq_cst);
}

// Polls instead of blocking on a signal, so the audio thread has nothing to notify. An idle
// processor returns at once without sleeping.
bool BaseProcessor::waitForBlockEnd() const
{
    for (int step = 0; step < kBlockWaitSteps && mIsProcessing.load (std::memory_order_seq_cst); ++step)
        std::this_thread::sleep_for (kBlockWaitStep);

    // Read once more after the loop, so that a block ending during the last sleep still counts as
    // ended.
    return ! mIsProcessing.load (std::memory_order_seq_cst);
}

// Keeps the base class's flag and the atomic copy equal; change them only through here. The
// sequentially consistent store keeps its place before the reads of mIsProcessing that follow in
// waitForBlockEnd().
void BaseProcessor::setInitialisedFlag (bool initialised)
{
    SetInitialised (initialised);
    mAudioInitialised.store (initialised, std::memory_order_seq_cst);
}

//==============================================================================
BaseProcessor::BaseProcessor()
    : BaseProcessor (GetModuleBaseName (GetDyLibFullPath()))
{
}

BaseProcessor::BaseProcessor (const std::string& moduleName)
    : mLifetime (this, "BaseProcessor", "Last Destructor BaseProcessor")
    , mAttributeList (owned (new Vst::HostAttributeList()))
{
    setControllerClass (BaseControllerUID);
    // Must run before initialize(), which takes both XML paths from the members filled here.
    SetXmlFiles (moduleName);

    // One entry for slot 0 until initialize() knows the real slot count.
    mInternalParamValues.resize (1);
    mVstParamValues.resize (1);
    mVstParamCounts.resize (1, 0);
    logger().buildLog ("init", eLogDebug, "Out : ", QUORVEL_HERE, "BaseProcessor ", static_cast<const void*> (this));
}

BaseProcessor::~BaseProcessor()
{
    // The engines go while the logger still runs, so that their exit is traced.
    HostCallGuard::run ("exit", "~BaseProcessor", false, [this]
                        {
        // After a terminate() this finds the engine pointers null and releases nothing more; it
        // does the work for an instance destroyed without one.
        setInitialisedFlag (false);
        waitForBlockEnd();
        releaseEngineObjects();
        return true; });
}

FUnknown* BaseProcessor::createInstance (void*)
{
    return CreateGuardedInstance<Vst::IAudioProcessor, BaseProcessor> ("parameters", "processor");
}

//==============================================================================
void BaseProcessor::SetXmlFiles (const std::string& name)
{
    auto fileName = name;
    // Only a dot after the last slash starts an extension: "dir/Synth.vst3" gives "dir/Synth.xml",
    // while "my.dir/Synth" keeps its whole path and becomes "my.dir/Synth.xml".
    const auto dot = fileName.find_last_of ('.');
    const auto slash = fileName.find_last_of ('/');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        fileName = fileName.substr (0, dot);
    fileName += ".xml";

    std::string folder;
    if (CSingleton<Resources>::getInstance()->GetAbsoluteFolder (fileName, folder, true))
    {
        mParamXML = folder + fileName;
    }
    else
    {
        // The empty path is the mark of failure: the constructor still completes, and initialize()
        // later returns kResultFalse because of it.
        mParamXML.clear();
        QUORVEL_ASSERT_REPORT (false, "description", "[XML] File not found, unlock and exit.",
                               QUORVEL_VAR (fileName), QUORVEL_VAR (mParamXML));
    }

    mControllersXML.clear();
    if (mParamXML.empty())
        return;

    // Cut without its trailing slash, since the candidates below begin with one.
    const auto paramFolder = mParamXML.substr (0, mParamXML.find_last_of ('/'));
    // Order is preference: the first file that opens is taken, and with neither the path stays
    // empty and the fallback MIDI set-up in initialize() is skipped.
    for (const char* candidate : {"/controllers/controllers.prefmidi.xml", "/controllers/controllers-common.prefmidi.xml"})
    {
        if (canOpenForReading (paramFolder + candidate))
        {
            mControllersXML = paramFolder + candidate;
            break;
        }
    }
}

//==============================================================================
tresult PLUGIN_API BaseProcessor::initialize (FUnknown* context)
{
    logger().buildLog ("init", eLogDebug, "In : ", QUORVEL_HERE, "initialize");

    return HostCallGuard::run ("init", "initialize", kResultFalse, [&]() -> tresult
                               {
        // The data pump's timer runs from the host's loop (or the plug-in's own
        // message thread), with or without a controller. First, outside the
        // access: it may start or stop that thread.
        mRunLoop = std::make_unique<HostRunLoopAttachment> (context);
        const PluginMessageThread::ScopedAccess access;

        // A second initialize rebuilds everything: nothing may render meanwhile.
        setInitialisedFlag (false);
        waitForBlockEnd();

        // Kept rather than tested here: a failure does not stop the set-up, but it turns the final
        // result into kResultFalse.
        const tresult componentResult = AudioEffect::initialize (context);

        addAudioOutput (STR16 ("Stereo Out"), Vst::SpeakerArr::kStereo, Vst::kMain, Vst::BusInfo::kDefaultActive);
        addEventInput (STR16 ("Midi In"), 0, Vst::kMain, Vst::BusInfo::kDefaultActive);

        const auto controllerNames = mControllersXML.empty() ? std::vector<std::string>()
                                                             : OutputMidiManager::ParseControllerNames (mControllersXML);

        ContentLoader loader (0, controllerNames);
        // The empty path is tested first, so the loader is never asked to read it. Returning here
        // leaves the flag lowered and any earlier engine objects in place.
        if (mParamXML.empty() || loader.CheckAndGetContent (mParamXML) == MultiThreadLoader::kLoadFailed)
        {
            logger().buildLog ("init", eLogError, QUORVEL_HERE_AS ("initialize"), "the product description could not be read: ", mParamXML);
            return kResultFalse;
        }

        auto& resources = *CSingleton<Resources>::getInstance();
        // A folder already set is kept, even when this instance's description lies elsewhere.
        if (resources.GetResourcesFolder().empty())
        {
            const auto folder = GetFolder (mParamXML);
            resources.SetResourcesFolder (folder);
            logger().buildLog ("description", eLogNotice, "Processor : Set Resources Folder to : ", folder);
        }

        const auto resourcesFolder = resources.GetResourcesFolder();
        const auto tmpFolder = std::filesystem::path (GetFolder (resourcesFolder)) / "tmp";
        // The error_code overloads report failure without throwing; a folder that cannot be
        // created does not stop the start.
        std::error_code ignored;
        if (! std::filesystem::exists (tmpFolder, ignored))
            std::filesystem::create_directories (tmpFolder, ignored);

        LoadExtraProductResourcesPath();

        // Cleared before resizing, because resize (1) alone would keep the old slot 0, and
        // AllocateAndInitParameters() does not rebuild a slot 0 that is already filled.
        mInternalParamValues.clear();
        mInternalParamValues.resize (1);
        mVstParamValues.clear();
        mVstParamValues.resize (1);
        mVstParamCounts.assign (1, 0);
        if (! AllocateAndInitParameters (0))
            return kResultFalse;

        // The previous set goes before the new one is built, so two sets of engines never exist
        // side by side in this instance.
        releaseEngineObjects();
        mPlugInsManager = std::make_unique<PlugInsManager>();
        mPlugInsMixer = std::make_unique<PlugInsMixer>();
        mProcessDataManager = std::make_unique<ProcessDataManager>();

        // LoadPlugIns() runs only after a successful Init(). A failure of either does not return
        // early; the wiring goes on and the last line reports it.
        const bool managerReady = mPlugInsManager->Init (this);
        const bool enginesLoaded = managerReady && mPlugInsManager->LoadPlugIns();
        mProcessDataManager->SetUp (this);
        // The mixer receives plain pointers to objects this class owns, which is why
        // releaseEngineObjects() drops all three together.
        mPlugInsMixer->SetProcessDataManager (mProcessDataManager.get());
        mPlugInsMixer->SetPlugInsManager (mPlugInsManager.get());
        mPlugInsMixer->SetMidiAssignmentManager (this);
        mPlugInsMixer->SetParamMappingMgr (GetParamMappingMgr());
        // Falls back to 44100 Hz while the host has given no positive rate.
        mPlugInsMixer->SetSampleRate (static_cast<float> (processSetup.sampleRate > 0 ? processSetup.sampleRate : 44100.0));
        // A description without the parameter simply has no output meter; a
        // parameter of that name the host sees is not ours to write.
        std::uint32_t outputLevelId = PlugInsMixer::kNoOutputLevelParam;
        // The reset is needed for the second condition: by then the lookup has already written the
        // id of a host-visible parameter into outputLevelId.
        if (! GetInstrumentParamDescProxy().GetParamIdFromName (0, PlugInsMixer::kOutputLevelParamName, outputLevelId)
            || ! ParamIdSpace::IsInternal (outputLevelId))
            outputLevelId = PlugInsMixer::kNoOutputLevelParam;
        mPlugInsMixer->SetOutputLevelParamId (outputLevelId);

        if (JuceQuorvelLib::GetInstrumentIdFromApplicationName() != JuceQuorvelLib::InstrumentId (1))
        {
            // Asked only now because the input channel count comes from the loaded engine's
            // handler; with no handler in slot 0 no input bus is added.
            if (auto* handler = mPlugInsManager->GetPlugInHandler (0); handler != nullptr && handler->GetInfo().mInputChannelNumber != 0)
                addAudioInput (STR16 ("Stereo In"), Vst::SpeakerArr::kStereo, Vst::kMain, Vst::BusInfo::kDefaultActive);
        }

        // Grows the stores without touching slot 0: with three slots the counts become {n, 0, 0}.
        // At least one slot is kept even if the manager reports none.
        const auto nbSlots = std::max<std::uint32_t> (1, mPlugInsManager->GetSlotsCount());
        mInternalParamValues.resize (nbSlots);
        mVstParamValues.resize (nbSlots);
        mVstParamCounts.resize (nbSlots, 0);

        if (canOpenForReading (resourcesFolder + "/plugin.prefmidi.xml"))
            LoadMIDIConfigs (resourcesFolder + "/plugin.prefmidi.xml");
        // The same "tmp" folder as created above, beside the resources folder; its assignments are
        // loaded after the product's own.
        const auto tmpAssignments = GetFolder (resourcesFolder) + "/tmp/plugin.prefmidi.xml";
        if (canOpenForReading (tmpAssignments))
            LoadMIDIConfigs (tmpAssignments);

        JuceQuorvelLib::PlaylistFile::InitializePlaylist();

        // Raised only once the slot vectors have their final size, since a resize may move their
        // elements. The early returns above leave it lowered.
        setInitialisedFlag (true);

        if (InitDefaultPreset())
        {
            logger().buildLog ("description", eLogNotice, "[Processor] Preset Initialization");
            setStateFromPresetData (GetDefaultPreset(), true);
        }

        if (! mControllersXML.empty())
        {
            // Turns the parameter names in the controllers file into ids of slot 0; the all-ones
            // value marks a name the description does not know.
            LoadFallbackMIDIConfigs (mControllersXML, [this] (const std::string& name) -> std::uint32_t
                                     {
                std::uint32_t id = 0;
                if (GetInstrumentParamDescProxy().GetParamIdFromName (0, name, id))
                    return id;
                return 0xFFFFFFFFu; });
        }

        logger().buildLog ("init", eLogDebug, "Out : ", QUORVEL_HERE_AS ("initialize"), "initialize");
        // Success needs the base class, the manager and the engines together; the outcome of the
        // MIDI files and the default preset does not enter into it.
        return componentResult == kResultOk && managerReady && enginesLoaded ? kResultOk : kResultFalse; });
}

// Fills a slot's internal and host-visible values from its description. The vectors must already
// cover the slot. Slot 0 is built once and then kept, while a higher slot is rebuilt on each call,
// as its instrument may differ. False means the slot is out of range, has no instrument or failed
// to initialise; its host-visible values are then unchanged.
bool BaseProcessor::AllocateAndInitParameters (std::uint32_t slot)
{
    if (slot >= mInternalParamValues.size() || slot >= mVstParamValues.size())
        return false;

    auto& proxy = GetInstrumentParamDescProxy();
    if (slot != 0)
        mInternalParamValues[slot].Terminate();

    if (! mInternalParamValues[slot].IsReady())
    {
        if (slot >= proxy.GetNbSlots() || ! proxy.HasInstrumentInSlot (slot))
            return false;
        if (! mInternalParamValues[slot].Init (proxy.GetInstrumentParamDesc (slot)))
            return false;
    }

    // A second call for slot 0 finds its array and skips this block; slot 1 gets a new array every
    // time.
    if (slot != 0 || mVstParamValues[slot] == nullptr)
    {
        const auto count = proxy.GetVstParametersSize (slot);
        auto values = std::make_unique<std::atomic<float>[]> (count);
        for (std::size_t i = 0; i < count; ++i)
        {
            const auto& descriptor = proxy.GetDescriptor (slot, static_cast<std::uint32_t> (i));
            float value = 0.0f;
            // A default that is not a float is reported and stored as 0, so the array still has
            // one entry per parameter index.
            if (descriptor.mData.GetType() == kType_Float)
                value = descriptor.mData.GetFloat();
            else
                QUORVEL_ASSERT_REPORT (false, "internal", "type is wrong");
            // Relaxed is enough, as no other thread can see the array before it is moved into the
            // slot.
            values[i].store (value, std::memory_order_relaxed);
        }

        // The audio thread may still hold the old array's address: keep it until terminate.
        if (mVstParamValues[slot] != nullptr)
            mRetiredVstParamValues.push_back (std::move (mVstParamValues[slot]));
        mVstParamValues[slot] = std::move (values);
        mVstParamCounts[slot] = count;
    }

    // Done even when slot 0 kept its values.
    LoadAllOptionalParametersIds (slot);
    return true;
}

//==============================================================================
void BaseProcessor::releaseEngineObjects()
{
    // Once this returns the audio thread has left the mapping manager, so the
    // controller may destroy it.
    if (mPlugInsMixer != nullptr)
        mPlugInsMixer->SetParamMappingMgr (nullptr);
    // Unbound first, so the data manager no longer refers to this processor while it is being
    // destroyed.
    if (mProcessDataManager != nullptr)
        mProcessDataManager->SetUp (nullptr);
    // Resetting an empty pointer does nothing, so calling this twice, as terminate() followed by
    // the destructor does, is allowed.
    mProcessDataManager.reset();
    mPlugInsMixer.reset();
    mPlugInsManager.reset();
}

tresult PLUGIN_API BaseProcessor::terminate()
{
    // The thread access lives inside terminateSteps(), so it has been given up by the time
    // mRunLoop is reset.
    const auto result = terminateSteps();
    // Last, outside the access: the last instance stops the plug-in's message thread.
    mRunLoop.reset();
    return result;
}

tresult BaseProcessor::terminateSteps()
{
    logger().buildLog ("exit", eLogDebug, "In : ", QUORVEL_HERE, "terminate");
    const PluginMessageThread::ScopedAccess access;
    return HostCallGuard::run ("exit", "terminate", kResultFalse, [this]() -> tresult
                               {
        // Flag first, then the wait: in the reverse order a new block could start after the wait
        // had ended.
        setInitialisedFlag (false);
        if (! waitForBlockEnd())
            logger().buildLog ("exit", eLogError, QUORVEL_HERE_AS ("terminate"), "an audio block is still running at terminate");
        reportFailedBlocks();

        mInternalParamValues.clear();
        mVstParamValues.clear();
        mVstParamCounts.clear();
        // Arrays replaced by AllocateAndInitParameters() are collected until this point;
        // initialize() does not empty the list.
        mRetiredVstParamValues.clear();

        releaseEngineObjects();
        // Follows the release above, which has already detached the mixer from the mapping
        // manager.
        mParamMappingMgr.store (nullptr, std::memory_order_release);

        const auto result = AudioEffect::terminate();
        logger().buildLog ("exit", eLogDebug, "Out : ", QUORVEL_HERE_AS ("terminate"), "terminate");
        return result; });
}

} // namespace WrapperLib
} // namespace Quorvel
