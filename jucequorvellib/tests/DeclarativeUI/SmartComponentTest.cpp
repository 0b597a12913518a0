/*
 * Exercises a SmartComponent through its public calls, its signals and slots and its listener
 * callbacks, then checks bounds, visibility, pixels, log lines or the order of events. Most event
 * tests work through one shared trace: TraceListener and SignalTrace append to the same vector, so
 * a single comparison covers which events fired and how listener calls and signals interleave.
 * Tests that need the display scale or URL opening install a replacement for the length of a
 * scope. The image tests at the end write small PNG files into a temporary resource folder and
 * reset the image manager around each test. Listeners declared after an element have to be removed
 * before the test ends, because an element calls its listeners while it is being destroyed.
 */
#include "DeclarativeUI/SmartComponentTestSupport.h"

#include "DeclarativeUI/DisplayInfo.h"
#include "DeclarativeUI/UrlOpener.h"
#include "AColour.h"
#include "DeclarativeUI/SShared.h"
#include "QuorvelImageManager.h"
#include "graphics/DrawableImage.h"
#include "graphics/DrawableLine.h"

#include "CException.h"
#include "Resources.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/TemporaryFolder.h"
#include "UiSupport/ImageCompare.h"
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
/** An element that counts its base painting and shows its snapshot. */
class Probe : public SmartComponent
{
public:
    using SmartComponent::SmartComponent;
    void cpaint (juce::Graphics& g) const override
    {
        // The counter is mutable because cpaint is const. It goes up before the base call, so it
        // counts entries into cpaint, whatever the base then draws.
        ++paintCount;
        SmartComponent::cpaint (g);
    }
    const juce::Image& GetSnapshot() const { return mSnapshot; }
    mutable int paintCount = 0;
};

// Stands in for the real opener, so a test can check which addresses would have been opened
// without starting a browser.
class RecordingUrlOpener : public IUrlOpener
{
public:
    bool Open (const juce::URL& url) override
    {
        // Passing true keeps the GET parameters in the text, so the recorded string can be
        // compared with the full address given to the element.
        opened.push_back (url.toString (true).toStdString());
        return true;
    }
    std::vector<std::string> opened;
};

// Fixes the scale at 2, which makes snapshot sizes the same on whatever screen the tests run: an
// element 40 wide gives an image 80 wide.
class FixedDisplay : public IDisplayInfo
{
public:
    float GetMainDisplayScale() const override { return 2.0f; }
    juce::Rectangle<int> GetMainDisplayArea() const override { return {0, 0, 1280, 1024}; }
};

class SmartComponentTest : public ::testing::Test
{
protected:
    void SetUp() override { TestSupport::EnsureJuceGui(); }

    // Filled by reference from TraceListener and SignalTrace. GoogleTest builds a new fixture for
    // each test, so it starts empty; tests that check several phases or cases clear it in between.
    std::vector<std::string> trace;
};

// Bounds are kept as fractions of the parent and turned back into pixels when the parent is
// resized. From 200x100 the child has 0.25, 0.5, 0.5 and 0.25. At 201x101 that gives 50.25, 50.5,
// 100.5 and 25.25, which become 50, 51, 101 and 25, so halves go up. The element with resizing
// turned off keeps its pixels.
TEST_F (SmartComponentTest, ChildrenAreReplacedFromTheirFractions)
{
    SmartComponent parent ("parent");
    parent.setSize (200, 100);
    SmartComponent* child = AddChild (parent, "child", {50, 50, 100, 25});
    SmartComponent* fixed = AddChild (parent, "fixed", {10, 10, 20, 20});
    fixed->SetResizing (false);

    parent.setSize (201, 101);
    EXPECT_EQ (child->getBounds(), juce::Rectangle<int> (50, 51, 101, 25));
    EXPECT_EQ (fixed->getBounds(), juce::Rectangle<int> (10, 10, 20, 20));
}

// Pins the conversion as adding 0.5 and then cutting off the decimals, which differs from rounding
// down for negative values. At width 1, -1.2 becomes -0.7 and then 0, and -2.1 becomes -1.6 and
// then -1; rounding down would give -1 and -2.
TEST_F (SmartComponentTest, NegativePlacesAreTruncatedTowardZero)
{
    SmartComponent parent ("parent");
    parent.setSize (10, 10);
    SmartComponent* a = AddChild (parent, "a", {-12, 0, 1, 1}); // -1.2: -0.7 at width 1
    SmartComponent* b = AddChild (parent, "b", {-21, 0, 1, 1}); // -2.1: -1.6 at width 1
    parent.setSize (1, 10);
    EXPECT_EQ (a->getX(), 0);
    EXPECT_EQ (b->getX(), -1);
}

