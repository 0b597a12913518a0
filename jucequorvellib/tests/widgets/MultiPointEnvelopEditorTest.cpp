// The multi-point envelope editor, built from its description with its label
// siblings: its points and bends from the parameters, what a click, a drag and
// a right click send (each one host edit), the bend handles and the cursor.

#include "EnvelopeTestSupport.h"
#include "WidgetTestSupport.h"

#include "widgets/graphs/MultiPointEnvelopEditor.h"

#include "CException.h"
#include "ReferencePicture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>

using namespace Quorvel;
using namespace Quorvel::JuceQuorvelLib;
using namespace Quorvel::JuceQuorvelLib::EnvelopeTesting;
using Quorvel::JuceQuorvelLib::WidgetTests::WidgetBuilder;
using Quorvel::JuceQuorvelLib::WidgetTesting::Element;

namespace
{
// Both ids are also written out in the description that build() assembles (param 50 and param 30),
// so a change here needs the same change there.
constexpr unsigned kPlay = 50;
constexpr unsigned kLastActive = 30;

// A point travels as one 8-byte block: x in the first four bytes, y in the last four, both as the
// machine's own floats and both fractions of the editor's size, y counted from the bottom.
std::vector<std::uint8_t> blob (float x, float y)
{
    std::vector<std::uint8_t> bytes (8);
    std::memcpy (bytes.data(), &x, 4);
    std::memcpy (bytes.data() + 4, &y, 4);
    return bytes;
}

// A block that is missing or not 8 bytes long gives (-1, -1), which equals none of the points the
// tests expect, so an unsent point fails the comparison instead of reading stray memory.
std::pair<float, float> floatsOf (const std::vector<std::uint8_t>& bytes)
{
    float x = -1.0f, y = -1.0f;
    if (bytes.size() == 8)
    {
        std::memcpy (&x, bytes.data(), 4);
        std::memcpy (&y, bytes.data() + 4, 4);
    }
    return {x, y};
}

// Each test builds an editor of 400 by 200 pixels, acts on it with mouse events or
// UpdateViewFromModel, then reads the results from three places: point blocks in builder->data,
// plain values in model, and the order of edits in builder->journal. A point (x, y) therefore sits
// at pixel (400x, 200(1 - y)): (0.25, 0.75) is (100, 50).
class MultiPointEnvelopEditorTest : public WidgetTests::WidgetFixture
{
protected:
    void SetUp() override
    {
        WidgetFixture::SetUp();
        TestSupport::EnsureJuceGui();
    }

    /** Four points (10 to 13), segments 20 to 22 (or as given), the active count in 30 and the play state in 50;
        the labels come after the editor, in its parent. */
    MultiPointEnvelopEditor* build (const std::map<unsigned, std::vector<std::uint8_t>>& blocks,
                                    const std::string& segments = "<multiple_params param=\"20\"/><multiple_params param=\"21\"/><multiple_params param=\"22\"/>",
                                    const std::string& maxPoints = "4")
    {
        // Kept in a member because the builder that will hold the blocks does not exist yet;
        // BuildWith copies them into it.
        pendingData = blocks;
        // The parameter list is read by position: the first max-points entries are points, the
        // following ones segments, and the titled entry holds the active count. With the defaults
        // that makes 4 + 3 + 1 = 8 entries.
        const std::string xml =
            "<smartcomponent title=\"Env Panel\" x=\"0\" y=\"0\" w=\"400\" h=\"300\">"
            "<multipointenvelopeditor title=\"Env\" x=\"0\" y=\"0\" w=\"400\" h=\"200\" param=\"50\" max-points=\""
            + maxPoints
            + "\" segment-color=\"FFE89A3C\">"
              "<multiple_params param=\"10\"/><multiple_params param=\"11\"/><multiple_params param=\"12\"/>"
              "<multiple_params param=\"13\"/>"
            + segments
            + "<multiple_params param=\"30\" title=\"EnvelopLastActivePointIndex\"/>"
              "</multipointenvelopeditor>"
              "<label title=\"Env_XLabel\" x=\"0\" y=\"210\" w=\"120\" h=\"20\"/>"
              "<label title=\"Env_YLabel\" x=\"130\" y=\"210\" w=\"120\" h=\"20\"/>"
              "<label title=\"Env_CursorLabel\" x=\"260\" y=\"210\" w=\"120\" h=\"20\"/>"
              "</smartcomponent>";
        builder = BuildWith (xml);
        // Gives null when the description was refused, which the refusal test relies on; the
        // outcome itself stays in built.
        return Find<MultiPointEnvelopEditor> ("Env");
    }

