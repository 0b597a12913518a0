#pragma once

#include "scanner/VersionFinder.h"

namespace Quorvel
{
namespace UpdateManager
{
/** The version of an application bundle, read from its Contents/Info.plist. */
class FileVersionFinder : public VersionFinder
{
public:
    /** path may start with a known location ("<data>", "<user>", ...). */
    explicit FileVersionFinder (const std::string& path);

    bool Get (std::string& version, bool& found) const override;

    /** The path with a leading known location replaced: "<data>" by
        "/Library/", "<user>" by $HOME + "/" ("~/" without HOME), "<pf86>" and
        "<pf64>" by nothing. Other texts come back unchanged. */
    static std::string ReplaceKnownLocation (const std::string& text);

    const std::string& GetPath() const { return mPath; }

protected:
    /** Whether the path names anything on disk; errors count as no. */
    bool PathExists() const;

    std::string mPath;
};

} // namespace UpdateManager
} // namespace Quorvel
