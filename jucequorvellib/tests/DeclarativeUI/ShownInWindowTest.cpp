// Whether a component is shown in a window, answered without asking the window
// server: the same answer as the toolkit's isShowing for a window that is not
// minimised.

#include "DeclarativeUI/ShownInWindow.h"

#include "UiSupport/JuceGui.h"

#include <gtest/gtest.h>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace DeclarativeUI
{
namespace
{
TEST (ShownInWindowTest, FollowsTheVisibilityOfEveryParentUpToAWindow)
{
    TestSupport::EnsureJuceGui();
    juce::Component window, panel, knob;
    window.setBounds (0, 0, 200, 100);
    window.addAndMakeVisible (panel);
    panel.addAndMakeVisible (knob);

    struct Case
    {
        const char* what;
        bool onDesktop, windowVisible, panelVisible, knobVisible, shown;
    };
    const Case cases[] = {
        {"all visible in a window", true, true, true, true, true},
        {"no window", false, true, true, true, false},
        {"a hidden window", true, false, true, true, false},
        {"a hidden parent", true, true, false, true, false},
        {"hidden itself", true, true, true, false, false},
    };
    for (const auto& c : cases)
    {
        if (c.onDesktop && ! window.isOnDesktop())
            window.addToDesktop (0);
        if (! c.onDesktop && window.isOnDesktop())
            window.removeFromDesktop();
        window.setVisible (c.windowVisible);
        panel.setVisible (c.panelVisible);
        knob.setVisible (c.knobVisible);
        EXPECT_EQ (IsShownInWindow (knob), c.shown) << c.what;
        EXPECT_EQ (IsShownInWindow (knob), knob.isShowing()) << c.what << ": as the toolkit answers";
    }
    window.removeFromDesktop();
}

} // namespace
} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
