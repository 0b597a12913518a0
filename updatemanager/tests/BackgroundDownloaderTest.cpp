/*
 * Runs BackgroundDownloader against loopback servers and checks final state, file content,
 * requests sent and log lines. The fixture supplies a temporary folder, a plain HTTP server and a
 * patterned body; a test typically publishes a resource or a scripted route, builds its data with
 * order and drives it with runToEnd. The cases cover resuming, verification, refused URLs and
 * output paths, stalled or endless servers, and stops from the test's thread. A last test checks
 * the size and checksum helpers on their own.
 */
#include "download/BackgroundDownloader.h"
#include "download/Check.h"

#include "UpdateTestSupport.h"
#include "TestSupport/WaitUntil.h"

#include <Poco/DigestEngine.h>
#include <Poco/MD5Engine.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

using namespace Quorvel;
using namespace Quorvel::UpdateManager;
using namespace Quorvel::UpdateManager::Testing;
using Quorvel::TestSupport::LogCapture;
using Quorvel::TestSupport::LoopbackRequest;
using Quorvel::TestSupport::LoopbackResource;
using Quorvel::TestSupport::LoopbackServer;
using Quorvel::TestSupport::TemporaryFolder;
using Quorvel::TestSupport::TestCertificateAuthority;
using namespace std::chrono_literals;

namespace
{
std::string md5 (const std::string& bytes)
{
    Poco::MD5Engine engine;
    engine.update (bytes);
    // digestToHex writes lower-case digits, the form the verification tests expect to match.
    return Poco::DigestEngine::digestToHex (engine.digest());
}

std::string upper (std::string text)
{
    // toupper is undefined for negative values, which a plain char may hold, hence the cast to
    // unsigned char.
    for (auto& c : text)
        c = static_cast<char> (std::toupper (static_cast<unsigned char> (c)));
    return text;
}

/** Runs one download to its end and answers the final state. */
int runToEnd (BackgroundDownloader& downloader, const BackgroundDownloader::Data& data)
{
    // The transfer runs in the background, so the state is final only once HasStopped answers
    // true.
    downloader.StartDownload (data);
    TestSupport::waitUntil ([&]
                            { return downloader.HasStopped(); });
    return downloader.GetState();
}

class BackgroundDownloaderTest : public ::testing::Test
{
protected:
    // The size is that of mBody whatever the path serves, and the file is always "Installer.pkg".
    // Tests that need another URL or output path overwrite the field afterwards.
    BackgroundDownloader::Data order (const std::string& path, const std::string& checksum,
                                      std::int64_t start = 0) const
    {
        BackgroundDownloader::Data data;
        data.url = mServer.baseUrl() + path;
        data.file = mFolder.file ("Installer.pkg");
        data.checksum = checksum;
        data.size = static_cast<std::int64_t> (mBody.size());
        data.startingPosition = start;
        return data;
    }

    std::string fileBytes() const { return mFolder.read ("Installer.pkg"); }

    TemporaryFolder mFolder;
    LoopbackServer mServer;
    // 100000 is no multiple of the 8192-byte block, so a full transfer also covers a short last
    // block of 1696 bytes.
    const std::string mBody = PatternBytes (100000);
};
} // namespace

// The server cuts the first answer after 40000 of 100000 bytes. The second run starts from the
// size found on disk and must fetch only the rest, yet the checksum has to match the whole file.
TEST_F (BackgroundDownloaderTest, DownloadInterruptedByTheServerResumesAndIsVerified)
{
    LoopbackResource resource;
    resource.body = mBody;
    resource.dropAfter = 40000;
    resource.dropTimes = 1;
    // The name holds two dots; only the text from the last one may come back as the extension.
    resource.contentDisposition = "attachment; filename=\"Installer_2.0.pkg\"";
    mServer.serve ("/files/Installer.pkg", resource);

    BackgroundDownloader downloader;
    const int first = runToEnd (downloader, order ("/files/Installer.pkg", md5 (mBody)));
    EXPECT_EQ (first, BackgroundDownloader::kInterrupted);
    const auto partial = static_cast<std::int64_t> (Check::ComputeSize (mFolder.file ("Installer.pkg")));
    // Asserted rather than expected: the second order and the Range header checked below both
    // build on this number.
    ASSERT_EQ (partial, 40000);

    EXPECT_EQ (runToEnd (downloader, order ("/files/Installer.pkg", md5 (mBody), partial)), BackgroundDownloader::kVerified);
    EXPECT_TRUE (fileBytes() == mBody);
    EXPECT_EQ (downloader.GetChecksum(), md5 (mBody));
    EXPECT_EQ (downloader.GetExtension(), ".pkg");
    // Full progress after a resume shows that the total includes the offset: 100000 / (40000 +
    // 60000).
    EXPECT_DOUBLE_EQ (downloader.GetProgress(), 1.0);
    const auto requests = mServer.requests();
    ASSERT_EQ (requests.size(), 2u);
    // A download from offset 0 must not send a Range header at all.
    EXPECT_EQ (requests[0].header ("Range"), "");
    EXPECT_EQ (requests[1].header ("Range"), "bytes=40000-");
}

