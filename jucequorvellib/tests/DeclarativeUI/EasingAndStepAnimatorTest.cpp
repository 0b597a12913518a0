/*
 * Checks easing curves against fixed numbers, then drives a step animator through its timeline on
 * a clock moved by hand. The curve and interpolation tests call their functions directly. The
 * fixture puts a 40 by 20 panel into a 400 by 200 root, records two of the animator's signals as
 * strings and compares the panel's bounds as text. Timed tests keep one order: read the steps,
 * call Animate, then advance the clock before calling timerCallback, because a tick places the
 * panel by the time it finds on the clock.
 */
#include "DeclarativeUI/AnimationTestSupport.h"
#include "DeclarativeUI/FakeParameterControllers.h"
#include "DeclarativeUI/MultipleStepComponentAnimator.h"
#include "DeclarativeUI/SShared.h"
#include "DeclarativeUI/SmartComponentTestSupport.h"

#include "CException.h"
#include "UiSupport/JuceGui.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace DeclarativeUI
{
namespace
{
using Easing::EasingType;

TEST (EasingTest, NamesAreExactAndUnknownNamesAreLinear)
{
    // The last three rows show that the lookup is case-sensitive and falls back to Linear without
    // throwing. The "Linear" row gives the same result as that fallback, so it alone would not
    // show that the name is known.
    const std::vector<std::pair<std::string, EasingType>> cases = {
        {"Linear", Easing::Linear}, {"InQuad", Easing::EaseInQuad}, {"OutQuad", Easing::EaseOutQuad}, {"InOutQuad", Easing::EaseInOutQuad}, {"InCubic", Easing::EaseInCubic}, {"OutCubic", Easing::EaseOutCubic}, {"InOutCubic", Easing::EaseInOutCubic}, {"InQuart", Easing::EaseInQuart}, {"OutQuart", Easing::EaseOutQuart}, {"InOutQuart", Easing::EaseInOutQuart}, {"InQuint", Easing::EaseInQuint}, {"OutQuint", Easing::EaseOutQuint}, {"InOutQuint", Easing::EaseInOutQuint}, {"inquad", Easing::Linear}, {"", Easing::Linear}, {"OUTQUAD", Easing::Linear}};
    for (const auto& [name, type] : cases)
        EXPECT_EQ (Easing::GetEasingType (name), type) << name;
}

TEST (EasingTest, CurvesAsATable)
{
    // Each curve at 0, 0.25, 0.5, 0.75, 1, and past the end (a late last tick).
    struct Row
    {
        EasingType type;
        // One expected result per entry of xs below, in the same order; a new sample point needs a
        // new column in each row.
        std::array<float, 6> values;
    };
    // The last column shows how the curves part beyond 1. An even power folds back, as OutQuad
    // does with 1 - 0.2^2 = 0.96, while an odd power overshoots, as OutCubic does with 1 + 0.2^3 =
    // 1.008. ApplyEasing does not clamp, so its callers have to expect results above 1.
    const std::vector<Row> table = {
        {Easing::Linear, {0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 1.2f}},
        {Easing::EaseInQuad, {0.0f, 0.0625f, 0.25f, 0.5625f, 1.0f, 1.44f}},
        {Easing::EaseOutQuad, {0.0f, 0.4375f, 0.75f, 0.9375f, 1.0f, 0.96f}},
        {Easing::EaseInOutQuad, {0.0f, 0.125f, 0.5f, 0.875f, 1.0f, 0.92f}},
        {Easing::EaseInCubic, {0.0f, 0.015625f, 0.125f, 0.421875f, 1.0f, 1.728f}},
        {Easing::EaseOutCubic, {0.0f, 0.578125f, 0.875f, 0.984375f, 1.0f, 1.008f}},
        {Easing::EaseInOutCubic, {0.0f, 0.0625f, 0.5f, 0.9375f, 1.0f, 1.032f}},
        {Easing::EaseInQuart, {0.0f, 0.00390625f, 0.0625f, 0.31640625f, 1.0f, 2.0736f}},
        {Easing::EaseOutQuart, {0.0f, 0.68359375f, 0.9375f, 0.99609375f, 1.0f, 0.9984f}},
        {Easing::EaseInOutQuart, {0.0f, 0.03125f, 0.5f, 0.96875f, 1.0f, 0.9872f}},
        {Easing::EaseInQuint, {0.0f, 0.0009765625f, 0.03125f, 0.2373046875f, 1.0f, 2.48832f}},
        {Easing::EaseOutQuint, {0.0f, 0.7626953125f, 0.96875f, 0.9990234375f, 1.0f, 1.00032f}},
        {Easing::EaseInOutQuint, {0.0f, 0.015625f, 0.5f, 0.984375f, 1.0f, 1.00512f}},
    };
    const std::array<float, 6> xs = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 1.2f};
    for (const auto& row : table)
        for (std::size_t i = 0; i < xs.size(); ++i)
            EXPECT_NEAR (Easing::ApplyEasing (row.type, xs[i]), row.values[i], 1e-5f)
                << "curve " << row.type << " at " << xs[i];
    // A value outside the enumeration returns its input untouched, hence the exact comparison.
    EXPECT_EQ (Easing::ApplyEasing (static_cast<EasingType> (42), 0.3f), 0.3f);
}

TEST (StepAnimInfoTest, InterpolationStopsAtTheEndButMayStopShortOfIt)
{
    // The arguments of computeVal are the step's length, the start and the end value; elapsed
    // comes from the object. With 120 of 100 ms gone, t is 1.2.
    MultipleStepComponentAnimator::AnimInfo info;
    info.elapsed = 120;
    // OutQuad at t = 1.2 gives 0.96: only passing the end is prevented.
    EXPECT_EQ (info.computeVal (100, 0, 100, Easing::EaseOutQuad), 96);
    // Linear would reach 120 here and is held at 100. The next check runs downwards, where -20 is
    // held at 0, so the limit has to follow the direction of travel.
    EXPECT_EQ (info.computeVal (100, 0, 100, Easing::Linear), 100);
    EXPECT_EQ (info.computeVal (100, 100, 0, Easing::Linear), 0);
    info.elapsed = 50;
    EXPECT_EQ (info.computeVal (100, 100, 0, Easing::Linear), 50);
    // A step of no length is at its end.
    EXPECT_EQ (info.computeVal (0, 10, 90, Easing::Linear), 90);
    // On the way down from 10 to 0, -3 has already passed the end and is pulled back to it.
    EXPECT_EQ (MultipleStepComponentAnimator::AnimInfo::checkVal (10, 0, -3), 0);
}

class StepAnimatorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestSupport::EnsureJuceGui();
        root.setSize (400, 200);
        // The title must match the smartcomponent title in the XML, as the steps find their
        // component by it.
        child = AddChild (root, "panel", {0, 0, 40, 20});
        shared.mRootComponent = &root;
        // Lets the XML write "half" for a position: half of the root's width is 200, half of its
        // height 100.
        shared.mDoubleConstants["half"] = 0.5;
        animator = std::make_unique<MultipleStepComponentAnimator> ("anim", &root, &generator, 7u);
        clock = std::make_unique<ManualClock> (animator->GetClock());
        // Both slots write into the one events list, so a test can check the order between the two
        // signals as well as their values.
        traceSlots.RegisterSlot ("mscompanim_isrunning", std::function<void (int)> ([this] (int v)
                                                                                    { events.push_back ("running:" + std::to_string (v)); }));
        traceSlots.RegisterSlot ("mscompanim_direction", std::function<void (int)> ([this] (int v)
                                                                                    { events.push_back ("direction:" + std::to_string (v)); }));
        SignalConnector (animator.get(), &traceSlots).Connect ("mscompanim_isrunning", "mscompanim_isrunning");
        SignalConnector (animator.get(), &traceSlots).Connect ("mscompanim_direction", "mscompanim_direction");
    }
    // Members are destroyed in reverse order, which would take traceSlots and events before the
    // animator. Resetting it here ends it while the slots, the list and the root still exist.
    void TearDown() override { animator.reset(); }

    void Read (const std::string& xml)
    {
        // The parsed text lives only until Read returns, so what a later Animate needs must have
        // been taken out of it by then.
        XmlText text (xml);
        animator->ReadSteps (*text.Root(), shared);
    }

    std::string Bounds() const { return child->getBounds().toString().toStdString(); }

    FakeParameterModel model;
    // Keeps a reference to model, so model has to stay declared before it.
    FakeGenerator generator{model};
    SmartComponent root{"root"};
    SmartComponent* child = nullptr;
    SShared shared;
    std::unique_ptr<MultipleStepComponentAnimator> animator;
    std::unique_ptr<ManualClock> clock;
    std::vector<std::string> events;
    Slots traceSlots;
};

