/*
 * Builds the update window's content and passes clicks on its two buttons to the callbacks given
 * at construction. All four children are added once; afterwards only their visibility changes, so
 * the progress bar and the buttons can take turns in the same space.
 */
#include "UpdaterPanel.h"

namespace Quorvel
{
namespace Updater
{
UpdaterPanel::UpdaterPanel (const juce::String& name, std::function<void()> launchCallback,
                            std::function<void()> quitCallback)
    : juce::Component (name)
    , mLaunchCallback (std::move (launchCallback))
    , mQuitCallback (std::move (quitCallback))
{
    mMessage.setJustificationType (juce::Justification::centred);
    addAndMakeVisible (mMessage);
    addAndMakeVisible (mProgressBar);

    mLaunchButton.addListener (this);
    mQuitButton.addListener (this);
    // Added without being made visible, so the panel starts with the bar showing and the buttons
    // hidden until ShowManualInstall (true).
    addChildComponent (mLaunchButton);
    addChildComponent (mQuitButton);
}

UpdaterPanel::~UpdaterPanel()
{
    mLaunchButton.removeListener (this);
    mQuitButton.removeListener (this);
}

void UpdaterPanel::SetMessage (const juce::String& text)
{
    mMessage.setText (text, juce::sendNotificationSync);
}

void UpdaterPanel::ShowManualInstall (bool show)
{
    mProgressBar.setVisible (! show);
    mLaunchButton.setVisible (show);
    mQuitButton.setVisible (show);
}

void UpdaterPanel::buttonClicked (juce::Button* button)
{
    if (button == &mLaunchButton && mLaunchCallback)
        mLaunchCallback();
    else if (button == &mQuitButton && mQuitCallback)
        mQuitCallback();
}

void UpdaterPanel::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    const int barHeight = std::min (h / 2, 30);

    mMessage.setBounds (0, 0, w, h / 2);
    // Bar and buttons share a bottom edge at three quarters of the height. At 300 x 100 the bar
    // spans y 45 to 75 and the buttons y 51 to 75, centred on x 75 and x 225.
    mProgressBar.setBounds (10, 3 * h / 4 - barHeight, w - 20, barHeight);
    mLaunchButton.setBounds (w / 4 - 55, 3 * h / 4 - 24, 110, 24);
    mQuitButton.setBounds (3 * w / 4 - 55, 3 * h / 4 - 24, 110, 24);
}

} // namespace Updater
} // namespace Quorvel
