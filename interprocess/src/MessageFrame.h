#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace Quorvel
{
namespace IPC
{
/** One message on a service socket, with its two entries: the sender's name
    ("source") and the payload bytes ("message").

    On the stream a frame is: a 32-bit big-endian length of everything that
    follows, one kind byte, a 32-bit big-endian length of the source, the
    source bytes and the message bytes (the rest of the frame, no terminating
    zero). Frames longer than kMaxFrameBytes are refused, so a peer sending
    garbage cannot make the reader allocate without bound.
*/
struct MessageFrame
{
    enum class Kind : std::uint8_t
    {
        request = 1, ///< the sender awaits one reply
        message = 2, ///< no reply
        reply = 3 ///< the answer to the oldest unanswered request
    };

    static constexpr std::size_t kMaxFrameBytes = 1u << 20;

    Kind kind = Kind::message;
    std::string source;
    std::string message;

    /** The frame's bytes as they go on the stream. */
    std::string Encode() const;

    /** How ReadFrom ended. */
    enum class ReadResult
    {
        frame, ///< a whole frame was read
        closed, ///< the peer closed the stream before a frame started
        malformed, ///< a frame too long or too short, an unknown kind, or a stream cut inside a frame
        failed ///< the socket reported an error
    };

    /** Reads one whole frame from a blocking descriptor. */
    static ReadResult ReadFrom (int fd, MessageFrame& frame);

    /** Writes the whole frame to a descriptor (a socket: no SIGPIPE is raised
        when the peer has gone); false when it could not be written whole.
        bytesWritten, when given, receives how much of it went out, so that a
        caller can tell a frame the peer never saw from one it may have read. */
    bool WriteTo (int fd, std::size_t* bytesWritten = nullptr) const;
};

/** A message with the two entries ("source" and "message"), of kind message;
    a client sets the kind before sending it. */
MessageFrame CreateMessage (const std::string& source, const std::string& message);

} // namespace IPC
} // namespace Quorvel
