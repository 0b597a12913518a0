/*
 * Takes the update manager through its full cycle against a loopback HTTPS server and stub install
 * tools. AddProduct() fetches the latest release, LaunchDownload() and LaunchInstall() start the
 * work, and the results become visible as ProcessState() and ProcessCompletedInstallers() are
 * called in turn, which tickUntil() does. A Recorder collects the events sent on the way. The
 * tests without the fixture cover status texts, output paths and aliases, and contact no server.
 */
#include "UpdateManager.h"

#include "InstallTestSupport.h"
#include "IpcTestSupport.h"
#include "ServiceLocation.h"
#include "UpdateTestSupport.h"
#include "TestSupport/WaitUntil.h"

#include <Poco/DigestEngine.h>
#include <Poco/MD5Engine.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>

using namespace Quorvel;
using namespace Quorvel::UpdateManager;
using namespace Quorvel::UpdateManager::Testing;
using Quorvel::TestSupport::LogCapture;
using Quorvel::TestSupport::LoopbackResource;
using Quorvel::TestSupport::LoopbackServer;
using Quorvel::TestSupport::SocketFolder;
using Quorvel::TestSupport::TemporaryFolder;
using Quorvel::TestSupport::TestCertificateAuthority;
using namespace std::chrono_literals;
namespace fs = std::filesystem;
using Manager = Quorvel::UpdateManager::UpdateManager;

namespace
{
// Gives the hex form used both in the server's "checksum" field and in the .confirm file.
std::string md5 (const std::string& bytes)
{
    Poco::MD5Engine engine;
    engine.update (bytes);
    return Poco::DigestEngine::digestToHex (engine.digest());
}

/** Records what the manager announces, with each product's status at the time. */
class Recorder : public IEventListener<ProductChangedEvent>
    , public IEventListener<DownloadProgressEvent>
    , public IEventListener<InstallFinishedEvent>
    , public IEventListener<ProductListChangedEvent>
{
public:
    // Each event type has its own EventSource base, so addListener() has to be named through the
    // right one.
    explicit Recorder (Manager& manager)
        : mManager (manager)
    {
        mManager.EventSource<ProductChangedEvent>::addListener (this);
        mManager.EventSource<DownloadProgressEvent>::addListener (this);
        mManager.EventSource<InstallFinishedEvent>::addListener (this);
        mManager.EventSource<ProductListChangedEvent>::addListener (this);
    }

    // Unregisters from the manager, so a Recorder must be declared after its manager in order to
    // be destroyed first.
    ~Recorder() override
    {
        mManager.EventSource<ProductChangedEvent>::removeListener (this);
        mManager.EventSource<DownloadProgressEvent>::removeListener (this);
        mManager.EventSource<InstallFinishedEvent>::removeListener (this);
        mManager.EventSource<ProductListChangedEvent>::removeListener (this);
    }

    void notify (const ProductChangedEvent& event) override
    {
        // Reads the status during the callback, since it may have moved on by the time a test
        // looks. GetProduct() throws for an unknown key, so the announced product must still be in
        // the manager.
        announced[event.key].push_back (mManager.GetProduct (event.key).installer.GetStatus());
    }
    void notify (const DownloadProgressEvent& event) override { progress[event.key].push_back (event); }
    void notify (const InstallFinishedEvent& event) override { finished.push_back (event); }
    void notify (const ProductListChangedEvent&) override { ++listChanges; }

    /** The statuses announced for key, each run of equal ones once. */
    std::vector<UpdateStatus> statuses (const ProductKey& key) const
    {
        std::vector<UpdateStatus> result;
        const auto found = announced.find (key);
        if (found != announced.end())
            for (const auto status : found->second)
                if (result.empty() || result.back() != status)
                    result.push_back (status);
        return result;
    }

    // Keeps repeats, unlike statuses(); the test on repeated events counts them.
    std::map<ProductKey, std::vector<UpdateStatus>> announced;
    std::map<ProductKey, std::vector<DownloadProgressEvent>> progress;
    std::vector<InstallFinishedEvent> finished;
    int listChanges = 0;

private:
    Manager& mManager;
};

class UpdateManagerTest : public ::testing::Test
{
protected:
    // The server member is already listening when this runs. That does no harm, because trust only
    // matters once the client makes its first request.
    UpdateManagerTest()
    {
        TrustTestAuthority();
        fs::create_directories (mDownloads);
        fs::create_directories (sockets.file ("r"));
    }

    // Runs before the members are destroyed, so the socket folder is still there when the helper
    // is ended.
    void TearDown() override { IPC::Testing::endServiceAt (socketPath()); }

    std::string socketPath() const { return HelperSocketPath (sockets.file ("r")); }

    /** The real helper program, started on demand on the test's socket. */
    IPC::HelperToolSettings helper() const { return TestHelperSettings (sockets.file ("r")); }

