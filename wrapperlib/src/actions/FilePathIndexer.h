#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Quorvel
{
namespace WrapperLib
{
/** A small fixed-capacity table of folder-path fragments.

    Each node holds one fragment and the index of its parent node in another
    indexer (the parent indexer), so a folder is a chain of nodes across a chain
    of indexers. The table travels as the value of an internal data parameter,
    written as a binary archive of library version 10 whose bytes are fixed:
    78 bytes of header and, when there are nodes, 5 + 272 bytes per node (4435
    bytes for the usual 16 nodes).

    The archive reader and writer are our own, since the archive library of the
    system writes a newer library version. Stored values come from presets and
    host state, so the reader trusts nothing: it reads no byte past the data,
    allocates no more than the data can hold, and afterwards the header agrees
    with the nodes actually held.

    No internal locking: one thread at a time uses an indexer. */
class FilePathIndexer
{
public:
    /** Size of a node's path field; a fragment may fill it with no terminator. */
    static constexpr std::size_t kPathSize = 260;

    /** Capacity taken when the constructor is given 0 or less. */
    static constexpr int kDefaultCapacity = 16;

    /** AddPath never puts more nodes than this in use, whatever the capacity. */
    static constexpr int kMaxUsedNodes = 16;

    /** The archive library version written, and the newest one read. */
    static constexpr std::uint16_t kArchiveLibraryVersion = 10;

    /** One fragment of a folder path. A node whose path starts with a zero byte is free. */
    struct PathNode
    {
        std::int32_t parent = -1; ///< node index in the parent indexer; -1 for a root node
        char path[kPathSize] = {}; ///< zero-padded fragment, bounded at kPathSize

        /** The fragment, read up to its first zero byte and at most kPathSize bytes. */
        std::string GetPath() const;
    };

    /** A table of capacity free nodes (16 when capacity is 0 or less). */
    FilePathIndexer (int id = -1, int parentId = -1, int capacity = -1);

    /** Copies the header and every node held. */
    FilePathIndexer (const FilePathIndexer& other);
    FilePathIndexer& operator= (const FilePathIndexer& other);

    FilePathIndexer (FilePathIndexer&& other) noexcept = default;
    FilePathIndexer& operator= (FilePathIndexer&& other) noexcept = default;

    virtual ~FilePathIndexer();

    /** Stores a fragment under a parent node, or finds it already stored under
        that parent; index receives its node. False (index -1) for a fragment
        longer than kPathSize or when kMaxUsedNodes are in use; false with index
        untouched when no free node is left. */
    bool AddPath (std::string path, int& index, int parent);

    /** The first node (used or free) whose fragment equals path; -1 when none.
        FindPath("") therefore answers the first free node. */
    int FindPath (std::string path) const;

    /** Overwrites node index with path and parent; an empty path frees the node.
        False for an index outside the nodes in use or a fragment that is too long. */
    bool UpdatePathAtIndex (int index, std::string path, int parent);

    /** The node at index, or null when index is not one of the nodes in use. */
    PathNode* GetPathNodeAtIndex (int index);
    const PathNode* GetPathNodeAtIndex (int index) const;

    /** Byte length of the archive of a new indexer of this capacity (16 when 0 or
        less), computed without building it: lets callers refuse a huge capacity
        before allocating its nodes. */
    static std::size_t GetEmptyArchiveSize (int capacity) noexcept;

    /** Byte length of Serialize(); 0 for an indexer whose capacity is -1. */
    unsigned int GetParameterDataSize() const;

    /** The archive of this indexer: the value of its parameter. */
    std::string Serialize() const;

    /** Reads an archive of data.second bytes at data.first. Never throws: a
        failure is logged (category "parameters") and the indexer is returned as
        far as it was read; the default one (id -1) when nothing could be read. */
    static FilePathIndexer DeserializeQuorvelData (std::pair<void*, unsigned int> data);

    int GetUsedCount() const noexcept { return mUsedCount; }
    int GetId() const noexcept { return mId; }
    int GetParentId() const noexcept { return mParentId; }
    int GetCapacity() const noexcept { return mCapacity; }

    /** Links the indexer to its parent indexer (-1 for none). */
    void SetParentId (int parentId) noexcept { mParentId = parentId; }

    /** All nodes, used or free, in index order. */
    const std::vector<PathNode>& GetNodes() const noexcept { return mNodes; }

private:
    class ArchiveReader;

    /** Makes the header agree with the nodes held, after reading stored data. */
    void reconcileWithNodes();

    std::int32_t mUsedCount = 0;
    std::int32_t mId = -1;
    std::int32_t mParentId = -1;
    std::int32_t mCapacity = kDefaultCapacity;
    std::vector<PathNode> mNodes;
};

} // namespace WrapperLib
} // namespace Quorvel
