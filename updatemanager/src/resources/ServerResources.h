#pragma once

#include "resources/ProductDescription.h"
#include "web/HttpResourceClient.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Quorvel
{
namespace UpdateManager
{
/** The resources request of the update server: one GET per product type, in
    ascending type order, whose answer elements are offered to the registered
    products they name. */
class ServerResources
{
public:
    /** Product ids per type; the map's order is the order of the requests. */
    using Groups = std::map<std::string, std::vector<std::string>>;

    /** The registered product with that key, or null. */
    using FindProduct = std::function<ProductDescription*(const ProductKey&)>;

    /** Why a query got no usable answer, in words for the user: a server that
        answered without a product is no problem of the query. */
    struct Problem
    {
        enum Kind
        {
            kNone = 0,
            kUnreachable, ///< no connection, or the host setting is no valid URL
            kErrorAnswer ///< an error status, or an answer that is no JSON
        };

        Kind kind = kNone; ///< kNone too for "404 Not Found": the server has nothing for these products
        std::string reason;
    };

    /** Queries every group. False when the server could not be reached (or
        the host setting is no valid URL): the remaining types are then not
        asked. A type whose answer is invalid is logged and skipped. problem,
        when given, receives the first failure. */
    static bool Query (HttpResourceClient& client, const std::string& host, const HttpClient::Headers& headers,
                       const Groups& groups, const FindProduct& findProduct, Problem* problem = nullptr);

    /** Stores every element of one answer in the product it names. */
    static void StoreAnswer (const boost::property_tree::ptree& answer, const std::string& type,
                             const FindProduct& findProduct);
};

} // namespace UpdateManager
} // namespace Quorvel
