#include "TestSupport/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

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
        EXPECT_NE (path.find ("TemporaryFolder_IsFresh"), std::string::npos) << path;

        first.write ("deep/inside/a.txt", "text");
        EXPECT_EQ (first.read ("deep/inside/a.txt"), "text");
        EXPECT_EQ (first.read ("missing.txt"), "");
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

} // namespace
} // namespace Quorvel::TestSupport
