/*
 * Builds a throwaway certificate authority by running the openssl program three times in a fresh
 * temporary folder: a self-signed authority, a server key with its signing request, then the
 * signed server certificate. The constructor does all of it or throws, and the destructor removes
 * the folder. The two shared instances are built on first use and live until the process exits.
 */
#include "Loopback/TestCertificateAuthority.h"

#include "TestSupport/FileText.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace Quorvel
{
namespace TestSupport
{
bool TestCertificateAuthority::run (const std::string& program, const std::vector<std::string>& arguments)
{
    // argv points into the strings of storage, so storage is filled completely first; growing it
    // later could move the strings and leave dangling pointers.
    std::vector<char*> argv;
    std::vector<std::string> storage;
    storage.push_back (program);
    storage.insert (storage.end(), arguments.begin(), arguments.end());
    for (auto& text : storage)
        argv.push_back (text.data());
    argv.push_back (nullptr);

    const pid_t child = ::fork();
    if (child < 0)
        return false;
    // Only a failed exec reaches _exit (127), which makes run return false; _exit also skips the
    // exit handlers and stream buffers inherited from the parent.
    if (child == 0)
    {
        // Keep the test output clean: openssl reports progress on stderr.
        const int null = ::open ("/dev/null", O_WRONLY);
        if (null >= 0)
        {
            ::dup2 (null, 1);
            ::dup2 (null, 2);
        }
        ::execvp (program.c_str(), argv.data());
        ::_exit (127);
    }
    int status = 0;
    // A signal can interrupt the wait, so it is repeated until the child is reaped.
    while (::waitpid (child, &status, 0) < 0 && errno == EINTR)
    {
    }
    return WIFEXITED (status) && WEXITSTATUS (status) == 0;
}

TestCertificateAuthority::TestCertificateAuthority (const std::string& name)
{
    namespace fs = std::filesystem;
    // mkdtemp overwrites the X's in place, so pattern holds the real folder name afterwards.
    std::string pattern = (fs::temp_directory_path() / ("tf-ca-" + name + "-XXXXXX")).string();
    if (::mkdtemp (pattern.data()) == nullptr)
        throw std::runtime_error ("cannot make a folder for the test authority: " + std::string (std::strerror (errno)));
    mFolder = pattern;

    const auto file = [this] (const char* leaf)
    { return mFolder + "/" + leaf; };
    {
        // The enclosing block closes the stream, so the text is on file before openssl reads it.
        std::ofstream extensions (file ("server.ext"));
        extensions << "subjectAltName=IP:127.0.0.1,DNS:localhost\n"
                      "basicConstraints=CA:FALSE\n"
                      "keyUsage=digitalSignature,keyEncipherment\n"
                      "extendedKeyUsage=serverAuth\n";
    }
    // Without -nodes openssl would want a passphrase for the key.
    const std::vector<std::string> ecKey = {"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"};

    std::vector<std::string> authority = {"req", "-x509"};
    authority.insert (authority.end(), ecKey.begin(), ecKey.end());
    authority.insert (authority.end(), {"-keyout", file ("ca.key"), "-out", file ("ca.pem"), "-days", "2", "-subj", "/CN=Loopback Test Authority " + name, "-addext", "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=critical,keyCertSign,cRLSign"});

    std::vector<std::string> request = {"req"};
    request.insert (request.end(), ecKey.begin(), ecKey.end());
    request.insert (request.end(),
                    {"-keyout", file ("server.key"), "-out", file ("server.csr"), "-subj", "/CN=127.0.0.1"});

    const std::vector<std::string> sign = {"x509", "-req", "-in", file ("server.csr"), "-CA", file ("ca.pem"),
                                           "-CAkey", file ("ca.key"), "-CAcreateserial", "-out",
                                           file ("server.pem"), "-days", "2", "-extfile", file ("server.ext")};

    // The order matters: signing reads ca.pem, ca.key and server.csr from the first two runs, and
    // a failure skips the rest.
    if (! run ("openssl", authority) || ! run ("openssl", request) || ! run ("openssl", sign))
        throw std::runtime_error ("the openssl program could not make the test authority in " + mFolder);

    mAuthorityPem = readFile (file ("ca.pem"));
    // Only paths are kept here, so the files are usable only while this object lives.
    mServerCertificateFile = file ("server.pem");
    mServerKeyFile = file ("server.key");
}

TestCertificateAuthority::~TestCertificateAuthority()
{
    // The error_code overload reports failure without throwing, which a destructor must not do.
    std::error_code error;
    std::filesystem::remove_all (mFolder, error);
}

const TestCertificateAuthority& TestCertificateAuthority::trusted()
{
    static const TestCertificateAuthority authority ("trusted");
    return authority;
}

const TestCertificateAuthority& TestCertificateAuthority::other()
{
    static const TestCertificateAuthority authority ("other");
    return authority;
}

} // namespace TestSupport
} // namespace Quorvel
