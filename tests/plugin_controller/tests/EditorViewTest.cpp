// The editor as the controller hands it to a host: built once from the demo
// description and reused, sized by its root, bound to the parameters through
// the per-parameter controllers, with the slot panels following the instrument
// of each slot. The test's thread is the message thread; a host frame of our
// own records what the view asks of the host.

#include "ControllerTestSupport.h"
#include "RecordingFrame.h"

#include "DeclarativeUI/GLCalls.h"
#include "DeclarativeUI/SignalInfo.h"
#include "GUI/Editor/RuzavBaseView.h"
#include "GUI/Editor/RuzavGuiParamController.h"
#include "GUI/Editor/RuzavUIBuilder.h"
#include "GUI/Editor/RuzavViewComp.h"
#include "widgets/controls/Slider.h"
#include "widgets/graphs/VelocityCurveEditor.h"
#include "Params/ParamInterface.h"
#include "jucequorvellib/src/Preset/InstrumentTable.h"
#include "Preset/PresetManager.h"
#include "PresetManager/PresetLoader.h"
#include "QuorvelProcessor/PlugInHandler.h"
#include "QuorvelProcessor/PlugInsManager.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/ScopedEnvironment.h"
#include "TestSupport/TemporaryFolder.h"
#include "UiSupport/JuceGui.h"

#include <pluginterfaces/gui/iplugview.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace Steinberg;
using namespace Quorvel;
using namespace Quorvel::ControllerTest;
using namespace Quorvel::WrapperLib;

using Call = TestHost::ComponentHandler::Call;
using JuceQuorvelLib::DeclarativeUI::GLCalls;
using JuceQuorvelLib::DeclarativeUI::GLContextCalls;
using JuceQuorvelLib::DeclarativeUI::IGLCalls;
using JuceQuorvelLib::DeclarativeUI::IGLContextCalls;
using JuceQuorvelLib::DeclarativeUI::SmartComponent;
using TestSupport::LogCapture;

namespace
{
/** Answers the root's OpenGL questions as a driver of a given version would. */
class ScriptedDriver : public IGLContextCalls
{
public:
    // Read anew at each question, so a test can change `allowed` in the middle of its run. The
    // version test does so at its end, to see that InitQuorvelContext() then leaves the root
    // without a context.
    bool ContextsAllowed() override { return allowed; }
    const char* VersionText() override { return version; }

    bool allowed = true;
    // Null plays a driver that gives no version text, which is a different case from an empty one.
    // The pointer is not owned, so the text must outlive its use; the tests assign string
    // literals.
    const char* version = nullptr;
};

/** Takes the tree's OpenGL placement calls without a context. */
class NoGLCalls : public IGLCalls
{
public:
    // Doing nothing here lets a test call renderOpenGL() from its own thread with no context
    // current, and still see whether the pass goes on to the children.
    void ClearColour (float, float, float, float) override {}
    void Viewport (int, int, int, int) override {}
};

/** An element that counts the passes of the root's OpenGL rendering that reach it. */
class RenderCounter : public SmartComponent
{
public:
    RenderCounter()
        : SmartComponent ("Render Counter")
    {
        SetUsingOpenGL (true);
    }
    void RenderOpenGLWithinParentContext() override
    {
        // Counted before the base class draws, so the count says that the pass arrived, whatever
        // the base class then does with it.
        ++renders;
        SmartComponent::RenderOpenGLWithinParentContext();
    }
    // Atomic because in an attached window the pass runs on the OpenGL render thread, while the
    // test's thread sets the count back to 0 and polls it.
    std::atomic<int> renders{0};
};

/** A counter in root's top left corner, drawn through the root's context. */
RenderCounter* addRenderCounter (RuzavViewComp& root)
{
    auto* probe = new RenderCounter();
    probe->setBounds (10, 10, 20, 20);
    root.addAndMakeVisible (probe);
    root.AddChildInMap (probe);
    // Comes after the element has been made a child of the root, since the context it is to draw
    // through is the root's.
    probe->InitQuorvelContext();
    return probe;
}

// Each test gets a freshly started plug-in and opens its views itself. Views and host frames are
// locals of the test body, so they are gone before the plugin member's destructor calls stop(),
// unless a test calls stop() earlier to try that very order.
class EditorViewTest : public ::testing::Test
{
protected:
    // A fatal failure here keeps the test body from running against a controller that was not
    // started. No view is opened yet: the first view builds the UI, so a test can still swap the
    // description beforehand.
    void SetUp() override { ASSERT_TRUE (plugin.start()); }

    /** A new view from the controller, owned by the test as a host owns it. */
    IPtr<RuzavBaseView> openView()
    {
        auto* view = plugin.controller->createView (Vst::ViewType::kEditor);
        EXPECT_NE (view, nullptr);
        // The view arrives with one reference that belongs to the caller. The false argument makes
        // IPtr take that reference over instead of adding a second, so setting the pointer to null
        // really closes the view, as the first test relies on.
        return IPtr<RuzavBaseView> (dynamic_cast<RuzavBaseView*> (view), false);
    }

    // Slot 0 means the main UI, another number the panel of that slot. The answer is null when the
    // slot has no panel, when no component has the name, or when it is of another type than T. The
    // pointer is good only as long as the tree it came from: DeleteSlotUI() or a rebuild ends it.
    template <class T>
    T* find (const std::string& name, std::uint32_t slot = 0)
    {
        auto* builder = slot == 0 ? plugin.controller->GetMainUIBuilder() : plugin.controller->GetSlotUIBuilder (slot);
        return builder != nullptr ? dynamic_cast<T*> (builder->GetComponent (name)) : nullptr;
    }

    // Looked up by name on slot 0. The parameter listing test shows Gain with id 0, so a 0 from
    // here is a valid id and no sign of a failed lookup.
    std::uint32_t gainId() const { return plugin.idOf ("Gain"); }

    // Calls the knob's mouse handlers directly, so the whole gesture is over when drag() returns
    // and no message loop is needed. Negative dy is upwards: with -125 the press is at y 20, the
    // two drags at -42.5 and -105, and the release at -105. With 0 it becomes a click in place.
    void drag (JuceQuorvelLib::Slider& knob, int dy)
    {
        auto source = juce::Desktop::getInstance().getMainMouseSource();
        const juce::Point<float> start (20.0f, 20.0f);
        const auto now = juce::Time::getCurrentTime();
        const auto event = [&] (juce::Point<float> at, juce::ModifierKeys mods)
        {
            // All events of one gesture share the press position and the press time, from which a
            // drag distance can be worked out. The last argument says whether the mouse was
            // dragged: it is true only away from the start point, so drag (knob, 0) stays a click
            // to its end.
            return juce::MouseEvent (source, at, mods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &knob, &knob, now, start, now, 1,
                                     at != start);
        };
        const auto left = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
        knob.mouseDown (event (start, left));
        knob.mouseDrag (event (start.translated (0.0f, static_cast<float> (dy) / 2.0f), left));
        knob.mouseDrag (event (start.translated (0.0f, static_cast<float> (dy)), left));
        knob.mouseUp (event (start.translated (0.0f, static_cast<float> (dy)), juce::ModifierKeys()));
    }

    /** Host blocks, the message loop turning between them. */
    void play (int blocks)
    {
        // Blocks and message loop take turns because a slot change or a preset load involves both
        // sides: the processor gets on with it while rendering, the controller while the loop
        // runs.
        for (int i = 0; i < blocks; ++i)
        {
            plugin.render (256);
            plugin.pump.runFor (5);
        }
    }

