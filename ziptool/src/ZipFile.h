#pragma once

#include "Crc32.h"
#include "ZipDirectory.h"

#include <istream>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace Quorvel::zip
{
/** A whole stored (uncompressed) ZIP archive held in memory: the bytes of each
    entry by name, plus the central-directory records in archive order.

    Presets are exported into and imported from these archives. Entries are
    added with AddFile and the archive is written to, or read from, a seekable
    binary stream in one go. Only one disk, no data descriptors, no encryption,
    no ZIP64 and no archive comment.

    Copyable on purpose: it is a plain value made of a map and a vector.

    Entry names are handed back as the archive holds them; ziptool itself never
    creates a file from an entry name, so whoever does must confine the path. */
class ZipFile
{
public:
    /** At most this many entries: the counts of the end record are 16-bit. */
    static constexpr std::size_t kMaxEntries = 0xFFFF;

    ZipFile() = default;

    /** Adds the whole content of the stream, from its first byte, as a stored
        entry named name. Returns false, logging why, when the name is already
        present, when the stream's size cannot be measured or its content
        cannot be read whole, or when the entry would break the format's limits
        (65535 entries, 65535-byte names, an archive below 4 GiB); the archive
        is then unchanged. Reads through the stream's buffer: the buffer's
        position moves, the stream's state flags do not change. */
    bool AddFile (const std::string& name, const std::istream& stream);

    /** Entry name to the entry's bytes; every record has its bytes here. */
    std::map<std::string, std::string> datas;

    /** The central-directory records, in the order of the archive. */
    std::vector<ZipDirectory> directories;
};

/** Writes the whole archive from the stream's beginning. A stream that cannot
    be positioned is left failed with nothing written. Throws a CException when
    a record has no bytes in datas (what was written stays in the stream) or,
    before writing anything, when the archive does not fit the format's 16- and
    32-bit fields. */
std::ostream& operator<< (std::ostream& out, const ZipFile& archive);

/** Reads a whole archive from the stream's beginning into an empty ZipFile.
    An empty, unreadable or non-ZIP stream only logs a warning. A damaged,
    truncated or inconsistent archive throws a CException. Reads through the
    stream's buffer, leaving its state flags alone. */
ZipFile& operator<< (ZipFile& archive, const std::istream& in);

/** Returns the bytes of record's entry as stored, after checking its local
    header against the record (and, for a stored entry, its CRC-32). Throws a
    CException when they disagree or the stream is too short. */
std::string LoadLocalRecordData (const ZipDirectory& record, const std::istream& in);

} // namespace Quorvel::zip
