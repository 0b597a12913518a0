/*
 * Builds small UI files and checks what their actions and lookandfeel sections produce. Build
 * wraps a body in a root node, writes it to main.xml and hands it to a new TestUIBuilder, which
 * fills the fixture's root component. The tests then read the outcome from that builder, the
 * captured log or the ALookAndFeel singleton, which outlives the builder.
 */
#include "DeclarativeUI/TestUIBuilder.h"
#include "DeclarativeUI/UIBuilderFixture.h"

#include "ALookAndFeel.h"
#include "AColour.h"
#include "DeclarativeUI/FunctionGenerator.h"
#include "DeclarativeUI/Layout.h"
#include "DeclarativeUI/MultipleStepComponentAnimator.h"
#include "DeclarativeUI/SmartComponent.h"

#include "TestSupport/LogCapture.h"
#include "TestSupport/TemporaryFolder.h"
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
class BuilderActionsTest : public UIBuilderFixture
{
protected:
    // Returns what BuildUI returns, so a test can expect failure too. A second call overwrites
    // main.xml and replaces the builder before the new build runs.
    bool Build (const std::string& body)
    {
        folder.write ("main.xml", "<rootnode>" + body + "</rootnode>");
        builder = std::make_unique<TestUIBuilder> (presets, midi, &root, model);
        return builder->BuildUI (folder.file ("main.xml"), "Test", false);
    }

    SmartComponent& Get (const std::string& title) { return *builder->GetComponent (title); }

    // As a member of the derived fixture it is destroyed before the root, model and fakes it was
    // given.
    std::unique_ptr<TestUIBuilder> builder;
};

TEST_F (BuilderActionsTest, LayoutsAnimatorsAndGeneratorsComeFromTheActions)
{
    ASSERT_TRUE (Build (R"(
      <constants><string name="IDX" value="0"/></constants>
      <components x="0" y="0" w="400" h="300">
        <smartcomponent title="row" x="0" y="0" w="300" h="30">
          <smartcomponent title="item1" x="0" y="0" w="100" h="30"/>
          <smartcomponent title="item2" x="0" y="0" w="50" h="30"/>
          <smartcomponent title="item3" x="0" y="0" w="70" h="30"/>
        </smartcomponent>
        <smartcomponent title="overlay" x="0" y="100" w="400" h="100"/>
        <smartcomponent title="spare" x="0" y="250" w="100" h="20"/>
      </components>
      <actions>
        <layout title="rowLayout" component="row" horizontal="1">
          <replace src="IDX" from="1" to="3"/>
          <smartcomponent title="itemIDX"/>
        </layout>
        <function-generator title="gen" param="Cutoff" increment-time="10" function-time="100" function-type="linear"/>
        <ms-component-animator title="msa" param="Resonance">
          <smartcomponent title="item2"><step time-ms="100" final-pos-x="0.5"/></smartcomponent>
        </ms-component-animator>
        <component-animator title="toggle" component="spare" horizontal="1"/>
        <animated-layout title="slider" component="spare"/>
        <knob-mover title="mover" component="overlay" time-ms="100" nb-step="4"/>
        <animation title="fade" component="overlay" type="show" time-ms="100" nb-step="2" knob-mover="mover"/>
      </actions>)"))
        << log.GetText();
    // The layout puts the items side by side at their own widths: 100 + 50 + 70 = 220 for the row,
    // and item3 starts at 100 + 50 = 150 although the file says x 0.
    EXPECT_EQ (Get ("row").getWidth(), 220);
    EXPECT_EQ (Get ("item3").getX(), 150);
    auto* layout = dynamic_cast<Layout*> (builder->GetComponentListener ("rowLayout"));
    ASSERT_NE (layout, nullptr);
    // The range 1 to 3 turns the single itemIDX child into item1, item2 and item3.
    EXPECT_EQ (layout->GetItems().size(), 3u);
    EXPECT_NE (dynamic_cast<FunctionGenerator*> (builder->GetComponentListener ("gen")), nullptr);
    EXPECT_NE (dynamic_cast<MultipleStepComponentAnimator*> (builder->GetComponentListener ("msa")), nullptr);
}

TEST_F (BuilderActionsTest, ActionErrorsEndTheBuild)
{
    // Pairs of an action and the log text its failure must leave. In the generator case an
    // increment of 50 in a function time of 100 is refused, while the test above builds with 10 in
    // 100.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"(<knob-mover title="m" time-ms="1" nb-step="2"/>)", "Attribute (component) required not defined"},
        {R"(<animation title="a" component="nobody" type="show" time-ms="1" nb-step="2"/>)",
         "Widget (nobody) not found on node animation"},
        {R"(<function-generator title="g" param="Cutoff" increment-time="50" function-time="100" function-type="sine"/>)",
         "Invalid increment time for this action"},
        {R"(<ms-component-animator title="m" component="nobody" param="Cutoff"/>)",
         "The Animator root component nobody has not been found."},
    };
    for (const auto& [action, message] : cases)
    {
        // Without this, a message left by an earlier case could satisfy the check.
        log.Clear();
        EXPECT_FALSE (Build ("<components x=\"0\" y=\"0\" w=\"400\" h=\"300\"/><actions>" + action + "</actions>"));
        EXPECT_TRUE (log.Contains (message)) << action << "\n"
                                             << log.GetText();
    }
}

TEST_F (BuilderActionsTest, TheLookComesFromTheMainFile)
{
    ASSERT_TRUE (Build (R"(
      <lookandfeel>
        <user_togglebutton/>
        <colour name="popupmenu-bg" value="FF123456"/>
        <constants name="combo-txt-padding" value="4"/>
      </lookandfeel>
      <components x="0" y="0" w="400" h="300"/>)"));
    // The text 4 comes back as the float 4.0, and FF123456 is read as hexadecimal with alpha
    // first.
    auto* look = ALookAndFeel::getInstance();
    EXPECT_FALSE (look->IsUsingDefaultToggleLook());
    EXPECT_EQ (look->GetConstant ("combo-txt-padding"), 4.0f);
    EXPECT_EQ (look->findColour (juce::PopupMenu::backgroundColourId), juce::Colour (0xFF123456));
    EXPECT_FALSE (Build (R"(<lookandfeel><shadow/></lookandfeel><components x="0" y="0" w="400" h="300"/>)"));
    EXPECT_TRUE (log.Contains ("[XML] Invalid Node in LookAndFeel: shadow"));
    // Drops the changed toggle look, constant and colour, so a later test starts from a new
    // instance.
    ALookAndFeel::destroyInstance();
}

} // namespace
} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
