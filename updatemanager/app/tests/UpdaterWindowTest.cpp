#include "UpdaterWindow.h"

#include "InstallTestSupport.h"
#include "IpcTestSupport.h"
#include "ServiceLocation.h"
#include "UpdateTestSupport.h"
#include "UpdaterTestSupport.h"

#include "TestSupport/ScopedEnvironment.h"
#include "TestSupport/StdoutCapture.h"
#include "UiSupport/JuceGui.h"
#include "UiSupport/MessageLoop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>

using namespace Quorvel;
using namespace Quorvel::Updater;
using namespace Quorvel::Updater::Testing;
using Quorvel::TestSupport::LoopbackResource;
using Quorvel::TestSupport::LoopbackServer;
using Quorvel::TestSupport::ScopedEnvironment;
using Quorvel::TestSupport::SocketFolder;
using Quorvel::TestSupport::TemporaryFolder;
using Quorvel::TestSupport::TestCertificateAuthority;
using Quorvel::TestSupport::pumpFor;
using Quorvel::TestSupport::pumpUntil;
using Quorvel::UpdateManager::Testing::HelperSocketPath;
using Quorvel::UpdateManager::Testing::PatternBytes;
using Quorvel::UpdateManager::Testing::StubInstallTools;
using Quorvel::UpdateManager::Testing::TestHelperSettings;
using Quorvel::UpdateManager::Testing::TrustTestAuthority;
using namespace std::chrono_literals;
namespace fs = std::filesystem;
using Messages = std::vector<std::string>;

namespace
{
/** Every text the window's message label shows, in order. */
class MessageRecorder : public juce::Label::Listener
{
public:
    explicit MessageRecorder (UpdaterPanel& panel)
        : mLabel (panel.GetMessageLabel())
    {
        mLabel.addListener (this);
    }
    ~MessageRecorder() override { mLabel.removeListener (this); }

    void labelTextChanged (juce::Label* label) override { messages.push_back (label->getText().toStdString()); }

    Messages messages;

private:
    juce::Label& mLabel;
};

class UpdaterWindowTest : public ::testing::Test
{
protected:
    UpdaterWindowTest()
    {
        TestSupport::EnsureJuceGui();
        IgnoreXErrorsLikeTheProgram();
        TrustTestAuthority();
        fs::create_directories (sockets.file ("r"));
    }

    void TearDown() override { IPC::Testing::endServiceAt (socketPath()); }

    std::string socketPath() const { return HelperSocketPath (sockets.file ("r")); }

    /** The real helper program, on the test's socket. */
    IPC::HelperToolSettings helper() const { return TestHelperSettings (sockets.file ("r")); }

    std::unique_ptr<UpdaterWindow> makeWindow (const std::string& sku, const std::string& host = {})
    {
        return std::make_unique<UpdaterWindow> (sku, host.empty() ? server.baseUrl() : host, [this]
                                                { ++quitRequests; });
    }

    std::string download (const std::string& name) const { return folder.file ("Downloads/" + name); }

    /** Product X's installer of @p bytes on the server, and install tools on the
        real helper whose package installer ends with @p installerStatus. */
    std::unique_ptr<StubInstallTools> publishInstaller (std::size_t bytes, int installerStatus = 0)
    {
        Publish (server, "X", "Tonefield2.pkg", ResourceOf (PatternBytes (bytes)));
        StubInstallTools::Options options;
        options.installerStatus = installerStatus;
        auto tools = std::make_unique<StubInstallTools> (folder, options);
        tools->SetHelper (helper());
        return tools;
    }

    TemporaryFolder folder;
    SocketFolder sockets;
    ScopedEnvironment home{"HOME", folder.path()};
    LoopbackServer server{&TestCertificateAuthority::trusted()};
    int quitRequests = 0;
};

} // namespace

