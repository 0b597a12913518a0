/*
 * Selects directory entries that are regular files with a given extension, logging each decision
 * at debug level.
 */
#include "install/HasExtensionPredicate.h"

#include "CLog.h"

namespace Quorvel
{
namespace UpdateManager
{
bool HasExtensionPredicate::operator() (const std::filesystem::directory_entry& entry) const
{
    std::error_code error;
    if (! entry.is_regular_file (error) || error)
        return false;

    const auto path = entry.path().string();
    const auto dot = path.rfind ('.');
    // The text after the last dot is compared, so "setup.tar.gz" yields "gz" and mExtension must
    // be given without a dot. A path with no dot is compared whole.
    const auto extension = dot == std::string::npos ? path : path.substr (dot + 1);
    const bool matches = extension == mExtension;
    logger().buildLog ("install", eLogDebug, path, matches ? " has " : " does not have ", " the extension ",
                       mExtension);
    return matches;
}

} // namespace UpdateManager
} // namespace Quorvel