// A parent of zero size offers nothing to divide by, so a child added then is marked as not
// placeable and a later resize leaves it alone.
TEST_F (SmartComponentTest, WithoutASizeChildrenStayWhereTheyAre)
{
    SmartComponent parent ("parent");
    SmartComponent* child = AddChild (parent, "child", {5, 6, 7, 8});
    // An ASSERT, because the resize check that follows means nothing if fractions were taken
    // already.
    ASSERT_FALSE (parent.GetChildEntry (child)->placeable);
    parent.setSize (300, 200);
    EXPECT_EQ (child->getBounds(), juce::Rectangle<int> (5, 6, 7, 8));

    // Fractions taken once the parent has a size survive a later zero reference.
    parent.UpdateChildRelBounds (child, 30, 20, 60, 40);
    // At 300x200 the explicit bounds gave the fractions 0.1, 0.1, 0.2 and 0.2, so doubling the
    // parent doubles all four values.
    parent.setSize (600, 400);
    EXPECT_EQ (child->getBounds(), juce::Rectangle<int> (60, 40, 120, 80));
    parent.setSize (0, 0);
    // With a zero reference this update has to be ignored. Dividing by zero would store infinite
    // fractions, and the child could not be placed again at the next real size.
    parent.UpdateChildRelBounds (child, 1, 1, 1, 1);
    const auto* entry = parent.GetChildEntry (child);
    // The fraction is computed in float and stored as double, so the expected value is widened
    // from 0.1f. A plain 0.1 would differ by more than this comparison allows.
    EXPECT_DOUBLE_EQ (entry->relX, static_cast<double> (0.1f));
    EXPECT_TRUE (std::isfinite (entry->relWidth));
    parent.setSize (100, 100);
    EXPECT_EQ (child->getBounds(), juce::Rectangle<int> (10, 10, 20, 20));
}

// One setSize that changes both dimensions emits two signals, height first. Slots that react to
// the width can therefore rely on the height signal having gone out already.
TEST_F (SmartComponentTest, HeightChangedComesBeforeWidthChanged)
{
    SmartComponent element ("element");
    SignalTrace signals (trace);
    signals.Listen (element, {"WidthChanged", "HeightChanged"});
    element.setSize (30, 20);
    EXPECT_EQ (trace, (std::vector<std::string>{"HeightChanged:20", "WidthChanged:30"}));
}

// Covers lookup by name, by index and through the tree. Two children share a name on purpose:
// lookup and release both take the one added first.
TEST_F (SmartComponentTest, ChildLookup)
{
    TestSupport::LogCapture::EnableCategory ("gui", eLogInfo);
    TestSupport::LogCapture log;
    SmartComponent root ("root");
    root.setSize (100, 100);
    SmartComponent* first = AddChild (root, "twin", {0, 0, 10, 10});
    SmartComponent* second = AddChild (root, "twin", {0, 0, 10, 10});
    // Sits below the first twin and not directly below the root, so the recursive search is needed
    // to find it.
    SmartComponent* deep = AddChild (*first, "deep", {0, 0, 1, 1});

    EXPECT_EQ (root.GetChild ("twin", false, 0), first);
    EXPECT_EQ (root.GetChild ("deep", true, 0), deep);
    EXPECT_EQ (root.GetChildByIdx (1), second);
    EXPECT_EQ (root.GetChildByIdx (2), nullptr);
    EXPECT_EQ (root.GetLastChildName(), "twin");

    EXPECT_EQ (root.GetChild ("none", false, 0), nullptr);
    EXPECT_TRUE (log.Contains ("Child none not found for component root - recursive search : "));
    // Releasing an unknown name returns null and leaves the map as it was, hence the count of two
    // afterwards.
    EXPECT_EQ (root.ReleaseChildInMap ("none"), nullptr);
    EXPECT_EQ (root.GetChildCount(), 2u);

    // Releasing takes the child out of the map and leaves its deletion to the caller, so the
    // pointer goes straight into a unique_ptr. The remaining twin moves up to index 0.
    std::unique_ptr<SmartComponent> released (root.ReleaseChildInMap ("twin"));
    EXPECT_EQ (released.get(), first);
    EXPECT_EQ (root.GetChildByIdx (0), second);
    root.RemoveChildren();
    EXPECT_EQ (root.GetChildCount(), 0u);
}

