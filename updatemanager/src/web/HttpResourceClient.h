#pragma once

#include "web/HttpClient.h"

#include <boost/property_tree/ptree.hpp>

namespace Quorvel
{
namespace UpdateManager
{
/** An HttpClient that fetches a URL and parses its body as JSON. */
class HttpResourceClient : public HttpClient
{
public:
    /** The largest body Get keeps in memory; a longer answer is refused. */
    static constexpr std::int64_t kMaxBodySize = 16 * 1024 * 1024;

    /** GET url and parse the body into tree. False when the request, the
        transfer or the parse failed; GetResult() then tells a connection
        failure (5) from the rest. */
    bool Get (const std::string& url, boost::property_tree::ptree& tree, const Headers& headers);
};

} // namespace UpdateManager
} // namespace Quorvel
