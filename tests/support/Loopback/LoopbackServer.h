#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Poco
{
namespace Net
{
class ServerSocket;
class StreamSocket;
} // namespace Net
} // namespace Poco

namespace Quorvel
{
namespace TestSupport
{
class TestCertificateAuthority;

/** One request as the loopback server read it. */
struct LoopbackRequest
{
    std::string method;
    std::string target; ///< as sent, percent escapes included
    std::string path; ///< target up to "?"
    std::map<std::string, std::string> headers; ///< names in lower case
    int connection = 0; ///< which accepted connection carried it, from 1

    /** The header's value, "" when absent (name in any case). */
    std::string header (const std::string& name) const;
};

/** A file the server hands out with byte ranges, the way a download host
    does, and the ways such a host misbehaves. */
struct LoopbackResource
{
    std::string body;
    bool announceLength = true; ///< Content-Length; otherwise chunked or until close
    bool chunked = false; ///< without a length: chunked transfer rather than closing
    std::string contentDisposition; ///< sent when not empty
    bool honourRange = true; ///< answer "Range: bytes=N-" with 206 / 416
    std::int64_t dropAfter = -1; ///< close the connection after this many body bytes...
    int dropTimes = 0; ///< ...on this many answers
};

/** An HTTP or HTTPS server on 127.0.0.1 for tests and benchmarks.

    It listens on a free port of the loopback address only, answers each
    connection on a thread of its own (keep-alive included), and stops by
    itself after its lifetime; every wait it does is bounded. Paths are
    answered by exact match of the path (the query is ignored), either from a
    LoopbackResource or by a handler that writes raw bytes, so malformed
    answers can be produced too. Unknown paths get 404. */
class LoopbackServer
{
public:
    /** What a raw handler gets: the connection and a bounded wait. */
    class Connection
    {
    public:
        explicit Connection (Poco::Net::StreamSocket& socket, LoopbackServer& server)
            : mSocket (socket)
            , mServer (server)
        {
        }

        /** Sends every byte; false when the peer went away. */
        bool send (const std::string& bytes) { return send (bytes.data(), bytes.size()); }
        bool send (const char* bytes, std::size_t size);

        /** Waits until the server stops or the time is up; false when stopping. */
        bool waitUnlessStopping (std::chrono::milliseconds time);

    private:
        Poco::Net::StreamSocket& mSocket;
        LoopbackServer& mServer;
    };

    /** A raw handler answers the request and returns whether the connection
        may carry another request. */
    using Handler = std::function<bool (const LoopbackRequest&, Connection&)>;

    /** Plain HTTP when authority is null, else HTTPS with its server certificate. */
    explicit LoopbackServer (const TestCertificateAuthority* authority = nullptr,
                             std::chrono::seconds lifetime = std::chrono::seconds (120));
    ~LoopbackServer();

    std::uint16_t port() const { return mPort; }

    /** "http://127.0.0.1:PORT" or "https://127.0.0.1:PORT". */
    std::string baseUrl() const;

    /** "127.0.0.1:PORT", the form of an update-server host setting. */
    std::string hostAndPort() const;

    void serve (const std::string& path, LoopbackResource resource);
    void serveJson (const std::string& path, const std::string& json);
    void route (const std::string& path, Handler handler);

    std::vector<LoopbackRequest> requests() const;
    int connectionCount() const { return mConnections.load(); }

    /** Stops accepting, ends every connection and joins the threads. */
    void stop();

    bool isStopping() const { return mStopping.load(); }

    /** Sends a complete answer with a body and Content-Length. */
    static bool sendResponse (Connection& connection, int status, const std::string& reason,
                              const std::map<std::string, std::string>& headers, const std::string& body);

private:
    void acceptLoop();
    void serveConnection (std::unique_ptr<Poco::Net::StreamSocket> socket, int index);
    bool answerResource (const LoopbackRequest& request, Connection& connection, const std::string& path);

    std::unique_ptr<Poco::Net::ServerSocket> mListener;
    bool mSecure = false;
    std::uint16_t mPort = 0;
    std::chrono::steady_clock::time_point mDeadline;
    std::atomic<bool> mStopping{false};
    std::atomic<int> mConnections{0};
    mutable std::mutex mMutex;
    std::condition_variable mStopSignal;
    std::map<std::string, std::shared_ptr<const LoopbackResource>> mResources;
    std::map<std::string, int> mDropped;
    std::map<std::string, Handler> mHandlers;
    std::vector<LoopbackRequest> mRequests;
    std::vector<std::thread> mThreads;
    // The descriptors of the connections being served. Each stays open until its
    // thread takes it out of this list (under mMutex), so stop() can shut it down
    // to end a blocked send or receive without touching the socket object, and
    // so the TLS state, that the connection's thread is using.
    std::vector<int> mOpenDescriptors;
    std::thread mAcceptThread;

    LoopbackServer (const LoopbackServer&) = delete;
    LoopbackServer& operator= (const LoopbackServer&) = delete;
};

} // namespace TestSupport
} // namespace Quorvel
