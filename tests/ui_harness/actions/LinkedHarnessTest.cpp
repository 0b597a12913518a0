// Parameters kept in step in the real editor: families dragged by a master,
// linked parameters in their three modes, two modulation matrices copied slot
// by slot, and descriptions of these elements that do not build.

#include "ActionsFixture.h"

#include "DeclarativeUI/MultiModulationsCache.h"
#include "GUI/Editor/RuzavBaseView.h"
#include "GUI/Editor/RuzavUIBuilder.h"
#include "PresetManager/IPresetManager.h"
#include "Controller/BaseController.h"

#include "TestSupport/TemporaryFolder.h"

#include <gtest/gtest.h>


using Quorvel::UiHarness::ActionsFixture;
using Quorvel::UiHarness::description;
using Quorvel::UiHarness::Harness;

namespace
{
// Drives a real editor with text commands and judges it by what it reports. The fixture tests open
// one description, send param, drag and slot commands through Run, and search the returned text
// for change lines with the two helpers below. Checks that something did not change rely on that
// text covering only the latest Run. Commands build on values left by earlier ones in the same
// test, so their order matters. The last test instead builds a harness per broken description and
// reads the parse error from its transcript.
bool has (const std::string& text, const std::string& part)
{
    return text.find (part) != std::string::npos;
}

/** The value of the last "change <name> = <value>" line; -1 when there is none. */
float changed (const std::string& text, const std::string& name)
{
    // The closing " = " keeps Rel1 from matching a longer name such as Rel10.
    const auto key = "change " + name + " = ";
    // A drag can report several values on its way; searching from the end gives the one it settled
    // on.
    const auto at = text.rfind (key);
    // stof stops at the first character that is not part of the number, so the text after the
    // value does no harm.
    return at == std::string::npos ? -1.0f : std::stof (text.substr (at + key.size()));
}

class LinkedHarnessTest : public ActionsFixture
{
protected:
    // GoogleTest runs this before each TEST_F on a new fixture object, so no test depends on
    // another's values.
    void SetUp() override { Open (TF_TEST_SOURCE_DIR "/data/linked_gui.xml"); }

