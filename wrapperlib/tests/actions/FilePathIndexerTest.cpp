/*
 * Checks how a path table with a fixed number of nodes is filled, changed, copied and stored as a
 * boost binary archive. The table tests add fragments, each with the index of a parent node, and
 * look at the returned index and the used count. The archive tests serialize a table, change bytes
 * at fixed offsets through the small helpers, and read the result back. They hold the reader to
 * one rule: whatever the bytes say, the capacity equals the nodes held and the used count stays
 * within it.
 */
#include "actions/FilePathIndexer.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>

using namespace Quorvel::WrapperLib;
using Quorvel::TestSupport::LogCapture;

namespace
{
// The header takes 83 bytes. A node takes 4 bytes for the parent, 8 for the length of the path
// array and 260 for the array, 272 in all, so node n starts at 83 + n * 272, for example 355 for
// node 1.
constexpr std::size_t kNodeStart = 83;
constexpr std::size_t kNodeSize = 272;

// Reads a little-endian integer whatever the byte order of the machine. An offset too near the end
// makes at() throw instead of reading past the string.
template <typename Integer>
Integer readAt (const std::string& bytes, std::size_t offset)
{
    std::uint64_t bits = 0;
    // Starts at the highest byte, so each shift makes room for the next lower one: 0A 00 gives 0,
    // then 10. Without the unsigned cast a byte such as FF could set all the upper bits.
    for (std::size_t i = sizeof (Integer); i > 0; --i)
        bits = (bits << 8) | static_cast<unsigned char> (bytes.at (offset + i - 1));
    return static_cast<Integer> (bits);
}

// Overwrites bytes in place and keeps the length, so the offsets behind the value stay valid.
template <typename Integer>
void writeAt (std::string& bytes, std::size_t offset, Integer value)
{
    // A negative value wraps to 64 bits and the loop stores its low bytes: -3 as a 32-bit integer
    // becomes FD FF FF FF.
    auto bits = static_cast<std::uint64_t> (value);
    for (std::size_t i = 0; i < sizeof (Integer); ++i, bits >>= 8)
        bytes.at (offset + i) = static_cast<char> (bits & 0xFFu);
}

// The length goes along with the pointer because an archive is full of zero bytes and cannot be
// measured as a C string.
FilePathIndexer read (std::string& bytes)
{
    return FilePathIndexer::DeserializeQuorvelData ({bytes.data(), static_cast<unsigned int> (bytes.size())});
}

// Just the fixed start of the message. The tests search for it inside the log, so the exception
// text behind it may differ from case to case.
const char* const kArchiveError = "[FILE PATH INDEXER]: Unable to deserialize indexer data, boost exception: ";

//==============================================================================
TEST (FilePathIndexerTest, NewIndexerHasSixteenFreeNodesWhenCapacityIsNotPositive)
{
    // Zero and negative capacities fall back to 16, so they must give the same table as an
    // explicit 16.
    for (const int capacity : {0, -5, -1, 16})
    {
        SCOPED_TRACE (capacity);
        FilePathIndexer indexer (3, 7, capacity);

        EXPECT_EQ (indexer.GetCapacity(), 16);
        EXPECT_EQ (indexer.GetUsedCount(), 0);
        ASSERT_EQ (indexer.GetNodes().size(), 16u);
        for (const auto& node : indexer.GetNodes())
        {
            // A free node is an empty path with parent -1.
            EXPECT_EQ (node.parent, -1);
            EXPECT_EQ (node.GetPath(), "");
        }
    }
}

TEST (FilePathIndexerTest, ArchiveHasTheFixedByteLayout)
{
    // The capacity of 0 becomes 16 here, which the stored capacity and node count below confirm.
    FilePathIndexer indexer (2, -1, 0);
    int index = -1;
    ASSERT_TRUE (indexer.AddPath ("/lib", index, -1));
    // The parent 0 is the index that "/lib" received, which makes "kit" its child.
    ASSERT_TRUE (indexer.AddPath ("kit", index, 0));

    const std::string bytes = indexer.Serialize();

    // 83 header bytes and 16 nodes of 272 bytes: 83 + 4352 = 4435. Free nodes are written too.
    ASSERT_EQ (bytes.size(), 4435u);
    EXPECT_EQ (indexer.GetParameterDataSize(), 4435u);
    EXPECT_EQ (readAt<std::uint64_t> (bytes, 0), 22u);
    EXPECT_EQ (bytes.substr (8, 22), "serialization::archive");
    EXPECT_EQ (readAt<std::uint16_t> (bytes, 30), 10u);
    // The sizes of int, long, float and double on the writing machine. A reader with other sizes
    // cannot use the data, so a changed size is refused further down.
    EXPECT_EQ (bytes.substr (32, 4), std::string ("\x04\x08\x04\x08", 4));
    // A plain 1 that reveals the byte order: written the other way round it would read as
    // 0x01000000, which is one of the damaged cases.
    EXPECT_EQ (readAt<std::int32_t> (bytes, 36), 1);
    EXPECT_EQ (bytes.substr (40, 5), std::string (5, '\0'));
    EXPECT_EQ (readAt<std::int32_t> (bytes, 45), 2); // used count
    EXPECT_EQ (readAt<std::int32_t> (bytes, 49), 2); // id
    EXPECT_EQ (readAt<std::int32_t> (bytes, 53), -1); // parent id
    EXPECT_EQ (readAt<std::int32_t> (bytes, 57), 16); // capacity
    EXPECT_EQ (bytes.substr (61, 5), std::string (5, '\0'));
    // The number of nodes that follow, stored apart from the capacity at offset 57. The two can
    // therefore disagree in a changed archive.
    EXPECT_EQ (readAt<std::uint64_t> (bytes, 66), 16u);
    EXPECT_EQ (readAt<std::uint32_t> (bytes, 74), 0u);
    EXPECT_EQ (bytes.substr (78, 5), std::string (5, '\0'));

    EXPECT_EQ (readAt<std::int32_t> (bytes, kNodeStart), -1);
    EXPECT_EQ (readAt<std::uint64_t> (bytes, kNodeStart + 4), 260u);
    // The explicit length 5 keeps the terminating zero in the comparison; built from the bare
    // literal, the string would end before it.
    EXPECT_EQ (bytes.substr (kNodeStart + 12, 5), std::string ("/lib\0", 5));
    EXPECT_EQ (readAt<std::int32_t> (bytes, kNodeStart + kNodeSize), 0);
    EXPECT_EQ (bytes.substr (kNodeStart + kNodeSize + 12, 4), std::string ("kit\0", 4));
    EXPECT_EQ (readAt<std::int32_t> (bytes, kNodeStart + 15 * kNodeSize), -1);
    // The last node starts at 83 + 15 * 272 = 4163 and its path at 4175, which leaves exactly 260
    // bytes up to the end at 4435.
    EXPECT_EQ (bytes.substr (kNodeStart + 15 * kNodeSize + 12), std::string (260, '\0'));

    // The size follows the capacity, not the used count: four free nodes give 83 + 1088 = 1171
    // bytes.
    EXPECT_EQ (FilePathIndexer (0, -1, 4).Serialize().size(), kNodeStart + 4 * kNodeSize);
}

TEST (FilePathIndexerTest, AddPathStoresAFragmentOncePerParent)
{
    FilePathIndexer indexer (0, -1, 16);
    // 99 is no index the table could return, so the 0 expected next must have been written by
    // AddPath.
    int index = 99;

    EXPECT_TRUE (indexer.AddPath ("/a", index, -1));
    EXPECT_EQ (index, 0);
    EXPECT_EQ (indexer.GetUsedCount(), 1);

    EXPECT_TRUE (indexer.AddPath ("/a", index, -1));
    EXPECT_EQ (index, 0);
    EXPECT_EQ (indexer.GetUsedCount(), 1);

    // The same text under another parent is a separate entry. Parent 3 is not in use at this
    // point, so AddPath takes the parent index as given.
    EXPECT_TRUE (indexer.AddPath ("/a", index, 3));
    EXPECT_EQ (index, 1);
    EXPECT_EQ (indexer.GetUsedCount(), 2);
    EXPECT_EQ (indexer.GetPathNodeAtIndex (1)->parent, 3);
}

TEST (FilePathIndexerTest, FragmentsOfMoreThan260BytesAreRefusedEverywhere)
{
    FilePathIndexer indexer (0, -1, 16);
    int index = 5;

    EXPECT_FALSE (indexer.AddPath (std::string (261, 'x'), index, -1));
    // Refusing a fragment that is too long overwrites the 5 with -1.
    EXPECT_EQ (index, -1);
    EXPECT_EQ (indexer.GetUsedCount(), 0);
    EXPECT_EQ (indexer.FindPath (std::string (261, 'x')), -1);

    // 260 bytes fill the path field to its last byte, the longest fragment that fits.
    const std::string full (260, 'y');
    ASSERT_TRUE (indexer.AddPath (full, index, -1));
    EXPECT_EQ (index, 0);
    EXPECT_EQ (indexer.GetPathNodeAtIndex (0)->GetPath(), full); // no terminator, bounded at the field
    EXPECT_EQ (indexer.FindPath (full), 0);
    EXPECT_FALSE (indexer.UpdatePathAtIndex (0, std::string (261, 'z'), -1));
    // A refused update leaves the old path whole; nothing is cut to fit.
    EXPECT_EQ (indexer.GetPathNodeAtIndex (0)->GetPath(), full);

    std::string bytes = indexer.Serialize();
    EXPECT_EQ (read (bytes).GetPathNodeAtIndex (0)->GetPath(), full);
}

TEST (FilePathIndexerTest, AddPathStopsAtSixteenUsedNodesOrAFullTable)
{
    // The limit of 16 used nodes holds even though this table has room for 20.
    FilePathIndexer large (0, -1, 20);
    int index = 0;
    for (int i = 0; i < 16; ++i)
        ASSERT_TRUE (large.AddPath ("f" + std::to_string (i), index, -1));

    index = 7;
    EXPECT_FALSE (large.AddPath ("f3", index, -1)) << "already stored, but the limit comes first";
    EXPECT_EQ (index, -1);
    EXPECT_EQ (large.GetUsedCount(), 16);

    FilePathIndexer small (0, -1, 4);
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE (small.AddPath ("f" + std::to_string (i), index, -1));
    // A full table below that limit returns false but leaves the index as it was, so callers have
    // to go by the return value and not by a -1.
    index = 42;
    EXPECT_FALSE (small.AddPath ("new", index, -1));
    EXPECT_EQ (index, 42);
    EXPECT_EQ (small.GetUsedCount(), 4);
}

TEST (FilePathIndexerTest, EmptyFragmentFindsTheFirstFreeNodeWithoutUsingIt)
{
    FilePathIndexer indexer (0, -1, 16);
    int index = -1;
    // Free nodes hold an empty path and parent -1, so this search matches node 0 as if it were
    // already stored, and the count stays 0.
    EXPECT_TRUE (indexer.AddPath ("", index, -1));
    EXPECT_EQ (index, 0);
    EXPECT_EQ (indexer.GetUsedCount(), 0);
}

TEST (FilePathIndexerTest, UpdatePathAtIndexReachesOnlyNodesBelowTheUsedCount)
{
    FilePathIndexer indexer (0, -1, 16);
    EXPECT_FALSE (indexer.UpdatePathAtIndex (0, "x", -1));
    EXPECT_EQ (indexer.GetPathNodeAtIndex (0), nullptr);
    EXPECT_EQ (indexer.GetPathNodeAtIndex (-1), nullptr);

    int index = -1;
    indexer.AddPath ("/a", index, -1);
    // Emptying a used node lowers the count from 1 to 0. The parent 5 is still written, which only
    // GetNodes can show because the node is now beyond the count.
    EXPECT_TRUE (indexer.UpdatePathAtIndex (0, "", 5));
    EXPECT_EQ (indexer.GetUsedCount(), 0);
    EXPECT_EQ (indexer.GetNodes()[0].GetPath(), "");
    EXPECT_EQ (indexer.GetNodes()[0].parent, 5);

    for (const char* path : {"/a", "/b", "/c"})
        indexer.AddPath (path, index, -1);
    ASSERT_EQ (indexer.GetUsedCount(), 3);

    // The count drops to 2 but the nodes do not move up. "/c" stays at index 2, where neither
    // GetPathNodeAtIndex nor UpdatePathAtIndex reaches it any more.
    EXPECT_TRUE (indexer.UpdatePathAtIndex (0, "", -1));
    EXPECT_EQ (indexer.GetUsedCount(), 2);
    EXPECT_EQ (indexer.GetPathNodeAtIndex (2), nullptr);
    EXPECT_FALSE (indexer.UpdatePathAtIndex (2, "/z", -1));
    EXPECT_EQ (indexer.GetNodes()[2].GetPath(), "/c");

    // The next new fragment fills the gap at index 0 instead of going to the end.
    EXPECT_TRUE (indexer.AddPath ("/d", index, -1));
    EXPECT_EQ (index, 0);
}

TEST (FilePathIndexerTest, CopyAndArchiveRoundTripKeepHeaderAndNodes)
{
    FilePathIndexer indexer (1, 0, 16);
    int index = -1;
    indexer.AddPath ("kit", index, 2);
    indexer.AddPath ("snares", index, 0);

    std::string bytes = indexer.Serialize();
    const FilePathIndexer restored = read (bytes);
    // Copies the restored table rather than the first one, so the copy constructor is tested on
    // data that came from an archive.
    const FilePathIndexer copied (restored);

    for (const FilePathIndexer* result : {&restored, &copied})
    {
        EXPECT_EQ (result->GetId(), 1);
        EXPECT_EQ (result->GetParentId(), 0);
        EXPECT_EQ (result->GetUsedCount(), 2);
        EXPECT_EQ (result->GetCapacity(), 16);
        ASSERT_EQ (result->GetNodes().size(), 16u);
        EXPECT_EQ (result->GetNodes()[1].GetPath(), "snares");
        EXPECT_EQ (result->GetNodes()[1].parent, 0);
        // Serializing again must give the same bytes, which also covers the nodes and fields not
        // compared one by one.
        EXPECT_EQ (result->Serialize(), bytes);
    }
}

//==============================================================================
/** A stored archive damaged in one way: what comes back and whether it was logged. */
struct DamagedArchive
{
    const char* what;
    // Changes the archive in place. A plain function pointer is enough because the lambdas below
    // capture nothing.
    void (*damage) (std::string&);
    int expectedId; // -1: nothing could be read
    // Also the capacity expected, since the two must agree after reading.
    std::size_t expectedNodes;
};

// GoogleTest finds this by its argument type and prints the short text instead of the raw bytes of
// the struct.
void PrintTo (const DamagedArchive& archive, std::ostream* out)
{
    *out << archive.what;
}

class FilePathIndexerDamagedArchiveTest : public ::testing::TestWithParam<DamagedArchive>
{
};

TEST_P (FilePathIndexerDamagedArchiveTest, IsRefusedAndLoggedWithoutACrash)
{
    // The id 4 differs from the -1 of an unread archive, so the result shows whether reading got
    // as far as the id.
    FilePathIndexer indexer (4, -1, 16);
    int index = -1;
    indexer.AddPath ("/lib", index, -1);

    std::string bytes = indexer.Serialize();
    GetParam().damage (bytes);

    // Created before the read so that the message falls within the capture.
    LogCapture log;
    const FilePathIndexer result = read (bytes);

    EXPECT_TRUE (log.Contains (kArchiveError)) << GetParam().what;
    EXPECT_EQ (result.GetId(), GetParam().expectedId);
    EXPECT_EQ (result.GetNodes().size(), GetParam().expectedNodes);
    EXPECT_EQ (result.GetCapacity(), static_cast<int> (GetParam().expectedNodes));
    EXPECT_LE (result.GetUsedCount(), result.GetCapacity());
}

// The expected values follow from how far reading gets. Damage before offset 45 leaves the
// defaults, id -1 and 16 free nodes. A cut at 77 comes after id and capacity, so the id is 4, but
// before any node, so the 16 default nodes remain. Losing the last byte spoils only node 15 and
// keeps the 15 before it. A count the data cannot fill, or a path array of 261 bytes in the first
// node, leaves no nodes at all.
INSTANTIATE_TEST_SUITE_P (
    Archives, FilePathIndexerDamagedArchiveTest,
    ::testing::Values (
        DamagedArchive{"empty", [] (std::string& b)
                       { b.clear(); },
                       -1, 16},
        DamagedArchive{"library version 11", [] (std::string& b)
                       { writeAt<std::uint16_t> (b, 30, 11); },
                       -1, 16},
        DamagedArchive{"library version 7", [] (std::string& b)
                       { writeAt<std::uint16_t> (b, 30, 7); },
                       -1, 16},
        DamagedArchive{"signature length 21", [] (std::string& b)
                       { writeAt<std::uint64_t> (b, 0, 21); },
                       -1, 16},
        DamagedArchive{"signature text", [] (std::string& b)
                       { b[8] = 'S'; },
                       -1, 16},
        DamagedArchive{"size of long 4", [] (std::string& b)
                       { b[33] = 4; },
                       -1, 16},
        DamagedArchive{"byte order", [] (std::string& b)
                       { writeAt<std::int32_t> (b, 36, 0x01000000); },
                       -1, 16},
        DamagedArchive{"tracked indexer record", [] (std::string& b)
                       { b[40] = 1; },
                       -1, 16},
        DamagedArchive{"truncated in the header", [] (std::string& b)
                       { b.resize (35); },
                       -1, 16},
        DamagedArchive{"truncated before the nodes", [] (std::string& b)
                       { b.resize (77); },
                       4, 16},
        DamagedArchive{"truncated in the last node", [] (std::string& b)
                       { b.resize (b.size() - 1); },
                       4, 15},
        DamagedArchive{"node count beyond the data", [] (std::string& b)
                       { writeAt<std::uint64_t> (b, 66, 1000); },
                       4, 0},
        DamagedArchive{"node count near 2^64",
                       [] (std::string& b)
                       { writeAt<std::uint64_t> (b, 66, ~std::uint64_t{0}); },
                       4, 0},
        DamagedArchive{"path array of 261 bytes",
                       [] (std::string& b)
                       { writeAt<std::uint64_t> (b, kNodeStart + 4, 261); },
                       4, 0}),
    [] (const ::testing::TestParamInfo<DamagedArchive>& info)
    {
        std::string name = info.param.what;
        // GoogleTest accepts only letters, digits and underscores in these names: "node count near
        // 2^64" becomes "node_count_near_2_64". The texts must stay distinct after this, as
        // duplicate names are refused.
        for (auto& c : name)
            if (! std::isalnum (static_cast<unsigned char> (c)))
                c = '_';
        return name;
    });

TEST (FilePathIndexerTest, NullDataIsAnEmptyArchive)
{
    LogCapture log;
    // Null with length 0 must end like the "empty" case: logged, with id -1 and the default 16
    // nodes.
    const FilePathIndexer result = FilePathIndexer::DeserializeQuorvelData ({nullptr, 0});
    EXPECT_TRUE (log.Contains (kArchiveError));
    EXPECT_EQ (result.GetId(), -1);
    EXPECT_EQ (result.GetCapacity(), 16);
}

TEST (FilePathIndexerTest, StoredHeaderIsMadeToAgreeWithTheNodesHeld)
{
    FilePathIndexer indexer (0, -1, 16);
    int index = -1;
    for (const char* path : {"/a", "/b", "/c"})
        indexer.AddPath (path, index, -1);
    const std::string original = indexer.Serialize();

    // Fewer nodes than the capacity says: only the nodes held exist.
    std::string fewer = original.substr (0, kNodeStart + 2 * kNodeSize);
    // The count has to match the two nodes left in the data, otherwise this would be the case of a
    // count beyond the data. The header still says 3 used of 16, and both numbers come down to 2.
    writeAt<std::uint64_t> (fewer, 66, 2);
    const FilePathIndexer twoNodes = read (fewer);
    EXPECT_EQ (twoNodes.GetCapacity(), 2);
    EXPECT_EQ (twoNodes.GetUsedCount(), 2);
    EXPECT_EQ (twoNodes.GetPathNodeAtIndex (2), nullptr);
    const FilePathIndexer copy (twoNodes);
    // The copy takes over the two nodes and does not go back to 16.
    EXPECT_EQ (copy.GetNodes().size(), 2u);

    // A used count beyond the nodes, or below zero, cannot reach past them.
    for (const std::int32_t used : {1000, -3})
    {
        std::string lying = original;
        writeAt<std::int32_t> (lying, 45, used);
        FilePathIndexer result = read (lying);
        EXPECT_GE (result.GetUsedCount(), 0);
        EXPECT_LE (result.GetUsedCount(), 16);
        // Index 16 is the first one past the nodes, and a used count of 1000 taken as it stands
        // would let it through.
        EXPECT_EQ (result.GetPathNodeAtIndex (16), nullptr);
    }

    // A shorter stored path array fills the start of the field.
    std::string shortArray = original.substr (0, kNodeStart);
    writeAt<std::uint64_t> (shortArray, 66, 1);
    // Parent -1 in 4 bytes, length 2 in 8 bytes, then the two characters "/z". The length 14 is
    // needed because of the zeros inside; this node takes 14 bytes instead of 272.
    for (const char c : std::string ("\xff\xff\xff\xff\x02\0\0\0\0\0\0\0/z", 14))
        shortArray.push_back (c);
    const FilePathIndexer oneNode = read (shortArray);
    ASSERT_EQ (oneNode.GetNodes().size(), 1u);
    EXPECT_EQ (oneNode.GetNodes()[0].GetPath(), "/z");
    EXPECT_EQ (oneNode.GetNodes()[0].parent, -1);
}

TEST (FilePathIndexerTest, AddPathOnAStoredCountOfFreeNodesKeepsTheCountWithinTheNodes)
{
    // Four free nodes, stored as if all four were in use.
    std::string bytes = FilePathIndexer (0, -1, 4).Serialize();
    // 4 is within the 4 nodes, so the reader keeps it although every node is free.
    writeAt<std::int32_t> (bytes, 45, 4);
    FilePathIndexer indexer = read (bytes);
    ASSERT_EQ (indexer.GetUsedCount(), 4);

    int index = -1;
    // A free node is found although the count already equals the capacity. Counting it as well
    // would give 5 used of 4, so the count has to stay at 4.
    EXPECT_TRUE (indexer.AddPath ("/a", index, -1));
    EXPECT_EQ (index, 0);
    EXPECT_EQ (indexer.GetUsedCount(), 4);

    const std::string written = indexer.Serialize();
    EXPECT_LE (readAt<std::int32_t> (written, 45), readAt<std::int32_t> (written, 57));
}

TEST (FilePathIndexerTest, OlderLibraryVersionsOfTheSameLayoutAreRead)
{
    FilePathIndexer indexer (6, -1, 16);
    std::string bytes = indexer.Serialize();
    // Version 10 is what gets written. 9 is read without a message, while 7 and 11 are among the
    // refused cases.
    writeAt<std::uint16_t> (bytes, 30, 9);

    LogCapture log;
    EXPECT_EQ (read (bytes).GetId(), 6);
    EXPECT_FALSE (log.Contains ("FILE PATH INDEXER"));
}

} // namespace
