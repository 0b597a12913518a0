/*
 * Sets up Poco's client-side TLS once per process and can rebuild the client context later. The
 * constructor registers two handlers and a marker factory under a lock, then calls
 * InstallClientContext, which builds a context, adds the authorities from Certificates and makes
 * it the default. The handlers live in a function-level static, so a rebuilt context uses the same
 * ones.
 */
#include "tls/SSLContextInitializer.h"

#include "tls/Certificates.h"
#include "tls/MyEmptyPassphraseHandler.h"
#include "tls/MyRejectCertificateHandler.h"

#include "CLog.h"

#include <Poco/Net/Context.h>
#include <Poco/Net/PrivateKeyFactory.h>
#include <Poco/Net/SSLManager.h>

#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <memory>
#include <mutex>
#include <stdexcept>

namespace Poco
{
namespace Quorvel
{
namespace
{
constexpr const char* kCategory = "init";

// A local static is created on first use and in a thread-safe way, so an SSLContextInitializer may
// be constructed during static initialization.
std::mutex& setupMutex()
{
    static std::mutex mutex;
    return mutex;
}

/** The handlers of the one set-up, kept for re-installations of the context. */
struct Handlers
{
    Poco::Net::SSLManager::PrivateKeyPassphraseHandlerPtr passphrase;
    Poco::Net::SSLManager::InvalidCertificateHandlerPtr certificate;
};

Handlers& handlers()
{
    static Handlers instance;
    return instance;
}

/** Every line of this set-up is flushed at once: it runs before anything else
    of the program has a chance to stop the logger cleanly. */
template <class... Values>
void logInit (::Quorvel::ELogLevel level, const Values&... values)
{
    ::Quorvel::logger().buildLog (kCategory, level, values...);
    ::Quorvel::logger().StopWorkingThread();
}

/** Adds every certificate of every PEM entry to the context's trust store;
    throws when an entry holds none or one that cannot be read. */
void addAuthorities (Poco::Net::Context& context, const std::vector<std::string>& entries)
{
    // The store belongs to the context and must not be freed here.
    X509_STORE* store = SSL_CTX_get_cert_store (context.sslContext());
    if (store == nullptr)
        throw std::runtime_error ("the TLS context has no certificate store");

    for (std::size_t index = 0; index < entries.size(); ++index)
    {
        const auto& entry = entries[index];
        // The BIO reads straight from the entry's memory without copying it, so the entry must
        // stay unchanged until the BIO is released.
        std::unique_ptr<BIO, decltype (&BIO_free)> bio (BIO_new_mem_buf (entry.data(), static_cast<int> (entry.size())),
                                                        &BIO_free);
        if (bio == nullptr)
            throw std::runtime_error ("out of memory reading certificate entry " + std::to_string (index));

        int added = 0;
        // An entry may hold a chain, so reading goes on until no certificate is left; an entry
        // with two of them ends with added at 2.
        while (X509* certificate = PEM_read_bio_X509 (bio.get(), nullptr, nullptr, nullptr))
        {
            const int ok = X509_STORE_add_cert (store, certificate);
            // The store takes its own reference, so ours is released whether or not the add
            // succeeded.
            X509_free (certificate);
            if (ok != 1)
            {
                const auto code = ERR_peek_last_error();
                // The same authority listed twice is harmless.
                if (ERR_GET_REASON (code) != X509_R_CERT_ALREADY_IN_HASH_TABLE)
                    throw std::runtime_error ("certificate entry " + std::to_string (index)
                                              + " cannot be trusted: " + ERR_error_string (code, nullptr));
            }
            ++added;
        }
        // Without this the leftover error would stay in the thread's OpenSSL queue and could be
        // blamed on a later, unrelated call.
        ERR_clear_error(); // the loop ends on a "no start line" error
        if (added == 0)
            throw std::runtime_error ("certificate entry " + std::to_string (index) + " holds no PEM certificate");
    }
}
} // namespace

SSLContextInitializer::SSLContextInitializer()
{
    // Covers both the marker check and the set-up, so of two threads starting together one does
    // the work and the other waits, then finds the marker.
    std::lock_guard<std::mutex> lock (setupMutex());
    auto& manager = Poco::Net::SSLManager::instance();
    if (manager.privateKeyFactoryMgr().hasFactory (kMarkerName))
        return;

    logInit (::Quorvel::eLogDebug, "Preparing the TLS client context");

    handlers().passphrase = new MyEmptyPassphraseHandler (false);
    handlers().certificate = new MyRejectCertificateHandler (false);
    manager.initializeClient (handlers().passphrase, handlers().certificate, nullptr);
    manager.privateKeyFactoryMgr().setFactory (kMarkerName,
                                               new Poco::Net::PrivateKeyFactoryImpl<MyEmptyPassphraseHandler>());

    // Runs with the set-up mutex held. That mutex is not recursive, so InstallClientContext must
    // not lock it. A failure is logged there and does not throw, so construction still completes.
    InstallClientContext();
}

SSLContextInitializer::~SSLContextInitializer() = default;

bool SSLContextInitializer::InstallClientContext()
{
    std::string error;
    try
    {
        Poco::Net::Context::Params params;
        // On a client this mode checks the server's certificate and passes failures to the
        // invalid-certificate handler.
        params.verificationMode = Poco::Net::Context::VERIFY_RELAXED;
        params.verificationDepth = 9;
        params.loadDefaultCAs = true;
        params.cipherList = kCipherList;

        // The context is completed before the manager sees it, so an unreadable authority entry
        // throws while the previous context is still the default.
        Poco::Net::Context::Ptr context = new Poco::Net::Context (Poco::Net::Context::TLS_CLIENT_USE, params);
        addAuthorities (*context, Certificates::GetCertificates());

        // The method is static and may run before any instance exists, in which case the handlers
        // are created here.
        if (! handlers().passphrase)
            handlers().passphrase = new MyEmptyPassphraseHandler (false);
        if (! handlers().certificate)
            handlers().certificate = new MyRejectCertificateHandler (false);
        Poco::Net::SSLManager::instance().initializeClient (handlers().passphrase, handlers().certificate, context);

        logInit (::Quorvel::eLogInfo, "TLS client context ready with ", Certificates::GetCertificates().size(),
                 " built-in certificate entries and the system's authorities");
        return true;
    }
    catch (const Poco::Exception& exception)
    {
        // Poco::Exception derives from std::exception, so its handler has to come first for
        // displayText to be used, which gives more detail than what().
        error = exception.displayText();
    }
    catch (const std::exception& exception)
    {
        error = exception.what();
    }
    catch (...)
    {
        error = "unknown exception";
    }
    logInit (::Quorvel::eLogError, "Could not create the TLS client context: ", error);
    return false;
}

} // namespace Quorvel
} // namespace Poco
