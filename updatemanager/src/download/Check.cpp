/*
 * Measures a file on disk by size and by MD5, reporting file system errors through return values
 * instead of exceptions.
 */
#include "download/Check.h"

#include "download/Md5Digest.h"

#include <array>
#include <filesystem>
#include <fstream>

namespace Quorvel
{
namespace UpdateManager
{
std::uint64_t Check::ComputeSize (const std::string& path)
{
    std::error_code error;
    if (! std::filesystem::exists (path, error) || error)
        return 0;
    const auto size = std::filesystem::file_size (path, error);
    // A result of 0 stands for an empty file as well as for a missing or unreadable one.
    return error ? 0 : static_cast<std::uint64_t> (size);
}

std::string Check::ComputeChecksum (const std::string& path)
{
    std::error_code error;
    if (! std::filesystem::exists (path, error) || error)
        return {};

    Md5Digest md5;
    std::ifstream file (path, std::ios::binary);
    std::array<char, 8192> block{};
    while (file)
    {
        // The last read usually fills only part of the block and ends the stream, yet its bytes
        // count: 10000 bytes arrive as 8192 and then 1808, so gcount decides and not the stream's
        // state.
        file.read (block.data(), static_cast<std::streamsize> (block.size()));
        const auto count = file.gcount();
        if (count <= 0 || ! md5.Update (block.data(), static_cast<std::size_t> (count)))
            break;
    }
    return md5.HexDigest();
}

} // namespace UpdateManager
} // namespace Quorvel
