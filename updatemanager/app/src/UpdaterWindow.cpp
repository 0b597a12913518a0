#include "UpdaterWindow.h"

#include "UpdateServers.h"

#include "CLog.h"

#include <iostream>

namespace Quorvel
{
namespace Updater
{
using namespace Quorvel::UpdateManager;

namespace
{
constexpr const char* kLogCategory = "updater";

/** Texts for the caller that started the updater (a terminal or the program
    reading its output); one line each. They are all errors, and the log file
    keeps them beside what led to them. */
void printLine (const std::string& text)
{
    std::cout << text << '\n'
              << std::flush;
    logger().buildLog (kLogCategory, eLogError, text);
}
} // namespace

UpdaterWindow::UpdaterWindow (const std::string& sku, const std::string& server, QuitFunction quit)
    : juce::DocumentWindow ("Auto Update", juce::Colours::lightgrey, juce::DocumentWindow::closeButton, true)
    , mPanel (
          "main", [this]
          { LaunchManualInstall(); },
          [this]
          { closeButtonPressed(); })
    , mManager ("", server.empty() ? std::string (kProdServer) : server, kNativePlatform, kDownloadAtOnce)
    , mKey (sku, ProductType::kSoft)
    , mQuit (std::move (quit))
{
}

UpdaterWindow::~UpdaterWindow()
{
    Terminate();
    // The panel is a member, destroyed before the window's own destructor runs.
    clearContentComponent();
}

bool UpdaterWindow::Init()
{
    mPanel.setSize (300, 100);
    mRetries = 0;

    // Local version "0.0": any published release is newer, so the latest one
    // is always downloaded and installed.
    mManager.AddProduct (mKey, "0.0");
    mManager.EventSource<ProductChangedEvent>::addListener (this);

    const auto status = currentStatus();
    if (! status || *status == kStatusUnknown)
    {
        printLine (describeUnknownProduct());
        return false;
    }
    if (*status == kStatusOsNotSupported || *status == kStatusError)
    {
        printLine ("Error: Product " + mKey.id + " cannot be updated: " + ToString (*status));
        return false;
    }
    if (! mManager.LaunchDownload (mKey, kLaunchDownloadForce))
    {
        printLine ("Error: The download of product " + mKey.id + " could not be started");
        return false;
    }

    mPanel.SetMessage (kDownloadingMessage);

    setUsingNativeTitleBar (true);
    setContentNonOwned (&mPanel, true);
    centreWithSize (getWidth(), getHeight());
    // Before it is shown: an X11 window changes its stacking by being made
    // anew, which would cost the focus it is given below.
    setAlwaysOnTop (true);
    setVisible (true);
    toFront (true);
    startTimer (50);
    return true;
}

void UpdaterWindow::Terminate()
{
    stopTimer();
    mManager.EventSource<ProductChangedEvent>::removeListener (this);
}

void UpdaterWindow::closeButtonPressed()
{
    // Once the program is asked to end, nothing more is started.
    stopTimer();
    if (mQuit)
        mQuit();
    else
        juce::JUCEApplicationBase::quit();
}

std::optional<UpdateStatus> UpdaterWindow::currentStatus() const
{
    if (const auto product = mManager.GetProductOptional (mKey))
        return product->installer.GetStatus();
    return std::nullopt;
}

void UpdaterWindow::notify (const ProductChangedEvent&)
{
    // The install has completed and the program is ending with the relaunch:
    // the clean-up's own status changes are no news to show.
    if (mShouldRelaunch)
        return;

    const auto status = currentStatus();
    if (! status)
    {
        reportMissingProduct();
        return;
    }

    switch (*status)
    {
        case kStatusUpdateNeeded:
            if (mInstallLaunched)
                failUpdate(); // the downloaded installer went away: nothing is left to install
            else
                restartDownload();
            break;

        case kStatusDownloading:
            mRetries = 0;
            showDownloadProgress();
            break;

        case kStatusDownloadPaused:
            resumeDownload();
            break;

        case kStatusDownloadError:
        case kStatusError:
            failCurrentStep();
            break;

        case kStatusInstallerAvailable:
            if (! mInstallLaunched)
            {
                mInstallLaunched = true;
                if (mManager.LaunchInstall (mKey, true, "", ""))
                {
                    mPanel.SetMessage (kInstallingMessage);
                    mPanel.SetProgress (-1.0);
                }
                else
                {
                    failInstall();
                }
            }
            break;

        case kStatusInstalling:
            showInstallProgress();
            break;

        case kStatusInstallComplete:
            mManager.CancelDownload (mKey); // deletes the installer and its confirm file
            mShouldRelaunch = true;
            mShouldClose = true;
            closeButtonPressed();
            break;

        default:
            std::cout << "Update status not handled: " << static_cast<int> (*status) << '\n'
                      << std::flush;
            break;
    }
}

void UpdaterWindow::timerCallback()
{
    mManager.ProcessState();
    mManager.ProcessCompletedInstallers();

    if (! mShouldRelaunch && ! mShouldClose)
    {
        const auto product = mManager.GetProductOptional (mKey);
        if (! product)
        {
            reportMissingProduct();
        }
        else
        {
            switch (product->installer.GetStatus())
            {
                case kStatusDownloading:
                    mPanel.SetProgress (product->downloader->GetProgress());
                    break;

                case kStatusDownloadError:
                case kStatusError:
                    failCurrentStep();
                    break;

                case kStatusInstalling:
                    if (product->installer.GetProgress() >= 0.0)
                        mPanel.SetProgress (product->installer.GetProgress());
                    break;

                default:
                    break;
            }
        }
    }

    // Unless the handler already asked, which stopped the timer.
    if (mShouldClose && isTimerRunning())
        closeButtonPressed();
}

void UpdaterWindow::LaunchManualInstall()
{
    // The refresh finds the downloaded installer and its confirm file again
    // (status 7), which the failed install left behind.
    mManager.Update (mKey);
    if (mManager.LaunchInstall (mKey, false, "", ""))
    {
        // The installer's own window must be able to come to the front.
        setAlwaysOnTop (false);
        mPanel.ShowManualInstall (false);
        mPanel.SetMessage (kInstallingMessage);
        mPanel.SetProgress (-1.0);
    }
    else
    {
        failUpdate();
    }
}

void UpdaterWindow::showDownloadProgress()
{
    mPanel.SetMessage (kDownloadingMessage);
    if (const auto product = mManager.GetProductOptional (mKey))
        mPanel.SetProgress (product->downloader->GetProgress());
}

void UpdaterWindow::showInstallProgress()
{
    mPanel.ShowManualInstall (false);
    mPanel.SetMessage (kInstallingMessage);
    if (const auto product = mManager.GetProductOptional (mKey))
        if (product->installer.GetProgress() >= 0.0)
            mPanel.SetProgress (product->installer.GetProgress());
}

std::string UpdaterWindow::describeUnknownProduct() const
{
    // "Not found" only when the server answered: a user offline, behind a
    // proxy or with a mistyped server is told what really went wrong.
    const auto& problem = mManager.GetServerProblem();
    const auto host = HttpClient::WithoutPassword (mManager.GetHost());
    if (problem.kind == ServerResources::Problem::kUnreachable)
        return "Error: cannot reach the update server " + host + ": " + problem.reason;
    if (problem.kind == ServerResources::Problem::kErrorAnswer)
        return "Error: the update server " + host + " answered with an error: " + problem.reason;
    return "Error: Product " + mKey.id + " not found";
}

void UpdaterWindow::reportMissingProduct()
{
    printLine ("Error: Product " + mKey.id + " not found");
    failUpdate();
}

void UpdaterWindow::failUpdate()
{
    logger().buildLog (kLogCategory, eLogError, kUpdateFailedMessage, " (product ", mKey.id, ")");
    mPanel.ShowManualInstall (false);
    mPanel.SetProgress (0.0);
    mPanel.SetMessage (kUpdateFailedMessage);
    mShouldClose = true;
}

void UpdaterWindow::failInstall()
{
    logger().buildLog (kLogCategory, eLogError, kInstallFailedMessage, " (product ", mKey.id, ")");
    mPanel.SetProgress (0.0);
    mPanel.SetMessage (kInstallFailedMessage);
    mPanel.ShowManualInstall (true);
}

void UpdaterWindow::failCurrentStep()
{
    if (mInstallLaunched)
        failInstall();
    else
        failUpdate();
}

void UpdaterWindow::resumeDownload()
{
    const int before = mRetries++;
    if (before >= kMaximumRetries || ! mManager.LaunchDownload (mKey, kLaunchDownloadNone))
    {
        failUpdate();
        return;
    }
    // Gives a server that dropped the connection a moment before the next try.
    juce::Thread::sleep (200);
}

void UpdaterWindow::restartDownload()
{
    // Nothing usable is on disk any more and no download runs (the partial
    // file was removed): start again, counted like a resumed download so that
    // a file that keeps vanishing cannot hold the window forever.
    const int before = mRetries++;
    if (before >= kMaximumRetries || ! mManager.LaunchDownload (mKey, kLaunchDownloadNone))
    {
        failUpdate();
        return;
    }
    showDownloadProgress();
}

} // namespace Updater
} // namespace Quorvel
