// Overlays, messages, tooltips and the log view in the real controller and
// builder, driven by scripts as a user drives them. The pictures are compared
// with references beside this file (TF_UPDATE_REFERENCES=1 rewrites them).

#include "UiHarness/UiHarness.h"

#include "DeclarativeUI/IViewControlled.h"
#include "DeclarativeUI/SmartComponent.h"
#include "widgets/containers/AWindow.h"
#include "widgets/containers/LoggerOutputView.h"
#include "widgets/containers/MessageManager.h"

#include "TestSupport/LogCapture.h"
#include "TestSupport/TemporaryFolder.h"
#include "UiSupport/ImageCompare.h"

#include <gtest/gtest.h>

using Quorvel::UiHarness::Harness;
using namespace Quorvel;
using Quorvel::JuceQuorvelLib::DeclarativeUI::SmartComponent;

namespace
{
// TF_TEST_SOURCE_DIR is a string literal set at build time. Wrapping it in std::string lets + join
// the rest of the path.
const std::string kUi = std::string (TF_TEST_SOURCE_DIR) + "/data/overlays_ui.xml";

// Holds what one test needs: a running harness and a temporary folder for its pictures. The
// constructor does not check that the build succeeded. A test that needs a working editor asserts
// IsReady itself, and a test of a failing build reads the error from the transcript instead.
struct Scenario
{
    explicit Scenario (const std::string& ui = kUi)
    {
        harness = std::make_unique<Harness> (Harness::Options{{}, {}, ui});
        // After the controller read its log.conf, which sets the thresholds anew.
        TestSupport::LogCapture::EnableCategory ("gui", eLogInfo);
    }

    template <class Widget>
    Widget& widget (const std::string& name)
    {
        // The reference points into the harness's component tree, so it must not be used once the
        // harness is gone.
        return harness->FindAs<Widget> (name);
    }

    // Finds the message manager by its type, because the tests have no name for it. The search
    // covers direct children of Panel, not deeper levels. A reference cannot be null, so a missing
    // manager throws, which GoogleTest reports as a failure of the test.
    JuceQuorvelLib::MessageManager& manager()
    {
        for (auto* child : widget<SmartComponent> ("Panel").getChildren())
            if (auto* found = dynamic_cast<JuceQuorvelLib::MessageManager*> (child))
                return *found;
        throw std::runtime_error ("no message manager in Panel");
    }

    // Answers just whether the script succeeded. Its output stays in the harness, where the
    // assertions fetch it through Transcript().
    bool run (const std::string& script) { return harness->RunAdding (script).ok; }

    /** The log view shows paths and times of the run: it is left out of the pictures. */
    void expectLooksLike (const std::string& name)
    {
        const auto path = folder.file (name);
        // A UI may have no log view, so null is accepted here and tested before both visibility
        // changes.
        auto* logView = harness->Find ("Log View");
        if (logView != nullptr)
            logView->setVisible (false);
        const bool written = harness->Run ("png \"" + path + "\"");
        // The view is shown again before the assertion below. ASSERT_TRUE returns from this
        // function on failure, and the log view would otherwise stay hidden for the rest of the
        // test.
        if (logView != nullptr)
            logView->setVisible (true);
        // The return ends this helper, not the calling test: after a picture that could not be
        // written, the test goes on with its next step.
        ASSERT_TRUE (written) << harness->Transcript();
        // For "window-open.png" the reference is reference/window-open.png in the source
        // directory, and the path in the build directory is overlays-window-open.png. That prefix
        // keeps the names apart from those of other test suites.
        const auto result = TestSupport::ImageCompare::CompareWithFile (
            TestSupport::ImageCompare::ReadImage (path), std::string (TF_TEST_SOURCE_DIR) + "/reference/" + name,
            std::string (TF_TEST_BINARY_DIR) + "/overlays-" + name, TestSupport::ImageTolerance{24, 0.005});
        EXPECT_TRUE (result.matches) << result.message;
    }

