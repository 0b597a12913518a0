/*
 * Checks which HTTPS servers the client accepts, using loopback servers whose certificates come
 * from a trusted or a foreign test authority. The certificate list and the TLS client context
 * belong to the whole process, so a test that replaces them affects the ones after it. The order
 * therefore matters: set the certificates, install the context, then connect.
 */
#include "tls/Certificates.h"
#include "tls/MyEmptyPassphraseHandler.h"
#include "tls/SSLContextInitializer.h"
#include "web/HttpResourceClient.h"

#include "UpdateTestSupport.h"

#include "TestSupport/ScopedEnvironment.h"

#include <Poco/Net/SSLManager.h>

#include <gtest/gtest.h>

#include <filesystem>

using namespace Quorvel;
using namespace Quorvel::UpdateManager;
using namespace Quorvel::UpdateManager::Testing;
using Quorvel::TestSupport::LogCapture;
using Quorvel::TestSupport::LoopbackServer;
using Quorvel::TestSupport::ScopedEnvironment;
using Quorvel::TestSupport::TemporaryFolder;
using Quorvel::TestSupport::TestCertificateAuthority;

namespace
{
// is_empty() throws if the folder does not exist, so a wrong path fails the test and cannot pass
// as empty.
bool folderIsEmpty (const std::string& folder)
{
    return std::filesystem::is_empty (folder);
}
} // namespace

TEST (TlsTest, ServerOfTheTrustedAuthorityIsReachedOverHttps)
{
    TrustTestAuthority();
    LoopbackServer server (&TestCertificateAuthority::trusted());
    server.serveJson ("/api/x", R"({"secure":"yes"})");

    HttpResourceClient client;
    boost::property_tree::ptree tree;
    ASSERT_TRUE (client.Get (server.baseUrl() + "/api/x", tree, {}));
    EXPECT_EQ (tree.get<std::string> ("secure"), "yes");

    // A host setting without scheme is fetched over HTTPS.
    ASSERT_TRUE (client.Get (server.hostAndPort() + "/api/x", tree, {}));
    // Two requests show that the address without a scheme reached this same server.
    EXPECT_EQ (server.requests().size(), 2u);
}

TEST (TlsTest, CertificateOfAnotherAuthorityIsRefusedWithOneLogLine)
{
    TrustTestAuthority();
    LoopbackServer server (&TestCertificateAuthority::other());
    server.serveJson ("/api/x", "{}");

    LogCapture capture;
    HttpResourceClient client;
    boost::property_tree::ptree tree;
    EXPECT_FALSE (client.Get (server.baseUrl() + "/api/x", tree, {}));
    EXPECT_EQ (client.GetResult(), HttpClient::kNoConnection);
    // The refusal must be logged once, not again at each stage of the failing connection.
    EXPECT_EQ (capture.Count ("Server certificate rejected"), 1u);
    EXPECT_TRUE (capture.Contains ("web", "error", "Loopback Test Authority other"));
    EXPECT_TRUE (capture.Contains ("web", "error", "Error connecting to " + server.baseUrl()));
    // The connection ends during the handshake, before any request is sent, so the server has seen
    // none.
    EXPECT_TRUE (server.requests().empty());
}

TEST (TlsTest, CertificatesAreLoadedFromMemoryWithoutAnyFile)
{
    const auto& authority = TestCertificateAuthority::trusted(); // made before the temporary folder moves
    TemporaryFolder temporary;
    TemporaryFolder home;
    // With TMPDIR and HOME both pointing at empty folders, a certificate written to either place
    // would show up.
    ScopedEnvironment tmp ("TMPDIR", temporary.path());
    ScopedEnvironment homeVariable ("HOME", home.path());

    Certificates::SetCertificates ({authority.authorityPem()});
    Poco::Quorvel::SSLContextInitializer setup;
    ASSERT_TRUE (Poco::Quorvel::SSLContextInitializer::InstallClientContext());
    EXPECT_TRUE (folderIsEmpty (temporary.path()));
    EXPECT_TRUE (folderIsEmpty (home.path()));

    LoopbackServer server (&authority);
    server.serveJson ("/x", "{}");
    HttpResourceClient client;
    boost::property_tree::ptree tree;
    EXPECT_TRUE (client.Get (server.baseUrl() + "/x", tree, {}));
    // Checked again after the fetch, in case a file is only written at the first connection.
    EXPECT_TRUE (folderIsEmpty (temporary.path()));
}

TEST (TlsTest, UnreadableCertificateEntryKeepsThePreviousContext)
{
    TrustTestAuthority();
    // The PEM frame is intact but its content cannot be decoded, so building the new context
    // fails.
    Certificates::SetCertificates ({"-----BEGIN CERTIFICATE-----\nnot base64\n-----END CERTIFICATE-----\n"});
    LogCapture capture;
    EXPECT_FALSE (Poco::Quorvel::SSLContextInitializer::InstallClientContext());
    EXPECT_TRUE (capture.Contains ("init", "error", "Could not create the TLS client context: "));

    LoopbackServer server (&TestCertificateAuthority::trusted());
    server.serveJson ("/x", "{}");
    HttpResourceClient client;
    boost::property_tree::ptree tree;
    // The fetch still works because the failed install left the earlier context in place.
    EXPECT_TRUE (client.Get (server.baseUrl() + "/x", tree, {}));
    // Restores the readable certificate list for the tests that follow in this process.
    TrustTestAuthority();
}

TEST (TlsTest, SetupRunsOncePerProcess)
{
    // Turned on so that the missing message below means no second setup, not a silenced log.
    LogCapture::EnableCategory ("init", eLogDebug);
    {
        // Does the setup if no earlier test has. The capture starts only after it, so it sees just
        // the second and third objects.
        Poco::Quorvel::SSLContextInitializer first;
    }
    LogCapture capture;
    Poco::Quorvel::SSLContextInitializer second;
    Poco::Quorvel::SSLContextInitializer third;
    EXPECT_FALSE (capture.Contains ("Preparing the TLS client context"));
    EXPECT_TRUE (Poco::Net::SSLManager::instance().privateKeyFactoryMgr().hasFactory ("MyEmptyPassphraseHandler"));
    // Guards against a default context that would accept any certificate.
    EXPECT_TRUE (Poco::Net::SSLManager::instance().defaultClientContext()->verificationMode()
                 != Poco::Net::Context::VERIFY_NONE);
}

TEST (TlsTest, PassphraseRequestGetsTheEmptyText)
{
    Poco::Quorvel::MyEmptyPassphraseHandler handler (false);
    // Filled beforehand to show that the handler overwrites the text and does not merely leave it
    // alone.
    std::string passphrase = "previous";
    handler.onPrivateKeyRequested (nullptr, passphrase);
    EXPECT_EQ (passphrase, "");
}
