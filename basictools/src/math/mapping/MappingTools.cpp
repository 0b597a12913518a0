/*
 * Turns kind texts such as "X(3)" into laws and keeps one law per distinct text. GetMapping
 * searches the cache under its lock and, on a miss, has createLaw choose the class from the part
 * before the last opening parenthesis, with GetOrderAndCenter reading the numbers after it. The
 * caller gets a plain pointer while the cache keeps ownership. An unknown type or unreadable
 * number throws before anything is stored.
 */
#include "math/mapping/MappingTools.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "CException.h"
#include "math/mapping/BipolarExpPotardMapping.h"
#include "math/mapping/BipolarVariableCenterInvPowPotardMapping.h"
#include "math/mapping/EnveloppeTimeMapping.h"
#include "math/mapping/ExponentialPotardMapping.h"
#include "math/mapping/HarmonellePotardMapping.h"
#include "math/mapping/MixerTimeMapping.h"
#include "math/mapping/PolynomialPotardMapping.h"
#include "math/mapping/PotAMapping.h"
#include "stlutils.h"

namespace Quorvel
{
namespace MappingTools
{
namespace
{
/** The process-wide law cache. Descriptions are read on host threads while
    widgets build their mappings on the message thread, so every lookup and
    insertion holds the lock. Map nodes never move and entries are never
    removed, so a law handed out stays where it is until the module unloads. */
struct LawCache
{
    std::mutex mutex;
    std::map<std::string, std::unique_ptr<IPotardMapping>> mMappingMap;
};

LawCache& lawCache()
{
    // Built on the first call, which the language makes thread-safe, so laws can be requested even
    // while other static objects are being initialised.
    static LawCache cache;
    return cache;
}

[[noreturn]] void throwMalformedParameters (const std::string& kind)
{
    static const std::vector<std::string> names{MappingType::sX, MappingType::sInvX, MappingType::sExp,
                                                MappingType::sBipolarExp, MappingType::sBipolarX};
    QUORVEL_THROW ("Not well formed mapping tag " + kind
                   + " - Expected: Type(Order,Center), where order is a float and type can be "
                   + stlutils::join (",", names.begin(), names.end()));
}

/** A float read like std::stof: leading blanks skipped, trailing text ignored.
    False when text does not start with a number or leaves the float range. */
bool readFloat (const std::string& text, float& value)
{
    const char* start = text.c_str();
    char* end = nullptr;
    // strtof sets errno on a range error but does not clear it on success, so an old ERANGE would
    // reject a good number.
    errno = 0;
    const float parsed = std::strtof (start, &end);
    // end stays at start when no number was read, as with empty text; ERANGE catches values such
    // as 1e50.
    if (end == start || errno == ERANGE)
        return false;
    value = parsed;
    return true;
}

std::unique_ptr<IPotardMapping> createLaw (const std::string& kind)
{
    const auto open = kind.rfind ('(');
    const std::string type = open == std::string::npos ? kind : kind.substr (0, open);

    // Table laws must be handled before GetOrderAndCenter, which would throw on a table name
    // because it is not a number.
    if (type == MappingType::sHarmonelleTable)
        return std::make_unique<Harmonelle::HarmonellePotardMapping> (
            kind, Harmonelle::HarmonellePotardMapping::GetHarmonelleMapping (kind));
    if (type == MappingType::sPotA)
        return std::make_unique<PotAMapping> (kind);
    if (type == MappingType::sEnveloppeTime)
        return std::make_unique<EnveloppeTimeMapping> (kind);
    if (type == MappingType::sMixerTime)
        return std::make_unique<MixerTimeMapping> (kind);

    float order = 1.0f;
    float center = 0.5f;
    // Runs before the type is checked, so an unknown type with unreadable parameters is reported
    // as malformed rather than not found.
    GetOrderAndCenter (kind, order, center);

    using Shape = PolynomialPotardMapping::Shape;
    // Any order in the text has been parsed but is ignored: the order is fixed at 1.
    if (type == MappingType::sLinear)
        return std::make_unique<PolynomialPotardMapping> (kind, 1.0f, Shape::rising);
    if (type == MappingType::sX)
        return std::make_unique<PolynomialPotardMapping> (kind, order, Shape::rising);
    if (type == MappingType::sInvX)
        return std::make_unique<PolynomialPotardMapping> (kind, order, Shape::inverse);
    if (type == MappingType::sExp)
        return std::make_unique<ExponentialPotardMapping> (kind, order);
    if (type == MappingType::sBipolarExp)
        return std::make_unique<BipolarExpPotardMapping> (kind, order);
    if (type == MappingType::sBipolarX)
        return std::make_unique<PolynomialPotardMapping> (kind, order, Shape::bipolar);
    if (type == MappingType::sBipolarVariableCenterInvPow)
        return std::make_unique<BipolarVariableCenterInvPowPotardMapping> (kind, order, center);

    QUORVEL_THROW ("Potard Mapping not found " + kind);
}
} // namespace

IPotardMapping* GetMapping (const std::string& kind)
{
    LawCache& cache = lawCache();
    // Held while the law is built too, so two threads asking for the same new kind cannot both
    // create it. createLaw must therefore not call GetMapping, as this mutex is not recursive.
    std::lock_guard<std::mutex> lock (cache.mutex);

    // The key is the exact text: "X(3)" and "X(3.0)" get separate laws with the same curve.
    const auto existing = cache.mMappingMap.find (kind);
    if (existing != cache.mMappingMap.end())
        return existing->second.get();

    auto law = createLaw (kind);
    // Taken before the move below, which leaves law empty.
    IPotardMapping* result = law.get();
    cache.mMappingMap.emplace (kind, std::move (law));
    return result;
}

void GetOrderAndCenter (const std::string& kind, float& order, float& center)
{
    const auto open = kind.rfind ('(');
    if (open == std::string::npos)
    {
        order = 1.0f;
        center = 0.5f;
        return;
    }

    // Whatever the last character is, it stands for the closing parenthesis.
    const std::size_t first = open + 1;
    const std::size_t last = kind.size() - 1;
    // "X(3,0.25)" has first = 2 and last = 8, giving "3,0.25"; a text ending at the opening
    // parenthesis gives an empty string, which readFloat refuses.
    const std::string parameters = first < last ? kind.substr (first, last - first) : std::string();

    // Parsed into locals so that a throw leaves the caller's order and center untouched.
    float newOrder = 0.0f;
    float newCenter = 0.5f;
    const auto comma = parameters.rfind (',');
    // Without a comma the centre stays 0.5. The split is at the last comma, so "1,2,3" reads order
    // 1, the rest of "1,2" being ignored, and centre 3.
    const bool ok = comma == std::string::npos
        ? readFloat (parameters, newOrder)
        : readFloat (parameters.substr (0, comma), newOrder)
            && readFloat (parameters.substr (comma + 1), newCenter);
    if (! ok)
        throwMalformedParameters (kind);

    order = newOrder;
    center = newCenter;
}

} // namespace MappingTools
} // namespace Quorvel