// A listener that answers false keeps the element on screen, but the request is remembered and can
// be applied later. Each listener is asked exactly once, so a refusal does not cut the round
// short.
TEST_F (SmartComponentTest, VisibilityVetoAsksEveryListener)
{
    SmartComponent element ("element");
    // The qualified call goes to the JUCE base directly and bypasses any override, which sets the
    // starting state without involving the element's own visibility handling.
    element.juce::Component::setVisible (true);
    TraceListener yes (trace, "yes"), no (trace, "no", false);
    element.AddListener (&yes);
    element.AddListener (&no);
    SignalTrace signals (trace);
    signals.Listen (element, {"IsNotVisible", "IsVisible"});

    element.Close ({});
    EXPECT_TRUE (element.isVisible());
    EXPECT_FALSE (element.GetRequiredVisible());
    EXPECT_EQ (std::count (trace.begin(), trace.end(), "yes.visible?0"), 1);
    EXPECT_EQ (std::count (trace.begin(), trace.end(), "no.visible?0"), 1);
    // The signal follows the listener round and goes out even though the request was refused, so
    // it reports what was asked for and not what is on screen.
    EXPECT_EQ (trace.back(), "IsNotVisible");

    trace.clear();
    // Applies the stored request without asking listeners or emitting the two signals, which is
    // why the trace stays empty while the element disappears.
    element.applyRequiredVisibleStatus();
    EXPECT_FALSE (element.isVisible());
    EXPECT_TRUE (trace.empty());
    element.RemoveListener (&yes);
    element.RemoveListener (&no);
}

// setShown passes down the tree but leaves out children that are not visible. The expected entry
// is the child's name followed by 1 for shown.
TEST_F (SmartComponentTest, ShownSkipsHiddenChildren)
{
    SmartComponent root ("root");
    root.setSize (100, 100);
    SmartComponent* shown = AddChild (root, "shownChild", {0, 0, 10, 10});
    SmartComponent* hidden = AddChild (root, "hiddenChild", {0, 0, 10, 10});
    // Hidden before the listener is attached, so this call leaves no visibility question in the
    // trace.
    hidden->setVisible (false);
    TraceListener listener (trace, "l");
    shown->AddListener (&listener);
    hidden->AddListener (&listener);
    root.setShown (true);
    EXPECT_EQ (trace, (std::vector<std::string>{"l.shown:shownChild1"}));
    shown->RemoveListener (&listener);
    hidden->RemoveListener (&listener);
}

// Two slots read the same integer in opposite ways, and a third leaves visibility alone. The
// second half checks the toggle that takes no value.
TEST_F (SmartComponentTest, OpenAndCloseByValue)
{
    struct Case
    {
        const char* slot;
        int value;
        bool visibleBefore, visibleAfter;
    };
    // OpenOrClose hides on 0 and shows on 1. CloseOrOpen hides on 2 but shows on 0 and also on -3,
    // so a negative value counts like zero there. Each open or close case starts from the opposite
    // state, so a slot that did nothing would fail.
    const Case cases[] = {{"OpenOrClose", 0, true, false}, {"OpenOrClose", 1, false, true}, {"CloseOrOpen", 0, false, true}, {"CloseOrOpen", -3, false, true}, {"CloseOrOpen", 2, true, false}, {"SetEnabled", 0, true, true}};
    for (const auto& c : cases)
    {
        SmartComponent element ("element");
        element.juce::Component::setVisible (c.visibleBefore);
        Slots sink;
        Signals source;
        SignalOf<void (int)> signal;
        source.RegisterSignal<void (int)> ("Value", e_void_int, &signal);
        ASSERT_TRUE (SignalConnector (&source, &element).Connect ("Value", c.slot));
        signal (c.value);
        EXPECT_EQ (element.isVisible(), c.visibleAfter) << c.slot << " " << c.value;
    }

    SmartComponent element ("element");
    element.juce::Component::setVisible (true);
    SignalTrace signals (trace);
    signals.Listen (element, {"IsNotVisible", "IsVisible"});
    Signals source;
    SignalOf<void()> toggle;
    source.RegisterSignal<void()> ("Toggle", e_void_void, &toggle);
    ASSERT_TRUE (SignalConnector (&source, &element).Connect ("Toggle", "OpenOrCloseVoid"));
    toggle();
    toggle();
    EXPECT_EQ (trace, (std::vector<std::string>{"IsNotVisible", "IsVisible"}));
    EXPECT_EQ (element.GetMaxHeight(), 2147483647);
}

