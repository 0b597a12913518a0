#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <istream>
#include <map>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>

namespace Poco
{
namespace Net
{
class HTTPClientSession;
}
} // namespace Poco

namespace Quorvel
{
namespace UpdateManager
{
class DirectBodyReader;

/** A new unconnected HTTPS (secure) or HTTP session for host and port, owned
    by the caller. Secure sessions use the process's verified TLS client
    context, prepared on first use. */
std::unique_ptr<Poco::Net::HTTPClientSession> GetClientSession (bool secure, const std::string& host,
                                                                std::uint16_t port);

/** One HTTP or HTTPS GET at a time, its body pulled block by block.

    Keeps the connection for the next request to the same scheme, host and
    port, resumes from a byte offset, learns the complete size and the file
    extension from the answer, and publishes progress through atomics that
    another thread may read while one thread drives the transfer:
    StartingAt (optional), Setup, then Read while HasBytesToRead, then
    GetResult. A body without Content-Length is read to the end of the stream;
    its size and progress are then unknown (GetTotalLenght answers -1). */
class HttpClient
{
public:
    using Headers = std::map<std::string, std::string>;

    /** Outcomes of GetResult. */
    enum Result
    {
        kNothingYet = 0,
        kComplete = 1,
        kError = 3,
        kInterrupted = 4,
        kNoConnection = 5
    };

    static constexpr std::size_t kBlockSize = 8192;

    HttpClient();
    virtual ~HttpClient();

    /** Sets the resume offset of the next Setup; 0 asks for the whole resource. */
    HttpClient& StartingAt (std::int64_t offset);

    /** Sends the GET and reads the answer's head. A URL the URI parser
        rejects throws its error; every network failure ends in result 5. */
    void Setup (const std::string& url, const Headers& headers);

    bool HasSetupSucceeded() const { return mSucceeded; }

    /** Whether Read should be called again; settles the result when not. */
    bool HasBytesToRead();

    /** Copies one block of at most 8192 body bytes to out; the count copied. */
    std::int64_t Read (std::ostream& out);

    double GetProgress() const { return mProgress.load(); }

    /** Resume offset plus the announced length: the complete size; -1 when
        the answer announced no length. */
    std::int64_t GetTotalLenght() const;

    std::int64_t GetPosition() const { return mPosition.load(); }

    /** Where the open answer's body starts in the resource: the resume offset,
        or 0 when the server answered a range request with the whole resource. */
    std::int64_t GetStartingAt() const { return mStartingAt.load(); }
    int GetResult() const { return mResult; }
    std::string GetFileExtension() const { return mFileExtension; }

    /** Connection and receive time-outs of every later connection (60 s each
        unless set); a peer that stops sending ends the transfer after the
        receive time-out, unless Interrupt ends it first. */
    void SetTimeouts (std::chrono::milliseconds connect, std::chrono::milliseconds receive);

    /** Ends the transfer now, from any thread: the open connection is shut
        down, so a Setup or Read waiting on a silent server returns at once,
        and every later Setup fails as a lost connection (result 5) and every
        open answer as an interrupted one (result 4) until ClearInterruption.
        Only the making of a connection (connect, TLS handshake) still runs
        to its own time-out first. */
    void Interrupt();

    /** Lets requests through again after Interrupt. Only while no other
        thread uses the client. */
    void ClearInterruption();

    bool IsInterrupted() const { return mInterrupted.load(); }

    /** Why the last Setup or transfer failed, for the user (the network
        library's text, or the HTTP status and its reason); empty when it did
        not fail. */
    std::string GetErrorText() const { return mErrorText; }

    /** The HTTP status of the last answer; 0 when none came. */
    int GetStatus() const { return mStatus; }

    /** url with any password removed from its user information (the user
        name stays), for log lines. */
    static std::string WithoutPassword (const std::string& url);

    /** The extension, dot included, of a path's last segment; empty when it
        has none. */
    static std::string ExtensionOfPath (const std::string& path);

    /** The extension named by a Content-Disposition value's "filename=" piece;
        empty when there is none. */
    static std::string ExtensionOfDisposition (const std::string& value);

protected:
    /** Drops the connection and any open answer. */
    void ResetSession();

    /** Records why the request failed (GetErrorText). */
    void SetErrorText (std::string text) { mErrorText = std::move (text); }

private:
    void closeResponse();
    bool bodyAtEnd() const;
    void updateProgress();

    void failConnection (const std::string& url, const std::string& reason);

    /** Lets Interrupt reach the session's current connection. */
    void watchConnection();
    void unwatchConnection();

    std::unique_ptr<Poco::Net::HTTPClientSession> mSession;
    bool mSessionSecure = false;
    std::istream* mBody = nullptr;
    DirectBodyReader* mDirect = nullptr; // the session, for bodies of announced length
    bool mBodyEnded = false;
    bool mBodyFailed = false;
    std::array<char, kBlockSize> mBuffer{};
    std::int64_t mBytesRead = 0;
    std::int64_t mAnnouncedBody = -1; // the answer's own Content-Length
    bool mReusable = false; // the answer keeps the connection open after its body
    std::atomic<double> mProgress{0.0};
    std::atomic<std::int64_t> mPosition{0};
    int mResult = kNothingYet;
    bool mSucceeded = false;
    std::atomic<std::int64_t> mContentLength{0};
    std::atomic<std::int64_t> mStartingAt{0};
    std::string mFileExtension;
    std::chrono::milliseconds mConnectTimeout{60000};
    std::chrono::milliseconds mReceiveTimeout{60000};
    std::string mErrorText;
    int mStatus = 0;

    // Interrupt runs on another thread than the transfer. It shuts down a
    // duplicate of the connection's descriptor, owned here, so that the number
    // it acts on can never be one the library closed and the process reused.
    std::atomic<bool> mInterrupted{false};
    std::mutex mWatchMutex;
    int mWatchedSocket = -1;

    HttpClient (const HttpClient&) = delete;
    HttpClient& operator= (const HttpClient&) = delete;
};

} // namespace UpdateManager
} // namespace Quorvel
