#pragma once

namespace Quorvel
{
namespace UpdateManager
{
/** The update servers' hosts, deployment settings. A host without a scheme is
    reached over HTTPS; "http://" in front asks for plain HTTP. The updater
    program uses kProdServer unless its command line names another host. */
inline constexpr const char* kProdServer = "updates.quorvel.com";
inline constexpr const char* kStagingServer = "updates-staging.quorvel.com";
inline constexpr const char* kDevServer = "updates-dev.quorvel.com:8443";

} // namespace UpdateManager
} // namespace Quorvel
