// The ADSR envelope: which parameter plays which stage, where the handles sit,
// what one drag of a handle writes (one host edit), which handle a press
// reaches, the status slot and the phase dot.

#include "CurveTestSupport.h"
#include "EnvelopeTestSupport.h"

#include "widgets/graphs/ADSREnvelope.h"

#include "CException.h"
#include "TestSupport/LogCapture.h"
#include "ReferencePicture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

using namespace Quorvel;
using namespace Quorvel::JuceQuorvelLib;
using namespace Quorvel::JuceQuorvelLib::EnvelopeTesting;
using WidgetTesting::Element;

namespace
{
/** Controllers whose item index follows their value, as the editor's do. */
using ItemGenerator = CurveTesting::DiscreteGenerator;

/** Controllers whose times follow x squared over 0 to 10 seconds. */
class SquaredTimes : public CurveTesting::DiscreteController
{
public:
    using DiscreteController::DiscreteController;
    // A value of 0.5 stands for 0.25 * 10 = 2.5 seconds, and 0.25 for 0.625 seconds. With the
    // curve in place, tests can tell whether pixels follow the converted time or the raw value.
    MappingTools::Mapping GetMapping() const override { return MappingTools::Mapping (0.0f, 10.0f, "X(2)", -1); }
};

class ADSREnvelopeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestSupport::EnsureJuceGui();
        shared.mParamControllerGenerator = &generator;
        // Makes the default attribute "ENV+1" evaluate to 3. Tests that drag handles therefore set
        // the status to 3 to select the envelope.
        shared.mDoubleConstants["ENV"] = 2;
        table.values = {{400, 0.5f}, {401, 1.0f}, {402, 0.25f}, {403, 0.5f}, {404, 0.75f}};
        // Seven names, so a value is split into bands of one seventh. The phase dot test depends
        // on this count and on the order of the names.
        table.items[407] = {"off", "delay", "attack", "decay", "sustain", "release", "done"};
    }

    // The title is the text by which the envelope assigns a parameter to a stage; the id is the
    // key of its value in the table.
    static std::string child (const std::string& title, int id)
    {
        return "<multiple_params param=\"" + std::to_string (id) + "\" title=\"" + title + "\"/>";
    }

    // The five mandatory stages with consecutive ids from 400. MatchesParameterTextsToStages
    // relies on this order being the order of the Stage values too.
    static std::string adsr()
    {
        return child ("amp_attack", 400) + child ("amp_peak", 401) + child ("amp_decay", 402)
            + child ("amp_sustain", 403) + child ("amp_release", 404);
    }

    // Builds an envelope as a loader would. The size is set before UpdateAfterChildrenLoading
    // because the height at that moment, 200, is what later heights are measured against. Table
    // values have to be in place before the call. Edits recorded while loading are dropped, so a
    // test sees only what it causes itself.
    std::unique_ptr<ADSREnvelope> make (const std::string& children = adsr(), const std::string& attributes = "index=\"ENV+1\"")
    {
        Element element ("<adsrenvelope " + attributes + ">" + children + "</adsrenvelope>");
        std::unique_ptr<ADSREnvelope> envelope (ADSREnvelope::Create (NodeOf (element), "Amp", shared));
        envelope->SetForegroundColour (juce::Colour (0xFFE89A3C));
        envelope->SetBackgroundColor (juce::Colour (0xFF23272E));
        envelope->setSize (400, 200);
        envelope->UpdateAfterChildrenLoading();
        table.edits.clear();
        return envelope;
    }

    /** Drags handle k by (dx, dy) from its centre, as the mouse would. */
    static void dragHandle (ADSREnvelope& envelope, int k, juce::Point<float> by)
    {
        auto& handle = envelope.GetHandle (k);
        // The width serves for both coordinates because handles are square. The drag then has two
        // steps, half the way and the whole way, which is why tests expect a parameter to be
        // written twice.
        const juce::Point<float> centre (static_cast<float> (handle.getWidth() / 2),
                                         static_cast<float> (handle.getWidth() / 2));
        Drag (handle, centre, {centre + by * 0.5f, centre + by});
    }

    // The order of these members matters: the generator is built from the table, and SetUp stores
    // the generator's address in shared. Members are destroyed in reverse, so nothing outlives
    // what it refers to.
    WidgetTesting::ParameterTable table;
    ItemGenerator generator{table};
    DeclarativeUI::SShared shared;
    TestSupport::LogCapture log;
};
} // namespace