TEST_F (BackgroundDownloaderTest, VerificationDecidesByAnnouncedSizeAndChecksum)
{
    // The same bytes are served with and without an announced length, so the cases differ only in
    // what the verification has to go on.
    for (bool chunked : {false, true})
    {
        LoopbackResource resource;
        resource.body = mBody;
        resource.announceLength = ! chunked;
        resource.chunked = chunked;
        mServer.serve (chunked ? "/chunked" : "/plain", resource);
    }

    const struct
    {
        // An empty log means that no message is checked. A length or a matching checksum is enough
        // for success, having neither is an error, and a checksum that is given must match
        // exactly, letter case included.
        const char* label;
        const char* path;
        std::string checksum;
        int state;
        const char* log;
    } cases[] = {
        {"matching checksum", "/plain", md5 (mBody), BackgroundDownloader::kVerified, ""},
        {"upper-case checksum", "/plain", upper (md5 (mBody)), BackgroundDownloader::kError, "Bad checksum for "},
        {"wrong checksum", "/plain", md5 ("other"), BackgroundDownloader::kError, "Bad checksum for "},
        {"size only", "/plain", "", BackgroundDownloader::kVerified, "No expected checksum for "},
        {"no size, checksum", "/chunked", md5 (mBody), BackgroundDownloader::kVerified, "Invalid expected size for "},
        {"neither size nor checksum", "/chunked", "", BackgroundDownloader::kError, "Can't verify download."},
    };
    for (const auto& c : cases)
    {
        // A fresh capture per case keeps a message of an earlier case from satisfying this one.
        LogCapture capture;
        // The previous case leaves a complete file behind, which would make the content check
        // below pass without a download.
        std::filesystem::remove (mFolder.file ("Installer.pkg"));
        BackgroundDownloader downloader;
        EXPECT_EQ (runToEnd (downloader, order (c.path, c.checksum)), c.state) << c.label;
        // Holds for the failing cases too: a failed verification leaves the downloaded bytes in
        // place.
        EXPECT_TRUE (fileBytes() == mBody) << c.label;
        if (*c.log != '\0')
        {
            EXPECT_TRUE (capture.Contains ("download", "", c.log)) << c.label << "\n"
                                                                   << capture.GetText();
        }
    }
}

// The file already holds all 1000 bytes, so "bytes=1000-" asks for something past the last byte,
// number 999. The answer has to be taken as completion and not as a failure.
TEST_F (BackgroundDownloaderTest, CompleteFileAnsweredWith416IsVerifiedWithoutReading)
{
    LoopbackResource resource;
    resource.body = mBody.substr (0, 1000);
    mServer.serve ("/done.pkg", resource);
    mFolder.write ("Installer.pkg", resource.body);

    BackgroundDownloader downloader;
    // The size in the order is still 100000 although the resource has 1000 bytes; the outcome must
    // be kVerified all the same.
    EXPECT_EQ (runToEnd (downloader, order ("/done.pkg", md5 (resource.body), 1000)), BackgroundDownloader::kVerified);
    EXPECT_TRUE (fileBytes() == resource.body);
    // One request shows that the file was not fetched again after the refused range.
    ASSERT_EQ (mServer.requests().size(), 1u);
    EXPECT_EQ (mServer.requests()[0].header ("Range"), "bytes=1000-");
}

TEST_F (BackgroundDownloaderTest, PartialFileOfAnotherSizeStartsOver)
{
    LoopbackResource resource;
    resource.body = mBody;
    mServer.serve ("/f.pkg", resource);
    // The file holds 1200 bytes while the order below claims 1000. Resuming would mix foreign
    // bytes into the result, so the download has to begin again without a Range header.
    mFolder.write ("Installer.pkg", std::string (1200, 'z'));

    BackgroundDownloader downloader;
    EXPECT_EQ (runToEnd (downloader, order ("/f.pkg", md5 (mBody), 1000)), BackgroundDownloader::kVerified);
    EXPECT_TRUE (fileBytes() == mBody);
    EXPECT_EQ (mServer.requests()[0].header ("Range"), "");
}

