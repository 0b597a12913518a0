#pragma once

#include "ZipFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace Quorvel::zip::test
{
inline std::string bytesOf (const ZipFile& archive)
{
    std::ostringstream out (std::ios::binary);
    out << archive;
    EXPECT_TRUE (out.good());
    return out.str();
}

inline ZipFile archiveWith (const std::vector<std::pair<std::string, std::string>>& entries)
{
    ZipFile archive;
    for (const auto& [name, content] : entries)
    {
        std::istringstream in (content, std::ios::binary);
        EXPECT_TRUE (archive.AddFile (name, in)) << name;
    }
    return archive;
}

inline ZipFile readArchive (const std::string& bytes)
{
    std::istringstream in (bytes, std::ios::binary);
    ZipFile archive;
    archive << in;
    return archive;
}

inline void putUInt16 (std::string& bytes, std::size_t offset, std::uint16_t value)
{
    bytes.at (offset) = static_cast<char> (value & 0xFF);
    bytes.at (offset + 1) = static_cast<char> (value >> 8);
}

inline void putUInt32 (std::string& bytes, std::size_t offset, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes.at (offset + static_cast<std::size_t> (i)) = static_cast<char> ((value >> (8 * i)) & 0xFF);
}

inline std::string uint16Bytes (std::uint16_t value)
{
    std::string bytes (2, '\0');
    putUInt16 (bytes, 0, value);
    return bytes;
}

inline std::string uint32Bytes (std::uint32_t value)
{
    std::string bytes (4, '\0');
    putUInt32 (bytes, 0, value);
    return bytes;
}

/** A local header as another tool writes it, extra field included. */
inline std::string localHeader (const std::string& name, const std::string& extra, std::uint16_t method,
                                std::uint32_t crc, std::uint32_t compressedSize, std::uint32_t uncompressedSize)
{
    return uint32Bytes (0x04034B50) + uint16Bytes (20) + uint16Bytes (0) + uint16Bytes (method) + uint16Bytes (0x6000)
        + uint16Bytes (0x5821) + uint32Bytes (crc) + uint32Bytes (compressedSize) + uint32Bytes (uncompressedSize)
        + uint16Bytes (static_cast<std::uint16_t> (name.size())) + uint16Bytes (static_cast<std::uint16_t> (extra.size()))
        + name + extra;
}

} // namespace Quorvel::zip::test
