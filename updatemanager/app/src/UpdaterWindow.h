#pragma once

#include "UpdaterPanel.h"

#include "UpdateManager.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <string>

namespace Quorvel
{
namespace Updater
{
/** The updater's window and the driver of its one update.

    It owns an UpdateManager holding the single product named by the SKU (type
    "soft"). Init registers the product with local version "0.0", so that the
    latest release is always downloaded, refuses a product the server cannot
    update, and starts a fresh download. A 50 ms timer then drives the
    manager, and the window reacts to the product's status: it installs
    silently once the verified installer is there, resumes a paused download
    up to five times, offers "Launch Installer" and "Quit" when the silent
    install failed, and ends the program. Only a completed install asks for
    the relaunch.

    Every way the work can end leaves a state the user can see: "Install
    failed." with its two buttons, or "Update failed." and the end of the
    program. The window never waits on a download or install that is no
    longer running.

    Everything runs on the message thread, the manager's event handler
    included (it is called from inside the manager's operations).
*/
class UpdaterWindow : public juce::DocumentWindow
    , public IEventListener<UpdateManager::ProductChangedEvent>
    , public juce::Timer
{
public:
    /** How the window ends the program; the application's quit by default. */
    using QuitFunction = std::function<void()>;

    /** The window's texts. */
    static constexpr const char* kDownloadingMessage = "Downloading latest version...";
    static constexpr const char* kInstallingMessage = "Install in progress...";
    static constexpr const char* kInstallFailedMessage = "Install failed.";
    static constexpr const char* kUpdateFailedMessage = "Update failed.";

    /** Paused downloads resumed before the update is given up. */
    static constexpr int kMaximumRetries = 5;

    /** server empty means the production server. Nothing is asked yet. */
    UpdaterWindow (const std::string& sku, const std::string& server, QuitFunction quit = {});
    ~UpdaterWindow() override;

    /** Registers the product (asking the server and waiting for its answer)
        and starts the download, then shows the window and starts the timer.
        False, with the reason on standard output and nothing shown, when the
        product cannot be updated: the server does not know it, its latest
        release does not support this system, or the download cannot start. */
    virtual bool Init();

    /** Stops the timer and stops listening to the manager. */
    virtual void Terminate();

    void closeButtonPressed() override;
    void notify (const UpdateManager::ProductChangedEvent& event) override;
    void timerCallback() override;

    /** Refreshes the product and starts its installer for the user to finish
        (the "Launch Installer" button). */
    void LaunchManualInstall();

    /** Set only once the install has completed: the program then relaunches. */
    bool ShouldRelaunch() const { return mShouldRelaunch; }

    UpdaterPanel& GetPanel() { return mPanel; }
    UpdateManager::UpdateManager& GetManager() { return mManager; }

private:
    /** The product's status, or nothing when the manager lost it. */
    std::optional<UpdateManager::UpdateStatus> currentStatus() const;

    /** The first line of the output when the product is unknown after Init's query. */
    std::string describeUnknownProduct() const;

    void showDownloadProgress();
    void showInstallProgress();
    void reportMissingProduct();
    void failUpdate();
    void failInstall();
    /** An error status fails the install once the installer was launched, else the download. */
    void failCurrentStep();
    void resumeDownload();
    void restartDownload();

    UpdaterPanel mPanel;
    UpdateManager::UpdateManager mManager;
    bool mShouldClose = false;
    UpdateManager::ProductKey mKey;
    bool mShouldRelaunch = false;
    bool mInstallLaunched = false;
    int mRetries = 0;
    QuitFunction mQuit;

    JUCE_DECLARE_NON_COPYABLE (UpdaterWindow)
};

} // namespace Updater
} // namespace Quorvel
