#pragma once

#include "PacedAudioThread.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

namespace Quorvel
{
namespace RealHost
{
/** An audio thread of a host that renders a plug-in's blocks in near real time
    and measures what it hears: the level of the output and its brightness (the
    RMS of the sample-to-sample difference over the RMS of the signal, which
    rises with the energy above the filter's cutoff). Measurements cover the
    blocks rendered since the last restart() and are read from any thread. */
class LevelProbe
{
public:
    LevelProbe (juce::AudioPluginInstance& plugin, double sampleRate, int blockSize);
    ~LevelProbe();

    void start();
    void stop();

    /** Asked of the audio thread: the note starts (or stops) at its next block. */
    void noteOn (int note) { audio.noteOn (note); }
    void noteOff (int note) { audio.noteOff (note); }

    /** Forgets what was measured; the next blocks start a new measurement. */
    void restart();

    /** Blocks measured since restart(). */
    int blocks() const { return blockCount.load(); }

    /** RMS over both channels of every block since restart(). */
    double rms() const;

    /** The brightness since restart() (0 for silence). */
    double brightness() const;

    /** Largest sample magnitude since restart(). */
    double peak() const { return peakMagnitude.load(); }

    bool sawNonFinite() const { return nonFinite.load(); }

    /** Pumps the message loop until blocks() reached count or timeoutMs passed. */
    bool waitForBlocks (int count, int timeoutMs) const;

private:
    void audioBlock (juce::MidiBuffer& midi);
    void measure (const juce::AudioBuffer<float>& buffer);

    juce::AudioPluginInstance& plugin;
    const double sampleRate;
    const int blockSize;

    std::atomic<bool> restartAsked{false};

    // Written by the audio thread only; restart() asks it to clear them.
    std::atomic<double> sumSquares{0.0}, sumDifferenceSquares{0.0}, peakMagnitude{0.0};
    std::atomic<long long> samples{0};
    std::atomic<int> blockCount{0};
    std::atomic<bool> nonFinite{false};
    float lastSample[2]{};
    juce::AudioBuffer<float> block;

    // Last, so that it goes first: the thread uses all of the above.
    PacedAudioThread audio;

    JUCE_DECLARE_NON_COPYABLE (LevelProbe)
};

} // namespace RealHost
} // namespace Quorvel
