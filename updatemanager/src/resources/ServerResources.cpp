#include "resources/ServerResources.h"

#include "CLog.h"

#include <Poco/Exception.h>

namespace Quorvel
{
namespace UpdateManager
{
namespace
{
constexpr const char* kCategory = "update_manager";
}

bool ServerResources::Query (HttpResourceClient& client, const std::string& host, const HttpClient::Headers& headers,
                             const Groups& groups, const FindProduct& findProduct, Problem* problem)
{
    const auto note = [problem] (Problem::Kind kind, const std::string& reason)
    {
        if (problem != nullptr && problem->kind == Problem::kNone)
            *problem = Problem{kind, reason};
    };

    for (const auto& [type, ids] : groups)
    {
        const auto url = ProductDescription::CreateUrl (host, type, ids, kNativePlatform, "latest");
        boost::property_tree::ptree answer;
        bool ok = false;
        try
        {
            ok = client.Get (url, answer, headers);
        }
        catch (const Poco::Exception& error)
        {
            // A host setting the URI parser refuses reaches no server at all.
            logger().buildLog (kCategory, eLogError, " Could not connect to resources server.", " ",
                               error.displayText());
            note (Problem::kUnreachable, error.displayText());
            return false;
        }

        if (ok)
        {
            StoreAnswer (answer, type, findProduct);
            continue;
        }
        if (client.GetResult() == HttpClient::kNoConnection)
        {
            logger().buildLog (kCategory, eLogError, " Could not connect to resources server.");
            note (Problem::kUnreachable, client.GetErrorText());
            return false;
        }
        std::string joined;
        for (std::size_t i = 0; i < ids.size(); ++i)
            joined += (i == 0 ? "" : ";") + ids[i];
        logger().buildLog (kCategory, eLogError, " Could not get product information for ", joined,
                           ": invalid response (no response or invalid json format");
        // A server that has no resource for the products answered all the same.
        if (client.GetStatus() != 404)
            note (Problem::kErrorAnswer, client.GetErrorText());
    }
    return true;
}

void ServerResources::StoreAnswer (const boost::property_tree::ptree& answer, const std::string& type,
                                   const FindProduct& findProduct)
{
    const auto resources = answer.get_child_optional ("resources");
    if (! resources)
        return;

    for (const auto& [unused, element] : *resources)
    {
        const auto sku = element.get<std::string> ("product_sku", std::string());
        const auto productId = element.get<std::string> ("product_id", std::string());
        if (sku.empty() && productId.empty())
            continue;

        ProductDescription* product = findProduct (ProductKey (productId, type));
        if (product == nullptr)
            product = findProduct (ProductKey (sku, type));
        if (product == nullptr)
        {
            logger().buildLog (kCategory, eLogError, "Server gave an unknown sku/product_id: ", "\n[LOG] ## ", "sku",
                               " = ", sku, "\n[LOG] ## ", "product_id", " = ", productId);
            continue;
        }
        if (! product->AddResourceServerInfo (element))
            logger().buildLog (kCategory, eLogWarning, " Could not get product information for ", product->key.id,
                               ": invalid description data");
    }
}

} // namespace UpdateManager
} // namespace Quorvel
