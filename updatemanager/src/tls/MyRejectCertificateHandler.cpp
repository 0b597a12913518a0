/*
 * Writes the details of a failed certificate check to the log and then tells Poco not to ignore
 * the error.
 */
#include "tls/MyRejectCertificateHandler.h"

#include "CLog.h"

#include <Poco/DateTimeFormat.h>
#include <Poco/DateTimeFormatter.h>
#include <Poco/Net/VerificationErrorArgs.h>
#include <Poco/Timestamp.h>

namespace Poco
{
namespace Quorvel
{
// The flag tells the Poco base class whether to listen for verification errors of the server side
// or, when false, of the client side.
MyRejectCertificateHandler::MyRejectCertificateHandler (bool onServerSide)
    : Poco::Net::InvalidCertificateHandler (onServerSide)
{
}

MyRejectCertificateHandler::~MyRejectCertificateHandler() = default;

void MyRejectCertificateHandler::onInvalidCertificate (const void*, Poco::Net::VerificationErrorArgs& error)
{
    const auto& certificate = error.certificate();
    // The validity dates and the current time share one format, so the log shows whether a
    // certificate has expired or the local clock is wrong.
    const auto httpDate = [] (const Poco::DateTime& time)
    { return Poco::DateTimeFormatter::format (time, Poco::DateTimeFormat::HTTP_FORMAT); };

    ::Quorvel::logger().buildLog (
        "web", ::Quorvel::eLogError, "Server certificate rejected: ", error.errorMessage(),
        "\n  error number: ", error.errorNumber(), "\n  error depth:  ", error.errorDepth(),
        "\n  issuer:       ", certificate.issuerName(), "\n  subject:      ", certificate.subjectName(),
        "\n  common name:  ", certificate.commonName(), "\n  valid from:   ", httpDate (certificate.validFrom()),
        "\n  expires on:   ", httpDate (certificate.expiresOn()),
        "\n  now:          ", httpDate (Poco::DateTime (Poco::Timestamp())));
    // Poco reads this flag after the handler returns; true would let the handshake continue.
    error.setIgnoreError (false);
}

} // namespace Quorvel
} // namespace Poco