// The two slots are mirror images: 0 sent to SetEnabled disables, and 0 sent to SetDisabled
// enables.
TEST_F (SmartComponentTest, EnableSlotsReadTheirValue)
{
    SmartComponent element ("element");
    Signals source;
    SignalOf<void (int)> signal;
    source.RegisterSignal<void (int)> ("Value", e_void_int, &signal);
    SignalConnector (&source, &element).Connect ("Value", "SetEnabled");
    signal (0);
    EXPECT_FALSE (element.isEnabled());
    // Without this step the second 0 would reach both slots, and the result would depend on the
    // order in which they run.
    SignalConnector (&source, &element).Disconnect ("Value", "SetEnabled");
    SignalConnector (&source, &element).Connect ("Value", "SetDisabled");
    signal (0);
    EXPECT_TRUE (element.isEnabled());
}

// Pins the full order of signals and listener calls for one press and release. Signals come before
// the listener calls of the same mouse event.
TEST_F (SmartComponentTest, PressAndReleaseTrace)
{
    struct Case
    {
        const char* title;
        bool triggerOnDown;
        bool enabled;
        std::vector<std::string> expected;
    };
    // The trigger setting moves the click from the release to the press. In both cases the click
    // comes first within its event: before released in the first row, before pressed in the
    // second. A disabled element still emits its signals but calls no listener.
    const Case cases[] = {
        {"trigger on release", false, true, {"MouseDown:element", "MouseDownVoid", "l.pressed", "MouseUpVoid", "l.clicked", "l.released"}},
        {"trigger on press", true, true, {"MouseDown:element", "MouseDownVoid", "l.clicked", "l.pressed", "MouseUpVoid", "l.released"}},
        {"disabled", false, false, {"MouseDown:element", "MouseDownVoid", "MouseUpVoid"}},
    };
    for (const auto& c : cases)
    {
        trace.clear();
        SmartComponent element ("element");
        element.setSize (20, 20);
        element.SetTriggerOnMouseDown (c.triggerOnDown);
        element.setEnabled (c.enabled);
        TraceListener listener (trace, "l");
        element.AddListener (&listener);
        SignalTrace signals (trace);
        signals.Listen (element, {"MouseDown", "MouseDownVoid", "MouseUpVoid"});
        element.mouseDown (MouseAt (element, 3, 4));
        element.mouseUp (MouseAt (element, 3, 4));
        EXPECT_EQ (trace, c.expected) << c.title;
        element.RemoveListener (&listener);
    }
}

// Disabling mutes callbacks selectively. The drag signal still carries y, here 7, but the drag
// callback is absent, and so is the move callback. Entry and double click still reach the
// listener.
TEST_F (SmartComponentTest, DisabledElementStillReportsDragSignalAndEntry)
{
    SmartComponent element ("element");
    element.setSize (20, 20);
    element.setEnabled (false);
    TraceListener listener (trace, "l");
    element.AddListener (&listener);
    SignalTrace signals (trace);
    signals.Listen (element, {"ComponentDraggedY", "MouseDoubleClickVoid"});
    element.mouseDrag (MouseAt (element, 1, 7));
    element.mouseMove (MouseAt (element, 1, 7));
    element.mouseEnter (MouseAt (element, 1, 7));
    element.mouseDoubleClick (MouseAt (element, 1, 7));
    EXPECT_EQ (trace, (std::vector<std::string>{"ComponentDraggedY:7", "l.entry", "MouseDoubleClickVoid", "l.double"}));
    element.RemoveListener (&listener);
}

// The slot takes no mouse event from its caller, yet it leads to the same click and press
// callbacks, in the same order, as a real press with the trigger set to the press.
TEST_F (SmartComponentTest, SimulatedMouseDownClicksWhenTriggeredOnPress)
{
    SmartComponent element ("element");
    element.SetTriggerOnMouseDown (true);
    TraceListener listener (trace, "l");
    element.AddListener (&listener);
    Signals source;
    SignalOf<void()> signal;
    source.RegisterSignal<void()> ("Go", e_void_void, &signal);
    ASSERT_TRUE (SignalConnector (&source, &element).Connect ("Go", "SimulateMouseDown"));
    signal();
    EXPECT_EQ (trace, (std::vector<std::string>{"l.clicked", "l.pressed"}));
    element.RemoveListener (&listener);
}

// Three presses lead to one opening: the first counts, the second meets a disabled element and the
// third an empty address.
TEST_F (SmartComponentTest, AddressesOpenOnPressThroughTheOpener)
{
    RecordingUrlOpener opener;
    // Declared after the opener, so it is destroyed before the object it refers to.
    UrlOpener::ScopedOverride installed (opener);
    SmartComponent element ("element");
    element.SetUrl ("https://example.org/help");
    element.mouseDown (MouseAt (element, 0, 0));
    element.setEnabled (false);
    element.mouseDown (MouseAt (element, 0, 0));
    element.setEnabled (true);
    element.SetUrl ("");
    element.mouseDown (MouseAt (element, 0, 0));
    EXPECT_EQ (opener.opened, (std::vector<std::string>{"https://example.org/help"}));
}

