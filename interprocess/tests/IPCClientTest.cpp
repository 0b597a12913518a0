#include "IPCClient.h"

#include "IpcTestSupport.h"
#include "ServiceLocation.h"
#include "TestSupport/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <filesystem>

namespace Quorvel
{
namespace IPC
{
namespace
{
using Testing::FakePeer;
using Testing::replyBytes;
using TestSupport::SocketFolder;

const std::string kServer = "Peer";

/** A fake peer on the test's own service folder, and a client factory. */
struct IPCClientTest : ::testing::Test
{
    std::string socketPath() const { return ServiceLocation::GetSocketPath (folder.path(), kServer); }

    std::unique_ptr<IPCClient> client (std::uint32_t timeout = 0, bool connectNow = true,
                                       IPCClient::MessageCallback callback = {})
    {
        return std::make_unique<IPCClient> ("updater", kServer, std::move (callback), timeout, true, connectNow,
                                            folder.path());
    }

    SocketFolder folder;
};

FakePeer::Behaviour echo()
{
    return [] (const MessageFrame& request)
    { return replyBytes ("re:" + request.message); };
}

TEST_F (IPCClientTest, RequestGetsItsReplyAndCarriesTheClientName)
{
    FakePeer peer (socketPath(), echo());
    auto c = client();
    EXPECT_TRUE (c->IsConnected());
    EXPECT_EQ (c->GetSocketPath(), folder.path() + "/com.quorvel.Peer");

    for (const std::string message : {"GETVERSION", "", "run 'a b'"})
    {
        std::string reply = "stale";
        EXPECT_FALSE (c->SyncSendWithReply (message, reply, false));
        EXPECT_EQ (reply, "re:" + message);
    }
    c->SetClientName ("other");
    EXPECT_FALSE (c->Send ("note", false));
    std::string reply;
    EXPECT_FALSE (c->SyncSendWithReply ("last", reply, false)); // the note went before it

    const auto frames = peer.received();
    ASSERT_EQ (frames.size(), 5u);
    EXPECT_EQ (frames[0].source, "updater");
    EXPECT_EQ (frames[3].kind, MessageFrame::Kind::message);
    EXPECT_EQ (frames[3].source, "other");
    EXPECT_EQ (frames[3].message, "note");
    EXPECT_EQ (peer.connections(), 1);
}

TEST_F (IPCClientTest, OneReplyIsAwaitedAtATime)
{
    FakePeer peer (socketPath(), echo());
    auto c = client();
    EXPECT_FALSE (c->AsyncSendWithReply ("first", false));
    EXPECT_EQ (c->AsyncSendWithReply ("second", false).GetValue(), kIPCOperationInProgress);
    EXPECT_EQ (c->Send ("third", false).GetValue(), kIPCOperationInProgress);

    std::string reply;
    EXPECT_FALSE (c->ReceiveReply (reply));
    EXPECT_EQ (reply, "re:first");
    EXPECT_EQ (peer.count ("first"), 1);
    EXPECT_EQ (peer.count ("second"), 0);
    EXPECT_EQ (peer.received().size(), 1u);

    // The reply has been taken: the next request goes out.
    EXPECT_FALSE (c->SyncSendWithReply ("fourth", reply, false));
    EXPECT_EQ (reply, "re:fourth");
}

TEST_F (IPCClientTest, ReceiveWithoutARequestLeavesTheReplyAlone)
{
    FakePeer peer (socketPath(), echo());
    auto c = client();
    std::string reply = "untouched";
    const auto result = c->ReceiveReply (reply);
    EXPECT_EQ (result.GetValue(), kIPCNoMessageSent);
    EXPECT_EQ (result.GetErrorMessage(), "Tried to receive a reply but not message was sent.");
    EXPECT_EQ (reply, "untouched");
}

TEST_F (IPCClientTest, TimeOutCancelsTheConnectionAndTheNextRequestReconnects)
{
    FakePeer peer (socketPath(), [] (const MessageFrame& request) -> std::optional<std::string>
                   {
        if (request.message == "hang")
            return std::nullopt;
        return replyBytes ("answered"); });
    // The hang runs the time-out out; the answer after the reconnect must come
    // within it even on a loaded machine.
    auto c = client (2000);

    std::string reply = "untouched";
    EXPECT_FALSE (c->AsyncSendWithReply ("hang", false));
    const auto result = c->ReceiveReply (reply);
    EXPECT_EQ (result.GetValue(), kIPCConnectionFailed); // never kIPCTimeout
    EXPECT_EQ (reply, "untouched");
    EXPECT_FALSE (c->IsConnected());

    // Without reconnect the dead connection fails at once...
    EXPECT_EQ (c->SyncSendWithReply ("again", reply, false).GetValue(), kIPCConnectionFailed);
    EXPECT_EQ (peer.connections(), 1);

    // ...with reconnect a new connection carries the request.
    EXPECT_FALSE (c->SyncSendWithReply ("again", reply, true));
    EXPECT_EQ (reply, "answered");
    EXPECT_EQ (peer.connections(), 2);
    EXPECT_TRUE (c->IsConnected());
}

TEST_F (IPCClientTest, LostOrDamagedConnectionsEndTheAwaitedReply)
{
    const struct
    {
        const char* what;
        std::optional<std::string> answer;
    } cases[] = {
        {"garbage bytes", std::string ("this is not a frame at all")},
        {"a frame cut short", replyBytes ("ok").substr (0, 8)},
        {"a frame of unknown kind", std::string ("\0\0\0\x05\x07\0\0\0\0", 9)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        SocketFolder own;
        const auto path = ServiceLocation::GetSocketPath (own.path(), kServer);
        auto answer = c.answer;
        auto peer = std::make_unique<FakePeer> (path, [answer] (const MessageFrame&)
                                                { return answer; });
        IPCClient client ("updater", kServer, 0, true, true, own.path());

        std::string reply = "untouched";
        EXPECT_FALSE (client.AsyncSendWithReply ("x", false));
        if (std::string (c.what) == "a frame cut short")
            peer.reset(); // the peer goes away mid-frame
        const auto result = client.ReceiveReply (reply);
        EXPECT_EQ (result.GetValue(), kIPCConnectionFailed);
        EXPECT_NE (result.GetErrorMessage().find ("Connection to server process failed. "), std::string::npos);
        EXPECT_FALSE (client.IsConnected());
    }
}

TEST_F (IPCClientTest, UnreachableServerFailsTheReplyNotTheConnect)
{
    auto c = client (0);
    EXPECT_FALSE (c->IsConnected());
    EXPECT_FALSE (c->ForceReconnect()); // connecting itself reports nothing

    std::string reply = "untouched";
    const auto result = c->SyncSendWithReply ("GETVERSION", reply, true);
    EXPECT_EQ (result.GetValue(), kIPCConnectionFailed);
    EXPECT_NE (result.GetDetail().find ("cannot connect"), std::string::npos) << result.GetDetail();
    EXPECT_FALSE (c->Send ("note", true)); // fire and forget: nothing to report

    // The server appears: the next request with reconnect reaches it.
    FakePeer peer (socketPath(), echo());
    EXPECT_TRUE (c->ReconnectIfNeeded().second);
    EXPECT_FALSE (c->ReconnectIfNeeded().second);
    EXPECT_FALSE (c->SyncSendWithReply ("GETVERSION", reply, false));
    EXPECT_EQ (reply, "re:GETVERSION");
}

// A socket address holds 107 bytes of path: a server there is reached, and a
// client asked for a longer path says so instead of connecting elsewhere.
TEST_F (IPCClientTest, ReachesTheLongestSocketPathAndRefusesALongerOneClearly)
{
    for (const std::size_t length : {107u, 108u})
    {
        SCOPED_TRACE (length);
        const auto name = ServiceLocation::GetServiceName (kServer);
        const auto service = folder.file (std::string (length - folder.path().size() - 2 - name.size(), 'd'));
        std::filesystem::create_directory (service);
        const auto path = ServiceLocation::GetSocketPath (service, kServer);
        ASSERT_EQ (path.size(), length);
        IPCClient client ("updater", kServer, 0, true, false, service);
        std::string reply;
        if (length == 107u)
        {
            FakePeer peer (path, echo());
            EXPECT_FALSE (client.SyncSendWithReply ("x", reply, true));
            EXPECT_EQ (reply, "re:x");
            continue;
        }
        const auto result = client.SyncSendWithReply ("x", reply, true);
        EXPECT_EQ (result.GetValue(), kIPCConnectionFailed);
        EXPECT_NE (result.GetDetail().find ("the socket path is too long: " + path), std::string::npos)
            << result.GetDetail();
    }
}

TEST_F (IPCClientTest, ARequestThatWentOutIsToldFromOneThatNeverDid)
{
    std::string reply;
    {
        // Nobody listens: the request never left, and may be sent again.
        auto c = client();
        EXPECT_EQ (c->SyncSendWithReply ("run it", reply, true).GetValue(), kIPCConnectionFailed);
        EXPECT_FALSE (c->WasLastRequestSent());
    }

    FakePeer peer (socketPath(), [] (const MessageFrame& request) -> std::optional<std::string>
                   {
        if (request.message == "run it")
            return FakePeer::kHangUp;
        return replyBytes ("answered"); });
    auto c = client();
    EXPECT_FALSE (c->SyncSendWithReply ("ask", reply, true));
    EXPECT_TRUE (c->WasLastRequestSent());

    // The server took the request and went away: the reply is lost, but the
    // request was delivered.
    EXPECT_EQ (c->SyncSendWithReply ("run it", reply, true).GetValue(), kIPCConnectionFailed);
    EXPECT_TRUE (c->WasLastRequestSent());
    EXPECT_EQ (peer.count ("run it"), 1);

    // A dead connection without reconnect writes nothing.
    EXPECT_EQ (c->SyncSendWithReply ("ask", reply, false).GetValue(), kIPCConnectionFailed);
    EXPECT_FALSE (c->WasLastRequestSent());
}

TEST_F (IPCClientTest, MessagesTheServerSendsOnItsOwnReachTheCallback)
{
    MessageFrame unsolicited;
    unsolicited.kind = MessageFrame::Kind::message;
    unsolicited.message = "progress 50";
    FakePeer peer (socketPath(), [&] (const MessageFrame&)
                   { return unsolicited.Encode() + replyBytes ("done"); });

    std::mutex mutex;
    std::vector<std::string> seen;
    auto c = client (0, true, [&] (const std::string& message)
                     {
        std::lock_guard<std::mutex> lock (mutex);
        seen.push_back (message); });
    std::string reply;
    EXPECT_FALSE (c->SyncSendWithReply ("go", reply, false));
    EXPECT_EQ (reply, "done");
    std::lock_guard<std::mutex> lock (mutex);
    EXPECT_EQ (seen, std::vector<std::string>{"progress 50"});
}

TEST_F (IPCClientTest, DestroyingTheClientWhileAReplyIsAwaitedEndsCleanly)
{
    FakePeer peer (socketPath(), [] (const MessageFrame&)
                   { return std::nullopt; });
    auto c = client (0);
    EXPECT_FALSE (c->AsyncSendWithReply ("hang", false));
    c.reset(); // takes the awaited reply (the cancelled connection) before it goes
}

} // namespace
} // namespace IPC
} // namespace Quorvel
