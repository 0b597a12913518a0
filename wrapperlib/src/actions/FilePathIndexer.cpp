/*
 * Keeps folder-path fragments in fixed 260-byte nodes and turns the table into a binary archive
 * and back. Adding a fragment searches the nodes, takes the first free one and raises the used
 * count, which also limits the indexes that lookups by index accept. Serialize writes the header,
 * the indexer record and then the nodes, and DeserializeQuorvelData must read the same fields in
 * the same order through ArchiveReader, which throws on the first mismatch. Reading ends by
 * reconciling capacity and used count with the nodes obtained, whether or not it failed part way.
 */
#include "actions/FilePathIndexer.h"

#include "CLog.h"

#include <boost/archive/archive_exception.hpp>

#include <algorithm>
#include <cstring>
#include <exception>
#include <limits>

namespace Quorvel
{
namespace WrapperLib
{
namespace
{
// The archive header: signature length and text, library version, the
// native sizes of int, long, float and double, and the byte-order check.
constexpr char kSignature[] = "serialization::archive";
// The terminating zero is left out because the archive stores the text by its length, here 22
// bytes.
constexpr std::uint64_t kSignatureLength = sizeof (kSignature) - 1;
constexpr std::uint16_t kOldestReadableLibraryVersion = 8; // same layout as 10 from 8 on
constexpr std::uint8_t kNativeSizes[] = {4, 8, 4, 8};
constexpr std::int32_t kByteOrderCheck = 1;

// The sum of the fixed fields: 8 + 22 for the signature, 2 for the library version, 4 for the
// sizes and 4 for the byte order make 40; class info 5 and four integers 16 make 61; the vector's
// class info 5, count 8 and item version 4 make 78. A change to any fixed field in Serialize has
// to change this number too.
constexpr std::size_t kEmptyArchiveSize = 78; // header, indexer record, empty node vector
constexpr std::size_t kNodeClassInfoSize = 5; // tracking flag and class version, once
// Parent index, path length and the full path field: 4 + 8 + 260 = 272 bytes.
constexpr std::size_t kNodeRecordSize = 4 + 8 + FilePathIndexer::kPathSize;
// The reader accepts path arrays shorter than the field, so the least a node can occupy is 12
// bytes; dividing the bytes left by this gives an upper bound for a plausible node count.
constexpr std::size_t kSmallestStoredNode = 4 + 8; // parent and an empty path array

// Writes exactly sizeof (Integer) bytes, lowest first, whatever the byte order of the machine. The
// type of the argument therefore decides the layout: passing a 32-bit value where the format has
// 64 bits would shift everything after it.
template <typename Integer>
void appendLittleEndian (std::string& bytes, Integer value)
{
    // A negative value is sign-extended here, but only its own width is written, so a 32-bit -1
    // becomes four FF bytes.
    auto bits = static_cast<std::uint64_t> (value);
    for (std::size_t i = 0; i < sizeof (Integer); ++i)
    {
        bytes.push_back (static_cast<char> (bits & 0xFFu));
        bits >>= 8;
    }
}

/** The tracking flag and class version every record of ours writes: no
        tracking, class version 0. */
void appendClassInfo (std::string& bytes)
{
    bytes.push_back (0);
    appendLittleEndian (bytes, std::uint32_t{0});
}

/** The fragment's bytes, bounded by the field. */
std::size_t boundedLength (const char* field) noexcept
{
    // A fragment that fills all 260 bytes has no terminator, so the search stops at the field's
    // end and the full size is the answer.
    const void* end = std::memchr (field, 0, FilePathIndexer::kPathSize);
    return end == nullptr ? FilePathIndexer::kPathSize
                          : static_cast<std::size_t> (static_cast<const char*> (end) - field);
}

void writePath (FilePathIndexer::PathNode& node, const std::string& path) noexcept
{
    // Clearing the whole field first removes the tail of a longer earlier fragment; without it,
    // writing "ab" over "wxyz" would read back as "abyz", and stale bytes would also go into the
    // archive.
    std::memset (node.path, 0, FilePathIndexer::kPathSize);
    std::memcpy (node.path, path.data(), std::min (path.size(), FilePathIndexer::kPathSize));
}

void logFailure (const char* prefix, const char* text)
{
    logger().buildLog ("parameters", eLogError, prefix, text);
}
} // namespace

//==============================================================================
/** Reads the archive layout from a bounded byte range; every shortfall or
    foreign value throws the archive library's exception with its own code. */
class FilePathIndexer::ArchiveReader
{
public:
    // Keeps only a pointer to the bytes, so the data must outlive the reader. A null pointer is
    // acceptable with size 0, since the first read then throws before touching it.
    ArchiveReader (const unsigned char* data, std::size_t size) noexcept
        : mData (data)
        , mSize (size)
    {
    }