// Arrow keys move a child one pixel at a time, but only between StartMoving and StopMoving.
// Outside that mode keyPressed returns false, so the key is left for others to handle.
TEST_F (SmartComponentTest, MoveModeWithArrowKeys)
{
    SmartComponent parent ("parent");
    parent.setSize (100, 50);
    SmartComponent* child = AddChild (parent, "child", {0, 0, 20, 10});
    EXPECT_FALSE (child->keyPressed (juce::KeyPress (juce::KeyPress::downKey)));

    child->StartMoving();
    EXPECT_TRUE (child->IsMoving());
    // The mode shows itself through a translucent red foreground, which goes back to transparent
    // when moving stops.
    EXPECT_EQ (child->GetForegroundColour(), juce::Colours::red.withAlpha (0.3f));

    struct Step
    {
        int key;
        bool consumed;
        juce::Point<int> position;
    };
    // Positions build up from step to step, so the order of the rows matters. Up and left at the
    // origin are consumed although nothing moves. Escape is not consumed and does not end the
    // mode, since arrows still work after the loop.
    const Step steps[] = {
        {juce::KeyPress::upKey, true, {0, 0}},
        {juce::KeyPress::leftKey, true, {0, 0}},
        {juce::KeyPress::downKey, true, {0, 1}},
        {juce::KeyPress::rightKey, true, {1, 1}},
        {'a', false, {1, 1}},
        {juce::KeyPress::escapeKey, false, {1, 1}},
    };
    for (const auto& step : steps)
    {
        EXPECT_EQ (child->keyPressed (juce::KeyPress (step.key)), step.consumed) << step.key;
        EXPECT_EQ (child->getPosition(), step.position) << step.key;
    }
    // A move also renews the stored fraction, 1 pixel of 50 here. Otherwise the next resize of the
    // parent would put the child back in its old place.
    EXPECT_DOUBLE_EQ (parent.GetChildEntry (child)->relY, static_cast<double> (1.0f / 50.0f));

    // A child of 20x10 at (80, 40) touches the right and bottom edges of the 100x50 parent, so
    // both keys are consumed without moving it.
    child->setTopLeftPosition (80, 40);
    EXPECT_TRUE (child->keyPressed (juce::KeyPress (juce::KeyPress::rightKey)));
    EXPECT_TRUE (child->keyPressed (juce::KeyPress (juce::KeyPress::downKey)));
    EXPECT_EQ (child->getPosition(), juce::Point<int> (80, 40));

    child->StopMoving();
    EXPECT_FALSE (child->keyPressed (juce::KeyPress (juce::KeyPress::leftKey)));
    EXPECT_EQ (child->GetForegroundColour(), juce::Colours::transparentBlack);
}

// While an element is drawn as an image, neither it nor its children run their own painting; the
// picture taken at the switch is shown instead.
TEST_F (SmartComponentTest, SnapshotModeReplacesThePaintingOfTheSubtree)
{
    FixedDisplay display;
    DisplayInfo::ScopedOverride installed (display);
    Probe parent ("parent");
    parent.setSize (40, 20);
    parent.SetBackgroundColor (juce::Colours::green);
    auto* child = new Probe ("child");
    AddChild (parent, child, {0, 0, 10, 10});

    parent.DrawAsImage (true);
    // The snapshot is taken at the display scale: 40 wide at scale 2 gives 80 pixels.
    EXPECT_EQ (parent.GetSnapshot().getWidth(), 80);
    EXPECT_TRUE (parent.IsHimOrParentDrawnAsImage());

    juce::Image target (juce::Image::ARGB, 40, 20, true);
    juce::Graphics g (target);
    // Read after the switch, because taking the snapshot may itself paint the elements. The checks
    // compare against these values and not against zero.
    const int parentPaints = parent.paintCount, childPaints = child->paintCount;
    parent.paint (g);
    child->paint (g);
    EXPECT_EQ (parent.paintCount, parentPaints);
    EXPECT_EQ (child->paintCount, childPaints);
    // (30, 10) lies outside the 10x10 child, so the green there is the parent's background, drawn
    // from the snapshot back at normal size.
    EXPECT_EQ (target.getPixelAt (30, 10), juce::Colours::green);

    parent.DrawAsImage (false);
    child->paint (g);
    EXPECT_EQ (child->paintCount, childPaints + 1);
}