TEST_F (BackgroundDownloaderTest, ServerIgnoringTheRangeReplacesThePartialFile)
{
    LoopbackResource resource;
    resource.body = mBody;
    // The server answers the range request with the whole body, which starts at byte 0. Appending
    // it to the 30000 bytes on disk would give 130000.
    resource.honourRange = false;
    mServer.serve ("/norange.pkg", resource);

    // Run with a checksum and without one, so that replacing the partial file does not depend on a
    // checksum being there.
    for (const std::string& checksum : {md5 (mBody), std::string()})
    {
        // Written anew in each pass, since the pass before leaves the complete file.
        mFolder.write ("Installer.pkg", mBody.substr (0, 30000));
        BackgroundDownloader downloader;
        EXPECT_EQ (runToEnd (downloader, order ("/norange.pkg", checksum, 30000)), BackgroundDownloader::kVerified);
        EXPECT_TRUE (fileBytes() == mBody);
        EXPECT_EQ (mServer.requests().back().header ("Range"), "bytes=30000-");
    }
}

// Each URL has to fail before a request is made or a file is created. The last one never closes
// the bracket of its IPv6 host, so it fails as a malformed URL and not as an unsupported scheme.
TEST_F (BackgroundDownloaderTest, UnsupportedSchemesAndBadUrlsEndInError)
{
    const struct
    {
        std::string url;
        const char* log;
    } cases[] = {
        {"ftp://127.0.0.1/file.pkg", "Unsupported scheme for ftp://127.0.0.1/file.pkg"},
        {"FTP://u:pw@127.0.0.1/file.pkg", "Unsupported scheme for FTP://u@127.0.0.1/file.pkg"},
        {"file:///etc/hostname", "Unsupported scheme for file:///etc/hostname"},
        // Without "//" the host reads as a scheme.
        {"127.0.0.1:" + std::to_string (mServer.port()) + "/f.pkg", "Unsupported scheme for 127.0.0.1:"},
        {"http://[::1/f.pkg", "Error while downloading http://[::1/f.pkg"},
    };
    for (const auto& c : cases)
    {
        LogCapture capture;
        BackgroundDownloader downloader;
        auto data = order ("/f.pkg", "");
        data.url = c.url;
        EXPECT_EQ (runToEnd (downloader, data), BackgroundDownloader::kError) << c.url;
        EXPECT_TRUE (capture.Contains ("download", "error", c.log)) << c.url << "\n"
                                                                    << capture.GetText();
        // The second URL carries a password; no captured line may repeat it, whatever its level or
        // category.
        EXPECT_FALSE (capture.Contains ("pw@")) << c.url;
        EXPECT_FALSE (std::filesystem::exists (mFolder.file ("Installer.pkg"))) << c.url;
    }
    // One of the URLs names this server's own port, so an empty list shows that it was not
    // contacted.
    EXPECT_TRUE (mServer.requests().empty());
}

TEST_F (BackgroundDownloaderTest, OutputPathsOutsideAFileAreRefusedAndNothingIsTouched)
{
    // The resource is valid and served, so a failure can only come from the output path.
    LoopbackResource resource;
    resource.body = mBody;
    mServer.serve ("/f.pkg", resource);
    // Two witnesses: one inside the folder named as output, and one beside it, where "keep/.."
    // leads.
    mFolder.write ("keep/inside.txt", "keep me");
    mFolder.write ("sibling.txt", "keep me too");

    // An empty path, an existing folder in several spellings, and the parent reached through "..":
    // none of them names a file to write.
    for (const std::string& path : {std::string(), mFolder.file ("keep"), mFolder.file ("keep/"),
                                    mFolder.file ("keep/."), mFolder.file ("keep/.."), mFolder.path()})
    {
        LogCapture capture;
        BackgroundDownloader downloader;
        auto data = order ("/f.pkg", md5 (mBody));
        data.file = path;
        EXPECT_EQ (runToEnd (downloader, data), BackgroundDownloader::kError) << path;
        EXPECT_TRUE (capture.Contains ("download", "error", "Refused download output path")) << path;
    }
    EXPECT_EQ (mFolder.read ("keep/inside.txt"), "keep me");
    EXPECT_EQ (mFolder.read ("sibling.txt"), "keep me too");
    // The path has to be refused before the network is used.
    EXPECT_TRUE (mServer.requests().empty());
}

