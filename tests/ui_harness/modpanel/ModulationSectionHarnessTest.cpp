// A modulation section in the real editor: the destination panel over two
// 8-slot matrices copied slot by slot, linked views in their three modes,
// oscillator shapes that exclude each other and voices in groups; and
// components deleted before the elements that follow them.

#include "ModpanelDescription.h"
#include "UiHarness/UiHarness.h"

#include "DeclarativeUI/ModulationsCache.h"
#include "DeclarativeUI/MultiModulationsCache.h"
#include "GUI/Editor/RuzavBaseView.h"
#include "GUI/Editor/RuzavUIBuilder.h"
#include "GUI/Editor/RuzavViewComp.h"
#include "Params/BaseParameter.h"
#include "PresetManager/IPresetManager.h"
#include "Controller/BaseController.h"
#include "widgets/controls/Combobox.h"
#include "modulations/ModulationsDestPanel.h"
#include "widgets/controls/Slider.h"

#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
using Quorvel::UiHarness::Harness;

bool has (const std::string& text, const std::string& part)
{
    return text.find (part) != std::string::npos;
}

class ModulationSectionHarnessTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const auto description = Quorvel::UiHarness::modpanelDescription();
        ASSERT_FALSE (description.empty());
        harness = std::make_unique<Harness> (Harness::Options{{}, description, TF_TEST_SOURCE_DIR "/data/modpanel_gui.xml"});
        ASSERT_TRUE (harness->IsReady()) << harness->Transcript();
    }

    std::string Run (const std::string& commands)
    {
        const auto added = harness->RunAdding (commands);
        EXPECT_TRUE (added.ok) << harness->Transcript();
        return added.lines;
    }

    Quorvel::JuceQuorvelLib::MultiModulationsCache* Modulations()
    {
        return harness->View().GetBuilder()->GetShared().mModulationsCache;
    }

    Quorvel::JuceQuorvelLib::ModulationsDestPanel* Panel()
    {
        return dynamic_cast<Quorvel::JuceQuorvelLib::ModulationsDestPanel*> (harness->Find ("Dest"));
    }

    /** The level of a voice group (1 to 4), which the group's child of the preset stores. */
    float Level (int group)
    {
        auto& controller = harness->Controller();
        const auto id = controller.GetSlotParamIdFromName (0, "_Slot" + std::to_string (group) + "_Level");
        auto* parameter = controller.GetBaseParameter (id);
        EXPECT_NE (parameter, nullptr) << group;
        return parameter != nullptr ? parameter->GetParamValue().GetFloat() : -1.0f;
    }

    /** Each row as "<slot or -> <S|s><A|a>": upper case when shown. */
    std::string Rows()
    {
        std::string all;
        for (const auto& row : Panel()->GetSources())
        {
            all += all.empty() ? "" : " | ";
            all += row.slotIdx < 0 ? std::string ("-") : std::to_string (row.slotIdx);
            all += row.srcCombobox->isVisible() ? " S" : " s";
            all += row.amountSlider->isVisible() ? "A" : "a";
        }
        return all;
    }

    std::unique_ptr<Harness> harness;
};

TEST_F (ModulationSectionHarnessTest, TheRowsOfDestinationFourAreShownAndBound)
{
    // Slots 1 and 6 (the second and seventh) route LFO and Envelope to Pan.
    auto out = Run ("param \"Mod1 Src 2\" 0.25\nparam \"Mod1 Dst 2\" 0.6667\nparam \"Mod1 Src 7\" 0.5\n"
                    "param \"Mod1 Dst 7\" 0.6667\nslot Dest ReloadFromDestIdx 4\n"
                    "show \"Pan Dot\"\nshow Dest_Src1\nshow Dest_Src2\n");
    EXPECT_EQ (Rows(), "1 SA | 6 SA | - Sa");
    EXPECT_TRUE (has (out, "show Pan Dot: \"\" colour")) << out;
    EXPECT_TRUE (has (out, "shown")) << out;
    EXPECT_TRUE (has (out, "show Dest_Src1: \"LFO\"")) << out;
    EXPECT_TRUE (has (out, "show Dest_Src2: \"Envelope\"")) << out;
    // The second matrix follows slot by slot.
    EXPECT_TRUE (has (out, "change Mod2 Dst 7 = 0.66")) << out;

    // The row's amount control edits its slot's amount, in both matrices.
    out = Run ("drag Dest_Amount1 30 0\n");
    EXPECT_TRUE (has (out, "change Mod1 Amt 2 = ")) << out;
    EXPECT_TRUE (has (out, "change Mod2 Amt 2 = ")) << out;

    // Both sources back to none: Pan is no longer modulated.
    out = Run ("param \"Mod1 Src 2\" 0\nparam \"Mod1 Src 7\" 0\nshow \"Pan Dot\"\n");
    EXPECT_TRUE (has (out, "hidden")) << out;
}

