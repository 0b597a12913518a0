/*
 * Lays out the bus, channel pointer and sample arrays behind a ProcessData and keeps them in place
 * for the object's life. Both constructors end in allocate(), which sizes the storage and then
 * links samples to channel pointers to buses to processData. For each block a test calls
 * prepare(), passes the result to process(), then calls advance(), which moves the transport by
 * the length prepare() stored. Event lists and parameter changes are held as plain pointers, so
 * they must outlive the blocks that use them.
 */
#include "TestHost/HostProcessData.h"

#include <algorithm>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace Quorvel
{
namespace TestHost
{

namespace
{

std::vector<int> channelCounts (IComponent& component, BusDirection direction)
{
    std::vector<int> counts;
    const auto busCount = component.getBusCount (kAudio, direction);

    for (int32 i = 0; i < busCount; ++i)
    {
        BusInfo info{};
        // A bus whose info cannot be read still gets an entry, with 0 channels, so later buses
        // keep their index.
        counts.push_back (component.getBusInfo (kAudio, direction, i, info) == kResultOk ? info.channelCount : 0);
    }

    return counts;
}

} // namespace

HostProcessData::HostProcessData (std::vector<int> inputChannels, std::vector<int> outputChannels,
                                  int maxSamplesPerBlock, double sampleRate)
    : maxSamples (std::max (0, maxSamplesPerBlock))
{
    // The context holds the only copy of the sample rate; processSetup() reads it back from there.
    processContext.sampleRate = sampleRate;
    allocate (inputChannels, outputChannels);
}

HostProcessData::HostProcessData (IComponent& component, int maxSamplesPerBlock, double sampleRate)
    : HostProcessData (channelCounts (component, kInput), channelCounts (component, kOutput),
                       maxSamplesPerBlock, sampleRate)
{
}

void HostProcessData::allocate (const std::vector<int>& inputChannels, const std::vector<int>& outputChannels)
{
    // Sized in full before any pointer is taken, so that no later growth moves a buffer.
    size_t channelTotal = 0;
    for (const auto count : inputChannels)
        channelTotal += static_cast<size_t> (std::max (0, count));
    for (const auto count : outputChannels)
        channelTotal += static_cast<size_t> (std::max (0, count));

    // One sample more than the largest block gives each channel a non-empty buffer even when
    // maxSamples is 0. Inputs {2} and outputs {2, 1} at 512 samples make 5 buffers of 513.
    samples.assign (channelTotal, std::vector<float> (static_cast<size_t> (maxSamples) + 1, 0.0f));
    channelPointers.resize (inputChannels.size() + outputChannels.size());
    inputBuses.resize (inputChannels.size());
    outputBuses.resize (outputChannels.size());

    // Both counters run on across the two wire() calls. With inputs {2} and outputs {2, 1}, the
    // input bus takes pointer list 0 and buffers 0 and 1, and the output buses take lists 1 and 2
    // with buffers 2 to 4.
    size_t nextChannel = 0;
    size_t nextBus = 0;

    auto wire = [&] (const std::vector<int>& counts, std::vector<AudioBusBuffers>& buses)
    {
        for (size_t bus = 0; bus < counts.size(); ++bus)
        {
            // Taken by reference, because the bus keeps the address of this list's data.
            auto& pointers = channelPointers[nextBus++];
            const auto channels = std::max (0, counts[bus]);

            // One slot more than channels keeps data() valid for a bus of none.
            pointers.assign (static_cast<size_t> (channels) + 1, nullptr);
            for (int channel = 0; channel < channels; ++channel)
                pointers[static_cast<size_t> (channel)] = samples[nextChannel++].data();

            buses[bus].numChannels = channels;
            buses[bus].silenceFlags = 0;
            buses[bus].channelBuffers32 = pointers.data();
        }
    };

    wire (inputChannels, inputBuses);
    wire (outputChannels, outputBuses);

    processData.processMode = kRealtime;
    processData.symbolicSampleSize = kSample32;
    processData.numInputs = static_cast<int32> (inputBuses.size());
    processData.numOutputs = static_cast<int32> (outputBuses.size());
    // With no buses the pointer is set to null explicitly rather than left to data() of an empty
    // vector.
    processData.inputs = inputBuses.empty() ? nullptr : inputBuses.data();
    processData.outputs = outputBuses.empty() ? nullptr : outputBuses.data();
    processData.processContext = &processContext;

    // The flags mark tempo and time signature as valid, so both are filled in below.
    processContext.state = ProcessContext::kPlaying | ProcessContext::kTempoValid
        | ProcessContext::kTimeSigValid;
    processContext.tempo = 120.0;
    processContext.timeSigNumerator = 4;
    processContext.timeSigDenominator = 4;
}

ProcessData& HostProcessData::prepare (int numSamples)
{
    // With a largest block of 512, a request for 600 gives 512 and one for -1 gives 0.
    processData.numSamples = std::clamp (numSamples, 0, maxSamples);

    // Flags are cleared for every block, since one left from the last block would mark channels
    // silent that now hold sound.
    for (auto& bus : inputBuses)
        bus.silenceFlags = 0;
    for (auto& bus : outputBuses)
        bus.silenceFlags = 0;

    return processData;
}

ProcessSetup HostProcessData::processSetup() const
{
    ProcessSetup setup{};
    setup.processMode = kRealtime;
    setup.symbolicSampleSize = kSample32;
    setup.maxSamplesPerBlock = maxSamples;
    setup.sampleRate = processContext.sampleRate;
    return setup;
}

void HostProcessData::setEvents (IEventList* input, IEventList* output)
{
    // The pointers stay attached for later blocks until replaced; the lists are not emptied here.
    processData.inputEvents = input;
    processData.outputEvents = output;
}

void HostProcessData::setParameterChanges (IParameterChanges* input, IParameterChanges* output)
{
    processData.inputParameterChanges = input;
    processData.outputParameterChanges = output;
}

void HostProcessData::advance()
{
    // Adds the clamped length, not the one asked for. A second call without a new prepare() adds
    // the same length again.
    processContext.projectTimeSamples += processData.numSamples;
    processContext.continousTimeSamples += processData.numSamples;
}

float* HostProcessData::inputChannel (int bus, int channel)
{
    // The bus is checked first, because the channel test indexes inputBuses with it.
    if (bus < 0 || bus >= static_cast<int> (inputBuses.size())
        || channel < 0 || channel >= inputBuses[static_cast<size_t> (bus)].numChannels)
        return nullptr;

    return inputBuses[static_cast<size_t> (bus)].channelBuffers32[channel];
}

float* HostProcessData::outputChannel (int bus, int channel)
{
    if (bus < 0 || bus >= static_cast<int> (outputBuses.size())
        || channel < 0 || channel >= outputBuses[static_cast<size_t> (bus)].numChannels)
        return nullptr;

    return outputBuses[static_cast<size_t> (bus)].channelBuffers32[channel];
}

void HostProcessData::fill (std::vector<AudioBusBuffers>& buses, int numSamples, float value)
{
    for (auto& bus : buses)
        for (int32 channel = 0; channel < bus.numChannels; ++channel)
            std::fill_n (bus.channelBuffers32[channel], numSamples, value);
}

void HostProcessData::fillInputs (float value)
{
    // Fills up to the largest block whatever length was last prepared, so a test can also check
    // samples beyond a shorter block.
    fill (inputBuses, maxSamples, value);
}

void HostProcessData::fillOutputs (float value)
{
    fill (outputBuses, maxSamples, value);
}

} // namespace TestHost
} // namespace Quorvel
