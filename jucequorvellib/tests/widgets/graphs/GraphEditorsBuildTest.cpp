// The histogram, the note curve editor and the step sequencer built by the UI
// builder from their tags, as a product's UI XML declares them.

#include "widgets/WidgetTestSupport.h"

#include "UIBuilder/ComponentRegistry.h"
#include "widgets/graphs/Histogram.h"
#include "widgets/graphs/NoteCurveEditor.h"
#include "widgets/graphs/StepSequencer.h"

#include <gtest/gtest.h>

#include <string>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace WidgetTests
{
namespace
{
// Repeats one parameter tag, because an editor takes one child per bar, note or step and the tests
// need up to 128 of them.
std::string params (const std::string& name, int count)
{
    std::string text;
    for (int k = 0; k < count; ++k)
        text += "<multiple_params param=\"" + name + "\"/>";
    return text;
}

class GraphEditorsBuildTest : public WidgetFixture
{
};

TEST_F (GraphEditorsBuildTest, EachEditorIsBuiltFromItsTag)
{
    const DeclarativeUI::ComponentRegistry registry;
    // The lookup is checked apart from the build, so a tag that is not registered is told from
    // markup that fails to load.
    for (const auto* tag : {&Histogram::sTagNode, &NoteCurveEditor::sTagNode, &StepSequencer::sTagNode})
        EXPECT_NE (registry.Find (*tag), nullptr) << *tag;

    // Set before the build, because the histogram takes its first bar values from the model while
    // it is being built.
    model.values[1] = 0.25f;
    // The number of parameter children has to suit each editor: two for the histogram's bars-count
    // of 2, then 128 for the notes followed by one Skin and one Size.
    const std::string panel =
        "<histogram title=\"Harmonics\" x=\"0\" y=\"0\" w=\"100\" h=\"50\" bars-count=\"2\">" + params ("Cutoff", 1)
        + params ("Resonance", 1) + "</histogram>"
        + "<notecurveeditor title=\"Keys\" x=\"0\" y=\"60\" w=\"254\" h=\"100\" bg-color=\"FFE89A3C\" fg-color=\"FF5A6470\">"
        + params ("Osc1Level", 128) + params ("Skin", 1) + params ("Size", 1) + "</notecurveeditor>"
        + "<step-sequencer title=\"Steps\" x=\"0\" y=\"170\" w=\"200\" h=\"100\" max-step=\"2\">" + params ("Osc2Level", 8)
        + "</step-sequencer>";
    auto builder = Build (panel);
    // A failed build ends the test here and prints the log, instead of failing later on missing
    // components.
    ASSERT_TRUE (built) << log.GetText();

    auto* histogram = Find<Histogram> ("Harmonics");
    ASSERT_NE (histogram, nullptr);
    EXPECT_FLOAT_EQ (histogram->GetBarValue (0), 0.25f);
    auto* keys = Find<NoteCurveEditor> ("Keys");
    ASSERT_NE (keys, nullptr);
    EXPECT_EQ (keys->GetPointCount(), 2u) << "the default curve once its children are loaded";
    EXPECT_EQ (keys->GetPointSize(), 60);
    auto* steps = Find<StepSequencer> ("Steps");
    ASSERT_NE (steps, nullptr);
    // Eight parameters are bound, but max-step limits the sequencer to two steps.
    EXPECT_EQ (steps->GetStepCount(), 2);
    // No attribute in the panel sets the margin, so this is the default.
    EXPECT_EQ (steps->GetLeftMargin(), 8);
}

} // namespace
} // namespace WidgetTests
} // namespace JuceQuorvelLib
} // namespace Quorvel
