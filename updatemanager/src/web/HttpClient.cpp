/*
 * Drives one HTTP GET at a time over a Poco session and settles how it ended. Setup completes the
 * URL, keeps or replaces the session, sends the request and reads the head; HasBytesToRead then
 * decides between a further Read and a final result, and Read copies one block to the caller's
 * stream. A null mBody means that no answer is open, while mContentLength, mBytesRead and
 * mStartingAt tell how far the open one has come. Interrupt may run on another thread and reaches
 * the transfer through mInterrupted and a duplicated descriptor guarded by mWatchMutex.
 */
#include "web/HttpClient.h"

#include "TextReading.h"
#include "tls/SSLContextInitializer.h"

#include "CLog.h"

#include <Poco/Exception.h>
#include <Poco/Net/HTTPBasicCredentials.h>
#include <Poco/Net/HTTPClientSession.h>
#include <Poco/Net/HTTPRequest.h>
#include <Poco/Net/HTTPResponse.h>
#include <Poco/Net/HTTPSClientSession.h>
#include <Poco/Net/SSLManager.h>
#include <Poco/Net/SocketImpl.h>
#include <Poco/String.h>
#include <Poco/URI.h>

#include <sstream>
#include <vector>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace Quorvel
{
namespace UpdateManager
{
namespace
{
constexpr const char* kCategory = "web";

bool isAccepted (int status)
{
    // 206 answers a range request. A 302 counts as success too, and its own body is then read like
    // the others: nothing here follows its Location. 416 is absent because Setup judges it
    // separately.
    return status == 200 || status == 201 || status == 202 || status == 206 || status == 302;
}

/** The request target: percent-encoded path and query, ";" and "," escaped
    too, so that the id lists of the resources request travel as %3B. */
std::string requestTarget (const Poco::URI& uri)
{
    std::string target = uri.getPathAndQuery();
    if (target.empty())
        return "/";
    std::string escaped;
    escaped.reserve (target.size());
    for (char c : target)
    {
        // "/r?ids=1;2,3" leaves as "/r?ids=1%3B2%2C3".
        if (c == ';')
            escaped += "%3B";
        else if (c == ',')
            escaped += "%2C";
        else
            escaped += c;
    }
    return escaped;
}

} // namespace

/** Reads body bytes straight from a session: the library's body streams pull
    4 KiB per system call and copy once more, which halves the throughput of
    a large download. Used for bodies of announced length only; chunked and
    close-delimited bodies go through the library's streams. */
class DirectBodyReader
{
public:
    virtual ~DirectBodyReader() = default;

    /** Bytes from the session's buffer, else from the socket; 0 at the end
        of the connection. Throws the library's network errors. */
    virtual int readBody (char* buffer, std::streamsize length) = 0;
};

namespace
{
// Poco keeps the session's read protected, so a subclass has to hand it out. Setup finds this
// interface with a dynamic_cast on the session; a session without it is read through Poco's
// stream.
class PlainSession : public Poco::Net::HTTPClientSession
    , public DirectBodyReader
{
public:
    using Poco::Net::HTTPClientSession::HTTPClientSession;
    int readBody (char* buffer, std::streamsize length) override { return read (buffer, length); }
};

class SecureSession : public Poco::Net::HTTPSClientSession
    , public DirectBodyReader
{
public:
    using Poco::Net::HTTPSClientSession::HTTPSClientSession;
    int readBody (char* buffer, std::streamsize length) override { return read (buffer, length); }
};
} // namespace

std::unique_ptr<Poco::Net::HTTPClientSession> GetClientSession (bool secure, const std::string& host,
                                                                std::uint16_t port)
{
    if (! secure)
        return std::make_unique<PlainSession> (host, port);

    // Every secure session verifies its server with our context, never with a
    // library default built from configuration files.
    static Poco::Quorvel::SSLContextInitializer tlsSetup;
    // The static above is initialised once, and before defaultClientContext is asked for; threads
    // arriving meanwhile wait for it. Plain sessions never reach it.
    return std::make_unique<SecureSession> (host, port, Poco::Net::SSLManager::instance().defaultClientContext());
}

// The first session names no host. It keeps mSession non-null until a Setup that names one
// replaces it.
HttpClient::HttpClient()
    : mSession (std::make_unique<Poco::Net::HTTPClientSession>())
{
}

// mBody points into the session, so it is dropped before its owner. The duplicated descriptor is
// unknown to the session and has to be closed here.
HttpClient::~HttpClient()
{
    mBody = nullptr;
    unwatchConnection();
    mSession.reset();
}

// Setup does not clear the offset afterwards, so a client reused for another resource has to set
// it again. Only a 200 answer to a range request puts it back to 0.
HttpClient& HttpClient::StartingAt (std::int64_t offset)
{
    mStartingAt = offset;
    return *this;
}

// The values are only stored: Setup hands them to the session, so an answer already open keeps its
// former time-outs.
void HttpClient::SetTimeouts (std::chrono::milliseconds connect, std::chrono::milliseconds receive)
{
    mConnectTimeout = connect;
    mReceiveTimeout = receive;
}

void HttpClient::Interrupt()
{
    // The flag goes up before the lock is taken. Either the descriptor is already registered and
    // is shut down below, or watchConnection registers it later and sees the flag. In the reverse
    // order a connection made in between would escape both.
    mInterrupted = true;
    std::lock_guard<std::mutex> lock (mWatchMutex);
    if (mWatchedSocket >= 0)
        ::shutdown (mWatchedSocket, SHUT_RDWR);
}

// The exchange makes the reset depend on an earlier Interrupt; without one, a connection fit for
// reuse survives this call.
void HttpClient::ClearInterruption()
{
    // A connection that was shut down cannot carry the next request.
    if (mInterrupted.exchange (false))
        ResetSession();
}

// Called for each request once it is sent, because sendRequest may have opened a new connection. A
// duplicate left from the previous request is closed first, or descriptors would leak.
void HttpClient::watchConnection()
{
    const auto socket = mSession->socket().impl()->sockfd();
    std::lock_guard<std::mutex> lock (mWatchMutex);
    if (mWatchedSocket >= 0)
        ::close (mWatchedSocket);
    // The duplicate shares the connection with the session's own descriptor, so shutting it down
    // wakes a blocked read while the session still closes its own number. If fcntl fails, -1 reads
    // as nothing watched, and Interrupt then works through the flag alone.
    mWatchedSocket = socket == POCO_INVALID_SOCKET ? -1 : ::fcntl (socket, F_DUPFD_CLOEXEC, 0);
    // An Interrupt that came while the connection was being made found
    // nothing to shut down: it is done here.
    if (mInterrupted && mWatchedSocket >= 0)
        ::shutdown (mWatchedSocket, SHUT_RDWR);
}

void HttpClient::unwatchConnection()
{
    std::lock_guard<std::mutex> lock (mWatchMutex);
    if (mWatchedSocket >= 0)
        ::close (mWatchedSocket);
    mWatchedSocket = -1;
}

// Content-Length covers only what is still to come: a resume at 40000 announced with 60000 gives
// 100000. An unknown length must stay -1 and not have the offset added.
std::int64_t HttpClient::GetTotalLenght() const
{
    const auto length = mContentLength.load();
    return length < 0 ? -1 : mStartingAt.load() + length;
}

// Whichever way this fails, mBody is null on return, so the reading methods find nothing open. The
// URL is parsed outside the try block; errors after that point end in failConnection.
void HttpClient::Setup (const std::string& url, const Headers& headers)
{
    mResult = kNothingYet;
    mProgress = 0.0;
    mBytesRead = 0;
    mErrorText.clear();
    mStatus = 0;

    // An answer left unread (a stopped transfer) must never be taken for the
    // head of the next one.
    if (mBody != nullptr)
        ResetSession();

    bool secure = true;
    std::string fullUrl = url;
    if (StartsWithNoCase (url, "http://"))
        secure = false;
    else if (! StartsWithNoCase (url, "https://"))
        fullUrl = "https://" + url;

    const Poco::URI uri (fullUrl); // a malformed URL goes to the caller

    logger().buildLog (kCategory, eLogDebug, "Request URI: ", WithoutPassword (uri.toString()));

    mFileExtension = ExtensionOfPath (uri.getPath());
    mSucceeded = false;

    // A stop that came between two requests fails this one before the network is touched.
    if (mInterrupted)
    {
        ResetSession();
        mErrorText = "the transfer was stopped";
        mResult = kNoConnection;
        return;
    }

    try
    {
        const auto port = uri.getPort() != 0 ? uri.getPort() : static_cast<std::uint16_t> (secure ? 443 : 80);
        if (mSession == nullptr || mSessionSecure != secure || mSession->getHost() != uri.getHost()
            || mSession->getPort() != port)
        {
            // Both pointers lead into the old session, which the assignment below destroys.
            mBody = nullptr;
            mDirect = nullptr;
            unwatchConnection();
            mSession = GetClientSession (secure, uri.getHost(), port);
            mSessionSecure = secure;
            mSession->setKeepAlive (true);
        }
        // Poco's Timespan counts microseconds, so the default 60000 ms becomes 60000000. The
        // receive value also limits sending.
        const Poco::Timespan connect (std::chrono::duration_cast<std::chrono::microseconds> (mConnectTimeout).count());
        const Poco::Timespan receive (std::chrono::duration_cast<std::chrono::microseconds> (mReceiveTimeout).count());
        mSession->setTimeout (connect, receive, receive);

        Poco::Net::HTTPRequest request (Poco::Net::HTTPRequest::HTTP_GET, requestTarget (uri),
                                        Poco::Net::HTTPMessage::HTTP_1_1);
        request.setKeepAlive (true);

        if (! uri.getUserInfo().empty())
        {
            // The first colon splits: "u:a:b" is user "u" with password "a:b", and "u" alone has
            // an empty password. Only the user name is logged.
            const auto& userInfo = uri.getUserInfo();
            const auto colon = userInfo.find (':');
            const auto user = userInfo.substr (0, colon);
            const auto password = colon == std::string::npos ? std::string() : userInfo.substr (colon + 1);
            logger().buildLog (kCategory, eLogDebug, "Authenticate with ", user);
            Poco::Net::HTTPBasicCredentials (user, password).authenticate (request);
        }

        // set replaces a header of the same name, so a caller's Authorization wins over the URL's
        // credentials, while the Range set below wins over a caller's.
        for (const auto& [name, value] : headers)
            request.set (name, value);

        if (mStartingAt > 0)
            request.set ("Range", "bytes=" + std::to_string (mStartingAt.load()) + "-");

        mSession->sendRequest (request);
        // The descriptor exists only once sendRequest has connected, and receiveResponse is where
        // a silent server blocks. The watch has to start between the two for Interrupt to end that
        // wait.
        watchConnection();
        Poco::Net::HTTPResponse response;
        std::istream& body = mSession->receiveResponse (response);

        if (body.fail())
        {
            ResetSession();
            mErrorText = "no answer";
            mResult = kNoConnection;
            return;
        }
        // The stream belongs to the session; this is only a view of it, to be dropped whenever the
        // session is reset or replaced.
        mBody = &body;
        mBodyEnded = false;
        mBodyFailed = false;

        if (logger().isLevelActive (kCategory, eLogDebug))
        {
            std::ostringstream head;
            response.write (head);
            logger().buildLog (kCategory, eLogDebug, "Response Header: ", head.str());
        }

        mAnnouncedBody = response.hasContentLength() ? response.getContentLength64() : -1;
        // A body with neither length nor chunks ends by closing the connection, which leaves
        // nothing to reuse.
        mReusable = response.getKeepAlive() && (mAnnouncedBody >= 0 || response.getChunkedTransferEncoding());
        // Raw reads would mix chunk sizes into the data, so chunked bodies stay with the stream,
        // which strips them.
        mDirect = mAnnouncedBody >= 0 && ! response.getChunkedTransferEncoding()
            ? dynamic_cast<DirectBodyReader*> (mSession.get())
            : nullptr;
        mContentLength = mAnnouncedBody;

        const int status = static_cast<int> (response.getStatus());
        mStatus = status;
        mSucceeded = isAccepted (status);

        // A server that ignores the range sends the whole resource: its body
        // starts at byte 0, whatever was asked.
        if (status == Poco::Net::HTTPResponse::HTTP_OK && mStartingAt > 0)
            mStartingAt = 0;

        if (status == Poco::Net::HTTPResponse::HTTP_REQUESTED_RANGE_NOT_SATISFIABLE)
        {
            const auto& range = response.get ("Content-Range");
            const auto slash = range.rfind ('/');
            if (slash != std::string::npos)
            {
                std::int64_t complete = 0;
                if (ReadDecimal (range.substr (slash + 1), 18, complete))
                {
                    mContentLength = complete - mStartingAt;
                    mSucceeded = mContentLength == 0;
                }
                else
                {
                    logger().buildLog (kCategory, eLogError, "Bad response header: Content-Range: ", range);
                    mErrorText = "bad Content-Range " + range;
                    mResult = kError;
                }
            }
            // Nothing of this answer's body is wanted.
            ResetSession();
        }
        else if (! mSucceeded)
        {
            mErrorText = "HTTP " + std::to_string (status) + " " + response.getReason();
            ResetSession();
        }

        if (response.has ("Content-Disposition"))
        {
            // The server's file name outranks the URL's path, but only when it has an extension;
            // otherwise the one taken from the path stays.
            const auto extension = ExtensionOfDisposition (response.get ("Content-Disposition"));
            if (! extension.empty())
                mFileExtension = extension;
        }

        updateProgress();
    }
    catch (const Poco::Exception& error)
    {
        // Poco's what() gives only the kind of error; displayText adds the message, which is why
        // this handler precedes the general one.
        failConnection (url, error.displayText());
    }
    catch (const std::exception& error)
    {
        failConnection (url, error.what());
    }
}

// A connection shut down by Interrupt surfaces as an ordinary network error, so the flag tells a
// wanted stop from a real failure. Both end in kNoConnection; only the text and the log level
// differ.
void HttpClient::failConnection (const std::string& url, const std::string& reason)
{
    if (mInterrupted)
    {
        logger().buildLog (kCategory, eLogInfo, "Request for ", WithoutPassword (url), " stopped");
        mErrorText = "the transfer was stopped";
    }
    else
    {
        logger().buildLog (kCategory, eLogError, "Error connecting to ", WithoutPassword (url), ": ", reason);
        mErrorText = reason;
    }
    mSucceeded = false;
    ResetSession();
    mResult = kNoConnection;
}

// Settles the result when it answers false on an open answer. With 100000 bytes announced and the
// connection closed after 40000, cutShort holds, the completion test is skipped and the result is
// kInterrupted. Without an announced length, the end of the stream counts as completion.
bool HttpClient::HasBytesToRead()
{
    if (mBody == nullptr)
    {
        // A 416 answer for a complete file has nothing to read and is complete.
        if (mSucceeded && mResult == kNothingYet && mContentLength == 0)
            mResult = kComplete;
        return false;
    }

    if (mInterrupted)
    {
        ResetSession();
        mErrorText = "the transfer was stopped";
        mResult = kInterrupted;
        return false;
    }

    const auto length = mContentLength.load();
    // A connection closed before the announced length is an interruption to
    // resume from, not the end of the resource.
    const bool cutShort = length >= 0 && mBytesRead < length && bodyAtEnd();
    if (! cutShort && (bodyAtEnd() || (length >= 0 && mBytesRead >= length)))
    {
        mResult = kComplete;
        closeResponse();
        return false;
    }
    if (! cutShort && (mDirect != nullptr ? ! mBodyFailed : mBody->good()))
        return true;

    ResetSession();
    const auto total = GetTotalLenght();
    // mPosition is a place in the whole output, so it is compared with the complete size and not
    // with the rest announced. Short of that size, or with the size unknown, a later resume can go
    // on.
    mResult = (total < 0 || mPosition < total) ? kInterrupted : kError;
    mErrorText = mResult == kInterrupted ? "the connection was lost during the answer" : "the transfer failed";
    return false;
}

// A return of 0 does not say why nothing came; HasBytesToRead has to be asked for that.
std::int64_t HttpClient::Read (std::ostream& out)
{
    if (mBody == nullptr)
        return 0;

    auto wanted = static_cast<std::streamsize> (mBuffer.size());
    const auto length = mContentLength.load();
    // Never asks beyond the announced end, where a kept connection would make the read wait for
    // bytes that are not coming. A body of 100000 bytes takes 12 full blocks and a last one of
    // 1696.
    if (length >= 0)
        wanted = static_cast<std::streamsize> (std::min<std::int64_t> (wanted, length - mBytesRead));
    if (wanted <= 0)
        return 0;

    std::int64_t count = 0;
    if (mDirect != nullptr)
    {
        try
        {
            // Several reads fill the block, as the stream's read would.
            while (count < wanted)
            {
                const int got = mDirect->readBody (mBuffer.data() + count, wanted - count);
                if (got <= 0)
                {
                    mBodyEnded = true;
                    break;
                }
                count += got;
            }
        }
        catch (const Poco::Exception&)
        {
            // Bytes received before the error are still written below, so a resume need not fetch
            // them again.
            mBodyFailed = true;
        }
    }
    else
    {
        mBody->read (mBuffer.data(), wanted);
        count = static_cast<std::int64_t> (mBody->gcount());
    }
    if (count > 0)
    {
        out.write (mBuffer.data(), static_cast<std::streamsize> (count));
        // The position is the output stream's own: a stream standing at 40000 reports 48192 after
        // one full block.
        mPosition = out.fail() ? -1 : static_cast<std::int64_t> (out.tellp());
        mBytesRead += count;
        updateProgress();
    }
    // Only the connection is dropped. mBody, mDirect and the failure flag stay, because
    // HasBytesToRead needs them to settle the result; ResetSession would clear the pointers and
    // leave the result at kNothingYet.
    if (mDirect != nullptr ? mBodyFailed : mBody->bad())
    {
        unwatchConnection();
        mSession->reset();
    }
    return count;
}

// 40000 of 100000 gives 0.4. An unknown or zero size gives 0.0, which also avoids the division by
// zero.
void HttpClient::updateProgress()
{
    const auto total = GetTotalLenght();
    mProgress = total > 0 ? static_cast<double> (mPosition.load()) / static_cast<double> (total) : 0.0;
}

void HttpClient::closeResponse()
{
    // Only a body read exactly to its framed end leaves the connection ready
    // for the next request; anything else (a stop, a body ended by closing
    // the connection) must not be mistaken for the start of the next answer.
    const bool atFramedEnd = mAnnouncedBody >= 0 ? mBytesRead == mAnnouncedBody : (mBody != nullptr && bodyAtEnd());
    if (! mReusable || ! atFramedEnd)
        ResetSession();
    // A null mBody tells the next Setup that this connection holds no unread answer and may be
    // used as it is.
    mBody = nullptr;
}

// Without a direct reader this dereferences mBody, so callers make sure that an answer is open.
bool HttpClient::bodyAtEnd() const
{
    return mDirect != nullptr ? mBodyEnded : mBody->eof();
}

// The session object stays with its host and port, so the next Setup can reconnect it. Lengths,
// counters and the result are left alone: HasBytesToRead still judges the transfer by them after
// this call.
void HttpClient::ResetSession()
{
    mBody = nullptr;
    mDirect = nullptr;
    unwatchConnection();
    if (mSession != nullptr)
        mSession->reset();
}

std::string HttpClient::WithoutPassword (const std::string& url)
{
    std::size_t start = 0;
    const auto scheme = url.find ("://");
    if (scheme != std::string::npos)
        start = scheme + 3;
    else if (url.compare (0, 2, "//") == 0)
        start = 2;
    // The authority ends at the first "/", "?" or "#", so an "@" further on in a path or query is
    // not taken for the end of user information.
    const auto end = url.find_first_of ("/?#", start);
    const auto authority = url.substr (start, end == std::string::npos ? std::string::npos : end - start);
    const auto at = authority.rfind ('@');
    if (at == std::string::npos)
        return url;
    const auto colon = authority.find (':');
    if (colon == std::string::npos || colon > at)
        return url;
    return url.substr (0, start + colon) + url.substr (start + at);
}

// Only the last segment counts: "/v2.0/setup" has no extension, and "/f/a.tar.gz" has ".gz".
std::string HttpClient::ExtensionOfPath (const std::string& path)
{
    const auto slash = path.rfind ('/');
    const auto segment = slash == std::string::npos ? path : path.substr (slash + 1);
    const auto dot = segment.rfind ('.');
    return dot == std::string::npos ? std::string() : segment.substr (dot);
}

std::string HttpClient::ExtensionOfDisposition (const std::string& value)
{
    // Starting with one empty piece keeps back() valid, and a separator opens a new piece only
    // after a non-empty one, so "; " splits once.
    std::vector<std::string> pieces (1);
    for (char c : value)
    {
        if (c == ';' || c == ' ')
        {
            if (! pieces.back().empty())
                pieces.emplace_back();
        }
        else
            pieces.back() += c;
    }
    for (const auto& piece : pieces)
    {
        // The prefix has to start the piece, so "filename*=" does not match. The first match
        // decides, even when its name has no extension.
        if (piece.rfind ("filename=", 0) != 0)
            continue;
        // 9 is the length of "filename=". From "attachment; filename=\"Installer_2.0.pkg\"" the
        // quotes are stripped and the last dot gives ".pkg".
        auto name = piece.substr (9);
        while (! name.empty() && name.front() == '"')
            name.erase (0, 1);
        while (! name.empty() && name.back() == '"')
            name.pop_back();
        const auto dot = name.rfind ('.');
        return dot == std::string::npos ? std::string() : name.substr (dot);
    }
    return {};
}

} // namespace UpdateManager
} // namespace Quorvel
