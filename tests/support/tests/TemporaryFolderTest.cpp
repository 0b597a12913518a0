/*
 * Checks the two folder helpers through their effect on the real file system: each object makes a
 * folder of its own and removes it when destroyed. The tests therefore copy the path out of an
 * inner block and look for it after the block ends. The socket test also points TMPDIR at folders
 * of growing length and proves the room left by binding a real socket.
 */
#include "TestSupport/TemporaryFolder.h"

#include "TestSupport/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include <stdlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace Quorvel::TestSupport
{
namespace
{
namespace fs = std::filesystem;

TEST (TemporaryFolder, IsFreshAndGoesWithEverythingInItEvenLockedFolders)
{
    std::string path;
    {
        TemporaryFolder first;
        TemporaryFolder second;
        path = first.path();
        EXPECT_NE (first.path(), second.path());
        EXPECT_TRUE (fs::is_empty (path));
        // The folder's name must carry the start of the running test's name, which ties a folder
        // to its test.
        EXPECT_NE (path.find ("TemporaryFolder_IsFresh"), std::string::npos) << path;

        first.write ("deep/inside/a.txt", "text");
        EXPECT_EQ (first.read ("deep/inside/a.txt"), "text");
        EXPECT_EQ (first.read ("missing.txt"), "");
        // Without owner rights a normal user cannot list the folder, so the destructor has to get
        // past that to remove what is inside.
        fs::permissions (first.file ("deep"), fs::perms::owner_all, fs::perm_options::remove);
    }
    EXPECT_FALSE (fs::exists (path));
}

TEST (TemporaryFolder, MakesItsParentWhenAsked)
{
    TemporaryFolder outer;
    TemporaryFolder inner (outer.file ("not/yet"));
    EXPECT_EQ (fs::path (inner.path()).parent_path(), fs::path (outer.file ("not/yet")));
    EXPECT_TRUE (fs::is_directory (inner.path()));
}

/** Whether a Unix-domain socket can listen at path. */
bool bindsASocket (const std::string& path)
{
    sockaddr_un address{};
    // Equal length is refused too, because the copy below also needs a byte for the terminating
    // null.
    if (path.size() >= sizeof (address.sun_path))
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy (address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket (AF_UNIX, SOCK_STREAM, 0);
    const bool bound = fd >= 0 && ::bind (fd, reinterpret_cast<const sockaddr*> (&address), sizeof (address)) == 0;
    if (fd >= 0)
        ::close (fd);
    return bound;
}

// However long the temporary folder, a socket whose path below the folder
// takes the whole room binds; the folder stays in the temporary folder while
// that is short enough, and is still one test's own fresh folder.
TEST (SocketFolder, LeavesRoomForASocketWhateverTheTemporaryFolder)
{
    // The temporary folders of the cases, in a short folder of their own.
    std::string base = "/tmp/tf-XXXXXX";
    // mkdtemp rewrites the X's in place, so base keeps its 14 characters and the lengths below
    // work out: 14 + 1 + 65 = 80 and 14 + 1 + 185 = 200.
    ASSERT_NE (::mkdtemp (base.data()), nullptr);
    const struct Removed
    {
        const std::string& path;
        ~Removed() { fs::remove_all (path); }
    } removed{base};

    const struct
    {
        const char* what;
        std::string temporary;
        bool insideIt;
    } cases[] = {
        {"a short one", base, true},
        {"one of 80 bytes", base + "/" + std::string (79 - base.size(), 'a'), false},
        {"one of 200 bytes", base + "/" + std::string (199 - base.size(), 'b'), false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        fs::create_directories (c.temporary);
        const ScopedEnvironment tmpdir ("TMPDIR", c.temporary);
        std::string path;
        {
            SocketFolder first;
            SocketFolder second;
            path = first.path();
            EXPECT_NE (first.path(), second.path());
            EXPECT_TRUE (fs::is_empty (path));
            EXPECT_EQ (fs::path (path).parent_path() == fs::path (c.temporary), c.insideIt) << path;

            // The part below the folder is 2 + (kSocketRoom - 3) = kSocketRoom - 1 characters
            // long.
            const auto socket = first.file ("r/" + std::string (SocketFolder::kSocketRoom - 3, 's'));
            // bind creates the socket's file but not its parent folder.
            fs::create_directory (first.file ("r"));
            EXPECT_TRUE (bindsASocket (socket)) << socket;
        }
        EXPECT_FALSE (fs::exists (path));
    }
}

} // namespace
} // namespace Quorvel::TestSupport
