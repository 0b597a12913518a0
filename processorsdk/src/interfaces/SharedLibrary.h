#pragma once

#include <string>

namespace Quorvel
{
namespace Processor
{
/** File-name prefix of shared libraries on this platform. */
constexpr const char* kSharedLibraryPrefix = "lib";

/** File-name suffix of shared libraries on this platform; the one place that knows it. */
#if defined(__APPLE__)
constexpr const char* kSharedLibrarySuffix = ".dylib";
#else
constexpr const char* kSharedLibrarySuffix = ".so";
#endif

/** File name of the engine library called name: "lib" + name + the suffix. */
inline std::string GetEngineLibraryFileName (const std::string& name)
{
    return kSharedLibraryPrefix + name + kSharedLibrarySuffix;
}

} // namespace Processor
} // namespace Quorvel
