#pragma once

#include <cstdint>
#include <istream>
#include <ostream>
#include <string>

namespace Quorvel::zip
{
/** One entry's central-directory record, field for field as the archive holds
    it. A plain copyable value: the archive keeps one per entry, in order. */
struct ZipDirectory
{
    std::uint16_t versionMadeBy = 0;
    std::uint16_t versionNeeded = 0; ///< version needed to extract
    std::uint16_t flags = 0; ///< general-purpose bit flags
    std::uint16_t compressionMethod = 0; ///< 0 = stored
    std::uint16_t modificationTime = 0; ///< MS-DOS time
    std::uint16_t modificationDate = 0; ///< MS-DOS date
    std::uint32_t crc = 0; ///< CRC-32 of the entry's bytes
    std::uint32_t compressedSize = 0;
    std::uint32_t uncompressedSize = 0;
    std::uint16_t diskNumberStart = 0;
    std::uint16_t internalAttributes = 0;
    std::uint32_t externalAttributes = 0;
    std::uint32_t localHeaderOffset = 0; ///< from the start of the archive
    std::string fileName; ///< the entry's name, byte for byte
    std::string extraField; ///< raw bytes of the central record's extra field
    std::string fileComment; ///< raw bytes of the entry's comment
};

/** Field-by-field equality, so a record read back can be compared with the one
    that was written. */
bool operator== (const ZipDirectory& a, const ZipDirectory& b);
bool operator!= (const ZipDirectory& a, const ZipDirectory& b);

/** Writes the entry's 30-byte local header and its name (no extra field). A
    name longer than its 16-bit length field sets the stream's failbit and
    writes nothing. */
void WriteRecordLocalHeader (const ZipDirectory& record, std::ostream& out);

/** Writes the record as a central-directory record. A name, extra field or
    comment longer than its 16-bit length field sets the stream's failbit and
    writes nothing. */
std::ostream& operator<< (std::ostream& out, const ZipDirectory& record);

/** Reads one central-directory record at the stream's current position into
    record. Reads through the stream's buffer, leaving its state flags alone.
    Throws a CException on a wrong signature or a record cut short. */
ZipDirectory& operator<< (ZipDirectory& record, const std::istream& in);

} // namespace Quorvel::zip
