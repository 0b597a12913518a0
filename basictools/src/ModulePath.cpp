/*
 * Finds the module that contains this code and cuts names and folders out of paths. Only
 * GetDyLibFullPath asks the system; the other functions work on the text alone.
 */
#include "ModulePath.h"

#include "stlutils.h"

#include <dlfcn.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace Quorvel
{
std::string GetDyLibFullPath()
{
    Dl_info info{};
    std::string path;
    // Passing the address of a function compiled into this module makes dladdr report this module,
    // not the host that loaded it.
    if (dladdr (reinterpret_cast<const void*> (&GetDyLibFullPath), &info) != 0 && info.dli_fname != nullptr)
        path = info.dli_fname;
    else
        std::fputs ("dladdr failed\n", stderr);

    // The main program is reported by the name it was started with, which may be
    // relative to the working directory.
    if (! path.empty() && path.front() != '/')
    {
        std::error_code error;
        const auto absolute = std::filesystem::absolute (path, error);
        if (! error)
            path = absolute.string();
    }

    return stlutils::replace_all (path, "/./", "/");
}

std::string GetModuleBaseName (const std::string& modulePath)
{
    auto name = modulePath;
    if (const auto slash = name.find_last_of ('/'); slash != std::string::npos)
        name = name.substr (slash + 1);
    // Searching backwards from position 0 tests the start of the name only.
    if (name.rfind ("lib", 0) == 0)
        name = name.substr (3);
    return name;
}

std::string GetFolder (const std::string& path)
{
    auto end = path.find_last_not_of ("/\\");
    if (end == std::string::npos)
        return {};
    // Starting at the last character that is no separator skips trailing ones: "/a/b/" gives "/a".
    auto slash = path.rfind ('/', end);
    if (slash == std::string::npos)
        return {};
    return path.substr (0, slash);
}

} // namespace Quorvel