    /** Builds with the data blocks in place before the editor reads them. */
    std::unique_ptr<WidgetBuilder> BuildWith (const std::string& components)
    {
        // The previous interface leaves the root while its builder is still alive, since the
        // builder member is replaced only after this function returns. A test that builds in a
        // loop must fetch its editor again each time.
        root.RemoveChildren();
        folder.write ("main.xml", "<rootnode><components x=\"0\" y=\"0\" w=\"400\" h=\"300\">" + components + "</components></rootnode>");
        auto made = std::make_unique<WidgetBuilder> (presets, midi, &root, model);
        // Has to come before BuildUI: the editor takes its points from these blocks while it is
        // being built.
        made->data = pendingData;
        built = made->BuildUI (folder.file ("main.xml"), {}, true);
        return made;
    }

    /** Three active segments: points at (0, 0.5), (0.25, 0.75), (0.5, 0.25), (1, 0.5). */
    MultiPointEnvelopEditor* fullEnvelope()
    {
        // The count is overwritten, but the segment values below are only filled in where absent,
        // so a test that wants bends sets 20 to 22 before calling this.
        model.values[kLastActive] = 1.0f;
        for (const unsigned segment : {20u, 21u, 22u})
            model.values.emplace (segment, 0.5f); // straight unless a test bends them
        return build ({{10, blob (0.0f, 0.5f)}, {11, blob (0.25f, 0.75f)}, {12, blob (0.5f, 0.25f)}, {13, blob (1.0f, 0.5f)}});
    }

    std::string textOf (const std::string& label) const { return Find<DeclarativeUI::SmartComponent> (label)->GetText(); }

    // Keeps the begin and end lines of the journal in their order and drops the data lines between
    // them, so one drag with several moves should still give a single pair.
    std::vector<std::string> gestures() const
    {
        std::vector<std::string> found;
        for (const auto& line : builder->journal)
            if (line.rfind ("begin ", 0) == 0 || line.rfind ("end ", 0) == 0)
                found.push_back (line);
        return found;
    }

    std::map<unsigned, std::vector<std::uint8_t>> pendingData;
    // Stays alive for the whole test, as the editor's blocks and edits are read back from it after
    // the build.
    std::unique_ptr<WidgetBuilder> builder;
};
} // namespace

TEST_F (MultiPointEnvelopEditorTest, ShowsThePointsAndActiveCountTheParametersHold)
{
    auto* editor = fullEnvelope();
    ASSERT_NE (editor, nullptr) << built;
    ASSERT_EQ (editor->GetPointCount(), 4u) << "every handle exists from the start";
    EXPECT_EQ (editor->GetActiveCount(), 3u);
    const juce::Point<int> expected[] = {{0, 100}, {100, 50}, {200, 150}, {400, 100}};
    // Three active segments need four points, each at (400x, 200(1 - y)); the third, (0.5, 0.25),
    // lands on (200, 150).
    for (std::size_t k = 0; k < 4; ++k)
    {
        EXPECT_EQ (editor->GetPoint (k).GetCenterPosition(), expected[k]) << "point " << k;
        EXPECT_TRUE (editor->GetPoint (k).isVisible());
        EXPECT_EQ (editor->GetPoint (k).getName().toStdString(), "Point " + std::to_string (k));
    }
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_TRUE (editor->GetSegment (i).isVisible()) << "segment " << i << ", the last one included";

    WidgetTesting::ExpectMatchesReference (Render (*editor), "widgets/envelopes/reference/multipoint_envelope", "rendered/multipoint_envelope");
}