    /** Publishes the product's latest release: the installer at /files/<name>. */
    void publish (const std::string& id, const std::string& fileName, const std::string& body,
                  const std::string& version = "1.0.0")
    {
        // Size and checksum are computed from the body, so a complete download passes its check. A
        // body of 1000 bytes, for example, is announced with "size": "1000".
        LoopbackResource resource;
        resource.body = body;
        server.serve ("/files/" + fileName, resource);
        server.serveJson ("/api/resources/soft/" + id + "/mac/latest",
                          R"({"resources": [{"product_sku": ")" + id + R"(", "name": "Product )" + id
                              + R"(", "permalink": ")" + server.baseUrl() + "/files/" + fileName
                              + R"(", "version": ")" + version + R"(", "resources_site_link": "https://site", "size": ")"
                              + std::to_string (body.size()) + R"(", "checksum": ")" + md5 (body) + R"("}]})");
    }

    // The empty definition path means that the manager starts without scanned products and the
    // tests add their own. EXPECT is used because ASSERT only works in functions that return void.
    std::unique_ptr<Manager> makeManager (DownloadMode mode = kDownloadAtOnce)
    {
        auto manager = std::make_unique<Manager> ("", server.hostAndPort(), kNativePlatform, mode);
        EXPECT_TRUE (manager->SetDownloadDirectory (mDownloads));
        return manager;
    }

    /** Ticks every 50 ms, as the updater's window does, until done() or the time is up. */
    static bool tickUntil (Manager& manager, const std::function<bool()>& done,
                           std::chrono::seconds limit = 30s)
    {
        // Every tick makes both calls. ProcessState() moves and announces the statuses, while
        // InstallFinishedEvent comes from ProcessCompletedInstallers(), so a test waiting for that
        // event needs the second call too.
        return TestSupport::pollUntil (
            done, [&]
            {
            std::this_thread::sleep_for (50ms);
            manager.ProcessState();
            manager.ProcessCompletedInstallers(); },
            limit);
    }

    // Throws for a key the manager does not know, as GetProduct() does.
    static UpdateStatus statusOf (const Manager& manager, const ProductKey& key)
    {
        return manager.GetProduct (key).installer.GetStatus();
    }

    // Must be declared before mDownloads, whose initializer asks it for a path.
    TemporaryFolder folder;
    SocketFolder sockets;
    LoopbackServer server{&TestCertificateAuthority::trusted()};
    // Blanks, quotes and a dollar sign: every program must get this path as one argument.
    const std::string mDownloads = folder.file ("Down loads 'it's' \"q\" $HOME");
};
} // namespace

// Follows one product through the whole cycle and pins the exact bytes of the .confirm file, the
// shape of the progress events and the installer's arguments.
TEST_F (UpdateManagerTest, SilentPackageInstallFromDownloadToInstallComplete)
{
    const auto installerBytes = PatternBytes (400000);
    publish ("X", "Tonefield2.pkg", installerBytes);
    StubInstallTools tools (folder, {});
    tools.SetHelper (helper());

    auto manager = makeManager();
    Recorder recorder (*manager);
    const ProductKey key ("X", "soft");

    // Queries the server before it returns: the next lines see the new status and latest version
    // without any tick.
    manager->AddProduct (key, "0.0");
    EXPECT_EQ (statusOf (*manager, key), kStatusUpdateNeeded);
    EXPECT_EQ (manager->GetProduct (key).description.latestVersion, "1.0.0");

    ASSERT_TRUE (manager->LaunchDownload (key, kLaunchDownloadForce));
    EXPECT_EQ (statusOf (*manager, key), kStatusDownloading);
    // Waits for the download status to end rather than for success, so a failed download shows at
    // once and not after the 30-second limit.
    ASSERT_TRUE (tickUntil (*manager, [&]
                            { return statusOf (*manager, key) != kStatusDownloading; }));
    EXPECT_EQ (statusOf (*manager, key), kStatusInstallerAvailable);
    EXPECT_EQ (recorder.statuses (key).back(), kStatusInstallerAvailable);

    const auto file = mDownloads + "/Tonefield2.pkg";
    EXPECT_EQ (manager->GetProduct (key).installer.GetFile(), file);
    // The .confirm file stands beside the installer and holds its size, checksum and extension.
    // The comparison covers every byte, including the indentation and the final newline.
    std::ifstream confirm (file + ".confirm", std::ios::binary);
    EXPECT_EQ (std::string (std::istreambuf_iterator<char> (confirm), {}),
               "{\n    \"size\": \"400000\",\n    \"checksum\": \"" + md5 (installerBytes)
                   + "\",\n    \"extension\": \".pkg\"\n}\n");

    const auto& progress = recorder.progress[key];
    ASSERT_FALSE (progress.empty());
    // The finishing event carries 100.0 while the earlier ones carry a fraction from 0 to 1. A
    // listener must look at finished before it interprets progress.
    EXPECT_EQ (progress.back().progress, 100.0);
    EXPECT_TRUE (progress.back().finished);
    for (std::size_t i = 0; i + 1 < progress.size(); ++i)
    {
        EXPECT_FALSE (progress[i].finished);
        EXPECT_GE (progress[i].progress, 0.0);
        EXPECT_LE (progress[i].progress, 1.0);
    }

    ASSERT_TRUE (manager->LaunchInstall (key, true, "", ""));
    // LaunchInstall() only marks the product as starting; the install itself shows up in the
    // ticks.
    EXPECT_EQ (statusOf (*manager, key), kStatusInstallerStart);
    // Forgets the download's announcements, so that announced[0] is the first status after the
    // start.
    recorder.announced.clear();
    ASSERT_TRUE (tickUntil (*manager, [&]
                            { return ! recorder.finished.empty(); }));

    const auto announced = recorder.statuses (key);
    // At least two, because the rescan after the install may announce a further status.
    ASSERT_GE (announced.size(), 2u);
    EXPECT_EQ (announced[0], kStatusInstalling);
    EXPECT_EQ (announced[1], kStatusInstallComplete);
    EXPECT_EQ (tools.packageInstaller->calls(),
               (std::vector<std::vector<std::string>>{{"-verboseR", "-target", "/", "-pkg", file}}));
    ASSERT_EQ (recorder.finished.size(), 1u);
    EXPECT_EQ (recorder.finished[0].key, key);
    // The rescan still finds version "0.0" installed: not confirmed as a success.
    EXPECT_FALSE (recorder.finished[0].succeeded);
}