    // Declared before the harness and so destroyed after it: the folder is still there while the
    // harness shuts down.
    TestSupport::TemporaryFolder folder;
    std::unique_ptr<Harness> harness;
};

TEST (OverlaysHarness, BackdropClickAndEscapeCloseTheOverlays)
{
    Scenario s;
    ASSERT_TRUE (s.harness->IsReady()) << s.harness->Transcript();
    auto& window = s.widget<JuceQuorvelLib::AWindow> ("Settings");
    auto& notice = s.widget<JuceQuorvelLib::ATopLevelComponent> ("Notice");
    auto& log = s.widget<JuceQuorvelLib::LoggerOutputView> ("Log View");

    ASSERT_TRUE (s.run ("slot Settings OpenComponentVoid\nwait 20")) << s.harness->Transcript();
    EXPECT_TRUE (window.isVisible());
    EXPECT_EQ (window.getPosition(), juce::Point<int> (90, 90));
    s.expectLooksLike ("window-open.png");
    ASSERT_TRUE (s.run ("click Settings_TransparentPanel\nwait 20")) << s.harness->Transcript();
    EXPECT_FALSE (window.isVisible());
    // The log view is searched rather than the transcript, so this also checks that the click's
    // message reached the view on screen.
    EXPECT_NE (log.GetShownText().find ("Click on transparent panel Settings_TransparentPanel"), std::string::npos)
        << log.GetShownText();

    ASSERT_TRUE (s.run ("slot Notice OpenComponentVoid\nwait 20"));
    EXPECT_TRUE (notice.isVisible());
    s.expectLooksLike ("toplevel-open.png");
    // A click on its backdrop is only written down: this one closes on Escape.
    ASSERT_TRUE (s.run ("click Notice_TransparentPanel\nescape Notice\nwait 20"));
    // The script reports "used" when the component consumed the key and "passed on" when it did
    // not, so the two outcomes can be told apart even where nothing visible changes.
    EXPECT_NE (s.harness->Transcript().find ("escape Notice: used"), std::string::npos);
    EXPECT_FALSE (notice.isVisible());
    EXPECT_NE (log.GetShownText().find ("Click on transparent panel Notice_TransparentPanel"), std::string::npos);
    // The window does not take Escape: it goes on to its parent.
    ASSERT_TRUE (s.run ("escape Settings"));
    // The window was already closed by the click on its backdrop, so this checks the route of the
    // key and not a closing.
    EXPECT_NE (s.harness->Transcript().find ("escape Settings: passed on"), std::string::npos);
}

TEST (OverlaysHarness, MessagesScaleWithTheirHolderAndAreCapped)
{
    Scenario s;
    ASSERT_TRUE (s.harness->IsReady()) << s.harness->Transcript();
    auto& mm = s.manager();
    auto& panel = s.widget<SmartComponent> ("Panel");
    mm.ShowErrorNotif ("Preset saved");
    ASSERT_TRUE (s.run ("wait 20"));
    const auto narrow = mm.GetNotification().getBounds();
    // These are the bounds at factor 1, with the panel 400 wide. The next step compares against
    // them.
    EXPECT_EQ (narrow, juce::Rectangle<int> (20, 270, 200, 20));
    s.expectLooksLike ("notification.png");

    // Only the width doubles, and the height stays at 300. The factor follows the width: 800 / 400
    // = 2 turns (20, 270, 200, 20) into (40, 540, 400, 40), even though 540 lies below the panel's
    // own height.
    panel.setSize (800, 300);
    mm.ShowErrorNotif ("Preset saved");
    EXPECT_EQ (mm.GetNotification().getBounds(), juce::Rectangle<int> (40, 540, 400, 40));
    // The manager's own font is the unscaled base, so the ratio is checked without fixing a font
    // size here.
    EXPECT_FLOAT_EQ (mm.GetNotification().GetFont().getHeight(), 2.0f * mm.GetFont().getHeight());
    // Back to factor 1, which the width check and the picture of the message window below rely on.
    panel.setSize (400, 300);
    mm.Hide();

    // The text is far too long for one line of the window, so the width check below meets the cap
    // and not the natural width of a short message.
    mm.ShowErrorWindow ("The preset file could not be written because the disk is full; free some space and save "
                        "again, or choose another folder for the user presets");
    ASSERT_TRUE (s.run ("wait 20"));
    EXPECT_EQ (mm.GetWindowPanel().getWidth(), 400);
    EXPECT_TRUE (mm.GetWindowPanel().isVisible());
    s.expectLooksLike ("message-window.png");
}

TEST (OverlaysHarness, HoveredKnobShowsNameAndValueAndFollowsIt)
{
    Scenario s;
    ASSERT_TRUE (s.harness->IsReady()) << s.harness->Transcript();
    auto& knob = s.widget<SmartComponent> ("Gain Knob");
    // The tooltip's name and value text come from the IViewControlled side of the knob, which
    // SmartComponent does not offer, hence the cast across to it.
    auto* binding = dynamic_cast<JuceQuorvelLib::DeclarativeUI::IViewControlled*> (&knob);
    ASSERT_NE (binding, nullptr);
    auto& notification = s.manager().GetNotification();

    ASSERT_TRUE (s.run ("host Gain 0.25\nhover \"Gain Knob\""));
    EXPECT_TRUE (notification.isVisible());
    const auto first = binding->GetTooltipName (0) + ": " + binding->GetParamText (0);
    EXPECT_EQ (notification.GetText(), first);
    // The comparison above takes its expected text from the knob itself, so it would also hold
    // with a wrong name. This pins the name, which differs from the component's title "Gain Knob".
    EXPECT_EQ (first.rfind ("Master Gain: ", 0), 0u) << first;

    // There is no second hover: the tooltip already on screen has to follow the parameter.
    ASSERT_TRUE (s.run ("host Gain 0.75\nwait 50"));
    const auto second = binding->GetTooltipName (0) + ": " + binding->GetParamText (0);
    // Without this check, a tooltip stuck at the first value would pass the next line if both
    // values happened to give the same text.
    EXPECT_NE (second, first);
    EXPECT_EQ (notification.GetText(), second);
    s.expectLooksLike ("knob-tooltip.png");

    ASSERT_TRUE (s.run ("leave \"Gain Knob\"\nwait 20"));
    EXPECT_FALSE (notification.isVisible());
}

TEST (OverlaysHarness, LogLinesAreColouredByTheHighestLevelNamed)
{
    Scenario s;
    ASSERT_TRUE (s.harness->IsReady()) << s.harness->Transcript();
    auto& view = s.widget<JuceQuorvelLib::LoggerOutputView> ("Log View");
    // The second argument is the level, and the same numbers come back below as token types: 4 for
    // the error, 3 for the warning, 1 for the info line.
    logger().buildLog ("gui", 4, "an error line");
    logger().buildLog ("gui", 3, "a warning line");
    logger().buildLog ("gui", 1, "an info line that says debug");
    ASSERT_TRUE (s.run ("wait 50"));

    juce::CodeDocument document;
    document.replaceAllContent (juce::String (view.GetShownText()));
    JuceQuorvelLib::LoggerOutputView::CodeTok tokeniser;
    juce::CodeDocument::Iterator source (document);
    std::map<std::string, int> types;
    // Pairs the n-th token with the n-th line, which holds as long as the tokeniser consumes one
    // whole line per call. peekNextChar gives 0 at the end of the text and stops the loop.
    for (int line = 0; source.peekNextChar() != 0; ++line)
    {
        const int type = tokeniser.readNextToken (source);
        // Keyed by the line's text without its line break. Identical lines would share one entry,
        // which keeps the type of the last.
        types[document.getLine (line).trimEnd().toStdString()] = type;
    }
    const auto typeOf = [&] (const std::string& text)
    {
        for (const auto& entry : types)
            if (entry.first.find (text) != std::string::npos)
                return entry.second;
        // No token type expected below is -1, so a line that never reached the view fails its
        // comparison.
        return -1;
    };
    EXPECT_EQ (typeOf ("an error line"), 4);
    EXPECT_EQ (typeOf ("a warning line"), 3);
    // "info" in the line's level field wins over the "debug" of its message.
    EXPECT_EQ (typeOf ("an info line that says debug"), 1);
}

TEST (OverlaysHarness, TextTooltipBeforeMessageManagerFailsTheBuild)
{
    // The UI file must exist before the Scenario is constructed, so it cannot go into the
    // Scenario's own folder. Declared first, this folder also outlives the harness that reads from
    // it.
    TestSupport::TemporaryFolder folder;
    folder.write ("ui.xml", R"(<rootnode><sharedcomponents><text_tooltip/><messagemanager/></sharedcomponents>
        <components x="0" y="0" w="200" h="100"/></rootnode>)");
    Scenario s (folder.file ("ui.xml"));
    EXPECT_NE (s.harness->Transcript().find ("Can't have both \"text_tooltip\" and \"messagemanager\"."),
               std::string::npos)
        << s.harness->Transcript();
}

TEST (OverlaysHarness, DemoPlayerShowsTooltipsInItsFooter)
{
    // The braces matter: with std::string() in their place, the line would declare a function
    // named s.
    Scenario s (std::string{});
    ASSERT_TRUE (s.harness->IsReady()) << s.harness->Transcript();
    auto& footer = s.widget<SmartComponent> ("Footer");
    JuceQuorvelLib::MessageManager* mm = nullptr;
    // In this UI the manager sits in Footer, so the helper that searches Panel does not apply.
    for (auto* child : footer.getChildren())
        if (auto* found = dynamic_cast<JuceQuorvelLib::MessageManager*> (child))
            mm = found;
    ASSERT_NE (mm, nullptr);
    // The message area keeps to its span of the footer.
    EXPECT_EQ (mm->getBounds(), juce::Rectangle<int> (420, 4, 250, 20));
    auto& notification = mm->GetNotification();

    ASSERT_TRUE (s.run ("hover Toolbar_MidiConfig_AssignOn"));
    EXPECT_TRUE (notification.isVisible());
    EXPECT_EQ (notification.GetText(), "Learn MIDI controllers");
    // The notification must stay inside the manager's span, which runs from x = 420 to 420 + 250 =
    // 670.
    EXPECT_GE (notification.getX(), 420);
    EXPECT_LE (notification.getRight(), 670);
    s.expectLooksLike ("demo-header-tooltip.png");
    ASSERT_TRUE (s.run ("leave Toolbar_MidiConfig_AssignOn\nhover \"Master Gain Knob\""));
    // Only the start of the text is compared, so the test does not depend on the knob's initial
    // value.
    EXPECT_EQ (notification.GetText().rfind ("Master Gain: ", 0), 0u) << notification.GetText();
    ASSERT_TRUE (s.run ("leave \"Master Gain Knob\""));

    // The instrument panel's knobs show theirs in the same place. Without a
    // processor no preset load fills slot 1: the panel is brought as choosing
    // the synthesiser there brings it.
    s.harness->ShowSynthesiserInSlot1();
    // The panel may arrive some time after the request, and a hover on a knob that does not exist
    // yet would fail. The wait therefore comes first.
    ASSERT_TRUE (s.harness->WaitUntil ([&s]
                                       { return s.harness->Find ("Cutoff Knob") != nullptr; }))
        << "the synthesiser's panel never came into slot 1\n"
        << s.harness->Transcript();
    ASSERT_TRUE (s.run ("hover \"Cutoff Knob\""));
    EXPECT_TRUE (notification.isVisible());
    EXPECT_EQ (notification.GetText().rfind ("Filter Cutoff: ", 0), 0u) << notification.GetText();
    s.expectLooksLike ("demo-panel-knob-tooltip.png");
}

} // namespace
