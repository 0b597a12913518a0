#pragma once

#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivstprocesscontext.h>

#include <vector>

namespace Quorvel
{
namespace TestHost
{

/** A ProcessData with the audio buffers it points to, as a host sets it up for a
    plug-in's process() call.

    Every buffer is allocated at construction for the largest block; prepare()
    and the buffer accessors only set fields and write samples, so a test can
    count allocations around a whole block. The event lists and parameter changes
    stay owned by the test and are attached by address.
*/
class HostProcessData
{
public:
    /** One entry per bus: its channel count. */
    HostProcessData (std::vector<int> inputChannels, std::vector<int> outputChannels,
                     int maxSamplesPerBlock, double sampleRate = 44100.0);

    /** Buses as the component reports them (kAudio, both directions). */
    HostProcessData (Steinberg::Vst::IComponent& component, int maxSamplesPerBlock,
                     double sampleRate = 44100.0);

    /** Sets the block length (clamped to 0 .. the largest block) and returns the
        data to pass to process(). Buffers keep what they hold. */
    Steinberg::Vst::ProcessData& prepare (int numSamples);

    /** The data as last prepared. */
    Steinberg::Vst::ProcessData& data() { return processData; }

    /** The set-up to give to setupProcessing() before the first block. */
    Steinberg::Vst::ProcessSetup processSetup() const;

    /** Attaches the event lists (either may be null). */
    void setEvents (Steinberg::Vst::IEventList* input, Steinberg::Vst::IEventList* output = nullptr);

    /** Attaches the parameter changes (either may be null). */
    void setParameterChanges (Steinberg::Vst::IParameterChanges* input,
                              Steinberg::Vst::IParameterChanges* output = nullptr);

    /** The transport the plug-in sees; attached to every block. */
    Steinberg::Vst::ProcessContext& context() { return processContext; }

    /** Moves the transport on by the prepared block length. */
    void advance();

    /** A channel's samples, or null when the bus or channel does not exist. */
    float* inputChannel (int bus, int channel);
    float* outputChannel (int bus, int channel);

    /** Writes value into every sample of every input channel. */
    void fillInputs (float value);

    /** Writes value into every sample of every output channel. */
    void fillOutputs (float value);

    int maxSamplesPerBlock() const { return maxSamples; }

private:
    void allocate (const std::vector<int>& inputChannels, const std::vector<int>& outputChannels);
    static void fill (std::vector<Steinberg::Vst::AudioBusBuffers>& buses, int numSamples, float value);

    int maxSamples;
    Steinberg::Vst::ProcessData processData;
    Steinberg::Vst::ProcessContext processContext{};
    std::vector<Steinberg::Vst::AudioBusBuffers> inputBuses, outputBuses;
    std::vector<std::vector<float>> samples;
    std::vector<std::vector<Steinberg::Vst::Sample32*>> channelPointers;

    HostProcessData (const HostProcessData&) = delete;
    HostProcessData& operator= (const HostProcessData&) = delete;
};

} // namespace TestHost
} // namespace Quorvel
