#pragma once

#include <cstdint>
#include <string>

namespace Quorvel
{
namespace UpdateManager
{
/** The file measurements a download is verified with. */
class Check
{
public:
    /** The file's size in bytes; 0 when it does not exist or cannot be read. */
    static std::uint64_t ComputeSize (const std::string& path);

    /** MD5 of the file as 32 lower-case hexadecimal digits; empty when the
        path does not exist. */
    static std::string ComputeChecksum (const std::string& path);
};

} // namespace UpdateManager
} // namespace Quorvel
