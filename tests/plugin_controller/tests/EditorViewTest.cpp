// The editor as the controller hands it to a host: built once from the demo
// description and reused, sized by its root, bound to the parameters through
// the per-parameter controllers, with the slot panels following the instrument
// of each slot. The test's thread is the message thread; a host frame of our
// own records what the view asks of the host.

#include "ControllerTestSupport.h"

#include "GUI/Editor/RuzavBaseView.h"
#include "GUI/Editor/RuzavGuiParamController.h"
#include "GUI/Editor/RuzavUIBuilder.h"
#include "GUI/Editor/RuzavViewComp.h"
#include "GUI/Editor/SimpleKnob.h"
#include "widgets/Slider.h"
#include "Params/ParamInterface.h"
#include "jucequorvellib/src/Preset/InstrumentTable.h"
#include "Preset/PresetManager.h"
#include "TestSupport/LogCapture.h"

#include <pluginterfaces/gui/iplugview.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace Steinberg;
using namespace Quorvel;
using namespace Quorvel::ControllerTest;
using namespace Quorvel::WrapperLib;

using Call = TestHost::ComponentHandler::Call;
using JuceQuorvelLib::DeclarativeUI::SmartComponent;
using TestSupport::LogCapture;

namespace
{
/** A host's frame that writes down every size the view asks for. */
class RecordingFrame : public IPlugFrame
{
public:
    tresult PLUGIN_API resizeView (IPlugView*, ViewRect* size) override
    {
        sizes.push_back (*size);
        return kResultOk;
    }
    tresult PLUGIN_API queryInterface (const TUID, void** obj) override
    {
        *obj = nullptr;
        return kNoInterface;
    }
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }

    std::vector<ViewRect> sizes;
};

class EditorViewTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE (plugin.start()); }

    /** A new view from the controller, owned by the test as a host owns it. */
    IPtr<RuzavBaseView> openView()
    {
        auto* view = plugin.controller->createView (Vst::ViewType::kEditor);
        EXPECT_NE (view, nullptr);
        return IPtr<RuzavBaseView> (dynamic_cast<RuzavBaseView*> (view), false);
    }

    template <class T>
    T* find (const std::string& name, std::uint32_t slot = 0)
    {
        auto* builder = slot == 0 ? plugin.controller->GetMainUIBuilder() : plugin.controller->GetSlotUIBuilder (slot);
        return builder != nullptr ? dynamic_cast<T*> (builder->GetComponent (name)) : nullptr;
    }

    std::uint32_t gainId() const { return plugin.idOf ("Gain"); }

    void drag (SimpleKnob& knob, int dy)
    {
        auto source = juce::Desktop::getInstance().getMainMouseSource();
        const juce::Point<float> start (20.0f, 20.0f);
        const auto now = juce::Time::getCurrentTime();
        const auto event = [&] (juce::Point<float> at, juce::ModifierKeys mods)
        {
            return juce::MouseEvent (source, at, mods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &knob, &knob, now, start, now, 1,
                                     at != start);
        };
        const auto left = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
        knob.mouseDown (event (start, left));
        knob.mouseDrag (event (start.translated (0.0f, static_cast<float> (dy) / 2.0f), left));
        knob.mouseDrag (event (start.translated (0.0f, static_cast<float> (dy)), left));
        knob.mouseUp (event (start.translated (0.0f, static_cast<float> (dy)), juce::ModifierKeys()));
    }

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
    EXPECT_EQ (root->getHeight(), 440);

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
    LogCapture log;
    auto second = openView();
    EXPECT_EQ (plugin.controller->GetViewComp(), root) << "the second view reuses the built UI";
    EXPECT_TRUE (log.GetLinesWith ("[XML]").empty());
    EXPECT_EQ (root->getParentComponent(), &second->GetComponent());
}

