#pragma once

#include <cstdint>
#include <ostream>

namespace Quorvel::zip
{
struct ZipDirectory;

namespace detail
{
class ZipStreamReader;

/** Record signatures and fixed record sizes of the archive format. */
inline constexpr std::uint32_t kLocalHeaderSignature = 0x04034B50;
inline constexpr std::uint32_t kCentralRecordSignature = 0x02014B50;
inline constexpr std::uint32_t kEndRecordSignature = 0x06054B50;
inline constexpr std::uint64_t kLocalHeaderSize = 30;
inline constexpr std::uint64_t kCentralRecordSize = 46;
inline constexpr std::uint64_t kEndRecordSize = 22;

/** What the 16- and 32-bit fields can hold: entry counts and name, extra field
    and comment lengths; sizes, offsets and the length of the whole archive. */
inline constexpr std::uint64_t kMaxUInt16 = 0xFFFF;
inline constexpr std::uint64_t kMaxUInt32 = 0xFFFFFFFF;

inline void writeUInt16 (std::ostream& out, std::uint16_t value)
{
    const char bytes[2] = {static_cast<char> (value & 0xFF), static_cast<char> ((value >> 8) & 0xFF)};
    out.write (bytes, 2);
}

inline void writeUInt32 (std::ostream& out, std::uint32_t value)
{
    const char bytes[4] = {static_cast<char> (value & 0xFF), static_cast<char> ((value >> 8) & 0xFF),
                           static_cast<char> ((value >> 16) & 0xFF), static_cast<char> ((value >> 24) & 0xFF)};
    out.write (bytes, 4);
}

/** Reads one central-directory record at the reader's position; throws a
    CException on a wrong signature or a record cut short. */
void readCentralRecord (ZipStreamReader& reader, ZipDirectory& record);

} // namespace detail
} // namespace Quorvel::zip