TEST_F (BackgroundDownloaderTest, ConnectionFailureIsAPause)
{
    BackgroundDownloader downloader;
    auto data = order ("/f.pkg", "");
    {
        // The server lives only for this block. Its URL was real, but nothing listens there when
        // the download starts. The result is kInterrupted and not kError, so that the download can
        // be taken up again.
        LoopbackServer gone;
        data.url = gone.baseUrl() + "/f.pkg";
    }
    EXPECT_EQ (runToEnd (downloader, data), BackgroundDownloader::kInterrupted);
}

TEST_F (BackgroundDownloaderTest, StopEndsTheTransferAfterOneBlock)
{
    mServer.route ("/slow.pkg", [] (const LoopbackRequest&, LoopbackServer::Connection& connection)
                   {
        // Announces 10000000 bytes but sends at most 1000 blocks of 8192, that is 8192000, one
        // every 20 ms. The transfer can therefore not complete before the stop.
        connection.send ("HTTP/1.1 200 OK\r\nContent-Length: 10000000\r\n\r\n");
        const std::string block (8192, 's');
        for (int i = 0; i < 1000 && connection.send (block); ++i)
            if (! connection.waitUnlessStopping (20ms))
                break;
        return false; });

    BackgroundDownloader downloader;
    downloader.StartDownload (order ("/slow.pkg", ""));
    // HasStopped is part of the condition so that a download which fails early ends the wait too.
    EXPECT_TRUE (TestSupport::waitUntil ([&]
                                         { return downloader.GetProgress() > 0.0 || downloader.HasStopped(); }));
    downloader.StopDownload (true);
    // Read straight after the stop: StopDownload (true) has to return only when the state is
    // final.
    EXPECT_EQ (downloader.GetState(), BackgroundDownloader::kInterrupted);
    EXPECT_LT (Check::ComputeSize (mFolder.file ("Installer.pkg")), 10000000u);
    EXPECT_GT (Check::ComputeSize (mFolder.file ("Installer.pkg")), 0u);
}

TEST_F (BackgroundDownloaderTest, EndlessOrStalledBodiesEndInBoundedTime)
{
    mServer.route ("/stall.pkg", [] (const LoopbackRequest&, LoopbackServer::Connection& connection)
                   {
        // Five bytes of the announced 100000 arrive, then silence for up to 30 s. The client's
        // receive time-out has to end this, and the missing bytes make it an interruption.
        connection.send ("HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\nhello");
        connection.waitUnlessStopping (30s);
        return false; });
    mServer.route ("/endless.pkg", [] (const LoopbackRequest&, LoopbackServer::Connection& connection)
                   {
        // With no length and no chunks, only closing would end this body, and the server keeps
        // sending until the client hangs up. The downloader has to give up by itself.
        connection.send ("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n");
        const std::string block (64 * 1024, 'e');
        while (connection.send (block))
        {
        }
        return false; });

    const struct
    {
        const char* path;
        int state;
    } cases[] = {{"/stall.pkg", BackgroundDownloader::kInterrupted}, {"/endless.pkg", BackgroundDownloader::kError}};
    for (const auto& c : cases)
    {
        const auto start = std::chrono::steady_clock::now();
        BackgroundDownloader downloader;
        // Set before the start, because the client passes time-outs to its session when it sets up
        // a request.
        downloader.GetClient().SetTimeouts (1s, 1s);
        EXPECT_EQ (runToEnd (downloader, order (c.path, "")), c.state) << c.path;
        // 10 s lies well below the 30 s for which the stalled route waits, so passing means that
        // the client ended the transfer.
        EXPECT_LT (std::chrono::steady_clock::now() - start, 10s) << c.path;
        // An endless body may overrun the expected 100000 bytes by one block at most, which makes
        // 108192.
        EXPECT_LE (Check::ComputeSize (mFolder.file ("Installer.pkg")), mBody.size() + HttpClient::kBlockSize);
    }
}

