/*
 * Runs a render callback on its own thread, block after block, until stop() clears the flag and
 * joins. Note requests cross over through two one-place atomics, so a second request before the
 * next block replaces the first.
 */
#include "PacedAudioThread.h"

#include <chrono>

namespace Quorvel
{
namespace RealHost
{
void PacedAudioThread::start (double sampleRate, int blockSize, RenderBlock renderBlock)
{
    stop();
    // 512 frames at 48000 Hz last 10666 microseconds; loop() waits until half of that, 5333, has
    // passed since the block began.
    const auto blockTime = std::chrono::microseconds (static_cast<long long> (1.0e6 * blockSize / sampleRate));
    running.store (true);
    thread = std::thread ([this, blockTime, render = std::move (renderBlock)]
                          { loop (blockTime, render); });
}

void PacedAudioThread::stop()
{
    running.store (false);
    if (thread.joinable())
        thread.join();
}

void PacedAudioThread::loop (std::chrono::microseconds blockTime, const RenderBlock& renderBlock)
{
    juce::MidiBuffer midi;
    midi.ensureSize (256);
    while (running.load())
    {
        const auto start = std::chrono::steady_clock::now();
        midi.clear();
        // Taking the value and leaving -1 behind sends a request once. The release is added before
        // the new note, both at sample 0, so a repeated note is released and then struck again.
        if (const int note = pendingNoteOff.exchange (-1); note >= 0)
            midi.addEvent (juce::MidiMessage::noteOff (1, note), 0);
        if (const int note = pendingNoteOn.exchange (-1); note >= 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, note, static_cast<juce::uint8> (100)), 0);

        renderBlock (midi);

        // Near real time, as a sound card drives a host, so that the message
        // thread gets its share between blocks.
        std::this_thread::sleep_until (start + blockTime / 2);
    }
}

} // namespace RealHost
} // namespace Quorvel