TEST_F (MultiPointEnvelopEditorTest, KeepsTheActiveCountWithinItsPointsAndSegments)
{
    struct Case
    {
        float value;
        std::string segments;
        unsigned expected;
    };
    const std::string two = "<multiple_params param=\"20\"/><multiple_params param=\"21\"/>";
    const std::string three = two + "<multiple_params param=\"22\"/>";
    // The parameter is a fraction of the segments available: 0.4 of three is 1.2, read as 1.
    // Values outside 0 to 1 stop at the ends, -3 at none and 7 at three, and listing only two
    // segments lowers the top to 2 although four points exist.
    const Case cases[] = {{1.0f, three, 3}, {1.0f, two, 2}, {0.4f, three, 1}, {-3.0f, three, 0}, {7.0f, three, 3}};
    for (const auto& c : cases)
    {
        model.values[kLastActive] = c.value;
        auto* editor = build ({}, c.segments);
        ASSERT_NE (editor, nullptr);
        EXPECT_EQ (editor->GetActiveCount(), c.expected) << c.value << " with " << c.segments;
        // A count of n segments shows n + 1 points, so a count of 0 still shows point 0.
        for (std::size_t k = 0; k < editor->GetPointCount(); ++k)
            EXPECT_EQ (editor->GetPoint (k).isVisible(), k <= c.expected) << "point " << k;
    }
}

TEST_F (MultiPointEnvelopEditorTest, ABackgroundClickAddsAPointAndSendsTheActivePoints)
{
    model.values[kLastActive] = 0.34f; // one of three segments
    auto* editor = build ({{10, blob (0.0f, 0.5f)}, {11, blob (1.0f, 0.5f)}});
    ASSERT_EQ (editor->GetActiveCount(), 1u);
    builder->journal.clear();
    model.writes.clear();

    // Pixel (100, 50) is 100 / 400 = 0.25 across and 1 - 50 / 200 = 0.75 up. It falls between the
    // two active points, so it becomes point 1 and the old last point moves on to parameter 12.
    editor->mouseDown (MouseAt (*editor, {100.0f, 50.0f}, {100.0f, 50.0f}));
    EXPECT_EQ (editor->GetActiveCount(), 2u);
    EXPECT_EQ (floatsOf (builder->data[10]), std::make_pair (0.0f, 0.5f));
    EXPECT_EQ (floatsOf (builder->data[11]), std::make_pair (0.25f, 0.75f)) << "the new point, between the two";
    EXPECT_EQ (floatsOf (builder->data[12]), std::make_pair (1.0f, 0.5f)) << "the former last point, now third";
    // Two of three segments are now active: 2 / 3, written as 0.67.
    EXPECT_NE (std::find (model.writes.begin(), model.writes.end(), "30=0.67"), model.writes.end());
    // Every write of the click lies inside the edit of its parameter.
    std::map<std::string, int> open;
    // Counts the edits open for each parameter while walking the journal in order. A data line
    // needs exactly one open edit, so a write before its begin, after its end or inside a doubled
    // begin fails; the last loop catches an edit left open.
    for (const auto& line : builder->journal)
    {
        if (line.rfind ("begin ", 0) == 0)
            ++open[line.substr (6)];
        else if (line.rfind ("end ", 0) == 0)
            --open[line.substr (4)];
        else if (line.rfind ("data ", 0) == 0)
        {
            // Cuts the id out of a line such as "data 11 ...": from character 5 up to the next
            // space gives "11".
            const auto id = line.substr (5, line.find (' ', 5) - 5);
            EXPECT_EQ (open[id], 1) << line;
        }
    }
    for (const auto& [id, count] : open)
        EXPECT_EQ (count, 0) << id;

    // The last free point is taken; with every point active, a click adds nothing.
    editor->mouseDown (MouseAt (*editor, {300.0f, 20.0f}, {300.0f, 20.0f}));
    editor->mouseDown (MouseAt (*editor, {350.0f, 20.0f}, {350.0f, 20.0f}));
    EXPECT_EQ (editor->GetActiveCount(), 3u);
}

