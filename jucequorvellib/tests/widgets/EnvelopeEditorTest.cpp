// The five-node envelope editor: where its nodes and release curve land, what
// a drag writes (plain and fine, locked and switched), how its precisions are
// read, and the descriptions it refuses.

#include "EnvelopeTestSupport.h"

#include "widgets/graphs/EnvelopeEditor.h"

#include "CException.h"
#include "TestSupport/LogCapture.h"
#include "ReferencePicture.h"

#include <gtest/gtest.h>

using namespace Quorvel;
using namespace Quorvel::JuceQuorvelLib;
using namespace Quorvel::JuceQuorvelLib::EnvelopeTesting;
using WidgetTesting::Element;

namespace
{
class EnvelopeEditorTest : public EnvelopeFixture
{
protected:
    void SetUp() override
    {
        EnvelopeFixture::SetUp();
        // Times 0.5 each; levels 0, 1, 0.5, 0.5, 0 for nodes 1 to 5.
        const float values[] = {0.0f, 0.5f, 1.0f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.0f, 0.25f, 0.0f};
        for (unsigned k = 0; k < 11; ++k)
            table.values[100 + k] = values[k];
    }

    /** Eleven parameters 100 to 110, unless a position is replaced. */
    static std::string params (std::map<int, std::string> replaced = {}, int count = 11)
    {
        return MultipleParams (100, count, replaced);
    }

    std::unique_ptr<EnvelopeEditor> make (const std::string& attributes = {}, const std::string& children = params())
    {
        Element element ("<envelopeeditor line-color=\"FFE89A3C\" " + attributes + ">" + children + "</envelopeeditor>");
        std::unique_ptr<EnvelopeEditor> editor (
            EnvelopeEditor::Create (NodeOf (element), "Envelope", midi, shared));
        editor->setSize (430, 107);
        table.edits.clear();
        return editor;
    }

    /** Screen point of node k, as a float for mouse events. */
    static juce::Point<float> at (const EnvelopeEditor& editor, int node)
    {
        return editor.GetScreenNode (node).toFloat();
    }
};
} // namespace

TEST_F (EnvelopeEditorTest, PlacesItsNodesAndReleaseCurveOnAHundredPixelsPerUnit)
{
    auto editor = make();
    const juce::Point<int> expected[] = {{5, 103}, {55, 3}, {105, 53}, {155, 53}, {225, 103}};
    for (int node = 1; node <= 5; ++node)
        EXPECT_EQ (editor->GetScreenNode (node), expected[node - 1]) << "node " << node;
    EXPECT_EQ (editor->GetNodeDiameter(), 5);
    EXPECT_EQ (editor->GetReleaseControlPoint(), juce::Point<float> (176.0f, 99.0f));

    // All times 0: nodes 1 to 4 share x = 0 and node 5 sits after the sustain gap; all times 1 still fit.
    for (const float time : {0.0f, 1.0f})
    {
        for (unsigned position : {101u, 103u, 105u, 107u})
            table.values[position] = time;
        editor->UpdateViewFromModel (0);
        EXPECT_FLOAT_EQ (editor->GetNode (4).x, 3.0f * time);
        EXPECT_FLOAT_EQ (editor->GetNode (5).x, 4.0f * time + 0.2f);
        EXPECT_LT (editor->GetScreenNode (5).x, editor->getWidth());
    }

    WidgetTesting::ExpectMatchesReference (Render (*make()), "widgets/envelopes/reference/envelope_editor", "rendered/envelope_editor");
}

TEST_F (EnvelopeEditorTest, ADragMovesTheNodeWithThePointerOrAFifthAsFarAsOneEdit)
{
    struct Case
    {
        const char* name;
        int modifiers;
        float rise;
    };
    const Case cases[] = {
        {"plain", juce::ModifierKeys::leftButtonModifier, 50.0f / 430.0f * 4.29f},
        {"ctrl", juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier, 50.0f / 430.0f * 4.29f / 5.0f},
        {"right button", juce::ModifierKeys::rightButtonModifier, 50.0f / 430.0f * 4.29f / 5.0f},
    };
    for (const auto& c : cases)
    {
        table.values[101] = 0.5f;
        auto editor = make();
        const auto from = at (*editor, 2);
        Drag (*editor, from, {from + juce::Point<float> (20.0f, 0.0f), from + juce::Point<float> (50.0f, 0.0f)},
              c.modifiers);
        EXPECT_NEAR (table.values[101], 0.5f + c.rise, 1e-3f) << c.name;
        EXPECT_FLOAT_EQ (table.values[102], 1.0f) << c.name << ": the level did not move";
        EXPECT_EQ (Gestures (table), (std::vector<std::string>{"begin 101", "begin 102", "end 101", "end 102"}))
            << c.name << ": one edit around both drag steps";
        EXPECT_EQ (editor->GetSelectedNode(), -1);
    }
}

