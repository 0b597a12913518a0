/*
 * Runs a product's finders in the order they were added and stops at the first that reports a
 * version.
 */
#include "scanner/VersionFinderSet.h"

#include "CLog.h"

namespace Quorvel
{
namespace UpdateManager
{
VersionFinderSet::~VersionFinderSet()
{
    // A vector does not promise an order for destroying its elements, so they are popped from the
    // back one at a time.
    while (! mFinders.empty())
        mFinders.pop_back();
}

void VersionFinderSet::Add (std::unique_ptr<VersionFinder> finder)
{
    if (finder != nullptr)
        mFinders.push_back (std::move (finder));
}

bool VersionFinderSet::Get (std::string& version, bool& found) const
{
    found = false;
    version = kUnknownVersion;
    for (const auto& finder : mFinders)
    {
        // Fresh for each finder, so a later miss cannot undo an earlier hit.
        bool itemFound = false;
        const bool gotVersion = finder->Get (version, itemFound);
        found = found || itemFound;
        if (gotVersion)
            return true;
    }
    if (! found)
        version = kNotInstalled;
    logger().buildLog ("update_manager", eLogDebug, "VersionFinderSet: Didn't find any version number.");
    return false;
}

} // namespace UpdateManager
} // namespace Quorvel