TEST_F (UpdateManagerTest, ZipInstallerIsExtractedIntoTheInstallFolder)
{
    publish ("Z", "Tonefield2.zip", StoredZip ({{"Tonefield2/presets/a.preset", "A"}, {"Tonefield2/readme", "R"}}));
    StubInstallTools tools (folder, {});
    auto manager = makeManager();
    Recorder recorder (*manager);
    const ProductKey key ("Z", "soft");

    manager->AddProduct (key, "0.5");
    ASSERT_TRUE (manager->LaunchDownload (key, kLaunchDownloadNone));
    ASSERT_TRUE (tickUntil (*manager, [&]
                            { return statusOf (*manager, key) == kStatusInstallerAvailable; }));

    // The folder does not exist yet and has a blank in its name; extraction has to create it.
    const auto target = folder.file ("Applications/Tonefield 2");
    ASSERT_TRUE (manager->LaunchInstall (key, false, "--quiet", target));
    ASSERT_TRUE (tickUntil (*manager, [&]
                            { return ! recorder.finished.empty(); }));
    // Searches the whole list, since the last status announced may already be that of the rescan.
    EXPECT_NE (std::find (recorder.announced[key].begin(), recorder.announced[key].end(), kStatusInstallComplete),
               recorder.announced[key].end());
    EXPECT_TRUE (fs::exists (target + "/Tonefield2/presets/a.preset"));
    EXPECT_TRUE (fs::exists (target + "/Tonefield2/readme"));
    // A zip is unpacked without handing anything to the open tool.
    EXPECT_TRUE (tools.open->calls().empty());
}

TEST_F (UpdateManagerTest, DiskImageWithoutPackageFailsWithErrorAndIsDetached)
{
    publish ("D", "Tonefield2.dmg", "disk image bytes");
    // The first setting says that the mounted image holds no package.
    StubInstallTools tools (folder, {false});
    auto manager = makeManager();
    Recorder recorder (*manager);
    const ProductKey key ("D", "soft");

    manager->AddProduct (key, "0.0");
    ASSERT_TRUE (manager->LaunchDownload (key, kLaunchDownloadForce));
    ASSERT_TRUE (tickUntil (*manager, [&]
                            { return statusOf (*manager, key) == kStatusInstallerAvailable; }));

    // Starts after the download, so the error found below belongs to the install.
    LogCapture capture;
    ASSERT_TRUE (manager->LaunchInstall (key, true, "", ""));
    ASSERT_TRUE (tickUntil (*manager, [&]
                            { return ! recorder.finished.empty(); }));

    const auto& announced = recorder.announced[key];
    EXPECT_NE (std::find (announced.begin(), announced.end(), kStatusError), announced.end());
    // The failed install must not pass through "install complete" on its way to the finished
    // event.
    EXPECT_EQ (std::find (announced.begin(), announced.end(), kStatusInstallComplete), announced.end());
    EXPECT_FALSE (recorder.finished[0].succeeded);
    EXPECT_TRUE (capture.Contains ("install", "error", "Error during install of " + mDownloads + "/Tonefield2.dmg"));
    // Cleaning up is part of the failure path too: the image is detached by force and the mount
    // folder removed.
    EXPECT_EQ (tools.unmount->calls(), (std::vector<std::vector<std::string>>{{"-f", tools.firstMountPoint()}}));
    EXPECT_FALSE (fs::exists (tools.firstMountPoint()));
    EXPECT_TRUE (tools.packageInstaller->calls().empty());
}

