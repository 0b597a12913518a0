#pragma once

#include "scanner/VersionFinder.h"

#include <memory>
#include <vector>

namespace Quorvel
{
namespace UpdateManager
{
/** The finders of one product, tried in order; the first version found wins.
    Ends with "not_installed" when no finder found its item, else with the last
    text a finder left ("unknown" unless one wrote another). */
class VersionFinderSet : public VersionFinder
{
public:
    VersionFinderSet() = default;
    ~VersionFinderSet() override;

    bool Get (std::string& version, bool& found) const override;

    /** Takes finder over; the set deletes its finders last first. */
    void Add (std::unique_ptr<VersionFinder> finder);

    std::size_t Size() const { return mFinders.size(); }

private:
    std::vector<std::unique_ptr<VersionFinder>> mFinders;
};

} // namespace UpdateManager
} // namespace Quorvel
