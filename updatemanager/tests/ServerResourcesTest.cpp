/*
 * Sends ServerResources::Query to a loopback server and checks both the requests it makes and what
 * it stores from the answers. The fixture owns the products, and finder() gives Query pointers
 * into that map, so the results are read back from mProducts. Query's return value says whether
 * the server could be reached, not whether each answer was usable. The last two tests cover hosts
 * that cannot be reached.
 */
#include "resources/ServerResources.h"

#include "UpdateTestSupport.h"

#include <gtest/gtest.h>

#include <map>

using namespace Quorvel;
using namespace Quorvel::UpdateManager;
using namespace Quorvel::UpdateManager::Testing;
using Quorvel::TestSupport::LogCapture;
using Quorvel::TestSupport::LoopbackServer;
using Quorvel::TestSupport::TestCertificateAuthority;

namespace
{
class ServerResourcesTest : public ::testing::Test
{
protected:
    // The products begin with a local version of "1.0" and no latest version, so a non-empty
    // latestVersion later must come from the server.
    ServerResourcesTest()
    {
        for (const auto& key : {ProductKey ("ID1", "soft"), ProductKey ("ID2", "soft"), ProductKey ("F1", "firmware"),
                                ProductKey ("M1", "manual")})
            mProducts.emplace (key, ProductDescription (key, "Local " + key.id, "1.0"));
    }

    // Query writes through the returned pointer. The map's elements do not move, so the pointer
    // stays good, but the function holds this and must not outlive the fixture. A null result
    // marks an id as unknown, as for "ghost".
    ServerResources::FindProduct finder()
    {
        return [this] (const ProductKey& key) -> ProductDescription*
        {
            const auto found = mProducts.find (key);
            return found == mProducts.end() ? nullptr : &found->second;
        };
    }

    std::map<ProductKey, ProductDescription> mProducts;
};

// One element per rule: the first matches by product_id since "X1" is unknown, the second by
// product_sku since "777" is unknown, "ghost" matches nothing, the fourth has two empty ids, and
// the last has no permalink and is refused.
const char* const kSoftAnswer = R"({"resources": [
    {"product_id": "ID1", "product_sku": "X1", "permalink": "https://h/ID1.pkg", "version": "2.0", "resources_site_link": "s"},
    {"product_id": "777", "product_sku": "ID2", "permalink": "https://h/ID2.pkg", "version": "3.0", "resources_site_link": "s"},
    {"product_sku": "ghost", "permalink": "p", "version": "1", "resources_site_link": "s"},
    {"product_sku": "", "product_id": ""},
    {"product_id": "ID1", "product_sku": "ID1", "version": "9.9", "resources_site_link": "s"}
]})";
} // namespace

TEST_F (ServerResourcesTest, TypesAreQueriedInAscendingOrderAndAnswersStoredByTheRules)
{
    // Needed before the query: hostAndPort() carries no scheme, so the client uses HTTPS and must
    // trust the server's certificate.
    TrustTestAuthority();
    LoopbackServer server (&TestCertificateAuthority::trusted());
    // The ids of one type share a request, joined by a semicolon that is escaped as %3B.
    server.serveJson ("/api/resources/soft/ID1%3BID2/mac/latest", kSoftAnswer);
    server.serveJson ("/api/resources/firmware/F1/mac/latest",
                      R"({"resources":[{"product_sku":"F1","permalink":"https://h/f.bin","version":"1.1","resources_site_link":"s"}]})");
    // Cut off in the middle, so M1 gets a reply that cannot be parsed.
    server.serveJson ("/api/resources/manual/M1/mac/latest", R"({"resources": [)");

    LogCapture capture;
    HttpResourceClient client;
    // Listed as soft, manual, firmware on purpose: the requests must arrive as firmware, manual,
    // soft.
    const ServerResources::Groups groups{{"soft", {"ID1", "ID2"}}, {"manual", {"M1"}}, {"firmware", {"F1"}}};
    // True although M1's answer is unusable, because the server did reply; soft, which comes after
    // manual, is still queried.
    EXPECT_TRUE (ServerResources::Query (client, server.hostAndPort(), {{"X-Client", "updater"}}, groups, finder()));

    const auto requests = server.requests();
    ASSERT_EQ (requests.size(), 3u);
    EXPECT_EQ (requests[0].target, "/api/resources/firmware/F1/mac/latest");
    EXPECT_EQ (requests[1].target, "/api/resources/manual/M1/mac/latest");
    EXPECT_EQ (requests[2].target, "/api/resources/soft/ID1%3BID2/mac/latest");
    for (const auto& request : requests)
        EXPECT_EQ (request.header ("X-Client"), "updater");

    EXPECT_EQ (mProducts.at ({"ID1", "soft"}).latestVersion, "2.0"); // the refused later element changed nothing
    EXPECT_EQ (mProducts.at ({"ID1", "soft"}).permalink, "https://h/ID1.pkg");
    EXPECT_EQ (mProducts.at ({"ID2", "soft"}).latestVersion, "3.0");
    EXPECT_EQ (mProducts.at ({"F1", "firmware"}).latestVersion, "1.1");
    // The unusable answer leaves the product as it was.
    EXPECT_EQ (mProducts.at ({"M1", "manual"}).latestVersion, "");

    EXPECT_TRUE (capture.Contains ("update_manager", "error", "Server gave an unknown sku/product_id: "));
    EXPECT_TRUE (capture.Contains ("[LOG] ## sku = ghost"));
    // Comes from the last element, the one with version "9.9" and no permalink.
    EXPECT_TRUE (capture.Contains ("update_manager", "warning",
                                   " Could not get product information for ID1: invalid description data"));
    EXPECT_TRUE (capture.Contains ("update_manager", "error",
                                   " Could not get product information for M1: invalid response (no response or invalid json format"));
}

TEST_F (ServerResourcesTest, NoConnectionStopsThePass)
{
    std::string host;
    {
        // Starting a server and letting it go at the end of the block gives an address on which
        // nothing listens any more.
        LoopbackServer gone;
        host = "http://" + gone.hostAndPort();
    }
    LogCapture capture;
    HttpResourceClient client;
    const ServerResources::Groups groups{{"firmware", {"F1"}}, {"soft", {"ID1"}}};
    EXPECT_FALSE (ServerResources::Query (client, host, {}, groups, finder()));
    // Two groups but a single connection error: after the first failure the second type is not
    // tried.
    EXPECT_EQ (capture.Count ("Error connecting to "), 1u);
    EXPECT_TRUE (capture.Contains ("update_manager", "error", " Could not connect to resources server."));
}

TEST_F (ServerResourcesTest, MalformedHostIsReportedAsNoConnection)
{
    LogCapture capture;
    HttpResourceClient client;
    // The bracket of the IPv6 address is never closed. A host that cannot be parsed has to come
    // back as false, not as an exception.
    EXPECT_FALSE (ServerResources::Query (client, "http://[::1", {}, {{"soft", {"ID1"}}}, finder()));
    EXPECT_TRUE (capture.Contains ("update_manager", "error", " Could not connect to resources server."));
}