    /** Loads a preset file into a slot as the browser does; true once the
        load is over and the slot holds the instrument. */
    bool loadIntoSlot (std::uint32_t slot, const std::string& path, JuceQuorvelLib::InstrumentId instrument)
    {
        auto& manager = *plugin.controller->GetPresetManager();
        auto& loader = manager.GetLoader();
        // Only a loader that answers kReady is started. Otherwise nothing is under way and the
        // false comes back at once, without the wait below.
        if (loader.InitPresetToLoad (slot, path, JuceQuorvelLib::kInstrumentToneField) != JuceQuorvelLib::PresetLoader::kReady)
            return false;
        loader.StartLoadingPreset();
        // Both halves are needed. Not loading is also true of a load that ended without bringing
        // the instrument, and the instrument's id alone would not tell that the load is over.
        const auto loaded = [&]
        { return ! manager.IsLoadingPreset() && manager.GetCurrentPreset().GetInstrumentId (slot) == instrument; };
        // Bounded at 300 rounds, about a second and a half of message loop time at 5 ms each, so a
        // load that does not finish fails the test instead of hanging it.
        for (int i = 0; i < 300 && ! loaded(); ++i)
            play (1);
        // Four more rounds let whatever the load left pending be handled. The condition is then
        // asked afresh, so a state that held for a moment and was lost again counts as a failure.
        play (4);
        return loaded();
    }

    /** Before the plug-in starts the toolkit: a bare X server needs the window
        manager's atoms made before the toolkit looks them up. */
    struct GuiFirst
    {
        GuiFirst() { TestSupport::EnsureJuceGui(); }
    } gui;
    // Must stay below `gui`: members are built in the order of their declaration, and LinkedPlugin
    // already sets up its run loop and message pump while being constructed. Destruction runs the
    // other way, so the plug-in stops first.
    LinkedPlugin plugin;
};
} // namespace

TEST_F (EditorViewTest, TheUIIsBuiltOnceAndEveryViewShowsItAtTheRootsSize)
{
    auto first = openView();
    ASSERT_NE (first, nullptr);
    auto* root = plugin.controller->GetViewComp();
    ASSERT_NE (root, nullptr);
    EXPECT_TRUE (first->IsGuiBuilt());
    EXPECT_EQ (root->getWidth(), 760);
    EXPECT_EQ (root->getHeight(), 512);

    ViewRect size;
    ASSERT_EQ (first->getSize (&size), kResultOk);
    EXPECT_EQ (size.left, 0);
    EXPECT_EQ (size.top, 0);
    EXPECT_EQ (size.right, root->getWidth());
    EXPECT_EQ (size.bottom, root->getHeight());
    EXPECT_EQ (first->getSize (nullptr), kResultFalse);
    EXPECT_EQ (first->canResize(), kResultFalse);

    first = nullptr; // the host closes it: the controller forgets it, the UI stays
    EXPECT_EQ (plugin.controller->GetPlugView(), nullptr);
    // Starts after the first view has been closed, so it hears only what the second opening logs.
    // No line with "[XML]" then means that the description was not read again.
    LogCapture log;
    auto second = openView();
    EXPECT_EQ (plugin.controller->GetViewComp(), root) << "the second view reuses the built UI";
    EXPECT_TRUE (log.GetLinesWith ("[XML]").empty());
    // There is one root for all views, so it changes its parent: it now sits in the second view's
    // component.
    EXPECT_EQ (root->getParentComponent(), &second->GetComponent());
}

TEST_F (EditorViewTest, TheHostMayNotChangeTheSizeAndOnlyTheX11WindowTypeIsTaken)
{
    auto view = openView();
    plugin.controller->GetViewComp()->setSize (1000, 600);

    // The proposed corner is kept and only the extent is replaced by the root's 1000 x 600: right
    // becomes 10 + 1000 = 1010 and bottom 20 + 600 = 620, whatever size the host asked for.
    ViewRect proposed (10, 20, 5000, 5000);
    ASSERT_EQ (view->checkSizeConstraint (&proposed), kResultOk);
    EXPECT_EQ (proposed.left, 10);
    EXPECT_EQ (proposed.top, 20);
    EXPECT_EQ (proposed.right, 1010);
    EXPECT_EQ (proposed.bottom, 620);
    EXPECT_EQ (view->checkSizeConstraint (nullptr), kResultFalse);

    ViewRect any (0, 0, 3, 4);
    EXPECT_EQ (view->onSize (&any), kResultOk);
    EXPECT_EQ (plugin.controller->GetViewComp()->getWidth(), 1000) << "onSize leaves the UI alone";

    EXPECT_EQ (view->isPlatformTypeSupported (kPlatformTypeX11EmbedWindowID), kResultTrue);
    // Besides the window types of other platforms the list holds two near misses. "X11" is just
    // the beginning of the accepted name and "" is empty, so a comparison by prefix would show up
    // here.
    for (const auto* type : {kPlatformTypeNSView, kPlatformTypeHIView, kPlatformTypeHWND, "X11", ""})
    {
        SCOPED_TRACE (type);
        EXPECT_EQ (view->isPlatformTypeSupported (type), kResultFalse);
        // A real address, so that the refusal is not owed to a missing window. The reverse pair,
        // the right type with a null window, is tried after the loop.
        int window = 0;
        EXPECT_EQ (view->attached (&window, type), kResultFalse);
    }
    EXPECT_EQ (view->isPlatformTypeSupported (nullptr), kResultFalse);
    EXPECT_EQ (view->attached (nullptr, kPlatformTypeX11EmbedWindowID), kResultFalse);
    EXPECT_EQ (view->removed(), kResultOk) << "removed without attached is harmless";
}

TEST_F (EditorViewTest, AResizeOfTheRootTellsTheHostFrameExactlyOnce)
{
    auto view = openView();
    RecordingFrame frame;
    ASSERT_EQ (view->setFrame (&frame), kResultOk);
    ASSERT_EQ (frame.sizes.size(), 1u) << "setFrame tells the host the size at once";
    // Drops the size that setFrame() reported, so that the count of one below belongs to the
    // root's resize alone.
    frame.sizes.clear();

    plugin.controller->GetViewComp()->setSize (800, 500);
    ASSERT_EQ (frame.sizes.size(), 1u);
    EXPECT_EQ (frame.sizes[0].getWidth(), 800);
    // The host is told the height of the whole window, debug toolbar included, while the view's
    // component keeps the root's 500. With a toolbar of 20 the host would hear 520.
    EXPECT_EQ (frame.sizes[0].getHeight(), 500 + view->GetDebugToolbarHeight());
    EXPECT_EQ (view->GetComponent().getWidth(), 800);
    EXPECT_EQ (view->GetComponent().getHeight(), 500);
    // The frame was declared after the view and is destroyed before it, so the view has to let go
    // of it here or it would keep a pointer to a dead object.
    view->setFrame (nullptr);
}