TEST_F (UpdaterWindowTest, SilentInstallEndsWithTheRelaunchAndCleansUp)
{
    const auto tools = publishInstaller (300000);

    auto window = makeWindow ("X");
    MessageRecorder recorder (window->GetPanel());
    ASSERT_TRUE (window->Init());

    EXPECT_EQ (window->getName(), "Auto Update");
    EXPECT_TRUE (window->isVisible());
    EXPECT_TRUE (window->isAlwaysOnTop());
    EXPECT_EQ (window->getContentComponent(), &window->GetPanel());
    EXPECT_EQ (window->GetPanel().getWidth(), 300);
    EXPECT_EQ (window->GetPanel().getHeight(), 100);
    EXPECT_EQ (window->getWidth(), 300);
    EXPECT_EQ (window->getHeight(), 100);

    ASSERT_TRUE (pumpUntil ([&]
                            { return quitRequests > 0; }));
    EXPECT_EQ (recorder.messages, (Messages{UpdaterWindow::kDownloadingMessage, UpdaterWindow::kInstallingMessage}));
    EXPECT_TRUE (window->ShouldRelaunch());
    EXPECT_EQ (tools->packageInstaller->calls(),
               (std::vector<std::vector<std::string>>{{"-verboseR", "-target", "/", "-pkg", download ("Tonefield2.pkg")}}));
    EXPECT_FALSE (fs::exists (download ("Tonefield2.pkg")));
    EXPECT_FALSE (fs::exists (download ("Tonefield2.pkg.confirm")));

    // Asked once: the window does nothing more once the program is ending.
    pumpFor (300ms);
    EXPECT_EQ (quitRequests, 1);
}

TEST_F (UpdaterWindowTest, FailedSilentInstallOffersTheManualInstallOnce)
{
    const auto tools = publishInstaller (200000, 1);

    auto window = makeWindow ("X");
    MessageRecorder recorder (window->GetPanel());
    ASSERT_TRUE (window->Init());
    auto& panel = window->GetPanel();

    ASSERT_TRUE (pumpUntil ([&]
                            { return panel.GetMessage() == UpdaterWindow::kInstallFailedMessage; }));
    // The download is found again (status 7) after the failure: no second silent install.
    pumpFor (600ms);
    EXPECT_EQ (recorder.messages, (Messages{UpdaterWindow::kDownloadingMessage, UpdaterWindow::kInstallingMessage, UpdaterWindow::kInstallFailedMessage}));
    EXPECT_TRUE (panel.GetLaunchButton().isVisible());
    EXPECT_TRUE (panel.GetQuitButton().isVisible());
    EXPECT_FALSE (panel.GetProgressBar().isVisible());
    EXPECT_EQ (quitRequests, 0);
    EXPECT_EQ (tools->packageInstaller->calls().size(), 1u);
    EXPECT_TRUE (fs::exists (download ("Tonefield2.pkg.confirm")));

    // "Launch Installer" opens the installer for the user, who finishes it.
    panel.GetLaunchButton().triggerClick();
    ASSERT_TRUE (pumpUntil ([&]
                            { return quitRequests > 0; }));
    EXPECT_FALSE (window->isAlwaysOnTop());
    EXPECT_EQ (tools->open->calls(), (std::vector<std::vector<std::string>>{{"-W", download ("Tonefield2.pkg")}}));
    EXPECT_EQ (tools->packageInstaller->calls().size(), 1u);
    EXPECT_EQ (recorder.messages.back(), UpdaterWindow::kInstallingMessage);
    EXPECT_TRUE (window->ShouldRelaunch());
    EXPECT_FALSE (fs::exists (download ("Tonefield2.pkg")));
}

