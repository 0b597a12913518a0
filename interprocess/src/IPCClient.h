#pragma once

#include "IMessageClient.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Quorvel
{
namespace IPC
{
/** The message client over a local service socket (ServiceLocation): frames
    of MessageFrame go to the service named kMacDomainName + server name.

    A connection that cannot be made is not an error of the call that makes it:
    as with any lost connection, the client becomes disconnected and the next
    awaited reply ends with kIPCConnectionFailed. A reply is awaited at most
    the time-out (0 waits without limit); when it runs out the connection is
    cancelled and the receive answers kIPCConnectionFailed.

    The server must run as the same user; a privileged client also accepts a
    server running as root. Any other peer is refused before a byte is sent.

    Replies and messages the server sends on its own are read by a thread of
    the client; the message callback runs there.
*/
class IPCClient : public IMessageClient
{
public:
    /** Receives the payload of every message the server sends on its own. */
    using MessageCallback = std::function<void (const std::string&)>;

    /** serviceFolder empty means ServiceLocation::DefaultFolder(). With
        connectNow the client connects at once (ReconnectIfNeeded). */
    IPCClient (const std::string& clientName, const std::string& serverName, MessageCallback callback,
               std::uint32_t timeoutMilliseconds, bool privileged, bool connectNow,
               const std::string& serviceFolder = {});

    /** The same without a message callback. */
    IPCClient (const std::string& clientName, const std::string& serverName, std::uint32_t timeoutMilliseconds,
               bool privileged, bool connectNow, const std::string& serviceFolder = {});

    /** Closes the connection, first taking any awaited reply. */
    ~IPCClient() override;

    IPCErrorCode Send (const std::string& message, bool reconnect) override;
    IPCErrorCode AsyncSendWithReply (const std::string& message, bool reconnect) override;
    IPCErrorCode ReceiveReply (std::string& reply) override;
    std::pair<IPCErrorCode, bool> ReconnectIfNeeded() override;
    IPCErrorCode ForceReconnect() override;

    /** Drops the connection and any awaited reply, then connects again.
        Always kIPCNoError: an unreachable server shows on the next reply. */
    IPCErrorCode Reconnect();

    /** True from a connection until it is found lost, refused or cancelled. */
    bool IsConnected() const;

    /** Whether any byte of the last request went out on a connection. When
        not, the server provably never saw it and it may be sent again; when
        it did, the server may be acting on it even though its reply was lost. */
    bool WasLastRequestSent() const;

    /** The socket path this client connects to. */
    const std::string& GetSocketPath() const;

    class Implementation;

private:
    std::unique_ptr<Implementation> mImplementation;
};

} // namespace IPC
} // namespace Quorvel