    // Cannot wrap below zero, because take() moves the position only after checking that the bytes
    // are there.
    std::size_t Remaining() const noexcept { return mSize - mPosition; }

    // Checks the fields in the order Serialize writes them and leaves the position at the
    // indexer's class info. Library versions 8 to 10 pass.
    void ReadHeader()
    {
        if (readInteger<std::uint64_t>() != kSignatureLength)
            throw boost::archive::archive_exception (boost::archive::archive_exception::invalid_signature);

        const unsigned char* signature = take (kSignatureLength);
        if (std::memcmp (signature, kSignature, kSignatureLength) != 0)
            throw boost::archive::archive_exception (boost::archive::archive_exception::invalid_signature);

        const auto libraryVersion = readInteger<std::uint16_t>();
        if (libraryVersion > kArchiveLibraryVersion || libraryVersion < kOldestReadableLibraryVersion)
            throw boost::archive::archive_exception (boost::archive::archive_exception::unsupported_version);

        for (const std::uint8_t expected : kNativeSizes)
            if (readInteger<std::uint8_t>() != expected)
                throw boost::archive::archive_exception (
                    boost::archive::archive_exception::incompatible_native_format, "size of int, long, float or double");

        if (readInteger<std::int32_t>() != kByteOrderCheck)
            throw boost::archive::archive_exception (boost::archive::archive_exception::incompatible_native_format,
                                                     "byte order");
    }

    /** A record's tracking flag and class version: ours are never tracked and
        have only version 0, so anything else is data of a foreign writer. */
    void ReadClassInfo()
    {
        if (readInteger<std::uint8_t>() != 0)
            throw boost::archive::archive_exception (boost::archive::archive_exception::unsupported_class_version,
                                                     "tracked record");
        if (readInteger<std::uint32_t>() != 0)
            throw boost::archive::archive_exception (boost::archive::archive_exception::unsupported_class_version);
    }

    // Counterpart of appendLittleEndian: starts at the last byte, which is the highest, and shifts
    // the others in below it. The bytes 2C 01 00 00 give 0x12C, which is 300.
    template <typename Integer>
    Integer readInteger()
    {
        const unsigned char* bytes = take (sizeof (Integer));
        std::uint64_t bits = 0;
        for (std::size_t i = sizeof (Integer); i > 0; --i)
            bits = (bits << 8) | bytes[i - 1];
        return static_cast<Integer> (bits);
    }