TEST_F (UpdaterWindowTest, ManualInstallOfAVanishedDownloadEndsWithUpdateFailed)
{
    const auto tools = publishInstaller (1000, 1);

    auto window = makeWindow ("X");
    ASSERT_TRUE (window->Init());
    ASSERT_TRUE (pumpUntil ([&]
                            { return window->GetPanel().GetLaunchButton().isVisible(); }));

    // Nothing is left to install: the window says so and ends, rather than
    // waiting on an install that cannot start.
    fs::remove (download ("Tonefield2.pkg"));
    window->GetPanel().GetLaunchButton().triggerClick();
    ASSERT_TRUE (pumpUntil ([&]
                            { return quitRequests > 0; }));
    EXPECT_EQ (window->GetPanel().GetMessage(), UpdaterWindow::kUpdateFailedMessage);
    EXPECT_FALSE (window->GetPanel().GetLaunchButton().isVisible());
    EXPECT_FALSE (window->ShouldRelaunch());
    EXPECT_TRUE (tools->open->calls().empty());
}

TEST_F (UpdaterWindowTest, QuitAfterAFailedInstallEndsWithoutRelaunch)
{
    const auto tools = publishInstaller (1000, 3);

    auto window = makeWindow ("X");
    ASSERT_TRUE (window->Init());
    ASSERT_TRUE (pumpUntil ([&]
                            { return window->GetPanel().GetQuitButton().isVisible(); }));
    window->GetPanel().GetQuitButton().triggerClick();
    ASSERT_TRUE (pumpUntil ([&]
                            { return quitRequests > 0; }));
    EXPECT_FALSE (window->ShouldRelaunch());
}

TEST_F (UpdaterWindowTest, DroppedDownloadsAreResumedFiveTimes)
{
    struct Case
    {
        int drops;
        Messages messages;
        bool relaunch;
    };
    const Case cases[] = {
        {5, {UpdaterWindow::kDownloadingMessage, UpdaterWindow::kInstallingMessage}, true},
        {6, {UpdaterWindow::kDownloadingMessage, UpdaterWindow::kUpdateFailedMessage}, false},
    };

    StubInstallTools tools (folder, {});
    tools.SetHelper (helper());
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.drops);
        const std::string sku = "D" + std::to_string (c.drops);
        auto installer = ResourceOf (PatternBytes (1000000));
        installer.dropAfter = 50000;
        installer.dropTimes = c.drops;
        Publish (server, sku, sku + ".pkg", installer);
        quitRequests = 0;

        auto window = makeWindow (sku);
        MessageRecorder recorder (window->GetPanel());
        ASSERT_TRUE (window->Init());
        ASSERT_TRUE (pumpUntil ([&]
                                { return quitRequests > 0; }));
        EXPECT_EQ (recorder.messages, c.messages);
        EXPECT_EQ (window->ShouldRelaunch(), c.relaunch);

        // Each resume continues where the dropped answer ended.
        const auto requests = RequestsFor (server, "/files/" + sku + ".pkg");
        ASSERT_EQ (requests.size(), 6u);
        for (std::size_t i = 1; i < requests.size(); ++i)
            EXPECT_EQ (requests[i].header ("Range"), "bytes=" + std::to_string (i * 50000) + "-");
    }
}

TEST_F (UpdaterWindowTest, DownloadThatFailsItsCheckEndsWithUpdateFailed)
{
    Publish (server, "X", "Tonefield2.pkg", ResourceOf (PatternBytes (100000)));
    // The server hands out other bytes than its description announces.
    server.serve ("/files/Tonefield2.pkg", ResourceOf (std::string (100000, 'x')));
    StubInstallTools tools (folder, {});

    auto window = makeWindow ("X");
    MessageRecorder recorder (window->GetPanel());
    ASSERT_TRUE (window->Init());
    ASSERT_TRUE (pumpUntil ([&]
                            { return quitRequests > 0; }));
    EXPECT_EQ (recorder.messages, (Messages{UpdaterWindow::kDownloadingMessage, UpdaterWindow::kUpdateFailedMessage}));
    EXPECT_FALSE (window->ShouldRelaunch());
    EXPECT_EQ (RequestsFor (server, "/files/Tonefield2.pkg").size(), 1u);
    EXPECT_TRUE (tools.packageInstaller->calls().empty());
}

