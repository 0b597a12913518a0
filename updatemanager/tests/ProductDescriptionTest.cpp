#include "resources/ProductDescription.h"

#include "UpdateTestSupport.h"

#include "Resources.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace Quorvel;
using namespace Quorvel::UpdateManager;
using namespace Quorvel::UpdateManager::Testing;
using Quorvel::TestSupport::LogCapture;
using Quorvel::TestSupport::TemporaryFolder;

namespace
{
constexpr std::uint64_t version (std::uint64_t a, std::uint64_t b, std::uint64_t c = 0, std::uint64_t d = 0)
{
    return (a << 48) | (b << 32) | (c << 16) | d;
}

/** Sets the resources folder for a scope. */
class ScopedResourcesFolder
{
public:
    explicit ScopedResourcesFolder (const std::string& folder)
    {
        Resources::getInstance()->SetResourcesFolder (folder);
    }
    ~ScopedResourcesFolder() { Resources::getInstance()->SetResourcesFolder (""); }
};

const char* const kFullElement = R"({
    "product_sku": "SKU-1", "product_id": "1234", "name": "Server Name",
    "permalink": "https://downloads.example/a/b/Setup.pkg", "version": "2.5.1",
    "links": {"product_page": {"href": "https://example/page"}},
    "resources_site_link": "https://example/site",
    "platform_min_version": "10.12", "platform_max_version": "10.14",
    "platform_display_version": "macOS 10.12+", "size": 1000, "checksum": "0123abcd",
    "ignored_member": [1, 2, 3]
})";
} // namespace