// Positions and sizes are fractions of the root: 0.1 gives a width of 40 and a height of 20. The
// first step moves x from 0 to 200, the second holds x and moves y from 0 to 100.
const char* kTwoSteps = R"(<ms-component-animator>
  <smartcomponent title="panel">
    <step time-ms="100" initial-pos-x="0" final-pos-x="half" initial-width="0.1" final-width="0.1"
          initial-height="0.1" final-height="0.1" draw-as-image="0"/>
    <step time-ms="100" initial-pos-x="half" final-pos-x="half" initial-pos-y="0" final-pos-y="half"
          initial-width="0.1" final-width="0.1" initial-height="0.1" final-height="0.1" draw-as-image="0"/>
  </smartcomponent>
</ms-component-animator>)";

TEST_F (StepAnimatorTest, RunsTheStepsForwardsAlongTheTimeline)
{
    Read (kTwoSteps);
    animator->Animate (1);
    // The first frame is applied inside the call.
    EXPECT_EQ (Bounds(), "0 0 40 20");
    EXPECT_EQ (events, (std::vector<std::string>{"direction:1", "running:1"}));
    std::vector<std::string> timeline;
    // Two steps of 100 ms take until 275 ms here: the first is closed by the tick at 125, the
    // second starts from zero at 150, reaches its end at 250 and is closed at 275.
    for (int t = 25; t <= 275; t += 25)
    {
        clock->Advance (25);
        animator->timerCallback();
        timeline.push_back (std::to_string (t) + ":" + Bounds());
    }
    EXPECT_EQ (timeline, (std::vector<std::string>{"25:50 0 40 20", "50:100 0 40 20", "75:150 0 40 20", "100:200 0 40 20",
                                                   // Past 100 ms the first step ends; the second starts on the next tick.
                                                   "125:200 0 40 20", "150:200 0 40 20", "175:200 25 40 20", "200:200 50 40 20", "225:200 75 40 20", "250:200 100 40 20", "275:200 100 40 20"}));
    EXPECT_TRUE (animator->GetRunning().empty());
    // The end is reported once for the whole run, not once per step.
    EXPECT_EQ (std::count (events.begin(), events.end(), "running:0"), 1);
    EXPECT_EQ (events.back(), "running:0");
    // The root's record follows, so a later resize of the root keeps the place.
    root.setSize (800, 400);
    EXPECT_EQ (Bounds(), "400 200 80 40");
}

