#pragma once

#include "Loopback/LoopbackServer.h"

#include <Poco/DigestEngine.h>
#include <Poco/MD5Engine.h>

#include <string>
#include <utility>
#include <vector>

namespace Quorvel
{
namespace Updater
{
namespace Testing
{
/** Lets X errors pass as the updater program does. JUCE installs its
    error handler, which ignores them, only in a standalone application; in a
    test Xlib's default handler would end the process on a request that meets
    a window just replaced (a window leaving "always on top" is recreated). */
void IgnoreXErrorsLikeTheProgram();

/** Asks the shown window of process pid to close, as a window manager does
    when the user clicks its close button (WM_DELETE_WINDOW). False when the
    process shows no window (yet). */
bool CloseWindowOfProcess (int pid);

inline std::string Md5 (const std::string& bytes)
{
    Poco::MD5Engine engine;
    engine.update (bytes);
    return Poco::DigestEngine::digestToHex (engine.digest());
}

/** A resource whose answer is body. */
inline TestSupport::LoopbackResource ResourceOf (std::string body)
{
    TestSupport::LoopbackResource resource;
    resource.body = std::move (body);
    return resource;
}

/** Describes a product's latest release on the server, its installer at
    /files/<fileName> (served by the caller). */
inline void Describe (TestSupport::LoopbackServer& server, const std::string& sku, const std::string& fileName,
                      std::size_t size, const std::string& checksum, const std::string& version = "2.0.0")
{
    server.serveJson ("/api/resources/soft/" + sku + "/mac/latest",
                      R"({"resources": [{"product_sku": ")" + sku + R"(", "name": "Product )" + sku
                          + R"(", "permalink": ")" + server.baseUrl() + "/files/" + fileName + R"(", "version": ")"
                          + version + R"(", "resources_site_link": "https://site", "size": ")"
                          + std::to_string (size) + R"(", "checksum": ")" + checksum + R"("}]})");
}

/** Publishes a product's latest release on the server: its description at
    the resources path and the installer at /files/<fileName>. */
inline void Publish (TestSupport::LoopbackServer& server, const std::string& sku, const std::string& fileName,
                     TestSupport::LoopbackResource installer, const std::string& version = "2.0.0")
{
    const auto size = installer.body.size();
    const auto checksum = Md5 (installer.body);
    server.serve ("/files/" + fileName, std::move (installer));
    Describe (server, sku, fileName, size, checksum, version);
}

/** The requests for the path, in order. */
inline std::vector<TestSupport::LoopbackRequest> RequestsFor (const TestSupport::LoopbackServer& server,
                                                              const std::string& path)
{
    std::vector<TestSupport::LoopbackRequest> found;
    for (const auto& request : server.requests())
        if (request.path == path)
            found.push_back (request);
    return found;
}

} // namespace Testing
} // namespace Updater
} // namespace Quorvel
