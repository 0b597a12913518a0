#pragma once

#include <string>
#include <tuple>
#include <utility>

namespace Quorvel
{
namespace UpdateManager
{
/** The product types the update server knows. */
namespace ProductType
{
inline constexpr const char* kSoft = "soft";
inline constexpr const char* kFirmware = "firmware";
inline constexpr const char* kManual = "manual";
} // namespace ProductType

/** The platform segment of every resources request. */
inline constexpr const char* kNativePlatform = "mac";

/** A product's identity: its id or SKU and its type. Keys every product map,
    ordered by id and then type, byte by byte. */
struct ProductKey
{
    ProductKey() = default;
    ProductKey (std::string idToUse, std::string typeToUse)
        : id (std::move (idToUse))
        , type (std::move (typeToUse))
    {
    }
    explicit ProductKey (const std::pair<std::string, std::string>& pair)
        : id (pair.first)
        , type (pair.second)
    {
    }

    std::string id;
    std::string type;

    bool operator== (const ProductKey& other) const { return id == other.id && type == other.type; }
    bool operator!= (const ProductKey& other) const { return ! (*this == other); }
    bool operator<(const ProductKey& other) const { return std::tie (id, type) < std::tie (other.id, other.type); }
    bool operator> (const ProductKey& other) const { return other < *this; }
    bool operator<= (const ProductKey& other) const { return ! (other < *this); }
    bool operator>= (const ProductKey& other) const { return ! (*this < other); }
};

} // namespace UpdateManager
} // namespace Quorvel
