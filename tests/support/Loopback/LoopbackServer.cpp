#include "Loopback/LoopbackServer.h"

#include "Loopback/TestCertificateAuthority.h"

#include <Poco/Exception.h>
#include <Poco/Net/Context.h>
#include <Poco/Net/SecureServerSocket.h>
#include <Poco/Net/ServerSocket.h>
#include <Poco/Net/SocketAddress.h>
#include <Poco/Net/StreamSocket.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <sys/socket.h>

namespace Quorvel
{
namespace TestSupport
{
namespace
{
// Limit on the bytes a connection may pile up without the blank line that ends a head.
constexpr std::size_t kMaxHeadSize = 64 * 1024;
// Receive timeout of a connection, so a thread with a silent client looks at mStopping about ten
// times a second.
constexpr auto kPollInterval = std::chrono::milliseconds (100);
// Counted from the last answer, not from the last byte received, so a head that trickles in must
// also be complete within this time.
constexpr auto kIdleLimit = std::chrono::seconds (15);
// Threads leave mThreads only in stop, so this limits the connections over the server's whole
// life, not those open at once.
constexpr std::size_t kMaxConnections = 512;

std::string lower (std::string text)
{
    // The lambda takes unsigned char because std::tolower is undefined for negative char values.
    std::transform (text.begin(), text.end(), text.begin(),
                    [] (unsigned char c)
                    { return static_cast<char> (std::tolower (c)); });
    return text;
}

std::string trim (const std::string& text)
{
    const auto first = text.find_first_not_of (" \t");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of (" \t\r");
    return text.substr (first, last - first + 1);
}

// Splits the request line at its first two spaces and stores headers under lower-case names. In
// "GET /a?x=1 HTTP/1.1" the spaces at 3 and 10 give the method GET, the target /a?x=1 and the path
// /a. A line without a colon is skipped and a repeated header keeps its last value. False means
// the request line lacks two spaces.
bool parseHead (const std::string& head, LoopbackRequest& request)
{
    const auto lineEnd = head.find ("\r\n");
    const auto requestLine = head.substr (0, lineEnd);
    const auto firstSpace = requestLine.find (' ');
    const auto secondSpace = requestLine.find (' ', firstSpace + 1);
    if (firstSpace == std::string::npos || secondSpace == std::string::npos)
        return false;
    request.method = requestLine.substr (0, firstSpace);
    request.target = requestLine.substr (firstSpace + 1, secondSpace - firstSpace - 1);
    request.path = request.target.substr (0, request.target.find ('?'));

    std::size_t position = lineEnd == std::string::npos ? head.size() : lineEnd + 2;
    while (position < head.size())
    {
        const auto end = head.find ("\r\n", position);
        const auto line = head.substr (position, end == std::string::npos ? std::string::npos : end - position);
        position = end == std::string::npos ? head.size() : end + 2;
        const auto colon = line.find (':');
        if (colon != std::string::npos)
            request.headers[lower (trim (line.substr (0, colon)))] = trim (line.substr (colon + 1));
    }
    return true;
}

std::string reasonFor (int status)
{
    switch (status)
    {
        case 200:
            return "OK";
        case 206:
            return "Partial Content";
        case 302:
            return "Found";
        case 404:
            return "Not Found";
        case 416:
            return "Range Not Satisfiable";
        default:
            return "Status";
    }
}
} // namespace

// An absent header and an empty one both give an empty string.
std::string LoopbackRequest::header (const std::string& name) const
{
    const auto found = headers.find (lower (name));
    return found == headers.end() ? std::string() : found->second;
}

// Loops because sendBytes may take only part of the data. Socket errors become false, which a
// handler can return to end the connection; a size of 0 succeeds without sending.
bool LoopbackServer::Connection::send (const char* bytes, std::size_t size)
{
    try
    {
        std::size_t sent = 0;
        while (sent < size)
        {
            const auto count = mSocket.sendBytes (bytes + sent, static_cast<int> (size - sent));
            if (count <= 0)
                return false;
            sent += static_cast<std::size_t> (count);
        }
        return true;
    }
    catch (const Poco::Exception&)
    {
        return false;
    }
}

// Pauses a response but wakes early when the server stops; true means the full time passed. The
// wait takes mMutex, so the caller must not hold it.
bool LoopbackServer::Connection::waitUnlessStopping (std::chrono::milliseconds time)
{
    std::unique_lock<std::mutex> lock (mServer.mMutex);
    return ! mServer.mStopSignal.wait_for (lock, time, [this]
                                           { return mServer.mStopping.load(); });
}

LoopbackServer::LoopbackServer (const TestCertificateAuthority* authority, std::chrono::seconds lifetime)
    : mSecure (authority != nullptr)
    , mDeadline (std::chrono::steady_clock::now() + lifetime)
{
    // Port 0 lets the system pick a free port, so servers running side by side don't collide; the
    // number is read back from the listener below.
    const Poco::Net::SocketAddress address ("127.0.0.1", 0);
    if (authority != nullptr)
    {
        // With VERIFY_NONE the server asks its clients for no certificate.
        Poco::Net::Context::Ptr context = new Poco::Net::Context (
            Poco::Net::Context::TLS_SERVER_USE, authority->serverKeyFile(), authority->serverCertificateFile(), "",
            Poco::Net::Context::VERIFY_NONE, 9, false, "ALL:!ADH:!LOW:!EXP:!MD5:@STRENGTH");
        mListener = std::make_unique<Poco::Net::SecureServerSocket> (address, 64, context);
    }
    else
    {
        mListener = std::make_unique<Poco::Net::ServerSocket> (address, 64);
    }
    mPort = mListener->address().port();
    // Started last, since acceptLoop uses the listener and the deadline at once.
    mAcceptThread = std::thread ([this]
                                 { acceptLoop(); });
}

LoopbackServer::~LoopbackServer()
{
    stop();
}

std::string LoopbackServer::baseUrl() const
{
    return std::string (mSecure ? "https://" : "http://") + hostAndPort();
}

std::string LoopbackServer::hostAndPort() const
{
    return "127.0.0.1:" + std::to_string (mPort);
}

// Replacing a resource leaves answers under way untouched, as they hold their own pointer to the
// old one, and starts its drop count afresh.
void LoopbackServer::serve (const std::string& path, LoopbackResource resource)
{
    std::lock_guard<std::mutex> lock (mMutex);
    mResources[path] = std::make_shared<const LoopbackResource> (std::move (resource));
    mDropped[path] = 0;
}

void LoopbackServer::serveJson (const std::string& path, const std::string& json)
{
    route (path,
           [json] (const LoopbackRequest&, Connection& connection)
           { return sendResponse (connection, 200, "OK", {{"Content-Type", "application/json"}}, json); });
}

// A handler takes precedence over a resource served at the same path.
void LoopbackServer::route (const std::string& path, Handler handler)
{
    std::lock_guard<std::mutex> lock (mMutex);
    mHandlers[path] = std::move (handler);
}

std::vector<LoopbackRequest> LoopbackServer::requests() const
{
    std::lock_guard<std::mutex> lock (mMutex);
    return mRequests;
}

// Adds Content-Length itself, so the headers passed in should not carry one. The result is true
// when everything was sent, which as a handler's result keeps the connection open.
bool LoopbackServer::sendResponse (Connection& connection, int status, const std::string& reason,
                                   const std::map<std::string, std::string>& headers, const std::string& body)
{
    std::string head = "HTTP/1.1 " + std::to_string (status) + " " + reason + "\r\n";
    for (const auto& [name, value] : headers)
        head += name + ": " + value + "\r\n";
    head += "Content-Length: " + std::to_string (body.size()) + "\r\n\r\n";
    return connection.send (head) && connection.send (body);
}

// A second call finds nothing left to join or close, so the destructor may follow an explicit
// stop. It must not be called from a handler, whose thread would then join itself.
void LoopbackServer::stop()
{
    {
        std::lock_guard<std::mutex> lock (mMutex);
        mStopping = true;
        // Shutting down wakes a thread blocked on the socket, while closing is left to the thread
        // that owns it.
        for (const int descriptor : mOpenDescriptors)
            ::shutdown (descriptor, SHUT_RDWR);
    }
    mStopSignal.notify_all();

    // The accept thread is the one that adds to mThreads, so it must have ended before the list is
    // taken.
    if (mAcceptThread.joinable())
        mAcceptThread.join();

    std::vector<std::thread> threads;
    {
        std::lock_guard<std::mutex> lock (mMutex);
        // Joined outside the lock, because a connection thread needs mMutex to remove its
        // descriptor before it can end.
        threads.swap (mThreads);
    }
    for (auto& thread : threads)
        thread.join();

    if (mListener != nullptr)
    {
        mListener->close();
        mListener.reset();
    }
}

void LoopbackServer::acceptLoop()
{
    while (! mStopping && std::chrono::steady_clock::now() < mDeadline)
    {
        try
        {
            // Waits at most 50 ms, so that a stop or the deadline is noticed without a client.
            if (! mListener->poll (Poco::Timespan (0, 50000), Poco::Net::Socket::SELECT_READ))
                continue;
            auto socket = std::make_unique<Poco::Net::StreamSocket> (mListener->acceptConnection());
            std::lock_guard<std::mutex> lock (mMutex);
            // Skipping here destroys the accepted socket, which closes the connection unanswered.
            if (mStopping || mThreads.size() >= kMaxConnections)
                continue;
            const int index = ++mConnections;
            mThreads.emplace_back ([this, s = std::move (socket), index]() mutable
                                   { serveConnection (std::move (s), index); });
        }
        catch (const Poco::Exception&)
        {
            // A failed accept (or TLS set-up) of one client: keep serving the others.
        }
    }
    // When the deadline ends the loop nobody has called stop yet, so the connections are told
    // here; their threads are still joined by stop.
    mStopping = true;
    mStopSignal.notify_all();
}

void LoopbackServer::serveConnection (std::unique_ptr<Poco::Net::StreamSocket> socket, int index)
{
    const int descriptor = socket->impl()->sockfd();
    {
        std::lock_guard<std::mutex> lock (mMutex);
        // Checked under the same lock as the insertion: stop shuts down only the listed
        // descriptors, and one added after that would be missed.
        if (mStopping)
            return;
        mOpenDescriptors.push_back (descriptor);
    }

    Connection connection (*socket, *this);
    std::string pending;
    try
    {
        socket->setReceiveTimeout (Poco::Timespan (0, static_cast<long> (kPollInterval.count()) * 1000));
        socket->setSendTimeout (Poco::Timespan (10, 0));
        bool keepOpen = true;
        auto idleSince = std::chrono::steady_clock::now();
        while (keepOpen && ! mStopping)
        {
            // Searched before reading, since pending may already hold the next request, received
            // together with the last one.
            const auto headEnd = pending.find ("\r\n\r\n");
            if (headEnd == std::string::npos)
            {
                if (pending.size() > kMaxHeadSize
                    || std::chrono::steady_clock::now() - idleSince > kIdleLimit)
                    break;
                char buffer[4096];
                int count = 0;
                try
                {
                    count = socket->receiveBytes (buffer, sizeof buffer);
                }
                catch (const Poco::TimeoutException&)
                {
                    // No data yet; going round again checks mStopping and the idle limit.
                    continue;
                }
                if (count <= 0)
                    break;
                pending.append (buffer, static_cast<std::size_t> (count));
                continue;
            }

            LoopbackRequest request;
            request.connection = index;
            // The two extra bytes keep the line end of the last header; the erase then drops all
            // four bytes of the separator and leaves what follows for the next round.
            const bool parsed = parseHead (pending.substr (0, headEnd + 2), request);
            pending.erase (0, headEnd + 4);
            if (! parsed)
                break;

            Handler handler;
            {
                std::lock_guard<std::mutex> lock (mMutex);
                // Recorded before the answer goes out, so a test that has its response finds the
                // request in requests().
                mRequests.push_back (request);
                const auto found = mHandlers.find (request.path);
                if (found != mHandlers.end())
                    handler = found->second;
            }

            if (handler)
                keepOpen = handler (request, connection);
            else
                keepOpen = answerResource (request, connection, request.path);
            if (lower (request.header ("Connection")) == "close")
                keepOpen = false;
            idleSince = std::chrono::steady_clock::now();
        }
    }
    catch (const Poco::Exception&)
    {
        // The client went away or failed its handshake.
    }

    {
        // The descriptor leaves the list before the socket closes; otherwise stop could shut down
        // an unrelated socket that had been given the same number.
        std::lock_guard<std::mutex> lock (mMutex);
        mOpenDescriptors.erase (std::remove (mOpenDescriptors.begin(), mOpenDescriptors.end(), descriptor),
                                mOpenDescriptors.end());
    }
    try
    {
        socket->close();
    }
    catch (const Poco::Exception&)
    {
    }
}

// Sends the resource whole, or from the offset a Range header asks for, and returns whether the
// connection may stay open. With a body of 1000 bytes, "bytes=400-" gives status 206, "bytes
// 400-999/1000" and 600 bytes to send; an offset of 1000 or more gives 416.
bool LoopbackServer::answerResource (const LoopbackRequest& request, Connection& connection, const std::string& path)
{
    std::shared_ptr<const LoopbackResource> shared;
    bool drop = false;
    {
        std::lock_guard<std::mutex> lock (mMutex);
        const auto found = mResources.find (path);
        if (found == mResources.end())
            return sendResponse (connection, 404, "Not Found", {}, "not found");
        // This pointer keeps the body alive while it is sent without the lock.
        shared = found->second;
        // A negative dropAfter turns dropping off. With dropTimes at 2, the first two requests for
        // the path are cut short and the third is served whole.
        if (shared->dropAfter >= 0 && mDropped[path] < shared->dropTimes)
        {
            ++mDropped[path];
            drop = true;
        }
    }

    const auto& resource = *shared;
    const auto size = static_cast<std::int64_t> (resource.body.size());
    std::int64_t offset = 0;
    int status = 200;
    std::string head;
    const auto range = request.header ("Range");
    if (resource.honourRange && range.rfind ("bytes=", 0) == 0)
    {
        offset = std::atoll (range.c_str() + 6);
        if (offset >= size)
        {
            head = "HTTP/1.1 416 " + reasonFor (416) + "\r\nContent-Range: bytes */" + std::to_string (size)
                + "\r\nContent-Length: 0\r\n\r\n";
            return connection.send (head);
        }
        status = 206;
        head += "Content-Range: bytes " + std::to_string (offset) + "-" + std::to_string (size - 1) + "/"
            + std::to_string (size) + "\r\n";
    }

    head = "HTTP/1.1 " + std::to_string (status) + " " + reasonFor (status) + "\r\n" + head;
    head += "Content-Type: application/octet-stream\r\n";
    if (! resource.contentDisposition.empty())
        head += "Content-Disposition: " + resource.contentDisposition + "\r\n";

    const auto remaining = size - offset;
    bool keepOpen = true;
    // An announced length wins over chunking. With neither, only closing the connection can mark
    // the end of the body.
    if (resource.announceLength)
        head += "Content-Length: " + std::to_string (remaining) + "\r\n";
    else if (resource.chunked)
        head += "Transfer-Encoding: chunked\r\n";
    else
    {
        head += "Connection: close\r\n";
        keepOpen = false;
    }
    head += "\r\n";
    if (! connection.send (head))
        return false;

    // The head has already announced the full length: with 600 bytes remaining and dropAfter at
    // 100, the client is promised 600 and gets 100.
    auto toSend = remaining;
    if (drop)
        toSend = std::min<std::int64_t> (toSend, resource.dropAfter);

    // Sending in pieces lets a stop take effect between them.
    constexpr std::int64_t kPiece = 256 * 1024;
    for (std::int64_t sent = 0; sent < toSend && ! mStopping;)
    {
        const auto piece = std::min (kPiece, toSend - sent);
        const char* data = resource.body.data() + offset + sent;
        if (resource.chunked && ! resource.announceLength)
        {
            char size16[32];
            // Chunk sizes are hexadecimal: a full piece of 262144 bytes is announced as 40000.
            std::snprintf (size16, sizeof size16, "%llx\r\n", static_cast<unsigned long long> (piece));
            if (! connection.send (size16) || ! connection.send (data, static_cast<std::size_t> (piece))
                || ! connection.send ("\r\n"))
                return false;
        }
        else if (! connection.send (data, static_cast<std::size_t> (piece)))
            return false;
        sent += piece;
    }
    // Closing without the rest, or without the final empty chunk, is what shows the client a
    // broken transfer.
    if (drop)
        return false;
    if (resource.chunked && ! resource.announceLength)
        return connection.send ("0\r\n\r\n");
    return keepOpen;
}

} // namespace TestSupport
} // namespace Quorvel
