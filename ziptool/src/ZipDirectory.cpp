/*
 * Compares ZIP directory records, writes them as local headers or central directory records, and
 * reads central records back. Both writers check lengths before the first byte goes out and share
 * the run of fields the two layouts have in common. The texts follow the fixed part; their lengths
 * come from the strings when writing and tell how many bytes to take when reading. The order of
 * the calls is the file layout, so reader and writer must change together.
 */
#include "ZipDirectory.h"

#include "ZipErrors.h"
#include "ZipFormat.h"
#include "ZipStreamReader.h"

#include <tuple>

namespace Quorvel::zip
{
namespace
{
// Holds references, not copies, so the tuple must not outlive r. Both comparisons rest on it: a
// field added to ZipDirectory counts in them only once it is listed here.
auto asTuple (const ZipDirectory& r)
{
    return std::tie (r.versionMadeBy, r.versionNeeded, r.flags, r.compressionMethod, r.modificationTime,
                     r.modificationDate, r.crc, r.compressedSize, r.uncompressedSize, r.diskNumberStart,
                     r.internalAttributes, r.externalAttributes, r.localHeaderOffset, r.fileName,
                     r.extraField, r.fileComment);
}

/** The fields a local header and a central record both hold, in the same order:
    from the version needed to the length of the file name. */
void writeSharedFields (std::ostream& out, const ZipDirectory& record)
{
    using namespace detail;
    writeUInt16 (out, record.versionNeeded);
    writeUInt16 (out, record.flags);
    writeUInt16 (out, record.compressionMethod);
    writeUInt16 (out, record.modificationTime);
    writeUInt16 (out, record.modificationDate);
    writeUInt32 (out, record.crc);
    writeUInt32 (out, record.compressedSize);
    writeUInt32 (out, record.uncompressedSize);
    // The cast can't cut the length, as both callers have already turned away names above 65535
    // bytes.
    writeUInt16 (out, static_cast<std::uint16_t> (record.fileName.size()));
}
} // namespace

bool operator== (const ZipDirectory& a, const ZipDirectory& b)
{
    return asTuple (a) == asTuple (b);
}

bool operator!= (const ZipDirectory& a, const ZipDirectory& b)
{
    return ! (a == b);
}

void WriteRecordLocalHeader (const ZipDirectory& record, std::ostream& out)
{
    using namespace detail;

    // A wrapped length would make every later offset of the archive wrong.
    if (record.fileName.size() > kMaxUInt16)
    {
        out.setstate (std::ios_base::failbit);
        return;
    }

    writeUInt32 (out, kLocalHeaderSignature);
    writeSharedFields (out, record);
    // The extra field's length. The record's own extraField is left out here, so a header takes 30
    // bytes plus the name: 35 for a.txt.
    writeUInt16 (out, 0);
    out.write (record.fileName.data(), static_cast<std::streamsize> (record.fileName.size()));
}

std::ostream& operator<< (std::ostream& out, const ZipDirectory& record)
{
    using namespace detail;

    // All three lengths are checked first, so a refused record leaves no partial bytes in the
    // stream.
    if (record.fileName.size() > kMaxUInt16 || record.extraField.size() > kMaxUInt16
        || record.fileComment.size() > kMaxUInt16)
    {
        out.setstate (std::ios_base::failbit);
        return out;
    }

    writeUInt32 (out, kCentralRecordSignature);
    writeUInt16 (out, record.versionMadeBy);
    writeSharedFields (out, record);
    writeUInt16 (out, static_cast<std::uint16_t> (record.extraField.size()));
    writeUInt16 (out, static_cast<std::uint16_t> (record.fileComment.size()));
    writeUInt16 (out, record.diskNumberStart);
    writeUInt16 (out, record.internalAttributes);
    writeUInt32 (out, record.externalAttributes);
    writeUInt32 (out, record.localHeaderOffset);
    out.write (record.fileName.data(), static_cast<std::streamsize> (record.fileName.size()));
    out.write (record.extraField.data(), static_cast<std::streamsize> (record.extraField.size()));
    out.write (record.fileComment.data(), static_cast<std::streamsize> (record.fileComment.size()));
    return out;
}

ZipDirectory& operator<< (ZipDirectory& record, const std::istream& in)
{
    // Reads straight from the stream buffer; in is const, so its state flags don't show a failed
    // read.
    detail::ZipStreamReader reader (in.rdbuf());
    detail::readCentralRecord (reader, record);
    return record;
}

namespace detail
{
void readCentralRecord (ZipStreamReader& reader, ZipDirectory& record)
{
    constexpr const char* what = "a central directory record";

    const auto signature = reader.readUInt32 (what);
    if (signature != kCentralRecordSignature)
        fail ("incorrect file format, signature of dir central in zip file is " + std::to_string (signature),
              kLineCentralRecordSignature);

    // The fixed part first, so a short record fails before anything is taken from it.
    reader.require (kCentralRecordSize - 4, what);

    // Filled aside and moved at the end, so an exception midway leaves the caller's record as it
    // was.
    ZipDirectory read;
    // The reads down to localHeaderOffset add up to 42 bytes, the 46 of a central record less the
    // signature already taken.
    read.versionMadeBy = reader.readUInt16 (what);
    read.versionNeeded = reader.readUInt16 (what);
    read.flags = reader.readUInt16 (what);
    read.compressionMethod = reader.readUInt16 (what);
    read.modificationTime = reader.readUInt16 (what);
    read.modificationDate = reader.readUInt16 (what);
    read.crc = reader.readUInt32 (what);
    read.compressedSize = reader.readUInt32 (what);
    read.uncompressedSize = reader.readUInt32 (what);
    const auto nameLength = reader.readUInt16 (what);
    const auto extraLength = reader.readUInt16 (what);
    const auto commentLength = reader.readUInt16 (what);
    read.diskNumberStart = reader.readUInt16 (what);
    read.internalAttributes = reader.readUInt16 (what);
    read.externalAttributes = reader.readUInt32 (what);
    read.localHeaderOffset = reader.readUInt32 (what);

    // One check covers all three texts, at most 3 * 65535 = 196605 bytes. Name, extra field and
    // comment must then be read in this order.
    reader.require (std::uint64_t{nameLength} + extraLength + commentLength, what);
    read.fileName = reader.readBytes (nameLength, what);
    read.extraField = reader.readBytes (extraLength, what);
    read.fileComment = reader.readBytes (commentLength, what);

    record = std::move (read);
}

} // namespace detail
} // namespace Quorvel::zip