    Quorvel::JuceQuorvelLib::MultiModulationsCache* Modulations()
    {
        return harness->View().GetBuilder()->GetShared().mModulationsCache;
    }
};

TEST_F (LinkedHarnessTest, AMasterDragsItsFamilyByItsStepOrToItsValue)
{
    // Values are set before the statuses, so the family starts with known offsets: Rel2 is 0.3
    // below the master, Rel3 0.4 above.
    Run ("param Rel1 0.5\nparam Rel2 0.2\nparam Rel3 0.9\n"
         "slot \"Relative Link\" LinkedComponentParamDispatcherStatus 0 3\n"
         "slot \"Relative Link\" LinkedComponentParamDispatcherStatus 1 1\n"
         "slot \"Relative Link\" LinkedComponentParamDispatcherStatus 2 1\n");
    auto out = Run ("drag \"Rel Fader 1\" 0 -60\n");
    const float master = changed (out, "Rel1");
    ASSERT_GT (master, 0.5f) << out;
    // The member moves by the master's step: a master going from 0.5 to 0.8 takes Rel2 from 0.2 to
    // 0.5.
    EXPECT_NEAR (changed (out, "Rel2"), 0.2f + (master - 0.5f), 1e-4f) << out;
    // Rel3 starts at 0.9, so this needs a master step of at least 0.1 to reach the limit.
    EXPECT_EQ (changed (out, "Rel3"), 1.0f) << out;

    // Back down: the clamped member has lost its offset.
    out = Run ("drag \"Rel Fader 1\" 0 60\n");
    const float back = changed (out, "Rel1");
    // The step down counts from the clamped 1.0, not from the 0.9 Rel3 started with: a master
    // falling from 0.8 to 0.5 leaves it at 0.7.
    EXPECT_NEAR (changed (out, "Rel3"), 1.0f - (master - back), 1e-4f) << out;

    // A member that is not the master moves alone; an index outside the family
    // is logged and links nobody.
    out = Run ("slot \"Relative Link\" LinkedComponentParamDispatcherStatus 3 1\ndrag \"Rel Fader 2\" 0 -12\n");
    // Valid indices for three controllers are 0 to 2.
    EXPECT_TRUE (has (out, "Cannot find index 3 on the parameter controller list (size:3)")) << out;
    EXPECT_FALSE (has (out, "change Rel1 ")) << out;
    EXPECT_FALSE (has (out, "change Rel3 ")) << out;

    // The members start at different values, so ending equal to the master can't come from a kept
    // offset.
    Run ("param Abs2 0.1\nparam Abs3 0.4\n"
         "slot \"Absolute Link\" LinkedComponentParamDispatcherStatus 0 3\n"
         "slot \"Absolute Link\" LinkedComponentParamDispatcherStatus 1 1\n"
         "slot \"Absolute Link\" LinkedComponentParamDispatcherStatus 2 1\n");
    out = Run ("drag \"Abs Fader 1\" 0 -30\n");
    const float value = changed (out, "Abs1");
    // Stops here if Abs1 never changed; otherwise three missing lines would compare equal as -1.
    ASSERT_GT (value, 0.0f) << out;
    EXPECT_EQ (changed (out, "Abs2"), value) << out;
    EXPECT_EQ (changed (out, "Abs3"), value) << out;
}

TEST_F (LinkedHarnessTest, LinkedParametersFollowInEachModeButNotWhileAPresetLoads)
{
    auto out = Run ("param \"View B\" 0.3\n");
    // Including the word after the number makes the match exact: 0.35 would not pass for 0.3.
    EXPECT_TRUE (has (out, "change View A = 0.3 origin")) << out;
    EXPECT_TRUE (has (out, "change View C = 0.3 origin")) << out;
    // Index 2 counts from zero, so View C is the one that drops out.
    out = Run ("slot \"Same Value\" Parameter_NotifyIdx 2 0\nparam \"View A\" 0.6\n");
    EXPECT_TRUE (has (out, "change View B = 0.6 origin")) << out;
    EXPECT_FALSE (has (out, "change View C")) << out;

    // Rising values start unlinked: linking puts the list in order at once.
    out = Run ("param \"Inc A\" 0.7\nparam \"Inc B\" 0.5\nparam \"Inc C\" 0.2\n");
    EXPECT_FALSE (has (out, "change Inc B = 0.7")) << out;
    out = Run ("slot Rising ToggleLinkedViewActive 1\n");
    // Each value is raised to at least the one before it: 0.7, 0.5, 0.2 becomes 0.7, 0.7, 0.7.
    EXPECT_TRUE (has (out, "change Inc B = 0.7 origin")) << out;
    EXPECT_TRUE (has (out, "change Inc C = 0.7 origin")) << out;
    out = Run ("param \"Inc B\" 0.1\n");
    // Lowering a middle value pulls down those before it; Inc C at 0.7 is already above 0.1 and
    // stays.
    EXPECT_TRUE (has (out, "change Inc A = 0.1 origin")) << out;
    EXPECT_FALSE (has (out, "change Inc C")) << out;

    // Item 3 of 4 lifts the 8-item parameter to its item 3.
    out = Run ("param \"Disc B\" 0.2\nparam \"Disc A\" 0.875\n");
    // Items are matched by index, not by normalized value: 0.875 * 4 = 3.5 gives item 3, and 3 / 8
    // = 0.375.
    EXPECT_TRUE (has (out, "change Disc B = 0.375 origin")) << out;

    auto* presets = harness->Controller().GetPresetManager();
    ASSERT_NE (presets, nullptr);
    presets->SetLoadingPreset (true, 0);
    // Without the loading flag, 0.9 would reach View A, and 0.05 would pull Inc A and Inc B down
    // from 0.1.
    out = Run ("param \"View B\" 0.9\nparam \"Inc C\" 0.05\n");
    presets->SetLoadingPreset (false, 0);
    // The parameter set directly still changes, which shows that the commands ran and only the
    // following was held back.
    EXPECT_TRUE (has (out, "change View B = 0.9 origin")) << out;
    EXPECT_FALSE (has (out, "change View A")) << out;
    EXPECT_FALSE (has (out, "change Inc A")) << out;
    EXPECT_FALSE (has (out, "change Inc B")) << out;
}

TEST_F (LinkedHarnessTest, MatricesAreCopiedSlotBySlotUntilOneLeavesTheLinks)
{
    auto* modulations = Modulations();
    ASSERT_NE (modulations, nullptr);
    const auto caches = modulations->GetModulationsCache();
    ASSERT_EQ (caches.size(), 2u);
    EXPECT_EQ (caches[0]->GetNbSlots(), 2);
    EXPECT_EQ (caches[0]->GetNbDestination(), 5);

    auto out = Run ("param \"Mod1 Src 2\" 1\nparam \"Mod2 Amt 1\" 0.25\n");
    EXPECT_TRUE (has (out, "change Mod2 Src 2 = 1 origin")) << out;
    EXPECT_TRUE (has (out, "change Mod1 Amt 1 = 0.25 origin")) << out;
    // Slot indices start at 0 while parameter names start at 1. Slot 0 has only an amount so far,
    // and that alone does not occupy it.
    EXPECT_EQ (caches[0]->GetFirstSlotAvailable(), 0);

    // The second matrix leaves the links: its changes and the first's stay apart.
    modulations->onChangeNotified (1, 0);
    out = Run ("param \"Mod1 Dst 1\" 0.5\nparam \"Mod2 Amt 2\" 0.75\n");
    EXPECT_FALSE (has (out, "change Mod2 Dst 1")) << out;
    EXPECT_FALSE (has (out, "change Mod1 Amt 2")) << out;

    // Back in, and current: a slot added there reaches the first matrix too.
    modulations->onChangeNotified (1, 1);
    EXPECT_EQ (modulations->GetCurrentModulationCache(), caches[1]);
    // AddSlot is called directly rather than through Run, so the output's length is noted first to
    // pick out the lines it adds.
    const auto before = harness->Output().size();
    ASSERT_TRUE (caches[1]->AddSlot (0, 2, 4));
    out = harness->Transcript (before);
    // Source 2 is reported as 2/3; leaving the match open at 0.666 accepts whatever digits follow.
    EXPECT_TRUE (has (out, "change Mod2 Src 1 = 0.666")) << out;
    EXPECT_TRUE (has (out, "change Mod1 Src 1 = 0.666")) << out;
    EXPECT_TRUE (has (out, "change Mod2 Dst 1 = 1 origin")) << out;
    // Overwrites the 0.5 given to Mod1 Dst 1 while the matrices were apart. Destination 4 of 5 is
    // the last, hence 1.
    EXPECT_TRUE (has (out, "change Mod1 Dst 1 = 1 origin")) << out;
    EXPECT_EQ (caches[0]->GetModulationDestIdx (0), 4);
}

TEST (LinkedHarnessErrors, MalformedLinkingElementsEndTheBuildWithTheirError)
{
    const std::string components = R"(<components x="0" y="0" w="200" h="100"/>)";
    // A case fills either shared or action and leaves the other empty, so the message can be
    // traced to one element.
    struct Case
    {
        std::string shared;
        std::string action;
        std::string message;
    };
    const std::vector<Case> cases = {
        {{}, R"(<linkedcompparamdispatcher title="D" params_count="3"/>)", "[LINKED COMPONENT PARAM DISPATCHER] Missing attribute param_prefix"},
        {{}, R"(<linkedcompparamdispatcher title="D" param_prefix="Rel"/>)", "[LINKED COMPONENT PARAM DISPATCHER] Missing attribute params_count"},
        {{}, R"(<linkedcompparamdispatcher title="D" param_prefix="Rel" params_count="0"/>)", "Init failed, no param id defined for component"},
        {{}, R"(<view_linked title="L" mode="decreasing" param="View A" internal="1"/>)", "Unknown mode decreasing for ViewLinked"},
        {{}, R"(<view_linked title="L" link-affinity="max" param="View A" internal="1"/>)", "Unknown affinity max for ViewLinked"},
        {{}, R"(<view_linked title="L" start-as-unlinked="2" param="View A" internal="1"/>)", R"(view_linked "L": Invalid argument for attribute start-as-unlinked in node view_linked: required 0 or 1)"},
        {{}, R"(<view_linked title="L" mode="discrete-increasing"><multiple_params param="Disc A" internal="1"/><multiple_params param="View A" internal="1"/></view_linked>)", "Trying to use the discrete inscreasing mode with non discrete parameters"},
        {R"(<multimodulations><modulations param="Mod1 Src 1" internal="1"/></multimodulations>)", {}, R"(modulations "Modulations": Attribute (nb-slots) required not defined)"},
        {R"(<multimodulations><modulations nb-slots="2" quantize="2" param="Mod1 Src 1" internal="1"/></multimodulations>)", {}, R"(modulations "Modulations": Invalid argument for attribute quantize in node Modulations: required 0 or 1)"},
        {R"(<multimodulations/>)", {}, "Node (modulations) required not defined"},
    };
    Quorvel::TestSupport::TemporaryFolder folder;
    int index = 0;
    for (const auto& c : cases)
    {
        const auto name = "broken" + std::to_string (index++) + ".xml";
        folder.write (name, R"(<rootnode><database instruments="Tone Field,Corvasse"/><sharedcomponents>)" + c.shared + "</sharedcomponents>" + components + "<actions>" + c.action + "</actions></rootnode>");
        Harness harness ({{}, description(), folder.file (name)});
        EXPECT_FALSE (harness.IsReady()) << c.action << c.shared;
        const auto all = harness.Transcript();
        const auto line = all.find ("[XML] Error on parse file ");
        // Must stop the test when no error line exists, as the position is used by substr next.
        ASSERT_NE (line, std::string::npos) << c.action << c.shared << "\n"
                                            << all;
        // Keeps the error line alone, so a message elsewhere in the transcript can't satisfy the
        // check. If no newline follows, substr runs to the end of the text.
        const auto text = all.substr (line, all.find ('\n', line) - line);
        // The reported name is tonefield2_gui.xml even though the description was read from
        // broken0.xml, broken1.xml and so on.
        EXPECT_TRUE (has (text, "tonefield2_gui.xml : " + c.message)) << c.action << c.shared << "\n"
                                                                      << text;
    }
}

} // namespace