TEST_F (EditorViewTest, AFailedBuildIsCoveredInRedAndTheRebuildButtonBuildsANewRoot)
{
    ScopedUserInterfaceDescription broken (
        R"(<rootnode><database instruments="Tone Field,Corvasse"/><components x="0" y="0" w="200" h="100">)"
        R"(<label title="a" x="0" y="0" w="10" h="10" rounded-corners="xyz"/></components></rootnode>)");
    auto view = openView();
    ASSERT_FALSE (view->IsGuiBuilt());

    auto& component = view->GetComponent();
    // The point (100, 80) lies within the 200 x 100 root and well clear of the 10 x 10 label. The
    // margin of 40 below leaves room for the background that shines through the translucent layer.
    const auto shot = component.createComponentSnapshot (component.getLocalBounds());
    const auto pixel = shot.getPixelAt (100, 80);
    EXPECT_GT (pixel.getRed(), pixel.getGreen() + 40) << "translucent red over the editor";

    auto* button = component.findChildWithID ({});
    for (auto* child : component.getChildren())
        if (child->getName() == juce::String (RuzavBaseView::kRebuildButtonName))
            button = child;
    ASSERT_NE (button, nullptr);
    EXPECT_TRUE (button->isVisible());

    // The same label without its rounded-corners value, so this text builds. The root is also
    // given another size, 300 x 120, and the width checked at the end proves that the new
    // description was the one read.
    broken.set (R"(<rootnode><database instruments="Tone Field,Corvasse"/>)"
                R"(<components x="0" y="0" w="300" h="120"><label title="a" x="0" y="0" w="10" h="10"/></components></rootnode>)");
    // triggerClick() only posts the click, so nothing happens until the message loop turns. The 30
    // ms that follow deliver it but are shorter than the delay before the rebuild, which the
    // runUntil() then waits out.
    dynamic_cast<juce::Button*> (button)->triggerClick();
    plugin.pump.runFor (30);
    EXPECT_FALSE (view->IsGuiBuilt()) << "not before 100 ms";
    ASSERT_TRUE (plugin.pump.runUntil ([&]
                                       { return view->IsGuiBuilt(); }));
    EXPECT_TRUE (view->IsGuiBuilt());
    // The rebuild puts a new root in place of the failed one, and the view and the controller must
    // both have moved to it. A root pointer taken before the rebuild would be stale.
    EXPECT_EQ (view->GetRootComponent(), plugin.controller->GetViewComp());
    EXPECT_EQ (view->GetComponent().getWidth(), 300);
    EXPECT_FALSE (button->isVisible());
}

TEST_F (EditorViewTest, ADragOnABoundKnobIsOneHostGestureThatReachesTheProcessor)
{
    auto view = openView();
    auto* knob = find<JuceQuorvelLib::Slider> ("Master Gain Knob");
    ASSERT_NE (knob, nullptr);
    // A known start for the sum below: 125 pixels are half the travel, so 0.25 + 0.5 = 0.75. The
    // recorders are cleared afterwards, which leaves only what the drag itself causes.
    plugin.controller->setParamNormalized (gainId(), 0.25);
    plugin.handler.clear();
    plugin.wire.clear();

    drag (*knob, -125); // up half the knob's travel
    const auto calls = plugin.handler.calls();
    // The smallest whole gesture is one beginEdit, one performEdit and one endEdit. More edits in
    // between are allowed, as the number of steps is the knob's own affair.
    ASSERT_GE (calls.size(), 3u);
    EXPECT_EQ (calls.front().kind, Call::Kind::beginEdit);
    EXPECT_EQ (calls.back().kind, Call::Kind::endEdit);
    for (const auto& call : calls)
        EXPECT_EQ (call.id, gainId());
    const auto performs = plugin.handler.callsOf (Call::Kind::performEdit);
    ASSERT_FALSE (performs.empty());
    // Only the last edit is tied to a number. The host, the controller and the knob must then
    // agree on 0.75, each asked separately.
    EXPECT_NEAR (performs.back().value, 0.75, 1e-3);
    EXPECT_NEAR (plugin.controller->getParamNormalized (gainId()), 0.75, 1e-3);
    EXPECT_NEAR (knob->GetValue (0), 0.75f, 1e-3f);

    // The host hands the edits to the processor's next block.
    for (const auto& perform : performs)
        plugin.changes.addChange (perform.id, 0, perform.value);
    plugin.render (256);
    EXPECT_NEAR (plugin.processor->GetVstParameterValue (gainId()), 0.75f, 1e-3f);
}

TEST_F (EditorViewTest, ChangesFromElsewhereShowOnTheKnob)
{
    auto view = openView();
    auto* knob = find<JuceQuorvelLib::Slider> ("Master Gain Knob");
    ASSERT_NE (knob, nullptr);

    plugin.controller->setParamNormalized (gainId(), 0.9);
    plugin.pump.runFor (20);
    EXPECT_NEAR (knob->GetValue (0), 0.9f, 1e-4f) << "a host change";
    // 64 x 0.9 is 57.6, which is cut to 57 before the 1 is added. Rounding to the nearest frame
    // would give 59 instead.
    EXPECT_EQ (knob->GetCurrentFrame(), 58) << "frame int(64 x 0.9) + 1 of the film strip";

    // A hardware controller's position is not stored; a knob without a ghost keeps showing the stored value.
    plugin.controller->GetParamInterface (gainId())->NotifyFakeValue (ParamValue (0.3f), kControllerIdHardwareDisplay);
    // Had the knob taken over the 0.3, it would show frame 20: 64 x 0.3 is 19.2, cut to 19, plus
    // 1.
    EXPECT_EQ (knob->GetCurrentFrame(), 58);
    EXPECT_NEAR (plugin.controller->getParamNormalized (gainId()), 0.9, 1e-4);
}

TEST_F (EditorViewTest, MidiLearnStateReachesTheBoundWidgets)
{
    auto view = openView();
    auto* knob = find<JuceQuorvelLib::Slider> ("Master Gain Knob");
    ASSERT_NE (knob, nullptr);
    auto* midi = knob->GetMidiAssignablePtr (gainId());
    ASSERT_NE (midi, nullptr);
    EXPECT_FALSE (midi->IsAnyAssignModeOn());

    // Learn mode is switched through an internal parameter of the controller and not through the
    // knob. That the knob's MIDI part reports it shows that the binding passes the state on; the 0
    // at the end of the test takes it back the same way.
    plugin.controller->SetParamFromX (kControllerIdPlugIn, BaseController::kMidiAssignId, ParamValue (1.0f));
    EXPECT_TRUE (midi->IsAnyAssignModeOn());

    // A record shorter than its leading id is reported, never read past its end.
    LogCapture log;
    ParamValue shortRecord;
    // Two bytes, where the 32-bit parameter id at the front of such a record alone needs four.
    shortRecord.InitData (2);
    plugin.controller->GetParamInterface (BaseController::kMidiAssignmentChangedId)
        ->NotifyFakeValue (shortRecord, kControllerIdPlugIn);
    EXPECT_FALSE (log.GetLinesWith ("ParamIdMidiAssignmentChanged data value size is wrong").empty());

    plugin.controller->SetParamFromX (kControllerIdPlugIn, BaseController::kMidiAssignId, ParamValue (0.0f));
    EXPECT_FALSE (midi->IsAnyAssignModeOn());
}