TEST_F (UpdateManagerTest, OneDownloadAtATimeStartsTheQueuedOneAfterTheFirst)
{
    // A is 300 times the size of B. B would easily finish first if the two ran side by side.
    publish ("A", "A.pkg", PatternBytes (300000));
    publish ("B", "B.pkg", PatternBytes (1000));
    auto manager = makeManager (kDownloadOneAtATime);
    Recorder recorder (*manager);
    const ProductKey a ("A", "soft"), b ("B", "soft");
    manager->AddProduct (a, "0.0");
    manager->AddProduct (b, "0.0");

    ASSERT_TRUE (manager->LaunchDownload (a, kLaunchDownloadNone));
    EXPECT_EQ (statusOf (*manager, a), kStatusDownloading);
    ASSERT_TRUE (manager->LaunchDownload (b, kLaunchDownloadNone));
    EXPECT_EQ (statusOf (*manager, b), kStatusWaitingForDownloads);
    EXPECT_FALSE (manager->IsDownloading (b));
    // False means that the call changed nothing; A's download goes on.
    EXPECT_FALSE (manager->LaunchDownload (a, kLaunchDownloadNone)); // already first in line and running

    // Each poll notes both statuses together, so a moment in which B had started while A was still
    // loading would be caught.
    std::vector<std::pair<UpdateStatus, UpdateStatus>> seen;
    ASSERT_TRUE (tickUntil (*manager, [&]
                            {
        seen.emplace_back (statusOf (*manager, a), statusOf (*manager, b));
        return seen.back().first == kStatusInstallerAvailable && seen.back().second == kStatusInstallerAvailable; }));
    // B waits while A downloads, and starts without a call from the owner.
    for (const auto& [statusA, statusB] : seen)
    {
        if (statusA == kStatusDownloading)
        {
            EXPECT_EQ (statusB, kStatusWaitingForDownloads);
        }
    }
    // Holds only because no status moves between the launches and the first sample; the tick
    // brings the change.
    EXPECT_EQ (seen.front(), std::make_pair (kStatusDownloading, kStatusWaitingForDownloads));
    EXPECT_GE (recorder.progress[a].size(), 1u);
    // Nobody launched B a second time, so this finished event proves that the queue started it.
    EXPECT_TRUE (recorder.progress[b].back().finished);
}

TEST_F (UpdateManagerTest, BypassingTheQueueStartsAtOnce)
{
    publish ("A", "A.pkg", PatternBytes (1000));
    publish ("B", "B.pkg", PatternBytes (1000));
    auto manager = makeManager (kDownloadOneAtATime);
    const ProductKey a ("A", "soft"), b ("B", "soft");
    manager->AddProduct (a, "0.0");
    manager->AddProduct (b, "0.0");
    ASSERT_TRUE (manager->LaunchDownload (a, kLaunchDownloadNone));
    // The mode still allows one download at a time, and A holds the place. The flag lets B start
    // beside it instead of waiting.
    ASSERT_TRUE (manager->LaunchDownload (b, kLaunchDownloadBypassQueue));
    EXPECT_EQ (statusOf (*manager, b), kStatusDownloading);
    ASSERT_TRUE (tickUntil (*manager, [&]
                            { return statusOf (*manager, a) == kStatusInstallerAvailable && statusOf (*manager, b) == kStatusInstallerAvailable; }));
}

TEST_F (UpdateManagerTest, FailedDownloadStartsOverAndUpToDateNeedsForce)
{
    // 5000 bytes, of which the partial file below pretends to hold the first 100.
    const auto bytes = PatternBytes (5000);
    publish ("F", "F.pkg", bytes);
    auto manager = makeManager();
    const ProductKey key ("F", "soft");
    manager->AddProduct (key, "0.0");

    // A partial file with wrong bytes: the resumed download fails its check.
    WriteFile (mDownloads + "/F.pkg", std::string (100, 'x'));
    // Makes the manager look at the disk. A file without a .confirm beside it counts as a paused
    // download.
    manager->Update (key);
    ASSERT_EQ (statusOf (*manager, key), kStatusDownloadPaused);
    ASSERT_TRUE (manager->LaunchDownload (key, kLaunchDownloadNone));
    ASSERT_TRUE (tickUntil (*manager, [&]
                            { return statusOf (*manager, key) != kStatusDownloading; }));
    // Resuming keeps the 100 wrong bytes and fetches the remaining 4900, so the size is right but
    // the checksum is not.
    ASSERT_EQ (statusOf (*manager, key), kStatusDownloadError);

    // Retrying starts from the beginning instead of keeping the bad bytes.
    ASSERT_TRUE (manager->LaunchDownload (key, kLaunchDownloadNone));
    ASSERT_TRUE (tickUntil (*manager, [&]
                            { return statusOf (*manager, key) != kStatusDownloading; }));
    EXPECT_EQ (statusOf (*manager, key), kStatusInstallerAvailable);

    // Installed version is the latest: no download without force.
    manager->AddProduct (key, "1.0.0");
    ASSERT_EQ (statusOf (*manager, key), kStatusUpToDate);
    LogCapture capture;
    EXPECT_FALSE (manager->LaunchDownload (key, kLaunchDownloadNone));
    EXPECT_TRUE (capture.Contains ("update_manager", "warning",
                                   " Attempt to launch download for F (soft/F) but status is up-to-date"));
    // Force fetches the release again even though it is installed and already downloaded.
    ASSERT_TRUE (manager->LaunchDownload (key, kLaunchDownloadForce));
    // The old .confirm is gone as soon as the download starts, so it cannot vouch for a file that
    // is being fetched anew.
    EXPECT_FALSE (fs::exists (mDownloads + "/F.pkg.confirm"));
    ASSERT_TRUE (tickUntil (*manager, [&]
                            { return statusOf (*manager, key) != kStatusDownloading; }));
}

