// The note curve editor: the default curve and its key table, points and bend
// handles under the mouse (one host edit per gesture), the state block that a
// preset restores and the blocks it refuses, the key glow, and its look.

#include "GraphEditorsTestSupport.h"

#include "widgets/graphs/NoteCurveEditor.h"

#include "CException.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace
{
using namespace EnvelopeTesting;
using namespace GraphEditorsTesting;
using WidgetTesting::Element;
using State = NoteCurveEditor::CurveGuiSaveStruct;

// Keys 0 to 127 take parameter ids 1000 to 1127, well clear of the state block and the table, so
// an id tells which kind of parameter it is.
constexpr unsigned kFirstKeyId = 1000;
constexpr unsigned kStateId = 500;
constexpr unsigned kTableId = 501;
const char* const kCorrupted = "Note curve editor : corrupted preset data";

// Builds the element in the order the editor expects: the key parameters first, then the state
// block, then the table. With 128 keys that makes 130 parameters; passing 127 gives the 129 that
// the refusal test needs.
std::string elementText (const std::string& colours = "bg-color=\"FFE89A3C\" fg-color=\"FF5A6470\"", int keys = 128)
{
    return "<notecurveeditor " + colours + ">" + MultipleParams (kFirstKeyId, keys) + "<multiple_params param=\""
        + std::to_string (kStateId) + "\"/><multiple_params param=\"" + std::to_string (kTableId) + "\"/></notecurveeditor>";
}

class NoteCurveEditorTest : public EnvelopeFixture
{
protected:
    void SetUp() override
    {
        EnvelopeFixture::SetUp();
        TestSupport::LogCapture::EnableCategory ("preset", eLogError);
    }

    /** 508 pixels wide, so that key k falls on x = 4 k; 200 high. */
    static std::unique_ptr<NoteCurveEditor> makeOver (const DeclarativeUI::SShared& context, int width = 508, int height = 200)
    {
        // The parsed element is gone once this returns, so the editor must work from what it took
        // in during creation. The size is set before the loading step, so the curve is laid out on
        // real pixels.
        Element element (elementText());
        std::unique_ptr<NoteCurveEditor> editor (NoteCurveEditor::Create (NodeOf (element), "Key curve", context));
        editor->setSize (width, height);
        editor->UpdateAfterChildrenLoading();
        return editor;
    }

    // Starts a test with an empty edit journal, so the edits it finds are those of its own
    // actions. The journal alone is cleared; the parameter values and blocks stay.
    std::unique_ptr<NoteCurveEditor> make()
    {
        auto editor = makeOver (shared);
        table.edits.clear();
        return editor;
    }

    // Decodes the last key table that the editor wrote. If nothing was sent, the lookup yields an
    // empty block, the size check reports it and the keys stay zero. EXPECT is used because an
    // ASSERT cannot leave a function that returns a value.
    NoteCurveEditor::KeyTable sentTable()
    {
        NoteCurveEditor::KeyTable keys{};
        const auto& bytes = table.data[kTableId];
        EXPECT_EQ (bytes.size(), sizeof (keys));
        std::memcpy (keys.data(), bytes.data(), std::min (bytes.size(), sizeof (keys)));
        return keys;
    }

    // A state the editor accepts, from which the corruption cases each start. The coordinates are
    // fractions of the editor with y counted downwards, so y = 0.2 lies 40 pixels below the top at
    // height 200. Bend i belongs to the segment between points i and i + 1.
    static State validState()
    {
        // The zeros matter: a value left in a slot beyond the count makes the whole block invalid.
        State state{};
        state.count = 3;
        state.x[0] = 0.0f, state.y[0] = 0.2f;
        state.x[1] = 0.5f, state.y[1] = 0.8f, state.bend[0] = 3.0f;
        state.x[2] = 1.0f, state.y[2] = 0.4f, state.bend[1] = -2.0f;
        return state;
    }

    // Plays the host restoring a preset: the block is put in place first, then the editor is told
    // that its parameter changed. The size is separate so that a test can hand over a truncated
    // block.
    void push (NoteCurveEditor& editor, const void* bytes, std::size_t size)
    {
        table.data[kStateId].assign (static_cast<const char*> (bytes), size);
        editor.UpdateViewFromModel (kStateId);
    }

    // The default curve is two end points at half height joined by one straight segment. At height
    // 200 they lie at y = 100, and 1 - 100 / 200 gives the 0.5 expected for each key. The count
    // checks come first because the later lines index into the points and segments; a failing
    // ASSERT leaves this helper only, not the calling test.
    static void expectDefaultCurve (const NoteCurveEditor& editor)
    {
        ASSERT_EQ (editor.GetPointCount(), 2u);
        ASSERT_EQ (editor.GetSegmentCount(), 1u);
        EXPECT_EQ (editor.GetPointCentre (0), juce::Point<int> (0, editor.getHeight() / 2));
        EXPECT_EQ (editor.GetPointCentre (1), juce::Point<int> (editor.getWidth(), editor.getHeight() / 2));
        EXPECT_EQ (editor.GetSegment (0)->GetBend(), 0.0f);
        for (const float key : editor.ComputeKeyTable())
            EXPECT_EQ (key, 0.5f);
    }

    // Clicks without moving. The target receives the release too, so it must survive its own
    // mouseDown; a right click on an inner point destroys that point and therefore cannot go
    // through here.
    static void press (juce::Component& target, juce::Point<float> at, int modifiers = juce::ModifierKeys::leftButtonModifier)
    {
        target.mouseDown (MouseAt (target, at, at, modifiers));
        target.mouseUp (MouseAt (target, at, at, 0));
    }
};

TEST_F (NoteCurveEditorTest, RefusesAnotherNumberOfParametersOrAMissingColour)
{
    // 127 keys, the state and the table make 129 parameters, one fewer than required.
    Element few (elementText ("bg-color=\"FFE89A3C\" fg-color=\"FF5A6470\"", 127));
    try
    {
        // The smart pointer takes ownership in case creation succeeds after all, so a failing test
        // does not leak the editor as well.
        std::unique_ptr<NoteCurveEditor> editor (NoteCurveEditor::Create (NodeOf (few), "Key curve", shared));
        ADD_FAILURE() << "129 parameters accepted";
    }
    catch (const CException& error)
    {
        EXPECT_EQ (WidgetTesting::MessageOf (error), "Note curve editor - Wrong number of parameters");
    }
    // Each pass leaves one colour in place and drops the other, which shows that neither has a
    // fallback.
    for (const std::string colours : {"bg-color=\"FFE89A3C\"", "fg-color=\"FF5A6470\""})
    {
        Element element (elementText (colours));
        EXPECT_THROW (std::unique_ptr<NoteCurveEditor> (NoteCurveEditor::Create (NodeOf (element), "Key curve", shared)),
                      CException)
            << colours;
    }
}

TEST_F (NoteCurveEditorTest, TheDefaultCurveIsFlatAndSendsNothingUntilEdited)
{
    auto editor = makeOver (shared);
    EXPECT_TRUE (table.edits.empty()) << "building sends neither the state nor the table";
    expectDefaultCurve (*editor);
    // These sizes belong to a height of 200; the resize test finds 30, 10 and 15 once the editor
    // is halved.
    EXPECT_EQ (editor->GetPointSize(), 60);
    EXPECT_EQ (editor->GetHandleWidth(), 20);
    EXPECT_EQ (editor->GetHandleHeight(), 31);
    EXPECT_EQ (editor->GetPoint (0)->getName(), "Note Curve Editor Point 0");
    EXPECT_EQ (editor->GetSegment (0)->getName(), "Note Curve Editor Segment 0");

    // An explicit send is needed here, since building the editor leaves the table parameter
    // unwritten.
    editor->SendCurveDataToProcessor();
    for (const float key : sentTable())
        EXPECT_EQ (key, 0.5f);
}

// The expected levels are worked out by hand from straight lines between the pixel centres, with
// key k read at x = 4 k.
TEST_F (NoteCurveEditorTest, TheKeyTableFollowsTheCurveFromEdgeToEdge)
{
    auto editor = make();
    // The returned index is the place in the curve from left to right: 1 lies between the two end
    // points. The centre follows from 0.5 * 508 = 254 and 0.25 * 200 = 50.
    ASSERT_EQ (editor->AddPoint (0.5f, 0.25f, true, 0.0f), 1u);
    EXPECT_EQ (editor->GetPointCentre (1), juce::Point<int> (254, 50));
    editor->SendCurveDataToProcessor();
    const auto keys = sentTable();
    // Turns a pixel height into a key level; pixels count downwards and levels upwards, so y = 50
    // becomes 0.75.
    const auto level = [] (float y)
    { return 1.0f - y / 200.0f; };
    EXPECT_EQ (keys[0], 0.5f) << "key 0 takes the first point's level";
    EXPECT_EQ (keys[127], 0.5f) << "key 127 takes the last point's level";
    // Key 32 lies at x = 128 on the line falling from y = 100 to y = 50 over 254 pixels, so y is
    // about 74.8 and the level about 0.626. Key 64, at x = 256, is already 2 pixels into the
    // second segment, and key 96 is 130 pixels into it.
    EXPECT_NEAR (keys[32], level (100.0f - 128.0f * 50.0f / 254.0f), 1e-6f);
    EXPECT_NEAR (keys[64], level (50.0f + 2.0f * 50.0f / 254.0f), 1e-6f);
    EXPECT_NEAR (keys[96], level (50.0f + 130.0f * 50.0f / 254.0f), 1e-6f);

    // Two points at the same x make a vertical step; the key there takes the right-hand level.
    ASSERT_EQ (editor->AddPoint (0.5f, 0.75f, true, 0.0f), 2u) << "ties go after";
    // The arguments are the top-left corner of a 60-pixel point, so 226 and 120 put the centre at
    // (256, 150). The right-hand point has to move first: both stand at x = 254, and the left one
    // could not pass it to reach 256.
    editor->ApplyPointConstraints (2, 226, 120);
    editor->ApplyPointConstraints (1, 226, 20);
    EXPECT_EQ (editor->GetPointCentre (1), juce::Point<int> (256, 50));
    EXPECT_EQ (editor->GetPointCentre (2), juce::Point<int> (256, 150));
    // Key 64 falls exactly on the step at x = 256, where y is both 50 and 150; 1 - 150 / 200 gives
    // the 0.25 of the right-hand side. Key 63, 4 pixels earlier, still follows the first segment.
    EXPECT_EQ (editor->ComputeKeyTable()[64], 0.25f);
    EXPECT_NEAR (editor->ComputeKeyTable()[63], level (100.0f - 252.0f * 50.0f / 256.0f), 1e-6f);
}

TEST_F (NoteCurveEditorTest, ASavedStateRestoresTheSamePointsAndBends)
{
    auto editor = make();
    editor->AddPoint (0.3f, 0.2f, true, 0.0f);
    editor->AddPoint (0.7f, 0.9f, true, 0.0f);
    editor->ApplySegmentArrowConstraints (1, 0); // bends the middle segment towards its left point's level
    const float bend = editor->GetSegment (1)->GetBend();
    ASSERT_NE (bend, 0.0f);
    // The size is checked before the block is reused, so a missing or cut block fails here and not
    // as a puzzling difference in the restored curve.
    ASSERT_EQ (table.data[kStateId].size(), sizeof (State));
    const auto saved = table.data[kStateId];

    // A second, separate parameter table makes sure the restored editor learns of the curve
    // through the copied block alone. The declarations run from table to generator to context
    // because each holds on to the one before it.
    WidgetTesting::ParameterTable otherTable;
    WidgetTesting::Generator otherGenerator{otherTable};
    DeclarativeUI::SShared other;
    other.mParamControllerGenerator = &otherGenerator;
    // Built before the block is in place, so this editor starts from the default curve and changes
    // on the notification. The editor opened further down finds the block already there.
    auto restored = makeOver (other);
    otherTable.data[kStateId] = saved;
    restored->UpdateViewFromModel (kStateId);
    EXPECT_TRUE (otherTable.edits.empty()) << "restoring writes nothing back";
    ASSERT_EQ (restored->GetPointCount(), 4u);
    ASSERT_EQ (restored->GetSegmentCount(), 3u);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ (restored->GetPointCentre (i), editor->GetPointCentre (i)) << i;
    // The bends are compared exactly, not nearly: the block carries them as floats and restoring
    // must not recompute them from handle pixels.
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ (restored->GetSegment (i)->GetBend(), editor->GetSegment (i)->GetBend()) << i;
    EXPECT_EQ (restored->ComputeKeyTable(), editor->ComputeKeyTable());

    // An editor opened over a stored curve shows it at once.
    auto opened = makeOver (other);
    EXPECT_EQ (opened->GetPointCount(), 4u);
    EXPECT_EQ (opened->GetSegment (1)->GetBend(), bend);

    // A first point in the top-left corner is a point like any other.
    auto state = validState();
    // Point 0 now reads x = 0 and y = 0, the same as an unused slot, so the count alone can tell
    // that it is real.
    state.y[0] = 0.0f;
    push (*editor, &state, sizeof (state));
    EXPECT_EQ (editor->GetPointCentre (0), juce::Point<int> (0, 0));
}

TEST_F (NoteCurveEditorTest, ACorruptedStateIsLoggedAndGivesTheDefaultCurve)
{
    // One way to spoil a valid state; the name goes into the failure message to identify the case.
    struct Case
    {
        const char* what;
        std::function<void (State&)> spoil;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Each case breaks a single rule. For this reason the one-point case also zeroes the two slots
    // it gives up; otherwise it could be refused for values beyond the count. 33 is the first
    // count above the 32 points a curve may hold, and 0xFFFFFFFF would run far past the arrays if
    // it were used as a loop bound.
    const Case cases[] = {
        {"one point", [] (State& s)
         { s.count = 1, s.x[1] = s.y[1] = s.x[2] = s.y[2] = 0.0f; }},
        {"33 points", [] (State& s)
         { s.count = 33; }},
        {"a huge count", [] (State& s)
         { s.count = 0xFFFFFFFFu; }},
        {"a NaN x", [nan] (State& s)
         { s.x[1] = nan; }},
        {"an infinite y", [inf] (State& s)
         { s.y[0] = inf; }},
        {"a NaN bend", [nan] (State& s)
         { s.bend[0] = nan; }},
        {"an infinite bend", [inf] (State& s)
         { s.bend[1] = -inf; }},
        {"a point beyond the count", [] (State& s)
         { s.x[5] = 0.25f; }},
        {"a NaN beyond the count", [nan] (State& s)
         { s.y[7] = nan; }},
        {"a point below the bottom", [] (State& s)
         { s.y[1] = 1.5f; }},
    };
    auto editor = make();
    for (const auto& c : cases)
    {
        auto state = validState();
        c.spoil (state);
        // Emptied for each case, so that the line found below was logged for this block and not
        // for an earlier one.
        log.Clear();
        push (*editor, &state, sizeof (state));
        EXPECT_TRUE (log.Contains ("preset", "error", kCorrupted)) << c.what;
        expectDefaultCurve (*editor);
        // The editor's next send carries no NaN whatever it was given.
        editor->SendCurveDataToProcessor();
        for (const float key : sentTable())
            EXPECT_TRUE (std::isfinite (key)) << c.what;
    }

    // A short block is refused without reading past its end (exactly sized on the heap for the sanitizers).
    const auto state = validState();
    std::vector<std::uint8_t> shortBlock (sizeof (state) - 1);
    std::memcpy (shortBlock.data(), &state, shortBlock.size());
    log.Clear();
    // Called directly to see the return value, which the route through UpdateViewFromModel does
    // not show.
    EXPECT_FALSE (editor->ConsumeGuiData (shortBlock.data(), shortBlock.size()));
    EXPECT_TRUE (log.Contains ("preset", "error", kCorrupted));
    expectDefaultCurve (*editor);
    push (*editor, &state, 100);
    expectDefaultCurve (*editor);
    // An empty block with no address is refused like any other short one.
    EXPECT_FALSE (editor->ConsumeGuiData (nullptr, 0));

    // The line begins with where it was written.
    const auto lines = log.GetLinesWith (kCorrupted);
    // Guards the use of back() below, which must not be called on an empty list.
    ASSERT_FALSE (lines.empty());
    EXPECT_NE (lines.back().find ("NoteCurveEditor.cpp:"), std::string::npos) << lines.back();
    EXPECT_NE (lines.back().find ("[ ConsumeGuiData ]"), std::string::npos) << lines.back();

    log.Clear();
    table.edits.clear();
    // The same state in full length is accepted without a log line, so the refusals above came
    // from the missing bytes and not from its contents.
    EXPECT_TRUE (editor->ConsumeGuiData (reinterpret_cast<const std::uint8_t*> (&state), sizeof (state)));
    EXPECT_FALSE (log.Contains (kCorrupted));
    EXPECT_EQ (editor->GetPointCount(), 3u);
    EXPECT_TRUE (table.edits.empty()) << "restoring writes nothing back";
}

TEST_F (NoteCurveEditorTest, EachGestureIsOneEditOfTheStateAndTable)
{
    // Both parameters are begun before either is ended, so the state and the table change together
    // within one edit.
    const std::vector<std::string> onePair = {"begin 500", "begin 501", "end 500", "end 501"};
    auto editor = make();

    // A press on the editor adds a point with a straight segment to its right.
    press (*editor, {127.0f, 150.0f});
    ASSERT_EQ (editor->GetPointCount(), 3u);
    EXPECT_EQ (editor->GetPointCentre (1), juce::Point<int> (127, 150));
    EXPECT_EQ (Gestures (table), onePair);
    // A click writes each parameter once, the state before the table.
    EXPECT_EQ (WrittenIds (table), (std::vector<unsigned>{kStateId, kTableId}));

    // Dragging a point writes at each step and is still one edit.
    table.edits.clear();
    // The press is at the middle of the 60-pixel point and the last position lies 30 to the right
    // and 20 up, so the centre goes from (127, 150) to (157, 130). Three steps, each writing the
    // state and the table, make the six writes.
    Drag (*editor->GetPoint (1), {30.0f, 30.0f}, {{40.0f, 30.0f}, {50.0f, 20.0f}, {60.0f, 10.0f}});
    EXPECT_EQ (Gestures (table), onePair);
    EXPECT_EQ (WrittenIds (table).size(), 6u);
    EXPECT_EQ (editor->GetPointCentre (1), juce::Point<int> (157, 130));

    table.edits.clear();
    // Segment 0 now runs from y = 100 to y = 130; on a flat segment the same drag would leave the
    // bend at 0.
    Drag (*editor->GetSegment (0), {10.0f, 10.0f}, {{10.0f, 20.0f}, {10.0f, 30.0f}});
    EXPECT_EQ (Gestures (table), onePair);
    EXPECT_NE (editor->GetSegment (0)->GetBend(), 0.0f);

    // A right click removes an inner point in one edit; the end points stay without any.
    table.edits.clear();
    press (*editor->GetPoint (0), {30.0f, 30.0f}, juce::ModifierKeys::rightButtonModifier);
    EXPECT_TRUE (table.edits.empty());
    auto& removed = *editor->GetPoint (1);
    // The point is destroyed inside this call, so the reference must not be used again. The edit
    // is opened and closed within the press, as no release can follow.
    removed.mouseDown (MouseAt (removed, {30.0f, 30.0f}, {30.0f, 30.0f}, juce::ModifierKeys::rightButtonModifier));
    EXPECT_EQ (editor->GetPointCount(), 2u) << "and the point is gone: its release goes nowhere";
    EXPECT_EQ (Gestures (table), onePair);

    // A preset that replaces the curve under a dragged point ends the edit the point can no longer end.
    editor->AddPoint (0.5f, 0.5f, true, 0.0f);
    // Cleared after AddPoint, which writes the curve itself.
    table.edits.clear();
    auto& dragged = *editor->GetPoint (1);
    dragged.mouseDown (MouseAt (dragged, {30.0f, 30.0f}, {30.0f, 30.0f}));
    const auto state = validState();
    push (*editor, &state, sizeof (state));
    EXPECT_EQ (Gestures (table), onePair);
    // The dragged point went with the old curve, so its reference is dead and the release is given
    // to the editor.
    editor->mouseUp (MouseAt (*editor, {30.0f, 30.0f}, {30.0f, 30.0f}, 0));
    EXPECT_EQ (Gestures (table), onePair) << "a release elsewhere ends nothing more";

    // Only the left button draws.
    table.edits.clear();
    press (*editor, {200.0f, 50.0f}, juce::ModifierKeys::rightButtonModifier);
    EXPECT_TRUE (table.edits.empty());
}

TEST_F (NoteCurveEditorTest, PointsStayBetweenTheirNeighboursAndTheEdges)
{
    auto editor = make();
    editor->AddPoint (0.25f, 0.5f, true, 0.0f);
    editor->AddPoint (0.75f, 0.5f, true, 0.0f);
    // The inner points are centred at x = 127 and 381, so their left edges are at 97 and 351.
    const int left1 = editor->GetPoint (1)->getX(), left2 = editor->GetPoint (2)->getX();

    editor->ApplyPointConstraints (0, 300, -500);
    EXPECT_EQ (editor->GetPointCentre (0), juce::Point<int> (0, 0)) << "the first point moves only vertically";
    editor->ApplyPointConstraints (3, 10, 1000);
    EXPECT_EQ (editor->GetPointCentre (3), juce::Point<int> (508, 200));
    // The order of these two moves matters: point 1 is pushed against point 2 at 351 first, and
    // point 2 is then stopped on that same place. Neighbours may share an x but not swap.
    editor->ApplyPointConstraints (1, 1000, 70);
    EXPECT_EQ (editor->GetPoint (1)->getX(), left2) << "not past its right neighbour";
    editor->ApplyPointConstraints (2, -1000, 70);
    EXPECT_EQ (editor->GetPoint (2)->getX(), left2) << "not past its left neighbour, which now stands on it";
    // Confirms that point 1 really travelled, from 97 to 351.
    EXPECT_GT (left2, left1);
    editor->ApplyPointConstraints (9, 0, 0); // no such point

    const auto keys = editor->ComputeKeyTable();
    // The top edge gives level 1 and the bottom edge level 0, with no margin lost to the size of
    // the points.
    EXPECT_EQ (keys[0], 1.0f);
    EXPECT_EQ (keys[127], 0.0f);

    // A resize keeps the end points on the edges and scales the rest with the height.
    editor->setSize (254, 100);
    EXPECT_EQ (editor->GetPointSize(), 30);
    EXPECT_EQ (editor->GetPointCentre (0), juce::Point<int> (0, 0));
    EXPECT_EQ (editor->GetPointCentre (3), juce::Point<int> (254, 100));
    EXPECT_EQ (editor->GetHandleWidth(), 10);
    EXPECT_EQ (editor->GetHandleHeight(), 15);
}

TEST_F (NoteCurveEditorTest, AHandleBendsItsSegmentBetweenTheTwoLevels)
{
    auto editor = make();
    // With both ends at y = 100 there is no height between them in which a handle could stand, so
    // the bend stays 0.
    editor->ApplySegmentArrowConstraints (0, 0);
    EXPECT_EQ (editor->GetSegment (0)->GetBend(), 0.0f) << "a flat segment does not bend";

    // 478 + 30 and -30 + 30 put the centre at (508, 0); the segment now climbs from y = 100 to the
    // top.
    editor->ApplyPointConstraints (1, 478, -30); // the right end to the top
    // Reads the points and the bend afresh at each call, so it gives the curve's height at the
    // segment's middle after whatever edit came last.
    const auto middle = [&editor]
    {
        const auto a = editor->GetPointCentre (0).toFloat(), b = editor->GetPointCentre (1).toFloat();
        return NoteCurveEditor::CurveAt (254.0f, a.x, a.y, b.x, b.y, editor->GetSegment (0)->GetBend());
    };
    // The strongest bend, about 9.19. Half of it is ln 99, which leaves the middle of the curve 1
    // / (1 + 99) = 1 % of the way between the two levels.
    const float fullBend = 2.0f * std::log (99.0f);

    editor->ApplySegmentArrowConstraints (0, 1000); // onto the left point's level
    EXPECT_NEAR (editor->GetSegment (0)->GetBend(), fullBend, 1e-4f);
    EXPECT_NEAR (middle(), 99.0f, 0.05f) << "1 % of the way from the left level";
    // Far above the segment, the handle stops at the right point's level; the bend changes sign
    // and the middle goes from y = 99 to y = 1.
    editor->ApplySegmentArrowConstraints (0, -1000);
    EXPECT_NEAR (editor->GetSegment (0)->GetBend(), -fullBend, 1e-4f);
    EXPECT_NEAR (middle(), 1.0f, 0.05f) << "99 % of the way";

    // Placing a handle from its bend puts its centre on the curve at the segment's middle.
    editor->ApplySegmentArrowConstraints (0, 20);
    const float bend = editor->GetSegment (0)->GetBend();
    editor->UpdateSegment (0);
    const auto& handle = *editor->GetSegment (0);
    EXPECT_EQ (handle.getX() + editor->GetHandleWidth() / 2, 254);
    // One pixel of tolerance is needed because the handle stands on whole pixels and its height of
    // 31 has no whole middle.
    EXPECT_NEAR (static_cast<float> (handle.getY()) + static_cast<float> (editor->GetHandleHeight()) * 0.5f, middle(), 1.0f);
    // Placing the handle must not derive the bend again from its rounded position, or the curve
    // would creep at each layout.
    EXPECT_EQ (handle.GetBend(), bend);
}

TEST_F (NoteCurveEditorTest, RemovingAPointKeepsTheLeftBendAndTheCurveHoldsAtMostThirtyTwoPoints)
{
    auto editor = make();
    editor->AddPoint (0.5f, 0.2f, true, 0.0f);
    editor->ApplySegmentArrowConstraints (0, 40);
    const float leftBend = editor->GetSegment (0)->GetBend();
    ASSERT_NE (leftBend, 0.0f);
    table.edits.clear();
    // With three points, 0 and 2 are the ends; asking to remove them does nothing and writes
    // nothing.
    editor->RemovePoint (0);
    editor->RemovePoint (2);
    EXPECT_TRUE (table.edits.empty()) << "the end points stay";
    editor->RemovePoint (1);
    ASSERT_EQ (editor->GetPointCount(), 2u);
    ASSERT_EQ (editor->GetSegmentCount(), 1u);
    // The two segments merge into one that keeps the left bend, although its right end is now
    // another point.
    EXPECT_EQ (editor->GetSegment (0)->GetBend(), leftBend);
    EXPECT_EQ (editor->GetSegment (0)->GetIndex(), 0u);
    EXPECT_EQ (WrittenIds (table), (std::vector<unsigned>{kStateId, kTableId}));

    // Thirty inner points between the two ends reach the limit of 32. Each goes in just before the
    // right end, which is renumbered every time.
    for (int k = 1; k <= 30; ++k)
        ASSERT_NE (editor->AddPoint (static_cast<float> (k) / 31.0f, 0.5f, true, 0.0f), static_cast<std::uint32_t> (-1));
    ASSERT_EQ (editor->GetPointCount(), 32u);
    // A full curve refuses the point and returns the largest 32-bit value in place of an index.
    EXPECT_EQ (editor->AddPoint (0.5f, 0.1f, true, 0.0f), static_cast<std::uint32_t> (-1));
    for (std::size_t i = 0; i < 32; ++i)
        EXPECT_EQ (editor->GetPoint (i)->GetIndex(), i);
    table.edits.clear();
    press (*editor, {100.0f, 20.0f});
    EXPECT_EQ (editor->GetPointCount(), 32u);
    EXPECT_EQ (WrittenIds (table), (std::vector<unsigned>{kStateId, kTableId})) << "sent again all the same";
}

TEST_F (NoteCurveEditorTest, AKeyGlowsWhileItsDisplayParameterIsSetAndFadesInTwentyTicks)
{
    // The timer callback is called by hand here, so the fade is counted in ticks and does not
    // depend on real time or a message loop.
    auto editor = make();
    const unsigned key = kFirstKeyId + 60;
    table.values[key] = 0.0f;
    editor->UpdateViewFromModel (key);
    EXPECT_EQ (editor->GetActivityCounter (60), 0);
    EXPECT_FALSE (editor->isTimerRunning());

    table.values[key] = 1.0f;
    editor->UpdateViewFromModel (key);
    EXPECT_EQ (editor->GetActivityCounter (60), 20);
    EXPECT_EQ (editor->GetActivityLevel (60), 200) << "full height";
    EXPECT_TRUE (editor->isTimerRunning());
    table.values[key + 4] = 0.5f;
    editor->UpdateViewFromModel (key + 4);
    EXPECT_EQ (editor->GetActivityLevel (64), 0) << "below 1: no solid bar, the fade alone";
    // A NaN starts no glow at all, unlike the 0.5 above.
    table.values[key + 8] = std::numeric_limits<float>::quiet_NaN();
    editor->UpdateViewFromModel (key + 8);
    EXPECT_EQ (editor->GetActivityCounter (68), 0);

    // The counter falls from 20 to 1 in nineteen ticks even though the parameter still reads 1.
    // The twentieth brings it to 0, and with no glow left the timer stops.
    for (int tick = 0; tick < 19; ++tick)
        editor->timerCallback();
    EXPECT_EQ (editor->GetActivityCounter (60), 1);
    EXPECT_TRUE (editor->isTimerRunning());
    editor->timerCallback();
    EXPECT_EQ (editor->GetActivityCounter (60), 0);
    EXPECT_FALSE (editor->isTimerRunning());

    editor->UpdateViewFromModel (kTableId);
    editor->UpdateViewFromModel (7);
    EXPECT_EQ (editor->GetPointCount(), 2u) << "the table and unbound ids change nothing";
}

TEST_F (NoteCurveEditorTest, LooksLikeItsReference)
{
    auto editor = make();
    editor->SetTextColour (kText);
    editor->AddPoint (0.3f, 0.25f, true, 0.0f);
    editor->AddPoint (0.7f, 0.8f, true, 0.0f);
    editor->ApplySegmentArrowConstraints (1, 150);
    editor->ApplyPointConstraints (0, 0, 110);
    // One key at full value and one below it, so the picture holds both a solid bar and a fade
    // without one.
    for (const auto& [key, value] : {std::pair<unsigned, float>{36, 1.0f}, {72, 0.5f}})
    {
        table.values[kFirstKeyId + key] = value;
        editor->UpdateViewFromModel (kFirstKeyId + key);
    }
    for (int tick = 0; tick < 5; ++tick)
        editor->timerCallback();
    ExpectLooksLike (*editor, "note_curve_editor");
}

} // namespace
} // namespace JuceQuorvelLib
} // namespace Quorvel
