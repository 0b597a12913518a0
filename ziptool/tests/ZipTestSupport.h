#pragma once

#include "CLog.h"
#include "ZipFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

namespace Quorvel::zip::test
{
/** Records every line the logger lets through while it is registered. */
class LogCapture : public CLog::Output
{
public:
    LogCapture() { CSingleton<CLog>::getInstance()->setOutput(this); }
    ~LogCapture() { CSingleton<CLog>::getInstance()->setOutput(nullptr); }

    void Print(const std::string& line) override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mLines.push_back(line);
    }

    /** True when a line of category "common" at the level holds the text. */
    bool has(const char* levelName, const std::string& text) const
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return std::any_of(mLines.begin(), mLines.end(), [&](const std::string& line) {
            return line.find("| common") != std::string::npos
                && line.find(std::string("| ") + levelName) != std::string::npos
                && line.find(text) != std::string::npos;
        });
    }

    std::size_t size() const
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mLines.size();
    }

private:
    mutable std::mutex mMutex;
    std::vector<std::string> mLines;

    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
};

inline std::string bytesOf(const ZipFile& archive)
{
    std::ostringstream out(std::ios::binary);
    out << archive;
    EXPECT_TRUE(out.good());
    return out.str();
}

inline ZipFile archiveWith(const std::vector<std::pair<std::string, std::string>>& entries)
{
    ZipFile archive;
    for (const auto& [name, content] : entries)
    {
        std::istringstream in(content, std::ios::binary);
        EXPECT_TRUE(archive.AddFile(name, in)) << name;
    }
    return archive;
}

inline ZipFile readArchive(const std::string& bytes)
{
    std::istringstream in(bytes, std::ios::binary);
    ZipFile archive;
    archive << in;
    return archive;
}

inline void putUInt16(std::string& bytes, std::size_t offset, std::uint16_t value)
{
    bytes.at(offset) = static_cast<char>(value & 0xFF);
    bytes.at(offset + 1) = static_cast<char>(value >> 8);
}

inline void putUInt32(std::string& bytes, std::size_t offset, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes.at(offset + static_cast<std::size_t>(i)) = static_cast<char>((value >> (8 * i)) & 0xFF);
}

inline std::string uint16Bytes(std::uint16_t value)
{
    std::string bytes(2, '\0');
    putUInt16(bytes, 0, value);
    return bytes;
}

inline std::string uint32Bytes(std::uint32_t value)
{
    std::string bytes(4, '\0');
    putUInt32(bytes, 0, value);
    return bytes;
}

/** A local header as another tool writes it, extra field included. */
inline std::string localHeader(const std::string& name, const std::string& extra, std::uint16_t method,
                               std::uint32_t crc, std::uint32_t compressedSize, std::uint32_t uncompressedSize)
{
    return uint32Bytes(0x04034B50) + uint16Bytes(20) + uint16Bytes(0) + uint16Bytes(method) + uint16Bytes(0x6000)
         + uint16Bytes(0x5821) + uint32Bytes(crc) + uint32Bytes(compressedSize) + uint32Bytes(uncompressedSize)
         + uint16Bytes(static_cast<std::uint16_t>(name.size())) + uint16Bytes(static_cast<std::uint16_t>(extra.size()))
         + name + extra;
}

} // namespace Quorvel::zip::test
