#pragma once

#include "realtime/Nonblocking.h"
#include "InstanceLifetime.h"
#include "Midi/IMidiAssignmentManager.h"
#include "Params/IParametersModifier.h"
#include "Params/InternalParamValues.h"
#include "QuorvelProcessor/IEngineHost.h"
#include "Vst3Sdk/AudioEffect.h"

#include <juce_events/juce_events.h>
#include <public.sdk/source/vst/hosting/hostclasses.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Quorvel
{
namespace WrapperLib
{
class HostRunLoopAttachment;
class ParamMappingMgr;
class PlugInsManager;
class PlugInsMixer;
class ProcessDataManager;

/** The plug-in's VST3 audio processor and component.

    It owns the engine hosting objects (the engine slots, the mixer that runs them
    per block and the data pump between engines and controller), keeps the
    processor's copy of every parameter value and its own MIDI CC assignment
    tables, and takes the controller's values as connection messages.

    Threads: construction, initialize, terminate, state and messages run on the
    message thread; process() on the host's audio thread. The two share only the
    atomic flags below. When the host lends no run loop the plug-in's own thread
    dispatches the toolkit's messages and the data pump (PluginMessageThread):
    every host entry point but process() then holds
    PluginMessageThread::ScopedAccess, which makes the calling thread the
    message thread for the call; the SDK's bus queries read what only
    initialize writes. The message thread never replaces an engine or a slot's
    value store while a block runs: it stops the engines first (state hold,
    engine-loading count or the swap guard) and waits for the block in progress,
    and the engine slots' own locks cover the rest. */
class BaseProcessor : public Steinberg::Vst::AudioEffect
    , public IParametersModifier
    , public IMidiAssignmentManager
    , public IEngineHost
{
public:
    /** Finds its description from the module's file name. */
    BaseProcessor();

    /** Finds its description from a given module base name (e.g. "tonefield2");
        lets tests run the processor without a bundle. */
    explicit BaseProcessor (const std::string& moduleName);

    ~BaseProcessor() override;

    /** The factory's creation function: a new processor as IAudioProcessor, or
        null (logged) when it cannot be constructed. */
    static Steinberg::FUnknown* createInstance (void* context);

    //==============================================================================
    // Component
    Steinberg::tresult PLUGIN_API initialize (Steinberg::FUnknown* context) override;
    Steinberg::tresult PLUGIN_API terminate() override;
    Steinberg::tresult PLUGIN_API notify (Steinberg::Vst::IMessage* message) override;
    Steinberg::tresult PLUGIN_API connect (Steinberg::Vst::IConnectionPoint* other) override;
    /** Forgets the controller's mapping manager, which may go with the controller. */
    Steinberg::tresult PLUGIN_API disconnect (Steinberg::Vst::IConnectionPoint* other) override;
    Steinberg::tresult PLUGIN_API setActive (Steinberg::TBool state) override;
    Steinberg::tresult PLUGIN_API setState (Steinberg::IBStream* stream) override;
    Steinberg::tresult PLUGIN_API getState (Steinberg::IBStream* stream) override;

    // Audio processing
    Steinberg::tresult PLUGIN_API setBusArrangements (Steinberg::Vst::SpeakerArrangement* inputs,
                                                      Steinberg::int32 numIns,
                                                      Steinberg::Vst::SpeakerArrangement* outputs,
                                                      Steinberg::int32 numOuts) override;
    Steinberg::tresult PLUGIN_API setupProcessing (Steinberg::Vst::ProcessSetup& setup) override;
    Steinberg::tresult PLUGIN_API setProcessing (Steinberg::TBool state) override;

    //==============================================================================
    // The SDK's answers to the host's queries, each run through HostCallGuard:
    // an index out of range or a missing argument answers kInvalidArgument.
    Steinberg::tresult PLUGIN_API getControllerClassId (Steinberg::TUID classId) override;
    Steinberg::tresult PLUGIN_API setIoMode (Steinberg::Vst::IoMode mode) override;
    Steinberg::int32 PLUGIN_API getBusCount (Steinberg::Vst::MediaType type, Steinberg::Vst::BusDirection dir) override;
    Steinberg::tresult PLUGIN_API getBusInfo (Steinberg::Vst::MediaType type, Steinberg::Vst::BusDirection dir,
                                              Steinberg::int32 index, Steinberg::Vst::BusInfo& info) override;
    Steinberg::tresult PLUGIN_API getRoutingInfo (Steinberg::Vst::RoutingInfo& inInfo,
                                                  Steinberg::Vst::RoutingInfo& outInfo) override;
    Steinberg::tresult PLUGIN_API activateBus (Steinberg::Vst::MediaType type, Steinberg::Vst::BusDirection dir,
                                               Steinberg::int32 index, Steinberg::TBool state) override;
    Steinberg::tresult PLUGIN_API getBusArrangement (Steinberg::Vst::BusDirection dir, Steinberg::int32 index,
                                                     Steinberg::Vst::SpeakerArrangement& arrangement) override;
    Steinberg::tresult PLUGIN_API canProcessSampleSize (Steinberg::int32 symbolicSampleSize) override;
    Steinberg::uint32 PLUGIN_API getLatencySamples() override;
    Steinberg::uint32 PLUGIN_API getTailSamples() override;
    Steinberg::uint32 PLUGIN_API getProcessContextRequirements() override;
    /** Renders one block; nothing thrown by the engines leaves it, and a block
        that fails is returned silent. */
    Steinberg::tresult PLUGIN_API process (Steinberg::Vst::ProcessData& data) TF_NONBLOCKING override;

    //==============================================================================
    // Parameter model
    float GetVstParameterValue (std::uint32_t paramId) const override;
    void SetVstValue (std::uint32_t paramId, float value, ControllerId origin) override;
    void GetInternalParamDataAndSize (std::uint32_t paramId, std::uint32_t& size, const void*& data) const override;
    bool SetInternalValue (std::uint32_t paramId, std::uint32_t size, const void* data, ControllerId origin) override;
    /** Atomic stores only. The end of a preset load that the host's "preset
        loading" flag brings ends the silence here; the internal value and the
        engines follow on the message thread's next data pump tick. */
    void SetVstValueFromAudioThread (std::uint32_t paramId, float value) noexcept override;
    void SetInternalFloatFromAudioThread (std::uint32_t paramId, float value) noexcept override;

    //==============================================================================
    // MIDI assignments: the processor only replays the controller's edits
    bool IsMIDICCAftertouch (int) override { return true; }
    bool IsMIDICCPitchBend (int) override { return true; }
    bool IsChannelAndControlPerChannelOK (int, int) override { return true; }
    bool IsMIDIAssignModeOn() override { return true; }
    std::uint32_t GetParamIdMIDIAssignModeOn() override { return 0; }
    std::uint32_t GetParamIdMIDIAssignmentChanged() override { return kMidiAssignmentChangedId; }
    std::string GetParamName (int) override { return {}; }

    //==============================================================================
    // What the data pump needs (message thread)
    IParametersModifier& GetParametersModifier() override { return *this; }
    /** Reads an engine-listener parameter back from the slot's engine and sends
        it to the controller when it changed (data parameters on every call). */
    void SendEngineValueToController (std::uint32_t slot, std::uint32_t paramId) override;
    /** Sends one value to the connected controller; false (logged) when it could not. */
    bool SendParameterToController (const void* data, std::uint32_t size, std::uint32_t paramId) override;
    bool IsConnectedToController() const override { return getPeer() != nullptr; }
    bool IsLoadingState() const override { return mStateLoadingHold.load (std::memory_order_acquire); }
    ESynchroState GetSynchroState() const override
    {
        return static_cast<ESynchroState> (mStateSyncStage.load (std::memory_order_acquire));
    }
    /** Releases a state-synchronisation hold the controller never ended, and
        stores and sends the end of a preset load the audio thread saw. */
    void OnDataPumpTick() override;

    /** Internal floats for the audio thread, from the stores' atomic copies. */
    bool GetInternalFloat (std::uint32_t paramId, float& value) const override;

    /** How long the processor holds its output for the controller's half of a restore. */
    static constexpr int kStateSyncTimeoutMs = 3000;

    //==============================================================================
    /** The processing step of process(): runs the engines unless they are
        stopped, and silences the output when the block must not be heard. */
    virtual void DoProcessing (Steinberg::Vst::ProcessData& data);

    /** Marks silent output channels in the buses' silence flags (only every
        tenth sample is looked at). Not called by the processing path. */
    virtual void CheckSilence (Steinberg::Vst::ProcessData& data);

    /** Nothing to do: the engines get the transport from each block. */
    void SetProcessContext (Steinberg::Vst::ProcessContext*) {}

    /** (Re)builds a slot's value stores from its instrument description. */
    bool AllocateAndInitParameters (std::uint32_t slot);

    /** Puts an instrument's engine and parameters into a slot (instrument 0
        empties it). */
    bool LoadParamsAndEngine (JuceQuorvelLib::InstrumentId instrument, std::uint32_t slot);

    /** Applies a preset's slot instruments and values; the state hold stays set
        afterwards unless endHold. */
    Steinberg::tresult setStateFromPresetData (const JuceQuorvelLib::PresetData& preset, bool endHold);

    //==============================================================================
    // Read-only views for diagnostics and tests
    const std::string& GetParamXmlPath() const noexcept { return mParamXML; }
    const std::string& GetControllersXmlPath() const noexcept { return mControllersXML; }
    PlugInsManager* GetPlugInsManager() const noexcept { return mPlugInsManager.get(); }
    ProcessDataManager* GetProcessDataManager() const noexcept { return mProcessDataManager.get(); }
    PlugInsMixer* GetPlugInsMixer() const noexcept { return mPlugInsMixer.get(); }
    ParamMappingMgr* GetParamMappingMgr() const noexcept { return mParamMappingMgr.load (std::memory_order_acquire); }
    std::uint32_t GetEngineLoadingCount() const noexcept { return mEngineLoadingCount.load (std::memory_order_acquire); }
    bool IsPresetLoadingSilence() const noexcept { return mPresetLoadingSilence.load (std::memory_order_acquire); }
    bool IsVstPresetLoading() const noexcept { return mVstPresetLoading.load (std::memory_order_acquire); }
    bool IsAudioInitialised() const noexcept { return mAudioInitialised.load (std::memory_order_acquire); }

    /** The internal parameter that carries MIDI-learn edits to the processor. */
    static constexpr std::uint32_t kMidiAssignmentChangedId = 0x80000004u;

protected:
    /** Sets the description and controllers files from the module's base name. */
    void SetXmlFiles (const std::string& name);

private:
    /** Stops the engines for its lifetime and waits for the block in progress,
        so that the message thread may replace engines and value stores. */
    class ScopedEngineStop
    {
    public:
        explicit ScopedEngineStop (BaseProcessor& owner);
        ~ScopedEngineStop();

    private:
        BaseProcessor& mOwner;
        JUCE_DECLARE_NON_COPYABLE (ScopedEngineStop)
    };

    /** Waits (at most 20 × 10 ms) for the audio block in progress; false when it is still running. */
    bool waitForBlockEnd() const;
    void setInitialisedFlag (bool initialised);
    Steinberg::tresult terminateSteps();
    bool isSlotZeroParam (OptionalParamIds::Optional which, std::uint32_t paramId) const noexcept;
    void handleSlotChoice (std::uint32_t paramId, std::uint32_t slotChoiceId, float value);
    void handleStateSynchronisation (float value);
    void startSyncHold();
    /** The message thread's half of a preset-load end the audio thread saw. */
    void finishPresetLoadingEnd();
    void releaseEngineObjects();
    /** Logs, from the message thread, the blocks that failed since the last report. */
    void reportFailedBlocks();
    static void zeroOutputs (Steinberg::Vst::ProcessData& data) noexcept;

    /** First member: the first instance in the process starts the logger, the last stops it. */
    InstanceLifetime mLifetime;

    /** Keeps the toolkit up while a processor lives: the data pump runs on its timer.
        A member, as the toolkit's initialiser cannot be derived from. */
    juce::ScopedJuceInitialiser_GUI mJuceInitialiser;

    /** The host's Linux run loop serving the message thread while initialised. */
    std::unique_ptr<HostRunLoopAttachment> mRunLoop;

    std::vector<std::unique_ptr<std::atomic<float>[]>> mVstParamValues;
    std::vector<std::size_t> mVstParamCounts;
    /** Arrays replaced while the audio thread might still hold their address; freed at terminate. */
    std::vector<std::unique_ptr<std::atomic<float>[]>> mRetiredVstParamValues;
    std::vector<InternalParamValues> mInternalParamValues;

    // Shared with the audio thread. The audio thread publishes mIsProcessing before
    // it reads any stop flag and the message thread sets a stop flag before it reads
    // mIsProcessing (both sequentially consistent), so either the block sees the
    // stop or the message thread sees the block and waits for it.
    std::atomic<bool> mIsProcessing{false};
    std::atomic<bool> mStateLoadingHold{false};
    std::atomic<bool> mPresetLoadingSilence{false};
    std::atomic<bool> mVstPresetLoading{false};
    /** Set by the audio thread when it ended a preset load's silence; the message
        thread then stores the internal "preset loading" 0 and sends it on. */
    std::atomic<bool> mPresetLoadingEndPending{false};
    std::atomic<bool> mProcessCalled{false};
    std::atomic<std::uint32_t> mEngineLoadingCount{0};
    std::atomic<std::uint32_t> mEngineSwapGuard{0};
    std::atomic<std::uint32_t> mStateSyncStage{kSynchroIdle};
    /** Blocks whose processing threw; the audio thread counts, the message thread logs. */
    std::atomic<std::uint32_t> mFailedBlocks{0};
    /** The parameter model's initialised flag as the audio thread reads it. */
    std::atomic<bool> mAudioInitialised{false};

    /** Message thread only: since when a state synchronisation holds the output. */
    bool mSyncHoldPending = false;
    std::chrono::steady_clock::time_point mSyncHoldSince;

    std::unique_ptr<PlugInsMixer> mPlugInsMixer;
    std::unique_ptr<PlugInsManager> mPlugInsManager;
    std::unique_ptr<ProcessDataManager> mProcessDataManager;
    std::atomic<ParamMappingMgr*> mParamMappingMgr{nullptr};

    std::string mParamXML;
    std::string mControllersXML;
    Steinberg::IPtr<Steinberg::Vst::HostAttributeList> mAttributeList;

    JUCE_DECLARE_NON_COPYABLE (BaseProcessor)
};

} // namespace WrapperLib
} // namespace Quorvel
