#pragma once

#include "gestalt/OsVersion.h"
#include "HelperTool.h"
#include "ServiceLocation.h"
#include "tls/Certificates.h"
#include "tls/SSLContextInitializer.h"

#include "Loopback/LoopbackServer.h"
#include "Loopback/TestCertificateAuthority.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/TemporaryFolder.h"

#include <boost/property_tree/json_parser.hpp>

#include <chrono>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace Quorvel
{
namespace UpdateManager
{
namespace Testing
{
/** Makes the process trust the generated test authority (and the system's
    own authorities), as a deployment would trust its servers' authority. */
inline void TrustTestAuthority()
{
    Certificates::SetCertificates ({TestSupport::TestCertificateAuthority::trusted().authorityPem()});
    Poco::Quorvel::SSLContextInitializer setup;
    Poco::Quorvel::SSLContextInitializer::InstallClientContext();
}

/** Gives the OS version provider a fixed answer for a scope. */
class ScopedOsVersion
{
public:
    explicit ScopedOsVersion (const std::string& version) { OsVersion::SetOverride (version); }
    ~ScopedOsVersion() { OsVersion::SetOverride (std::nullopt); }
};

/** A property tree read from JSON text. */
inline boost::property_tree::ptree Json (const std::string& text)
{
    std::istringstream stream (text);
    boost::property_tree::ptree tree;
    boost::property_tree::read_json (stream, tree);
    return tree;
}

/** count bytes of a fixed, position-dependent pattern. */
inline std::string PatternBytes (std::size_t count)
{
    std::string bytes (count, '\0');
    for (std::size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<char> ((i * 131 + i / 251) & 0xff);
    return bytes;
}

/** The socket of the helper tool serving from serviceFolder. */
inline std::string HelperSocketPath (const std::string& serviceFolder)
{
    return IPC::ServiceLocation::GetSocketPath (serviceFolder, IPC::kHelperName);
}

/** The real helper program built beside the tests, started on demand as a
    service from serviceFolder. */
inline IPC::HelperToolSettings TestHelperSettings (const std::string& serviceFolder)
{
    IPC::HelperToolSettings settings;
    settings.executable = TF_HELPER_PROGRAM;
    settings.description = TF_HELPER_DESCRIPTION;
    settings.serviceFolder = serviceFolder;
    settings.idleExit = std::chrono::seconds (20); // a helper the test failed to end still goes
    return settings;
}

} // namespace Testing
} // namespace UpdateManager
} // namespace Quorvel