TEST_F (ModulationSectionHarnessTest, AClickOnTheAddSelectorRoutesAFreeSlot)
{
    Run ("param \"Mod1 Src 2\" 0.25\nparam \"Mod1 Dst 2\" 0.6667\nslot Dest ReloadFromDestIdx 4\n");
    auto out = Run ("choose 3\nclick Dest_Src2\n");
    EXPECT_TRUE (has (out, "change Mod1 Dst 1 = 0.66")) << out;
    EXPECT_TRUE (has (out, "change Mod2 Dst 1 = 0.66")) << out;
    // The new slot takes the first empty row; the selector there now picks its source.
    EXPECT_EQ (Rows(), "1 SA | 0 SA | - Sa");
    EXPECT_TRUE (has (out, "menu Mod1 Src 1: 1 None [ticked]")) << out;
    EXPECT_TRUE (has (out, "change Mod1 Src 1 = 0.5")) << out;
}

TEST_F (ModulationSectionHarnessTest, MatricesLeaveAndRejoinTheLinksAndPresetLoadsPropagateNothing)
{
    // The second matrix out of the links: its slots go their own way.
    auto out = Run ("slot Dest Parameter_NotifyIdx 1 0\nparam \"Mod1 Dst 3\" 0.6667\nparam \"Mod2 Amt 5\" 0.4\n");
    EXPECT_FALSE (has (out, "change Mod2 Dst 3")) << out;
    EXPECT_FALSE (has (out, "change Mod1 Amt 5")) << out;

    // Back, and current: the panel shows the second matrix and its edits reach the first.
    out = Run ("slot Dest Parameter_NotifyIdx 1 1\nparam \"Mod2 Src 4\" 0.75\nparam \"Mod2 Dst 4\" 0.6667\n"
               "slot Dest ReloadFromDestIdx 4\nshow Dest_Src1\n");
    EXPECT_EQ (Modulations()->GetCurrentModulationCache(), Modulations()->GetModulationsCache()[1]);
    EXPECT_TRUE (has (out, "change Mod1 Dst 4 = 0.66")) << out;
    EXPECT_TRUE (has (out, "show Dest_Src1: \"Velocity\"")) << out;
    EXPECT_EQ (Rows(), "3 SA | - Sa | - sa");

    // While a preset loads, nothing is copied: not the matrices, not the linked views.
    auto* presets = harness->Controller().GetPresetManager();
    ASSERT_NE (presets, nullptr);
    presets->SetLoadingPreset (true, 0);
    out = Run ("param \"Mod1 Dst 5\" 0.5\nparam \"View B\" 0.9\nparam \"Inc C\" 0.05\n");
    presets->SetLoadingPreset (false, 0);
    EXPECT_TRUE (has (out, "change Mod1 Dst 5 = 0.5")) << out;
    EXPECT_FALSE (has (out, "change Mod2 Dst 5")) << out;
    EXPECT_FALSE (has (out, "change View A")) << out;
    EXPECT_FALSE (has (out, "change Inc A")) << out;
    EXPECT_FALSE (has (out, "change Inc B")) << out;
}

TEST_F (ModulationSectionHarnessTest, LinkedViewsFollowInTheirThreeModes)
{
    auto out = Run ("param \"View B\" 0.3\n");
    EXPECT_TRUE (has (out, "change View A = 0.3 origin")) << out;
    EXPECT_TRUE (has (out, "change View C = 0.3 origin")) << out;

    out = Run ("param \"Inc A\" 0.7\nparam \"Inc B\" 0.5\nslot Rising ToggleLinkedViewActive 1\n");
    EXPECT_TRUE (has (out, "change Inc B = 0.7 origin")) << out;
    EXPECT_TRUE (has (out, "change Inc C = 0.7 origin")) << out;

    out = Run ("param \"Disc B\" 0.2\nparam \"Disc A\" 0.875\n");
    EXPECT_TRUE (has (out, "change Disc B = ")) << out;
}

