#pragma once

#include <Poco/Crypto/OpenSSLInitializer.h>

namespace Poco
{
namespace Quorvel
{
/** Prepares the TLS client side once per process: an empty-passphrase
    handler, a handler that logs and refuses invalid server certificates, and
    a client context that verifies servers against the built-in authorities
    (`Certificates`, loaded from memory) plus the system's default ones.
    Later instances only keep OpenSSL initialised. */
class SSLContextInitializer : public Poco::Crypto::OpenSSLInitializer
{
public:
    SSLContextInitializer();
    ~SSLContextInitializer();

    /** Builds a client context from the current certificate list and makes it
        the default client context with the two handlers. Answers false (and
        logs) when the context cannot be built; the previous one then stays. */
    static bool InstallClientContext();

    /** The name of the private-key factory whose presence marks a completed
        set-up. */
    static constexpr const char* kMarkerName = "MyEmptyPassphraseHandler";

    /** The cipher list the client offers. */
    static constexpr const char* kCipherList = "ALL:!ADH:!LOW:!EXP:!MD5:@STRENGTH";

private:
    SSLContextInitializer (const SSLContextInitializer&) = delete;
    SSLContextInitializer& operator= (const SSLContextInitializer&) = delete;
};

} // namespace Quorvel
} // namespace Poco
