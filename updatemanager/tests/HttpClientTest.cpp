#include "web/HttpClient.h"
#include "web/HttpResourceClient.h"

#include "UpdateTestSupport.h"

#include <Poco/Base64Encoder.h>

#include <gtest/gtest.h>

#include <sstream>

using namespace Quorvel;
using namespace Quorvel::UpdateManager;
using namespace Quorvel::UpdateManager::Testing;
using Quorvel::TestSupport::LogCapture;
using Quorvel::TestSupport::LoopbackRequest;
using Quorvel::TestSupport::LoopbackResource;
using Quorvel::TestSupport::LoopbackServer;

namespace
{
/** Reads a whole body the way the downloader does. */
std::string readAll (HttpClient& client)
{
    std::ostringstream out;
    while (client.HasBytesToRead())
        client.Read (out);
    return out.str();
}

std::string base64 (const std::string& text)
{
    std::ostringstream out;
    Poco::Base64Encoder encoder (out);
    encoder << text;
    encoder.close();
    return out.str();
}

/** A port on which nothing listens any more. */
std::uint16_t closedPort()
{
    LoopbackServer server;
    const auto port = server.port();
    server.stop();
    return port;
}
} // namespace

TEST (HttpClientTest, RangeRequestGivesTheCompleteSize)
{
    LoopbackServer server;
    LoopbackResource resource;
    resource.body = PatternBytes (1500);
    server.serve ("/file.dmg", resource);

    HttpClient client;
    client.StartingAt (1000).Setup (server.baseUrl() + "/file.dmg", {});
    ASSERT_TRUE (client.HasSetupSucceeded());
    EXPECT_EQ (client.GetTotalLenght(), 1500);
    EXPECT_EQ (readAll (client), resource.body.substr (1000));
    EXPECT_EQ (client.GetResult(), HttpClient::kComplete);
    EXPECT_EQ (client.GetFileExtension(), ".dmg");
    ASSERT_EQ (server.requests().size(), 1u);
    EXPECT_EQ (server.requests()[0].header ("Range"), "bytes=1000-");
}

TEST (HttpClientTest, NotSatisfiableRangeCountsAsCompleteOnlyAtTheEnd)
{
    LoopbackServer server;
    server.route ("/bad", [] (const LoopbackRequest&, LoopbackServer::Connection& connection)
                  { return LoopbackServer::sendResponse (connection, 416, "Range Not Satisfiable",
                                                         {{"Content-Range", "bytes */*"}}, ""); });
    LoopbackResource resource;
    resource.body = PatternBytes (1000);
    server.serve ("/file", resource);

    const struct
    {
        std::int64_t offset;
        const char* path;
        bool succeeded;
        int result;
    } cases[] = {{1000, "/file", true, HttpClient::kComplete},
                 {900, "/file", true, HttpClient::kComplete}, // an ordinary 206 of the last 100 bytes
                 {1200, "/file", false, HttpClient::kNothingYet},
                 {1000, "/bad", false, HttpClient::kError}};
    for (const auto& c : cases)
    {
        LogCapture capture;
        HttpClient client;
        client.StartingAt (c.offset).Setup (server.baseUrl() + c.path, {});
        EXPECT_EQ (client.HasSetupSucceeded(), c.succeeded) << c.offset << c.path;
        readAll (client);
        EXPECT_EQ (client.GetResult(), c.result) << c.offset << c.path;
        EXPECT_EQ (capture.Contains ("web", "error", "Bad response header: Content-Range: bytes */*"),
                   c.result == HttpClient::kError);
    }
}

TEST (HttpClientTest, NotSatisfiableRangeBelowTheEndIsRefused)
{
    LoopbackServer server;
    server.route ("/f", [] (const LoopbackRequest&, LoopbackServer::Connection& connection)
                  { return LoopbackServer::sendResponse (connection, 416, "Range Not Satisfiable",
                                                         {{"Content-Range", "bytes */1000"}}, ""); });
    HttpClient client;
    client.StartingAt (900).Setup (server.baseUrl() + "/f", {});
    EXPECT_FALSE (client.HasSetupSucceeded());
    EXPECT_EQ (client.GetResult(), HttpClient::kNothingYet);
}

