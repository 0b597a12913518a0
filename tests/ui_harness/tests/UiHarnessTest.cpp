// The demo editor through the harness: what a designer's script shows.

#include "UiHarness/UiHarness.h"

#include "TestSupport/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <juce_graphics/juce_graphics.h>

#include <algorithm>
#include <sstream>

using Quorvel::UiHarness::Harness;

namespace
{
// Each test builds a Harness, feeds it editor commands one by one or as a script, and judges the
// outcome by the return values and by the text lines the harness collects. Its output only matters
// as text here, so hasLine looks for a fragment within one line, while joined glues the lines
// together for checks of order and for failure messages. IsReady is asserted before a command is
// run, and one test expects it to be false.
bool hasLine (const Harness& harness, const std::string& text)
{
    const auto& output = harness.Output();
    return std::any_of (output.begin(), output.end(), [&text] (const std::string& line)
                        { return line.find (text) != std::string::npos; });
}

std::string joined (const Harness& harness)
{
    std::string all;
    for (const auto& line : harness.Output())
        all += line + "\n";
    return all;
}
} // namespace

TEST (UiHarnessTest, AScriptDrivesTheDemoEditorAndShowsEveryEdit)
{
    Harness harness ({});
    ASSERT_TRUE (harness.IsReady()) << joined (harness);
    EXPECT_TRUE (hasLine (harness, "editor 760 x 512"));

    Quorvel::TestSupport::TemporaryFolder folder;
    const auto png = folder.file ("editor.png");
    // The drag goes 125 px up of the 250 for the whole travel, which is +0.5, so the knob must end
    // at 0.25 + 0.5 = 0.75. The host line before it sets that starting point.
    std::istringstream script ("# the master gain, from a quarter up by half its travel (250 px for the whole)\n"
                               "host Gain 0.25\n"
                               "drag \"Master Gain Knob\" 0 -125\n"
                               "signal \"RUZAV_VIEW_COMP\" SlotBuildGuiFailed 1\n"
                               "png "
                               + png + "\n");
    EXPECT_TRUE (harness.RunScript (script)) << joined (harness);

    // One string gives every line a comparable position, which hasLine can't: begin, perform and
    // end must come in that order.
    const auto all = joined (harness);
    const auto begin = all.find ("host begin Master Gain");
    const auto perform = all.find ("host perform Master Gain = 0.75");
    const auto end = all.find ("host end Master Gain");
    ASSERT_NE (begin, std::string::npos) << all;
    ASSERT_NE (perform, std::string::npos) << all;
    ASSERT_NE (end, std::string::npos) << all;
    EXPECT_LT (begin, perform);
    EXPECT_LT (perform, end);
    EXPECT_TRUE (hasLine (harness, "change Master Gain = 0.25 origin 0")) << "the host's change";
    // The knob's own origin: a GUI one (10 and up), whichever the bound widgets built before it left it.
    const auto knobChange = all.find ("change Master Gain = 0.75 origin ");
    // Asserted before the number is cut out: npos plus the length would wrap round to a small
    // index, and stoi would read unrelated text. stoi itself stops at the newline after the
    // digits.
    ASSERT_NE (knobChange, std::string::npos) << all;
    EXPECT_GE (std::stoi (all.substr (knobChange + std::string ("change Master Gain = 0.75 origin ").size())), 10) << all;
    EXPECT_TRUE (hasLine (harness, "signal RUZAV_VIEW_COMP.SlotBuildGuiFailed 1"));

    const auto image = juce::ImageFileFormat::loadFrom (juce::File (png));
    ASSERT_TRUE (image.isValid());
    EXPECT_EQ (image.getWidth(), 760);
    EXPECT_EQ (image.getHeight(), 512);
}

TEST (UiHarnessTest, MistakesInAScriptAreReportedNotFatal)
{
    Harness harness ({});
    ASSERT_TRUE (harness.IsReady()) << joined (harness);
    EXPECT_FALSE (harness.Run ("click \"No Such Thing\""));
    EXPECT_FALSE (harness.Run ("host Nothing 0.5"));
    EXPECT_FALSE (harness.Run ("fly away"));
    EXPECT_FALSE (harness.Run ("signal \"Master Gain Knob\" NoSuchSignal"));
    EXPECT_TRUE (harness.Run ("# a comment"));
    EXPECT_TRUE (hasLine (harness, "error: no component \"No Such Thing\""));
    EXPECT_TRUE (hasLine (harness, "error: unknown command: fly away"));
}

TEST (UiHarnessTest, ADescriptionThatDoesNotBuildIsReportedWithItsLogLine)
{
    // Declared before the harness, so the description's folder is still there when the harness is
    // destroyed.
    Quorvel::TestSupport::TemporaryFolder folder;
    folder.write ("broken.xml", R"(<rootnode><database instruments="Tone Field,Corvasse"/><components x="0" y="0" w="100" h="50">)"
                                R"(<nothing title="x" x="0" y="0" w="1" h="1"/></components></rootnode>)");
    Harness harness ({{}, {}, folder.file ("broken.xml")});
    EXPECT_FALSE (harness.IsReady());
    EXPECT_TRUE (hasLine (harness, "(build failed)")) << joined (harness);
    EXPECT_TRUE (hasLine (harness, "Node not existing nothing")) << joined (harness);
}
