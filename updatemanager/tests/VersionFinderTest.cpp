#include "scanner/FileVersionFinder.h"
#include "scanner/JsonVersionFinder.h"
#include "scanner/RegKeyVersionFinder.h"
#include "scanner/VersionFinderSet.h"

#include "UpdateTestSupport.h"

#include "TestSupport/ScopedEnvironment.h"

#include <gtest/gtest.h>

using namespace Quorvel;
using namespace Quorvel::UpdateManager;
using Quorvel::TestSupport::LogCapture;
using Quorvel::TestSupport::ScopedEnvironment;
using Quorvel::TestSupport::TemporaryFolder;

namespace
{
void writeBundle (const TemporaryFolder& folder, const std::string& bundle, const std::string& dictionary)
{
    folder.write (bundle + "/Contents/Info.plist",
                  "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>" + dictionary + "</dict></plist>");
}

std::string run (const VersionFinder& finder, bool& found, std::string version = "before")
{
    finder.Get (version, found);
    return version;
}
} // namespace

TEST (VersionFinderTest, KnownLocationsAreReplacedAtTheStartOnly)
{
    ScopedEnvironment home ("HOME", std::string ("/home/tester"));
    const struct
    {
        const char* text;
        const char* replaced;
    } cases[] = {
        {"<data>Foo/X.app", "/Library/Foo/X.app"},
        {"<user>Apps/X.app", "/home/tester/Apps/X.app"},
        {"<pf86>Prog/X", "Prog/X"},
        {"<pf64>Prog/X", "Prog/X"},
        {"<other>X", "<other>X"},
        {"/opt/<user>/X", "/opt/<user>/X"},
        {"<user", "<user"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ (FileVersionFinder::ReplaceKnownLocation (c.text), c.replaced) << c.text;

    ScopedEnvironment noHome ("HOME", std::nullopt);
    EXPECT_EQ (FileVersionFinder::ReplaceKnownLocation ("<user>X"), "~/X");
}

TEST (VersionFinderTest, BundleFindersAndTheirSet)
{
    TemporaryFolder folder;
    writeBundle (folder, "Good.app", "<key>CFBundleVersion</key><string>1.02.0003</string>");
    writeBundle (folder, "NoKeys.app", "<key>Other</key><string>x</string>");
    folder.write ("Empty.app/Contents/readme", "");
    folder.write ("v.json", R"({"version": 5})");
    folder.write ("noversion.json", R"({"other": "1.0"})");

    const struct
    {
        const char* label;
        std::shared_ptr<VersionFinder> finder;
        bool result;
        bool found;
        const char* version;
    } cases[] = {
        {"bundle", std::make_shared<FileVersionFinder> (folder.file ("Good.app")), true, true, "1.2.3"},
        {"dictionary without keys", std::make_shared<FileVersionFinder> (folder.file ("NoKeys.app")), false, true, ""},
        {"no Info.plist", std::make_shared<FileVersionFinder> (folder.file ("Empty.app")), false, true, "before"},
        {"missing bundle", std::make_shared<FileVersionFinder> (folder.file ("Missing.app")), false, false, "before"},
        {"json number", std::make_shared<JsonVersionFinder> (folder.file ("v.json")), true, true, "5"},
        {"json without version", std::make_shared<JsonVersionFinder> (folder.file ("noversion.json")), false, true, "before"},
        {"registry", std::make_shared<RegKeyVersionFinder> (L"HKLM\\Soft\\Key", L"v", L""), false, false, "before"},
    };
    for (const auto& c : cases)
    {
        bool found = ! c.found;
        std::string version = "before";
        EXPECT_EQ (c.finder->Get (version, found), c.result) << c.label;
        EXPECT_EQ (found, c.found) << c.label;
        EXPECT_EQ (version, c.version) << c.label;
    }

    const auto set = [&] (std::initializer_list<std::string> bundles)
    {
        auto result = std::make_unique<VersionFinderSet>();
        for (const auto& bundle : bundles)
            result->Add (std::make_unique<FileVersionFinder> (folder.file (bundle)));
        return result;
    };
    bool found = false;
    EXPECT_EQ (run (*set ({"Missing.app", "Good.app", "NoKeys.app"}), found), "1.2.3");
    EXPECT_EQ (run (*set ({"NoKeys.app"}), found), "");
    EXPECT_TRUE (found);
    EXPECT_EQ (run (*set ({"Empty.app"}), found), "unknown");
    EXPECT_EQ (run (*set ({"Missing.app", "Other.app"}), found), "not_installed");
    EXPECT_FALSE (found);
    EXPECT_EQ (run (*set ({}), found), "not_installed");
}

TEST (VersionFinderTest, UnreadableJsonWarns)
{
    TemporaryFolder folder;
    folder.write ("bad.json", "{ not json");
    LogCapture capture;
    bool found = false;
    EXPECT_EQ (run (JsonVersionFinder (folder.file ("bad.json")), found), "before");
    EXPECT_TRUE (found);
    EXPECT_TRUE (capture.Contains ("update_manager", "warning", "Bad json syntax in file '" + folder.file ("bad.json") + "': "));

    // A device never ends: it is refused, not read.
    EXPECT_EQ (run (JsonVersionFinder ("/dev/zero"), found), "before");
    EXPECT_TRUE (found);
    EXPECT_TRUE (capture.Contains ("update_manager", "warning", "Bad json syntax in file '/dev/zero': "));
}

TEST (VersionFinderTest, RegistryRuleKeepsItsParts)
{
    const RegKeyVersionFinder split (L"HKLM/Software/Quorvel", L"Version", L"");
    EXPECT_EQ (split.GetRoot(), L"HKLM/Software");
    EXPECT_EQ (split.GetKey(), L"Quorvel");
    const RegKeyVersionFinder whole (L"Single", L"Version", L"");
    EXPECT_EQ (whole.GetRoot(), L"Single");
    EXPECT_EQ (whole.GetKey(), L"Single");
}
