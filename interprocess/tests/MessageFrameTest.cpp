/*
 * Sends frames through a connected socket pair and checks what the reader makes of whole, damaged
 * and ended streams. On the wire a frame is a four-byte big-endian length, then a kind byte, a
 * four-byte source length, the source and the message; the first length counts what follows it.
 */
#include "MessageFrame.h"

#include <gtest/gtest.h>

#include <thread>

#include <sys/socket.h>
#include <unistd.h>

namespace Quorvel
{
namespace IPC
{
namespace
{
/** A connected socket pair, closed with the scope. */
struct SocketPair
{
    SocketPair() { ::socketpair (AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds); }
    ~SocketPair()
    {
        closeWriter();
        ::close (fds[0]);
    }
    void closeWriter()
    {
        if (fds[1] >= 0)
            ::close (fds[1]);
        // Marks the end as closed, so the destructor's second call doesn't close a descriptor
        // number that may be in use again.
        fds[1] = -1;
    }
    void write (const std::string& bytes) { ASSERT_EQ (::write (fds[1], bytes.data(), bytes.size()), (ssize_t) bytes.size()); }
    int fds[2] = {-1, -1};
};

// Most significant byte first: 22 becomes 00 00 00 16 in hexadecimal.
std::string bigEndian (std::uint32_t value)
{
    return {char (value >> 24), char (value >> 16), char (value >> 8), char (value)};
}

TEST (MessageFrameTest, FramesComeThroughWhole)
{
    const MessageFrame frames[] = {
        {MessageFrame::Kind::request, "updater", "GETVERSION"},
        {MessageFrame::Kind::message, "", ""},
        {MessageFrame::Kind::reply, "s", std::string ("nul\0inside", 10)},
        {MessageFrame::Kind::request, "updater", "run " + std::string (200000, 'x')},
    };
    SocketPair pair;
    // Writing needs its own thread, since the 200,000-byte message may exceed the socket buffer
    // and block until the loop below reads.
    std::thread writer ([&]
                        {
        for (const auto& frame : frames)
            EXPECT_TRUE (frame.WriteTo (pair.fds[1]));
        pair.closeWriter(); });
    for (const auto& expected : frames)
    {
        MessageFrame frame;
        ASSERT_EQ (MessageFrame::ReadFrom (pair.fds[0], frame), MessageFrame::ReadResult::frame);
        EXPECT_EQ (frame.kind, expected.kind);
        EXPECT_EQ (frame.source, expected.source);
        EXPECT_EQ (frame.message, expected.message);
    }
    MessageFrame frame;
    // The end of the stream at a frame boundary counts as closed, not as malformed.
    EXPECT_EQ (MessageFrame::ReadFrom (pair.fds[0], frame), MessageFrame::ReadResult::closed);
    writer.join();
}

TEST (MessageFrameTest, DamagedStreamsAreRefused)
{
    using R = MessageFrame::ReadResult;
    // Five bytes, kind plus source length, are the least a frame can declare. In the case of a
    // source beyond the frame, length 6 leaves one byte for a source that claims two; the cut body
    // declares 20 bytes but only 7 follow.
    const struct
    {
        const char* what;
        std::string bytes;
        R result;
    } cases[] = {
        {"nothing", "", R::closed},
        {"cut length", std::string ("\0\0", 2), R::malformed},
        {"too short for the header", bigEndian (4) + "\x01\0\0\0", R::malformed},
        {"longer than allowed", bigEndian (MessageFrame::kMaxFrameBytes + 1), R::malformed},
        {"unknown kind", bigEndian (5) + "\x09" + bigEndian (0), R::malformed},
        {"source beyond the frame", bigEndian (6) + "\x01" + bigEndian (2) + "a", R::malformed},
        {"cut body", bigEndian (20) + "\x03" + bigEndian (0) + "ok", R::malformed},
        {"text garbage", "HTTP/1.1 200 OK\r\n\r\n", R::malformed},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        SocketPair pair;
        pair.write (c.bytes);
        pair.closeWriter();
        MessageFrame frame;
        EXPECT_EQ (MessageFrame::ReadFrom (pair.fds[0], frame), c.result);
    }
}

TEST (MessageFrameTest, CreateMessageHoldsSourceAndMessage)
{
    const auto frame = CreateMessage ("updater", "GETVERSION");
    EXPECT_EQ (frame.source, "updater");
    EXPECT_EQ (frame.message, "GETVERSION");
    // The length is 22: one kind byte, four for the source length, seven for the source and ten
    // for the message.
    EXPECT_EQ (frame.Encode(), bigEndian (1 + 4 + 7 + 10) + "\x02" + bigEndian (7) + "updaterGETVERSION");
}

} // namespace
} // namespace IPC
} // namespace Quorvel