TEST_F (EditorViewTest, ASlotsCutoffKnobLearnsNothingAndTheMasterGainKnobLearnsAControllerThatThenMovesIt)
{
    auto view = openView();
    plugin.controller->NotifySlotChanged (1, JuceQuorvelLib::InstrumentId (2));
    plugin.pump.runFor (50);
    // Whether the slot change has already brought a panel is left open here. If the slot has none,
    // the panel is built by its folder name, so the knob lookup below works either way.
    if (plugin.controller->GetGuiInstrumentFolderName (1).empty())
    {
        ASSERT_TRUE (plugin.controller->BuildSlotUI (1, "Corvasse V3"));
    }
    auto* cutoffKnob = find<JuceQuorvelLib::Slider> ("Cutoff Knob", 1);
    auto* gainKnob = find<JuceQuorvelLib::Slider> ("Master Gain Knob");
    ASSERT_NE (cutoffKnob, nullptr);
    ASSERT_NE (gainKnob, nullptr);
    const auto cutoff = plugin.controller->GetSlotParamIdFromName (1, "Cutoff");
    ASSERT_NE (cutoffKnob->GetParameterController (cutoff), nullptr);
    EXPECT_FALSE (cutoffKnob->GetParameterController (cutoff)->IsMidiAssignable());
    ASSERT_NE (gainKnob->GetParameterController (gainId()), nullptr);
    EXPECT_TRUE (gainKnob->GetParameterController (gainId())->IsMidiAssignable());

    // The MIDI controllers reach the plug-in as a run of helper parameters: number n is the
    // parameter firstHelper + n, so 74 is firstHelper + 74. Setting such a parameter is how a VST3
    // host delivers a controller movement.
    const auto firstHelper = plugin.controller->GetInstrumentParamDescProxy().GetFirstMIDICCHelperVstIndex (0);
    const auto move = [&] (int cc, double value)
    {
        // A failed ASSERT in here leaves just the lambda, not the test, which goes on to the next
        // check.
        ASSERT_EQ (plugin.controller->setParamNormalized (firstHelper + static_cast<Vst::ParamID> (cc), value), kResultOk);
        plugin.pump.runPending();
    };
    const auto learn = [&] (bool on)
    {
        plugin.controller->SetParamFromX (kControllerIdPlugIn, BaseController::kMidiAssignId, ParamValue (on ? 1.0f : 0.0f));
        plugin.pump.runPending();
    };

    // The instrument in the slot takes no controller, though its description marks the knob learnable.
    const auto cutoffBefore = plugin.controller->GetFloatValue (cutoff);
    learn (true);
    drag (*cutoffKnob, 0);
    plugin.pump.runPending();
    move (74, 0.25);
    // 0xFFFFFFFF is what a controller without an assignment answers. The first movement would have
    // made the assignment and the second would have moved the value, so both are tried before the
    // cutoff is compared.
    EXPECT_EQ (plugin.controller->GetMidiCCParamId (74, 0), 0xFFFFFFFFu);
    move (74, 0.6);
    EXPECT_FLOAT_EQ (plugin.controller->GetFloatValue (cutoff), cutoffBefore);

    // Learn on, a click on the product's own knob (pressed and released in place), then the controller turned.
    drag (*gainKnob, 0);
    plugin.pump.runPending();
    // Learning works in two steps: the click selects a parameter, and the next controller moved is
    // tied to the one selected. Learn mode is still on from above, and the pending messages have
    // to be handled before the selection is read.
    EXPECT_EQ (plugin.controller->GetLastSelectedParamid(), gainId());
    move (74, 0.25);
    EXPECT_EQ (plugin.controller->GetMidiCCParamId (74, 0), gainId());
    // Switched off before the next movement, so that 0.6 is an ordinary value and not another
    // learning step. The assignment outlasts the mode.
    learn (false);

    move (74, 0.6);
    EXPECT_NEAR (gainKnob->GetValue (0), 0.6f, 1e-4f) << "the knob follows the controller";
    EXPECT_NEAR (plugin.controller->GetFloatValue (gainId()), 0.6f, 1e-4f);
    EXPECT_FLOAT_EQ (plugin.controller->GetFloatValue (cutoff), cutoffBefore);

    // The processor took the assignment too: the same controller in a block moves the gain.
    plugin.changes.addChange (firstHelper + 74, 0, 0.4);
    plugin.render (256);
    // 0.4 differs from the 0.6 that the knob was left at, so it is the change in this block that
    // shows. It went straight to the processor, without passing through the controller.
    EXPECT_NEAR (plugin.processor->GetVstParameterValue (gainId()), 0.4f, 1e-4f);

    // Later instances of this process start without it.
    plugin.controller->SetMIDICCAssigned (gainId(), -1, -1);
    // The controller saves its assignments when it terminates, so the removal has to be handled
    // before the fixture stops the plug-in.
    plugin.pump.runPending();
}

TEST_F (EditorViewTest, GuiControllerIdsStayClearOfTheFixedOrigins)
{
    auto view = openView();
    auto* knob = find<JuceQuorvelLib::Slider> ("Master Gain Knob");
    ASSERT_NE (knob, nullptr);
    auto* controller = dynamic_cast<RuzavGuiParamController*> (knob->GetParameterController (gainId()));
    ASSERT_NE (controller, nullptr);
    // The fixed origins are small numbers, the macro mapping's 7 and 8 among them. A widget
    // compares the origin of a change with its own id to recognise its own edits, so an id shared
    // with a fixed origin could make it ignore changes from there.
    EXPECT_GE (static_cast<std::uint32_t> (controller->GetControllerId()), 10u);

    // The macro mapping's own changes (origins 7 and 8) are news to every widget.
    plugin.controller->SetParamFromX (kControllerIdMacroMapping2, gainId(), ParamValue (0.2f));
    // The value is expected at once, with no turn of the message loop between the change and the
    // check.
    EXPECT_NEAR (knob->GetValue (0), 0.2f, 1e-4f);
}

TEST_F (EditorViewTest, TheSlotPanelFollowsTheSlotsInstrument)
{
    auto view = openView();
    const auto corvasse = JuceQuorvelLib::InstrumentId (2);
    plugin.controller->NotifySlotChanged (1, JuceQuorvelLib::InstrumentId (0));
    plugin.controller->LoadGuiOnSlot (1);
    // The slot was first set to no instrument and its panel brought in line with that. Clearing
    // the log here makes sure that the slot choice found below belongs to the change that follows.
    plugin.wire.clear();

    plugin.controller->NotifySlotChanged (1, corvasse);
    plugin.pump.runFor (50);
    const auto slotChoice = plugin.optionalId (OptionalParamIds::kSlotChoice);
    EXPECT_TRUE (std::any_of (plugin.wire.begin(), plugin.wire.end(), [slotChoice] (const WireValue& w)
                              { return ! w.toController && w.id == slotChoice; }))
        << "the slot choice goes to the processor";

    auto* manager = dynamic_cast<PresetManager*> (plugin.controller->GetPresetManager());
    ASSERT_NE (manager, nullptr);
    if (plugin.controller->GetGuiInstrumentFolderName (1).empty())
    {
        ASSERT_TRUE (plugin.controller->BuildSlotUI (1, "Corvasse V3"));
    }
    auto* cutoff = find<JuceQuorvelLib::Slider> ("Cutoff Knob", 1);
    ASSERT_NE (cutoff, nullptr);
    auto* container = plugin.controller->GetViewComp()->GetChild ("Slot 1 View", true, 0);
    ASSERT_NE (container, nullptr);
    EXPECT_NE (container->GetChild ("Slot 1 View Comp", false, 0), nullptr);

    // The container belongs to the main UI and can still be asked afterwards. The panel and its
    // widgets, such as the cutoff knob found above, go with this call and must not be touched any
    // more.
    plugin.controller->DeleteSlotUI (1);
    EXPECT_EQ (container->GetChild ("Slot 1 View Comp", false, 0), nullptr);
    EXPECT_EQ (plugin.controller->GetSlotUIBuilder (1), nullptr);
}

