#pragma once

#include <Poco/Net/InvalidCertificateHandler.h>

namespace Poco
{
namespace Quorvel
{
/** Logs a server certificate that failed verification and refuses it, so the
    handshake fails and the request ends as a connection error. */
class MyRejectCertificateHandler : public Poco::Net::InvalidCertificateHandler
{
public:
    explicit MyRejectCertificateHandler (bool onServerSide);
    ~MyRejectCertificateHandler() override;

    void onInvalidCertificate (const void* sender, Poco::Net::VerificationErrorArgs& error) override;
};

} // namespace Quorvel
} // namespace Poco
