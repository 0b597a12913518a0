/*
 * Renders a plug-in block by block on a paced thread and keeps running sums from which level,
 * brightness and peak are read at any moment. start() sizes the buffer and hands audioBlock() to
 * the thread; there a block is either measured, adding to the atomics, or spent on clearing them
 * after a restart(). While the thread runs it alone writes the sums, so their separate load and
 * store lose no update.
 */
#include "LevelProbe.h"

#include "HostedInstrument.h"
#include "UiSupport/MessageLoop.h"

#include <chrono>
#include <cmath>

namespace Quorvel
{
namespace RealHost
{
LevelProbe::LevelProbe (juce::AudioPluginInstance& pluginToPlay, double rate, int frames)
    : plugin (pluginToPlay)
    , sampleRate (rate)
    , blockSize (frames)
{
}

LevelProbe::~LevelProbe()
{
    stop();
}

void LevelProbe::start()
{
    stop();
    restart();
    // processBlock works in place, so the buffer needs room for the larger of the input and output
    // counts; a mono plug-in still gets two channels.
    const int channels = std::max ({2, plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels()});
    block.setSize (channels, blockSize);
    audio.start (sampleRate, blockSize, [this] (juce::MidiBuffer& midi)
                 { audioBlock (midi); });
}

void LevelProbe::stop()
{
    audio.stop();
}

void LevelProbe::restart()
{
    // The audio thread clears its sums before its next block, so a measurement
    // never mixes blocks from before and after the request.
    blockCount.store (0);
    restartAsked.store (true);
    // With no thread running nobody would answer the request, so the sums are cleared here and the
    // request withdrawn; otherwise the first block after start() would go unmeasured.
    if (! audio.isRunning())
    {
        sumSquares.store (0.0);
        sumDifferenceSquares.store (0.0);
        peakMagnitude.store (0.0);
        samples.store (0);
        nonFinite.store (false);
        restartAsked.store (false);
    }
}

double LevelProbe::rms() const
{
    const auto n = samples.load();
    return n > 0 ? std::sqrt (sumSquares.load() / static_cast<double> (n)) : 0.0;
}

double LevelProbe::brightness() const
{
    const auto squares = sumSquares.load();
    // Samples alternating between 0.5 and -0.5 differ by 1 each time, giving sqrt (1 / 0.25) = 2,
    // while a constant signal tends to 0.
    return squares > 0.0 ? std::sqrt (sumDifferenceSquares.load() / squares) : 0.0;
}

bool LevelProbe::waitForBlocks (int count, int timeoutMs) const
{
    return TestSupport::pumpUntil ([this, count]
                                   { return blocks() >= count; },
                                   std::chrono::milliseconds (timeoutMs));
}

void LevelProbe::measure (const juce::AudioBuffer<float>& buffer)
{
    double squares = 0.0;
    double differences = 0.0;
    double peakHere = 0.0;
    bool finite = true;
    const int channels = std::min (2, buffer.getNumChannels());
    for (int channel = 0; channel < channels; ++channel)
    {
        const float* data = buffer.getReadPointer (channel);
        float previous = lastSample[channel];
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            const double x = data[i];
            finite = finite && std::isfinite (x);
            squares += x * x;
            differences += (x - previous) * (x - previous);
            peakHere = std::max (peakHere, std::abs (x));
            previous = data[i];
        }
        lastSample[channel] = previous;
    }

    sumSquares.store (sumSquares.load() + squares);
    sumDifferenceSquares.store (sumDifferenceSquares.load() + differences);
    samples.store (samples.load() + static_cast<long long> (channels) * buffer.getNumSamples());
    peakMagnitude.store (std::max (peakMagnitude.load(), peakHere));
    if (! finite)
        nonFinite.store (true);
}

void LevelProbe::audioBlock (juce::MidiBuffer& midi)
{
    block.clear();
    plugin.processBlock (block, midi);

    // The block just rendered may have begun before the request, so it is dropped and not counted.
    if (restartAsked.exchange (false))
    {
        sumSquares.store (0.0);
        sumDifferenceSquares.store (0.0);
        peakMagnitude.store (0.0);
        samples.store (0);
        nonFinite.store (false);
        blockCount.store (0);
    }
    else
    {
        measure (block);
        blockCount.fetch_add (1);
    }
}

} // namespace RealHost
} // namespace Quorvel