TEST_F (EditorViewTest, TheParameterListingNamesEveryUsableParameter)
{
    auto view = openView();
    std::ostringstream listing;
    plugin.controller->GetMainUIBuilder()->WriteParametersInfo (listing, false);
    const auto text = listing.str();
    // The spaces are part of the expectation: name and id are padded so that the columns line up,
    // and a change of either width fails here.
    EXPECT_NE (text.find ("Param: Gain                 - Id:0      - Val: "), std::string::npos) << text;
    EXPECT_NE (text.find ("Param: MIDI Channel"), std::string::npos);
    EXPECT_NE (text.find (" ---- All\n"), std::string::npos);
    // This is the id 0x80000000 printed as a signed 32-bit number: the top bit alone is
    // -2147483648.
    EXPECT_NE (text.find ("- Id:-2147483648"), std::string::npos) << "internal ids show as negative";
    EXPECT_EQ (text.find ("MIDI CC helper "), std::string::npos);

    std::ostringstream withHelpers;
    plugin.controller->GetMainUIBuilder()->WriteParametersInfo (withHelpers, true);
    // Asks only that the listing does not get shorter when the helper parameters are let in, so
    // the test does not depend on how many of them there are.
    EXPECT_GE (withHelpers.str().size(), text.size());
}

TEST_F (EditorViewTest, TheParameterListingGoesToTheDesktopFolderOfHome)
{
    auto view = openView();
    TestSupport::TemporaryFolder home;
    // Turns the listing away from the real Desktop of whoever runs the tests. Declared after the
    // temporary folder, so it ends before the folder does.
    const TestSupport::ScopedEnvironment homeVariable ("HOME", home.path());
    auto& builder = *plugin.controller->GetMainUIBuilder();

    builder.LogParametersInfo (false);
    EXPECT_FALSE (std::filesystem::exists (home.file ("Desktop/param.txt"))) << "no Desktop folder, no listing";

    std::filesystem::create_directory (home.file ("Desktop"));
    builder.LogParametersInfo (false);
    std::ifstream file (home.file ("Desktop/param.txt"));
    const std::string written ((std::istreambuf_iterator<char> (file)), std::istreambuf_iterator<char>());
    std::ostringstream expected;
    builder.WriteParametersInfo (expected, false);
    // The listing contains the current values, so the two texts can be compared byte for byte only
    // because nothing changes a parameter between writing the file and writing the expected text.
    EXPECT_EQ (written, expected.str());
    // An rfind() limited to position 0 is a test for the beginning of the text: Gain must be the
    // very first entry, with no heading before it.
    EXPECT_EQ (written.rfind ("Param: Gain                 - Id:0      - Val: ", 0), 0u) << written;
}

TEST_F (EditorViewTest, NksHostsShrinkTheEditorToTheScreen)
{
    EXPECT_EQ (RuzavViewComp::MaxHeightFor (900, 100), 787);
    EXPECT_EQ (RuzavViewComp::NksHeightLimit (787), 708);
    // For 400 the limit comes out higher than the height put in, so a small height is raised to a
    // lower bound and not reduced further, unlike the 787 above, which goes down to 708.
    EXPECT_EQ (RuzavViewComp::NksHeightLimit (400), 500);
}

TEST_F (EditorViewTest, TheViewOutlivesTheControllersTerminate)
{
    auto view = openView();
    RecordingFrame frame;
    view->setFrame (&frame);
    // Ends the controller and the processor while the test still holds the view, as a host may do
    // that closes the plug-in before its editor. The stop() in the destructor later finds nothing
    // left to undo.
    plugin.stop();
    ViewRect size;
    EXPECT_EQ (view->getSize (&size), kResultFalse) << "no root any more";
    // What a late click or a host may still ask of the view reaches nothing of the old tree.
    EXPECT_FALSE (view->HasNKSHost());
    view->OpenAboutBox();
    view->HideParamMidiConfigDialog();
    EXPECT_EQ (view->removed(), kResultOk);
    view->setFrame (nullptr);
    view = nullptr;
}

TEST_F (EditorViewTest, APanelsToolbarPartsMoveIntoTheMainUIAndComeBackWithTheChange)
{
    ScopedUserInterfaceDescription main (
        R"(<rootnode><database instruments="Tone Field,Corvasse"/><components x="0" y="0" w="400" h="300">)"
        R"(<smartcomponent title="Slot 1 Toolbar_Specific" x="0" y="0" w="10" h="20"/>)"
        R"(<smartcomponent title="Slot 1 View" x="0" y="40" w="400" h="200"/></components></rootnode>)");
    // BuildSlotUI() finds a panel by its folder name with "_gui.xml" added, hence this file for
    // "Toolbar Test". It exists for this test alone and is removed at its end.
    const auto panelPath = std::filesystem::path (privateResources()) / "Toolbar Test_gui.xml";
    // The temporary stream closes at the end of this statement, so the file is complete on disk
    // before BuildSlotUI() reads it.
    std::ofstream (panelPath) << R"(<rootnode><components x="0" y="0" w="400" h="200">)"
                                 R"(<smartcomponent title="toolbarfile" x="0" y="0" w="400" h="30">)"
                                 R"(<smartcomponent title="Toolbar_BG" x="0" y="0" w="400" h="30">)"
                                 R"(<smartcomponent title="Toolbar_Specific" x="50" y="5" w="120" h="20"/>)"
                                 R"(</smartcomponent></smartcomponent></components></rootnode>)";
    auto view = openView();
    ASSERT_TRUE (view->IsGuiBuilt());

    ASSERT_TRUE (plugin.controller->BuildSlotUI (1, "Toolbar Test"));
    auto* holder = plugin.controller->GetViewComp()->GetChild ("Slot 1 Toolbar_Specific", true, 0);
    ASSERT_NE (holder, nullptr);
    auto* part = holder->GetChild ("Toolbar_Specific", false, 0);
    ASSERT_NE (part, nullptr) << "the panel's part sits in the main UI's holder";
    // The holder starts 10 wide and takes the width of the part it receives. The part's x of 50
    // was its place in the panel's toolbar and becomes 0 in the holder, while its y of 5 is kept.
    EXPECT_EQ (holder->getWidth(), 120);
    EXPECT_EQ (part->getX(), 0);
    EXPECT_EQ (part->getY(), 5);
    auto* toolbar = plugin.controller->GetSlotUIBuilder (1)->GetComponent ("toolbarfile");
    ASSERT_NE (toolbar, nullptr);
    EXPECT_FALSE (toolbar->isVisible()) << "the panel's own toolbar closes";

    plugin.controller->DeleteSlotUI (1);
    EXPECT_EQ (holder->GetChild ("Toolbar_Specific", false, 0), nullptr) << "the part went back and away with the panel";
    EXPECT_TRUE (plugin.controller->GetGuiInstrumentFolderName (1).empty());
    std::filesystem::remove (panelPath);
}

TEST_F (EditorViewTest, AnInstrumentWhoseDescriptionDoesNotParseLeavesTheSlotEmptyAndStillSendsTheChoice)
{
    // An instrument no test of this process has read yet: descriptions are parsed once per process.
    const auto instrument = JuceQuorvelLib::InstrumentId (3);
    // This is the instrument's own description with its parameters, not the panel, whose name ends
    // in "_gui.xml". The text breaks off in the middle of an attribute, so it is not well-formed
    // XML.
    const auto broken = std::filesystem::path (privateResources()) / (JuceQuorvelLib::GetStandardFolderName (instrument) + ".xml");
    std::ofstream (broken) << "<rootnode><vst><param name=";
    plugin.wire.clear();

    LogCapture log;
    plugin.controller->NotifySlotChanged (1, instrument);
    plugin.pump.runFor (50);
    EXPECT_EQ (log.Count ("has not been parsed correctly"), 1u);
    plugin.controller->NotifySlotChanged (1, instrument);
    plugin.pump.runFor (50);
    // The count adds up, since one capture covers both changes. The second message shows that a
    // failed parse is not remembered as done: choosing the instrument again reads the file again.
    EXPECT_EQ (log.Count ("has not been parsed correctly"), 2u) << "the same instrument may be chosen again";
    std::filesystem::remove (broken);

    EXPECT_EQ (plugin.controller->GetInstrumentParamDescProxy().GetVstParametersSize (1), 0u) << "no parameters";
    const auto slotChoice = plugin.optionalId (OptionalParamIds::kSlotChoice);
    EXPECT_TRUE (std::any_of (plugin.wire.begin(), plugin.wire.end(), [slotChoice] (const WireValue& w)
                              { return ! w.toController && w.id == slotChoice; }))
        << "the preset load that asked for the change can end";
    EXPECT_TRUE (plugin.controller->GetGuiInstrumentFolderName (1).empty());
}