TEST_F (StepAnimatorTest, BackwardsRunsFromTheLastStepAndASecondCallReverses)
{
    Read (kTwoSteps);
    animator->Animate (0);
    // A backward run starts at the final place of the last step, so y goes from 100 down to 0
    // first.
    EXPECT_EQ (Bounds(), "200 100 40 20");
    clock->Advance (50);
    animator->timerCallback();
    EXPECT_EQ (Bounds(), "200 50 40 20");
    // Reversal from the mirrored time point, whatever direction is asked.
    animator->Animate (0);
    // The call came 50 ms into a 100 ms step, so the forward run resumes at 100 - 50 = 50 ms; 25
    // ms more makes 75 ms and y = 75.
    clock->Advance (25);
    animator->timerCallback();
    EXPECT_EQ (Bounds(), "200 75 40 20");
}

TEST_F (StepAnimatorTest, ParameterOnPlacesAtTheEndsAtOnce)
{
    Read (kTwoSteps);
    // 7 is the parameter id given to the animator in SetUp. The fake model tells nobody about a
    // change, so UpdateViewFromModel has to pass it on.
    model.values[7] = 1.0f;
    animator->UpdateViewFromModel (7);
    animator->Animate (1);
    EXPECT_EQ (Bounds(), "200 100 40 20");
    animator->Animate (0);
    EXPECT_EQ (Bounds(), "0 0 40 20");
    // No "running" entry appears, because the panel is placed without a timed run.
    EXPECT_EQ (events, (std::vector<std::string>{"direction:1", "direction:0"}));
}