TEST (HttpClientTest, ExtensionComesFromThePathOrTheDisposition)
{
    EXPECT_EQ (HttpClient::ExtensionOfPath ("/a/b/File.dmg"), ".dmg");
    EXPECT_EQ (HttpClient::ExtensionOfPath ("/a.b/File"), "");
    EXPECT_EQ (HttpClient::ExtensionOfPath ("/a/"), "");
    EXPECT_EQ (HttpClient::ExtensionOfPath (""), "");

    const struct
    {
        const char* value;
        const char* extension;
    } cases[] = {
        {"attachment; filename=\"Setup_1.2.pkg\"", ".pkg"},
        {"attachment;filename=Setup.zip", ".zip"},
        {"attachment; filename=\"NoDot\"", ""},
        {"attachment; filename=\"My Setup.pkg\"", ""}, // cut at the blank: "My" has no dot
        {"attachment; filename=\"a.b c.pkg\"", ".b"},
        {"inline", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ (HttpClient::ExtensionOfDisposition (c.value), c.extension) << c.value;

    LoopbackServer server;
    LoopbackResource resource;
    resource.body = "x";
    resource.contentDisposition = "attachment; filename=\"Setup_1.2.pkg\"";
    server.serve ("/download/", resource);
    server.serve ("/download/latest.dmg", resource);
    resource.contentDisposition = "attachment; filename=\"NoDot\"";
    server.serve ("/other.zip", resource);

    HttpClient client;
    client.Setup (server.baseUrl() + "/download/", {});
    EXPECT_EQ (client.GetFileExtension(), ".pkg");
    readAll (client);
    client.Setup (server.baseUrl() + "/download/latest.dmg", {});
    EXPECT_EQ (client.GetFileExtension(), ".pkg");
    readAll (client);
    client.Setup (server.baseUrl() + "/other.zip", {});
    EXPECT_EQ (client.GetFileExtension(), ".zip");
}

TEST (HttpClientTest, ConnectionIsKeptForTheSameSchemeHostAndPort)
{
    LoopbackServer first;
    LoopbackServer second;
    for (auto* server : {&first, &second})
        server->serveJson ("/a", "{}");

    HttpClient client;
    for (int i = 0; i < 3; ++i)
    {
        client.Setup (first.baseUrl() + "/a", {});
        EXPECT_EQ (readAll (client), "{}");
    }
    EXPECT_EQ (first.connectionCount(), 1);

    client.Setup (second.baseUrl() + "/a", {});
    readAll (client);
    client.Setup (first.baseUrl() + "/a", {});
    readAll (client);
    EXPECT_EQ (second.connectionCount(), 1);
    EXPECT_EQ (first.connectionCount(), 2);
}

TEST (HttpClientTest, StoppedTransferNeverLeaksIntoTheNextAnswer)
{
    LoopbackServer server;
    LoopbackResource big;
    big.body = PatternBytes (200000);
    server.serve ("/big", big);
    server.serveJson ("/small", "{\"a\":1}");

    HttpClient client;
    client.Setup (server.baseUrl() + "/big", {});
    ASSERT_TRUE (client.HasBytesToRead());
    std::ostringstream ignored;
    client.Read (ignored); // then give up, as a stopped download does

    client.Setup (server.baseUrl() + "/small", {});
    ASSERT_TRUE (client.HasSetupSucceeded());
    EXPECT_EQ (readAll (client), "{\"a\":1}");
}

TEST (HttpClientTest, UserInformationBecomesBasicCredentialsAndNoPasswordIsLogged)
{
    LogCapture::EnableCategory ("web", eLogDebug);
    LoopbackServer server;
    server.serveJson ("/private", "{}");

    LogCapture capture;
    HttpClient client;
    client.Setup ("http://alice:s3cr3t@" + server.hostAndPort() + "/private", {});
    ASSERT_TRUE (client.HasSetupSucceeded());
    readAll (client);
    ASSERT_EQ (server.requests().size(), 1u);
    EXPECT_EQ (server.requests()[0].header ("Authorization"), "Basic " + base64 ("alice:s3cr3t"));

    client.Setup ("http://alice:s3cr3t@127.0.0.1:" + std::to_string (closedPort()) + "/private", {});
    EXPECT_EQ (client.GetResult(), HttpClient::kNoConnection);

    EXPECT_TRUE (capture.Contains ("web", "debug", "Authenticate with alice"));
    EXPECT_TRUE (capture.Contains ("web", "debug", "Request URI: http://alice@127.0.0.1:"));
    EXPECT_TRUE (capture.Contains ("web", "error", "Error connecting to http://alice@127.0.0.1:"));
    EXPECT_FALSE (capture.Contains ("s3cr3t"));
}

TEST (HttpClientTest, PasswordIsCutFromEveryUrlForm)
{
    const struct
    {
        const char* url;
        const char* logged;
    } cases[] = {
        {"https://u:p@h/x", "https://u@h/x"},
        {"u:p@h:8080/x?q=a:b@c", "u@h:8080/x?q=a:b@c"},
        {"//u:p:q@h", "//u@h"},
        {"https://u@h/x", "https://u@h/x"},
        {"https://h:443/a@b", "https://h:443/a@b"},
        {"h/x", "h/x"},
    };
    for (const auto& c : cases)
        EXPECT_EQ (HttpClient::WithoutPassword (c.url), c.logged) << c.url;
}

TEST (HttpClientTest, TargetEscapesSemicolonsAndCommasOnce)
{
    LoopbackServer server;
    HttpClient client;
    client.Setup (server.baseUrl() + "/api/resources/soft/ID1;ID2,X/mac/a%20b", {});
    ASSERT_EQ (server.requests().size(), 1u);
    EXPECT_EQ (server.requests()[0].target, "/api/resources/soft/ID1%3BID2%2CX/mac/a%20b");
    EXPECT_FALSE (client.HasSetupSucceeded()); // 404
    EXPECT_EQ (client.GetResult(), HttpClient::kNothingYet);
}

TEST (HttpClientTest, BodiesWithoutLengthAreReadToTheEnd)
{
    LoopbackServer server;
    const auto body = PatternBytes (100000);
    for (bool chunked : {true, false})
    {
        LoopbackResource resource;
        resource.body = body;
        resource.announceLength = false;
        resource.chunked = chunked;
        server.serve (chunked ? "/chunked" : "/close", resource);
    }
    server.route ("/moved", [] (const LoopbackRequest&, LoopbackServer::Connection& connection)
                  { return LoopbackServer::sendResponse (connection, 302, "Found", {{"Location", "/elsewhere"}}, "moved body"); });

    for (const char* path : {"/chunked", "/close"})
    {
        HttpClient client;
        client.Setup (server.baseUrl() + path, {});
        ASSERT_TRUE (client.HasSetupSucceeded()) << path;
        EXPECT_EQ (client.GetTotalLenght(), -1) << path;
        EXPECT_EQ (client.GetProgress(), 0.0) << path;
        EXPECT_EQ (readAll (client), body) << path;
        EXPECT_EQ (client.GetResult(), HttpClient::kComplete) << path;
    }

    HttpClient client;
    client.Setup (server.baseUrl() + "/moved", {});
    ASSERT_TRUE (client.HasSetupSucceeded());
    EXPECT_EQ (readAll (client), "moved body");
    EXPECT_EQ (server.requests().back().path, "/moved"); // not followed
}

TEST (HttpClientTest, MalformedOrEndlessAnswersEndWithAnErrorInBoundedTime)
{
    using namespace std::chrono_literals;
    LoopbackServer server;
    server.route ("/status", [] (const LoopbackRequest&, LoopbackServer::Connection& connection)
                  {
        connection.send ("HTTP/9 what is this\r\n\r\n");
        return false; });
    server.route ("/garbage", [] (const LoopbackRequest&, LoopbackServer::Connection& connection)
                  {
        connection.send (std::string (100000, 'x'));
        return false; });
    server.route ("/huge-header", [] (const LoopbackRequest&, LoopbackServer::Connection& connection)
                  {
        connection.send ("HTTP/1.1 200 OK\r\nX-Big: " + std::string (70 * 1024, 'a') + "\r\nContent-Length: 2\r\n\r\nok");
        return false; });
    server.route ("/many-headers", [] (const LoopbackRequest&, LoopbackServer::Connection& connection)
                  {
        std::string head = "HTTP/1.1 200 OK\r\n";
        for (int i = 0; i < 2000; ++i)
            head += "X-H" + std::to_string (i) + ": " + std::string (40, 'b') + "\r\n";
        connection.send (head + "Content-Length: 2\r\n\r\nok");
        return false; });
    server.route ("/silent", [] (const LoopbackRequest&, LoopbackServer::Connection& connection)
                  {
        connection.waitUnlessStopping (30s);
        return false; });
    const auto stall = [] (const char* framing)
    {
        return [framing] (const LoopbackRequest&, LoopbackServer::Connection& connection)
        {
            connection.send (std::string ("HTTP/1.1 200 OK\r\n") + framing + "\r\n\r\n");
            connection.send (std::string (framing).find ("chunked") != std::string::npos ? "5\r\nhello\r\n" : "hello");
            connection.waitUnlessStopping (30s);
            return false;
        };
    };
    server.route ("/stall-length", stall ("Content-Length: 1000"));
    server.route ("/stall-chunked", stall ("Transfer-Encoding: chunked"));

    const struct
    {
        const char* path;
        int result;
    } cases[] = {{"/status", HttpClient::kNoConnection}, {"/garbage", HttpClient::kNoConnection}, {"/huge-header", HttpClient::kNoConnection}, {"/many-headers", HttpClient::kNoConnection}, {"/silent", HttpClient::kNoConnection}, {"/stall-length", HttpClient::kInterrupted}, {"/stall-chunked", HttpClient::kInterrupted}};
    for (const auto& c : cases)
    {
        const auto start = std::chrono::steady_clock::now();
        HttpClient client;
        client.SetTimeouts (1s, 1s);
        client.Setup (server.baseUrl() + c.path, {});
        readAll (client);
        EXPECT_EQ (client.GetResult(), c.result) << c.path;
        EXPECT_LT (std::chrono::steady_clock::now() - start, 5s) << c.path;
    }
}

TEST (HttpResourceClientTest, JsonAnswersAndTheirFailures)
{
    using namespace std::chrono_literals;
    LoopbackServer server;
    server.serveJson ("/ok", R"({"resources":[{"product_sku":"A"}]})");
    server.serveJson ("/broken", R"({"resources":[)");
    server.serveJson ("/deep", std::string (100000, '[') + std::string (100000, ']'));
    LoopbackResource chunked;
    chunked.body = R"({"chunked":true})";
    chunked.announceLength = false;
    chunked.chunked = true;
    server.serve ("/chunked", chunked);
    server.route ("/endless", [] (const LoopbackRequest&, LoopbackServer::Connection& connection)
                  {
        connection.send ("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n[");
        const std::string block (64 * 1024, ' ');
        while (connection.send (block))
        {
        }
        return false; });

    LogCapture capture;
    HttpResourceClient client;
    boost::property_tree::ptree tree;
    ASSERT_TRUE (client.Get (server.baseUrl() + "/ok", tree, {}));
    EXPECT_EQ (tree.get_child ("resources").front().second.get<std::string> ("product_sku"), "A");
    ASSERT_TRUE (client.Get (server.baseUrl() + "/chunked", tree, {}));
    EXPECT_EQ (tree.get<std::string> ("chunked"), "true");

    EXPECT_FALSE (client.Get (server.baseUrl() + "/broken", tree, {}));
    EXPECT_TRUE (capture.Contains ("web", "error", "Invalid json format Response: "));
    EXPECT_FALSE (client.Get (server.baseUrl() + "/deep", tree, {}));
    EXPECT_FALSE (client.Get (server.baseUrl() + "/missing", tree, {}));
    EXPECT_NE (client.GetResult(), HttpClient::kNoConnection);

    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE (client.Get (server.baseUrl() + "/endless", tree, {}));
    EXPECT_TRUE (capture.Contains ("web", "error", "Response too large"));
    EXPECT_LT (std::chrono::steady_clock::now() - start, 20s);

    EXPECT_FALSE (client.Get ("http://127.0.0.1:" + std::to_string (closedPort()) + "/ok", tree, {}));
    EXPECT_EQ (client.GetResult(), HttpClient::kNoConnection);
    EXPECT_THROW (client.Get ("http://[::1/bad", tree, {}), Poco::Exception);
}
