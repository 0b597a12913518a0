#include "ModulePath.h"

#include <dlfcn.h>

#include <cstdio>

namespace Quorvel
{
std::string GetDyLibFullPath()
{
    Dl_info info {};
    std::string path;
    if (dladdr(reinterpret_cast<const void*>(&GetDyLibFullPath), &info) != 0 && info.dli_fname != nullptr)
        path = info.dli_fname;
    else
        std::fputs("dladdr failed\n", stderr);

    // Left-to-right, never rescanning the inserted "/" (same rule as stlutils::replace_all).
    const std::string from = "/./";
    for (std::string::size_type pos = path.find(from); pos != std::string::npos; pos = path.find(from, pos + 1))
        path.replace(pos, from.size(), "/");
    return path;
}

std::string GetFolder(const std::string& path)
{
    auto end = path.find_last_not_of("/\\");
    if (end == std::string::npos)
        return {};
    auto slash = path.rfind('/', end);
    if (slash == std::string::npos)
        return {};
    return path.substr(0, slash);
}

} // namespace Quorvel
