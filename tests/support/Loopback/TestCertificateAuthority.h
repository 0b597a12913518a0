#pragma once

#include <string>
#include <vector>

namespace Quorvel
{
namespace TestSupport
{
/** A certificate authority made for the running test process with the
    openssl program, and a server certificate it signed for 127.0.0.1. Keys
    exist only in a temporary folder that goes away with the process; nothing
    of it is ever stored in the repository. */
class TestCertificateAuthority
{
public:
    /** The authority the updater is told to trust. */
    static const TestCertificateAuthority& trusted();

    /** An unrelated authority whose server certificate must be refused. */
    static const TestCertificateAuthority& other();

    /** PEM text of the authority's certificate. */
    const std::string& authorityPem() const { return mAuthorityPem; }

    /** Files of the server certificate (PEM) and its key (PEM, no passphrase). */
    const std::string& serverCertificateFile() const { return mServerCertificateFile; }
    const std::string& serverKeyFile() const { return mServerKeyFile; }

    /** Runs program with its arguments (no shell); true when it exits with 0. */
    static bool run (const std::string& program, const std::vector<std::string>& arguments);

    explicit TestCertificateAuthority (const std::string& name);
    ~TestCertificateAuthority();

private:
    std::string mFolder;
    std::string mAuthorityPem;
    std::string mServerCertificateFile;
    std::string mServerKeyFile;

    TestCertificateAuthority (const TestCertificateAuthority&) = delete;
    TestCertificateAuthority& operator= (const TestCertificateAuthority&) = delete;
};

} // namespace TestSupport
} // namespace Quorvel