    /** The next count bytes; throws when the data holds fewer. */
    const unsigned char* take (std::size_t count)
    {
        // Comparing with the bytes left, rather than adding count to the position, keeps a huge
        // count from overflowing the sum and passing the test.
        if (count > Remaining())
            throw boost::archive::archive_exception (boost::archive::archive_exception::input_stream_error);
        const unsigned char* start = mData + mPosition;
        mPosition += count;
        return start;
    }

private:
    const unsigned char* mData;
    std::size_t mSize;
    std::size_t mPosition = 0;
};

//==============================================================================
std::string FilePathIndexer::PathNode::GetPath() const
{
    return std::string (path, boundedLength (path));
}

// The node vector is sized from mCapacity, not from the argument, so the replacement for 0 or less
// applies to it as well. This relies on mCapacity being declared before mNodes in the class, since
// members are initialised in declaration order.
FilePathIndexer::FilePathIndexer (int id, int parentId, int capacity)
    : mId (id)
    , mParentId (parentId)
    , mCapacity (capacity <= 0 ? kDefaultCapacity : capacity)
    , mNodes (static_cast<std::size_t> (mCapacity))
{
}

FilePathIndexer::FilePathIndexer (const FilePathIndexer& other) = default;

FilePathIndexer& FilePathIndexer::operator= (const FilePathIndexer& other) = default;

FilePathIndexer::~FilePathIndexer() = default;

bool FilePathIndexer::AddPath (std::string path, int& index, int parent)
{
    // These limits come before the search, so a table with 16 nodes in use refuses even a fragment
    // it already holds.
    if (path.size() > kPathSize || mUsedCount >= kMaxUsedNodes)
    {
        index = -1;
        return false;
    }

    const int existing = FindPath (path);
    // The same text under another parent is a different folder, so it goes on to take a node of
    // its own.
    if (existing != -1 && mNodes[static_cast<std::size_t> (existing)].parent == parent)
    {
        index = existing;
        return true;
    }

    // A table with fewer than 16 nodes fills up here: with a capacity of 4 and four filled nodes,
    // the used limit above is not reached but no free node is found.
    const int freeNode = FindPath ("");
    if (freeNode == -1)
        return false;

    auto& node = mNodes[static_cast<std::size_t> (freeNode)];
    writePath (node, path);
    node.parent = parent;
    index = freeNode;

    // Stored data may count more nodes in use than are filled; the count still
    // never passes the nodes held, or the archive written next contradicts itself.
    if (mUsedCount < static_cast<std::int32_t> (mNodes.size()))
        ++mUsedCount;
    return true;
}

int FilePathIndexer::FindPath (std::string path) const
{
    if (path.size() > kPathSize)
        return -1;

    for (std::size_t i = 0; i < mNodes.size(); ++i)
    {
        const auto& field = mNodes[i].path;
        // Comparing lengths first keeps "abc" from matching "abcd" and keeps memcmp inside the
        // field. An empty path compares zero bytes and so matches the first node with an empty
        // field.
        if (boundedLength (field) == path.size() && std::memcmp (field, path.data(), path.size()) == 0)
            return static_cast<int> (i);
    }
    return -1;
}

bool FilePathIndexer::UpdatePathAtIndex (int index, std::string path, int parent)
{
    // Both refusals come before any write, so a failed call leaves the node and the used count as
    // they were.
    PathNode* node = GetPathNodeAtIndex (index);
    if (node == nullptr || path.size() > kPathSize)
        return false;

    if (path.empty())
        mUsedCount = std::max (0, mUsedCount - 1);

    writePath (*node, path);
    node->parent = parent;
    return true;
}

FilePathIndexer::PathNode* FilePathIndexer::GetPathNodeAtIndex (int index)
{
    // Shares the const version's range check; the cast only takes off the const added for that
    // call, as the object itself is not const here.
    return const_cast<PathNode*> (static_cast<const FilePathIndexer&> (*this).GetPathNodeAtIndex (index));
}

// Free nodes beyond the used count are out of reach: a new indexer holds 16 nodes but answers null
// for index 0 until something is added. The pointer leads into mNodes, so replacing the node
// vector, for instance by assignment, invalidates it.
const FilePathIndexer::PathNode* FilePathIndexer::GetPathNodeAtIndex (int index) const
{
    // The used count of stored data is not trusted to fit the nodes held.
    if (index < 0 || index >= mUsedCount || static_cast<std::size_t> (index) >= mNodes.size())
        return nullptr;
    return &mNodes[static_cast<std::size_t> (index)];
}

std::size_t FilePathIndexer::GetEmptyArchiveSize (int capacity) noexcept
{
    // For 16 nodes this is 78 + 5 + 16 * 272 = 4435, and for one node 355.
    const auto nodes = static_cast<std::size_t> (capacity <= 0 ? kDefaultCapacity : capacity);
    return kEmptyArchiveSize + kNodeClassInfoSize + nodes * kNodeRecordSize;
}

unsigned int FilePathIndexer::GetParameterDataSize() const
{
    if (mCapacity == -1)
        return 0;
    // Builds the complete archive just to measure it, so the cost is that of a full Serialize.
    return static_cast<unsigned int> (Serialize().size());
}

std::string FilePathIndexer::Serialize() const
{
    std::string bytes;
    bytes.reserve (kEmptyArchiveSize + (mNodes.empty() ? 0 : kNodeClassInfoSize + mNodes.size() * kNodeRecordSize));

    appendLittleEndian (bytes, kSignatureLength);
    bytes.append (kSignature, kSignatureLength);
    appendLittleEndian (bytes, kArchiveLibraryVersion);
    for (const std::uint8_t size : kNativeSizes)
        bytes.push_back (static_cast<char> (size));
    appendLittleEndian (bytes, kByteOrderCheck);

    appendClassInfo (bytes);
    appendLittleEndian (bytes, mUsedCount);
    appendLittleEndian (bytes, mId);
    appendLittleEndian (bytes, mParentId);
    appendLittleEndian (bytes, mCapacity);

    appendClassInfo (bytes);
    appendLittleEndian (bytes, static_cast<std::uint64_t> (mNodes.size()));
    appendLittleEndian (bytes, std::uint32_t{0}); // item version

    // Written once before the first node and left out for an empty vector; the reader expects it
    // only when the count is above 0.
    if (! mNodes.empty())
        appendClassInfo (bytes);

    for (const auto& node : mNodes)
    {
        appendLittleEndian (bytes, node.parent);
        // The length is the full field size for short and free nodes too, so the archive's size
        // depends on the number of nodes and not on the text in them.
        appendLittleEndian (bytes, static_cast<std::uint64_t> (kPathSize));
        bytes.append (node.path, kPathSize);
    }
    return bytes;
}

FilePathIndexer FilePathIndexer::DeserializeQuorvelData (std::pair<void*, unsigned int> data)
{
    // Starts as the default table, so a failure in the header still returns 16 free nodes with id
    // -1.
    FilePathIndexer indexer;

    try
    {
        ArchiveReader reader (static_cast<const unsigned char*> (data.first), data.first == nullptr ? 0 : data.second);
        reader.ReadHeader();

        reader.ReadClassInfo();
        indexer.mUsedCount = reader.readInteger<std::int32_t>();
        indexer.mId = reader.readInteger<std::int32_t>();
        indexer.mParentId = reader.readInteger<std::int32_t>();
        indexer.mCapacity = reader.readInteger<std::int32_t>();

        reader.ReadClassInfo();
        const auto count = reader.readInteger<std::uint64_t>();
        reader.readInteger<std::uint32_t>(); // item version: the node record has only version 0

        // From here the default nodes are gone: a later failure leaves only the nodes read
        // completely up to that point.
        indexer.mNodes.clear();

        if (count > 0)
        {
            reader.ReadClassInfo();

            // A count the data cannot hold is refused before anything is allocated.
            if (count > reader.Remaining() / kSmallestStoredNode)
                throw boost::archive::archive_exception (boost::archive::archive_exception::input_stream_error,
                                                         "node count beyond the data");

            indexer.mNodes.reserve (static_cast<std::size_t> (count));

            for (std::uint64_t i = 0; i < count; ++i)
            {
                PathNode node;
                node.parent = reader.readInteger<std::int32_t>();

                const auto length = reader.readInteger<std::uint64_t>();
                // Must precede the copy, which would otherwise write past the 260-byte field.
                // Shorter lengths are fine, because a new PathNode is already filled with zeros.
                if (length > kPathSize)
                    throw boost::archive::archive_exception (boost::archive::archive_exception::array_size_too_short);

                const unsigned char* path = reader.take (static_cast<std::size_t> (length));
                std::memcpy (node.path, path, static_cast<std::size_t> (length));
                indexer.mNodes.push_back (node);
            }
        }
    }
    catch (const boost::archive::archive_exception& e)
    {
        logFailure ("[FILE PATH INDEXER]: Unable to deserialize indexer data, boost exception: ", e.what());
    }
    catch (const std::exception& e)
    {
        logFailure ("[FILE PATH INDEXER]: Unable to deserialize indexer data with error : ", e.what());
    }
    catch (...)
    {
        logger().buildLog ("parameters", eLogError,
                           "[FILE PATH INDEXER]: Unable to deserialize indexer data");
    }

    // Runs after a failure as well, since the counts may have been read while the nodes were not.
    indexer.reconcileWithNodes();
    return indexer;
}

// A record claiming capacity 16 and 20 used nodes but holding 3 ends with both at 3, and a
// negative used count becomes 0. The node count is limited to the 32-bit maximum first so that the
// cast cannot overflow.
void FilePathIndexer::reconcileWithNodes()
{
    // Stored data may disagree with itself. The nodes held are the truth: the
    // capacity names them, and no more nodes can be in use than are held.
    const auto held = static_cast<std::int32_t> (std::min<std::size_t> (mNodes.size(),
                                                                        std::numeric_limits<std::int32_t>::max()));
    if (mCapacity != held)
        mCapacity = held;

    mUsedCount = std::clamp (mUsedCount, std::int32_t{0}, held);
}

} // namespace WrapperLib
} // namespace Quorvel