TEST_F (ADSREnvelopeTest, MatchesParameterTextsToStages)
{
    auto plain = make();
    for (std::size_t stage = 0; stage < 5; ++stage)
        EXPECT_EQ (plain->GetParamIdOf (static_cast<ADSREnvelope::Stage> (stage)), 400 + stage);
    EXPECT_EQ (plain->GetParamIdOf (ADSREnvelope::kDelay), DeclarativeUI::IViewControlled::kInvalidParamId);
    EXPECT_FALSE (plain->GetHandle (1).isVisible()) << "no delay, no initial peak: no handle 1";
    EXPECT_EQ (plain->GetIndex(), 3);

    // The text "initial_peak" contains "peak", so a plain search for the shorter word would match
    // both parameters. "gain" belongs to no stage and must be passed over without an error.
    auto full = make (adsr() + child ("amp_initial_peak", 406) + child ("amp_delay", 405) + child ("gain", 409));
    EXPECT_EQ (full->GetParamIdOf (ADSREnvelope::kInitialPeak), 406u);
    EXPECT_EQ (full->GetParamIdOf (ADSREnvelope::kPeak), 401u) << "initial_peak does not take the peak's place";
    EXPECT_EQ (full->GetParamIdOf (ADSREnvelope::kDelay), 405u);
    EXPECT_TRUE (full->GetHandle (1).isVisible());

    try
    {
        // Only the release is left out, yet the message names all five mandatory parameters. It is
        // compared in full, which is why the exception is caught here instead of using
        // EXPECT_THROW.
        make (child ("amp_attack", 400) + child ("amp_peak", 401) + child ("amp_decay", 402) + child ("amp_sustain", 403));
        ADD_FAILURE() << "no release accepted";
    }
    catch (const CException& error)
    {
        EXPECT_EQ (WidgetTesting::MessageOf (error),
                   "ADSR Envelope : unable to find mandatory parameter(s) : attack, peak, decay, sustain, release");
    }
}

