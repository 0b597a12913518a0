#include "IPCClient.h"

#include "MessageFrame.h"
#include "ServiceLocation.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <future>
#include <mutex>
#include <thread>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace Quorvel
{
namespace IPC
{
class IPCClient::Implementation
{
public:
    Implementation (std::string path, std::uint32_t timeoutMilliseconds, bool privilegedServer,
                    MessageCallback messageCallback)
        : socketPath (std::move (path))
        , timeout (timeoutMilliseconds)
        , privileged (privilegedServer)
        , callback (std::move (messageCallback))
    {
    }

    ~Implementation() { CloseConnection(); }

    void Connect()
    {
        CloseConnection();
        {
            std::lock_guard<std::mutex> lock (mutex);
            promise = std::promise<IPCErrorCode>();
            awaitingReply = false;
        }
        pendingReply = {};

        connected.exchange (true);
        std::string reason;
        const int socketFd = openConnection (reason);
        std::lock_guard<std::mutex> lock (mutex);
        if (socketFd < 0)
        {
            connectionInvalid = true;
            invalidReason = reason;
            connected.exchange (false);
            return;
        }
        fd = socketFd;
        connectionInvalid = false;
        invalidReason.clear();
        reader = std::thread ([this, socketFd]
                              { ReadLoop (socketFd); });
    }

    bool HasPendingReply() const { return pendingReply.valid(); }

    IPCErrorCode SendFrame (MessageFrame::Kind kind, const std::string& message, const std::string& source)
    {
        auto frame = CreateMessage (source, message);
        frame.kind = kind;

        int socketFd = -1;
        {
            std::lock_guard<std::mutex> lock (mutex);
            if (kind == MessageFrame::Kind::request)
            {
                requestSent = false;
                promise = std::promise<IPCErrorCode>();
                pendingReply = promise.get_future();
                replyText.clear();
                if (connectionInvalid)
                    promise.set_value (IPCErrorCode (kIPCConnectionFailed, invalidReason));
                else
                    awaitingReply = true;
            }
            if (! connectionInvalid)
                socketFd = fd;
        }

        // A frame that cannot be written means a lost connection: cancelling it
        // lets the reader report it to the awaited reply.
        std::size_t written = 0;
        if (socketFd >= 0 && ! frame.WriteTo (socketFd, &written))
            Cancel();
        if (kind == MessageFrame::Kind::request && written > 0)
        {
            std::lock_guard<std::mutex> lock (mutex);
            requestSent = true;
        }
        return IPCErrorCode::ok;
    }

    bool WasRequestSent()
    {
        std::lock_guard<std::mutex> lock (mutex);
        return requestSent;
    }

    IPCErrorCode Receive (std::string& reply)
    {
        if (! pendingReply.valid())
            return IPCErrorCode (kIPCNoMessageSent);

        if (timeout > 0
            && pendingReply.wait_until (std::chrono::steady_clock::now() + std::chrono::milliseconds (timeout))
                != std::future_status::ready)
        {
            Cancel();
            return pendingReply.get(); // the reader reports the cancelled connection
        }

        auto result = pendingReply.get();
        std::lock_guard<std::mutex> lock (mutex);
        reply = replyText;
        return result;
    }

    void CloseConnection()
    {
        Cancel();
        if (pendingReply.valid())
            pendingReply.get();
        if (reader.joinable())
            reader.join();

        std::lock_guard<std::mutex> lock (mutex);
        if (fd >= 0)
            ::close (fd);
        fd = -1;
        connectionInvalid = true;
        invalidReason = "not connected";
        connected.exchange (false);
    }

    const std::string socketPath;
    const std::uint32_t timeout;
    const bool privileged;
    const MessageCallback callback;
    std::atomic<bool> connected{false};

private:
    // Stops the connection in both directions; the reader then sees its end.
    // The descriptor stays open until the reader has been joined.
    void Cancel()
    {
        std::lock_guard<std::mutex> lock (mutex);
        if (fd >= 0)
            ::shutdown (fd, SHUT_RDWR);
    }

    int openConnection (std::string& reason) const
    {
        if (! ServiceLocation::FitsSocketAddress (socketPath))
        {
            reason = "the socket path is too long: " + socketPath;
            return -1;
        }

        const int socketFd = ::socket (AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (socketFd < 0)
        {
            reason = std::string ("cannot make a socket: ") + std::strerror (errno);
            return -1;
        }

        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy (address.sun_path, socketPath.c_str(), socketPath.size() + 1);
        int result;
        do
            result = ::connect (socketFd, reinterpret_cast<const sockaddr*> (&address), sizeof (address));
        while (result != 0 && errno == EINTR);
        if (result != 0)
        {
            reason = "cannot connect to " + socketPath + ": " + std::strerror (errno);
            ::close (socketFd);
            return -1;
        }

        ucred peer{};
        socklen_t size = sizeof (peer);
        if (::getsockopt (socketFd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0)
        {
            reason = std::string ("cannot identify the server: ") + std::strerror (errno);
            ::close (socketFd);
            return -1;
        }
        if (peer.uid != ::geteuid() && ! (privileged && peer.uid == 0))
        {
            reason = "the server at " + socketPath + " runs as another user (" + std::to_string (peer.uid) + ")";
            ::close (socketFd);
            return -1;
        }
        return socketFd;
    }

    void ReadLoop (int socketFd)
    {
        for (;;)
        {
            MessageFrame frame;
            const auto result = MessageFrame::ReadFrom (socketFd, frame);
            if (result == MessageFrame::ReadResult::frame)
            {
                if (frame.kind == MessageFrame::Kind::reply)
                {
                    std::lock_guard<std::mutex> lock (mutex);
                    if (awaitingReply)
                    {
                        // The text is written before the promise is fulfilled, so
                        // the waiting thread reads it after taking the result.
                        replyText = frame.message;
                        awaitingReply = false;
                        promise.set_value (IPCErrorCode::ok);
                    }
                }
                else if (frame.kind == MessageFrame::Kind::message && callback)
                {
                    callback (frame.message);
                }
                continue;
            }

            const char* reason = result == MessageFrame::ReadResult::closed ? "the server closed the connection"
                : result == MessageFrame::ReadResult::malformed             ? "the server sent a malformed message"
                                                                            : "the connection failed";
            ::shutdown (socketFd, SHUT_RDWR);
            connected.exchange (false);
            std::lock_guard<std::mutex> lock (mutex);
            connectionInvalid = true;
            invalidReason = reason;
            if (awaitingReply)
            {
                awaitingReply = false;
                promise.set_value (IPCErrorCode (kIPCConnectionFailed, reason));
            }
            return;
        }
    }

    std::mutex mutex; // guards what the reader shares: the promise, the reply text, the connection state
    int fd = -1;
    std::thread reader;
    std::promise<IPCErrorCode> promise;
    std::future<IPCErrorCode> pendingReply; // only the caller's thread touches it
    bool awaitingReply = false;
    bool requestSent = false; // some of the last request's bytes went out
    bool connectionInvalid = true;
    std::string invalidReason = "not connected";
    std::string replyText;
};

IPCClient::IPCClient (const std::string& clientName, const std::string& serverName, MessageCallback callback,
                      std::uint32_t timeoutMilliseconds, bool privileged, bool connectNow,
                      const std::string& serviceFolder)
    : IMessageClient (clientName, serverName)
    , mImplementation (std::make_unique<Implementation> (ServiceLocation::GetSocketPath (serviceFolder, serverName),
                                                         timeoutMilliseconds, privileged, std::move (callback)))
{
    if (connectNow)
        ReconnectIfNeeded();
}

IPCClient::IPCClient (const std::string& clientName, const std::string& serverName,
                      std::uint32_t timeoutMilliseconds, bool privileged, bool connectNow,
                      const std::string& serviceFolder)
    : IPCClient (clientName, serverName, MessageCallback(), timeoutMilliseconds, privileged, connectNow,
                 serviceFolder)
{
}

IPCClient::~IPCClient() = default;

IPCErrorCode IPCClient::Reconnect()
{
    mImplementation->Connect();
    return IPCErrorCode::ok;
}

IPCErrorCode IPCClient::ForceReconnect()
{
    return Reconnect();
}

std::pair<IPCErrorCode, bool> IPCClient::ReconnectIfNeeded()
{
    if (mImplementation->connected.load())
        return {IPCErrorCode::ok, false};
    return {Reconnect(), true};
}

IPCErrorCode IPCClient::Send (const std::string& message, bool reconnect)
{
    if (mImplementation->HasPendingReply())
        return IPCErrorCode (kIPCOperationInProgress);
    if (reconnect)
        ReconnectIfNeeded();
    return mImplementation->SendFrame (MessageFrame::Kind::message, message, mClientName);
}

IPCErrorCode IPCClient::AsyncSendWithReply (const std::string& message, bool reconnect)
{
    if (mImplementation->HasPendingReply())
        return IPCErrorCode (kIPCOperationInProgress);
    if (reconnect)
        ReconnectIfNeeded();
    return mImplementation->SendFrame (MessageFrame::Kind::request, message, mClientName);
}

IPCErrorCode IPCClient::ReceiveReply (std::string& reply)
{
    return mImplementation->Receive (reply);
}

bool IPCClient::WasLastRequestSent() const
{
    return mImplementation->WasRequestSent();
}

bool IPCClient::IsConnected() const
{
    return mImplementation->connected.load();
}

const std::string& IPCClient::GetSocketPath() const
{
    return mImplementation->socketPath;
}

} // namespace IPC
} // namespace Quorvel
