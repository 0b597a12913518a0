// The additive instrument in the player's slot 1, as the factory multi
// "Vocal Choir" brings it: its panel with the seven additive elements over
// the slot's parameters, the key range editing the partial's keys, the ruler
// showing sounding keys and where ranges meet, the waveform's grow animation,
// and the synthesiser's standard panel once slot 1 changes instrument.

#include "ControllerTestSupport.h"

#include "GUI/Editor/RuzavBaseView.h"
#include "GUI/Editor/RuzavUIBuilder.h"
#include "GUI/Editor/RuzavViewComp.h"
#include "GUI/ParamSelector.h"
#include "Preset/PresetManager.h"
#include "PresetManager/PresetLoader.h"
#include "QuorvelProcessor/PlugInHandler.h"
#include "QuorvelProcessor/PlugInsManager.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/ThrowsWith.h"
#include "UiSupport/ImageCompare.h"
#include "UiSupport/JuceGui.h"
#include "UiSupport/MouseEvents.h"
#include "jucequorvellib/src/Preset/InstrumentTable.h"
#include "widgets/sibling/AdditiveWaveformDisplay.h"
#include "widgets/sibling/KeyboardRangeSelector.h"
#include "widgets/sibling/KeyboardRuler.h"
#include "widgets/sibling/PartialSelector.h"
#include "widgets/controls/Slider.h"
#include "widgets/sibling/ThreeDWaveDisplay.h"
#include "widgets/sibling/TimeSliceLine.h"
#include "widgets/sibling/TimeSliceSelector.h"

#include <pluginterfaces/gui/iplugview.h>

using namespace Steinberg;
using namespace Quorvel;
using namespace Quorvel::ControllerTest;
using namespace Quorvel::WrapperLib;

using Call = TestHost::ComponentHandler::Call;
using JuceQuorvelLib::DeclarativeUI::SmartComponent;
using TestSupport::LogCapture;

namespace
{
const std::string kVocalChoir = "Tone Field 2/Factory/Demo/Vocal Choir";
const std::string kBrightSaw = "Corvasse V3/Factory/Demo/Bright Saw";

std::string presetPath (const std::string& relative)
{
    return std::string (TF_PRESETS) + "/" + relative;
}

class SiblingPanelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (plugin.start());
        auto* view = plugin.controller->createView (Vst::ViewType::kEditor);
        ASSERT_NE (view, nullptr);
        mView = IPtr<RuzavBaseView> (dynamic_cast<RuzavBaseView*> (view), false);
        ASSERT_TRUE (mView->IsGuiBuilt());
    }

    /** Host blocks that pass the controller's edits on to the processor, as hosts do. */
    void play (int blocks)
    {
        for (int i = 0; i < blocks; ++i)
        {
            for (const auto& call : plugin.handler.callsOf (Call::Kind::performEdit))
                plugin.changes.addChange (call.id, 0, call.value);
            plugin.handler.clear();
            plugin.render (256);
            plugin.pump.runFor (5);
        }
    }

    /** Loads a preset file into slot (0: the whole player) as the browser does; true once it is current. */
    bool load (std::uint32_t slot, const std::string& relative, JuceQuorvelLib::InstrumentId instrument)
    {
        auto& manager = *plugin.controller->GetPresetManager();
        auto& loader = manager.GetLoader();
        JuceQuorvelLib::PresetData wanted;
        if (! JuceQuorvelLib::PresetData::ReadPresetFile (presetPath (relative), wanted, true))
            return false;
        if (loader.InitPresetToLoad (slot, presetPath (relative), JuceQuorvelLib::kInstrumentToneField)
            != JuceQuorvelLib::PresetLoader::kReady)
            return false;
        loader.StartLoadingPreset();
        const auto loaded = [&]
        { return ! manager.IsLoadingPreset() && manager.GetCurrentPreset().GetInstrumentId (1) == instrument; };
        for (int i = 0; i < 300 && ! loaded(); ++i)
            play (1);
        play (8);
        return loaded();
    }

    /** The multi loaded as the browser loads it: the load itself brings slot 1's panel up. */
    bool showChoir()
    {
        if (! load (0, kVocalChoir, JuceQuorvelLib::kInstrumentHarmonelle))
            return false;
        play (2);
        return plugin.controller->GetSlotUIBuilder (1) != nullptr;
    }

    template <class T>
    T* find (const std::string& name)
    {
        auto* builder = plugin.controller->GetSlotUIBuilder (1);
        return builder != nullptr ? dynamic_cast<T*> (builder->GetComponent (name)) : nullptr;
    }

    std::uint32_t slotOne (const std::string& name) const { return plugin.controller->GetSlotParamIdFromName (1, name); }

    /** A change of one of slot 1's parameters from outside the panel. */
    void hostSets (const std::string& name, float value)
    {
        ASSERT_TRUE (plugin.controller->SetParamFromX (kControllerIdHost, slotOne (name), ParamValue (value))) << name;
    }

    /** A key of one of slot 1's key parameters, as the controller holds it. */
    int keyOf (const std::string& name) const
    {
        return static_cast<int> (std::lround (plugin.controller->GetFloatValue (slotOne (name)) * 127.0f));
    }

    struct GuiFirst
    {
        GuiFirst() { TestSupport::EnsureJuceGui(); }
    } gui;
    LogCapture log;
    LinkedPlugin plugin;
    IPtr<RuzavBaseView> mView;
};