TEST_F (EditorViewTest, AContextBelowOpenGL2OrWithoutAVersionIsDroppedAndTheTreePaintsInSoftware)
{
    auto view = openView();
    auto* root = plugin.controller->GetViewComp();
    auto* knob = find<JuceQuorvelLib::Slider> ("Master Gain Knob");
    ASSERT_NE (knob, nullptr);
    EXPECT_EQ (knob->GetGLContext(), root->GetGLContext()) << "what the tree built copies the root's record";
    ScriptedDriver driver;
    // Declared after the driver it points to, so the override is taken back before the driver is
    // destroyed.
    const GLContextCalls::ScopedOverride installed (driver);

    struct Case
    {
        const char* version;
        bool kept;
        const char* logged;
    };
    // Null and the empty text are both dropped but by different ways: null is reported as such,
    // while "" reads as major version 0. The "10.0" guards against reading a single digit, which
    // would make it 1 and drop the context.
    for (const auto& c : {Case{"1.4", false, "Found OpenGl version : 1"},
                          Case{nullptr, false, "glGetString returned nullptr"},
                          Case{"", false, "Found OpenGl version : 0"},
                          Case{"2.1 Mesa 22.3.6", true, "Found OpenGl version : 2"},
                          Case{"4.5 (Compatibility Profile) Mesa 22.3.6", true, "Found OpenGl version : 4"},
                          Case{"10.0", true, "Found OpenGl version : 10"}})
    {
        SCOPED_TRACE (c.version != nullptr ? c.version : "(null)");
        driver.version = c.version;
        // One capture for each case, so a message from an earlier version cannot satisfy a later
        // check.
        LogCapture log;
        root->InitQuorvelContext();
        ASSERT_NE (root->GetOpenGLContext(), nullptr);
        EXPECT_EQ (root->GetGLContext()->context, root->GetOpenGLContext());
        root->newOpenGLContextCreated(); // as the render thread does once the context is current
        // The verdict on the version reaches the test's thread through the message loop. The wait
        // ends on either outcome, context dropped or context checked, so a wrong verdict fails in
        // the checks below and not by running out of time.
        EXPECT_TRUE (plugin.pump.runUntil ([root]
                                           { return root->GetOpenGLContext() == nullptr || root->IsOpenGLContextChecked(); }));
        EXPECT_EQ (root->GetOpenGLContext() != nullptr, c.kept);
        EXPECT_EQ (root->GetGLContext()->context, root->GetOpenGLContext()) << "the record names the context or none";
        EXPECT_TRUE (log.Contains (c.logged)) << log.GetText();
        // Gives the next case a start without a context. In the dropped cases there is none left,
        // so the call also has to put up with that.
        root->DetachOpenGLContext();
    }

    // A verdict on a context that was replaced before it arrived leaves the new one alone.
    driver.version = "1.4";
    root->InitQuorvelContext();
    root->newOpenGLContextCreated();
    // Replaces the context before the message loop has run, so the verdict on the first one is
    // still waiting. The runFor() below then delivers it, and the new context must survive it.
    root->InitQuorvelContext();
    plugin.pump.runFor (30);
    EXPECT_NE (root->GetOpenGLContext(), nullptr);
    root->DetachOpenGLContext();

    // Where contexts are not allowed (the sanitizer builds) none is made at all.
    driver.allowed = false;
    root->InitQuorvelContext();
    EXPECT_EQ (root->GetOpenGLContext(), nullptr);
    EXPECT_EQ (root->GetGLContext()->context, nullptr);
}

TEST_F (EditorViewTest, InTheHostsWindowTheTreeRendersThroughTheDriversContextUntilRemoved)
{
    if (! GLContextCalls::Get().ContextsAllowed())
        GTEST_SKIP() << "this build makes no OpenGL contexts";
    juce::Component window;
    window.setBounds (0, 0, 800, 480);
    // An undecorated window of our own plays the host's. The native handle that attached() needs
    // comes from its peer, which exists only once the window is on the desktop.
    window.addToDesktop (0);
    window.setVisible (true);
    auto view = openView();
    auto* root = plugin.controller->GetViewComp();
    auto* probe = addRenderCounter (*root);
    RecordingFrame frame;
    view->setFrame (&frame);

    // Twice, because removed() takes the context away with the window: the second round shows that
    // attaching the same view and the same root again brings a new one that is checked and renders
    // like the first.
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE (round);
        LogCapture log;
        ASSERT_EQ (view->attached (window.getPeer()->getNativeHandle(), kPlatformTypeX11EmbedWindowID), kResultOk);
        ASSERT_NE (root->GetOpenGLContext(), nullptr);
        ASSERT_TRUE (plugin.pump.runUntil ([root]
                                           { return root->GetOpenGLContext() == nullptr || root->IsOpenGLContextChecked(); }));
        EXPECT_TRUE (root->IsOpenGLContextChecked()) << log.GetText();
        const auto found = log.GetLinesWith ("Found OpenGl version : ");
        ASSERT_EQ (found.size(), 1u) << log.GetText();
        // Takes the number after the last colon; atoi() skips the blank in front of it. A line
        // ending in ": 4" gives 4.
        const auto major = std::atoi (found[0].substr (found[0].rfind (':') + 1).c_str());
        EXPECT_GE (major, 2) << "the driver's version keeps the context";

        // Set back before the repaint, so that passes already made while the context was being
        // checked do not count.
        probe->renders = 0;
        root->repaint();
        EXPECT_TRUE (plugin.pump.runUntil ([probe]
                                           { return probe->renders > 0; }))
            << "the root's context renders the tree";

        EXPECT_EQ (view->removed(), kResultOk);
        EXPECT_EQ (root->GetOpenGLContext(), nullptr) << "the context goes with the host's window";
        EXPECT_EQ (root->GetGLContext()->context, nullptr);
    }

    // A rebuild while the editor is in the window gives the new tree its own context at once.
    ASSERT_EQ (view->attached (window.getPeer()->getNativeHandle(), kPlatformTypeX11EmbedWindowID), kResultOk);
    // The new tree replaces the old one, so the root and probe pointers from above are not used
    // after this line.
    ASSERT_TRUE (view->RebuildUI());
    auto* rebuilt = plugin.controller->GetViewComp();
    ASSERT_NE (rebuilt, nullptr);
    EXPECT_NE (rebuilt->GetOpenGLContext(), nullptr);
    EXPECT_TRUE (plugin.pump.runUntil ([rebuilt]
                                       { return rebuilt->GetOpenGLContext() == nullptr || rebuilt->IsOpenGLContextChecked(); }));
    EXPECT_TRUE (rebuilt->IsOpenGLContextChecked());
    // The order matters from here on: the view leaves the window, lets go of the frame and is
    // released, and only then is the window taken off the desktop.
    EXPECT_EQ (view->removed(), kResultOk);
    view->setFrame (nullptr);
    view = nullptr;
    window.removeFromDesktop();
}

