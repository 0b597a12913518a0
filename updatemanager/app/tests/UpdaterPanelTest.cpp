#include "UpdaterPanel.h"
#include "lookandfeel/UpdaterLookAndFeel.h"

#include "UiSupport/ImageCompare.h"
#include "UiSupport/JuceGui.h"
#include "UiSupport/MessageLoop.h"

#include <gtest/gtest.h>

using Quorvel::TestSupport::EnsureJuceGui;
using Quorvel::TestSupport::ImageCompare;
using Quorvel::Updater::UpdaterLookAndFeel;
using Quorvel::Updater::UpdaterPanel;

TEST (UpdaterPanelTest, LayoutAtThreeHundredByOneHundred)
{
    EnsureJuceGui();
    UpdaterPanel panel ("main", {}, {});
    panel.setSize (300, 100);

    EXPECT_EQ (panel.getName(), "main");
    EXPECT_EQ (panel.GetMessageLabel().getName(), "message");
    EXPECT_EQ (panel.GetMessageLabel().getBounds(), juce::Rectangle<int> (0, 0, 300, 50));
    EXPECT_EQ (panel.GetProgressBar().getBounds(), juce::Rectangle<int> (10, 45, 280, 30));
    EXPECT_EQ (panel.GetLaunchButton().getBounds(), juce::Rectangle<int> (20, 51, 110, 24));
    EXPECT_EQ (panel.GetQuitButton().getBounds(), juce::Rectangle<int> (170, 51, 110, 24));
    EXPECT_EQ (panel.GetLaunchButton().getButtonText(), "Launch Installer");
    EXPECT_EQ (panel.GetQuitButton().getButtonText(), "Quit");

    // A low panel: the bar is half its height.
    panel.setSize (200, 40);
    EXPECT_EQ (panel.GetProgressBar().getBounds(), juce::Rectangle<int> (10, 10, 180, 20));
}

TEST (UpdaterPanelTest, ButtonsAndBarTakeTurnsAndCallBack)
{
    EnsureJuceGui();
    int launched = 0, quitted = 0;
    UpdaterPanel panel (
        "main", [&]
        { ++launched; },
        [&]
        { ++quitted; });

    EXPECT_TRUE (panel.GetMessageLabel().isVisible());
    EXPECT_TRUE (panel.GetProgressBar().isVisible());
    EXPECT_FALSE (panel.GetLaunchButton().isVisible());
    EXPECT_FALSE (panel.GetQuitButton().isVisible());

    panel.ShowManualInstall (true);
    EXPECT_FALSE (panel.GetProgressBar().isVisible());
    EXPECT_TRUE (panel.GetLaunchButton().isVisible());
    EXPECT_TRUE (panel.GetQuitButton().isVisible());

    panel.buttonClicked (&panel.GetLaunchButton());
    panel.buttonClicked (&panel.GetQuitButton());
    panel.buttonClicked (&panel.GetQuitButton());
    EXPECT_EQ (launched, 1);
    EXPECT_EQ (quitted, 2);

    panel.ShowManualInstall (false);
    EXPECT_TRUE (panel.GetProgressBar().isVisible());
    EXPECT_FALSE (panel.GetLaunchButton().isVisible());

    // Without callbacks the buttons do nothing.
    UpdaterPanel silent ("main", {}, {});
    silent.buttonClicked (&silent.GetLaunchButton());
    silent.buttonClicked (&silent.GetQuitButton());
}

namespace
{
/** The update window as it looks: its light grey background with the panel
    as its content, in the updater's look. */
struct WindowPicture
{
    WindowPicture()
    {
        juce::LookAndFeel::setDefaultLookAndFeel (&look);
        window.setUsingNativeTitleBar (true);
        panel.setSize (300, 100);
        window.setContentNonOwned (&panel, true);
    }

    ~WindowPicture()
    {
        window.clearContentComponent();
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    }

    /** Lets the progress bar catch up with its value, then takes the picture. */
    juce::Image snapshot()
    {
        Quorvel::TestSupport::pumpFor (std::chrono::milliseconds (1500));
        return window.createComponentSnapshot (window.getLocalBounds(), true, 1.0f);
    }

    UpdaterLookAndFeel look;
    juce::DocumentWindow window{"Auto Update", juce::Colours::lightgrey, juce::DocumentWindow::closeButton, false};
    UpdaterPanel panel{"main", {}, {}};
};
} // namespace

TEST (UpdaterPanelTest, EveryWindowStateLooksLikeItsReference)
{
    EnsureJuceGui();
    struct State
    {
        const char* name;
        const char* message;
        double progress;
        bool buttons;
    };
    const State states[] = {
        {"downloading", "Downloading latest version...", 0.4, false},
        {"installing", "Install in progress...", -1.0, false},
        {"install_failed", "Install failed.", 0.0, true},
        {"update_failed", "Update failed.", 0.0, false},
    };

    for (const auto& state : states)
    {
        SCOPED_TRACE (state.name);
        WindowPicture picture;
        picture.panel.SetMessage (state.message);
        picture.panel.SetProgress (state.progress);
        picture.panel.ShowManualInstall (state.buttons);
        const auto image = picture.snapshot();
        ASSERT_EQ (image.getWidth(), 300);
        ASSERT_EQ (image.getHeight(), 100);

        const std::string file = std::string ("updater_") + state.name + ".png";
        const auto result = ImageCompare::CompareWithFile (image, std::string (TF_TEST_SOURCE_DIR) + "/reference/" + file,
                                                           std::string (TF_TEST_BINARY_DIR) + "/" + file);
        EXPECT_TRUE (result.matches) << result.message;
    }
}