TEST_F (UpdateManagerTest, CancelNeverDeletesAFolder)
{
    // The last part of each path is what would name the local file: nothing, "..", "." or the name
    // of an existing folder. None of them may lead to a deletion.
    const std::pair<std::string, std::string> cases[] = {
        {"Dir", "/files/"}, {"Up", "/files/.."}, {"Dot", "/files/."}, {"Folder", "/files/Folder.pkg"}};
    for (const auto& [id, path] : cases)
        server.serveJson ("/api/resources/soft/" + id + "/mac/latest",
                          R"({"resources": [{"product_sku": ")" + id + R"(", "name": ")" + id + R"(", "permalink": ")"
                              + server.baseUrl() + path + R"(", "version": "1.0", "resources_site_link": "s"}]})");
    // Two witnesses: one inside the folder named like a package, the other directly in the
    // download folder, which the empty name and "." would point at.
    WriteFile (mDownloads + "/Folder.pkg/keep.txt", "keep");
    WriteFile (mDownloads + "/keep.txt", "keep");

    auto manager = makeManager();
    for (const auto& [id, path] : cases)
    {
        SCOPED_TRACE (path);
        const ProductKey key (id, "soft");
        manager->AddProduct (key, "0.0");
        LogCapture capture;
        // Refused with an error in the log, and both witnesses are checked after every case.
        EXPECT_FALSE (manager->CancelDownload (key));
        EXPECT_TRUE (capture.Contains ("update_manager", "error", "Refused to delete "));
        EXPECT_TRUE (fs::exists (mDownloads + "/keep.txt"));
        EXPECT_TRUE (fs::exists (mDownloads + "/Folder.pkg/keep.txt"));
    }
}

TEST_F (UpdateManagerTest, CancelDeletesTheDownloadAndItsConfirmFile)
{
    publish ("C", "C.pkg", PatternBytes (2000));
    auto manager = makeManager();
    const ProductKey key ("C", "soft");
    manager->AddProduct (key, "0.0");
    ASSERT_TRUE (manager->LaunchDownload (key, kLaunchDownloadNone));
    ASSERT_TRUE (tickUntil (*manager, [&]
                            { return statusOf (*manager, key) == kStatusInstallerAvailable; }));

    // Works on a finished download as well, not only on a running one.
    EXPECT_TRUE (manager->CancelDownload (key));
    EXPECT_FALSE (fs::exists (mDownloads + "/C.pkg"));
    EXPECT_FALSE (fs::exists (mDownloads + "/C.pkg.confirm"));
    // With the files gone the product needs its update again, and this shows without a tick.
    EXPECT_EQ (statusOf (*manager, key), kStatusUpdateNeeded);
}

TEST_F (UpdateManagerTest, UnknownProductsAndUnavailableStepsAreRefused)
{
    publish ("U", "U.pkg", "x");
    auto manager = makeManager();
    const ProductKey key ("U", "soft"), unknown ("nope", "soft");
    manager->AddProduct (key, "0.0");

    LogCapture capture;
    // Only GetProduct() throws for an unknown key. GetProductOptional() returns an empty result
    // and the operations below return false.
    EXPECT_THROW (manager->GetProduct (unknown), std::out_of_range);
    EXPECT_FALSE (manager->GetProductOptional (unknown));
    EXPECT_FALSE (manager->LaunchDownload (unknown, kLaunchDownloadNone));
    EXPECT_FALSE (manager->StopDownload (unknown, true));
    EXPECT_FALSE (manager->CancelDownload (unknown));
    EXPECT_FALSE (manager->LaunchInstall (unknown, true, "", ""));
    EXPECT_FALSE (manager->LaunchUninstall (unknown, true));
    EXPECT_FALSE (manager->Update (unknown));
    EXPECT_TRUE (capture.Contains ("update_manager", "error", "Could not find product info for nope while launching download"));

    // The product is known this time but nothing has been downloaded, so there is no installer to
    // launch.
    EXPECT_FALSE (manager->LaunchInstall (key, true, "", ""));
    EXPECT_TRUE (capture.Contains ("update_manager", "warning",
                                   "Attempt to launch installer for U (U) but installer is not available."));
    // Added by key and version alone, the product has no uninstaller.
    EXPECT_FALSE (manager->LaunchUninstall (key, true));
    EXPECT_TRUE (capture.Contains ("update_manager", "warning",
                                   "Attempt to launch uninstaller for U (U) but uninstaller is not available."));
}

TEST_F (UpdateManagerTest, UnsupportedOsGivesFourteenOnlyInsteadOfTwo)
{
    server.serveJson ("/api/resources/soft/O/mac/latest",
                      R"({"resources": [{"product_sku": "O", "name": "O", "permalink": "https://h/O.pkg", "version": "2.0",
                          "resources_site_link": "s", "platform_min_version": "99.0"}]})");
    // Reports 12.6 as the system version, below the 99.0 that the release asks for.
    ScopedOsVersion os ("12.6");
    auto manager = makeManager();
    const ProductKey key ("O", "soft");
    // 1.0 is older than 2.0, so an update would be due; the system version turns that into "not
    // supported".
    manager->AddProduct (key, "1.0");
    EXPECT_EQ (statusOf (*manager, key), kStatusOsNotSupported);
    // The limit only matters while an update is due: with 2.0 installed the product is up to date
    // on any system.
    manager->AddProduct (key, "2.0");
    EXPECT_EQ (statusOf (*manager, key), kStatusUpToDate);
}