TEST_F (MultiPointEnvelopEditorTest, RemovingAPointShiftsTheBendsToItsRight)
{
    model.values[20] = 0.2f;
    model.values[21] = 0.5f;
    model.values[22] = 0.8f;
    auto* editor = fullEnvelope();
    // Read before the removal, because afterwards segment 2 is no longer active and its bend
    // belongs to segment 1.
    const float first = editor->GetSegment (0).GetTension();
    const float third = editor->GetSegment (2).GetTension();
    EXPECT_NEAR (editor->GetSegment (1).GetTension(), 0.0f, 1e-3f);

    auto& point = editor->GetPoint (1);
    const juce::Point<float> centre (13.0f, 13.0f);
    // The right button goes down and up on the same spot, the centre of the handle in its own
    // coordinates, with no move in between.
    point.mouseDown (MouseAt (point, centre, centre, juce::ModifierKeys::rightButtonModifier));
    point.mouseUp (MouseAt (point, centre, centre, 0));
    EXPECT_EQ (editor->GetActiveCount(), 2u);
    EXPECT_EQ (editor->GetSegment (0).GetTension(), first) << "the bend to the left stays";
    EXPECT_EQ (editor->GetSegment (1).GetTension(), third) << "the bend to the right moved one segment back";
    // The points close up by one: the former points 2 and 3 are sent again through parameters 11
    // and 12, and parameter 13 is left for the removed one.
    EXPECT_EQ (floatsOf (builder->data[11]), std::make_pair (0.5f, 0.25f));
    EXPECT_EQ (floatsOf (builder->data[12]), std::make_pair (1.0f, 0.5f));
    EXPECT_GT (floatsOf (builder->data[13]).first, 1.0f) << "the removed point is parked beyond the right edge";
    EXPECT_FLOAT_EQ (floatsOf (builder->data[13]).second, 0.5f) << "at the height where the value reads 0";
}

TEST_F (MultiPointEnvelopEditorTest, DraggingAPointIsOneEditAndStaysBetweenItsNeighbours)
{
    auto* editor = fullEnvelope();
    builder->journal.clear();
    auto& inner = editor->GetPoint (1);
    const juce::Point<float> centre (13.0f, 13.0f);
    // Two moves in one gesture, starting from (100, 50). The second asks for x 400 and y -250; x
    // stops at 200, where point 2 stands, and y at 0.
    Drag (inner, centre, {centre + juce::Point<float> (50.0f, 50.0f), centre + juce::Point<float> (300.0f, -300.0f)});
    EXPECT_EQ (inner.GetCenterPosition(), juce::Point<int> (200, 0)) << "stopped at its right neighbour, top edge";
    EXPECT_EQ (floatsOf (builder->data[11]), std::make_pair (0.5f, 1.0f));
    EXPECT_EQ (textOf ("Env_YLabel"), "Value: 1.00");
    // Half the width reads 20 seconds, so the whole axis spans 40.
    EXPECT_EQ (textOf ("Env_XLabel"), "Time: 20.000 s");
    EXPECT_EQ (gestures(), (std::vector<std::string>{"begin 11", "end 11"}));

    auto& first = editor->GetPoint (0);
    Drag (first, centre, {centre + juce::Point<float> (80.0f, 0.0f)});
    EXPECT_EQ (first.GetCenterPosition(), juce::Point<int> (0, 100)) << "the first point moves only vertically";
    EXPECT_EQ (floatsOf (builder->data[10]), std::make_pair (0.0f, 0.5f)) << "mid-height sends 0.5";
}

