/*
 * Tests where resource files are looked for, given the path of the plug-in module. The module path
 * yields an ordered list of candidate folders, and a lookup tries the explicitly set folder first
 * and then that list. The fixture gives each of its tests a new logger writing to a captured sink,
 * because the report of a failed lookup is part of what is checked. Environment variables and the
 * working directory also steer the search, so they are changed through scoped helpers that put
 * them back.
 */
#include "Resources.h"

#include "CLog.h"
#include "LogTestSupport.h"
#include "platform/ProgramDataFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

using namespace Quorvel;
using namespace Quorvel::TestSupport;

namespace
{
const std::string kModule = "/i/Plug-Ins/VST3/tonefield2.vst3/Contents/x86_64-linux/tonefield2.so";

/** Runs a test with the working directory set to a folder, then restores it. */
class ScopedWorkingDirectory
{
public:
    // The old directory is saved in the initialiser list, before the body changes it. If the
    // change throws, the destructor does not run, and there is nothing to restore.
    explicit ScopedWorkingDirectory (const std::string& folder)
        : mPrevious (std::filesystem::current_path())
    {
        std::filesystem::current_path (folder);
    }
    ~ScopedWorkingDirectory() { std::filesystem::current_path (mPrevious); }

private:
    std::filesystem::path mPrevious;
};

// The logger is a process-wide singleton, so it is destroyed both before and after each test to
// keep settings and output from leaking between them.
class ResourcesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CSingleton<CLog>::destroyInstance();
        mCapture = std::make_unique<StdoutCapture>();
        logger().setOutput (&mSink);
    }
    void TearDown() override
    {
        // The sink is a member of the fixture and dies after TearDown, so the logger has to let go
        // of it first.
        logger().setOutput (nullptr);
        CSingleton<CLog>::destroyInstance();
        mCapture.reset();
    }

    TemporaryFolder mData;
    LogCapture mSink{LogCapture::Attach::byTest};
    std::unique_ptr<StdoutCapture> mCapture;
};
} // namespace

TEST_F (ResourcesTest, CandidatesFollowTheModuleLocationInOrder)
{
    // Must be set before the list is built, since the last two candidates are derived from it.
    ScopedEnvironment data ("XDG_DATA_HOME", mData.path());
    Resources resources (kModule);
    EXPECT_EQ (resources.GetProductName(), "tonefield2");
    EXPECT_EQ (resources.GetProgramDataFolder(), mData.path());
    ASSERT_TRUE (resources.FillResourcesFolderList());

    // The comparison is on exact text and order. Most locations appear as a pair, the folder and
    // its "resources/" subfolder; the empty entry stands for the working directory. The double
    // slash in the last entry comes from appending "/resources/" to a folder that already ends in
    // a slash.
    const std::vector<std::string> expected{
        "/i/Plug-Ins/VST3/tonefield2.vst3/Contents/x86_64-linux/",
        "/i/Plug-Ins/VST3/tonefield2.vst3/Contents/x86_64-linux/resources/",
        "/i/Plug-Ins/VST3/",
        "/i/Plug-Ins/VST3/resources/",
        "/i/Plug-Ins/VST3/tonefield2.vst3/Contents/Resources/",
        "/i/Plug-Ins/VST3/tonefield2.vst3/Contents/Resources/resources/",
        "/i/data/resources/",
        "",
        "/i/Plug-Ins/VST3/tonefield2.vst3/data/resources/",
        mData.path() + "/Quorvel/tonefield2/",
        mData.path() + "/Quorvel/tonefield2//resources/",
    };
    EXPECT_EQ (resources.GetResourcesFolderList(), expected);
}

TEST_F (ResourcesTest, MissingFileLogsEveryTriedPathInOrder)
{
    Resources resources (kModule);
    std::string folder = "unchanged";
    // Drops anything logged while the object was being built, so that the count of one line below
    // covers the lookup alone.
    mSink.Clear();
    EXPECT_FALSE (resources.GetAbsoluteFolder ("nothing.xml", folder, true));
    EXPECT_EQ (folder, "unchanged");

    // Built from the object's own list, so a single search of the log line checks both that each
    // candidate was tried and that the order was kept.
    std::string tried;
    for (const auto& candidate : resources.GetResourcesFolderList())
        tried += candidate + "nothing.xml\n";
    ASSERT_EQ (mSink.GetLines().size(), 1u);
    const auto line = mSink.GetLines()[0];
    EXPECT_NE (line.find ("| description     | warning | [CONF] File not found on " + tried), std::string::npos) << line;

    // Without warn the same report is information, below the default threshold.
    mSink.Clear();
    EXPECT_FALSE (resources.GetAbsoluteFolder ("nothing.xml", folder, false));
    EXPECT_TRUE (mSink.GetLines().empty());
}

