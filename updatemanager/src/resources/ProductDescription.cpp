#include "resources/ProductDescription.h"

#include "TextReading.h"
#include "gestalt/OsVersion.h"

#include "CLog.h"
#include "Resources.h"

#include <Poco/URI.h>

#include <filesystem>
#include <fstream>

namespace Quorvel
{
namespace UpdateManager
{
namespace
{
constexpr const char* kCategory = "description";

std::vector<std::string> splitAtDots (const std::string& text)
{
    std::vector<std::string> parts (1);
    for (char c : text)
    {
        if (c == '.')
            parts.emplace_back();
        else
            parts.back() += c;
    }
    return parts;
}

/** One 16-bit part: digits with an optional leading "+" or "-" ("-" gives
    65536 minus the value, as an unsigned 16-bit read does). */
bool readVersionPart (const std::string& part, std::uint64_t& value)
{
    std::size_t i = 0;
    bool negative = false;
    if (! part.empty() && (part[0] == '+' || part[0] == '-'))
    {
        negative = part[0] == '-';
        i = 1;
    }
    if (i >= part.size())
        return false;
    std::uint64_t number = 0;
    for (; i < part.size(); ++i)
    {
        const char c = part[i];
        if (c < '0' || c > '9')
            return false;
        number = number * 10 + static_cast<std::uint64_t> (c - '0');
        if (number > 65535)
            return false;
    }
    value = negative ? (65536 - number) & 0xffff : number;
    return true;
}

/** A key part that would lead the file name out of its folder. */
bool unsafeNamePart (const std::string& text)
{
    return text.find_first_of (std::string ("/\\\0", 3)) != std::string::npos;
}
} // namespace

void ProductDescription::SetLocalDescription (const LocalProduct& local)
{
    static_cast<LocalProduct&> (*this) = local;
}

std::uint64_t ProductDescription::StringVersionToInt (const std::string& text)
{
    const auto parts = splitAtDots (text);
    if (parts.size() < 2)
        return 0;

    std::uint64_t result = 0;
    for (std::size_t i = 0; i < 4; ++i)
    {
        std::uint64_t value = 0;
        if (i < parts.size() && ! readVersionPart (parts[i], value))
            return 0;
        result = (result << 16) | value;
    }
    return result;
}

std::string ProductDescription::CreateUrl (const std::string& host, const std::string& type,
                                           const std::vector<std::string>& ids, const std::string& platform,
                                           const std::string& version)
{
    std::string joined;
    for (std::size_t i = 0; i < ids.size(); ++i)
        joined += (i == 0 ? "" : ";") + ids[i];
    return host + "/api/resources/" + type + "/" + joined + "/" + platform + "/" + version;
}

bool ProductDescription::AddResourceServerInfo (const boost::property_tree::ptree& element)
{
    std::string newName, newPermalink, newVersion, newPage;
    try
    {
        const auto sku = element.get<std::string> ("product_sku");
        const auto productId = element.get<std::string> ("product_id", std::string());
        if (sku != key.id && productId != key.id)
            return false;

        newName = name.empty() ? element.get<std::string> ("name") : name;
        newPermalink = element.get<std::string> ("permalink");
        newVersion = element.get<std::string> ("version");
        newPage = element.get<std::string> ("links.product_page.href", std::string());
        if (newPage.empty())
            newPage = element.get<std::string> ("resources_site_link");
    }
    catch (const boost::property_tree::ptree_error& error)
    {
        logger().buildLog (kCategory, eLogError, "AddResourceServerInfo", "Parse error: ", error.what());
        return false;
    }

    const auto notes = element.get<std::string> ("release_notes_html", std::string());
    const auto notesUrl = notes.empty() ? std::string() : writeReleaseNotes (notes);

    platformMinVersion = element.get<std::string> ("platform_min_version", std::string());
    platformMaxVersion = element.get<std::string> ("platform_max_version", std::string());
    platformDisplayVersion = element.get<std::string> ("platform_display_version", std::string());
    std::uint64_t announcedSize = 0;
    size = ReadDecimal (element.get<std::string> ("size", std::string()), 20, announcedSize) ? announcedSize : 0;
    checksum = element.get<std::string> ("checksum", std::string());

    name = newName;
    permalink = newPermalink;
    latestVersion = newVersion;
    productPage = newPage;
    releaseNotes = notesUrl;
    return true;
}

std::string ProductDescription::writeReleaseNotes (const std::string& html) const
{
    namespace fs = std::filesystem;

    auto resourcesFolder = Resources::getInstance()->GetResourcesFolder();
    if (resourcesFolder.empty())
        logger().buildLog (kCategory, eLogError, "Resources Folder not yet defined");
    const std::string folder = resourcesFolder + "temp";

    if (unsafeNamePart (key.type) || unsafeNamePart (key.id))
    {
        logger().buildLog (kCategory, eLogError, "AddResourceServerInfo", "refused release-notes file name",
                           QUORVEL_VAR (key.id));
        return {};
    }

    try
    {
        auto trimmed = folder;
        while (! trimmed.empty() && (trimmed.back() == '/' || trimmed.back() == '\\'))
            trimmed.pop_back();
        const auto slash = trimmed.rfind ('/');
        const std::string parent = (slash == std::string::npos || slash == 0) ? std::string() : trimmed.substr (0, slash);
        if (parent.empty() || ! fs::exists (parent))
            return {};
        if (! fs::exists (folder))
            fs::create_directory (folder);

        const fs::path file = fs::path (folder) / (key.type + "_" + key.id + ".html");
        std::ofstream stream (file, std::ios::binary | std::ios::trunc);
        if (! stream)
            return {};
        stream << html;
        stream.close();

        std::string encoded;
        Poco::URI::encode (fs::absolute (file).string(), "", encoded);
        return "file://" + encoded;
    }
    catch (const std::exception& error)
    {
        logger().buildLog (kCategory, eLogError, "AddResourceServerInfo", error.what(), "\n[LOG] ## ", "dest_dir",
                           " = ", folder);
        return {};
    }
}

bool ProductDescription::IsOsSupported() const
{
    const auto os = StringVersionToInt (OsVersion::GetVersionText());
    if (os == 0)
        return true;

    bool supported = true;
    if (! platformMinVersion.empty())
        supported = os >= StringVersionToInt (platformMinVersion);
    if (! platformMaxVersion.empty())
        supported = supported && os <= StringVersionToInt (platformMaxVersion + ".65535");
    return supported;
}

} // namespace UpdateManager
} // namespace Quorvel