TEST_F (EnvelopeEditorTest, DraggingPastTheEdgesKeepsTimeAndLevelInRange)
{
    auto editor = make();
    const auto from = at (*editor, 3);
    Drag (*editor, from, {{5000.0f, -5000.0f}});
    EXPECT_EQ (table.values[103], 1.0f);
    EXPECT_EQ (table.values[104], 1.0f);
    Drag (*editor, at (*editor, 3), {{-5000.0f, 5000.0f}});
    EXPECT_EQ (table.values[103], 0.0f);
    EXPECT_EQ (table.values[104], 0.0f);
}

TEST_F (EnvelopeEditorTest, PicksTheNearestNodeWithinATenthAndTheLowerOnATie)
{
    auto editor = make();
    editor->SelectNode (0.25f, 0.5f); // between nodes 1 and 2, out of reach of both
    EXPECT_EQ (editor->GetSelectedNode(), -1);
    editor->SelectNode (0.0f, 0.099f); // just inside a tenth of a unit
    EXPECT_EQ (editor->GetSelectedNode(), 1);
    editor->SelectNode (0.0f, 0.11f);
    EXPECT_EQ (editor->GetSelectedNode(), -1);
    // Nodes 3 (1, 0.5) and 4 (1.1, 0.5): halfway picks node 3.
    table.values[105] = 0.1f;
    editor->UpdateViewFromModel (0);
    editor->SelectNode (1.05f, 0.5f);
    EXPECT_EQ (editor->GetSelectedNode(), 3);

    // A press far from every node starts no edit, and the drag that follows writes nothing.
    Drag (*editor, {400.0f, 10.0f}, {{380.0f, 50.0f}});
    EXPECT_TRUE (table.edits.empty());
}

TEST_F (EnvelopeEditorTest, TheReleaseNodeFollowsItsLockAndSwitch)
{
    // Locked: only the release time changes.
    auto locked = make ("y5-locked=\"1\"");
    Drag (*locked, at (*locked, 5), {at (*locked, 5) + juce::Point<float> (30.0f, -40.0f)});
    EXPECT_NEAR (table.values[107], 0.5f + 30.0f / 430.0f * 4.29f, 1e-3f);
    EXPECT_EQ (table.values[108], 0.0f) << "the level is written back unchanged";

    // Switch on (exactly 1): node 5 is placed by the alternative time, the drag still writes position 7.
    table.values[107] = 0.5f;
    table.values[110] = 1.0f;
    auto switched = make();
    EXPECT_FLOAT_EQ (switched->GetNode (5).x, 1.5f + 0.2f + 0.25f);
    Drag (*switched, at (*switched, 5), {at (*switched, 5) + juce::Point<float> (10.0f, 0.0f)});
    EXPECT_NEAR (table.values[107], 0.25f + 10.0f / 430.0f * 4.29f, 1e-3f) << "from the time shown";
    EXPECT_EQ (table.values[109], 0.25f);
    table.values[110] = 0.99f;
    switched->UpdateViewFromModel (0);
    EXPECT_NEAR (switched->GetNode (5).x, 1.7f + table.values[107], 1e-5f) << "below 1 the switch is off";
}

TEST_F (EnvelopeEditorTest, UnboundPositionsAreNeitherReadNorWritten)
{
    // No switch and no start level: the switch reads off, the start level 0, and node 1 edits nothing.
    auto editor = make ({}, params ({{0, "-1"}, {10, "-1"}}));
    table.values[110] = 1.0f; // would switch if position 10 fell back on another entry
    editor->UpdateViewFromModel (0);
    EXPECT_FLOAT_EQ (editor->GetNode (5).x, 1.5f + 0.2f + 0.5f);
    Drag (*editor, at (*editor, 1), {at (*editor, 1) + juce::Point<float> (0.0f, -30.0f)});
    EXPECT_TRUE (table.edits.empty()) << table.edits.front();
}

