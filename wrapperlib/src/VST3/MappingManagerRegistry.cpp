#include "VST3/MappingManagerRegistry.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace Quorvel
{
namespace WrapperLib
{
namespace
{
// A plug-in instance has one manager, so the list stays a handful long.
struct Registry
{
    std::mutex mutex;
    std::vector<const ParamMappingMgr*> managers;
};

Registry& registry()
{
    // Never destroyed: managers of other instances may unregister during static destruction.
    static Registry* const instance = new Registry();
    return *instance;
}
} // namespace

void MappingManagerRegistry::Register (const ParamMappingMgr* manager)
{
    if (manager == nullptr)
        return;

    auto& r = registry();
    std::lock_guard<std::mutex> lock (r.mutex);
    if (std::find (r.managers.begin(), r.managers.end(), manager) == r.managers.end())
        r.managers.push_back (manager);
}

void MappingManagerRegistry::Unregister (const ParamMappingMgr* manager)
{
    auto& r = registry();
    std::lock_guard<std::mutex> lock (r.mutex);
    r.managers.erase (std::remove (r.managers.begin(), r.managers.end(), manager), r.managers.end());
}

bool MappingManagerRegistry::IsRegistered (const ParamMappingMgr* manager)
{
    if (manager == nullptr)
        return false;

    auto& r = registry();
    std::lock_guard<std::mutex> lock (r.mutex);
    return std::find (r.managers.begin(), r.managers.end(), manager) != r.managers.end();
}

} // namespace WrapperLib
} // namespace Quorvel