//==============================================================================
TEST (UpdateManagerUnitTest, StatusTextsAndGroups)
{
    // The numbers are spelled out so that reordering the enum breaks the test. 15 is the last
    // valid value; 16 and -1 must give the fallback text.
    const std::pair<int, const char*> texts[] = {{0, "unknown"},
                                                 {3, "waiting for other downloads"},
                                                 {10, "install complete"},
                                                 {14, "latest update doesn't support this OS"},
                                                 {15, "error"},
                                                 {16, "<error state unknown>"},
                                                 {-1, "<error state unknown>"}};
    for (const auto& [value, text] : texts)
        EXPECT_EQ (ToString (static_cast<UpdateStatus> (value)), text) << value;
    // Goes through all 16 statuses. The groups are 4 to 6, 8 to 10 and 11 to 13, so waiting for
    // other downloads (3) is not downloading, and install complete (10) still counts as
    // installing.
    for (int value = 0; value < 16; ++value)
    {
        const auto status = static_cast<UpdateStatus> (value);
        EXPECT_EQ (StatusIsDownloading (status), value >= 4 && value <= 6) << value;
        EXPECT_EQ (StatusIsInstalling (status), value >= 8 && value <= 10) << value;
        EXPECT_EQ (StatusIsUninstalling (status), value >= 11 && value <= 13) << value;
    }
}

TEST (UpdateManagerUnitTest, DownloadFolderAndOutputFiles)
{
    // Nothing in this test contacts the server, so the address need not answer.
    Manager manager ("", "127.0.0.1:1", kNativePlatform, kDownloadAtOnce);
    const char* home = std::getenv ("HOME");
    ASSERT_NE (home, nullptr);
    // The default folder ends with a slash, whereas "/d" below is kept without one. Joining a file
    // name has to cope with both.
    EXPECT_EQ (manager.GetDownloadDirectory(), std::string (home) + "/Downloads/");
    EXPECT_EQ (manager.GetOutputFileFromUrl ("https://h/a/b/File.dmg"), std::string (home) + "/Downloads/File.dmg");
    // A URL without a file name yields the folder itself, which is why cancelling must guard
    // against deleting folders.
    EXPECT_EQ (manager.GetOutputFileFromUrl ("https://h/a/"), std::string (home) + "/Downloads/");
    // Without any slash the whole text is taken as the file name.
    EXPECT_EQ (manager.GetOutputFileFromUrl ("File.zip"), std::string (home) + "/Downloads/File.zip");

    EXPECT_TRUE (manager.SetDownloadDirectory ("/d"));
    EXPECT_EQ (manager.GetOutputFileFromUrl ("https://h/a/b/File.dmg"), "/d/File.dmg");
    EXPECT_EQ (manager.GetOutputFileFromUrl ("https://h/"), "/d");
    // Setting the folder that is already set also counts as success.
    EXPECT_TRUE (manager.SetDownloadDirectory ("/d"));
}

TEST (UpdateManagerUnitTest, AliasesPointOnceToAnExistingProduct)
{
    TemporaryFolder folder;
    Manager manager ("", "127.0.0.1:1", kNativePlatform, kDownloadAtOnce);
    // Must come before AddProduct(), which would otherwise ask the unreachable address for a
    // release.
    manager.SetOnlineMode (false);
    const ProductKey product ("P", "soft"), other ("Q", "soft");
    manager.AddProduct (product, "1.0");
    manager.AddProduct (other, "1.0");

    LogCapture capture;
    // An alias may not take the key of a real product, since lookups for that product would then
    // lead elsewhere.
    EXPECT_FALSE (manager.AddProductAlias (other, product));
    EXPECT_TRUE (capture.Contains ("update_manager", "error", "Can't add alias (Q,soft) : product already exists."));
    EXPECT_FALSE (manager.AddProductAlias ({"old", "soft"}, {"ghost", "firmware"}));
    EXPECT_TRUE (capture.Contains ("update_manager", "error",
                                   "Can't add alias (old,soft) : destination (ghost,firmware) doesn't exist."));

    // The third entry has no "alias" and ends the reading. What was read before it stays in force;
    // "late", which comes after it, is lost.
    folder.write ("aliases.json", R"({"aliases": [{"alias": "old", "dest": "P"},
        {"alias": "older", "alias_type": "manual", "dest": "old"}, {"dest": "P"}, {"alias": "late", "dest": "P"}]})");
    manager.ParseAliases (folder.file ("aliases.json"));
    EXPECT_EQ (manager.GetAliasDest (ProductKey ("old", "soft")), product);
    // The destination "old" is itself an alias and not a product, so this entry is refused and the
    // key maps to itself, like any key without an alias.
    EXPECT_EQ (manager.GetAliasDest (ProductKey ("older", "manual")), ProductKey ("older", "manual")); // not chained
    EXPECT_EQ (manager.GetAliasDest (ProductKey ("late", "soft")), ProductKey ("late", "soft")); // after the broken one
    EXPECT_EQ (manager.GetAliasDest (ProductKey ("other", "soft")), ProductKey ("other", "soft"));
    // Comparing addresses shows that the alias leads to the same record, not to a copy.
    EXPECT_EQ (&manager.GetProduct (ProductKey ("old", "soft")), &manager.GetProduct (product));
    // The product also keeps a list of the aliases that point to it.
    EXPECT_EQ (manager.GetProduct (product).description.aliases.count (ProductKey ("old", "soft")), 1u);
    EXPECT_TRUE (capture.Contains ("update_manager", "error", " Caught exception while parsing json file "));

    // A missing file only brings a warning, while broken content is logged as an error.
    manager.ParseAliases (folder.file ("missing.json"));
    EXPECT_TRUE (capture.Contains ("update_manager", "warning", "Could not find alias definition file: "));
}

