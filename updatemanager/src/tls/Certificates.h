#pragma once

#include <string>
#include <vector>

/** The certificate authorities the updater trusts besides the system's own:
    PEM texts, one authority (or a chain of them) per entry, handed to the TLS
    client context from memory. The built-in list is a deployment setting: a
    build or a test replaces it with SetCertificates before the first secure
    request (or re-installs the context afterwards). */
class Certificates
{
public:
    /** The list, filled with the built-in entries on first use. */
    static const std::vector<std::string>& GetCertificates();

    /** Replaces the list (tests put their own authority here). */
    static void SetCertificates (std::vector<std::string> certificates);

    /** The entries built into this program. */
    static std::vector<std::string> GetBuiltInCertificates();

private:
    static std::vector<std::string> sCertificates;
    static bool sFilled;
};
