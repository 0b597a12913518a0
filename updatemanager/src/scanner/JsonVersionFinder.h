#pragma once

#include "scanner/FileVersionFinder.h"

namespace Quorvel
{
namespace UpdateManager
{
/** The top-level "version" member of a JSON file. */
class JsonVersionFinder : public FileVersionFinder
{
public:
    using FileVersionFinder::FileVersionFinder;

    bool Get (std::string& version, bool& found) const override;
};

} // namespace UpdateManager
} // namespace Quorvel