TEST_F (MultiPointEnvelopEditorTest, BendHandlesSetTheTensionWithinItsLimits)
{
    auto* editor = fullEnvelope();
    auto& segment = editor->GetSegment (0); // from (0, 100) down to (100, 50)
    // The spot to grab inside the bend handle; its y of 17 is the handle's middle, which the
    // position check below uses again.
    const juce::Point<float> grip (11.0f, 17.0f);
    Drag (segment, grip, {grip + juce::Point<float> (0.0f, 500.0f)});
    EXPECT_NEAR (segment.GetTension(), MultiPointEnvelopEditor::kMinTension, 1e-3f);
    // The parameter runs opposite to the tension: 1 is the lowest tension, 0 the highest and 0.5 a
    // straight segment. A drag of 500 pixels goes far past either end, so the limits are what is
    // measured.
    EXPECT_NEAR (model.values[20], 1.0f, 1e-4f) << "the strongest bend one way";
    Drag (segment, grip, {grip + juce::Point<float> (0.0f, -500.0f)});
    EXPECT_NEAR (segment.GetTension(), MultiPointEnvelopEditor::kMaxTension, 1e-3f);
    EXPECT_NEAR (model.values[20], 0.0f, 1e-4f) << "and the other";
    EXPECT_EQ (gestures(), (std::vector<std::string>{"begin 20", "end 20", "begin 20", "end 20"}));

    segment.mouseDoubleClick (MouseAt (segment, grip, grip));
    EXPECT_EQ (segment.GetTension(), 0.0f);
    EXPECT_NEAR (model.values[20], 0.5f, 1e-3f) << "a straight segment: the middle of the bend's range";
    // Halfway between the end heights 100 and 50 is 75, where the middle of a straight segment's
    // handle sits.
    EXPECT_EQ (segment.getY() + 17, 75) << "back in the middle";

    // Between two points of the same height nothing bends.
    builder->data[12] = blob (0.5f, 0.75f);
    // Changing the block alone does not move the point; the editor reads parameter 12 again here,
    // which brings point 2 to the height of point 1, 0.75.
    editor->UpdateViewFromModel (12);
    auto& flat = editor->GetSegment (1);
    const float before = flat.GetTension();
    Drag (flat, grip, {grip + juce::Point<float> (0.0f, 40.0f)});
    EXPECT_EQ (flat.GetTension(), before);
}

TEST_F (MultiPointEnvelopEditorTest, AnUnboundSegmentIsNeitherReadNorWritten)
{
    model.values[kLastActive] = 0.34f;
    // The id -1 marks the middle segment as unbound. It still counts as a segment, so two clicks
    // can raise the count from 1 (0.34 of three is 1.02) to 3 and make it active.
    auto* editor = build ({{10, blob (0.0f, 0.5f)}, {11, blob (1.0f, 0.5f)}},
                          "<multiple_params param=\"20\"/><multiple_params param=\"-1\"/><multiple_params param=\"22\"/>");
    ASSERT_NE (editor, nullptr);
    model.writes.clear();
    builder->journal.clear();
    editor->mouseDown (MouseAt (*editor, {100.0f, 50.0f}, {100.0f, 50.0f}));
    editor->mouseDown (MouseAt (*editor, {300.0f, 50.0f}, {300.0f, 50.0f}));
    EXPECT_EQ (editor->GetActiveCount(), 3u);
    // As an unsigned 32-bit id, -1 would show up as 4294967295, so that number is looked for in
    // both the writes and the edits.
    for (const auto& write : model.writes)
        EXPECT_EQ (write.rfind ("4294967295=", 0), std::string::npos) << write;
    for (const auto& line : builder->journal)
        EXPECT_EQ (line.find ("4294967295"), std::string::npos) << line;
    // Without this the test would also pass if the clicks sent nothing at all.
    EXPECT_TRUE (std::any_of (model.writes.begin(), model.writes.end(),
                              [] (const std::string& write)
                              { return write.rfind ("20=", 0) == 0; }))
        << "the bound segments are still sent";
}