TEST_F (EditorViewTest, TheHostMayNotChangeTheSizeAndOnlyTheX11WindowTypeIsTaken)
{
    auto view = openView();
    plugin.controller->GetViewComp()->setSize (1000, 600);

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
    for (const auto* type : {kPlatformTypeNSView, kPlatformTypeHIView, kPlatformTypeHWND, "X11", ""})
    {
        SCOPED_TRACE (type);
        EXPECT_EQ (view->isPlatformTypeSupported (type), kResultFalse);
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
    frame.sizes.clear();

    plugin.controller->GetViewComp()->setSize (800, 500);
    ASSERT_EQ (frame.sizes.size(), 1u);
    EXPECT_EQ (frame.sizes[0].getWidth(), 800);
    EXPECT_EQ (frame.sizes[0].getHeight(), 500 + view->GetDebugToolbarHeight());
    EXPECT_EQ (view->GetComponent().getWidth(), 800);
    EXPECT_EQ (view->GetComponent().getHeight(), 500);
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
    const auto shot = component.createComponentSnapshot (component.getLocalBounds());
    const auto pixel = shot.getPixelAt (100, 80);
    EXPECT_GT (pixel.getRed(), pixel.getGreen() + 40) << "translucent red over the editor";

    auto* button = component.findChildWithID ({});
    for (auto* child : component.getChildren())
        if (child->getName() == juce::String (RuzavBaseView::kRebuildButtonName))
            button = child;
    ASSERT_NE (button, nullptr);
    EXPECT_TRUE (button->isVisible());

    broken.set (R"(<rootnode><database instruments="Tone Field,Corvasse"/>)"
                R"(<components x="0" y="0" w="300" h="120"><label title="a" x="0" y="0" w="10" h="10"/></components></rootnode>)");
    dynamic_cast<juce::Button*> (button)->triggerClick();
    plugin.pump.runFor (30);
    EXPECT_FALSE (view->IsGuiBuilt()) << "not before 100 ms";
    ASSERT_TRUE (plugin.pump.runUntil ([&]
                                       { return view->IsGuiBuilt(); }));
    EXPECT_TRUE (view->IsGuiBuilt());
    EXPECT_EQ (view->GetRootComponent(), plugin.controller->GetViewComp());
    EXPECT_EQ (view->GetComponent().getWidth(), 300);
    EXPECT_FALSE (button->isVisible());
}

TEST_F (EditorViewTest, ADragOnABoundKnobIsOneHostGestureThatReachesTheProcessor)
{
    auto view = openView();
    auto* knob = find<SimpleKnob> ("Master Gain Knob");
    ASSERT_NE (knob, nullptr);
    plugin.controller->setParamNormalized (gainId(), 0.25);
    plugin.handler.clear();
    plugin.wire.clear();

    drag (*knob, -100); // up half the knob's travel
    const auto calls = plugin.handler.calls();
    ASSERT_GE (calls.size(), 3u);
    EXPECT_EQ (calls.front().kind, Call::Kind::beginEdit);
    EXPECT_EQ (calls.back().kind, Call::Kind::endEdit);
    for (const auto& call : calls)
        EXPECT_EQ (call.id, gainId());
    const auto performs = plugin.handler.callsOf (Call::Kind::performEdit);
    ASSERT_FALSE (performs.empty());
    EXPECT_NEAR (performs.back().value, 0.75, 1e-3);
    EXPECT_NEAR (plugin.controller->getParamNormalized (gainId()), 0.75, 1e-3);
    EXPECT_NEAR (knob->GetShownValue(), 0.75f, 1e-3f);
}

TEST_F (EditorViewTest, ChangesFromElsewhereShowOnTheKnob)
{
    auto view = openView();
    auto* knob = find<SimpleKnob> ("Master Gain Knob");
    ASSERT_NE (knob, nullptr);

    plugin.controller->setParamNormalized (gainId(), 0.9);
    plugin.pump.runFor (20);
    EXPECT_NEAR (knob->GetShownValue(), 0.9f, 1e-4f) << "a host change";

    // A hardware controller's position that is shown but not stored.
    plugin.controller->GetParamInterface (gainId())->NotifyFakeValue (ParamValue (0.3f), kControllerIdHardwareDisplay);
    EXPECT_NEAR (knob->GetShownValue(), 0.3f, 1e-4f);
    EXPECT_NEAR (plugin.controller->getParamNormalized (gainId()), 0.9, 1e-4);
}

TEST_F (EditorViewTest, MidiLearnStateReachesTheBoundWidgets)
{
    auto view = openView();
    auto* knob = find<SimpleKnob> ("Master Gain Knob");
    ASSERT_NE (knob, nullptr);
    auto* midi = knob->GetMidiAssignablePtr (gainId());
    ASSERT_NE (midi, nullptr);
    EXPECT_FALSE (midi->IsAnyAssignModeOn());

    plugin.controller->SetParamFromX (kControllerIdPlugIn, BaseController::kMidiAssignId, ParamValue (1.0f));
    EXPECT_TRUE (midi->IsAnyAssignModeOn());

    // A record shorter than its leading id is reported, never read past its end.
    LogCapture log;
    ParamValue shortRecord;
    shortRecord.InitData (2);
    plugin.controller->GetParamInterface (BaseController::kMidiAssignmentChangedId)
        ->NotifyFakeValue (shortRecord, kControllerIdPlugIn);
    EXPECT_FALSE (log.GetLinesWith ("ParamIdMidiAssignmentChanged data value size is wrong").empty());

    plugin.controller->SetParamFromX (kControllerIdPlugIn, BaseController::kMidiAssignId, ParamValue (0.0f));
    EXPECT_FALSE (midi->IsAnyAssignModeOn());
}

TEST_F (EditorViewTest, GuiControllerIdsStayClearOfTheFixedOrigins)
{
    auto view = openView();
    auto* knob = find<SimpleKnob> ("Master Gain Knob");
    ASSERT_NE (knob, nullptr);
    auto* controller = dynamic_cast<RuzavGuiParamController*> (knob->GetParameterController (gainId()));
    ASSERT_NE (controller, nullptr);
    EXPECT_GE (static_cast<std::uint32_t> (controller->GetControllerId()), 10u);

    // The macro mapping's own changes (origins 7 and 8) are news to every widget.
    plugin.controller->SetParamFromX (kControllerIdMacroMapping2, gainId(), ParamValue (0.2f));
    EXPECT_NEAR (knob->GetShownValue(), 0.2f, 1e-4f);
}

TEST_F (EditorViewTest, TheSlotPanelFollowsTheSlotsInstrument)
{
    auto view = openView();
    const auto corvasse = JuceQuorvelLib::InstrumentId (2);
    plugin.controller->NotifySlotChanged (1, JuceQuorvelLib::InstrumentId (0));
    plugin.controller->LoadGuiOnSlot (1);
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
    EXPECT_NE (text.find ("Param: Gain                 - Id:0      - Val: "), std::string::npos) << text;
    EXPECT_NE (text.find ("Param: MIDI Channel"), std::string::npos);
    EXPECT_NE (text.find (" ---- All\n"), std::string::npos);
    EXPECT_NE (text.find ("- Id:-2147483648"), std::string::npos) << "internal ids show as negative";
    EXPECT_EQ (text.find ("MIDI CC helper "), std::string::npos);

    std::ostringstream withHelpers;
    plugin.controller->GetMainUIBuilder()->WriteParametersInfo (withHelpers, true);
    EXPECT_GE (withHelpers.str().size(), text.size());
}

TEST_F (EditorViewTest, NksHostsShrinkTheEditorToTheScreen)
{
    EXPECT_EQ (RuzavViewComp::MaxHeightFor (900, 100), 787);
    EXPECT_EQ (RuzavViewComp::NksHeightLimit (787), 708);
    EXPECT_EQ (RuzavViewComp::NksHeightLimit (400), 500);
}

TEST_F (EditorViewTest, TheViewOutlivesTheControllersTerminate)
{
    auto view = openView();
    RecordingFrame frame;
    view->setFrame (&frame);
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
    const auto panelPath = std::filesystem::path (privateResources()) / "Toolbar Test_gui.xml";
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
    const auto broken = std::filesystem::path (privateResources()) / (JuceQuorvelLib::GetStandardFolderName (instrument) + ".xml");
    std::ofstream (broken) << "<rootnode><vst><param name=";
    plugin.wire.clear();

    LogCapture log;
    plugin.controller->NotifySlotChanged (1, instrument);
    plugin.pump.runFor (50);
    std::filesystem::remove (broken);

    EXPECT_FALSE (log.GetLinesWith ("has not been parsed correctly").empty());
    EXPECT_EQ (plugin.controller->GetInstrumentParamDescProxy().GetVstParametersSize (1), 0u) << "no parameters";
    const auto slotChoice = plugin.optionalId (OptionalParamIds::kSlotChoice);
    EXPECT_TRUE (std::any_of (plugin.wire.begin(), plugin.wire.end(), [slotChoice] (const WireValue& w)
                              { return ! w.toController && w.id == slotChoice; }))
        << "the preset load that asked for the change can end";
    EXPECT_TRUE (plugin.controller->GetGuiInstrumentFolderName (1).empty());
}