// Once something has been drawn through GetGraphicsForPaint, cpaint shows that buffer in place of
// background and text. Resetting the buffers brings the normal look back.
TEST_F (SmartComponentTest, DrawBufferReplacesTheWholeLook)
{
    SmartComponent element ("element");
    element.setSize (10, 10);
    element.SetBackgroundColor (juce::Colours::red);
    element.SetText ("x");
    element.GetGraphicsForPaint()->fillAll (juce::Colours::blue);
    juce::Image target (juce::Image::ARGB, 10, 10, true);
    {
        juce::Graphics g (target);
        element.cpaint (g);
    }
    for (const auto& point : {juce::Point<int> (0, 0), juce::Point<int> (5, 5), juce::Point<int> (9, 9)})
        EXPECT_EQ (target.getPixelAt (point.x, point.y), juce::Colours::blue);
    element.ResetDrawBuffers();
    {
        juce::Graphics g (target);
        element.cpaint (g);
    }
    EXPECT_EQ (target.getPixelAt (0, 0), juce::Colours::red);
}

// Listeners hear of the deletion while the children are still listed, so a callback can still
// inspect them; the 2 in the trace is the child count at that moment.
TEST_F (SmartComponentTest, DestructionTellsListenersBeforeChildrenGo)
{
    // Lives outside the inner scope so that it is still there when the root is destroyed, which is
    // why it needs no removal.
    TraceListener listener (trace, "l");
    {
        SmartComponent root ("root");
        root.setSize (10, 10);
        AddChild (root, "a", {0, 0, 1, 1});
        AddChild (root, "b", {0, 0, 1, 1});
        root.AddListener (&listener);
    }
    EXPECT_EQ (trace, (std::vector<std::string>{"l.deleted:root:2"}));
}

// The name is the one state property here, and it is required: properties without it are refused
// with an error in the log, and the old name stays.
TEST_F (SmartComponentTest, StatePropertiesCarryTheName)
{
    SmartComponent element ("element");
    EXPECT_EQ (element.GetStateProperties(), (std::map<std::string, std::string>{{"name", "element"}}));
    EXPECT_TRUE (element.SetStateProperties ({{"name", "x"}}));
    EXPECT_EQ (element.getName(), "x");
    TestSupport::LogCapture::EnableCategory ("description", eLogError);
    TestSupport::LogCapture log;
    EXPECT_FALSE (element.SetStateProperties ({}));
    EXPECT_TRUE (log.Contains ("[ SetStateProperties ] could not find smart component's name in properties"));
    EXPECT_EQ (element.getName(), "x");
}

// Copying picks the concrete type at run time, so a copied image or line does not shrink to its
// base. Null gives null.
TEST_F (SmartComponentTest, CopiesKeepTheDrawableType)
{
    DrawableImage image ("image");
    DrawableLine line ("line");
    ADrawable plain ("plain");
    EXPECT_NE (dynamic_cast<DrawableImage*> (SmartComponent::CopyDrawable (&image).get()), nullptr);
    EXPECT_NE (dynamic_cast<DrawableLine*> (SmartComponent::CopyDrawable (&line).get()), nullptr);
    const auto copy = SmartComponent::CopyDrawable (&plain);
    EXPECT_EQ (copy->GetDrawableName(), "plain");
    EXPECT_EQ (dynamic_cast<DrawableImage*> (copy.get()), nullptr);
    EXPECT_EQ (SmartComponent::CopyDrawable (nullptr), nullptr);

    // Derives from IDrawable directly and is none of the types the copy knows, so copying has to
    // throw instead of returning something incomplete.
    struct Other : IDrawable
    {
        Other()
            : IDrawable ("other")
        {
        }
        void cpaintDrawable (juce::Graphics&) const override {}
    } other;
    EXPECT_THROW (SmartComponent::CopyDrawable (&other), CException);
}

// The logged line holds the position within the element, the element's size, and the name and size
// of its parent. The whole text is compared, so a change in spacing or order fails here.
TEST_F (SmartComponentTest, MouseLinesDescribeTheElementAndItsParent)
{
    TestSupport::LogCapture::EnableCategory ("gui_event", eLogInfo);
    TestSupport::LogCapture log;
    SmartComponent parent ("panel");
    parent.setSize (300, 200);
    SmartComponent* child = AddChild (parent, "knob", {10, 10, 20, 30});
    child->mouseDown (MouseAt (*child, 3, 4));
    EXPECT_TRUE (log.Contains ("gui_event", "info",
                               "Down Component knob (x:3,y:4)(w:20,h:30) Parent panel (w:300,h:200) on component knob"));
}

