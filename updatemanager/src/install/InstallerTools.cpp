#include "install/InstallerTools.h"

#include <mutex>

namespace Quorvel
{
namespace UpdateManager
{
namespace
{
std::mutex& toolsMutex()
{
    static std::mutex mutex;
    return mutex;
}

InstallerTools& currentTools()
{
    static InstallerTools tools;
    return tools;
}
} // namespace

void InstallerTools::Set (const InstallerTools& tools)
{
    std::lock_guard<std::mutex> lock (toolsMutex());
    currentTools() = tools;
}

InstallerTools InstallerTools::Get()
{
    std::lock_guard<std::mutex> lock (toolsMutex());
    return currentTools();
}

} // namespace UpdateManager
} // namespace Quorvel
