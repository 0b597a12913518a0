// Feeds arbitrary bytes to the JSON reader as a resources answer and offers
// every element to a small registry, as the update manager does.

#include "resources/JsonReader.h"
#include "resources/ServerResources.h"

#include <boost/property_tree/json_parser.hpp>

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

using namespace Quorvel::UpdateManager;

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, std::size_t size)
{
    const std::string text (reinterpret_cast<const char*> (data), size);
    boost::property_tree::ptree answer;
    try
    {
        JsonReader::Parse (text, answer);
    }
    catch (const boost::property_tree::json_parser_error&)
    {
        // Text that is not JSON has nothing to offer the registry. Only the parser's own error is
        // caught, so an exception of another type leaves the function and stops the fuzzer.
        return 0;
    }

    std::map<ProductKey, ProductDescription> products;
    // The ids cover an ordinary product, one whose second constructor argument is empty instead of
    // "Local", and an empty id.
    for (const auto& key : {ProductKey ("1234", "soft"), ProductKey ("SKU", "soft"), ProductKey ("", "soft")})
        products.emplace (key, ProductDescription (key, key.id == "SKU" ? "" : "Local", "1.0"));

    ServerResources::StoreAnswer (answer, "soft",
                                  [&] (const ProductKey& key) -> ProductDescription*
                                  {
                                      // Null tells the caller that the key is not registered. The
                                      // pointers stay valid because the map gains no entry after
                                      // this point.
                                      const auto found = products.find (key);
                                      return found == products.end() ? nullptr : &found->second;
                                  });

    for (auto& [key, product] : products)
    {
        (void) ProductDescription::StringVersionToInt (product.latestVersion);
        (void) product.IsOsSupported();
    }
    return 0;
}