// A style is remembered by name, so changing the skin looks the same style up again, here title,
// for the root's drawables and its children.
TEST_F (SmartComponentTest, SkinReloadReachesDrawablesAndChildren)
{
    // Both singletons outlive a single test, so they are dropped first; skins left by an earlier
    // test could otherwise decide the colours.
    CSingleton<AColour>::destroyInstance();
    QuorvelImageManager::destroyInstance();
    rapidxml::xml_document<char> document;
    // A named, writable string, because rapidxml parses in place: it changes the text, and its
    // nodes point into it for as long as they are used.
    std::string xml = "<skins><skin name='night'><style name='title' color='ffcc00'/></skin>"
                      "<skin name='day'><style name='title' color='00ccff'/></skin></skins>";
    document.parse<0> (xml.data());
    for (auto* skin = document.first_node()->first_node(); skin != nullptr; skin = skin->next_sibling())
        CSingleton<AColour>::getInstance()->AddSkin (skin, SShared());

    SmartComponent root ("root");
    root.setSize (100, 100);
    SmartComponent* child = AddChild (root, "child", {0, 0, 10, 10});
    auto extra = std::make_unique<ADrawable> ("extra");
    // The raw pointer is taken before the move, since the unique_ptr is empty once the root has
    // taken over the drawable.
    ADrawable* drawable = extra.get();
    root.AddDrawable (std::move (extra));
    for (ADrawable* d : {static_cast<ADrawable*> (child), drawable})
        d->SetTextColourStyle ("title", "night");
    // The skin gives six hex digits and the colour comes out opaque: ffcc00 becomes 0xFFFFCC00.
    EXPECT_EQ (child->GetTextColour().getARGB(), 0xFFFFCC00u);

    root.SetSkin ("day");
    EXPECT_EQ (child->GetTextColour().getARGB(), 0xFF00CCFFu);
    EXPECT_EQ (drawable->GetTextColour().getARGB(), 0xFF00CCFFu);
    EXPECT_EQ (QuorvelImageManager::GetInstance()->GetSkin(), "day");
    // An unknown skin name is an error and does not fall back to another skin.
    EXPECT_THROW (root.SetSkin ("dusk"), CException);
    CSingleton<AColour>::destroyInstance();
}

/** Keyed images and strips against a resource folder of their own. */
class SmartComponentImageTest : public SmartComponentTest
{
protected:
    // The image manager is dropped so that the test starts with a fresh one, then the temporary
    // folder joins the places where resources are searched.
    void SetUp() override
    {
        SmartComponentTest::SetUp();
        QuorvelImageManager::destroyInstance();
        CSingleton<Resources>::getInstance()->AddNewResourcesPath (mFolder.path());
    }
    // GoogleTest runs this before the fixture's members are destroyed, so the manager goes while
    // the folder still exists.
    void TearDown() override { QuorvelImageManager::destroyInstance(); }

    // Writes a strip of equal bands stacked from top to bottom, coloured red, green and blue in
    // turn and starting again at the fourth. The colour of a pixel therefore tells which frame it
    // came from. It returns void because ASSERT_TRUE requires that.
    void writeBands (const std::string& relative, int width, int frames, int bandHeight)
    {
        juce::Image image (juce::Image::ARGB, width, frames * bandHeight, true);
        const juce::Colour colours[] = {juce::Colours::red, juce::Colours::green, juce::Colours::blue};
        for (int f = 0; f < frames; ++f)
            image.clear ({0, f * bandHeight, width, bandHeight}, colours[f % 3]);
        ASSERT_TRUE (TestSupport::ImageCompare::WritePng (image, mFolder.file (relative)));
    }

    TestSupport::TemporaryFolder mFolder;
};

