/*
 * Copies its input to its output scaled by a gain, and adds a sine tone for the one note it holds.
 * Each block takes in the gain change first, then applies note events at their sample positions
 * while rendering, and ends by reporting its count of note-ons. The pitch, phase and gain live on
 * between blocks. Activation is announced to the controller by message, and the gain is saved and
 * restored as a single double.
 */
#include "FrameTestProcessor.h"

#include "FrameTestIds.h"
#include "FrameTestLifetime.h"

#include <pluginterfaces/base/ibstream.h>
#include <pluginterfaces/vst/ivstevents.h>
#include <pluginterfaces/vst/ivstmessage.h>
#include <pluginterfaces/vst/ivstparameterchanges.h>

#include <cmath>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace Quorvel
{
namespace FrameTest
{

FrameTestProcessor::FrameTestProcessor()
{
    objectCreated();
    setControllerClass (controllerUid);

#if FRAME_TEST_WITH_JUCE
    // JUCE counts these initialisers and shuts down with the last one, which DeinitModule()
    // checks. It must exist before the call below, which needs the message queue.
    juceInitialiser = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
    // Left in the queue on purpose: unloading must cope with undelivered messages.
    juce::MessageManager::callAsync ([] {});
#endif
}

FrameTestProcessor::~FrameTestProcessor()
{
    objectDestroyed();
}

FUnknown* FrameTestProcessor::createInstance (void*)
{
    // The class inherits FUnknown by several routes, so the cast has to name one of them.
    return static_cast<IAudioProcessor*> (new FrameTestProcessor());
}

tresult PLUGIN_API FrameTestProcessor::initialize (FUnknown* context)
{
    const auto result = AudioEffect::initialize (context);

    if (result != kResultOk)
        return result;

    addAudioInput (STR16 ("Stereo In"), SpeakerArr::kStereo);
    addAudioOutput (STR16 ("Stereo Out"), SpeakerArr::kStereo);
    addEventInput (STR16 ("Midi In"), 16);
    return kResultOk;
}

tresult PLUGIN_API FrameTestProcessor::setActive (TBool state)
{
    if (state)
    {
        // owned() takes over the new message's reference and releases it at the end of the scope.
        // Without a message, activation still goes ahead.
        if (auto message = owned (allocateMessage()))
        {
            message->setMessageID (activatedMessage);
            message->getAttributes()->setFloat ("sampleRate", processSetup.sampleRate);
            sendMessage (message);
        }
    }
    else
    {
        // A note held at deactivation is dropped, so it does not sound on at the next start.
        heldPitch = -1;
    }

    return AudioEffect::setActive (state);
}

tresult PLUGIN_API FrameTestProcessor::setProcessing (TBool)
{
    return kResultOk;
}

// Only the last point of the gain queue counts, and it holds for the whole block: 0.2 at offset 0
// and 0.8 at offset 100 give 0.8 from the first sample.
void FrameTestProcessor::readParameterChanges (IParameterChanges* changes)
{
    if (changes == nullptr)
        return;

    for (int32 i = 0; i < changes->getParameterCount(); ++i)
    {
        auto* queue = changes->getParameterData (i);

        if (queue == nullptr || queue->getParameterId() != gainId || queue->getPointCount() == 0)
            continue;

        int32 offset = 0;
        ParamValue value = 0.0;

        if (queue->getPoint (queue->getPointCount() - 1, offset, value) == kResultOk)
            gain = value;
    }
}

// The newest note replaces the one held. A note-on with velocity 0 acts as a note-off, and a
// release counts only for the held pitch: after 60 and then 64, releasing 60 leaves 64 sounding.
void FrameTestProcessor::applyEvent (const Event& event)
{
    if (event.type == Event::kNoteOnEvent && event.noteOn.velocity > 0.0f)
    {
        heldPitch = event.noteOn.pitch;
        velocity = event.noteOn.velocity;
        phase = 0.0;
        // Radians per sample: pitch 69 is 440 Hz, which at 48 kHz gives about 0.0576.
        phaseStep = 2.0 * M_PI * noteFrequency (heldPitch) / processSetup.sampleRate;
        ++noteOnsInBlock;
    }
    else if ((event.type == Event::kNoteOffEvent && event.noteOff.pitch == heldPitch)
             || (event.type == Event::kNoteOnEvent && event.noteOn.pitch == heldPitch))
    {
        heldPitch = -1;
    }
}

// A call with no samples still takes in parameters and events, because the loop after rendering
// applies whatever is left over.
tresult PLUGIN_API FrameTestProcessor::process (ProcessData& data)
{
    readParameterChanges (data.inputParameterChanges);
    noteOnsInBlock = 0;

    const auto eventCount = data.inputEvents != nullptr ? data.inputEvents->getEventCount() : 0;
    int32 nextEvent = 0;
    Event event{};
    auto haveEvent = nextEvent < eventCount && data.inputEvents->getEvent (nextEvent, event) == kResultOk;

    const auto* input = data.numInputs > 0 ? &data.inputs[0] : nullptr;
    auto* output = data.numOutputs > 0 ? &data.outputs[0] : nullptr;

    for (int32 sample = 0; sample < data.numSamples; ++sample)
    {
        // Several events can share one offset, hence a loop. It runs before the sample is
        // rendered, so a note-on at offset 10 starts its phase at sample 10. Events are expected
        // in order of offset.
        while (haveEvent && event.sampleOffset <= sample)
        {
            applyEvent (event);
            ++nextEvent;
            haveEvent = nextEvent < eventCount && data.inputEvents->getEvent (nextEvent, event) == kResultOk;
        }

        auto tone = 0.0;
        if (heldPitch >= 0)
        {
            tone = velocity * std::sin (phase);
            phase += phaseStep;
        }

        // Skipped only after the phase has moved on, so the tone keeps its place without an
        // output.
        if (output == nullptr)
            continue;

        for (int32 channel = 0; channel < output->numChannels; ++channel)
        {
            // Output channels that have no matching input carry the tone alone.
            const auto in = input != nullptr && channel < input->numChannels
                ? static_cast<double> (input->channelBuffers32[channel][sample])
                : 0.0;
            output->channelBuffers32[channel][sample] = static_cast<float> (in * gain + tone);
        }
    }

    // Events past the block's end still count, as a host may send them.
    while (haveEvent)
    {
        applyEvent (event);
        ++nextEvent;
        haveEvent = nextEvent < eventCount && data.inputEvents->getEvent (nextEvent, event) == kResultOk;
    }

    if (data.outputParameterChanges != nullptr)
    {
        int32 queueIndex = 0;
        int32 pointIndex = 0;

        // Sent for blocks without notes as well, which brings the value back to 0. Three note-ons
        // give 3 / 128, about 0.023.
        if (auto* queue = data.outputParameterChanges->addParameterData (noteCountId, queueIndex))
            queue->addPoint (0, noteOnsInBlock / 128.0, pointIndex);
    }

    return kResultOk;
}

tresult PLUGIN_API FrameTestProcessor::setState (IBStream* state)
{
    if (state == nullptr)
        return kInvalidArgument;

    double stored = 0.0;
    int32 read = 0;

    // Written as a negated range test so that NaN is refused too. On failure the current gain
    // stays.
    if (state->read (&stored, sizeof (stored), &read) != kResultOk || read != sizeof (stored)
        || ! (stored >= 0.0 && stored <= 1.0))
        return kResultFalse;

    gain = stored;
    return kResultOk;
}

tresult PLUGIN_API FrameTestProcessor::getState (IBStream* state)
{
    if (state == nullptr)
        return kInvalidArgument;

    // The raw bytes of the double are the whole format, which setState() and the controller's
    // setComponentState() read back, so all three must change together.
    auto stored = gain;
    int32 written = 0;
    return state->write (&stored, sizeof (stored), &written) == kResultOk && written == sizeof (stored)
        ? kResultOk
        : kResultFalse;
}

} // namespace FrameTest
} // namespace Quorvel
