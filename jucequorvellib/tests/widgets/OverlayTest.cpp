// Overlay panels and windows built from XML: opening over the parent, closing
// by a click on the backdrop or by Escape, the window's title bar and button.
#include "DeclarativeUI/TestUIBuilder.h"
#include "DeclarativeUI/UIBuilderFixture.h"
#include "widgets/containers/AWindow.h"
#include "widgets/controls/Button.h"
#include "widgets/WidgetTestSupport.h"

#include "CException.h"

#include <gtest/gtest.h>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace
{
using DeclarativeUI::TestUIBuilder;

// Builds real XML into a 400 x 300 root and drives the resulting panels directly through their
// mouse and key handlers. The last two tests leave the builder out and make AWindow objects by
// hand, to reach states such as a missing height or parent.
class OverlayTest : public DeclarativeUI::UIBuilderFixture
{
protected:
    OverlayTest()
        : UIBuilderFixture (false)
    {
    }
    void SetUp() override
    {
        UIBuilderFixture::SetUp();
        // The click test looks for a "gui" message at info level, so that level has to be enabled
        // for the category.
        TestSupport::LogCapture::EnableCategory ("gui", eLogInfo);
    }

    // Writes the components into main.xml and builds them with a fresh builder. A bad attribute
    // gives false and a log entry, not an exception. Tests that build more than once fetch their
    // widgets again after each call.
    bool Build (const std::string& components)
    {
        folder.write ("main.xml", "<rootnode><components x=\"0\" y=\"0\" w=\"400\" h=\"300\">" + components + "</components></rootnode>");
        // The assignment destroys the previous builder before BuildUI starts to fill the root
        // again.
        builder = std::make_unique<TestUIBuilder> (presets, midi, &root, model);
        return builder->BuildUI (folder.file ("main.xml"), "Test", false);
    }

    // Null means either that no component has the name or that it is not a T, so callers check the
    // result before relying on it.
    template <class T>
    T* get (const std::string& name)
    {
        return dynamic_cast<T*> (builder->GetComponent (name));
    }

    std::unique_ptr<TestUIBuilder> builder;
};

TEST_F (OverlayTest, BackdropClickClosesAtMouseDownOnlyWhenAsked)
{
    for (const bool closeOnClick : {false, true})
    {
        SCOPED_TRACE (closeOnClick);
        // Without this the click message of the first pass would still be in the log and satisfy
        // the second.
        log.Clear();
        ASSERT_TRUE (Build (std::string (R"(<toplevel title="Panel" x="0" y="0" w="100" h="60" close-on-click=")")
                            + (closeOnClick ? "1" : "0") + R"(" darkening-parent="1"/>)"))
            << log.GetText();
        auto* panel = get<ATopLevelComponent> ("Panel");
        ASSERT_NE (panel, nullptr);
        auto* backdrop = panel->GetBackdrop();
        ASSERT_NE (backdrop, nullptr);
        // The backdrop is a sibling of the panel and not its child, which lets it cover the whole
        // root.
        EXPECT_EQ (backdrop->getParentComponent(), &root);
        EXPECT_EQ (backdrop->GetBackgroundColor(), juce::Colours::black.withAlpha (0.5f));

        panel->Open ({});
        EXPECT_TRUE (panel->isVisible());
        EXPECT_EQ (backdrop->getBounds(), root.getLocalBounds());
        // Open centres the panel in its parent and ignores the x and y of the XML: (400 - 100) / 2
        // = 150 and (300 - 60) / 2 = 120.
        EXPECT_EQ (panel->getPosition(), juce::Point<int> (150, 120));
        // Mouse down alone: the backdrop reports the click before any release.
        backdrop->mouseDown (WidgetTests::mouseAt (*backdrop, {5.0f, 5.0f}));
        // The click is logged in both passes; the attribute decides just whether it also closes
        // the panel and the backdrop together.
        EXPECT_TRUE (log.Contains ("gui", "info", "Click on transparent panel Panel_TransparentPanel"));
        EXPECT_EQ (panel->isVisible(), ! closeOnClick);
        EXPECT_EQ (backdrop->isVisible(), ! closeOnClick);
    }
}

TEST_F (OverlayTest, EscapeClosesOnlyWhenAsked)
{
    for (const bool closeOnEscape : {false, true})
    {
        ASSERT_TRUE (Build (std::string (R"(<toplevel title="Panel" x="0" y="0" w="100" h="60" close-on-escape=")")
                            + (closeOnEscape ? "1" : "0") + R"("/>)"));
        auto* panel = get<ATopLevelComponent> ("Panel");
        panel->Open ({});
        // The result says whether the key was used. A panel that does not close on Escape returns
        // false, so JUCE can offer the key to other components.
        EXPECT_EQ (panel->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)), closeOnEscape);
        EXPECT_EQ (panel->isVisible(), ! closeOnEscape);
        EXPECT_FALSE (panel->keyPressed (juce::KeyPress ('a')));
    }
}

TEST_F (OverlayTest, LargerThanParentOpensAtNegativeCorner)
{
    ASSERT_TRUE (Build (R"(<toplevel title="Big" x="0" y="0" w="400" h="300"/>)"));
    auto* panel = get<ATopLevelComponent> ("Big");
    // Enlarged after the build, so that the panel is bigger than the 400 x 300 parent when it
    // opens.
    panel->setSize (500, 301);
    panel->Open ({});
    // (400 - 500) / 2 = -50. The height gives (300 - 301) / 2 = -1 / 2, which integer division
    // cuts to 0 rather than -1.
    EXPECT_EQ (panel->getPosition(), juce::Point<int> (-50, 0));
}

TEST_F (OverlayTest, BadAttributesFailTheBuild)
{
    const struct
    {
        std::string element;
        std::string error;
    } cases[] = {
        {R"(<toplevel title="P" x="0" y="0" w="10" h="10" close-on-click="yes"/>)",
         "Invalid argument for attribute close-on-click in node P: required 0 or 1"},
        {R"(<window title="W" x="0" y="0" w="10" h="10"/>)", "Attribute (window-title) required not defined"},
        {R"(<window title="W" window-title="t" x="0" y="0" w="10" h="10" show-close-button="2"/>)",
         "Invalid argument for attribute show-close-button"},
    };
    for (const auto& c : cases)
    {
        // Each case must find its own error, not one left by the case before.
        log.Clear();
        EXPECT_FALSE (Build (c.element)) << c.element;
        EXPECT_TRUE (log.Contains (c.error)) << log.GetText();
    }
}

TEST_F (OverlayTest, WindowTitleBarAndCloseButton)
{
    ASSERT_TRUE (Build (R"(<window title="Win" window-title="Settings" x="0" y="0" w="200" h="104"/>)")) << log.GetText();
    auto* window = get<AWindow> ("Win");
    ASSERT_NE (window, nullptr);
    auto* close = window->GetCloseButton();
    ASSERT_NE (close, nullptr);
    // Default bar 26: the button is 40 x 40, partly above the window.
    EXPECT_EQ (close->getBounds(), juce::Rectangle<int> (200 - 33, -7, 40, 40));
    EXPECT_TRUE (close->isVisible());
    EXPECT_EQ (window->GetChild ("Win_Close", false, 0), close);
    // 26 / 104 = 0.25. The window keeps this ratio rather than the 26 pixels, so at height 208 the
    // bar is 208 * 0.25 = 52.
    EXPECT_FLOAT_EQ (window->GetTitleRatio(), 0.25f);
    // The bar keeps its share of the height.
    window->setSize (200, 208);
    EXPECT_EQ (window->GetTitleBarHeight(), 52);

    window->Open ({});
    // The click comes after the resize, so the button is shown to work in the new layout as well.
    WidgetTests::click (*close);
    EXPECT_FALSE (window->isVisible());
}

TEST_F (OverlayTest, WindowAttributesFromConstants)
{
    // Written by hand because Build has no place for a constants section. Both attributes are
    // evaluated as expressions: BAR*2 is 40, which is half of the height 80, and 0.2 counts as 0,
    // so the button is hidden.
    folder.write ("main.xml", R"(<rootnode><constants><double name="BAR" value="20"/><double name="SHOW" value="0.2"/></constants>
        <components x="0" y="0" w="400" h="300">
        <window title="Win" window-title="T" title-height="BAR*2" show-close-button="SHOW" x="0" y="0" w="100" h="80"/>
        </components></rootnode>)");
    builder = std::make_unique<TestUIBuilder> (presets, midi, &root, model);
    ASSERT_TRUE (builder->BuildUI (folder.file ("main.xml"), "Test", false)) << log.GetText();
    auto* window = get<AWindow> ("Win");
    ASSERT_NE (window, nullptr);
    EXPECT_FLOAT_EQ (window->GetTitleRatio(), 0.5f);
    // Hidden, but still a registered child.
    EXPECT_FALSE (window->GetCloseButton()->isVisible());
    // Lookup by name must not depend on the button being visible.
    EXPECT_EQ (window->GetChild ("Win_Close", false, 0), window->GetCloseButton());
}

TEST_F (OverlayTest, WindowWithoutHeightTakesItsRatioLater)
{
    // Loading the children needs a SmartComponent as parent; the next test shows the exception
    // without one. The parent is declared first, so the window is destroyed while it still exists.
    DeclarativeUI::SmartComponent parent ("Parent");
    parent.setSize (300, 200);
    AWindow window ("Win", "T", 26, true, {});
    parent.addChildComponent (window);
    // With height 0 there is no ratio to work out from the 26 pixels, so it stays 0 until a real
    // height arrives.
    window.setSize (100, 0);
    window.UpdateAfterChildrenLoading();
    EXPECT_EQ (window.GetTitleRatio(), 0.0f);
    EXPECT_EQ (window.GetTitleBarHeight(), 0);
    // Painting a window of no height must not divide by zero either.
    juce::Image image (juce::Image::ARGB, 100, 10, true);
    juce::Graphics g (image);
    window.cpaint (g);
    // The first usable height fixes the ratio at 26 / 52 = 0.5. The next resize scales by it: 104
    // * 0.5 = 52, not 26.
    window.setSize (100, 52);
    EXPECT_FLOAT_EQ (window.GetTitleRatio(), 0.5f);
    window.setSize (100, 104);
    EXPECT_EQ (window.GetTitleBarHeight(), 52);
}

TEST_F (OverlayTest, WithoutSmartParentChildrenLoadingThrows)
{
    AWindow window ("Loose", "T", 26, true, {});
    // A plain juce::Component is a parent, but not the kind the window looks for.
    juce::Component plain;
    plain.addChildComponent (window);
    EXPECT_THROW (window.UpdateAfterChildrenLoading(), CException);
    // Open without a recorded parent shows the panel and nothing else.
    AWindow alone ("Alone", "T", 26, true, {});
    alone.Open ({});
    EXPECT_TRUE (alone.isVisible());
}

} // namespace
} // namespace JuceQuorvelLib
} // namespace Quorvel