//==============================================================================
namespace
{
// The version is the only part that varies, so comparing texts tells which definition a file holds
// after a swap. get_resources is false, so foo asks nothing of the server.
std::string definition (const std::string& version)
{
    return R"({"version": ")" + version + R"(", "self": {"sku": "scanner-file", "type": "manual"},
               "scanner": [{"sku": "foo", "name": "Foo", "get_resources": false}],
               "aliases": [{"alias": "old", "dest": "foo"}]})";
}
} // namespace

TEST_F (UpdateManagerTest, InitScansTheDefinitionFileAndReadsItsAliases)
{
    folder.write ("scanner.json", definition ("3.1"));
    Manager manager (folder.file ("scanner.json"), server.hostAndPort(), kNativePlatform, kDownloadAtOnce);
    // Set before Init() so that it works without the server.
    manager.SetOnlineMode (false);
    // Registered before Init(), or the list change announced there would be missed.
    Recorder recorder (manager);
    manager.Init();
    ASSERT_TRUE (manager.GetProductOptional ({"foo", "soft"}));
    EXPECT_EQ (manager.GetProduct ({"foo", "soft"}).description.name, "Foo");
    EXPECT_EQ (manager.GetAliasDest (ProductKey ("old", "soft")), ProductKey ("foo", "soft"));
    // One announcement for the whole list, not one for each product.
    EXPECT_EQ (recorder.listChanges, 1);
    // An alias is accepted wherever a product key is.
    EXPECT_TRUE (manager.Update (ProductKey ("old", "soft")));
}

TEST_F (UpdateManagerTest, NewerDefinitionFileReplacesTheCurrentOneAndKeepsABackup)
{
    // In the second case the manager is given a backup file. The new definition then goes to the
    // plain name, and the backup stays as it is, with its capitals.
    const struct
    {
        const char* name;
        const char* current; // the file the manager is given
        const char* replaced; // where the new definition ends up
        const char* backup; // the backup that holds the old one
        bool download; // what the server offers is a definition
    } cases[] = {
        {"plain name", "scanner.json", "scanner.json", "scanner.json_backup", true},
        {"backup in capitals", "scanner.json_BACKUP", "scanner.json", "scanner.json_BACKUP", true},
        {"download is no definition", "scanner.json", "scanner.json", "", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A folder for each case keeps the files of one swap out of the next.
        TemporaryFolder work (folder.path());
        work.write (c.current, definition ("3.1"));
        // The size and checksum sent below match this text as well, so the download succeeds and
        // only the content can cause the refusal.
        const auto body = c.download ? definition ("3.2") : std::string ("not a definition");
        LoopbackResource resource;
        resource.body = body;
        server.serve ("/files/scanner.json", resource);
        server.serveJson ("/api/resources/manual/scanner-file/mac/latest",
                          R"({"resources": [{"product_sku": "scanner-file", "name": "S", "permalink": ")"
                              + server.baseUrl() + R"(/files/scanner.json", "version": "3.2", "resources_site_link": "s",
                              "size": ")"
                              + std::to_string (body.size())
                              + R"(", "checksum": ")" + md5 (body) + R"("}]})");

        Manager manager (work.file (c.current), server.hostAndPort(), kNativePlatform, kDownloadAtOnce);
        ASSERT_TRUE (manager.SetDownloadDirectory (work.file ("downloads")));
        fs::create_directories (work.file ("downloads"));

        // Downloads and swaps within the call; no ticks are needed.
        EXPECT_EQ (manager.UpdateScannerFile(), c.download);
        // The definition file is updated like a product but must not appear among them afterwards.
        EXPECT_FALSE (manager.GetProductOptional ({"scanner-file", "manual"}));
        if (c.download)
        {
            EXPECT_EQ (manager.GetScannerFilePath(), work.file (c.replaced));
            EXPECT_EQ (work.read (c.replaced), body);
            EXPECT_EQ (work.read (c.backup), definition ("3.1"));
            // The download's .confirm file is removed once the definition is in place.
            EXPECT_FALSE (fs::exists (work.file ("downloads/scanner.json.confirm")));
        }
        else
        {
            // After a refusal both the path and the old content are unchanged.
            EXPECT_EQ (manager.GetScannerFilePath(), work.file (c.current));
            EXPECT_EQ (work.read (c.current), definition ("3.1"));
        }
    }
}

