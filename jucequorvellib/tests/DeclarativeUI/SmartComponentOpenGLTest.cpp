/*
 * Checks how a tree of SmartComponents renders inside its host's OpenGL context, first with
 * recorded GL calls and then with a real context. The fixture gives a 200 by 100 root a context
 * record, and probes added to it write into the same list as the recorded calls, so one sequence
 * shows clears, viewports and renders in order. Other tests cover how a panel joining later gets
 * the context and which pixels stay clear for OpenGL elements. The last test attaches a real
 * context and waits for a child to be rendered.
 */
#include "DeclarativeUI/GLCalls.h"
#include "DeclarativeUI/SmartComponent.h"

#include "UiSupport/JuceGui.h"
#include "UiSupport/MessageLoop.h"

#include <juce_opengl/juce_opengl.h>

#include <gtest/gtest.h>

#include <atomic>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace DeclarativeUI
{
namespace
{
class RecordingGLCalls : public IGLCalls
{
public:
    void ClearColour (float, float, float, float) override { calls.push_back ("clear"); }
    void Viewport (int x, int y, int w, int h) override
    {
        // Keeps the numbers as text, so an expected viewport reads "viewport x y w h". The colour
        // passed to ClearColour is not recorded.
        calls.push_back ("viewport " + std::to_string (x) + " " + std::to_string (y) + " " + std::to_string (w) + " "
                         + std::to_string (h));
    }
    std::vector<std::string> calls;
};

/** An element that notes when the tree reaches it. */
class RenderProbe : public SmartComponent
{
public:
    RenderProbe (const std::string& name, std::vector<std::string>* trace)
        : SmartComponent (name)
        , mTrace (trace)
    {
    }
    // Notes itself before calling the base, which goes on to the children, so a parent appears
    // ahead of them in the trace.
    void RenderOpenGLWithinParentContext() override
    {
        ++renders;
        if (mTrace != nullptr)
            mTrace->push_back ("render " + getName().toStdString());
        SmartComponent::RenderOpenGLWithinParentContext();
    }
    // Atomic because a real context renders on its own thread while the test reads the count.
    std::atomic<int> renders{0};

private:
    // Not owned, and may be null when only the count matters.
    std::vector<std::string>* mTrace;
};

/** A shown root with an OpenGL context record naming itself as host. */
class SmartComponentOpenGLTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestSupport::EnsureJuceGui();
        root.setBounds (0, 0, 200, 100);
        root.addToDesktop (0);
        root.setVisible (true);
        record.host = &root;
        root.SetGLContext (&record);
    }
    // Takes the window off the desktop while the root and its record still exist.
    void TearDown() override { root.removeFromDesktop(); }

    // Adds a probe under the given parent, or under the root when parent is null. The element
    // joins both the component tree and the parent's map before InitQuorvelContext is called on
    // it.
    RenderProbe* add (const std::string& name, juce::Rectangle<int> bounds, bool openGL,
                      SmartComponent* parent = nullptr)
    {
        auto* element = new RenderProbe (name, &recorder.calls);
        element->setBounds (bounds);
        element->SetUsingOpenGL (openGL);
        SmartComponent& into = parent != nullptr ? *parent : root;
        into.addAndMakeVisible (element);
        into.AddChildInMap (element);
        element->InitQuorvelContext();
        return element;
    }

    SmartComponent root{"root"};
    SGLContext record;
    RecordingGLCalls recorder;
};

// OpenGL counts y from the bottom, so y is the host's height minus the child's lower edge: for
// "gl", 100 - (20 + 40) = 40. Nested positions add up first: "inner" lies at x = 100 + 5 = 105,
// and its y is 100 - (50 + 10) = 40. The panel does not use OpenGL and gets neither clear nor
// viewport, but it is still rendered.
TEST_F (SmartComponentOpenGLTest, ViewportsAreTheChildRectanglesFromTheBottomLeft)
{
    // The override must stay in scope for the whole pass.
    GLCalls::ScopedOverride installed (recorder);
    add ("gl", {10, 20, 30, 40}, true);
    auto* panel = add ("panel", {100, 0, 100, 100}, false);
    add ("inner", {5, 50, 20, 10}, true, panel);
    root.RenderOpenGLWithinParentContext();
    EXPECT_EQ (recorder.calls, (std::vector<std::string>{"clear", "viewport 10 40 30 40", "render gl", "render panel", "clear", "viewport 105 40 20 10", "render inner"}));
}

// The lower edge of "outside" is at 160 in a host 100 high. The pass ends there, so "after" is not
// rendered although its own bounds would fit.
TEST_F (SmartComponentOpenGLTest, AChildBeyondTheHostStopsThePass)
{
    GLCalls::ScopedOverride installed (recorder);
    add ("first", {0, 0, 10, 10}, false);
    add ("outside", {0, 150, 10, 10}, true);
    add ("after", {0, 0, 10, 10}, true);
    root.RenderOpenGLWithinParentContext();
    EXPECT_EQ (recorder.calls, (std::vector<std::string>{"render first"}));
}

