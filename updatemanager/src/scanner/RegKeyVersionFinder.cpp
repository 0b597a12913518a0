#include "scanner/RegKeyVersionFinder.h"

namespace Quorvel
{
namespace UpdateManager
{
RegKeyVersionFinder::RegKeyVersionFinder (const std::wstring& first, const std::wstring& second,
                                          const std::wstring& third)
    : mSecond (second)
    , mThird (third)
{
    const auto separator = first.find_last_of (L"/\\");
    if (separator == std::wstring::npos)
    {
        mRoot = first;
        mKey = first;
    }
    else
    {
        mRoot = first.substr (0, separator);
        mKey = first.substr (separator + 1);
    }
}

bool RegKeyVersionFinder::Get (std::string&, bool& found) const
{
    found = false;
    return false;
}

} // namespace UpdateManager
} // namespace Quorvel
