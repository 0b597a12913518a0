#pragma once

#include <string>

namespace Quorvel
{
/** File name suffix of shared libraries on this platform (engine libraries,
    database library candidates). */
inline constexpr const char* kSharedLibrarySuffix = ".so";

/** Full path of the module file (shared library or executable) holding this code;
    "/./" runs are collapsed. Empty when the dynamic loader cannot tell. */
std::string GetDyLibFullPath();

/** The file name of a module path with a leading "lib" removed, e.g.
    "/x/libtonefield2.so" gives "tonefield2.so": the name the module's
    description files are named after. */
std::string GetModuleBaseName (const std::string& modulePath);

/** The folder part of a path: trailing "/" and "\" removed, then everything
    before the last "/". A bare name, "/" and "/a" give the empty text. */
std::string GetFolder (const std::string& path);

} // namespace Quorvel