TEST_F (EditorViewTest, AnInstrumentLoadedIntoSlot1BringsItsEngineItsPanelAndItsToolbarsAndTakesThemAway)
{
    ScopedUserInterfaceDescription main (
        R"(<rootnode><database instruments="Tone Field,Corvasse"/><components x="0" y="0" w="760" h="440">)"
        R"(<smartcomponent title="Slot 1 Toolbar_Specific" x="0" y="0" w="10" h="20"/>)"
        R"(<smartcomponent title="Slot 1 Toolbar_bottom_Specific" x="0" y="410" w="10" h="20"/>)"
        R"(<smartcomponent title="Toolbar_bottom_Instruments_1" x="400" y="410" w="200" h="20"/>)"
        R"(<smartcomponent title="Slot 1 View" x="12" y="40" w="736" h="332"/></components></rootnode>)");
    // The demo instrument's own panel, with the toolbars a panel lends the main UI.
    std::ifstream staged (std::filesystem::path (privateResources()) / "Corvasse V3_gui.xml");
    std::string panelXml ((std::istreambuf_iterator<char> (staged)), std::istreambuf_iterator<char>());
    // The toolbars go in before the last closing tag, inside the existing components element, so
    // the panel keeps its own widgets, such as the cutoff knob looked up later.
    const auto end = panelXml.rfind ("</components>");
    ASSERT_NE (end, std::string::npos);
    panelXml.insert (end, R"(<smartcomponent title="toolbarfile" x="0" y="0" w="736" h="30">)"
                          R"(<smartcomponent title="Toolbar_BG" x="0" y="0" w="736" h="30">)"
                          R"(<smartcomponent title="Toolbar_Specific" x="50" y="5" w="120" h="20"/></smartcomponent>)"
                          R"(</smartcomponent>)"
                          R"(<smartcomponent title="bottomtoolbarfile" x="0" y="300" w="736" h="30">)"
                          R"(<smartcomponent title="Toolbar_bottom_BG" x="0" y="0" w="736" h="30">)"
                          R"(<smartcomponent title="Toolbar_bottom_Specific" x="10" y="4" w="81" h="20"/>)"
                          R"(</smartcomponent></smartcomponent>)"
                          R"(<smartcomponent title="Message Manager" x="200" y="300" w="200" h="20"/>)");
    // The next line renames this file out of the way, so it is closed first; its text is already
    // held in panelXml.
    staged.close();
    ScopedUserInterfaceDescription panel (panelXml, "Corvasse V3_gui.xml");

    auto view = openView();
    ASSERT_TRUE (view->IsGuiBuilt());
    auto& manager = *plugin.controller->GetPresetManager();
    auto* slots = plugin.processor->GetPlugInsManager();
    const auto corvasse = JuceQuorvelLib::InstrumentId (2);
    const auto none = JuceQuorvelLib::InstrumentId (0);
    ASSERT_EQ (manager.GetCurrentPreset().GetInstrumentId (1), none);
    auto* topHolder = plugin.controller->GetViewComp()->GetChild ("Slot 1 Toolbar_Specific", true, 0);
    auto* bottomHolder = plugin.controller->GetViewComp()->GetChild ("Slot 1 Toolbar_bottom_Specific", true, 0);
    auto* messageHolder = plugin.controller->GetViewComp()->GetChild ("Toolbar_bottom_Instruments_1", true, 0);
    ASSERT_TRUE (topHolder != nullptr && bottomHolder != nullptr && messageHolder != nullptr);

    ASSERT_TRUE (loadIntoSlot (1, std::string (TF_PRESETS) + "/Corvasse V3/Factory/Demo/Bright Saw", corvasse));
    // -1 is the answer for a slot without an engine, as the end of this test shows once the slot
    // has been emptied.
    EXPECT_NE (slots->GetProcessorIdFromSlot (1), -1) << "the processor loaded the engine into slot 1";
    auto* handler = slots->GetPlugInHandler (1);
    ASSERT_NE (handler, nullptr);
    EXPECT_TRUE (handler->HasProcessor());
    EXPECT_EQ (handler->GetName(), "RefSynth");

    // The preset manager asks for the slot's panel, as the browser does when slot 1 is chosen for editing.
    manager.SetSlotEdited (1);
    EXPECT_EQ (plugin.controller->GetGuiInstrumentFolderName (1), "Corvasse V3");
    EXPECT_NE (find<JuceQuorvelLib::Slider> ("Cutoff Knob", 1), nullptr) << "the instrument's own panel";
    EXPECT_NE (topHolder->GetChild ("Toolbar_Specific", false, 0), nullptr);
    EXPECT_EQ (topHolder->getWidth(), 120);
    EXPECT_NE (bottomHolder->GetChild ("Toolbar_bottom_Specific", false, 0), nullptr);
    // The bottom part is declared 81 wide, yet its holder is expected at 80, one less, while the
    // 120 of the top part comes through unchanged.
    EXPECT_EQ (bottomHolder->getWidth(), 80);
    // The one child is the panel's "Message Manager", which moves into the main UI as the toolbar
    // parts do.
    EXPECT_EQ (messageHolder->getNumChildComponents(), 1);

    // Back to no instrument, as the preload of a preset without slot 1 asks.
    plugin.controller->NotifySlotChanged (1, none);
    play (2);
    // The instrument has left the slot, but the panel follows when the slot is chosen for editing
    // again. Without this call the checks of the panel and the toolbar parts below would come too
    // early.
    manager.SetSlotEdited (1);
    EXPECT_EQ (slots->GetProcessorIdFromSlot (1), -1) << "the engine left slot 1";
    EXPECT_TRUE (plugin.controller->GetGuiInstrumentFolderName (1).empty());
    EXPECT_EQ (plugin.controller->GetSlotUIBuilder (1), nullptr);
    // The holders belong to the main UI, so the pointers taken before the load are still good;
    // only what the panel had lent them is gone.
    EXPECT_EQ (topHolder->GetChild ("Toolbar_Specific", false, 0), nullptr) << "the toolbar parts went with the panel";
    EXPECT_EQ (bottomHolder->GetChild ("Toolbar_bottom_Specific", false, 0), nullptr);
    EXPECT_EQ (messageHolder->getNumChildComponents(), 0);
}

TEST_F (EditorViewTest, ASlotChangeLoadsTheReferenceEngineIntoThatSlotOfTheProcessor)
{
    // No view is opened in this test: the way from the slot choice to the engine in the processor
    // needs no editor.
    auto* slots = plugin.processor->GetPlugInsManager();
    const auto corvasse = JuceQuorvelLib::InstrumentId (2);
    plugin.controller->NotifySlotChanged (1, JuceQuorvelLib::InstrumentId (0));
    play (2);
    ASSERT_EQ (slots->GetProcessorIdFromSlot (1), -1);

    plugin.controller->NotifySlotChanged (1, corvasse);
    play (2);
    EXPECT_GT (plugin.controller->GetInstrumentParamDescProxy().GetVstParametersSize (1), 0u) << "the slot's parameters";
    EXPECT_NE (plugin.controller->GetSlotParamIdFromName (1, "Cutoff"), 0u);
    EXPECT_NE (slots->GetProcessorIdFromSlot (1), -1);
    auto* handler = slots->GetPlugInHandler (1);
    ASSERT_NE (handler, nullptr);
    EXPECT_EQ (handler->GetName(), "RefSynth");
    EXPECT_TRUE (handler->HasProcessor());

    plugin.controller->NotifySlotChanged (1, JuceQuorvelLib::InstrumentId (0));
    play (2);
    EXPECT_EQ (slots->GetProcessorIdFromSlot (1), -1) << "and leaves it again";
}

