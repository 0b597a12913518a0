#pragma once

#include "ProductModel.h"
#include "UpdateEvents.h"
#include "UpdateStatus.h"
#include "resources/ServerResources.h"
#include "scanner/Scanner.h"
#include "tls/SSLContextInitializer.h"
#include "web/HttpClient.h"

#include "eventsystem.h"

#include <boost/optional.hpp>

#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Quorvel
{
namespace UpdateManager
{
/** How downloads are started. */
enum DownloadMode : int
{
    kDownloadAtOnce = 0, ///< every download starts at once; several may run side by side
    kDownloadOneAtATime = 1 ///< one download at a time; the others wait in the queue (status 3)
};

/** Bits of LaunchDownload's flags; they may be combined. */
enum LaunchDownloadFlag : unsigned
{
    kLaunchDownloadNone = 0,
    kLaunchDownloadForce = 1, ///< cancel what exists and download again from the start
    kLaunchDownloadBypassQueue = 2 ///< start now, even one-at-a-time
};

/** The front of the update library: a registry of products, each with an
    UpdateStatus, moved through download, install and uninstall.

    It owns no thread. Its owner calls every operation from one thread (the
    updater's message thread), ProcessState and ProcessCompletedInstallers
    periodically (every 50 ms in the updater), and learns what changed through
    the four event sources, whose listeners are called synchronously from
    inside those operations and may call back into the manager. Downloads run
    on their own tasks, installs on the process-wide InstallThread.

    Typical use by a program updating one product:
    @code
    UpdateManager manager ("", host, kNativePlatform, kDownloadAtOnce);
    manager.AddProduct (key, "0.0");                  // asks the server: status 2
    manager.EventSource<ProductChangedEvent>::addListener (&window);
    manager.LaunchDownload (key, kLaunchDownloadForce); // status 4
    // every 50 ms: manager.ProcessState(); manager.ProcessCompletedInstallers();
    // on status 7: manager.LaunchInstall (key, true, "", "");  -> 8, 9, 10 or 15
    @endcode

    The install steps use the process-wide InstallerTools: the helper program
    beside the running executable and the system tools at their defaults,
    unless the owner sets others before the first install. The class shares its
    namespace's name: outside the namespace write
    Quorvel::UpdateManager::UpdateManager.

    Failures are reported as bool results, statuses and log lines (category
    "update_manager"); only GetProduct throws (std::out_of_range).
*/
class UpdateManager : public EventSource<ProductListChangedEvent>
    , public EventSource<ProductChangedEvent>
    , public EventSource<DownloadProgressEvent>
    , public EventSource<InstallFinishedEvent>
    , public Poco::Quorvel::SSLContextInitializer
{
public:
    using Products = std::map<ProductKey, ProductModel>;
    using Headers = HttpClient::Headers;

    /** Prepares TLS, loads the scanner definition file (falling back to its
        "_backup" copy when it cannot be loaded) and sets the download folder to
        "$HOME/Downloads/". Nothing is scanned or asked yet: call Init, Update
        or AddProduct. An empty scanner file path means the manager knows only
        the products it is given. */
    UpdateManager (const std::string& scannerFilePath, const std::string& host, const std::string& platform,
                   DownloadMode downloadMode);

    /** Stops the install thread and every download, waiting for them. */
    ~UpdateManager() override;

    // Per-tick driving ---------------------------------------------------------

    /** One pass of the state machine over all products: download progress and
        completion (writing the confirm file), the start of requested installs
        and uninstalls, recomputation of paused and available downloads, the
        next queued download. Raises the events of what changed. */
    void ProcessState();

    /** Collects at most one finished install or uninstall, rescans its product
        and raises InstallFinishedEvent with whether it succeeded. */
    void ProcessCompletedInstallers();

    // Downloads ------------------------------------------------------------------

    /** Starts (status 4) or queues (status 3) the product's download; flags are
        LaunchDownloadFlag bits. Without force a download starts only from
        status 2, 5 (resuming) or 6 (starting over). False when the product is
        unknown, the status does not allow it, the installer is with the
        install thread, or the download folder cannot be made. */
    bool LaunchDownload (const ProductKey& key, unsigned flags);
    bool LaunchDownload (const std::string& id, const std::string& type, unsigned flags);

    /** LaunchDownload (key, 0) for every product. */
    void LaunchDownload();

    /** Asks the product's download to stop; with wait, until it has. False for
        an unknown product. */
    bool StopDownload (const ProductKey& key, bool wait);
    bool StopDownload (const std::string& id, const std::string& type, bool wait);

    /** Stops the download, deletes the downloaded file and its confirm file and
        recomputes the status; starts the next queued download when this one was
        first in line. False when the product is unknown, its installer is with
        the install thread, the file path is a folder or ends in "." or "..",
        or deleting failed. */
    bool CancelDownload (const ProductKey& key);
    bool CancelDownload (const std::string& id, const std::string& type);

    /** Whether the product's downloader is transferring. */
    bool IsDownloading (const ProductKey& key) const;
    bool IsDownloading (const std::string& id, const std::string& type) const;

    // Install and uninstall -----------------------------------------------------

    /** Requests the install of the available installer (status 7 -> 8; the next
        ProcessState starts it). silent installs through the helper tool;
        installDirectory is where a zip is extracted (empty: the product's
        install folder). False when the product is unknown or no installer is
        available. */
    bool LaunchInstall (const ProductKey& key, bool silent, const std::string& installerArgument,
                        const std::string& installDirectory);
    bool LaunchInstall (const std::string& id, const std::string& type, bool silent,
                        const std::string& installerArgument, const std::string& installDirectory);

    /** Requests the uninstall (status 11). False when the product is unknown,
        has no uninstaller, or a download or install is under way. */
    bool LaunchUninstall (const ProductKey& key, bool silent);

    // Queries ----------------------------------------------------------------------

    /** The product; throws std::out_of_range for an unknown key. */
    const ProductModel& GetProduct (const ProductKey& key) const;
    const ProductModel& GetProduct (const std::string& id, const std::string& type) const;

    /** The product, or nothing for an unknown key. */
    boost::optional<const ProductModel&> GetProductOptional (const ProductKey& key) const;

    const Products& GetProducts() const { return mProducts; }

    /** The destination when key is an alias, else key itself. */
    const ProductKey& GetAliasDest (const ProductKey& key) const;
    ProductKey GetAliasDest (ProductKey&& key) const;

    // Registry and refresh ---------------------------------------------------------

    /** Same as Update(). */
    void Init();

    /** Full refresh: scans every product of the definition file, asks the
        server, reads the aliases and recomputes every status. */
    void Update();

    /** Registers or refreshes one product (asking the server when its
        getResources is set) and computes its status. */
    void AddProduct (const LocalProduct& localProduct);
    void AddProduct (const std::string& id, const std::string& type, const std::string& version);
    void AddProduct (const ProductKey& key, const std::string& version);

    /** Rescans (or reuses the registered description of) one product, asks the
        server and recomputes its status; false when it is neither in the
        definition file nor registered. */
    bool Update (const ProductKey& key);
    bool Update (const std::string& id, const std::string& type);

    /** Declares that alias means destination; false (logged) when alias is a
        product itself or destination is unknown. */
    bool AddProductAlias (const ProductKey& alias, const ProductKey& destination);

    /** Reads the "aliases" array of a JSON file. */
    void ParseAliases (const std::string& path);

    /** Where the download of url is written: its last segment in the download
        folder. */
    std::string GetOutputFileFromUrl (const std::string& url) const;

    /** Changes the download folder; false while a download or install runs. */
    bool SetDownloadDirectory (const std::string& directory);
    const std::string& GetDownloadDirectory() const { return mDownloadDirectory; }

    /** Offline, no server query and no definition-file update take place. */
    void SetOnlineMode (bool online) { mOnlineMode = online; }

    void SetHost (const std::string& host) { mHost = host; }
    const std::string& GetHost() const { return mHost; }

    /** Why the last server query got no usable answer (kind kNone when it
        got one, and before any query): lets a caller tell a server it could
        not reach from one that does not offer a product. */
    const ServerResources::Problem& GetServerProblem() const { return mServerProblem; }

    /** Headers sent with every server query. */
    void AddHeader (const std::string& name, const std::string& value) { mHeaders[name] = value; }
    void SetHeaders (const Headers& headers) { mHeaders = headers; }
    void ClearHeaders() { mHeaders.clear(); }

    /** Debug dump of every product (only when "update_manager" logs debug lines). */
    void LogData() const;

    /** Downloads and installs a newer scanner definition file, blocking until
        the download has ended (running ProcessState meanwhile). */
    bool UpdateScannerFile();

    const std::string& GetScannerFilePath() const { return mScannerFilePath; }
    DownloadMode GetDownloadMode() const { return mDownloadMode; }

private:
    using Queue = std::deque<std::pair<ProductKey, unsigned>>;

    ProductModel* findProduct (const ProductKey& key);
    /** findProduct for an operation on the product: when there is none, logs
        so at level (an ELogLevel), naming what was being done. */
    ProductModel* findProductWhile (const ProductKey& key, int level, const char* doing);
    void ProcessProductInfo (const std::vector<LocalProduct>& products);
    void GetServerResources (const std::map<std::string, std::vector<std::string>>& groups);
    void UpdateProductStatus (Products::iterator first, Products::iterator last);
    void UpdateProductStatus (const ProductKey& key);
    void launchQueueFront();
    bool cancelDownload (const ProductKey& key, bool advanceQueue);
    void notifyProductChanged (const ProductKey& key);

    Scanner mScanner;
    std::string mHost;
    Headers mHeaders;
    Products mProducts;
    std::map<ProductKey, ProductKey> mAliases;
    std::string mScannerFilePath;
    bool mOnlineMode = true;
    std::string mPlatform;
    std::string mDownloadDirectory;
    DownloadMode mDownloadMode;
    Queue mDownloadQueue;
    ServerResources::Problem mServerProblem;

    UpdateManager (const UpdateManager&) = delete;
    UpdateManager& operator= (const UpdateManager&) = delete;
};

} // namespace UpdateManager
} // namespace Quorvel
