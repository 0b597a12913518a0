#include "ZipFile.h"

#include "ZipErrors.h"
#include "ZipFormat.h"
#include "ZipStreamReader.h"

#include <algorithm>
#include <ctime>
#include <iterator>

namespace Quorvel::zip
{
using namespace detail;

namespace
{
// Measured streams are read in blocks of this size, so a stream that delivers
// less than it announced costs no more memory than it delivered.
constexpr std::uint64_t kReadBlockSize = 1024 * 1024;

std::uint64_t localEntryLength (std::uint64_t nameLength, std::uint64_t dataLength)
{
    return kLocalHeaderSize + nameLength + dataLength;
}

std::uint64_t centralRecordLength (const ZipDirectory& record)
{
    return kCentralRecordSize + record.fileName.size() + record.extraField.size() + record.fileComment.size();
}

/** MS-DOS time and date of the moment of the call, in local time. */
void stampWithLocalTime (ZipDirectory& record)
{
    const std::time_t now = std::time (nullptr);
    std::tm local{};
    if (localtime_r (&now, &local) == nullptr)
        return;

    record.modificationTime = static_cast<std::uint16_t> (local.tm_hour * 2048 + local.tm_min * 32 + local.tm_sec / 2);
    record.modificationDate =
        static_cast<std::uint16_t> ((local.tm_year + 1900 - 1980) * 512 + (local.tm_mon + 1) * 32 + local.tm_mday);
}

/** The whole content of the buffer from its first byte, or false (logged) when
    it cannot be measured, is larger than maxSize or delivers fewer bytes than
    it measured. */
bool readWholeStream (std::streambuf* buffer, const std::string& name, std::uint64_t maxSize, std::string& bytes)
{
    const auto end = buffer != nullptr ? buffer->pubseekoff (0, std::ios_base::end, std::ios_base::in)
                                       : std::streampos (std::streamoff (-1));
    if (end < 0 || buffer->pubseekpos (0, std::ios_base::in) != std::streampos (0))
    {
        logWarning ("This file " + name + " cannot be added, the size of its stream cannot be measured");
        return false;
    }

    const auto size = static_cast<std::uint64_t> (std::streamoff (end));
    if (size > maxSize)
    {
        logWarning ("This file " + name + " cannot be added, its " + std::to_string (size)
                    + " bytes would make the ZipFile reach 4 GiB");
        return false;
    }

    bytes.clear();
    while (bytes.size() < size)
    {
        const auto done = bytes.size();
        const auto step = std::min<std::uint64_t> (kReadBlockSize, size - done);
        bytes.resize (static_cast<std::size_t> (done + step));
        const auto got = buffer->sgetn (bytes.data() + done, static_cast<std::streamsize> (step));
        if (got < 0 || static_cast<std::uint64_t> (got) != step)
        {
            logWarning ("This file " + name + " cannot be added, its stream ended after "
                        + std::to_string (done + static_cast<std::uint64_t> (std::max<std::streamsize> (got, 0)))
                        + " of " + std::to_string (size) + " bytes");
            return false;
        }
    }
    return true;
}

/** Refuses, before anything is written, an archive whose counts, lengths,
    sizes or offsets would wrap in their 16- or 32-bit fields. Records without
    bytes are left to the writing loop, which reports them in order. */
void checkArchiveFitsTheFormat (const ZipFile& archive)
{
    const auto refuse = [] (const std::string& reason)
    { fail ("ZipFile is too large for the zip format, " + reason, kLineArchiveTooLarge); };

    if (archive.directories.size() > ZipFile::kMaxEntries)
        refuse ("it holds " + std::to_string (archive.directories.size()) + " entries");

    std::uint64_t length = kEndRecordSize;
    for (const auto& record : archive.directories)
    {
        if (record.fileName.size() > kMaxUInt16 || record.extraField.size() > kMaxUInt16
            || record.fileComment.size() > kMaxUInt16)
            refuse ("a name, extra field or comment is longer than 65535 bytes");

        const auto found = archive.datas.find (record.fileName);
        const std::uint64_t dataLength = found != archive.datas.end() ? found->second.size() : 0;
        if (dataLength > kMaxUInt32)
            refuse ("the entry " + record.fileName + " holds 4 GiB or more");

        length += localEntryLength (record.fileName.size(), dataLength) + centralRecordLength (record);
        if (length > kMaxUInt32)
            refuse ("the archive would reach 4 GiB");
    }
}

/** Where an entry's local header and bytes lie in the archive. */
struct LocalEntryExtent
{
    std::uint64_t begin = 0;
    std::uint64_t dataBegin = 0;
    std::uint64_t end = 0;
};

std::string describeMismatch (std::uint32_t crc, std::uint32_t compressedSize, std::uint32_t uncompressedSize,
                              std::uint16_t method, const std::string& name, const ZipDirectory& record)
{
    const auto pair = [] (const std::string& local, const std::string& directory)
    { return local + "[" + directory + "]\n"; };
    const auto method16 = [] (std::uint16_t value)
    { return std::to_string (static_cast<std::int16_t> (value)); };

    return "incorrect local header always <local value>[<directory value>]\n" + std::string (284, ' ')
        + "crc32, compressedsize, uncompressed, compressmethod, filename \n"
        + pair (std::to_string (crc), std::to_string (record.crc))
        + pair (std::to_string (compressedSize), std::to_string (record.compressedSize))
        + pair (std::to_string (uncompressedSize), std::to_string (record.uncompressedSize))
        + pair (method16 (method), method16 (record.compressionMethod)) + pair (name, record.fileName);
}

/** Reads and checks the record's local header; leaves the reader at the
    entry's bytes, which are known to be in the stream. */
LocalEntryExtent readLocalHeader (ZipStreamReader& reader, const ZipDirectory& record)
{
    constexpr const char* what = "a local header";

    if (! reader.seekTo (record.localHeaderOffset))
        fail ("incorrect file format, the local header of " + record.fileName + " at offset "
                  + std::to_string (record.localHeaderOffset) + " lies outside the zip file",
              kLineEntryOutsideArchive);

    LocalEntryExtent extent;
    extent.begin = record.localHeaderOffset;

    const auto signature = reader.readUInt32 (what);
    if (signature != kLocalHeaderSignature)
        fail ("incorrect file format, signature of local header in zip file is " + std::to_string (signature),
              kLineLocalHeaderSignature);

    reader.require (kLocalHeaderSize - 4, what);
    reader.skip (4, what); // version needed, flags
    const auto method = reader.readUInt16 (what);
    reader.skip (4, what); // modification time and date
    const auto crc = reader.readUInt32 (what);
    const auto compressedSize = reader.readUInt32 (what);
    const auto uncompressedSize = reader.readUInt32 (what);
    const auto nameLength = reader.readUInt16 (what);
    const auto extraLength = reader.readUInt16 (what);
    const auto name = reader.readBytes (nameLength, what);
    reader.skip (extraLength, what);

    if (crc != record.crc || compressedSize != record.compressedSize || uncompressedSize != record.uncompressedSize
        || method != record.compressionMethod || name != record.fileName)
        fail (describeMismatch (crc, compressedSize, uncompressedSize, method, name, record), kLineLocalHeaderMismatch);

    reader.require (compressedSize, "the data of a local entry");
    extent.dataBegin = reader.getPosition();
    extent.end = extent.dataBegin + compressedSize;
    return extent;
}

/** Reads the bytes that follow a checked local header. Stored bytes are
    checked against their CRC-32, so damage never passes for an entry's content;
    the bytes of a compressed entry are returned as they are. */
std::string readLocalData (ZipStreamReader& reader, const ZipDirectory& record)
{
    auto bytes = reader.readBytes (record.compressedSize, "the data of a local entry");

    if (record.compressionMethod == 0)
    {
        const auto actual = crc32 (0, bytes.data(), bytes.size());
        if (actual != record.crc)
            fail ("incorrect file format, the crc32 of " + record.fileName + " in zip file is "
                      + std::to_string (actual) + " but its header says " + std::to_string (record.crc),
                  kLineChecksumMismatch);
    }
    return bytes;
}

/** Steps over the local entries from the start; answers the position of the
    first signature that is not a local header's, and leaves it in signature. */
std::uint64_t walkLocalEntries (ZipStreamReader& reader, std::uint32_t& signature)
{
    constexpr const char* what = "a local header";
    std::uint64_t position = 0;

    while (signature == kLocalHeaderSignature)
    {
        reader.require (kLocalHeaderSize - 4, what);
        reader.skip (14, what); // up to the compressed size at offset 18
        const auto compressedSize = reader.readUInt32 (what);
        reader.skip (4, what);
        const auto nameLength = reader.readUInt16 (what);
        const auto extraLength = reader.readUInt16 (what);
        reader.skip (std::uint64_t{nameLength} + extraLength + compressedSize, "a local entry");

        position = reader.getPosition();
        signature = reader.readUInt32 ("the signature after a local entry");
    }
    return position;
}

/** Steps over the central records up to the end record, whose signature has
    then been read. */
void walkCentralDirectory (ZipStreamReader& reader, std::uint32_t signature)
{
    constexpr const char* what = "a central directory record";

    while (signature != kEndRecordSignature)
    {
        if (signature != kCentralRecordSignature)
            fail ("incorrect file format, signature of end dir central in zip file is " + std::to_string (signature),
                  kLineUnknownSignatureInDirectory);

        reader.require (kCentralRecordSize - 4, what);
        reader.skip (24, what); // up to the name length at offset 28
        const auto nameLength = reader.readUInt16 (what);
        const auto extraLength = reader.readUInt16 (what);
        const auto commentLength = reader.readUInt16 (what);
        reader.skip (12 + std::uint64_t{nameLength} + extraLength + commentLength, what);

        signature = reader.readUInt32 ("the signature after a central directory record");
    }
}

/** Entries of a sound archive never share bytes with each other or with the
    central directory; a lying archive that makes them overlap could otherwise
    multiply its own size in memory. */
class OccupiedRanges
{
public:
    explicit OccupiedRanges (std::uint64_t centralStart)
        : mCentralStart (centralStart)
    {
    }

