#pragma once

#include "IPCErrorCode.h"

#include <string>
#include <utility>

namespace Quorvel
{
namespace IPC
{
/** A client of a local message server: fire-and-forget messages, and requests
    answered by one reply. At most one reply is awaited at a time: further
    sends answer kIPCOperationInProgress until ReceiveReply (or a reconnection)
    takes it. A client is used by one thread at a time.
*/
class IMessageClient
{
public:
    IMessageClient (std::string clientName, std::string serverName)
        : mClientName (std::move (clientName))
        , mServerName (std::move (serverName))
    {
    }
    virtual ~IMessageClient() = default;

    /** The name sent as the source of every message. */
    virtual void SetClientName (const std::string& name) { mClientName = name; }

    /** Sends a message that gets no reply. With reconnect, a disconnected
        client connects first. kIPCOperationInProgress while a reply is awaited
        (nothing is sent); otherwise kIPCNoError, even when the server turns out
        to be unreachable. */
    virtual IPCErrorCode Send (const std::string& message, bool reconnect) = 0;

    /** Sends a request whose reply ReceiveReply then takes. With reconnect, a
        disconnected client connects first. kIPCOperationInProgress while
        another reply is awaited (nothing is sent); otherwise kIPCNoError. */
    virtual IPCErrorCode AsyncSendWithReply (const std::string& message, bool reconnect) = 0;

    /** Waits for the awaited reply and writes its text into reply.
        kIPCNoMessageSent when no reply is awaited; kIPCConnectionFailed when
        the connection was lost or the wait timed out (reply is then left
        untouched). */
    virtual IPCErrorCode ReceiveReply (std::string& reply) = 0;

    /** Connects when not connected; the bool tells whether it did. */
    virtual std::pair<IPCErrorCode, bool> ReconnectIfNeeded() = 0;

    /** Drops the connection and any awaited reply, and connects again. */
    virtual IPCErrorCode ForceReconnect() = 0;

    /** AsyncSendWithReply, then, when that succeeded, ReceiveReply. */
    IPCErrorCode SyncSendWithReply (const std::string& message, std::string& reply, bool reconnect)
    {
        if (auto error = AsyncSendWithReply (message, reconnect))
            return error;
        return ReceiveReply (reply);
    }

    const std::string& GetClientName() const { return mClientName; }
    const std::string& GetServerName() const { return mServerName; }

    IMessageClient (const IMessageClient&) = delete;
    IMessageClient& operator= (const IMessageClient&) = delete;

protected:
    std::string mClientName;
    std::string mServerName;
};

} // namespace IPC
} // namespace Quorvel
