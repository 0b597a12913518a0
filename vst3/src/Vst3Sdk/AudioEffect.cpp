/*
 * Default behaviour for an audio processor component: it builds the bus lists, answers queries
 * about them and keeps the processing set-up. Buses go into the lists first, because arrangement
 * calls are checked against the list sizes. The set-up is then stored by setupProcessing, where
 * process() in a subclass can read it. The remaining calls give neutral answers until a subclass
 * overrides them.
 */
#include "Vst3Sdk/AudioEffect.h"

namespace Steinberg
{
namespace Vst
{

// These values stand until setupProcessing accepts a set-up, so a subclass reading processSetup
// earlier finds usable numbers.
AudioEffect::AudioEffect()
{
    processSetup.processMode = kRealtime;
    processSetup.symbolicSampleSize = kSample32;
    processSetup.maxSamplesPerBlock = 1024;
    processSetup.sampleRate = 44100.0;
}

AudioBus* AudioEffect::addAudioInput (const TChar* name, SpeakerArrangement arrangement,
                                      BusType busType, int32 flags)
{
    auto* bus = new AudioBus (name, busType, flags, arrangement);
    // Passing false makes the IPtr adopt the reference that new created; adding another would
    // leave the bus alive after the list is gone. The returned raw pointer is therefore good only
    // while the list keeps the bus.
    audioInputs.push_back (IPtr<Bus> (bus, false));
    return bus;
}

AudioBus* AudioEffect::addAudioOutput (const TChar* name, SpeakerArrangement arrangement,
                                       BusType busType, int32 flags)
{
    auto* bus = new AudioBus (name, busType, flags, arrangement);
    audioOutputs.push_back (IPtr<Bus> (bus, false));
    return bus;
}

EventBus* AudioEffect::addEventInput (const TChar* name, int32 channels, BusType busType, int32 flags)
{
    auto* bus = new EventBus (name, busType, flags, channels);
    eventInputs.push_back (IPtr<Bus> (bus, false));
    return bus;
}

EventBus* AudioEffect::addEventOutput (const TChar* name, int32 channels, BusType busType, int32 flags)
{
    auto* bus = new EventBus (name, busType, flags, channels);
    eventOutputs.push_back (IPtr<Bus> (bus, false));
    return bus;
}

AudioBus* AudioEffect::getAudioInput (int32 index) { return audioBusAt (audioInputs, index); }
AudioBus* AudioEffect::getAudioOutput (int32 index) { return audioBusAt (audioOutputs, index); }
EventBus* AudioEffect::getEventInput (int32 index) { return eventBusAt (eventInputs, index); }
EventBus* AudioEffect::getEventOutput (int32 index) { return eventBusAt (eventOutputs, index); }

AudioBus* AudioEffect::audioBusAt (BusList& list, int32 index)
{
    // With two buses, indexes 0 and 1 pass, while -1 and 2 give null.
    if (index < 0 || static_cast<size_t> (index) >= list.size())
        return nullptr;

    // A subclass may fill the protected lists itself: check the bus kind, no guessing.
    return FCast<AudioBus> (static_cast<const FObject*> (list[static_cast<size_t> (index)].get()));
}

EventBus* AudioEffect::eventBusAt (BusList& list, int32 index)
{
    if (index < 0 || static_cast<size_t> (index) >= list.size())
        return nullptr;

    return FCast<EventBus> (static_cast<const FObject*> (list[static_cast<size_t> (index)].get()));
}

// An entry that is not an audio bus is skipped without failing the call. The caller must have
// checked that count fits both the list and the array.
tresult AudioEffect::takeArrangements (BusList& list, const SpeakerArrangement* arrangements, int32 count)
{
    for (int32 i = 0; i < count; ++i)
        if (auto* bus = audioBusAt (list, i))
            bus->setArrangement (arrangements[i]);

    return kResultTrue;
}

tresult PLUGIN_API AudioEffect::setBusArrangements (SpeakerArrangement* inputs, int32 numIns,
                                                    SpeakerArrangement* outputs, int32 numOuts)
{
    // A null array is acceptable only with a count of zero, as for an instrument without audio
    // inputs.
    if (numIns < 0 || numOuts < 0
        || (numIns > 0 && inputs == nullptr) || (numOuts > 0 && outputs == nullptr))
        return kInvalidArgument;

    // Both counts are compared before either list is touched, so a refusal changes nothing: with
    // one input and two outputs, a request for 1 and 1 leaves the input as it was too.
    if (static_cast<size_t> (numIns) != audioInputs.size()
        || static_cast<size_t> (numOuts) != audioOutputs.size())
        return kResultFalse;

    takeArrangements (audioInputs, inputs, numIns);
    takeArrangements (audioOutputs, outputs, numOuts);
    return kResultTrue;
}

tresult PLUGIN_API AudioEffect::getBusArrangement (BusDirection dir, int32 index,
                                                   SpeakerArrangement& arrangement)
{
    auto* list = getBusList (kAudio, dir);
    auto* bus = list != nullptr ? audioBusAt (*list, index) : nullptr;

    // On failure the caller's arrangement is left unwritten.
    if (bus == nullptr)
        return kInvalidArgument;

    arrangement = bus->getArrangement();
    return kResultTrue;
}

tresult PLUGIN_API AudioEffect::canProcessSampleSize (int32 symbolicSampleSize)
{
    return symbolicSampleSize == kSample32 ? kResultTrue : kResultFalse;
}

uint32 PLUGIN_API AudioEffect::getLatencySamples()
{
    return 0;
}

tresult PLUGIN_API AudioEffect::setupProcessing (ProcessSetup& setup)
{
    // The check is a virtual call, so a subclass that accepts more sample sizes need only override
    // canProcessSampleSize. A refused set-up leaves the previous one in place.
    if (canProcessSampleSize (setup.symbolicSampleSize) != kResultTrue)
        return kResultFalse;

    processSetup = setup;
    return kResultOk;
}

tresult PLUGIN_API AudioEffect::setProcessing (TBool)
{
    return kNotImplemented;
}

tresult PLUGIN_API AudioEffect::process (ProcessData&)
{
    // The output buffers are not written here; producing sound is up to the override.
    return kNotImplemented;
}

uint32 PLUGIN_API AudioEffect::getTailSamples()
{
    return kNoTail;
}

uint32 PLUGIN_API AudioEffect::getProcessContextRequirements()
{
    // Zero sets no requirement flag; a subclass that reads the process context overrides this to
    // name the fields it needs.
    return 0;
}

} // namespace Vst
} // namespace Steinberg