/** Compares image with references/<name>.png beside these tests (TF_UPDATE_REFERENCES=1 rewrites it). */
void expectLooksLike (const juce::Image& image, const std::string& name)
{
    const auto result = TestSupport::ImageCompare::CompareWithFile (
        image, std::string (TF_TEST_SOURCE_DIR) + "/references/" + name + ".png",
        std::string (TF_TEST_BINARY_DIR) + "/rendered/" + name + ".png");
    EXPECT_TRUE (result.matches) << name << ": " << result.message;
}
} // namespace

TEST_F (SiblingPanelTest, TheMultiShowsTheAdditivePanelAndTheSynthesiserBringsBackTheStandardOneBesideThePlayersMacro)
{
    ASSERT_TRUE (showChoir()) << log.GetText();
    EXPECT_EQ (plugin.controller->GetGuiInstrumentFolderName (1), "Harmonelle V");
    auto* handler = plugin.processor->GetPlugInsManager()->GetPlugInHandler (1);
    ASSERT_NE (handler, nullptr);
    EXPECT_EQ (handler->GetName(), "RefHarmonelle");

    auto* spectrum = find<Harmonelle::ThreeDWaveDisplay> ("Spectrum View");
    ASSERT_NE (spectrum, nullptr);
    EXPECT_EQ (spectrum->GetGLContext(), plugin.controller->GetViewComp()->GetGLContext())
        << "a panel built after the editor draws through the editor's context";
    EXPECT_EQ (spectrum->GetLastFrame(), 4) << "partial 1's blocks of slices 0 to 4 hold spectra, slice 5's none";
    EXPECT_NE (find<Harmonelle::AdditiveWaveformDisplay> ("Wave View"), nullptr);
    EXPECT_NE (find<Harmonelle::PartialSelector> ("Partials"), nullptr);
    EXPECT_NE (find<Harmonelle::KeyboardRangeSelector> ("Key Range"), nullptr);
    EXPECT_NE (find<Harmonelle::KeyboardRuler> ("Key Ruler"), nullptr);
    EXPECT_NE (find<Harmonelle::TimeSliceSelector> ("Slice Index"), nullptr);
    auto* line = find<Harmonelle::TimeSliceLine> ("Slice Line");
    ASSERT_NE (line, nullptr);
    EXPECT_EQ (line->GetPointCount(), 4) << "the preset's four slices";
    EXPECT_TRUE (log.GetLinesWith ("Node not existing").empty()) << log.GetText();

    // The synthesiser from its own preset into slot 1: its standard panel. The player's macro
    // is the player's own control, beside the panel, and its target works on the synthesiser.
    ASSERT_TRUE (load (1, kBrightSaw, JuceQuorvelLib::kInstrumentCorvasse));
    play (2);
    EXPECT_EQ (plugin.controller->GetGuiInstrumentFolderName (1), "Corvasse V3");
    EXPECT_EQ (find<Harmonelle::TimeSliceLine> ("Slice Line"), nullptr);
    EXPECT_NE (find<JuceQuorvelLib::Slider> ("Cutoff Knob"), nullptr);
    EXPECT_EQ (find<ParamSelector> ("Macro 1 Target"), nullptr) << "a slot's panel shows its slot's parameters only";
    auto* player = plugin.controller->GetSlotUIBuilder (0);
    ASSERT_NE (player, nullptr);
    EXPECT_NE (dynamic_cast<JuceQuorvelLib::Slider*> (player->GetComponent ("Macro 1 Knob")), nullptr);
    auto* target = dynamic_cast<ParamSelector*> (player->GetComponent ("Macro 1 Target"));
    ASSERT_NE (target, nullptr);
    const auto macro = plugin.idOf ("Macro 1");
    std::vector<std::uint32_t> driven;
    plugin.controller->GetParamMappingMgr()->GetAllMappedParameter (macro, driven);
    ASSERT_FALSE (driven.empty());
    EXPECT_EQ (target->GetText(), plugin.controller->GetDescriptor (driven.front()).DisplayName())
        << "the selector shows what the macro drives";
    target->Reset();
    EXPECT_EQ (target->GetText(), ParamSelector::sNoMapping);
    std::vector<std::uint32_t> after;
    plugin.controller->GetParamMappingMgr()->GetAllMappedParameter (macro, after);
    EXPECT_EQ (after.size() + 1, driven.size()) << "its mapping went";
    EXPECT_TRUE (log.GetLinesWith ("Node not existing").empty()) << log.GetText();
}