TEST_F (ResourcesTest, ResourcesFolderComesFirstThenTheCandidates)
{
    TemporaryFolder working;
    working.write ("both.xml", "w");
    working.write ("only-here.xml", "w");
    TemporaryFolder set;
    set.write ("both.xml", "s");

    // Declared after the temporary folder it points to, so the previous directory is restored
    // before that folder object is destroyed.
    ScopedWorkingDirectory cwd (working.path());
    Resources resources (kModule);
    std::string folder;

    // Found in the working directory (candidate 8) while no resources folder is set.
    EXPECT_TRUE (resources.GetAbsoluteFolder ("only-here.xml", folder, true));
    // An empty folder is a valid answer here, meaning relative to the working directory. Success
    // has to be judged by the return value, not by the text.
    EXPECT_EQ (folder, "");

    resources.SetResourcesFolder (set.path());
    EXPECT_TRUE (resources.GetAbsoluteFolder ("both.xml", folder, true));
    // Both folders hold both.xml, so this shows that the set folder wins; the next lookup shows
    // that the candidates still serve files it lacks.
    EXPECT_EQ (folder, set.path() + "/");
    EXPECT_TRUE (resources.GetAbsoluteFolder ("only-here.xml", folder, true));
    EXPECT_EQ (folder, "");
}

TEST_F (ResourcesTest, SetResourcesFolderEndsItWithASlash)
{
    Resources resources (kModule);
    // An empty folder stays empty: adding a slash would turn "not set" into the root folder.
    const std::pair<std::string, std::string> cases[] = {{"/x/res", "/x/res/"}, {"/x/res/", "/x/res/"}, {"", ""}};
    for (const auto& [given, stored] : cases)
    {
        resources.SetResourcesFolder (given);
        EXPECT_EQ (resources.GetResourcesFolder(), stored);
    }
}

TEST_F (ResourcesTest, AddNewResourcesPathMovesOrInsertsAtTheFront)
{
    TemporaryFolder extra;
    extra.write ("ui.xml", "x");
    Resources resources (kModule);

    // Given without a final slash, yet it matches the stored entry that has one. The entry is
    // moved rather than duplicated, so the list stays at 11.
    resources.AddNewResourcesPath ("/i/data/resources"); // already candidate 7
    auto list = resources.GetResourcesFolderList();
    ASSERT_EQ (list.size(), 11u);
    EXPECT_EQ (list.front(), "/i/data/resources/");
    EXPECT_EQ (std::count (list.begin(), list.end(), "/i/data/resources/"), 1);
    EXPECT_EQ (resources.GetResourcesFolder(), "/i/data/resources/");

    resources.AddNewResourcesPath (extra.path());
    list = resources.GetResourcesFolderList();
    ASSERT_EQ (list.size(), 12u);
    EXPECT_EQ (list.front(), extra.path() + "/");

    // Adding a path also makes it the resources folder. Clearing that forces the next lookup to
    // find ui.xml through the candidate list alone.
    resources.SetResourcesFolder ("");
    std::string folder;
    EXPECT_TRUE (resources.GetAbsoluteFolder ("ui.xml", folder, true));
    EXPECT_EQ (folder, extra.path() + "/");

    resources.AddNewResourcesPath ("");
    EXPECT_EQ (resources.GetResourcesFolderList().size(), 12u);
}

TEST_F (ResourcesTest, ProductAndComponentFolders)
{
    std::string folder;
    // When the last component's parent is named "data", the folder above it is the product and the
    // answer is true: "/w/product/data/x" gives "/w/product". Otherwise the answer is false, but
    // the output is still written, with the parent folder itself.
    EXPECT_TRUE (Resources::GetProductFolderLocalOrInstalled ("/w/product/data/x", folder));
    EXPECT_EQ (folder, "/w/product");
    EXPECT_FALSE (Resources::GetProductFolderLocalOrInstalled ("/w/product/data/resources/x", folder));
    EXPECT_EQ (folder, "/w/product/data/resources");

    // The bundle and the bare library give the same result: starting from either, the name and the
    // two build folders above it are taken away.
    EXPECT_EQ (Resources::GetComponentFolderOf ("/dev/build/Release/tonefield2.vst3/Contents/x86_64-linux/tonefield2.so"),
               "/dev");
    EXPECT_EQ (Resources::GetComponentFolderOf ("/dev/build/Release/libtonefield2.so"), "/dev");
}

TEST_F (ResourcesTest, ModuleWithoutPathLeavesProductNameEmpty)
{
    Resources resources ("");
    EXPECT_EQ (resources.GetProductName(), "");
    resources.FillResourcesFolderList();
    const auto list = resources.GetResourcesFolderList();
    // Entry 9 is the product's data folder. With an empty product name nothing stands between its
    // two slashes.
    EXPECT_EQ (list[9], resources.GetProgramDataFolder() + "/Quorvel//");
}

TEST (ProgramDataFolderTest, FollowsXdgDataHomeElseHome)
{
    {
        ScopedEnvironment data ("XDG_DATA_HOME", "/tmp/xdg-test/");
        EXPECT_EQ (Platform::GetProgramDataFolder(), "/tmp/xdg-test");
    }
    {
        ScopedEnvironment home ("HOME", "/tmp/home-test");
        // A relative XDG path must be ignored, so the result falls back to the folder below HOME.
        ScopedEnvironment relative ("XDG_DATA_HOME", "relative/ignored");
        EXPECT_EQ (Platform::GetProgramDataFolder(), "/tmp/home-test/.local/share");
    }
}
