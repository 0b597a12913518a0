#include "Params/MappingManagerRegistry.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace Quorvel
{
namespace WrapperLib
{
namespace
{
// Trivially destructible, so it still reads false after the registry's destructor ran.
bool registryAlive = false;

// A plug-in instance has one manager, so the list stays a handful long.
struct Registry
{
    Registry() { registryAlive = true; }
    ~Registry() { registryAlive = false; }

    std::mutex mutex;
    std::vector<const ParamMappingMgr*> managers;
};

// An ordinary static, so unloading the module frees it; a manager destroyed during static
// destruction after it finds no registry and has nothing to remove.
Registry* registry()
{
    static Registry instance;
    return registryAlive ? &instance : nullptr;
}
} // namespace

void MappingManagerRegistry::Register (const ParamMappingMgr* manager)
{
    if (manager == nullptr)
        return;

    auto* r = registry();
    if (r == nullptr)
        return;

    std::lock_guard<std::mutex> lock (r->mutex);
    if (std::find (r->managers.begin(), r->managers.end(), manager) == r->managers.end())
        r->managers.push_back (manager);
}

void MappingManagerRegistry::Unregister (const ParamMappingMgr* manager)
{
    auto* r = registry();
    if (r == nullptr)
        return;

    std::lock_guard<std::mutex> lock (r->mutex);
    r->managers.erase (std::remove (r->managers.begin(), r->managers.end(), manager), r->managers.end());
}

bool MappingManagerRegistry::IsRegistered (const ParamMappingMgr* manager)
{
    if (manager == nullptr)
        return false;

    auto* r = registry();
    if (r == nullptr)
        return false;

    std::lock_guard<std::mutex> lock (r->mutex);
    return std::find (r->managers.begin(), r->managers.end(), manager) != r->managers.end();
}

} // namespace WrapperLib
} // namespace Quorvel
