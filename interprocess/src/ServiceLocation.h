#pragma once

#include <string>

namespace Quorvel
{
namespace IPC
{
/** Prefix of every service name this library connects to. */
inline constexpr const char* kMacDomainName = "com.quorvel.";

/** Server name of the update helper tool. */
inline constexpr const char* kHelperName = "Velantor";

/** Where local services listen: one Unix-domain socket per service, named
    after the service (kMacDomainName + server name) inside a service folder
    that only its user can write to.
*/
class ServiceLocation
{
public:
    /** $XDG_RUNTIME_DIR when it holds an absolute path, else
        "<system temporary folder>/Quorvel-<uid>". */
    static std::string DefaultFolder();

    /** kMacDomainName followed by the server name. */
    static std::string GetServiceName (const std::string& serverName);

    /** The service's socket inside folder, or inside DefaultFolder() when
        folder is empty. */
    static std::string GetSocketPath (const std::string& folder, const std::string& serverName);

    /** Makes the folder (mode 0700) when it is missing and checks that it is a
        directory of the current user that no one else can write to, so no
        other user can plant or replace a socket there. False with the reason
        in error otherwise. */
    static bool PrepareFolder (const std::string& folder, std::string& error);

    /** Whether a socket path fits the system's limit for socket addresses. */
    static bool FitsSocketAddress (const std::string& path);
};

} // namespace IPC
} // namespace Quorvel
