/*
 * Checks that ParameterGesture gives the host one begin and one end for each edited parameter,
 * however gestures repeat, overlap or nest. Calls go from a gesture through a widget bound to two
 * parameters into a fake model, which writes each begin, value and end into a text journal. The
 * tests compare that journal entry by entry, so order counts. Open edits have to be shared between
 * the gestures of one widget, since the first one in begins and the last one out ends.
 */
#include "DeclarativeUI/FakeParameterControllers.h"

#include "DeclarativeUI/ParameterGesture.h"

#include "UiSupport/JuceGui.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace DeclarativeUI
{
namespace
{
constexpr unsigned A = 10, B = 20;
using Journal = std::vector<std::string>;

class ParameterGestureTest : public ::testing::Test
{
protected:
    void SetUp() override { TestSupport::EnsureJuceGui(); }

    // The order of the members matters: the generator refers to the model and the widget to the
    // generator, so each is built after the one it uses and destroyed before it.
    FakeParameterModel model;
    FakeGenerator generator{model};
    BoundWidget widget{&generator, {A, B}};
};

// One scenario and the exact journal it must leave. The gestures live inside run, so they are
// destroyed, and their edits ended, before the journal is compared.
struct SCase
{
    const char* name;
    std::function<void (BoundWidget&)> run;
    Journal expected;
};

TEST_F (ParameterGestureTest, TheHostSeesOneBeginAndOneEndPerParameterHoweverTheEditsNest)
{
    // In the overlapping case outer.End() leaves no entry, because inner still holds parameter 10;
    // the end is written by inner.End().
    const std::vector<SCase> cases = {
        {"a parameter begun twice by one gesture",
         [] (BoundWidget& w)
         {
             ParameterGesture g (w);
             g.Begin (A);
             g.Begin (A);
             g.End();
         },
         {"begin 10", "end 10"}},
        {"two overlapping gestures: the last one out ends",
         [] (BoundWidget& w)
         {
             ParameterGesture outer (w);
             ParameterGesture inner (w);
             outer.Begin (A);
             inner.Begin (A);
             outer.End();
             inner.End();
         },
         {"begin 10", "end 10"}},
        {"several parameters end in the order they began",
         [] (BoundWidget& w)
         {
             ParameterGesture g (w);
             g.Begin (std::vector<unsigned>{B, A});
             g.End();
         },
         {"begin 20", "begin 10", "end 20", "end 10"}},
        {"a gesture that goes away ends its edits",
         [] (BoundWidget& w)
         {
             ParameterGesture g (w);
             g.Begin (A);
         },
         {"begin 10", "end 10"}},
        {"no end without a begin, and no second end",
         [] (BoundWidget& w)
         {
             ParameterGesture g (w);
             g.End();
             g.Begin (A);
             g.End();
             g.End();
         },
         {"begin 10", "end 10"}},
        {"an id that names no entry opens nothing",
         [] (BoundWidget& w)
         {
             ParameterGesture g (w);
             g.Begin (IViewControlled::kInvalidParamId);
             EXPECT_FALSE (g.IsActive());
         },
         {}},
        {"a value opens the edit it is sent in, once",
         [] (BoundWidget& w)
         {
             ParameterGesture g (w);
             g.Perform (B, 0.25f, false);
             g.Perform (B, 0.5f, true);
         },
         {"begin 20", "20=0.25", "20=0.50", "end 20"}},
        {"a one-step edit closes before the caller goes on",
         [] (BoundWidget& w)
         {
             // Once opens the edit, runs the callback and closes the edit before it returns. The
             // entry "20=0.50" therefore comes after "end 10", and has no begin of its own because
             // it is sent outside a gesture.
             ParameterGesture::Once (w, w.GetParameterController (A), [&w]
                                     { w.NotifyController (0.75f, true); });
             w.NotifyControllerThatOneParameterChange (B, 0.5f, true);
         },
         {"begin 10", "10=0.75", "end 10", "20=0.50"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The cases share one widget and model, so the journal is emptied before each run. An edit
        // left open by one case would also swallow the begin of a later one.
        model.edits.clear();
        c.run (widget);
        EXPECT_EQ (model.edits, c.expected);
    }
}

TEST_F (ParameterGestureTest, AnOuterGestureStillHoldsItsEditAfterAnInnerOneEnded)
{
    ParameterGesture outer (widget);
    outer.Begin (A);
    {
        ParameterGesture inner (widget);
        inner.Perform (A, 0.5f, false);
    }
    // The inner gesture added its value but neither a second begin nor an end, as the outer one
    // has held the parameter since before it started.
    EXPECT_EQ (model.edits, (Journal{"begin 10", "10=0.50"}));
    outer.End();
    EXPECT_EQ (model.edits.back(), "end 10");
}

TEST_F (ParameterGestureTest, RebindingTheParametersEndsTheOpenEditBeforeItsControllerGoes)
{
    ParameterGesture g (widget);
    g.Begin (A);
    // Rebinding to B alone drops the controller of A, which the open gesture still uses. Its "end
    // 10" has to be sent while that controller exists.
    widget.AttachExclusiveMultipleParamId ({B});
    EXPECT_EQ (model.edits, (Journal{"begin 10", "end 10"}));
    // The gesture goes on with the new controller, whatever address it took.
    g.Begin (B);
    // Ends B only. If the gesture still remembered A, a second "end 10" would show up here.
    g.End();
    EXPECT_EQ (model.edits, (Journal{"begin 10", "end 10", "begin 20", "end 20"}));
}

} // namespace
} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