TEST_F (SmartComponentOpenGLTest, NoContextRecordRendersNothing)
{
    GLCalls::ScopedOverride installed (recorder);
    root.SetGLContext (nullptr);
    add ("child", {0, 0, 10, 10}, true);
    root.RenderOpenGLWithinParentContext();
    EXPECT_TRUE (recorder.calls.empty());

    // With the record restored, the hidden root is the only reason left for rendering nothing.
    root.SetGLContext (&record);
    root.setVisible (false);
    root.RenderOpenGLWithinParentContext();
    EXPECT_TRUE (recorder.calls.empty());
}

TEST_F (SmartComponentOpenGLTest, APanelBuiltApartTakesTheTreesContextWhenItJoins)
{
    // As a slot's panel is built after the editor: its elements know no context until it joins.
    GLCalls::ScopedOverride installed (recorder);
    // Built by hand because add() would join each element to the root at once. InitQuorvelContext
    // is not called here, so the context has to arrive through joining alone.
    auto* panel = new RenderProbe ("panel", &recorder.calls);
    panel->setBounds (100, 0, 100, 100);
    auto* inner = new RenderProbe ("inner", &recorder.calls);
    inner->setBounds (5, 50, 20, 10);
    inner->SetUsingOpenGL (true);
    panel->addAndMakeVisible (inner);
    panel->AddChildInMap (inner);
    EXPECT_EQ (inner->GetGLContext(), nullptr);

    root.addAndMakeVisible (panel);
    root.AddChildInMap (panel);
    EXPECT_EQ (panel->GetGLContext(), &record);
    // The record reaches the grandchild too, not only the panel that was added.
    EXPECT_EQ (inner->GetGLContext(), &record);
    root.RenderOpenGLWithinParentContext();
    EXPECT_EQ (recorder.calls, (std::vector<std::string>{"render panel", "clear", "viewport 105 40 20 10", "render inner"}));
}

TEST_F (SmartComponentOpenGLTest, WithALiveContextNoBackgroundCoversAnOpenGLElement)
{
    // The context lays the components' picture over what it rendered: the
    // picture must stay clear where an OpenGL element draws.
    const auto red = juce::Colours::red;
    root.SetForegroundColour (red);
    auto* panel = add ("panel", {100, 0, 100, 100}, false);
    panel->SetForegroundColour (juce::Colours::blue);
    add ("inner", {5, 50, 20, 10}, true, panel);

    // At scale 1 the snapshot's pixels match the root's coordinates. "inner" covers x 105 to 124
    // and y 50 to 59, so (110, 55) lies inside it, (150, 20) on the panel alone and (20, 20) on
    // the bare root.
    const auto pixelsAt = [this] (int x, int y)
    { return root.createComponentSnapshot (root.getLocalBounds(), true, 1.0f).getPixelAt (x, y); };
    EXPECT_EQ (pixelsAt (110, 55), juce::Colours::blue) << "without a context the panel paints over the element";

    juce::OpenGLContext context; // never attached: only its presence counts here
    record.context = &context;
    EXPECT_EQ (pixelsAt (110, 55).getAlpha(), 0) << "the element's area is left to the context";
    EXPECT_EQ (pixelsAt (150, 20), juce::Colours::blue);
    EXPECT_EQ (pixelsAt (20, 20), red);
    // The local context is about to go out of scope, while the record lives on in the fixture.
    record.context = nullptr;
}

/** The root as the editor's view would be: it owns a real context and renders the tree from it. */
class GLRoot : public SmartComponent
    , private juce::OpenGLRenderer
{
public:
    GLRoot()
        : SmartComponent ("glroot")
    {
        mRecord.host = this;
        mRecord.context = &mContext;
        SetGLContext (&mRecord);
        mContext.setRenderer (this);
        mContext.setContinuousRepainting (true);
    }
    // Detaching comes first because the context renders through this object, which must still be
    // whole while a frame can run.
    ~GLRoot() override { mContext.detach(); }

    // Kept apart from the constructor so that the component can be sized, filled and shown first.
    void Attach() { mContext.attachTo (*this); }
    // Set from the render thread and read by the test.
    std::atomic<bool> created{false};

private:
    void newOpenGLContextCreated() override { created = true; }
    void renderOpenGL() override
    {
        // Each frame starts from a cleared buffer before the tree draws into it.
        juce::gl::glClear (juce::gl::GL_COLOR_BUFFER_BIT);
        RenderOpenGLWithinParentContext();
    }
    void openGLContextClosing() override {}

    juce::OpenGLContext mContext;
    SGLContext mRecord;
};

TEST (SmartComponentRealOpenGLTest, ARealContextRendersTheTree)
{
    TestSupport::EnsureJuceGui();
    GLRoot root;
    root.setBounds (0, 0, 120, 80);
    // Without a trace the render thread touches only the atomic counter, not a vector shared with
    // the test.
    auto* child = new RenderProbe ("child", nullptr);
    child->setBounds (10, 10, 40, 30);
    child->SetUsingOpenGL (true);
    root.addAndMakeVisible (child);
    root.AddChildInMap (child);
    child->InitQuorvelContext();
    root.addToDesktop (0);
    root.setVisible (true);
    root.Attach();

    // The message loop has to run for the context to start, so the test pumps it until the child
    // has been rendered at least once.
    EXPECT_TRUE (TestSupport::pumpUntil ([&]
                                         { return child->renders > 0; }));
    EXPECT_TRUE (root.created.load());
    root.removeFromDesktop();
}

} // namespace
} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
