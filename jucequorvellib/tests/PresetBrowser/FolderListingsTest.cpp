#include "PresetBrowser/FolderListings.h"

#include "TestSupport/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <utime.h>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace
{
using TestSupport::TemporaryFolder;

class FolderListingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = std::filesystem::canonical (mFolder.path()).string() + "/Pack";
        std::filesystem::create_directories (folder);
        for (const char* name : {"Alpha", "Beta", ".Hidden", "Gamma"})
            std::ofstream (folder + "/" + name) << name;
    }

    /** Sets the folder's last change well before now, as a folder nobody touched today. */
    void settle() const
    {
        struct utimbuf times;
        times.actime = times.modtime = 1000000000;
        ASSERT_EQ (::utime (folder.c_str(), &times), 0);
    }

    struct stat statusOf (const std::string& path) const
    {
        struct stat status;
        EXPECT_EQ (::stat (path.c_str(), &status), 0);
        return status;
    }

    std::vector<std::string> directoryOrder() const
    {
        std::vector<std::string> names;
        DIR* directory = ::opendir (folder.c_str());
        while (const dirent* entry = ::readdir (directory))
            names.emplace_back (entry->d_name);
        ::closedir (directory);
        return names;
    }

    static std::vector<std::string> namesOf (const std::vector<FolderListings::Entry>& entries)
    {
        std::vector<std::string> names;
        for (const auto& entry : entries)
            names.push_back (entry.name);
        return names;
    }

    TemporaryFolder mFolder;
    std::string folder;
};

TEST_F (FolderListingsTest, ContainsAnswersFromOneListingPerFolder)
{
    FolderListings listings;
    EXPECT_TRUE (listings.contains (folder, "Alpha"));
    EXPECT_TRUE (listings.contains (folder, ".Hidden"));
    EXPECT_FALSE (listings.contains (folder, "Delta"));
    EXPECT_FALSE (listings.contains (folder, "alpha"));

    // The listing is not taken again: a file made afterwards is not in it.
    std::ofstream (folder + "/Delta") << "Delta";
    EXPECT_FALSE (listings.contains (folder, "Delta"));

    // Another folder, and back: each keeps its own listing.
    EXPECT_FALSE (listings.contains (mFolder.path(), "Alpha"));
    EXPECT_TRUE (listings.contains (mFolder.path(), "Pack"));
    EXPECT_TRUE (listings.contains (folder, "Gamma"));

    EXPECT_FALSE (listings.contains (folder + "/Missing", "Alpha"));
}

TEST_F (FolderListingsTest, AListingIsHandedOnOnlyWhileItsFolderIsProvablyUnchanged)
{
    {
        // Never listed.
        FolderListings listings;
        settle();
        EXPECT_EQ (listings.unchanged (folder, statusOf (folder)), nullptr);
    }
    {
        // Changed just now: a coarse clock could hide a later change.
        FolderListings listings;
        std::ofstream (folder + "/Fresh") << "x";
        listings.contains (folder, "Alpha");
        EXPECT_EQ (listings.unchanged (folder, statusOf (folder)), nullptr);
    }
    {
        // Settled and untouched: the entries come in the directory's own order.
        FolderListings listings;
        settle();
        listings.contains (folder, "Alpha");
        const auto* entries = listings.unchanged (folder, statusOf (folder));
        ASSERT_NE (entries, nullptr);
        EXPECT_EQ (namesOf (*entries), directoryOrder());

        // Another folder's status is not this folder's.
        EXPECT_EQ (listings.unchanged (folder, statusOf (mFolder.path())), nullptr);

        // A file added, removed or renamed since the listing changes the folder.
        std::ofstream (folder + "/Delta") << "Delta";
        EXPECT_EQ (listings.unchanged (folder, statusOf (folder)), nullptr);
    }
    {
        FolderListings listings;
        settle();
        listings.contains (folder, "Alpha");
        std::filesystem::rename (folder + "/Beta", folder + "/Epsilon");
        EXPECT_EQ (listings.unchanged (folder, statusOf (folder)), nullptr);
    }
    {
        // Setting the old time back by hand still shows in the change time.
        FolderListings listings;
        settle();
        listings.contains (folder, "Alpha");
        std::filesystem::remove (folder + "/Gamma");
        settle();
        EXPECT_EQ (listings.unchanged (folder, statusOf (folder)), nullptr);
    }
}

} // namespace
} // namespace JuceQuorvelLib
} // namespace Quorvel
