#include "tls/Certificates.h"

std::vector<std::string> Certificates::sCertificates;
bool Certificates::sFilled = false;

namespace
{
// The authorities that the update server's and the download hosts'
// certificates chain to when they are not among the system's trusted roots.
// The system's default authorities are always trusted as well, so a
// deployment whose hosts use public authorities leaves this empty.
const char* const kBuiltInCertificates[] = {nullptr};
} // namespace

std::vector<std::string> Certificates::GetBuiltInCertificates()
{
    std::vector<std::string> list;
    for (const char* entry : kBuiltInCertificates)
        if (entry != nullptr)
            list.emplace_back (entry);
    return list;
}

const std::vector<std::string>& Certificates::GetCertificates()
{
    if (! sFilled)
    {
        sCertificates = GetBuiltInCertificates();
        sFilled = true;
    }
    return sCertificates;
}

void Certificates::SetCertificates (std::vector<std::string> certificates)
{
    sCertificates = std::move (certificates);
    sFilled = true;
}
