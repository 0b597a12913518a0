#pragma once

#include <string>

namespace Quorvel
{
namespace UpdateManager
{
/** Answers whether one product is installed here and which version it is. */
class VersionFinder
{
public:
    static constexpr const char* kNotInstalled = "not_installed";
    static constexpr const char* kUnknownVersion = "unknown";

    VersionFinder() = default;
    virtual ~VersionFinder() = default;

    /** Writes the installed version into version and whether the item exists
        on disk into found; true only when a version was found. */
    virtual bool Get (std::string& version, bool& found) const = 0;

private:
    VersionFinder (const VersionFinder&) = delete;
    VersionFinder& operator= (const VersionFinder&) = delete;
};

} // namespace UpdateManager
} // namespace Quorvel
