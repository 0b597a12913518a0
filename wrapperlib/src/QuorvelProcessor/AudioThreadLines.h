#pragma once

#include "queues/RingQueue.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace Quorvel
{
namespace WrapperLib
{
/** The log lines the audio path meets, kept for the message thread to write.

    The audio thread must not format or write a line, so it records what
    happened as plain values {kind, id, number} in a preallocated lock-free ring,
    and only when the kind's category would let a line of its level pass (read
    without a lock). The 20 ms pump then writes one line per record, in the
    order they happened, resolving parameter names from their ids there. When
    the ring is full the record is lost and counted; the next write says how
    many were lost, once.

    One thread records at a time (the host's audio thread); one thread writes. */
class AudioThreadLines
{
public:
    /** What the audio path met; each kind has its own text, level and category. */
    enum Kind : std::uint16_t
    {
        kNotSetUp = 0,
        kNoDescriptions,
        kNoParameterModel,
        kNoDescriptionsForMidi,
        kNoInstrumentInSlot, ///< number: the slot
        kBadSlot,
        kNoOutputBus,
        kUnsupportedChannelCount, ///< number: the channel count
        kParamInputOverflow, ///< id: the parameter
        kCreatePacketFailed, ///< id: the parameter
        kUnknownParam,
        kParamNotConnected, ///< id: the parameter
        kUnreadableEvent,
        kMidiInputOverflow,
        kNoteOnReceived, ///< id: the pitch, number: the velocity
        kNoteOffReceived, ///< id: the pitch, number: the velocity
        kPolyAftertouchIgnored,
        kControllerIgnored,
        kProgramChangeIgnored,
        kChannelAftertouchIgnored,
        kPitchBendIgnored,
        kSysExReceived,
        kDataEventNotImplemented,
        kEventTypeNotHandled, ///< number: the event type
        kNoteChannel, ///< id: the packet's channel, number: the selected channel
        kHostNoteOutOfRange,
        kParamOutputQueueFull,
        kEngineParamNotFound, ///< id: the engine's parameter id
        kMessageOutputOverflow,
        kEngineNoteOutOfRange, ///< number: the note
        kMappingListsGrew,
        kDataOutputBlobFailed,
        kProcessWhileTerminating,

        kNbKinds
    };

    /** One record: plain values only, so that recording never allocates. */
    struct Line
    {
        Kind mKind = kNotSetUp;
        std::uint32_t mId = 0;
        double mNumber = 0.0;
    };

    /** Records the ring can hold between two writes. */
    static constexpr std::size_t kCapacity = 1024;

    /** Turns a parameter id into its name, on the writing thread. */
    using NameOfParam = std::function<std::string (std::uint32_t)>;

    AudioThreadLines() = default;

    /** Audio thread: keeps one line of this kind when its category would let it
        pass now. Lock-free; a full ring loses the line and counts it. */
    void Record (Kind kind, std::uint32_t id = 0, double number = 0.0) noexcept;

    /** Whether a line of this kind would pass the logger now (lock-free). */
    static bool IsActive (Kind kind) noexcept;

    /** Message thread: writes every recorded line, then, when lines were lost
        since the last write, one line with their number. nameOf may be empty:
        then names are left out. Returns how many recorded lines it wrote. */
    std::size_t WriteLines (const NameOfParam& nameOf);

    /** The line a record gives, without the logger's prefix (for tests). */
    static std::string FormatLine (const Line& line, const NameOfParam& nameOf);

    /** Lines lost to a full ring since the last write. */
    std::uint32_t GetLostCount() const noexcept { return mLost.load (std::memory_order_relaxed); }

private:
    RingQueue<Line, kCapacity + 1> mRing;
    std::atomic<std::uint32_t> mLost{0};

    AudioThreadLines (const AudioThreadLines&) = delete;
    AudioThreadLines& operator= (const AudioThreadLines&) = delete;
};

} // namespace WrapperLib
} // namespace Quorvel