TEST_F (ADSREnvelopeTest, AStageAtItsLongestSpansAQuarterOfTheWidthFromHandleZero)
{
    struct Case
    {
        const char* name;
        int width, height;
        bool delayed;
        float delay, attack, decay, release;
        // Expected centre x of handles 0 to 4. In the first case a quarter of the width is 100
        // pixels, so attack, decay and release take 50, 25 and 75: 19 + 50 = 69, then 94, then
        // 169. The truncation case has stages of 0.99, 25.75 and 1.01 pixels, which count as 0, 25
        // and 1.
        int x[ADSREnvelope::kHandleCount];
    };
    // Loaded at 400 x 200: handles of 64, made 26 wide around x = 0 and resized
    // from that left edge, so handle 0's centre and the origin lie at 32 - 13.
    const Case cases[] = {
        {"half the attack is an eighth of the width", 400, 200, false, 0.0f, 0.5f, 0.25f, 0.75f, {19, 19, 69, 94, 169}},
        {"a delay runs from handle 0's centre", 400, 200, true, 0.2f, 0.5f, 0.25f, 0.75f, {19, 39, 89, 114, 189}},
        {"three stages at their longest", 400, 200, false, 0.0f, 1.0f, 1.0f, 1.0f, {19, 19, 119, 219, 319}},
        {"no time at all", 400, 200, true, 0.0f, 0.0f, 0.0f, 0.0f, {19, 19, 19, 19, 19}},
        {"each stage's pixels are truncated", 400, 200, false, 0.0f, 0.0099f, 0.2575f, 0.0101f, {19, 19, 19, 44, 45}},
        {"twice the size", 800, 400, false, 0.0f, 0.5f, 0.25f, 0.75f, {51, 51, 151, 201, 351}},
        // Handles of 21 would put the origin left of the element, where a drag cannot reach it.
        {"a third of the height", 400, 66, false, 0.0f, 0.5f, 0.25f, 0.75f, {0, 0, 50, 75, 150}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        table.values[405] = c.delay;
        table.values[400] = c.attack;
        table.values[402] = c.decay;
        table.values[404] = c.release;
        auto envelope = make (c.delayed ? adsr() + child ("amp_delay", 405) : adsr());
        // Resized after loading, so that the handles scale. At 800 by 400 they are 128 wide, the
        // origin is 64 - 13 = 51 and a quarter is 200 pixels. At a height of 66 they are 21 wide,
        // and 10 - 13 would be negative, so the origin stays at 0.
        envelope->setSize (c.width, c.height);
        for (int k = 0; k < ADSREnvelope::kHandleCount; ++k)
            EXPECT_EQ (envelope->GetHandle (k).GetCenterX(), c.x[k]) << "handle " << k;
    }

    // The attack's law converts all four times: under x squared over 0 to 10,
    // half the attack is a quarter of its longest time, a sixteenth of the width.
    DeclarativeUI::GeneratorOver<SquaredTimes, WidgetTesting::ParameterTable> squared (table);
    // The generator has to be exchanged before make(), which creates the controllers. It is
    // declared before the envelope, so it is still alive when the envelope is destroyed.
    shared.mParamControllerGenerator = &squared;
    table.values = {{400, 0.5f}, {401, 1.0f}, {402, 0.25f}, {403, 0.5f}, {404, 0.75f}};
    auto envelope = make();
    // The squares of 0.5, 0.25 and 0.75 are 0.25, 0.0625 and 0.5625. Over the 100-pixel quarter
    // that is 25, 6.25 and 56.25 pixels, and the fractions are cut off.
    EXPECT_EQ (envelope->GetHandle (2).GetCenterX() - envelope->GetHandle (1).GetCenterX(), 25);
    EXPECT_EQ (envelope->GetHandle (3).GetCenterX() - envelope->GetHandle (2).GetCenterX(), 6) << "6.25 truncated";
    EXPECT_EQ (envelope->GetHandle (4).GetCenterX() - envelope->GetHandle (3).GetCenterX(), 56) << "56.25 truncated";
}

// Levels span the height less half a handle, 200 - 32 = 168 pixels, counted up from the bottom
// edge. A peak of 1 gives y = 200 - 168 = 32, and a sustain of 0.5 gives 200 - 84 = 116. At twice
// the size the handle is 128, so the same peak stands at 64.
TEST_F (ADSREnvelopeTest, LevelsStandAboveTheBottomLessHalfAHandle)
{
    auto envelope = make();
    EXPECT_EQ (envelope->GetHandleSize(), 64);
    EXPECT_EQ (envelope->GetHandle (2).GetCenterY(), 32) << "a peak of 1 leaves half a handle at the top";
    EXPECT_EQ (envelope->GetHandle (3).GetCenterY(), 116) << "a sustain of 0.5";
    EXPECT_EQ (envelope->GetHandle (4).GetCenterY(), 200) << "the release ends on the bottom edge";
    EXPECT_EQ (envelope->GetHandle (1).GetCenterY(), 200) << "without an initial peak";

    envelope->setSize (800, 400);
    EXPECT_EQ (envelope->GetHandleSize(), 128);
    EXPECT_EQ (envelope->GetHandle (2).GetCenterY(), 64);
    // A height of 0 at load keeps the scale at 1.
    envelope->setSize (400, 0);
    // The load step is run again on purpose, because it is the one that takes the current height
    // as the reference.
    envelope->UpdateAfterChildrenLoading();
    EXPECT_EQ (envelope->GetScale(), 1.0f);
}

TEST_F (ADSREnvelopeTest, ADragMeasuresTheStageFromTheHandleBeforeOverAQuarterOfTheWidth)
{
    struct Case
    {
        const char* name;
        std::string extra;
        int handle;
        juce::Point<float> by;
        // The map is ordered by id, and the ids are chosen so that this is also the order in which
        // a handle writes its parameters, such as 402 before 403. The test takes its expected
        // sequence straight from here.
        std::map<unsigned, float> written;
    };
    // 400 x 200 with handles of 64: handle 0 at x 19, and levels over 168 pixels.
    // Before the drag: delay 0.2, attack 0.5, decay 0.25, release 0.75;
    // handles 1 to 4 at x 19 (39 with the delay), 69, 94, 169.
    const Case cases[] = {
        {"the release, 50 pixels left", "", 4, {-50.0f, 30.0f}, {{404, 0.25f}}},
        {"the decay and the sustain", "", 3, {10.0f, 42.0f}, {{402, 0.35f}, {403, 0.25f}}},
        {"past the right and top edges the attack and peak are whole", "", 2, {500.0f, -500.0f}, {{400, 1.0f}, {401, 1.0f}}},
        {"left of the handle before the attack is 0", "", 2, {-60.0f, 84.0f}, {{400, 0.0f}, {401, 0.5f}}},
        {"below the bottom the sustain is 0", "", 3, {0.0f, 200.0f}, {{402, 0.25f}, {403, 0.0f}}},
        {"the delay from handle 0's centre", child ("amp_delay", 405), 1, {10.0f, -50.0f}, {{405, 0.3f}}},
        {"an initial peak without a delay", child ("amp_initial_peak", 406), 1, {50.0f, -84.0f}, {{406, 0.5f}}},
        {"the delay, then the initial peak", child ("amp_delay", 405) + child ("amp_initial_peak", 406), 1, {-30.0f, -168.0f}, {{405, 0.0f}, {406, 1.0f}}},
    };
    // In the decay case handle 3 goes from (94, 116) to (104, 158): 104 - 69 = 35 of 100 pixels is
    // 0.35, and (200 - 158) / 168 is 0.25. In the attack case handle 2 ends at x 9, left of handle
    // 1 at 19, so the time is held at 0. A release or a delay alone ignores the vertical part of
    // the drag.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        table.values = {{400, 0.5f}, {401, 1.0f}, {402, 0.25f}, {403, 0.5f}, {404, 0.75f}, {405, 0.2f}, {406, 0.0f}};
        auto envelope = make (adsr() + c.extra);
        // The envelope's index is 3, so this makes it the one being edited. The list is cleared
        // afterwards, so that it holds only what the drag writes.
        envelope->SetStatus (3);
        table.edits.clear();
        dragHandle (*envelope, c.handle, c.by);
        std::vector<unsigned> ids;
        for (const auto& [id, value] : c.written)
        {
            EXPECT_NEAR (table.values[id], value, 1.0e-5f) << id;
            ids.push_back (id);
        }
        // The ids are copied first because inserting a vector's own range into itself is not
        // allowed: growing it could invalidate the iterators being read.
        auto perStep = ids;
        ids.insert (ids.end(), perStep.begin(), perStep.end());
        EXPECT_EQ (WrittenIds (table), ids) << "the dragged handle's parameters in their order, at each of the two steps";
    }

    // The drag inverts the attack's law: half a quarter of the width under x
    // squared over 0 to 10 is 5 of 10, the square root of a half.
    DeclarativeUI::GeneratorOver<SquaredTimes, WidgetTesting::ParameterTable> squared (table);
    // As above, the generator is exchanged before make(). Attack 0.5 now puts handle 2 at 19 + 25
    // = 44, and the drag takes it to 69, which is 50 of 100 pixels. Undoing the square gives about
    // 0.707; a drag that skipped the inverse would write 0.5.
    shared.mParamControllerGenerator = &squared;
    table.values = {{400, 0.5f}, {401, 1.0f}, {402, 0.25f}, {403, 0.5f}, {404, 0.75f}};
    auto envelope = make();
    envelope->SetStatus (3);
    dragHandle (*envelope, 2, {25.0f, 0.0f});
    EXPECT_NEAR (table.values[400], std::sqrt (0.5f), 1.0e-4f) << "from x 44 to 69, 50 pixels from handle 1";
}

