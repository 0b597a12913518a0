#pragma once

#include "resources/LocalProduct.h"

#include <boost/property_tree/ptree.hpp>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace Quorvel
{
namespace UpdateManager
{
/** A product as the local scan and the update server describe it: the local
    record plus the latest release (version, download URL, product page,
    release notes, supported OS range, size and MD5). Copied by value. */
class ProductDescription : public LocalProduct
{
public:
    using LocalProduct::LocalProduct;
    explicit ProductDescription (const LocalProduct& local)
        : LocalProduct (local)
    {
    }

    /** Replaces every local field; the server fields and aliases stay. */
    void SetLocalDescription (const LocalProduct& local);

    /** The number of a dotted version text: up to four 16-bit parts, most
        significant first; 0 when the text is no valid version. */
    static std::uint64_t StringVersionToInt (const std::string& text);

    /** host + "/api/resources/" + type + "/" + ids joined with ";" + "/" +
        platform + "/" + version. */
    static std::string CreateUrl (const std::string& host, const std::string& type,
                                  const std::vector<std::string>& ids, const std::string& platform,
                                  const std::string& version);

    /** Stores one element of the server's "resources" answer. False, with the
        description unchanged, when the element names another product or
        misses a required member. */
    bool AddResourceServerInfo (const boost::property_tree::ptree& element);

    /** Whether the running OS lies in the latest release's supported range. */
    bool IsOsSupported() const;

    std::string latestVersion;
    std::string permalink;
    std::string productPage;
    std::string releaseNotes;
    std::string platformMinVersion;
    std::string platformMaxVersion;
    std::string platformDisplayVersion;
    std::uint64_t size = 0;
    std::string checksum;
    std::set<ProductKey> aliases;

private:
    std::string writeReleaseNotes (const std::string& html) const;
};

} // namespace UpdateManager
} // namespace Quorvel