TEST (ProductDescriptionTest, VersionTextsBecomeFourSixteenBitParts)
{
    const struct
    {
        const char* text;
        std::uint64_t expected;
    } cases[] = {
        {"2.5.1", version (2, 5, 1)},
        {"1.2", version (1, 2)},
        {"1.2.0.0", version (1, 2)},
        {"1.4.0.108", version (1, 4, 0, 108)},
        {"1.4.0.108.9", version (1, 4, 0, 108)},
        {"1.2.3.4.x", version (1, 2, 3, 4)},
        {"+3.4", version (3, 4)},
        {"-1.0", version (65535, 0)},
        {"-0.7", version (0, 7)},
        {"65535.65535.65535.65535", 0xffffffffffffffffULL},
        {"65536.0", 0},
        {"7", 0},
        {"", 0},
        {"1..2", 0},
        {"1.2.3-beta", 0},
        {"x.y", 0},
        {"1. 2", 0},
        {"1.+", 0},
        {"1.2.", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ (ProductDescription::StringVersionToInt (c.text), c.expected) << '"' << c.text << '"';

    EXPECT_EQ (ProductDescription::StringVersionToInt ("2.5.1"), 2 * (1ULL << 48) + 5 * (1ULL << 32) + 1 * (1ULL << 16));
    EXPECT_GT (ProductDescription::StringVersionToInt ("1.10"), ProductDescription::StringVersionToInt ("1.9"));
    EXPECT_LT (ProductDescription::StringVersionToInt ("1.2.3"), ProductDescription::StringVersionToInt ("1.2.3.1"));
}

TEST (ProductDescriptionTest, ResourcesUrlJoinsIdsWithSemicolons)
{
    EXPECT_EQ (ProductDescription::CreateUrl ("updates.example:8443", "soft", {"ID1", "ID2"}, kNativePlatform, "latest"),
               "updates.example:8443/api/resources/soft/ID1;ID2/mac/latest");
    EXPECT_EQ (ProductDescription::CreateUrl ("h", "manual", {}, "mac", "latest"), "h/api/resources/manual//mac/latest");
    EXPECT_EQ (ProductDescription::CreateUrl ("h", "soft", {"only"}, "mac", "latest"), "h/api/resources/soft/only/mac/latest");
}

TEST (ProductDescriptionTest, KeysOrderByIdThenType)
{
    EXPECT_LT (ProductKey ("a", "soft"), ProductKey ("ab", "firmware"));
    EXPECT_LT (ProductKey ("a", "firmware"), ProductKey ("a", "soft"));
    EXPECT_TRUE (ProductKey ("a", "soft") == ProductKey (std::make_pair (std::string ("a"), std::string ("soft"))));
    EXPECT_TRUE (ProductKey ("a", "soft") >= ProductKey ("a", "soft"));
    EXPECT_TRUE (ProductKey ("b", "a") > ProductKey ("a", "z"));
    EXPECT_TRUE (ProductKey ("a", "soft") != ProductKey ("a", "manual"));
}

TEST (ProductDescriptionTest, AFullElementIsStoredMemberByMember)
{
    ProductDescription description (ProductKey ("1234", "soft"), "", "1.0.0");
    ASSERT_TRUE (description.AddResourceServerInfo (Json (kFullElement)));

    EXPECT_EQ (description.name, "Server Name");
    EXPECT_EQ (description.permalink, "https://downloads.example/a/b/Setup.pkg");
    EXPECT_EQ (description.latestVersion, "2.5.1");
    EXPECT_EQ (description.productPage, "https://example/page");
    EXPECT_EQ (description.platformMinVersion, "10.12");
    EXPECT_EQ (description.platformMaxVersion, "10.14");
    EXPECT_EQ (description.platformDisplayVersion, "macOS 10.12+");
    EXPECT_EQ (description.size, 1000u);
    EXPECT_EQ (description.checksum, "0123abcd");
    EXPECT_EQ (description.releaseNotes, "");
    EXPECT_EQ (description.version, "1.0.0");
}

TEST (ProductDescriptionTest, ElementsAreMatchedByIdOrSkuAndRefusedWithoutRequiredMembers)
{
    const struct
    {
        const char* label;
        const char* json;
        bool accepted;
        bool parseErrorLogged;
    } cases[] = {
        {"id matches, sku differs", R"({"product_sku":"X","product_id":"P","permalink":"u","version":"1.0","resources_site_link":"s"})", true, false},
        {"sku matches, no id", R"({"product_sku":"P","permalink":"u","version":"1.0","resources_site_link":"s"})", true, false},
        {"another product", R"({"product_sku":"X","product_id":"Y","permalink":"u","version":"1.0","resources_site_link":"s"})", false, false},
        {"no sku although the id matches", R"({"product_id":"P","permalink":"u","version":"1.0","resources_site_link":"s"})", false, true},
        {"no permalink", R"({"product_sku":"P","version":"1.0","resources_site_link":"s"})", false, true},
        {"no version", R"({"product_sku":"P","permalink":"u","resources_site_link":"s"})", false, true},
        {"empty href, site link kept", R"({"product_sku":"P","permalink":"u","version":"1.0","links":{"product_page":{"href":""}},"resources_site_link":"s"})", true, false},
        {"no product page at all", R"({"product_sku":"P","permalink":"u","version":"1.0"})", false, true},
    };

    for (const auto& c : cases)
    {
        LogCapture capture;
        ProductDescription description (ProductKey ("P", "soft"), "Local", "1.0");
        description.permalink = "previous";
        EXPECT_EQ (description.AddResourceServerInfo (Json (c.json)), c.accepted) << c.label;
        EXPECT_EQ (capture.Contains ("description", "error", "AddResourceServerInfoParse error: "), c.parseErrorLogged)
            << c.label;
        EXPECT_EQ (description.permalink, c.accepted ? "u" : "previous") << c.label;
        EXPECT_EQ (description.name, "Local") << c.label;
        if (c.accepted)
        {
            EXPECT_EQ (description.productPage, "s") << c.label;
        }
    }
}

TEST (ProductDescriptionTest, ServerNameIsUsedOnlyWhenTheLocalNameIsEmpty)
{
    const auto element = R"({"product_sku":"P","permalink":"u","version":"1.0","resources_site_link":"s"})";
    ProductDescription unnamed (ProductKey ("P", "soft"), "", "1.0");
    EXPECT_FALSE (unnamed.AddResourceServerInfo (Json (element)));
    EXPECT_TRUE (unnamed.AddResourceServerInfo (
        Json (R"({"product_sku":"P","name":"N","permalink":"u","version":"1.0","resources_site_link":"s"})")));
    EXPECT_EQ (unnamed.name, "N");
}

TEST (ProductDescriptionTest, SizeIsAnUnsignedIntegerOrZero)
{
    const struct
    {
        const char* size;
        std::uint64_t expected;
    } cases[] = {{"1000", 1000}, {"\"1000\"", 1000}, {"\"12.5\"", 0}, {"12.5", 0}, {"\"abc\"", 0}, {"-3", 0}, {"\"\"", 0}, {"18446744073709551615", 18446744073709551615ULL}, {"18446744073709551616", 0}};
    for (const auto& c : cases)
    {
        ProductDescription description (ProductKey ("P", "soft"), "n", "1.0");
        description.size = 77;
        ASSERT_TRUE (description.AddResourceServerInfo (Json (
            std::string (R"({"product_sku":"P","permalink":"u","version":"1","resources_site_link":"s","size":)") + c.size
            + "}")));
        EXPECT_EQ (description.size, c.expected) << c.size;
    }
}

TEST (ProductDescriptionTest, OsRangeAdmitsEveryPatchOfTheUpperLimit)
{
    const struct
    {
        const char* os;
        const char* min;
        const char* max;
        bool supported;
    } cases[] = {
        {"10.14.6", "10.12", "10.14", true},
        {"10.15.0", "10.12", "10.14", false},
        {"10.11.6", "10.12", "10.14", false},
        {"10.12.0", "10.12", "10.14", true},
        {"10.14.6", "", "", true},
        {"10.14.6", "", "latest", false},
        {"1.0.0", "", "latest", false},
        {"10.14.6", "latest", "", true},
        {"", "10.12", "10.14", true}, // the system's version is unknown
    };
    for (const auto& c : cases)
    {
        ScopedOsVersion os (c.os);
        ProductDescription description (ProductKey ("P", "soft"), "n", "1.0");
        description.platformMinVersion = c.min;
        description.platformMaxVersion = c.max;
        EXPECT_EQ (description.IsOsSupported(), c.supported) << c.os << " in [" << c.min << ", " << c.max << "]";
    }
}

TEST (ProductDescriptionTest, KernelReleaseGivesThreeParts)
{
    EXPECT_EQ (OsVersion::FromKernelRelease ("6.1.0-18-amd64"), "6.1.0");
    EXPECT_EQ (OsVersion::FromKernelRelease ("5.15"), "5.15.0");
    EXPECT_EQ (OsVersion::FromKernelRelease ("4.19.123.4"), "4.19.123");
    EXPECT_EQ (OsVersion::FromKernelRelease ("weird"), "");
    EXPECT_NE (ProductDescription::StringVersionToInt (OsVersion::GetVersionText()), 0u);
}

TEST (ProductDescriptionTest, ReleaseNotesAreWrittenBesideTheResourcesFolder)
{
    TemporaryFolder folder;
    const auto resources = folder.path() + "/my resources";
    std::filesystem::create_directories (resources);
    ScopedResourcesFolder scoped (resources);

    const auto element = [] (const char* id)
    {
        return Json (std::string (R"({"product_sku":")") + id
                     + R"(","permalink":"u","version":"1.0","resources_site_link":"s","release_notes_html":"<p>new</p>"})");
    };

    ProductDescription soft (ProductKey ("1234", "soft"), "n", "1.0");
    ASSERT_TRUE (soft.AddResourceServerInfo (element ("1234")));
    const auto file = resources + "/temp/soft_1234.html";
    EXPECT_EQ (folder.read ("my resources/temp/soft_1234.html"), "<p>new</p>");
    EXPECT_EQ (soft.releaseNotes, "file://" + folder.path() + "/my%20resources/temp/soft_1234.html");

    ProductDescription firmware (ProductKey ("1234", "firmware"), "n", "1.0");
    ASSERT_TRUE (firmware.AddResourceServerInfo (element ("1234")));
    EXPECT_TRUE (std::filesystem::exists (resources + "/temp/firmware_1234.html"));
    EXPECT_TRUE (std::filesystem::exists (file));
}

TEST (ProductDescriptionTest, ReleaseNotesNeverLeaveTheirFolderAndNeverRefuseAnElement)
{
    TemporaryFolder folder;
    const auto element = R"({"product_sku":"../../escape","permalink":"u","version":"1.0","resources_site_link":"s","release_notes_html":"x"})";

    {
        // The parent of the resources folder does not exist: nothing is written.
        ScopedResourcesFolder scoped (folder.path() + "/missing/resources");
        ProductDescription description (ProductKey ("P", "soft"), "n", "1.0");
        ASSERT_TRUE (description.AddResourceServerInfo (Json (R"({"product_sku":"P","permalink":"u","version":"1.0","resources_site_link":"s","release_notes_html":"x"})")));
        EXPECT_EQ (description.releaseNotes, "");
        EXPECT_FALSE (std::filesystem::exists (folder.path() + "/missing"));
    }
    {
        // An id that would lead out of the folder is refused as a file name.
        std::filesystem::create_directories (folder.path() + "/res/a/b");
        ScopedResourcesFolder scoped (folder.path() + "/res/a/b");
        LogCapture capture;
        ProductDescription description (ProductKey ("../../escape", "soft"), "n", "1.0");
        ASSERT_TRUE (description.AddResourceServerInfo (Json (element)));
        EXPECT_EQ (description.releaseNotes, "");
        EXPECT_FALSE (std::filesystem::exists (folder.path() + "/res/escape.html"));
        EXPECT_TRUE (capture.Contains ("description", "error", "refused release-notes file name"));
    }
}

TEST (ProductDescriptionTest, LocalDescriptionReplacesLocalFieldsOnly)
{
    ProductDescription description (ProductKey ("P", "soft"), "n", "1.0");
    description.aliases.insert (ProductKey ("alias", "soft"));
    description.latestVersion = "9.9";

    LocalProduct local (ProductKey ("P", "soft"), "Renamed", "2.0");
    local.installDir = "/opt/p";
    local.properties.put ("a.b", "true");
    description.SetLocalDescription (local);

    EXPECT_EQ (description.name, "Renamed");
    EXPECT_EQ (description.version, "2.0");
    EXPECT_EQ (description.installDir, "/opt/p");
    EXPECT_EQ (description.latestVersion, "9.9");
    EXPECT_EQ (description.aliases.size(), 1u);
    EXPECT_TRUE (description.GetBoolProperty ("a.b", false));
    EXPECT_EQ (description.GetStringProperty ("a.b"), "true");
    EXPECT_EQ (description.GetStringProperty ("a.c"), "");
    EXPECT_TRUE (description.GetBoolProperty ("a.c", true));
}
