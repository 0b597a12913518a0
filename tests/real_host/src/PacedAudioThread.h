#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <functional>
#include <thread>

namespace Quorvel
{
namespace RealHost
{
/** The audio thread of a host: it renders one block after another, paced near
    real time as a sound card drives a host, so that the message thread gets its
    share between blocks. Each block's MIDI starts with the notes asked for
    since the block before. */
class PacedAudioThread
{
public:
    /** Renders a block with the MIDI given; runs on the audio thread. */
    using RenderBlock = std::function<void (juce::MidiBuffer& midi)>;

    PacedAudioThread() = default;
    ~PacedAudioThread() { stop(); }

    /** Starts rendering blocks of blockSize frames at sampleRate (stopping a
        thread that runs first). */
    void start (double sampleRate, int blockSize, RenderBlock renderBlock);
    void stop();

    bool isRunning() const { return running.load(); }

    /** Asked of the audio thread: the note starts (or stops) at its next block. */
    void noteOn (int note) { pendingNoteOn.store (note); }
    void noteOff (int note) { pendingNoteOff.store (note); }

private:
    void loop (std::chrono::microseconds blockTime, const RenderBlock& renderBlock);

    std::thread thread;
    std::atomic<bool> running{false};
    std::atomic<int> pendingNoteOn{-1}, pendingNoteOff{-1};

    JUCE_DECLARE_NON_COPYABLE (PacedAudioThread)
};

} // namespace RealHost
} // namespace Quorvel