TEST_F (EnvelopeEditorTest, RefusesShortListsAndBadAttributesAndKeepsPrecisionDefaults)
{
    using WidgetTesting::RefusalOf;
    const auto shortList = RefusalOf ([&]
                                      { make ({}, params ({}, 10)); });
    EXPECT_NE (shortList.find ("needs 11 parameters"), std::string::npos) << shortList;
    EXPECT_EQ (RefusalOf ([&]
                          { make ("y5-locked=\"yes\""); }),
               "envelopeeditor: Invalid argument for attribute y5-locked in node envelopeeditor: required 0 or 1");
    // A precision of 0 would divide by zero: the default stays.
    auto editor = make ("mouse-precision-finetune=\"0\"");
    const auto from = at (*editor, 2);
    Drag (*editor, from, {from + juce::Point<float> (50.0f, 0.0f)}, juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier);
    EXPECT_EQ (editor->GetCurrentPrecision(), -5);
    EXPECT_NEAR (table.values[101], 0.5f + 50.0f / 430.0f * 4.29f / 5.0f, 1e-3f);
    for (const auto& edit : table.edits)
        EXPECT_EQ (edit.find ("nan"), std::string::npos) << edit;
}

TEST_F (EnvelopeEditorTest, ReadsItsPrecisionsAsTheCLibraryReadsAnIntegerWithAWarning)
{
    struct Case
    {
        const char* attributes;
        std::int32_t normal, fine;
        const char* warned; // the attribute named in the warning, or none
    };
    // A text without a number reads as 0, which cannot divide a drag: the default stays.
    const Case cases[] = {
        {R"(mouse-precision="abc")", -1, -5, "mouse-precision: \"abc\""},
        {R"(mouse-precision-finetune="abc")", -1, -5, "mouse-precision-finetune: \"abc\""},
        {R"(mouse-precision="-3xyz")", -3, -5, "mouse-precision: \"-3xyz\""},
        {R"(mouse-precision-finetune="-2.5")", -1, -2, "mouse-precision-finetune: \"-2.5\""},
        {R"(mouse-precision="" mouse-precision-finetune="true")", -1, -5, "mouse-precision: \"\""},
        {R"(mouse-precision=" -2 " mouse-precision-finetune="-10")", -2, -10, nullptr},
        {R"(mouse-precision="3")", 3, -5, nullptr},
    };
    TestSupport::LogCapture::EnableCategory ("gui", eLogWarning);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.attributes);
        log.Clear();
        Element element (std::string ("<envelopeeditor title=\"Amp\" ") + c.attributes + "/>");
        const auto attributes = EnvelopeEditor::GetEnvelopeEditorAttribute (NodeOf (element), shared);
        EXPECT_EQ (attributes.mousePrecision, c.normal);
        EXPECT_EQ (attributes.finePrecision, c.fine);
        const auto warnings = log.GetLinesWith ("is not wholly a number");
        if (c.warned == nullptr)
        {
            EXPECT_TRUE (warnings.empty()) << log.GetText();
            continue;
        }
        ASSERT_FALSE (warnings.empty()) << log.GetText();
        EXPECT_NE (warnings.front().find ("envelopeeditor \"Amp\": attribute "), std::string::npos) << warnings.front();
        EXPECT_NE (warnings.front().find (c.warned), std::string::npos) << warnings.front();
    }

    // The lenient reading reaches the drag: a fine precision of "-2.5" drags at half the pointer's speed.
    auto editor = make (R"(mouse-precision-finetune="-2.5")");
    const auto from = at (*editor, 2);
    Drag (*editor, from, {from + juce::Point<float> (50.0f, 0.0f)}, juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier);
    EXPECT_EQ (editor->GetCurrentPrecision(), -2);
    EXPECT_NEAR (table.values[101], 0.5f + 50.0f / 430.0f * 4.29f / 2.0f, 1e-3f);
}

TEST_F (EnvelopeEditorTest, ADisabledEditorIgnoresTheMouse)
{
    auto editor = make();
    editor->setEnabled (false);
    Drag (*editor, at (*editor, 2), {at (*editor, 2) + juce::Point<float> (50.0f, 0.0f)});
    EXPECT_TRUE (table.edits.empty());
    EXPECT_EQ (editor->GetSelectedNode(), -1);
}
