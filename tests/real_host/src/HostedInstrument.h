#pragma once

#include "PacedAudioThread.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Quorvel
{
namespace RealHost
{
/** Failed checks of one scenario, written out as they happen. */
class Checks
{
public:
    /** Records a failure when condition is false; answers condition. */
    bool expect (bool condition, const std::string& what);

    int failures() const { return failureCount; }

private:
    int failureCount = 0;
};

/** Runs the JUCE message loop for ms milliseconds: the plug-in's messages and
    timers need the loop. */
void pumpFor (int ms);

/** One plug-in instance as a JUCE host holds it: found by scanning the bundle,
    created through the VST3 format, its stereo output enabled. Blocks are
    rendered on the calling thread (render) or on an audio thread of its own
    (startAudio), which plays the notes asked for and watches the output. */
class HostedInstrument
{
public:
    /** Scans bundle and describes what a host's plug-in list shows. */
    static juce::OwnedArray<juce::PluginDescription> scan (const std::string& bundle);

    HostedInstrument (juce::AudioPluginFormatManager& formats, const juce::PluginDescription& description,
                      double sampleRate, int blockSize);
    ~HostedInstrument();

    bool isValid() const { return instance != nullptr; }
    const juce::String& error() const { return creationError; }
    juce::AudioPluginInstance& plugin() { return *instance; }

    /** prepareToPlay with the buffers for blockSize. */
    void prepare (double sampleRate, int blockSize);

    /** Renders one block of n frames on the calling thread with the notes given
        (note-on for positive numbers, note-off for negative ones, at frame 0). */
    void render (int n, const std::vector<int>& notes = {});

    /** The last block rendered: RMS of a channel, and whether every sample is finite. */
    double lastRms (int channel) const;
    bool lastBlockFinite() const;

    /** Starts rendering blocks of the prepared size on an audio thread, paced
        near real time. */
    void startAudio();
    void stopAudio();

    /** Asked of the audio thread: the note starts (or stops) at its next block. */
    void noteOn (int note) { audio.noteOn (note); }
    void noteOff (int note) { audio.noteOff (note); }

    /** Asked of the audio thread: a controller change (MIDI channel 1 to 16,
        controller 0 to 127, value 0 to 127) arrives on the host's MIDI input at
        its next block. One at a time: waits (pumping messages) until the one
        before has been sent; false when it never was. */
    bool sendController (int channel, int controller, int value);

    /** What the audio thread saw since the last resetLevels(). */
    void resetLevels();
    double peakRms (int channel) const { return channel == 0 ? peakLeft.load() : peakRight.load(); }
    bool sawNonFinite() const { return nonFinite.load(); }
    int blocksRendered() const { return blockCount.load(); }

    /** Waits (pumping messages) until both channels were louder than threshold. */
    bool waitForSound (int timeoutMs, double threshold = 1.0e-3);

    /** How many of the last samples of the left channel recentSamples() gives. */
    static constexpr int kRecentSamples = 8192;

    /** The last kRecentSamples samples the audio thread rendered on the left channel, oldest
        first; empty when the audio thread does not play or gives none within timeoutMs. */
    std::vector<float> recentSamples (int timeoutMs = 2000);

    double sampleRate() const { return currentSampleRate; }

private:
    void renderInto (int n, juce::MidiBuffer& midi);
    void audioBlock (juce::MidiBuffer& midi);

    std::unique_ptr<juce::AudioPluginInstance> instance;
    juce::String creationError;
    juce::AudioBuffer<float> buffer;
    juce::MidiBuffer midiScratch;
    double currentSampleRate = 44100.0;
    int currentBlockSize = 512;
    double rmsLeft = 0.0, rmsRight = 0.0;
    bool finite = true;

    /** channel, controller and value packed above a set bit 24; 0 when none. */
    std::atomic<std::uint32_t> pendingController{0};
    std::atomic<double> peakLeft{0.0}, peakRight{0.0};
    std::atomic<bool> nonFinite{false};
    std::atomic<int> blockCount{0};

    // The audio thread's ring of recent samples, and the copy it hands over on request:
    // the message thread asks (1), the audio thread fills the copy and says so (2), and
    // touches it no more until it is asked again.
    std::vector<float> recentRing = std::vector<float> (kRecentSamples, 0.0f);
    std::size_t recentWrite = 0;
    std::vector<float> recentCopy = std::vector<float> (kRecentSamples, 0.0f);
    std::atomic<int> recentState{0};

    // Last, so that it goes first: the thread uses all of the above.
    PacedAudioThread audio;

    JUCE_DECLARE_NON_COPYABLE (HostedInstrument)
};

/** The one plug-in of bundle, created as a host creates it; null, with the failure
    recorded in checks, when the bundle holds another number of plug-ins or the
    instance cannot be made. */
std::unique_ptr<HostedInstrument> openSoleInstrument (juce::AudioPluginFormatManager& formats,
                                                      const std::string& bundle, Checks& checks,
                                                      double sampleRate, int blockSize);

/** The spectral centroid in Hz of samples (Hann window, the magnitude of every frequency
    bin as its weight): where the energy of a sound sits, which a filter's cutoff moves and
    its level does not. 0 for silence. */
double spectralCentroid (const std::vector<float>& samples, double sampleRate);

/** What the plug-in tells the host about one parameter while it lives: the edit
    gestures it begins and ends and the values it sends. The plug-in may call from
    any thread, so the counts are atomic. */
class GestureWatch : private juce::AudioProcessorParameter::Listener
{
public:
    explicit GestureWatch (juce::AudioProcessorParameter& watched);
    ~GestureWatch() override;

    int begun() const { return begins.load(); }
    int ended() const { return ends.load(); }
    int values() const { return valueCount.load(); }
    /** Gestures that ended without a value since they began. */
    int empty() const { return emptyCount.load(); }

private:
    void parameterValueChanged (int, float) override;
    void parameterGestureChanged (int, bool starting) override;

    juce::AudioProcessorParameter& parameter;
    std::atomic<int> begins{0}, ends{0}, valueCount{0}, emptyCount{0}, valuesInGesture{0};

    JUCE_DECLARE_NON_COPYABLE (GestureWatch)
};

/** The parameter a host lists under name, or null. */
juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& plugin, const juce::String& name);

} // namespace RealHost
} // namespace Quorvel
