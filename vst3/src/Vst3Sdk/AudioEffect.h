#pragma once

#include <public.sdk/source/vst/vstcomponent.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>

namespace Steinberg
{
namespace Vst
{

/** The base of an audio processor: a component with audio and event buses that
    answers IAudioProcessor.

    Subclasses add their buses in initialize() and override process(). The
    defaults accept only 32-bit samples, report no latency and no tail, and take any
    bus arrangement that matches the bus count. Nothing here allocates once the
    buses exist, so process() and the queries a host makes from its audio thread are
    safe to call there.
*/
class AudioEffect : public Component
    , public IAudioProcessor
    , public IProcessContextRequirements
{
public:
    AudioEffect();

    /** Adds an audio input bus; returns it, owned by the component. */
    AudioBus* addAudioInput (const TChar* name, SpeakerArrangement arrangement,
                             BusType busType = kMain, int32 flags = BusInfo::kDefaultActive);

    /** Adds an audio output bus; returns it, owned by the component. */
    AudioBus* addAudioOutput (const TChar* name, SpeakerArrangement arrangement,
                              BusType busType = kMain, int32 flags = BusInfo::kDefaultActive);

    /** Adds an event input bus; returns it, owned by the component. */
    EventBus* addEventInput (const TChar* name, int32 channels = 16,
                             BusType busType = kMain, int32 flags = BusInfo::kDefaultActive);

    /** Adds an event output bus; returns it, owned by the component. */
    EventBus* addEventOutput (const TChar* name, int32 channels = 16,
                              BusType busType = kMain, int32 flags = BusInfo::kDefaultActive);

    /** The audio input bus at index, or null when there is none. */
    AudioBus* getAudioInput (int32 index);

    /** The audio output bus at index, or null when there is none. */
    AudioBus* getAudioOutput (int32 index);

    /** The event input bus at index, or null when there is none. */
    EventBus* getEventInput (int32 index);

    /** The event output bus at index, or null when there is none. */
    EventBus* getEventOutput (int32 index);

    //---from IAudioProcessor---
    /** Takes the arrangements when their counts match the buses; kResultFalse otherwise. */
    tresult PLUGIN_API setBusArrangements (SpeakerArrangement* inputs, int32 numIns,
                                           SpeakerArrangement* outputs, int32 numOuts) SMTG_OVERRIDE;
    tresult PLUGIN_API getBusArrangement (BusDirection dir, int32 index,
                                          SpeakerArrangement& arrangement) SMTG_OVERRIDE;
    /** 32-bit samples only. */
    tresult PLUGIN_API canProcessSampleSize (int32 symbolicSampleSize) SMTG_OVERRIDE;
    uint32 PLUGIN_API getLatencySamples() SMTG_OVERRIDE;
    /** Keeps the set-up in processSetup when its sample size can be processed. */
    tresult PLUGIN_API setupProcessing (ProcessSetup& setup) SMTG_OVERRIDE;
    tresult PLUGIN_API setProcessing (TBool state) SMTG_OVERRIDE;
    tresult PLUGIN_API process (ProcessData& data) SMTG_OVERRIDE;
    uint32 PLUGIN_API getTailSamples() SMTG_OVERRIDE;

    //---from IProcessContextRequirements---
    uint32 PLUGIN_API getProcessContextRequirements() SMTG_OVERRIDE;

    OBJ_METHODS (AudioEffect, Component)
    DEFINE_INTERFACES
    DEF_INTERFACE (IAudioProcessor)
    DEF_INTERFACE (IProcessContextRequirements)
    END_DEFINE_INTERFACES (Component)
    REFCOUNT_METHODS (Component)

protected:
    /** The last set-up the host gave to setupProcessing. */
    ProcessSetup processSetup;

private:
    static AudioBus* audioBusAt (BusList& list, int32 index);
    static EventBus* eventBusAt (BusList& list, int32 index);
    static tresult takeArrangements (BusList& list, const SpeakerArrangement* arrangements, int32 count);
};

} // namespace Vst
} // namespace Steinberg
