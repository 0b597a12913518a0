#pragma once

#include "scanner/VersionFinder.h"

namespace Quorvel
{
namespace UpdateManager
{
/** A registry-key rule of definition files shared with another platform.
    There is no registry here, so it never finds anything; it keeps its
    strings so that a definition file loads the same everywhere. */
class RegKeyVersionFinder : public VersionFinder
{
public:
    RegKeyVersionFinder (const std::wstring& first, const std::wstring& second, const std::wstring& third);

    bool Get (std::string& version, bool& found) const override;

    const std::wstring& GetRoot() const { return mRoot; }
    const std::wstring& GetKey() const { return mKey; }

private:
    std::wstring mRoot;
    std::wstring mKey;
    std::wstring mSecond;
    std::wstring mThird;
    std::string mCached;
};

} // namespace UpdateManager
} // namespace Quorvel
