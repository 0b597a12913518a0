#pragma once

#include <filesystem>
#include <string>
#include <utility>

namespace Quorvel
{
namespace UpdateManager
{
/** Answers whether a folder entry is a regular file whose path ends in "." and
    the extension (given without its dot); the outcome is logged at debug level. */
class HasExtensionPredicate
{
public:
    explicit HasExtensionPredicate (std::string extension)
        : mExtension (std::move (extension))
    {
    }

    bool operator() (const std::filesystem::directory_entry& entry) const;

private:
    std::string mExtension;
};

} // namespace UpdateManager
} // namespace Quorvel
