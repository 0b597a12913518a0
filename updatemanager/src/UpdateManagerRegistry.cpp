// The product registry of UpdateManager: adding and refreshing products from
// the scanner and the update server, status recomputation, aliases, the
// download folder, the debug dump and the definition file's own update.

#include "UpdateManager.h"

#include "resources/JsonReader.h"
#include "resources/ServerResources.h"

#include "CLog.h"
#include "CTiming.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <sstream>
#include <thread>

namespace Quorvel
{
namespace UpdateManager
{
namespace fs = std::filesystem;

namespace
{
constexpr const char* kCategory = "update_manager";
constexpr const char* kBackupSuffix = "_backup";

bool endsWithNoCase (const std::string& text, const std::string& ending)
{
    if (text.size() < ending.size())
        return false;
    return std::equal (ending.rbegin(), ending.rend(), text.rbegin(),
                       [] (char a, char b)
                       { return std::tolower (static_cast<unsigned char> (a)) == std::tolower (static_cast<unsigned char> (b)); });
}
} // namespace

void UpdateManager::Init()
{
    Update();
}

void UpdateManager::Update()
{
    logger().buildLog (kCategory, eLogInfo, "Create update manager data");
    const Scanner::Products scanned = mScanner.Scan();
    ProcessProductInfo (scanned);
    if (! mScannerFilePath.empty())
        ParseAliases (mScannerFilePath);
    UpdateProductStatus (mProducts.begin(), mProducts.end());
}

void UpdateManager::AddProduct (const LocalProduct& localProduct)
{
    ProcessProductInfo ({localProduct});
    if (mProducts.count (localProduct.key) != 0)
        UpdateProductStatus (localProduct.key);
}

void UpdateManager::AddProduct (const std::string& id, const std::string& type, const std::string& version)
{
    AddProduct (LocalProduct (id, type, id, version));
}

void UpdateManager::AddProduct (const ProductKey& key, const std::string& version)
{
    AddProduct (LocalProduct (key, key.id, version));
}

bool UpdateManager::Update (const ProductKey& key)
{
    const auto resolved = GetAliasDest (key);
    std::vector<LocalProduct> products;
    if (mScanner.HasDefinition (resolved))
    {
        products.push_back (mScanner.Scan (resolved));
    }
    else if (const auto* product = findProduct (resolved))
    {
        products.push_back (static_cast<const LocalProduct&> (product->description));
    }
    else
    {
        return false;
    }
    ProcessProductInfo (products);
    UpdateProductStatus (resolved);
    return true;
}

bool UpdateManager::Update (const std::string& id, const std::string& type)
{
    return Update (ProductKey (id, type));
}

void UpdateManager::ProcessProductInfo (const std::vector<LocalProduct>& products)
{
    CTiming timing ("ProcessProductInfo");
    logger().buildLog (kCategory, eLogInfo, " Getting descriptions for all products");

    for (const auto& local : products)
    {
        auto found = mProducts.find (local.key);
        if (found == mProducts.end())
            found = mProducts.emplace (local.key, ProductModel (local.key)).first;
        found->second.description.SetLocalDescription (local);
    }

    if (! mOnlineMode)
        return;

    ServerResources::Groups groups;
    for (const auto& local : products)
        if (local.getResources)
            groups[local.key.type].push_back (local.key.id);
    if (! groups.empty())
        GetServerResources (groups);
}

void UpdateManager::GetServerResources (const std::map<std::string, std::vector<std::string>>& groups)
{
    HttpResourceClient client;
    mServerProblem = {};
    ServerResources::Query (
        client, mHost, mHeaders, groups,
        [this] (const ProductKey& key) -> ProductDescription*
        {
            auto* product = findProduct (key);
            return product == nullptr ? nullptr : &product->description;
        },
        &mServerProblem);
}

void UpdateManager::UpdateProductStatus (const ProductKey& key)
{
    const auto found = mProducts.find (key);
    if (found != mProducts.end())
        UpdateProductStatus (found, std::next (found));
}

void UpdateManager::UpdateProductStatus (Products::iterator first, Products::iterator last)
{
    for (auto entry = first; entry != last; ++entry)
    {
        const auto& key = entry->first;
        auto& description = entry->second.description;
        auto& installer = entry->second.installer;

        // Left alone while the install thread holds it: it is its only writer.
        if (StatusIsWithInstallThread (installer.GetStatus()))
            continue;

        const auto outputFile = GetOutputFileFromUrl (description.permalink);
        if (installer.IsInitialized())
        {
            const auto status = installer.GetStatus();
            const bool busy = status == kStatusDownloading || status == kStatusDownloadPaused
                || status == kStatusInstallerStart || status == kStatusInstalling;
            if ((description.permalink != installer.GetDownloadURL() || installer.GetFile() != outputFile) && ! busy)
                installer.SetURLAndFile (description.permalink, outputFile);
            installer.ComputeStatus (description.version, description.latestVersion);
            if (installer.GetStatus() == kStatusUpdateNeeded && ! description.IsOsSupported())
                installer.SetStatus (kStatusOsNotSupported);
        }
        else
        {
            installer.Init (description.permalink, outputFile, description.uninstaller, kStatusUnknown,
                            description.version, description.latestVersion);
            if (installer.GetStatus() == kStatusUpdateNeeded && ! description.IsOsSupported())
                installer.SetStatus (kStatusOsNotSupported);
            notifyProductChanged (key);
        }
    }
    LogData();
    EventSource<ProductListChangedEvent>::notifyListeners (ProductListChangedEvent{});
}

std::string UpdateManager::GetOutputFileFromUrl (const std::string& url) const
{
    const auto slash = url.rfind ('/');
    const auto segment = slash == std::string::npos ? url : url.substr (slash + 1);
    if (segment.empty())
        return mDownloadDirectory;
    if (! mDownloadDirectory.empty() && mDownloadDirectory.back() == '/')
        return mDownloadDirectory + segment;
    return mDownloadDirectory + "/" + segment;
}

bool UpdateManager::SetDownloadDirectory (const std::string& directory)
{
    if (directory == mDownloadDirectory)
        return true;
    for (const auto& [key, product] : mProducts)
    {
        const auto status = product.installer.GetStatus();
        if (status == kStatusDownloading || status == kStatusInstallerStart || status == kStatusInstalling)
            return false;
    }
    mDownloadDirectory = directory;
    UpdateProductStatus (mProducts.begin(), mProducts.end());
    return true;
}

bool UpdateManager::AddProductAlias (const ProductKey& alias, const ProductKey& destination)
{
    if (mProducts.count (alias) != 0)
    {
        logger().buildLog (kCategory, eLogError, "Can't add alias (", alias.id, ",", alias.type,
                           ") : product already exists.");
        return false;
    }
    auto* product = findProduct (destination);
    if (product == nullptr)
    {
        logger().buildLog (kCategory, eLogError, "Can't add alias (", alias.id, ",", alias.type, ") : destination (",
                           destination.id, ",", destination.type, ") doesn't exist.");
        return false;
    }
    product->description.aliases.insert (alias);
    mAliases[alias] = destination;
    return true;
}

void UpdateManager::ParseAliases (const std::string& path)
{
    if (path.empty())
        return;
    std::error_code error;
    if (! fs::exists (path, error) || error)
    {
        logger().buildLog (kCategory, eLogWarning, "Could not find alias definition file: ", path);
        return;
    }

    try
    {
        boost::property_tree::ptree tree;
        JsonReader::ParseFile (path, tree);
        const auto aliases = tree.get_child_optional ("aliases");
        if (! aliases)
            return;
        for (const auto& [unused, element] : *aliases)
        {
            const ProductKey alias (element.get<std::string> ("alias"),
                                    element.get<std::string> ("alias_type", ProductType::kSoft));
            const ProductKey destination (element.get<std::string> ("dest"),
                                          element.get<std::string> ("dest_type", ProductType::kSoft));
            AddProductAlias (alias, destination);
        }
    }
    catch (const std::exception& failure)
    {
        logger().buildLog (kCategory, eLogError, " Caught exception while parsing json file ", path, ": ",
                           failure.what());
    }
}

void UpdateManager::LogData() const
{
    if (! logger().isLevelActive (kCategory, eLogDebug))
        return;

    std::ostringstream dump;
    dump << "  Local computed data:";
    for (const auto& [key, product] : mProducts)
    {
        const auto& description = product.description;
        dump << "\nData for " << description.name << ":"
             << "\n  URL:            " << description.permalink << "\n  SKU:            " << key.id
             << "\n  Type:           " << key.type << "\n  Local version:  " << description.version
             << "\n  Latest Version: " << description.latestVersion
             << "\n  Installer File: " << product.installer.GetFile()
             << "\n  Status:         " << ToString (product.installer.GetStatus());
    }
    logger().buildLog (kCategory, eLogDebug, dump.str());
}

bool UpdateManager::UpdateScannerFile()
{
    const auto& fileVersion = mScanner.GetScannerFileVersion();
    const ProductKey key = mScanner.GetScannerFileProductKey();
    if (! mOnlineMode || fileVersion.empty() || key.id.empty() || key.type.empty())
        return false;

    const bool registeredBefore = mProducts.count (key) != 0;
    bool result = false;

    ProcessProductInfo ({LocalProduct (key, "Scanner File", fileVersion)});
    if (auto* product = findProduct (key))
    {
        UpdateProductStatus (key);
        const auto& description = product->description;
        const bool newer = ProductDescription::StringVersionToInt (description.version)
            < ProductDescription::StringVersionToInt (description.latestVersion);
        bool done = false;
        if (newer && LaunchDownload (key, kLaunchDownloadBypassQueue))
        {
            for (;;)
            {
                std::this_thread::sleep_for (std::chrono::milliseconds (20));
                ProcessState();
                const auto current = findProduct (key);
                if (current == nullptr)
                    break;
                const auto status = current->installer.GetStatus();
                if (status == kStatusDownloading)
                    continue;
                done = status == kStatusUpToDate || status == kStatusInstallerAvailable
                    || status == kStatusInstallComplete;
                break;
            }
        }

        if (done)
        {
            const auto downloaded = product->installer.GetFile();
            if (! mScanner.Reload (downloaded))
            {
                mScanner.Reload (mScannerFilePath);
            }
            else
            {
                result = true;
                try
                {
                    auto current = mScannerFilePath;
                    if (endsWithNoCase (current, kBackupSuffix))
                        current.resize (current.size() - std::string (kBackupSuffix).size());
                    else
                        fs::rename (current, current + kBackupSuffix);
                    fs::rename (downloaded, current);
                    mScannerFilePath = current;
                    fs::remove (downloaded + Installer::kConfirmExtension);
                }
                catch (const std::exception& error)
                {
                    logger().buildLog (kCategory, eLogError, "Failed to replace scanner definition file: ",
                                       error.what());
                }
            }
        }
    }

    if (! registeredBefore)
        mProducts.erase (key);
    return result;
}

} // namespace UpdateManager
} // namespace Quorvel