TEST_F (StepAnimatorTest, ReadingErrorsAndSkippedSteps)
{
    // An empty message accepts whatever text the CException carries; the unclosed bracket row only
    // has to throw.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"<a><other/></a>", "[MultipleStepComponentAnimator] Unknown node other"},
        {"<a><smartcomponent title=\"nobody\"><step time-ms=\"5\"/></smartcomponent></a>",
         "[MultipleStepComponentAnimator] Unknown component nobody"},
        {"<a><smartcomponent title=\"panel\"><step time-ms=\"5\" to-front=\"yes\"/></smartcomponent></a>",
         "Invalid argument for attribute to-front in node step: required 0 or 1"},
        {"<a><smartcomponent title=\"panel\"><step time-ms=\"5\" final-pos-x=\"(1\"/></smartcomponent></a>", ""},
    };
    for (const auto& [xml, message] : cases)
    {
        try
        {
            Read (xml);
            ADD_FAILURE() << xml;
        }
        catch (const CException& e)
        {
            if (! message.empty())
            {
                EXPECT_NE (std::string (e.what()).find (message), std::string::npos) << e.what();
            }
        }
    }
    // Steps without time, components without title: skipped silently.
    Read ("<a><smartcomponent title=\"panel\"><step/></smartcomponent><smartcomponent><step time-ms=\"1\"/>"
          "</smartcomponent></a>");
    // The same animator went through the failed reads above, so this also shows that they left
    // nothing to run.
    animator->Animate (1);
    EXPECT_TRUE (animator->GetRunning().empty());
}

TEST_F (StepAnimatorTest, ADeletedComponentLeavesTheAnimator)
{
    Read (kTwoSteps);
    animator->Animate (1);
    // The test deletes the released panel itself. From here on child dangles, so Bounds() must not
    // be called; the running list has to be empty before another tick comes.
    delete root.ReleaseChildInMap ("panel");
    EXPECT_TRUE (animator->GetRunning().empty());
    clock->Advance (50);
    animator->timerCallback();
    animator->Animate (0);
    EXPECT_TRUE (animator->GetRunning().empty());
}

TEST_F (StepAnimatorTest, AZeroLengthStepReachesItsEndAtOnce)
{
    // A time of 0 is still a step, unlike a missing time-ms, which is skipped. The end, 0.5 * 400
    // = 200, shows inside Animate, and the next tick closes the run.
    Read (R"(<a><smartcomponent title="panel"><step time-ms="0" final-pos-x="0.5" initial-width="0.1"
             final-width="0.1" initial-height="0.1" final-height="0.1" draw-as-image="0"/></smartcomponent></a>)");
    animator->Animate (1);
    EXPECT_EQ (Bounds(), "200 0 40 20");
    clock->Advance (40);
    animator->timerCallback();
    EXPECT_TRUE (animator->GetRunning().empty());
}

} // namespace
} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