TEST_F (BackgroundDownloaderTest, StopEndsATransferStalledByTheServerAtOnce)
{
    // The server sends the head and, when asked, one block of the body, then
    // nothing more for far longer than the test may take; the client keeps its
    // production time-outs (60 s).
    const std::string block = mBody.substr (0, HttpClient::kBlockSize);
    // With true, the client gets head and block and then waits inside Read; with false nothing is
    // sent, so it waits for the head inside Setup. The block fills one Read exactly and therefore
    // reaches the file at once; a shorter one would stay in the client's buffer while Read waits
    // for more.
    const auto stall = [block] (bool sendBlock)
    {
        return [block, sendBlock] (const LoopbackRequest&, LoopbackServer::Connection& connection)
        {
            if (sendBlock)
                connection.send ("HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n" + block);
            connection.waitUnlessStopping (120s);
            return false;
        };
    };
    // The client verifies its server, so the test authority has to be trusted before the secure
    // cases connect.
    TrustTestAuthority();
    LoopbackServer secure (&TestCertificateAuthority::trusted());
    // Both servers get the same routes, so a stop is also tried while the client waits inside a
    // TLS read.
    for (auto* server : {&mServer, &secure})
    {
        server->route ("/body.pkg", stall (true));
        server->route ("/head.pkg", stall (false));
    }

    const struct
    {
        LoopbackServer& server;
        const char* path;
        std::size_t kept;
    } cases[] = {
        {mServer, "/body.pkg", block.size()},
        {mServer, "/head.pkg", 0},
        {secure, "/body.pkg", block.size()},
        {secure, "/head.pkg", 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.server.baseUrl() + c.path);
        std::filesystem::remove (mFolder.file ("Installer.pkg"));
        // The servers live through several cases, so a new request is recognised by the growing
        // count and not by a count of one.
        const auto requestsBefore = c.server.requests().size();
        BackgroundDownloader downloader;
        auto data = order (c.path, md5 (mBody));
        data.url = c.server.baseUrl() + c.path;
        downloader.StartDownload (data);

        // Until the client holds what the server will ever send.
        const auto deadline = std::chrono::steady_clock::now() + 30s;
        // The head case never makes progress; there the arrival of the request is the only sign
        // that the client is waiting.
        while ((c.kept > 0 ? downloader.GetProgress() <= 0.0 : c.server.requests().size() == requestsBefore)
               && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for (2ms);
        // A download that has already ended would make the timing below meaningless.
        ASSERT_FALSE (downloader.HasStopped());

        const auto before = std::chrono::steady_clock::now();
        downloader.StopDownload (true);
        // Far below the client's 60 s receive time-out and the server's 120 s wait, so only the
        // stop itself can explain such a quick return.
        EXPECT_LT (std::chrono::steady_clock::now() - before, 5s);
        EXPECT_EQ (downloader.GetState(), BackgroundDownloader::kInterrupted);
        // Kept for a resume: exactly the bytes that came.
        EXPECT_TRUE (fileBytes() == block.substr (0, c.kept));
    }
}

TEST_F (BackgroundDownloaderTest, UrlWithoutSchemeIsFetchedOverHttps)
{
    TrustTestAuthority();
    LoopbackServer secure (&TestCertificateAuthority::trusted());
    LoopbackResource resource;
    resource.body = mBody;
    secure.serve ("/s.pkg", resource);

    BackgroundDownloader downloader;
    auto data = order ("/s.pkg", md5 (mBody));
    // Replaces the plain server's URL that order filled in. A URL starting with "//" names a host
    // but no scheme, and "https:" has to be put in front.
    data.url = "//" + secure.hostAndPort() + "/s.pkg";
    EXPECT_EQ (downloader.CreatePath (data), "https://" + secure.hostAndPort() + "/s.pkg");
    // This server speaks only TLS, so success shows that the completed URL was really used.
    EXPECT_EQ (runToEnd (downloader, data), BackgroundDownloader::kVerified);
    EXPECT_TRUE (fileBytes() == mBody);
}

TEST (CheckTest, SizeAndChecksumOfMissingAndEmptyFiles)
{
    TemporaryFolder folder;
    folder.write ("empty", "");
    folder.write ("abc", "abc");
    // A missing and an empty file both have size 0. The checksum tells them apart: empty text for
    // the missing one, a full digest for the empty one.
    EXPECT_EQ (Check::ComputeSize (folder.file ("missing")), 0u);
    EXPECT_EQ (Check::ComputeChecksum (folder.file ("missing")), "");
    EXPECT_EQ (Check::ComputeChecksum (folder.file ("empty")), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ (Check::ComputeChecksum (folder.file ("abc")), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ (Check::ComputeSize (folder.file ("abc")), 3u);
}
