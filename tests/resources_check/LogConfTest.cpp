/*
 * Reads log.conf twice, once through the logger and once line by line, and checks that the level
 * the logger holds for a category is the one whose DicoLog name stands in the file. The
 * environment does the logger's part before the first test runs, so the test itself only queries
 * levels.
 */
#include "ResourceCheckSupport.h"

#include "CLog.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace Quorvel::ResourceCheck
{
namespace
{
/** Applies the demo log.conf before any test logs, while its categories are still
    unknown to the logger (a known category keeps its threshold). */
class DemoLogConf : public ::testing::Environment
{
public:
    void SetUp() override { logger().parseConfFile (ResourcePath ("log.conf")); }
};

// Google Test takes ownership of the environment, so nothing here deletes it; the variable exists
// to run the registration during static initialisation.
[[maybe_unused]] ::testing::Environment* const sDemoLogConf = ::testing::AddGlobalTestEnvironment (new DemoLogConf);

TEST (DemoLogConf, EveryCategoryLineSetsTheLevelItNames)
{
    std::ifstream file (ResourcePath ("log.conf"));
    ASSERT_TRUE (file.is_open());

    int categories = 0;
    std::string line;
    while (std::getline (file, line))
    {
        std::istringstream tokens (line);
        std::string key, value, extra;
        if (! (tokens >> key) || key.compare (0, 2, "//") == 0)
            continue;
        ASSERT_TRUE (tokens >> value) << line;
        EXPECT_FALSE (tokens >> extra) << "more than two tokens: " << line;
        if (key == "OutputFile" || key == "ExtendedFilename" || key == "DebugAllFlag")
            continue;

        SCOPED_TRACE (line);
        ++categories;
        ELogLevel level{};
        ASSERT_TRUE (logger().getCategoryLevel (key, level));
        // Both bounds end the test on failure because the level indexes DicoLog two lines below.
        ASSERT_GE (static_cast<int> (level), 0);
        ASSERT_LT (static_cast<std::size_t> (level), DicoLog.size());
        EXPECT_EQ (value, DicoLog[static_cast<std::size_t> (level)]);
    }
    EXPECT_GT (categories, 0);
}

} // namespace
} // namespace Quorvel::ResourceCheck
