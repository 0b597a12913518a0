#pragma once

#include "Vst2/NKSHostNotifier.h"
#include "Vst2/Vst2Editor.h"
#include "Vst2/Vst2ParameterChanges.h"
#include "Vst2/Vst2Types.h"
#include "Vst3Sdk/FixedEventList.h"

#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/base/smartpointer.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivstmessage.h>
#include <pluginterfaces/vst/ivstmidicontrollers.h>
#include <pluginterfaces/vst/ivstunits.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Quorvel
{
/** The VST2 face of a VST3 plug-in of the same module: a VST2 effect that
    creates the module's processor and controller from its factory, connects
    them as a VST3 host would, and translates the host's VST2 calls into theirs.

    Threads. The host's dispatcher calls (other than effProcessEvents) come
    from its UI thread and reach the VST3 classes directly. processReplacing,
    effProcessEvents, setParameter and getParameter may come from the audio
    thread: they touch only preallocated buffers and atomics. Parameter values
    the host sets reach the processor with the next block and the controller
    at the host's next editor idle call while any editor of the process is
    open, else from a thread of the adapter's own (every 20 ms), never from the
    audio thread; getParameter answers from the adapter's copy of the values.

    The editor is the controller's VST3 view (Vst2Editor). While one is open,
    the host's UI thread is the plug-in's message thread: its idle calls serve
    the plug-in's events and timers, so what the plug-in tells the host then
    (edits, key notifications, resizes) comes from that thread. A VST2 host
    makes no periodic call without an open editor, so the plug-in's own message
    thread serves meanwhile, and what it tells the host comes from there.

    The adapter also carries the NKS additions: it owns the NKSHostNotifier,
    hands it to a controller that wants it (INKSHostNotifierUser) before the
    processor initialises, and offers it the host's vendor-specific requests
    and capability questions the adapter does not answer itself. */
class Vst2Wrapper
{
public:
    /** A new effect for the host, or null (logged) when the module's classes
        cannot be created and set up. The effect deletes itself at effClose. */
    static _fstEffect* create (Steinberg::IPluginFactory* factory, const Steinberg::TUID processorClass,
                               std::int32_t uniqueId, Vst2HostCallback host);

    ~Vst2Wrapper();

    /** The effect's adapter, or null for an effect that is not one. */
    static Vst2Wrapper* fromEffect (_fstEffect* effect);

    NKSHostNotifier& getNotifier() { return mNotifier; }

private:
    class ComponentHandler;
    struct EffectDeleter
    {
        void operator() (_fstEffect* effect) const;
    };

    Vst2Wrapper (Steinberg::IPluginFactory* factory, const Steinberg::TUID processorClass, std::int32_t uniqueId,
                 Vst2HostCallback host);
    bool init();
    void shutdown();

    static long dispatcherCallback (_fstEffect* effect, int opcode, int index, long value, void* ptr, float opt);
    static void processReplacingCallback (_fstEffect* effect, float** inputs, float** outputs, int frames);
    static void processCallback (_fstEffect* effect, float** inputs, float** outputs, int frames);
    static void setParameterCallback (_fstEffect* effect, int index, float value);
    static float getParameterCallback (_fstEffect* effect, int index);

    long dispatch (int opcode, int index, long value, void* ptr, float opt);
    void processReplacing (float** inputs, float** outputs, int frames);
    void setParameter (int index, float value);
    float getParameter (int index) const;

    void resume();
    void suspend();
    long processEvents (const void* events);
    long getChunk (void** data);
    long setChunk (const void* data, long size);
    void setProgram (int program);
    bool programName (int program, char* out) const;
    long parameterText (int opcode, int index, char* out);
    long stringToParameter (int index, const char* text);
    long vendorSpecific (int index, long value, void* ptr, float opt);
    long canDo (const char* text);
    void refreshValuesFromController();
    /** Hands the controller the host's values. The adapter's own thread stands
        aside while a host's UI thread serves the plug-in (an editor is open). */
    void feedController (bool fromFeederThread = false);
    void controllerFeederLoop();

    long openEditor (void* window);
    void closeEditor();
    void idleEditor();

    /** The adapter's view of a controller edit: the processor gets it with the
        next block and the host hears of it. */
    void performEdit (Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue value);
    void beginEdit (Steinberg::Vst::ParamID id);
    void endEdit (Steinberg::Vst::ParamID id);
    int indexOf (Steinberg::Vst::ParamID id) const;
    long callHost (int opcode, int index, long value, void* ptr, float opt) const;

    std::unique_ptr<_fstEffect, EffectDeleter> mEffect;
    Vst2HostCallback mHost;
    NKSHostNotifier mNotifier;
    Steinberg::IPtr<Steinberg::IPluginFactory> mFactory;
    Steinberg::TUID mProcessorClass{};

    Steinberg::IPtr<Steinberg::FUnknown> mHostContext;
    std::unique_ptr<ComponentHandler> mHandler;
    Steinberg::IPtr<Steinberg::Vst::IComponent> mComponent;
    Steinberg::IPtr<Steinberg::Vst::IAudioProcessor> mProcessor;
    Steinberg::IPtr<Steinberg::Vst::IEditController> mController;
    Steinberg::IPtr<Steinberg::Vst::IUnitInfo> mUnitInfo;
    Steinberg::IPtr<Steinberg::Vst::IMidiMapping> mMidiMapping;
    Steinberg::IPtr<Steinberg::Vst::IConnectionPoint> mProcessorConnection;
    Steinberg::IPtr<Steinberg::Vst::IConnectionPoint> mControllerConnection;
    bool mComponentInitialised = false;
    bool mControllerInitialised = false;
    bool mConnected = false;

    // Parameters by VST2 index (the controller's own order).
    std::vector<Steinberg::Vst::ParamID> mParamIds;
    std::unique_ptr<std::atomic<float>[]> mValues;
    /** Values waiting for the processor's next block / the controller's next feed (NaN: none). */
    std::unique_ptr<std::atomic<float>[]> mToProcessor;
    std::unique_ptr<std::atomic<float>[]> mToController;
    std::atomic<bool> mProcessorPending{false};
    std::atomic<bool> mControllerPending{false};
    /** Helper parameter of each MIDI channel (16) and controller (130, with aftertouch and pitch bend). */
    std::vector<Steinberg::Vst::ParamID> mMidiControllerIds;

    int mProgramParameterIndex = -1;
    int mProgramCount = 1;
    std::int32_t mProgramListId = -1;
    std::atomic<int> mCurrentProgram{0};

    double mSampleRate = 44100.0;
    int mMaxBlock = 1024;
    std::atomic<bool> mActive{false};
    std::int64_t mSamplePosition = 0;

    FixedEventList mEvents{2048};
    std::unique_ptr<Vst2ParameterChanges> mChanges;
    std::vector<char> mChunk;

    std::unique_ptr<Vst2Editor> mEditor;

    std::thread mControllerFeeder;
    /** Held while the controller is fed, so that the host's thread and the feeder never feed at once. */
    std::mutex mFeedMutex;
    std::mutex mFeederMutex;
    std::condition_variable mFeederWake;
    bool mStopFeeder = false;

    Vst2Wrapper (const Vst2Wrapper&) = delete;
    Vst2Wrapper& operator= (const Vst2Wrapper&) = delete;
};

} // namespace Quorvel