TEST_F (ModulationSectionHarnessTest, ShapesInUseAreDisabledAndANewGroupStartsAsTheEditedOne)
{
    auto out = Run ("param \"Osc Shape 1\" 0.3334\nparam \"Osc Shape 3\" 1\nchoose 0\nclick \"Osc 2\"\n");
    EXPECT_TRUE (has (out, "Saw [disabled]")) << out;
    EXPECT_TRUE (has (out, "Noise [disabled]")) << out;
    EXPECT_FALSE (has (out, "Sine [disabled]")) << out;

    // Group 1 is edited; voice 2 moves to a new group, which starts as a copy of group 1.
    // A group's values are the parameters of its child of the preset: "_Slot<n>_" for group n.
    Run ("param \"_Slot1_Level\" 0.7\nparam \"_Slot3_Level\" 0.2\n");
    out = Run ("click \"Edit 1\"\nchoose 5\nclick \"Voice 2\"\n");
    EXPECT_TRUE (has (out, "menu Assign To: 1 G1, 0 , 5 Create New group")) << out;
    // The copy runs as a preset load, so that nothing it writes is linked or marked as an edit.
    EXPECT_TRUE (has (out, "change PresetLoading = 1")) << out;
    EXPECT_TRUE (has (out, "change Voice Group 2 = 0.33")) << out;
    // The new group, the second, now holds the first one's values; the others keep theirs.
    EXPECT_TRUE (has (out, "change _Slot2_Level = 0.7")) << out;
    EXPECT_FLOAT_EQ (Level (2), Level (1));
    EXPECT_FLOAT_EQ (0.7f, Level (1));
    EXPECT_FLOAT_EQ (0.2f, Level (3));
    EXPECT_FALSE (has (out, "change _Slot3_Level")) << out;
}

TEST_F (ModulationSectionHarnessTest, ComponentsDeletedBeforeTheirElementsAreLeftSafely)
{
    for (const auto* name : {"Voice 3", "Edit 4", "Dest_Amount2", "Osc 3"})
    {
        auto* component = harness->Find (name);
        ASSERT_NE (component, nullptr) << name;
        auto* owner = dynamic_cast<Quorvel::JuceQuorvelLib::DeclarativeUI::SmartComponent*> (component->getParentComponent());
        ASSERT_NE (owner, nullptr) << name;
        delete owner->ReleaseChildInMap (name);
    }
    Run ("param \"Mod1 Src 2\" 0.25\nparam \"Mod1 Dst 2\" 0.6667\nparam \"Mod1 Dst 3\" 0.6667\n"
         "slot Dest ReloadFromDestIdx 4\nslot Dest MIDILearn_ModeChange 1\nchoose 0\nclick \"Voice 1\"\n"
         "param \"Osc Shape 1\" 0.6667\n");
    harness.reset();
}

} // namespace

namespace
{
/** A component of any tree of the editor, the slots' panels included, found by name. */
Quorvel::JuceQuorvelLib::DeclarativeUI::SmartComponent* findAnywhere (juce::Component& from, const std::string& name)
{
    if (from.getName().toStdString() == name)
        return dynamic_cast<Quorvel::JuceQuorvelLib::DeclarativeUI::SmartComponent*> (&from);
    for (auto* child : from.getChildren())
        if (auto* found = findAnywhere (*child, name))
            return found;
    return nullptr;
}

/** Clicks the macro's target selector on the synthesiser's modulation page; answers what the click added. */
std::string clickMacroTarget (Harness& harness, int answer)
{
    // The slot's panel is built once its instrument has loaded.
    auto* root = harness.Controller().GetViewComp();
    Quorvel::JuceQuorvelLib::DeclarativeUI::SmartComponent* selector = nullptr;
    for (int tries = 0; tries < 50 && root != nullptr && selector == nullptr; ++tries)
    {
        selector = findAnywhere (*root, "Macro 1 Target");
        if (selector == nullptr)
            harness.Run ("wait 100");
    }
    EXPECT_NE (selector, nullptr) << harness.Transcript();
    if (selector == nullptr)
        return {};
    const auto before = harness.Output().size();
    harness.Run ("choose " + std::to_string (answer));
    const auto now = juce::Time::getCurrentTime();
    const juce::Point<float> at (4.0f, 4.0f);
    selector->mouseDown (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at,
                                           juce::ModifierKeys::leftButtonModifier, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                           selector, selector, now, at, now, 1, false));
    harness.Run ("wait 50");
    return harness.Transcript (before) + "text: " + selector->GetText() + "\n";
}

TEST (MacroTargetSelectorHarness, TheEditorBuildsItAndItsMenuAndResetReachTheManager)
{
    Harness harness ({{}, Quorvel::UiHarness::modpanelDescription(), TF_TEST_SOURCE_DIR "/data/modpanel_gui.xml"});
    ASSERT_TRUE (harness.IsReady()) << harness.Transcript();
    // No instrument sits in slot 1 here, so the mapping page offers only "no mapping".
    const auto offered = clickMacroTarget (harness, 1);
    EXPECT_TRUE (has (offered, "menu : 1 -")) << offered;
    EXPECT_TRUE (has (offered, "text: -")) << offered;
    const auto added = harness.RunAdding ("slot \"Macro 1 Target\" Reset\nshow \"Macro 1 Target\"\n");
    EXPECT_TRUE (has (added.lines, "show Macro 1 Target: \"-\"")) << added.lines;
}

} // namespace
