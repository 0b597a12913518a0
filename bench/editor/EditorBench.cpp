// Opening and closing the demo editor as a host does: createView, setFrame and
// attached to a window of ours, until the first frame is painted (through the
// editor's OpenGL context, which the toolkit's render thread paints, or in
// software where there is none); then removed and the last reference dropped. "first open" builds the UI from its
// description in the open (as the first open of an instance does), "reopen"
// shows the UI built before. "X requests" counts what the open editor asks of
// the X server in a second, idle and while the plug-in side moves its meters
// as a playing note does, beside a plain toolkit editor. Run under xvfb-run;
// the logger takes the standard output, so ask for a file:
// --benchmark_out=editor.json.

// The toolkit's own X connection, to read its request serial numbers.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "UiHarness/UiHarness.h"

#include "GUI/Editor/RuzavBaseView.h"
#include "GUI/Editor/RuzavViewComp.h"
#include "Controller/BaseController.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>
#include <pluginterfaces/gui/iplugview.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>

#include <X11/Xlib.h>

namespace
{
using namespace Quorvel;

class NoFrame : public Steinberg::IPlugFrame
{
public:
    Steinberg::tresult PLUGIN_API resizeView (Steinberg::IPlugView*, Steinberg::ViewRect*) override
    {
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID, void** obj) override
    {
        *obj = nullptr;
        return Steinberg::kNoInterface;
    }
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }
};

UiHarness::Harness& harness();

/** Lies transparent over the whole editor as its last child: once it is
    painted, so is the frame below it. */
class FramePainted : public juce::Component
{
public:
    FramePainted()
    {
        setInterceptsMouseClicks (false, false);
        setOpaque (false);
    }
    void paint (juce::Graphics&) override { painted = true; }

    std::atomic<bool> painted{false};
};

/** The host's side: a window to embed into and the editor's view while it is open. */
struct HostWindow
{
    HostWindow()
    {
        harness();
        window.setBounds (0, 0, 800, 480);
        window.addToDesktop (0);
        window.setVisible (true);
    }
    ~HostWindow() { window.removeFromDesktop(); }

    void* handle() { return window.getPeer()->getNativeHandle(); }

    juce::Component window;
};

/** The atoms a desktop's window manager makes; a bare test X server lacks
    them and the toolkit would send zero atoms. */
void internWindowManagerAtoms()
{
    if (auto* display = XOpenDisplay (nullptr))
    {
        for (const char* name : {"WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING", "WM_CHANGE_STATE",
                                 "WM_STATE", "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN",
                                 "_NET_WM_STATE_FULLSCREEN", "_NET_FRAME_EXTENTS", "_NET_WORKAREA", "_MOTIF_WM_HINTS",
                                 "_NET_WM_ALLOWED_ACTIONS", "_NET_WM_WINDOW_TYPE_COMBO", "_NET_WM_WINDOW_TYPE_NORMAL"})
            XInternAtom (display, name, False);
        // Kept open: an X server without clients resets and forgets its atoms.
        XSync (display, False);
    }
}

UiHarness::Harness& harness()
{
    static const bool atoms = (internWindowManagerAtoms(), true);
    juce::ignoreUnused (atoms);
    // Never torn down: the process ends after the runs, and the toolkit's
    // shutdown order against static destruction is not worth the risk here.
    static const auto* gui = new juce::ScopedJuceInitialiser_GUI();
    static auto* instance = new UiHarness::Harness ({});
    juce::ignoreUnused (gui);
    return *instance;
}

/** Where the editor opens: the host's window, a frame that answers nothing
    and the probe that sees the first painted frame. */
struct EditorSite
{
    HostWindow host;
    NoFrame frame;
    FramePainted probe;
};

/** createView to the first painted frame; the open view, or null. */
Steinberg::IPlugView* open (EditorSite& site)
{
    auto& [host, frame, probe] = site;
    auto* view = harness().Controller().createView (Steinberg::Vst::ViewType::kEditor);
    if (view == nullptr)
        return nullptr;
    view->setFrame (&frame);
    view->attached (host.handle(), Steinberg::kPlatformTypeX11EmbedWindowID);
    auto* root = harness().Controller().GetViewComp();
    probe.painted = false;
    root->addAndMakeVisible (probe);
    probe.setBounds (root->getLocalBounds());
    auto& component = dynamic_cast<WrapperLib::RuzavBaseView*> (view)->GetComponent();
    if (auto* peer = component.getPeer())
    {
        component.repaint();
        peer->performAnyPendingRepaintsNow();
    }
    // Through a context the render thread paints, and it needs the message thread to.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (10);
    while (! probe.painted && std::chrono::steady_clock::now() < deadline)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    return view;
}

void close (Steinberg::IPlugView* view, FramePainted& probe)
{
    if (auto* parent = probe.getParentComponent())
        parent->removeChildComponent (&probe);
    view->removed();
    view->setFrame (nullptr);
    view->release();
}