TEST_F (EditorViewTest, RemovedTakesTheViewOffTheHostsWindowWhateverBecameOfTheRoot)
{
    juce::Component window;
    window.setBounds (0, 0, 800, 480);
    window.addToDesktop (0);
    window.setVisible (true);
    auto* parent = window.getPeer()->getNativeHandle();
    auto view = openView();

    ASSERT_EQ (view->attached (parent, kPlatformTypeX11EmbedWindowID), kResultOk);
    EXPECT_TRUE (view->GetComponent().isOnDesktop());
    // The view keeps the host's handle from attached() until removed(); null means that it is in
    // no window.
    EXPECT_EQ (view->GetNativeWindow(), parent);
    EXPECT_EQ (view->removed(), kResultOk);
    EXPECT_FALSE (view->GetComponent().isOnDesktop());
    EXPECT_EQ (view->GetNativeWindow(), nullptr);

    // The controller ends while the editor is open: its root goes, the window part stays the view's.
    ASSERT_EQ (view->attached (parent, kPlatformTypeX11EmbedWindowID), kResultOk);
    plugin.stop();
    EXPECT_EQ (view->GetRootComponent(), nullptr);
    EXPECT_EQ (view->removed(), kResultOk);
    EXPECT_FALSE (view->GetComponent().isOnDesktop());
    EXPECT_EQ (view->GetNativeWindow(), nullptr);
    view = nullptr;
    window.removeFromDesktop();
}

TEST_F (EditorViewTest, AFailedBuildPaintsInSoftwareSoThatItsRedLayerShowsInTheWindow)
{
    if (! GLContextCalls::Get().ContextsAllowed())
        GTEST_SKIP() << "this build makes no OpenGL contexts";
    ScopedUserInterfaceDescription description (
        R"(<rootnode><database instruments="Tone Field,Corvasse"/><components x="0" y="0" w="200" h="100">)"
        R"(<label title="a" x="0" y="0" w="10" h="10" rounded-corners="xyz"/></components></rootnode>)");
    juce::Component window;
    window.setBounds (0, 0, 800, 480);
    window.addToDesktop (0);
    window.setVisible (true);
    auto view = openView();
    ASSERT_FALSE (view->IsGuiBuilt());

    ASSERT_EQ (view->attached (window.getPeer()->getNativeHandle(), kPlatformTypeX11EmbedWindowID), kResultOk);
    // Attaching brings a context to a tree that was built, as the later check shows. A failed tree
    // gets none, so that the red layer, which is painted in software, can be seen in the window.
    EXPECT_EQ (plugin.controller->GetViewComp()->GetOpenGLContext(), nullptr);

    description.set (R"(<rootnode><database instruments="Tone Field,Corvasse"/>)"
                     R"(<components x="0" y="0" w="300" h="120"><label title="a" x="0" y="0" w="10" h="10"/></components></rootnode>)");
    // Rebuilt directly and without the button's delay, while the view is still attached. The new
    // tree must therefore get its context from the rebuild itself, as attached() is not called
    // again.
    ASSERT_TRUE (view->RebuildUI());
    EXPECT_NE (plugin.controller->GetViewComp()->GetOpenGLContext(), nullptr) << "a tree that built paints through OpenGL";
    EXPECT_EQ (view->removed(), kResultOk);
    view = nullptr;
    window.removeFromDesktop();
}

TEST_F (EditorViewTest, TheSlotSetOpenGLRenderingStopsAndResumesTheTreesOpenGLDrawing)
{
    auto view = openView();
    auto* root = plugin.controller->GetViewComp();
    auto* probe = addRenderCounter (*root);
    // Shown, but with no context: the test calls the renderer as the render thread would.
    view->GetComponent().addToDesktop (0);
    view->GetComponent().setVisible (true);
    NoGLCalls gl;
    // Takes the place of the real OpenGL calls until the end of the test. Declared after `gl`, so
    // it is taken back before that object goes.
    const GLCalls::ScopedOverride installed (gl);
    JuceQuorvelLib::DeclarativeUI::SignalInfo slot;
    ASSERT_TRUE (root->GetSlot ("SetOpenGLRendering", slot));
    // The slot's value is type-erased, and the cast needs exactly this function type: any other
    // signature makes boost::any_cast throw.
    const auto setOpenGLRendering = boost::any_cast<std::function<void (int)>> (slot.value);

    EXPECT_TRUE (root->IsRenderingChildrenWithOpenGL()) << "on before any call";
    // The argument works the other way round than the slot's name suggests: 0 draws and other
    // numbers stop the drawing. The 7 shows that it is not just compared with 1, and the 0 after
    // each shows that drawing resumes.
    for (const auto& [argument, drawn] : std::vector<std::pair<int, bool>>{{1, false}, {0, true}, {7, false}, {0, true}})
    {
        SCOPED_TRACE (argument);
        setOpenGLRendering (argument);
        probe->renders = 0;
        root->renderOpenGL();
        EXPECT_EQ (probe->renders > 0, drawn);
    }
    view->GetComponent().removeFromDesktop();
}

TEST_F (EditorViewTest, TheDemoPanelsVelocityEditorWritesTheSynthesisersVelocityResponse)
{
    ScopedUserInterfaceDescription main (
        R"(<rootnode><database instruments="Tone Field,Corvasse"/><components x="0" y="0" w="760" h="440">)"
        R"(<smartcomponent title="Slot 1 View" x="12" y="40" w="736" h="332"/></components></rootnode>)");
    LogCapture log;
    auto view = openView();
    ASSERT_TRUE (view->IsGuiBuilt());
    ASSERT_TRUE (loadIntoSlot (1, std::string (TF_PRESETS) + "/Corvasse V3/Factory/Demo/Bright Saw",
                               JuceQuorvelLib::InstrumentId (2)));
    // The preset load brings the engine, but the panel is built when the slot is chosen for
    // editing, so this comes before the lookup of the velocity editor.
    plugin.controller->GetPresetManager()->SetSlotEdited (1);

    auto* editor = find<JuceQuorvelLib::VelocityCurveEditor> ("Velocity Browser Editor", 1);
    ASSERT_NE (editor, nullptr) << log.GetText();
    // The editor's parameters lie in one row: indices 0 to 127 for the notes, 128 for the number
    // of points, then x and y of each point in turn from 129 on, which makes 129 to 144 for eight
    // points.
    EXPECT_EQ (editor->GetMaxPoints(), 8) << "eight pairs after the 128 note parameters and the count";
    EXPECT_EQ (editor->GetPointCount(), 2u) << "the default response: a straight line";

    // The middle gives 0.5 on both axes, whether y is counted from the top or from the bottom. The
    // press alone, without a release, is enough to add the point.
    const juce::Point<float> middle (editor->getWidth() * 0.5f, editor->getHeight() * 0.5f);
    const auto now = juce::Time::getCurrentTime();
    editor->mouseDown (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), middle,
                                         juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), 1.0f, 0.0f, 0.0f,
                                         0.0f, 0.0f, editor, editor, now, middle, now, 1, false));
    EXPECT_EQ (editor->GetPointCount(), 3u);
    const auto count = editor->GetParamIdFromIdx (128);
    EXPECT_EQ (editor->GetParameterController (count)->GetDiscreteValue(), 3) << "the count reached the parameter";
    // Point i, counted from 0, has its x at 129 + 2i and its y at 130 + 2i. The new point falls
    // between the two ends of the line and becomes number 1, so its y is at 132, which is 129 + 3.
    const auto middleY = editor->GetParamIdFromIdx (129 + 3);
    EXPECT_NEAR (editor->GetParameterController (middleY)->GetValue(), 0.5f, 0.05f);
}