// An empty path and an absent file both answer false. The background lives under the key bg-image,
// so adding another image under that key replaces it.
TEST_F (SmartComponentImageTest, KeyedImagesAndSizeFromTheHeader)
{
    writeBands ("bitmap/bg.png", 40, 1, 30);
    writeBands ("bitmap/other.png", 8, 1, 8);
    SmartComponent element ("element");
    EXPECT_FALSE (element.AddImage ("bg-image", "", true));
    EXPECT_FALSE (element.AddImage ("bg-image", "bitmap/absent.png", false));
    // The missing height is taken from the 40x30 image, while the width that was already set stays
    // at 100.
    element.setSize (100, 0);
    ASSERT_TRUE (element.SetBackgroundImage ("bitmap/bg.png"));
    EXPECT_EQ (element.getWidth(), 100);
    EXPECT_EQ (element.getHeight(), 30);
    ASSERT_NE (element.GetBackgroundImage(), nullptr);
    EXPECT_EQ (element.GetBackgroundImage()->getWidth(), 40);

    ASSERT_TRUE (element.AddImage ("bg-image", "bitmap/other.png", true));
    EXPECT_EQ (element.GetBackgroundImage()->getWidth(), 8);
    // The path is given relative to the resource folder but reported in full.
    EXPECT_EQ (element.GetBackgroundImagePath(), mFolder.file ("bitmap/other.png"));
    element.RemoveBackgroundImage();
    EXPECT_EQ (element.GetBackgroundImage(), nullptr);
}

// The hover image replaces the background only when one is set and the mouse is over the element.
TEST_F (SmartComponentImageTest, HoverImageOnlyWhileTheMouseIsOver)
{
    writeBands ("bitmap/normal.png", 4, 1, 4); // red
    writeBands ("bitmap/hover.png", 4, 2, 2); // red over green
    struct Hoverable : SmartComponent
    {
        using SmartComponent::SmartComponent;
        // Replaces the real mouse query with a flag, so the test does not depend on where the
        // pointer is.
        bool IsMouseOver() const override { return over; }
        bool over = false;
    } element ("element");
    element.setSize (4, 4);
    ASSERT_TRUE (element.SetBackgroundImage ("bitmap/normal.png"));
    // Samples the bottom row, because the upper half of the hover image is red like the normal
    // one; only the lower half tells the two apart.
    const auto bottomPixel = [&element]
    {
        juce::Image target (juce::Image::ARGB, 4, 4, true);
        juce::Graphics g (target);
        element.cpaint (g);
        return target.getPixelAt (2, 3);
    };
    element.over = true;
    EXPECT_EQ (bottomPixel(), juce::Colours::red); // no hover image: the background stays
    ASSERT_TRUE (element.SetBackgroundImageHover ("bitmap/hover.png"));
    EXPECT_EQ (bottomPixel(), juce::Colours::green);
    element.over = false;
    EXPECT_EQ (bottomPixel(), juce::Colours::red);
}

// A strip 30 high with 3 frames is cut into bands of 10, saved beside the source as wheel1.png to
// wheel3.png. Frames count from 1, so frame 2 is the green band.
TEST_F (SmartComponentImageTest, SingleImageIsCutIntoFramesAndRegistered)
{
    writeBands ("strips/wheel.png", 10, 3, 10);
    SmartComponent element ("element");
    ASSERT_TRUE (element.AddImageStrip ("image", "strips/wheel.png", 3));
    for (int n = 1; n <= 3; ++n)
        EXPECT_TRUE (juce::File (mFolder.file ("strips/wheel" + std::to_string (n) + ".png")).existsAsFile()) << n;
    const juce::Image second = element.GetImageFromStrip ("image", 2);
    ASSERT_TRUE (second.isValid());
    EXPECT_EQ (second.getHeight(), 10);
    EXPECT_EQ (second.getPixelAt (5, 5), juce::Colours::green);
}

// A strip is registered as a whole or not at all. An unreadable file, a frame count of 0 and bands
// without height are refused; a strip 2 high cut into 3 gives 2 / 3 = 0 in whole pixels.
TEST_F (SmartComponentImageTest, StripFailuresAnswerFalse)
{
    SmartComponent element ("element");
    mFolder.write ("strips/broken.png", "not an image");
    EXPECT_FALSE (element.AddImageStrip ("broken", "strips/broken.png", 3));
    EXPECT_FALSE (element.GetImageFromStrip ("broken", 1).isValid());

    writeBands ("strips/thin.png", 10, 1, 2);
    EXPECT_FALSE (element.AddImageStrip ("thin", "strips/thin.png", 3)); // bands of no height
    EXPECT_FALSE (element.AddImageStrip ("zero", "strips/thin.png", 0));

    // A folder where the second frame file should go: that write fails.
    writeBands ("strips/blocked.png", 10, 2, 5);
    mFolder.write ("strips/blocked2.png/keep", "");
    EXPECT_FALSE (element.AddImageStrip ("blocked", "strips/blocked.png", 2));
    // The first frame's own file was not blocked, yet it is not available either, because one
    // failed write rejects the whole strip.
    EXPECT_FALSE (element.GetImageFromStrip ("blocked", 1).isValid());
}

} // namespace
} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