/** Outside the timing: ends a measured open, or marks the run failed. */
void closeUntimed (benchmark::State& state, Steinberg::IPlugView* view, FramePainted& probe)
{
    state.PauseTiming();
    if (view == nullptr || ! probe.painted)
        state.SkipWithError ("no view, or no frame painted");
    else
        close (view, probe);
    state.ResumeTiming();
}

/** Measured opens, each closed outside the timing; with firstOpen the UI is
    built in each open, as at an instance's first open. */
void timeOpens (benchmark::State& state, bool firstOpen)
{
    EditorSite site;
    for (auto _ : state)
    {
        if (firstOpen)
            harness().Controller().BuildUI (false);
        auto* view = open (site);
        closeUntimed (state, view, site.probe);
    }
}

void BM_EditorFirstOpen (benchmark::State& state)
{
    if (! harness().IsReady())
        state.SkipWithError ("the demo editor did not build");
    timeOpens (state, true);
}
BENCHMARK (BM_EditorFirstOpen)->Unit (benchmark::kMillisecond)->MinTime (2.0);

void BM_EditorReopen (benchmark::State& state)
{
    timeOpens (state, false);
}
BENCHMARK (BM_EditorReopen)->Unit (benchmark::kMillisecond)->MinTime (2.0);

void BM_EditorClose (benchmark::State& state)
{
    EditorSite site;
    for (auto _ : state)
    {
        state.PauseTiming();
        auto* view = open (site);
        state.ResumeTiming();
        if (view != nullptr)
            close (view, site.probe);
    }
}
BENCHMARK (BM_EditorClose)->Unit (benchmark::kMillisecond)->MinTime (2.0);

/** A plain toolkit editor: a knob, a label and a meter repainted at 30 Hz. */
class PlainEditor : public juce::Component
    , private juce::Timer
{
public:
    PlainEditor()
    {
        knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        label.setText ("Gain", juce::dontSendNotification);
        addAndMakeVisible (knob);
        addAndMakeVisible (label);
        setSize (400, 300);
        startTimerHz (30);
    }
    void resized() override
    {
        knob.setBounds (20, 20, 80, 80);
        label.setBounds (20, 110, 80, 20);
    }
    void paint (juce::Graphics& g) override
    {
        g.fillAll (juce::Colours::darkgrey);
        g.setColour (juce::Colours::green);
        g.fillRect (120, 20, static_cast<int> (level * 200.0f), 12);
    }

private:
    void timerCallback() override
    {
        level = level > 0.9f ? 0.0f : level + 0.05f;
        repaint();
    }

    juce::Slider knob;
    juce::Label label;
    float level = 0.0f;
};

/** Requests the toolkit's X connection sent while the message loop ran for a
    second, calling step every 10 ms. */
unsigned long xRequestsInASecond (const std::function<void()>& step)
{
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();
    if (display == nullptr)
        return 0;
    const unsigned long before = NextRequest (display);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds (1);
    while (std::chrono::steady_clock::now() < end)
    {
        step();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    }
    return NextRequest (display) - before;
}

enum XTrafficCase
{
    kPlainEditor = 0,
    kEditorIdle = 1,
    kEditorPlaying = 2
};

void BM_EditorXRequests (benchmark::State& state)
{
    if (! harness().IsReady())
        state.SkipWithError ("the demo editor did not build");
    const auto which = static_cast<XTrafficCase> (state.range (0));
    EditorSite site;
    PlainEditor plain;
    Steinberg::IPlugView* view = nullptr;
    if (which == kPlainEditor)
    {
        plain.setVisible (true);
        plain.addToDesktop (0, site.host.handle());
    }
    else if ((view = open (site)) == nullptr || ! site.probe.painted)
    {
        state.SkipWithError ("no view, or no frame painted");
        return;
    }
    // What the processor reports while a note plays: its output level and load.
    int tick = 0;
    const auto playing = [&tick]
    {
        const auto value = std::to_string (0.3 + 0.05 * (tick++ % 10));
        harness().Run ("param \"Output Level\" " + value);
        harness().Run ("param CPU " + value);
    };
    xRequestsInASecond ([] {}); // settles the first frames
    unsigned long requests = 0;
    for (auto _ : state)
        requests += xRequestsInASecond (which == kEditorPlaying ? std::function<void()> (playing)
                                                                : std::function<void()> ([] {}));
    state.counters["x_requests_per_s"] =
        benchmark::Counter (static_cast<double> (requests), benchmark::Counter::kAvgIterations);
    if (view != nullptr)
        close (view, site.probe);
    else
        plain.removeFromDesktop();
}
BENCHMARK (BM_EditorXRequests)
    ->ArgName ("plain0_idle1_playing2")
    ->DenseRange (kPlainEditor, kEditorPlaying)
    ->Iterations (3)
    ->Unit (benchmark::kMillisecond);

} // namespace