TEST_F (MultiPointEnvelopEditorTest, ThePlayStateRunsTheCursorAcrossAtTheTimeAxisSpeed)
{
    auto* editor = fullEnvelope();
    EXPECT_FALSE (editor->IsCursorRunning());
    model.values[kPlay] = 1.0f;
    editor->UpdateViewFromModel (kPlay);
    EXPECT_TRUE (editor->IsCursorRunning());
    // The ticks are called by hand, so the result does not depend on real time. Each one moves the
    // cursor half a pixel: ten give 5 pixels, and 5 / 400 of the 40-second axis is 500 ms.
    for (int tick = 0; tick < 10; ++tick)
        editor->timerCallback();
    EXPECT_FLOAT_EQ (editor->GetCursorPosition(), 5.0f);
    EXPECT_EQ (textOf ("Env_CursorLabel"), "Cursor: 500 ms");
    for (int tick = 0; tick < 190; ++tick)
        editor->timerCallback();
    // 200 ticks in all make 100 pixels, a quarter of the axis, and the text changes to seconds at
    // exactly 10.
    EXPECT_EQ (textOf ("Env_CursorLabel"), "Cursor: 10.000 s");
    model.values[kPlay] = 0.0f;
    editor->UpdateViewFromModel (kPlay);
    EXPECT_FALSE (editor->IsCursorRunning());
    // A stopped cursor has position -1, which lies outside the editor, rather than 0, its left
    // edge.
    EXPECT_EQ (editor->GetCursorPosition(), -1.0f);
}

TEST_F (MultiPointEnvelopEditorTest, RefusesDescriptionsItCannotServe)
{
    struct Case
    {
        std::string maxPoints;
        std::string segments;
        std::string message;
    };
    // In the first case the list holds four points, one segment and the active count, six entries
    // for a max-points of 9. In the last, only the titled entry follows the points, and it does
    // not count as a segment.
    const Case cases[] = {
        {"9", "<multiple_params param=\"20\"/>",
         "MultiPointEnvelopEditor Env: max-points (9) is larger than the number of listed parameters (6)"},
        {"1", "<multiple_params param=\"20\"/>", "MultiPointEnvelopEditor needs at least 2 points"},
        {"4", "", "MultiPointEnvelopEditor needs at least 1 segment"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (build ({}, c.segments, c.maxPoints), nullptr);
        EXPECT_FALSE (built) << c.message;
    }
    Element element ("<multipointenvelopeditor param=\"50\" max-points=\"9\"><multiple_params param=\"10\"/>"
                     "<multiple_params param=\"11\"/></multipointenvelopeditor>");
    DeclarativeUI::FakeGenerator generator (model);
    DeclarativeUI::SShared shared;
    shared.mParamControllerGenerator = &generator;
    // Create throws, whereas the same kind of mistake in a full build ends as a false result and
    // no editor. Too few listed parameters and too few points raise different exception types.
    EXPECT_THROW (MultiPointEnvelopEditor::Create (NodeOf (element), "Env", shared), CException);
    Element single ("<multipointenvelopeditor param=\"50\" max-points=\"1\"><multiple_params param=\"10\"/>"
                    "<multiple_params param=\"11\"/></multipointenvelopeditor>");
    EXPECT_THROW (MultiPointEnvelopEditor::Create (NodeOf (single), "Env", shared), std::logic_error);
}

TEST_F (MultiPointEnvelopEditorTest, PrintsTimesInMillisecondsBelowTenSeconds)
{
    struct Case
    {
        float seconds;
        const char* text;
    };
    // The unit changes at 10 seconds itself: 9.9994 is still printed as whole milliseconds, 10.0
    // as seconds with three decimals.
    const Case cases[] = {{0.0f, "0 ms"}, {0.5f, "500 ms"}, {9.9994f, "9999 ms"}, {10.0f, "10.000 s"}, {40.0f, "40.000 s"}};
    for (const auto& c : cases)
        EXPECT_EQ (MultiPointEnvelopEditor::limitTimeValue (c.seconds), c.text);
}
