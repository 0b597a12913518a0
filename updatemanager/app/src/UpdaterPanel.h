#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace Quorvel
{
namespace Updater
{
/** The content of the update window: a centred message over a progress bar,
    or, when the silent install failed, the buttons "Launch Installer" and
    "Quit" in the bar's place (only one of the two is visible at a time). */
class UpdaterPanel : public juce::Component
    , public juce::Button::Listener
{
public:
    /** launchCallback runs on "Launch Installer", quitCallback on "Quit"; either
        may be empty. */
    UpdaterPanel (const juce::String& name, std::function<void()> launchCallback,
                  std::function<void()> quitCallback);
    ~UpdaterPanel() override;

    /** Shows the text in the message label. Listeners of the label ("message")
        hear of every change at once. */
    void SetMessage (const juce::String& text);
    juce::String GetMessage() const { return mMessage.getText(); }

    /** The progress shown, 0 to 1; a negative value shows an empty bar. The bar
        reads it on its next refresh. */
    void SetProgress (double value) { mProgress = value; }
    double GetProgress() const { return mProgress; }

    /** Shows the two buttons instead of the progress bar, or back. */
    void ShowManualInstall (bool show);
    bool IsManualInstallShown() const { return mLaunchButton.isVisible(); }

    void buttonClicked (juce::Button* button) override;
    void resized() override;

    /** The children, for the window's tests. */
    juce::Label& GetMessageLabel() { return mMessage; }
    juce::ProgressBar& GetProgressBar() { return mProgressBar; }
    juce::TextButton& GetLaunchButton() { return mLaunchButton; }
    juce::TextButton& GetQuitButton() { return mQuitButton; }

private:
    double mProgress = 0.0;
    juce::Label mMessage{"message", {}};
    juce::ProgressBar mProgressBar{mProgress};
    juce::TextButton mLaunchButton{"Launch Installer"};
    juce::TextButton mQuitButton{"Quit"};
    std::function<void()> mLaunchCallback;
    std::function<void()> mQuitCallback;

    JUCE_DECLARE_NON_COPYABLE (UpdaterPanel)
};

} // namespace Updater
} // namespace Quorvel