TEST_F (SiblingPanelTest, ASlotPanelNamesTheParametersOfItsSlotAloneAndAStrictBuildRefusesAnyOther)
{
    ASSERT_TRUE (load (1, kBrightSaw, JuceQuorvelLib::kInstrumentCorvasse));
    play (2);
    auto* builder = plugin.controller->GetSlotUIBuilder (1);
    ASSERT_NE (builder, nullptr);
    struct SCase
    {
        const char* name;
        bool internal;
        const char* refusal; // empty: found in slot 1
    };
    // "Macro 1" and "Gain" are the player's (slot 0); "-1" is a name like any other.
    const SCase cases[] = {
        {"Cutoff", false, ""},
        {"MIDI Assign", true, ""},
        {"Macro 1", false, "Vst Parameter (name:Macro 1,idx:4294967295) not defined for component Knob"},
        {"Gain", true, "Internal Parameter (name:Gain,idx:4294967295) not defined for component Knob"},
        {"-1", false, "Vst Parameter (name:-1,idx:4294967295) not defined for component Knob"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        bool internal = c.internal;
        if (*c.refusal == '\0')
        {
            EXPECT_EQ (builder->ConvertParamStringToId ("Knob", c.name, internal), slotOne (c.name));
            EXPECT_EQ (internal, c.internal) << "the flag follows the id found";
            continue;
        }
        EXPECT_TRUE (TestSupport::ThrowsCExceptionWith ([&]
                                                        { builder->ConvertParamStringToId ("Knob", c.name, internal); },
                                                        c.refusal));
        // A lenient build hands the caller the unset id to decide on.
        builder->SetStrictParamIds (false);
        EXPECT_EQ (builder->ConvertParamStringToId ("Knob", c.name, internal), 0xFFFFFFFFu);
        builder->SetStrictParamIds (true);
    }
}

TEST_F (SiblingPanelTest, DraggingTheBottomLeftCornerCarriesTheTopLeftAndPushesTheTopRight)
{
    ASSERT_TRUE (showChoir()) << log.GetText();
    const char* corners[] = {"Range Outer Low1", "Range Inner Low1", "Range Inner High1", "Range Outer High1"};
    const int keys[] = {10, 30, 35, 127};
    for (int i = 0; i < 4; ++i)
        hostSets (corners[i], static_cast<float> (keys[i]) / 127.0f);
    auto* range = find<Harmonelle::KeyboardRangeSelector> ("Key Range");
    ASSERT_NE (range, nullptr);
    for (int i = 0; i < 4; ++i)
        ASSERT_EQ (range->KeyOf (i), keys[i]) << corners[i];

    // Ten keys to the right, each key a 128th of the width.
    auto& handle = range->GetHandle (0);
    const auto start = handle.getLocalBounds().getCentre().toFloat();
    const float tenKeys = 10.0f * static_cast<float> (range->getWidth()) / 128.0f;
    TestSupport::DragThrough (handle, start, {start.translated (tenKeys / 2.0f, 0.0f), start.translated (tenKeys, 0.0f)});
    play (2);

    EXPECT_EQ (keyOf (corners[0]), 20);
    EXPECT_EQ (keyOf (corners[1]), 40) << "the top left moved as far as the bottom left";
    EXPECT_EQ (keyOf (corners[2]), 40) << "pushed ahead by the top left";
    EXPECT_EQ (keyOf (corners[3]), 127);
    EXPECT_EQ (range->KeyOf (2), 40);
    // The gesture went to the host as edits of the parameters, and on to the engine.
    auto* handler = plugin.processor->GetPlugInsManager()->GetPlugInHandler (1);
    ASSERT_NE (handler, nullptr);
    float engineKey = -1.0f;
    ASSERT_TRUE (handler->GetParameter (
        static_cast<std::uint32_t> (plugin.controller->GetDescriptor (slotOne (corners[1])).mBinding.mEngineParamId),
        engineKey));
    EXPECT_EQ (std::lround (engineKey * 127.0f), 40);
}

TEST_F (SiblingPanelTest, TheRulerShowsSoundingKeysAndWherePartialRangesMeet)
{
    ASSERT_TRUE (showChoir()) << log.GetText();
    auto* ruler = find<Harmonelle::KeyboardRuler> ("Key Ruler");
    ASSERT_NE (ruler, nullptr);

    // Partial 1 ends at key 60 and partial 5 starts at 61: adjoining ranges. Partial 3's
    // inner high key meets partial 1's inner low key at 40.
    hostSets ("Range Outer High1", 60.0f / 127.0f);
    hostSets ("Range Inner High1", 50.0f / 127.0f);
    hostSets ("Range Inner Low1", 40.0f / 127.0f);
    hostSets ("Range Outer Low1", 30.0f / 127.0f);
    hostSets ("Range Outer Low5", 61.0f / 127.0f);
    hostSets ("Range Inner Low5", 61.0f / 127.0f);
    hostSets ("Range Inner High3", 40.0f / 127.0f);
    // Keys the engine reports sounding.
    for (const int key : {45, 48, 52, 64})
        plugin.controller->SetParamFromX (kControllerIdPlugIn, slotOne ("Key Level" + std::to_string (key + 1)),
                                          ParamValue (1.0f));
    plugin.pump.runFor (5);

    EXPECT_EQ (ruler->GetKeyValue (52), 1.0f);
    EXPECT_EQ (ruler->GetKeyValue (53), 0.0f);
    EXPECT_FALSE (ruler->GetMarkers().empty());
    EXPECT_EQ (ruler->GetMarkers().count (slotOne ("Range Outer High1")), 1u);
    EXPECT_EQ (ruler->GetMarkers().count (slotOne ("Range Outer Low5")), 1u);
    expectLooksLike (TestSupport::Render (*ruler), "harmonelle_ruler");
}

TEST_F (SiblingPanelTest, TheWaveformGrowsFromItsCentreLineInElevenTicks)
{
    ASSERT_TRUE (showChoir()) << log.GetText();
    auto* wave = find<Harmonelle::AdditiveWaveformDisplay> ("Wave View");
    ASSERT_NE (wave, nullptr);
    // What the engine reports of a note: the first and third harmonics.
    plugin.controller->SetParamFromX (kControllerIdPlugIn, slotOne ("Wave Level1"), ParamValue (0.6f));
    plugin.controller->SetParamFromX (kControllerIdPlugIn, slotOne ("Wave Level3"), ParamValue (0.2f));
    EXPECT_FLOAT_EQ (wave->GetAmplitude (1), 0.6f);
    EXPECT_FLOAT_EQ (wave->GetAmplitude (3), 0.2f);

    JuceQuorvelLib::DeclarativeUI::SignalInfo slot;
    ASSERT_TRUE (wave->GetSlot (Harmonelle::AdditiveWaveformDisplay::sSlot_Animate, slot));
    (*boost::any_cast<std::function<void()>> (&slot.value))();
    ASSERT_TRUE (wave->IsAnimating());
    std::vector<float> factors;
    for (int tick = 0; tick < 11 && wave->IsAnimating(); ++tick)
    {
        wave->AnimationTick();
        factors.push_back (wave->GetAnimationFactor());
    }
    EXPECT_FALSE (wave->IsAnimating());
    ASSERT_EQ (factors.size(), 11u);
    EXPECT_EQ (factors.front(), 0.0f);
    EXPECT_FLOAT_EQ (factors[5], 0.5f);
    EXPECT_EQ (factors.back(), 1.0f);
    EXPECT_TRUE (std::is_sorted (factors.begin(), factors.end()));
}