TEST_F (UpdateManagerTest, UnloadableDefinitionFallsBackToItsBackup)
{
    // Not valid JSON, so the manager has to turn to the backup while it is being constructed.
    folder.write ("scanner.json", "{ broken");
    folder.write ("scanner.json_backup", definition ("3.0"));
    Manager manager (folder.file ("scanner.json"), server.hostAndPort(), kNativePlatform, kDownloadAtOnce);
    // The path now names the backup itself; the broken file is not overwritten here.
    EXPECT_EQ (manager.GetScannerFilePath(), folder.file ("scanner.json_backup"));
}

TEST_F (UpdateManagerTest, UninstallRunsOnTheInstallThreadAndIsReported)
{
    StubInstallTools tools (folder, {});
    Manager manager ("", server.hostAndPort(), kNativePlatform, kDownloadAtOnce);
    manager.SetOnlineMode (false);
    Recorder recorder (manager);

    const auto uninstaller = folder.file ("Uninstall Tonefield.sh");
    LocalProduct local (ProductKey ("W", "soft"), "Tonefield", "1.0");
    // Set before AddProduct(), which is given the record with the uninstaller's path in it.
    local.uninstaller = uninstaller;
    manager.AddProduct (local);
    const ProductKey key ("W", "soft");

    // No uninstaller on disk yet: refused once a tick has looked.
    manager.ProcessState();
    EXPECT_FALSE (manager.LaunchUninstall (key, false));
    WriteFile (uninstaller, "#!/bin/sh\n");
    // The uninstaller's presence is looked up by a tick, so the new file counts only after this
    // call.
    manager.ProcessState();
    ASSERT_TRUE (manager.LaunchUninstall (key, false));
    // As with an install, the launch only marks the start and the ticks bring the rest.
    EXPECT_EQ (statusOf (manager, key), kStatusUninstallerStart);

    ASSERT_TRUE (tickUntil (manager, [&]
                            { return ! recorder.finished.empty(); }));
    const auto announced = recorder.statuses (key);
    EXPECT_NE (std::find (announced.begin(), announced.end(), kStatusUninstalling), announced.end());
    EXPECT_NE (std::find (announced.begin(), announced.end(), kStatusUninstallComplete), announced.end());
    EXPECT_TRUE (recorder.finished[0].succeeded);
    // An uninstall that is not silent goes through the open tool, not the helper. The -W flag
    // makes open wait until the uninstaller has ended, so "complete" is not announced too early.
    EXPECT_EQ (tools.open->calls(), (std::vector<std::vector<std::string>>{{"-W", uninstaller}}));
}

TEST_F (UpdateManagerTest, CompletedInstallsRepeatTheirEventAndAreCollectedOneAtATime)
{
    StubInstallTools tools (folder, {});
    auto manager = makeManager();
    Recorder recorder (*manager);
    // The order matters: installs are launched in it, and the finished events are expected in it.
    const ProductKey keys[] = {{"M", "soft"}, {"N", "soft"}};
    for (const auto& key : keys)
    {
        // Each archive holds a file with its own name, because both are unpacked into the same
        // folder.
        publish (key.id, key.id + ".zip", StoredZip ({{key.id + ".txt", key.id}}));
        manager->AddProduct (key, "0.0");
        ASSERT_TRUE (manager->LaunchDownload (key, kLaunchDownloadNone));
    }
    ASSERT_TRUE (tickUntil (*manager, [&]
                            { return statusOf (*manager, keys[0]) == kStatusInstallerAvailable
                                  && statusOf (*manager, keys[1]) == kStatusInstallerAvailable; }));
    for (const auto& key : keys)
        ASSERT_TRUE (manager->LaunchInstall (key, false, "", folder.file ("install")));

    // Only the state machine runs: nothing is collected yet.
    TestSupport::pollUntil ([&]
                            { return statusOf (*manager, keys[0]) == kStatusInstallComplete
                                  && statusOf (*manager, keys[1]) == kStatusInstallComplete; },
                            [&]
                            {
        // Leaves out ProcessCompletedInstallers(), unlike tickUntil(), so both installs stay
        // complete but uncollected.
        std::this_thread::sleep_for (50ms);
        manager->ProcessState(); },
                            30s);
    recorder.announced.clear();
    // Three passes must add three announcements for each product: a completed install is announced
    // anew on every pass until it is collected.
    for (int pass = 0; pass < 3; ++pass)
        manager->ProcessState();
    for (const auto& key : keys)
        EXPECT_EQ (recorder.announced[key], std::vector<UpdateStatus> (3, kStatusInstallComplete)) << key.id;

    // Collects a single install per call even though two are ready, so the owner has to keep
    // calling.
    manager->ProcessCompletedInstallers();
    EXPECT_EQ (recorder.finished.size(), 1u);
    manager->ProcessCompletedInstallers();
    ASSERT_EQ (recorder.finished.size(), 2u);
    EXPECT_EQ (recorder.finished[0].key, keys[0]);
    EXPECT_EQ (recorder.finished[1].key, keys[1]);
    // Nothing is left to collect, so a third call sends no event.
    manager->ProcessCompletedInstallers();
    EXPECT_EQ (recorder.finished.size(), 2u);
    EXPECT_TRUE (fs::exists (folder.file ("install/M.txt")));
    EXPECT_TRUE (fs::exists (folder.file ("install/N.txt")));
}
