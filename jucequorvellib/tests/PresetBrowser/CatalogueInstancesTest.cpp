#include "CatalogueTestSupport.h"

#include <cstdlib>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace
{
using namespace CatalogueTestSupport;

constexpr const char* kChildRootVariable = "TF_CATALOGUE_CHILD_ROOT";
constexpr const char* kChildPlaylistVariable = "TF_CATALOGUE_CHILD_PLAYLIST";

/** Runs this test executable again as another plug-in instance. */
class ChildInstance
{
public:
    ChildInstance (const std::string& root, const std::string& playlistFile)
    {
        mPid = ::fork();
        if (mPid == 0)
        {
            ::setenv (kChildRootVariable, root.c_str(), 1);
            ::setenv (kChildPlaylistVariable, playlistFile.c_str(), 1);
            const char* arguments[] = {"/proc/self/exe", "--gtest_filter=CatalogueChildInstance.FillsWhenToldToGoOn",
                                       nullptr};
            ::execv (arguments[0], const_cast<char* const*> (arguments));
            ::_exit (127);
        }
    }

    ~ChildInstance()
    {
        if (mPid > 0 && ! mWaited)
        {
            ::kill (mPid, SIGKILL);
            wait();
        }
    }

    int wait()
    {
        int status = 0;
        ::waitpid (mPid, &status, 0);
        mWaited = true;
        return WIFEXITED (status) ? WEXITSTATUS (status) : -1;
    }

private:
    pid_t mPid = -1;
    bool mWaited = false;
};

class CatalogueInstancesTest : public CatalogueFixture
{
};

TEST_F (CatalogueInstancesTest, OnlyOneInstanceFillsAndTheOtherRefreshesWhenItEnds)
{
    writePreset (kInstrumentToneField, "PackA", "Alpha");
    writePreset (kInstrumentPellane, "PackB", "Delta");

    ChildInstance child (root, PlaylistFile::GetPlaylistFile());

    // The child claims and fills; it stalls after its first folder until told to go on.
    {
        Database watcher (dbPath, 1000, systemSqlite());
        ASSERT_TRUE (pumpUntil ([&]
                                { return cell (watcher, "SELECT value FROM Status WHERE name = 'DBUpdate'") == "1"
                                      && watcher.count ("SELECT COUNT(*) FROM Preset_Id") > 0; }));
    }

    CountingPresetManager manager;
    PresetBrowserController waiting (dbPath, &manager, instrumentNames(), "MULTI", true, true);
    EXPECT_TRUE (waiting.IsDbInitialized()); // no fill of its own

    PresetTestSupport::writeWholeFile (root + "/go", "");
    EXPECT_TRUE (pumpUntil ([&]
                            { return manager.updates > 0; }));
    // A second refresh would come from the same end of the fill.
    pumpFor (std::chrono::milliseconds (200));
    EXPECT_EQ (manager.updates, 1);
    EXPECT_EQ (child.wait(), 0);
    EXPECT_EQ (waiting.getDatabase().count ("SELECT COUNT(*) FROM Preset_Id"), 2u);
    EXPECT_EQ (cell (waiting.getDatabase(), "SELECT value FROM Status WHERE name = 'DBUpdate'"), "0");
}

/** The other instance; does nothing unless started by the test above. */
class CatalogueChildInstance : public CatalogueFixture
{
};

TEST_F (CatalogueChildInstance, FillsWhenToldToGoOn)
{
    const char* childRoot = std::getenv (kChildRootVariable);
    if (childRoot == nullptr)
        GTEST_SKIP() << "runs only as the second instance of another test";
    PlaylistFile::SetLocations (std::getenv (kChildPlaylistVariable), childRoot);
    const std::string path = std::string (childRoot) + "/db.db3";

    PresetBrowserController filling (path, nullptr, instrumentNames(), "MULTI", true, true);
    ASSERT_FALSE (filling.IsDbInitialized());

    // Not pumping holds the fill at its refresh gate after the first folder.
    ASSERT_TRUE (waitUntil ([&]
                            { return std::filesystem::exists (std::string (childRoot) + "/go"); }));
    ASSERT_TRUE (pumpUntil ([&]
                            { return filling.IsDbInitialized(); }));
}

} // namespace
} // namespace JuceQuorvelLib
} // namespace Quorvel
