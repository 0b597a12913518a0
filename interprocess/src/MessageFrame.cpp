#include "MessageFrame.h"

#include <cerrno>

#include <sys/socket.h>
#include <unistd.h>

namespace Quorvel
{
namespace IPC
{
namespace
{
constexpr std::size_t kHeaderBytes = 1 + 4; // kind, source length

void appendBigEndian (std::string& bytes, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes += static_cast<char> ((value >> shift) & 0xff);
}

std::uint32_t readBigEndian (const unsigned char* bytes)
{
    return (std::uint32_t (bytes[0]) << 24) | (std::uint32_t (bytes[1]) << 16) | (std::uint32_t (bytes[2]) << 8)
        | std::uint32_t (bytes[3]);
}

enum class Fill
{
    done,
    endOfStream,
    failed
};

// Reads exactly size bytes; endOfStream when the stream ends first.
Fill readExactly (int fd, void* buffer, std::size_t size, std::size_t& got)
{
    got = 0;
    auto* bytes = static_cast<char*> (buffer);
    while (got < size)
    {
        const ssize_t count = ::read (fd, bytes + got, size - got);
        if (count > 0)
            got += static_cast<std::size_t> (count);
        else if (count == 0)
            return Fill::endOfStream;
        else if (errno != EINTR)
            return errno == ECONNRESET ? Fill::endOfStream : Fill::failed;
    }
    return Fill::done;
}
} // namespace

std::string MessageFrame::Encode() const
{
    std::string bytes;
    bytes.reserve (4 + kHeaderBytes + source.size() + message.size());
    appendBigEndian (bytes, static_cast<std::uint32_t> (kHeaderBytes + source.size() + message.size()));
    bytes += static_cast<char> (kind);
    appendBigEndian (bytes, static_cast<std::uint32_t> (source.size()));
    bytes += source;
    bytes += message;
    return bytes;
}

MessageFrame::ReadResult MessageFrame::ReadFrom (int fd, MessageFrame& frame)
{
    unsigned char lengthBytes[4];
    std::size_t got = 0;
    switch (readExactly (fd, lengthBytes, sizeof (lengthBytes), got))
    {
        case Fill::done:
            break;
        case Fill::endOfStream:
            return got == 0 ? ReadResult::closed : ReadResult::malformed;
        case Fill::failed:
            return ReadResult::failed;
    }

    const std::uint32_t length = readBigEndian (lengthBytes);
    if (length < kHeaderBytes || length > kMaxFrameBytes)
        return ReadResult::malformed;

    std::string body (length, '\0');
    switch (readExactly (fd, body.data(), body.size(), got))
    {
        case Fill::done:
            break;
        case Fill::endOfStream:
            return ReadResult::malformed;
        case Fill::failed:
            return ReadResult::failed;
    }

    const auto kind = static_cast<unsigned char> (body[0]);
    if (kind < 1 || kind > 3)
        return ReadResult::malformed;
    const std::uint32_t sourceLength = readBigEndian (reinterpret_cast<const unsigned char*> (body.data() + 1));
    if (sourceLength > length - kHeaderBytes)
        return ReadResult::malformed;

    frame.kind = static_cast<Kind> (kind);
    frame.source = body.substr (kHeaderBytes, sourceLength);
    frame.message = body.substr (kHeaderBytes + sourceLength);
    return ReadResult::frame;
}

bool MessageFrame::WriteTo (int fd, std::size_t* bytesWritten) const
{
    std::size_t written = 0;
    if (bytesWritten != nullptr)
        *bytesWritten = 0;
    if (kHeaderBytes + source.size() + message.size() > kMaxFrameBytes)
        return false;

    const auto bytes = Encode();
    while (written < bytes.size())
    {
        const ssize_t count = ::send (fd, bytes.data() + written, bytes.size() - written, MSG_NOSIGNAL);
        if (count > 0)
            written += static_cast<std::size_t> (count);
        else if (count < 0 && errno == EINTR)
            continue;
        else
            break;
        if (bytesWritten != nullptr)
            *bytesWritten = written;
    }
    return written == bytes.size();
}

MessageFrame CreateMessage (const std::string& source, const std::string& message)
{
    MessageFrame frame;
    frame.kind = MessageFrame::Kind::message;
    frame.source = source;
    frame.message = message;
    return frame;
}

} // namespace IPC
} // namespace Quorvel