TEST_F (UpdaterWindowTest, RefusedProductsShowNoWindow)
{
    // Unknown to the server, and a release for other systems only.
    server.serveJson ("/api/resources/soft/OLD/mac/latest",
                      R"({"resources": [{"product_sku": "OLD", "name": "Old", "permalink": ")" + server.baseUrl()
                          + R"(/files/old.pkg", "version": "2.0", "resources_site_link": "s", "platform_min_version": "99.0"}]})");
    server.route ("/api/resources/soft/BUSY/mac/latest", [] (const TestSupport::LoopbackRequest&, LoopbackServer::Connection& connection)
                  { return LoopbackServer::sendResponse (connection, 503, "Service Unavailable", {}, "try later"); });
    server.serve ("/api/resources/soft/HTML/mac/latest", ResourceOf ("<html>a captive portal</html>"));
    struct Case
    {
        const char* sku;
        std::string host;
        std::string output; ///< the whole output, or its start when it ends with a reason of the network library
    };
    const Case cases[] = {
        {"NOPE", {}, "Error: Product NOPE not found\n"},
        {"OLD", {}, "Error: Product OLD cannot be updated: latest update doesn't support this OS\n"},
        // Only a server that answered can say that it does not know a product.
        {"X", "http://[bad", "Error: cannot reach the update server http://[bad: "},
        {"X", "https://127.0.0.1:1", "Error: cannot reach the update server https://127.0.0.1:1: Connection refused"},
        {"BUSY", {}, "Error: the update server " + server.baseUrl() + " answered with an error: HTTP 503 Service Unavailable\n"},
        {"HTML", {}, "Error: the update server " + server.baseUrl() + " answered with an error: the answer is not valid JSON"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.sku + (" " + c.host));
        TestSupport::StdoutCapture output;
        auto window = makeWindow (c.sku, c.host);
        EXPECT_FALSE (window->Init());
        EXPECT_FALSE (window->isVisible());
        EXPECT_EQ (output.text().substr (0, c.output.size()), c.output);
        EXPECT_EQ (output.text().find ('\n'), output.text().size() - 1) << output.text(); // one line
        pumpFor (200ms);
        EXPECT_EQ (quitRequests, 0);
    }
}

TEST_F (UpdaterWindowTest, ClosingDuringTheDownloadEndsWithoutRelaunch)
{
    // An installer that trickles in for far longer than the test runs.
    server.route ("/files/slow.pkg", [] (const TestSupport::LoopbackRequest&, LoopbackServer::Connection& connection)
                  {
                      if (! connection.send ("HTTP/1.1 200 OK\r\nContent-Length: 1000000\r\n\r\n"))
                          return false;
                      for (int i = 0; i < 1000; ++i)
                          if (! connection.send (std::string (1000, 'x')) || ! connection.waitUnlessStopping (50ms))
                              break;
                      return false; });
    server.serveJson ("/api/resources/soft/S/mac/latest",
                      R"({"resources": [{"product_sku": "S", "name": "S", "permalink": ")" + server.baseUrl()
                          + R"(/files/slow.pkg", "version": "2.0", "resources_site_link": "s", "size": "1000000"}]})");

    auto window = makeWindow ("S");
    ASSERT_TRUE (window->Init());
    pumpFor (300ms);
    EXPECT_EQ (window->GetManager().GetProduct ({"S", "soft"}).installer.GetStatus(),
               UpdateManager::kStatusDownloading);

    window->closeButtonPressed();
    EXPECT_EQ (quitRequests, 1);
    EXPECT_FALSE (window->ShouldRelaunch());

    // The manager goes with the window and stops the transfer.
    const auto before = std::chrono::steady_clock::now();
    window.reset();
    EXPECT_LT (std::chrono::steady_clock::now() - before, 10s);
}
