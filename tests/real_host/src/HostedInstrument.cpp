/*
 * Hosts one plug-in instance through JUCE and measures what it renders. Each block goes through
 * renderInto, called by render on the caller's thread or by audioBlock on the audio thread, and
 * leaves its RMS and finiteness behind. audioBlock gathers these into atomics that the message
 * thread polls while it pumps messages. Both paths share the buffer and the last block's figures,
 * so prepare and render belong to times when the audio thread is stopped. Controller changes and
 * copies of recent samples cross between the threads by atomic handshakes.
 */
#include "HostedInstrument.h"

#include "UiSupport/MessageLoop.h"

#include <chrono>
#include <cmath>
#include <iostream>

namespace Quorvel
{
namespace RealHost
{
bool Checks::expect (bool condition, const std::string& what)
{
    if (! condition)
    {
        ++failureCount;
        std::cerr << "FAILED: " << what << std::endl;
    }
    return condition;
}

void pumpFor (int ms)
{
    TestSupport::pumpFor (std::chrono::milliseconds (ms));
}

//==============================================================================
juce::OwnedArray<juce::PluginDescription> HostedInstrument::scan (const std::string& bundle)
{
    juce::OwnedArray<juce::PluginDescription> found;
    juce::VST3PluginFormat format;
    format.findAllTypesForFile (found, bundle);
    return found;
}

HostedInstrument::HostedInstrument (juce::AudioPluginFormatManager& formats, const juce::PluginDescription& description,
                                    double sampleRate, int blockSize)
{
    instance = formats.createPluginInstance (description, sampleRate, blockSize, creationError);
    // The object still exists after a failure, with the reason in creationError. Callers must ask
    // isValid before they prepare, render or use plugin().
    if (instance == nullptr)
        return;

    // Must come before prepare, which sizes the buffer from the channels of the enabled buses.
    instance->enableAllBuses();
    prepare (sampleRate, blockSize);
}

HostedInstrument::~HostedInstrument()
{
    // The audio thread calls processBlock, so it has to be stopped before the instance gives up
    // its resources.
    stopAudio();
    if (instance != nullptr)
        instance->releaseResources();
}

void HostedInstrument::prepare (double sampleRate, int blockSize)
{
    currentSampleRate = sampleRate;
    currentBlockSize = blockSize;
    instance->setRateAndBufferSizeDetails (sampleRate, blockSize);
    instance->prepareToPlay (sampleRate, blockSize);
    // processBlock reads its input from and writes its output to the same buffer, so it needs the
    // larger of the two counts: 0 in and 6 out gives 6. The minimum of 2 keeps a left and a right
    // channel there for the measurements.
    const int channels = std::max ({2, instance->getTotalNumInputChannels(), instance->getTotalNumOutputChannels()});
    buffer.setSize (channels, blockSize, false, true, false);
    midiScratch.ensureSize (256);
}

void HostedInstrument::renderInto (int n, juce::MidiBuffer& midi)
{
    // The last argument keeps the memory allocated by prepare, so a block no longer than the
    // prepared size does not allocate on the audio thread.
    buffer.setSize (buffer.getNumChannels(), n, false, false, true);
    // The buffer still holds the last block's output, which the plug-in would otherwise receive as
    // input.
    buffer.clear();
    instance->processBlock (buffer, midi);

    // Starts afresh for each block. audioBlock keeps a bad result in nonFinite until the next
    // resetLevels.
    finite = true;
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
    {
        const float* samples = buffer.getReadPointer (channel);
        for (int i = 0; i < n; ++i)
            finite = finite && std::isfinite (samples[i]);
    }
    rmsLeft = n > 0 ? buffer.getRMSLevel (0, 0, n) : 0.0;
    rmsRight = n > 0 && buffer.getNumChannels() > 1 ? buffer.getRMSLevel (1, 0, n) : 0.0;
}

void HostedInstrument::render (int n, const std::vector<int>& notes)
{
    midiScratch.clear();
    // -60 releases note 60. Note 0 cannot be started this way, as it takes the note-off branch.
    for (const int note : notes)
        midiScratch.addEvent (note > 0 ? juce::MidiMessage::noteOn (1, note, static_cast<juce::uint8> (100))
                                       : juce::MidiMessage::noteOff (1, -note),
                              0);
    renderInto (n, midiScratch);
}

double HostedInstrument::lastRms (int channel) const
{
    return channel == 0 ? rmsLeft : rmsRight;
}

bool HostedInstrument::lastBlockFinite() const
{
    return finite;
}

//==============================================================================
void HostedInstrument::startAudio()
{
    // A thread already running is stopped first, so the levels are cleared while nothing writes
    // them.
    stopAudio();
    resetLevels();
    audio.start (currentSampleRate, currentBlockSize, [this] (juce::MidiBuffer& midi)
                 { audioBlock (midi); });
}

void HostedInstrument::stopAudio()
{
    audio.stop();
}

void HostedInstrument::resetLevels()
{
    peakLeft.store (0.0);
    peakRight.store (0.0);
    nonFinite.store (false);
}

bool HostedInstrument::sendController (int channel, int controller, int value)
{
    const auto sent = [this]
    { return pendingController.load() == 0; };
    // The slot holds one message, so an earlier one must be taken before this one is stored, or it
    // would be overwritten.
    if (! TestSupport::pumpUntil (sent, std::chrono::milliseconds (5000)))
        return false;
    // Channel 1, controller 7 and value 100 pack to 0x01010764. Bit 24 keeps the word from being
    // 0, which means an empty slot.
    pendingController.store ((1u << 24) | (static_cast<std::uint32_t> (channel & 0xff) << 16)
                             | (static_cast<std::uint32_t> (controller & 0x7f) << 8) | static_cast<std::uint32_t> (value & 0x7f));
    // True means that the audio thread has taken the message, which happens just before it renders
    // the block.
    return TestSupport::pumpUntil (sent, std::chrono::milliseconds (5000));
}

bool HostedInstrument::waitForSound (int timeoutMs, double threshold)
{
    // The peaks are maxima since the last reset, so the two channels need not have been loud in
    // the same block.
    return TestSupport::pumpUntil ([this, threshold]
                                   { return peakRms (0) > threshold && peakRms (1) > threshold; },
                                   std::chrono::milliseconds (timeoutMs));
}

std::vector<float> HostedInstrument::recentSamples (int timeoutMs)
{
    // With no audio thread to answer, the request would only run into the timeout.
    if (! audio.isRunning())
        return {};
    recentState.store (1);
    const bool given = TestSupport::pumpUntil ([this]
                                               { return recentState.load() == 2; },
                                               std::chrono::milliseconds (timeoutMs));
    std::vector<float> samples;
    // State 2 is stored after the copy has been filled, so seeing it makes recentCopy ready to
    // read here.
    if (given)
        samples = recentCopy;
    recentState.store (0);
    return samples;
}

void HostedInstrument::audioBlock (juce::MidiBuffer& midi)
{
    // exchange takes the message and empties the slot in one step, so it is sent once, and the
    // empty slot tells sendController that it went.
    if (const auto packed = pendingController.exchange (0); packed != 0)
        midi.addEvent (juce::MidiMessage::controllerEvent (static_cast<int> ((packed >> 16) & 0xff),
                                                           static_cast<int> ((packed >> 8) & 0xff),
                                                           static_cast<int> (packed & 0xff)),
                       0);

    renderInto (currentBlockSize, midi);
    if (! finite)
        nonFinite.store (true);
    if (rmsLeft > peakLeft.load())
        peakLeft.store (rmsLeft);
    if (rmsRight > peakRight.load())
        peakRight.store (rmsRight);
    blockCount.fetch_add (1);

    const float* left = buffer.getReadPointer (0);
    for (int i = 0; i < currentBlockSize; ++i)
    {
        recentRing[recentWrite] = left[i];
        // recentWrite always points at the next slot to overwrite, which holds the oldest sample.
        recentWrite = (recentWrite + 1) % recentRing.size();
    }
    if (recentState.load() == 1)
    {
        // Starting at recentWrite puts the oldest sample first. Until 8192 samples have been
        // rendered, 16 blocks of 512, the copy begins with the ring's initial zeros.
        for (std::size_t i = 0; i < recentRing.size(); ++i)
            recentCopy[i] = recentRing[(recentWrite + i) % recentRing.size()];
        recentState.store (2);
    }
}

std::unique_ptr<HostedInstrument> openSoleInstrument (juce::AudioPluginFormatManager& formats,
                                                      const std::string& bundle, Checks& checks,
                                                      double sampleRate, int blockSize)
{
    auto found = HostedInstrument::scan (bundle);
    if (! checks.expect (found.size() == 1, "the bundle holds one plug-in"))
        return nullptr;
    auto hosted = std::make_unique<HostedInstrument> (formats, *found[0], sampleRate, blockSize);
    if (! checks.expect (hosted->isValid(), "the instance is created: " + hosted->error().toStdString()))
        return nullptr;
    return hosted;
}

double spectralCentroid (const std::vector<float>& samples, double sampleRate)
{
    const auto n = samples.size();
    // A single sample would make the window divide by n - 1 = 0.
    if (n < 2)
        return 0.0;
    const double pi = juce::MathConstants<double>::pi;
    std::vector<double> windowed (n);
    for (std::size_t i = 0; i < n; ++i)
        windowed[i] = samples[i] * (0.5 - 0.5 * std::cos (2.0 * pi * static_cast<double> (i) / static_cast<double> (n - 1)));
    // A plain transform over a table of the sines: a few million products, once per measurement.
    std::vector<double> cosines (n), sines (n);
    for (std::size_t i = 0; i < n; ++i)
    {
        cosines[i] = std::cos (2.0 * pi * static_cast<double> (i) / static_cast<double> (n));
        sines[i] = std::sin (2.0 * pi * static_cast<double> (i) / static_cast<double> (n));
    }
    double weighted = 0.0, total = 0.0;
    // Bin 0 is left out because a constant offset has no pitch. Bin k stands for k * sampleRate /
    // n Hz: with 8192 samples at 48000 Hz, bin 100 is 585.9375 Hz.
    for (std::size_t k = 1; k < n / 2; ++k)
    {
        double re = 0.0, im = 0.0;
        std::size_t phase = 0;
        for (std::size_t i = 0; i < n; ++i)
        {
            re += windowed[i] * cosines[phase];
            im -= windowed[i] * sines[phase];
            // phase is i * k modulo n, the place in the sine tables. With n = 8 and k = 3 it runs
            // 0, 3, 6, 1, 4, 7, 2, 5. As k is below n, one subtraction is enough.
            phase += k;
            if (phase >= n)
                phase -= n;
        }
        const double magnitude = std::sqrt (re * re + im * im);
        weighted += magnitude * static_cast<double> (k) * sampleRate / static_cast<double> (n);
        total += magnitude;
    }
    return total > 0.0 ? weighted / total : 0.0;
}

juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& plugin, const juce::String& name)
{
    // The first match wins when names repeat, and the comparison is exact, including case.
    for (auto* parameter : plugin.getParameters())
        if (parameter->getName (128) == name)
            return parameter;
    return nullptr;
}

GestureWatch::GestureWatch (juce::AudioProcessorParameter& watched)
    : parameter (watched)
{
    // The watched parameter must outlive this object, since the destructor removes the listener
    // through the same reference.
    parameter.addListener (this);
}

GestureWatch::~GestureWatch()
{
    parameter.removeListener (this);
}

void GestureWatch::parameterValueChanged (int, float)
{
    ++valueCount;
    // Values sent outside a gesture are counted here too, but the next begin clears the counter,
    // so they cannot hide an empty gesture.
    ++valuesInGesture;
}

void GestureWatch::parameterGestureChanged (int, bool starting)
{
    if (starting)
    {
        ++begins;
        valuesInGesture = 0;
        return;
    }
    ++ends;
    // Begin, value, end leaves emptyCount as it was, while begin followed directly by end adds
    // one.
    if (valuesInGesture.load() == 0)
        ++emptyCount;
}

} // namespace RealHost
} // namespace Quorvel