// Looks up the component under a point instead of sending a mouse event. In the second case
// handles 3 and 4 stand at x 94 and 104 on the bottom edge, so (90, 190) lies in both and the
// later one wins. In the fourth, handle 1 is hidden around (19, 200) and the envelope itself
// answers.
TEST_F (ADSREnvelopeTest, ThePressGoesToTheHandleInFrontWhereHandlesOverlap)
{
    struct Case
    {
        const char* name;
        float peak, decay, sustain, release;
        juce::Point<int> at;
        int taker; // the handle's index, 0 for the envelope itself, -1 for nothing
    };
    // Handles are stacked in their order, handle 4 in front. Handle 2 stands at x 69.
    const Case cases[] = {
        {"on a handle alone", 1.0f, 0.25f, 0.5f, 0.75f, {94, 116}, 3},
        {"the release lies over the decay", 1.0f, 0.25f, 0.0f, 0.1f, {90, 190}, 4},
        {"the decay lies over the attack, even on the attack's centre", 0.5f, 0.1f, 0.5f, 0.75f, {69, 116}, 3},
        {"a hidden handle keeps the click from what lies below but moves nothing", 1.0f, 0.25f, 0.5f, 0.75f, {5, 190}, 0},
        {"between the handles the click passes through", 1.0f, 0.25f, 0.5f, 0.75f, {200, 10}, -1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        table.values[401] = c.peak;
        table.values[402] = c.decay;
        table.values[403] = c.sustain;
        table.values[404] = c.release;
        auto envelope = make();
        // The envelope has no parent that would show it, and getComponentAt finds nothing in an
        // invisible component.
        envelope->setVisible (true);
        envelope->SetStatus (3);
        // The cast gives the two inner branches a common pointer type. Only addresses are
        // compared, so a handle of another index would not pass.
        const juce::Component* expected = c.taker > 0 ? &envelope->GetHandle (c.taker)
            : c.taker == 0                            ? static_cast<juce::Component*> (envelope.get())
                                                      : nullptr;
        EXPECT_EQ (envelope->getComponentAt (c.at), expected);
    }
}

TEST_F (ADSREnvelopeTest, TheHandlesAreSixtyFourSquareAtTheLoadedHeightWhateverTheElementAsks)
{
    // Loaded at 200 pixels high; the side is trunc(height / 200 * 64).
    const struct
    {
        const char* attributes;
        int height;
        // 86 / 200 * 64 is 27.52, cut to 27, and a height of 3 gives 0.96, so 0. The side of 32 at
        // a height of 100 comes from 100 / 200 * 64 and only happens to equal the handle-size
        // attribute; at a height of 200 the same attribute leaves 64.
        int side;
    } cases[] = {
        {"index=\"1\"", 200, 64},
        {"index=\"1\" handle-size=\"32\"", 200, 64},
        {"handle-size=\"100000\"", 200, 64},
        {"index=\"1\" handle-size=\"32\"", 100, 32},
        {"index=\"1\"", 86, 27},
        {"index=\"1\"", 301, 96},
        {"index=\"1\"", 3, 0},
    };
    for (const auto& c : cases)
    {
        auto envelope = make (adsr(), c.attributes);
        envelope->setSize (400, c.height);
        SCOPED_TRACE (testing::Message() << c.attributes << " at " << c.height);
        EXPECT_EQ (envelope->GetHandleSize(), c.side);
        for (int k = 0; k < ADSREnvelope::kHandleCount; ++k)
        {
            EXPECT_EQ (envelope->GetHandle (k).getWidth(), c.side) << "handle " << k;
            EXPECT_EQ (envelope->GetHandle (k).getHeight(), c.side) << "handle " << k;
        }
        // A peak of 1 stands at the height less half a handle, truncated.
        EXPECT_EQ (envelope->GetHandle (2).GetCenterY(),
                   c.height - static_cast<int> (static_cast<float> (c.height) - static_cast<float> (c.side) / 2.0f));
    }
}

TEST_F (ADSREnvelopeTest, DraggingTheReleaseHandleIsOneHostEdit)
{
    auto envelope = make();
    envelope->SetStatus (3);
    // Signals go into the same list as the table's own entries. Their order relative to begin and
    // end can therefore be checked, and a signal after the end would change the last entry.
    WidgetTesting::Listen<void (int, float)> (*envelope, "ParameterValueChangedWithParamId",
                                              [this] (int id, float)
                                              { table.edits.push_back ("signal " + std::to_string (id)); });
    dragHandle (*envelope, 4, {-50.0f, 30.0f});
    EXPECT_NEAR (table.values[404], 0.25f, 1.0e-5f) << "75 - 50 pixels of a 100-pixel quarter";
    // Checks the way back as well: the written 0.25 has placed the handle 25 pixels after handle
    // 3, and the 30 pixels of downward drag have left no trace.
    EXPECT_EQ (envelope->GetHandle (4).GetCenterX() - envelope->GetHandle (3).GetCenterX(), 25)
        << "the handle followed the parameter";
    EXPECT_EQ (envelope->GetHandle (4).GetCenterY(), 200) << "the release ends on the bottom edge";
    EXPECT_EQ (table.edits.front(), "begin 404");
    EXPECT_EQ (table.edits.back(), "end 404");
    EXPECT_EQ (Gestures (table).size(), 2u) << "one begin and one end for the whole drag";
    EXPECT_NE (std::find (table.edits.begin(), table.edits.end(), "signal 404"), table.edits.end());

    table.edits.clear();
    dragHandle (*envelope, 2, {500.0f, -500.0f});
    EXPECT_EQ (table.values[400], 1.0f) << "the time stops at its maximum";
    EXPECT_EQ (table.values[401], 1.0f);
    // Handle 2 carries the attack and the peak, so both edits are opened before either is closed,
    // and the two steps of the drag share them.
    EXPECT_EQ (Gestures (table), (std::vector<std::string>{"begin 400", "begin 401", "end 400", "end 401"}));
}

TEST_F (ADSREnvelopeTest, TheStatusSlotChoosesTheEnvelopeBeingEdited)
{
    DeclarativeUI::SmartComponent panel ("Panel");
    panel.setSize (400, 200);
    auto first = make (adsr(), "index=\"2\"");
    auto third = make (adsr(), "index=\"3\"");
    // The third envelope is added first and so starts at the back, index 0. Its later index of 1
    // can then only come from the status change.
    panel.addAndMakeVisible (*third);
    panel.addAndMakeVisible (*first);
    // Fetches the slot by its name and calls it as a connected signal would. The any_cast needs
    // exactly this function type and throws for another. In the calls below only the second number
    // varies, and it is the one that GetStatus returns.
    const auto send = [] (ADSREnvelope& envelope, int a, int b)
    {
        DeclarativeUI::SignalInfo info;
        ASSERT_TRUE (envelope.GetSlot (ADSREnvelope::sSlot_Status, info));
        boost::any_cast<std::function<void (int, int)>> (info.value) (a, b);
    };
    for (auto* envelope : {first.get(), third.get()})
        send (*envelope, 2, 3);
    EXPECT_EQ (third->GetStatus(), 3);
    EXPECT_EQ (first->GetStatus(), 0) << "another index is left alone";
    EXPECT_EQ (panel.getIndexOfChildComponent (third.get()), 1) << "brought to the front";
    EXPECT_EQ (third->GetHandle (2).GetColor(), juce::Colour (0xFFE89A3C));
    EXPECT_FALSE (third->GetHandle (2).ShowOnlyOnMouseHover());

    // A handle's bounds are relative to the envelope, which is also the coordinate system hitTest
    // expects, so no conversion is needed.
    const auto onHandle = third->GetHandle (2).getBounds().getCentre();
    EXPECT_TRUE (third->hitTest (onHandle.x, onHandle.y));
    EXPECT_FALSE (third->hitTest (200, 10)) << "between the handles the click passes through";
    EXPECT_FALSE (first->hitTest (first->GetHandle (2).getBounds().getCentreX(), first->GetHandle (2).getBounds().getCentreY()));

    send (*third, 2, 0);
    EXPECT_EQ (panel.getIndexOfChildComponent (third.get()), 0) << "sent to the back";
    EXPECT_FALSE (third->hitTest (onHandle.x, onHandle.y));
    // The panel does not own the envelopes, the unique pointers do. They are detached here while
    // all of them still exist.
    panel.removeAllChildren();
}

// Feeds the phase and its position through the table, as the sound engine's feedback would arrive,
// and compares the dot with a point between two handles. Off and done show no dot, and nor does an
// envelope that is not being edited.
TEST_F (ADSREnvelopeTest, ThePhaseDotRunsAlongTheStageTheSoundIsIn)
{
    auto envelope = make (adsr() + child ("amp_feedback_current_phase", 407) + child ("amp_feedback_phase_position", 408));
    const auto centre = [&envelope] (int k)
    { return envelope->GetHandle (k).GetCenterPosition(); };
    struct Case
    {
        int phase;
        float position;
        bool drawn;
        // The handles at the start and end of the stage. Sustain has 3 for both, so its dot stays
        // on that handle whatever the position says.
        int from, to;
    };
    const Case cases[] = {{0, 0.5f, false, 0, 0}, {2, 0.5f, true, 1, 2}, {4, 0.9f, true, 3, 3}, {5, 0.25f, true, 3, 4}, {6, 0.5f, false, 0, 0}};
    for (const bool edited : {false, true})
    {
        envelope->SetStatus (edited ? 3 : 2);
        for (const auto& c : cases)
        {
            // Aims at the middle of the item's band, so rounding cannot tip it into a neighbour:
            // phase 2 gives 2.5 / 7, about 0.357, inside the band from 0.286 to 0.429.
            table.values[407] = (static_cast<float> (c.phase) + 0.5f) / 7.0f; // item c.phase of seven
            table.values[408] = c.position;
            envelope->UpdateViewFromModel (0);
            juce::Point<int> dot;
            ASSERT_EQ (envelope->GetPhaseDotCentre (dot), edited && c.drawn) << "phase " << c.phase;
            if (! (edited && c.drawn))
                continue;
            // The offset is truncated, not the sum. For the release at 0.25, from (94, 116) to
            // (169, 200), the offsets are 18.75 and 21, so the dot is at (112, 137). Upward stages
            // have a negative y offset, which is cut towards zero.
            const auto a = centre (c.from);
            const auto b = centre (c.to);
            EXPECT_EQ (dot, juce::Point<int> (a.x + static_cast<int> (static_cast<float> (b.x - a.x) * c.position), a.y + static_cast<int> (static_cast<float> (b.y - a.y) * c.position)))
                << "phase " << c.phase;
        }
    }
    // Selects item 3, the decay, at 0.4 of its length for the picture. The loop ended with edited
    // true, so the status is still 3 and the dot is part of the rendering.
    table.values[407] = 3.5f / 7.0f;
    table.values[408] = 0.4f;
    envelope->UpdateViewFromModel (0);
    WidgetTesting::ExpectMatchesReference (Render (*envelope), "widgets/envelopes/reference/adsr_envelope", "rendered/adsr_envelope");
}