    void claim (const LocalEntryExtent& extent, const std::string& name)
    {
        if (extent.end > mCentralStart)
            fail ("incorrect file format, the local entry of " + name + " at offset " + std::to_string (extent.begin)
                      + " runs into the central directory",
                  kLineEntryOutsideArchive);

        const auto next = mRanges.lower_bound (extent.begin);
        const bool overlapsNext = next != mRanges.end() && next->first < extent.end;
        const bool overlapsPrevious = next != mRanges.begin() && std::prev (next)->second > extent.begin;
        if (overlapsNext || overlapsPrevious)
            fail ("incorrect file format, the local entry of " + name + " at offset " + std::to_string (extent.begin)
                      + " overlaps another entry",
                  kLineEntryOutsideArchive);

        mRanges.emplace (extent.begin, extent.end);
    }

private:
    std::uint64_t mCentralStart;
    std::map<std::uint64_t, std::uint64_t> mRanges;
};

} // namespace

bool ZipFile::AddFile (const std::string& name, const std::istream& stream)
{
    if (datas.count (name) != 0)
    {
        logWarning ("This file " + name + " is already in the ZipFile");
        return false;
    }

    if (name.size() > kMaxUInt16)
    {
        logWarning ("A file name of " + std::to_string (name.size()) + " bytes is too long for the ZipFile");
        return false;
    }

    if (directories.size() >= kMaxEntries)
    {
        logWarning ("This file " + name + " cannot be added, the ZipFile already holds "
                    + std::to_string (kMaxEntries) + " entries");
        return false;
    }

    // Where the new local header goes, and how long the archive is so far.
    std::uint64_t offset = 0;
    std::uint64_t centralLength = 0;
    for (const auto& record : directories)
    {
        const auto found = datas.find (record.fileName);
        if (found == datas.end())
        {
            logWarning ("This file " + record.fileName + " is in the directories entry but not in the data map");
            return false;
        }
        offset += localEntryLength (record.fileName.size(), found->second.size());
        centralLength += centralRecordLength (record);
    }

    const std::uint64_t fixedLength = offset + centralLength + kEndRecordSize + localEntryLength (name.size(), 0)
        + kCentralRecordSize + name.size();
    const std::uint64_t maxDataLength = fixedLength < kMaxUInt32 ? kMaxUInt32 - fixedLength : 0;

    std::string bytes;
    if (! readWholeStream (stream.rdbuf(), name, maxDataLength, bytes))
        return false;

    ZipDirectory record;
    record.crc = crc32 (0, bytes.data(), bytes.size());
    record.compressedSize = static_cast<std::uint32_t> (bytes.size());
    record.uncompressedSize = record.compressedSize;
    record.localHeaderOffset = static_cast<std::uint32_t> (offset);
    record.fileName = name;
    stampWithLocalTime (record);

    datas.emplace (name, std::move (bytes));
    directories.push_back (std::move (record));
    return true;
}

std::ostream& operator<< (std::ostream& out, const ZipFile& archive)
{
    if (! out.seekp (0))
    {
        out.setstate (std::ios_base::failbit);
        return out;
    }

    checkArchiveFitsTheFormat (archive);

    for (const auto& record : archive.directories)
    {
        WriteRecordLocalHeader (record, out);
        const auto found = archive.datas.find (record.fileName);
        if (found == archive.datas.end())
            fail ("ZipFile is corrupted, a directory entry does not exist in datas", kLineEntryWithoutData);
        out.write (found->second.data(), static_cast<std::streamsize> (found->second.size()));
    }

    const auto centralStart = out.tellp();
    for (const auto& record : archive.directories)
        out << record;
    const auto centralEnd = out.tellp();

    if (centralStart < 0 || centralEnd < centralStart)
    {
        out.setstate (std::ios_base::failbit);
        return out;
    }

    writeUInt32 (out, kEndRecordSignature);
    writeUInt16 (out, 0);
    writeUInt16 (out, 0);
    writeUInt16 (out, static_cast<std::uint16_t> (archive.directories.size()));
    writeUInt16 (out, static_cast<std::uint16_t> (archive.directories.size()));
    writeUInt32 (out, static_cast<std::uint32_t> (centralEnd - centralStart));
    writeUInt32 (out, static_cast<std::uint32_t> (std::streamoff (centralStart)));
    writeUInt16 (out, 0);
    return out;
}

ZipFile& operator<< (ZipFile& archive, const std::istream& in)
{
    ZipStreamReader reader (in.rdbuf());

    std::uint32_t signature = 0;
    if (! reader.hasKnownSize() || ! reader.seekTo (0) || ! reader.tryReadUInt32 (signature)
        || signature != kLocalHeaderSignature)
    {
        logWarning ("there is no data in this zip, or it is corrupted");
        return archive;
    }

    const auto centralStart = walkLocalEntries (reader, signature);
    walkCentralDirectory (reader, signature);

    constexpr const char* what = "the end of central directory record";
    reader.require (kEndRecordSize - 4, what);
    const auto thisDisk = reader.readUInt16 (what);
    const auto directoryDisk = reader.readUInt16 (what);
    if (thisDisk != 0 || directoryDisk != 0)
        fail ("We dont support more than one disk, this disk id is " + std::to_string (thisDisk)
                  + "the central dir records start on disk " + std::to_string (directoryDisk),
              kLineMoreThanOneDisk);

    const auto recordsOnThisDisk = reader.readUInt16 (what);
    const auto recordsInTotal = reader.readUInt16 (what);
    if (recordsOnThisDisk != recordsInTotal)
        fail ("We dont support more than one disk, this disk id is ", kLineRecordCountsDiffer);

    reader.skip (4, what); // the directory's size tells nothing the walk did not
    const auto directoryOffset = reader.readUInt32 (what);
    if (directoryOffset != centralStart)
        logError ("the position of the central directory computed by parsing the file and the one using the end "
                  "central dir are different");

    if (! reader.seekTo (centralStart))
        fail ("incorrect file format, the central directory at offset " + std::to_string (centralStart)
                  + " cannot be reached",
              kLineTruncated);

    // Each record is read and checked before it is kept: a count larger than
    // the directory ends at the end record's signature, never in a huge reserve.
    for (std::uint32_t index = 0; index < recordsInTotal; ++index)
    {
        ZipDirectory record;
        readCentralRecord (reader, record);
        archive.directories.push_back (std::move (record));
    }

    OccupiedRanges occupied (centralStart);
    for (const auto& record : archive.directories)
    {
        const auto extent = readLocalHeader (reader, record);
        occupied.claim (extent, record.fileName);
        auto bytes = readLocalData (reader, record);
        archive.datas.emplace (record.fileName, std::move (bytes));
    }
    return archive;
}

std::string LoadLocalRecordData (const ZipDirectory& record, const std::istream& in)
{
    ZipStreamReader reader (in.rdbuf());
    readLocalHeader (reader, record);
    return readLocalData (reader, record);
}

} // namespace Quorvel::zip
