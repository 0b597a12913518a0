/*
 * Checks how a widget bound to several parameters keeps two things apart: which one it shows, and
 * which ones receive its changes. The tests drive the widget's slots through real signal
 * connections and read the results from the fake model's writes, from the view updates the widget
 * records, and from captured log lines. With no view chosen yet the viewed index is -1 and the
 * first parameter stands in for it. Switching, notifying by index and replacing the list then move
 * the view and the notified flags by different rules.
 */
#include "DeclarativeUI/FakeParameterControllers.h"

#include "DeclarativeUI/SignalConnector.h"

#include "CException.h"
#include "TestSupport/LogCapture.h"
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
// The ids are far from the indexes 0 to 2, so code that takes one for the other gives a visibly
// wrong answer.
constexpr unsigned A = 10, B = 20, C = 30;

/** A widget bound to A, B and C, and a source whose signals reach its slots. */
class IViewControlledTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestSupport::EnsureJuceGui();
        // Each signal is registered by address under a name and a type tag. The tag has to agree
        // with the signature given as template argument, as a slot is matched by that type.
        source.RegisterSignal<void (int)> ("Int", e_void_int, &intSignal);
        source.RegisterSignal<void()> ("Void", e_void_void, &voidSignal);
        source.RegisterSignal<void (int, int)> ("IntInt", e_void_int_int, &intIntSignal);
        source.RegisterSignal<void (const std::string&)> ("Text", e_void_string, &textSignal);
    }

    /** Sends one signal into a slot of the widget. */
    template <class Emit>
    void send (const std::string& signal, const std::string& slot, Emit emit)
    {
        // A failed connection returns from this helper alone, without emitting; the calling test
        // carries on with the failure recorded. The link is removed after the emission, so the
        // next signal of the same kind doesn't also reach this slot.
        ASSERT_TRUE (SignalConnector (&source, &widget).Connect (signal, slot));
        emit();
        SignalConnector (&source, &widget).Disconnect (signal, slot);
    }

    void switchTo (int index)
    {
        send ("Int", "SwitchParam", [&]
              { intSignal (index); });
    }
    void notifyAll()
    {
        send ("Void", "Parameter_NotifyAll", [&]
              { voidSignal(); });
    }
    void notifyFirst()
    {
        send ("Void", "Parameter_NotifyFirst", [&]
              { voidSignal(); });
    }
    // The state is 1 in the tests here, which switches the entry on.
    void notifyIdx (int index, int state)
    {
        send ("IntInt", "Parameter_NotifyIdx", [&]
              { intIntSignal (index, state); });
    }

    // Construction order matters: the generator is built from the model and the widget from the
    // generator, so both have to exist first and are destroyed later.
    FakeParameterModel model;
    FakeGenerator generator{model};
    BoundWidget widget{&generator, {A, B, C}};
    Signals source;
    SignalOf<void (int)> intSignal;
    SignalOf<void()> voidSignal;
    SignalOf<void (int, int)> intIntSignal;
    SignalOf<void (const std::string&)> textSignal;
};

TEST_F (IViewControlledTest, FirstParameterIsNotifiedAndQueriesAnswerForTheOneAsked)
{
    // Before any switch, changes go to the first parameter alone. Name queries answer for the id
    // asked, so B gives P20, while an unknown id such as 99 falls back to the first parameter's
    // name.
    EXPECT_EQ (widget.GetViewedIndex(), -1);
    widget.NotifyController (0.3f, false);
    EXPECT_EQ (model.writes, (std::vector<std::string>{"10=0.30"}));
    EXPECT_EQ (widget.GetParamName (B), "P20");
    EXPECT_EQ (widget.GetParamName (99), "P10");
    EXPECT_EQ (widget.GetProcessorParamId (C), 1030u);
    EXPECT_EQ (widget.GetNotifiedParamName(), (std::vector<std::string>{"P10"}));
}

TEST_F (IViewControlledTest, NotifyAllAndNotifyFirst)
{
    // Flagging all entries changes who is written to but not what is shown: the index stays -1 and
    // no view update is recorded. Notifying the first clears the flags of the others.
    notifyAll();
    widget.NotifyController (0.3f, false);
    EXPECT_EQ (model.writes, (std::vector<std::string>{"10=0.30", "20=0.30", "30=0.30"}));
    EXPECT_EQ (widget.GetViewedIndex(), -1);
    EXPECT_TRUE (widget.views.empty());

    model.writes.clear();
    notifyFirst();
    widget.NotifyController (0.4f, false);
    EXPECT_EQ (model.writes, (std::vector<std::string>{"10=0.40"}));
}

TEST_F (IViewControlledTest, SwitchViewsAndNotifiesOneEntry)
{
    struct Case
    {
        int index;
        int viewed;
        std::vector<bool> notified;
        unsigned shown;
    };
    // An index outside the list is clamped for the view but notifies nobody: -5 shows entry 0 and
    // 7 shows entry 2, each with all three flags off. A valid index sets exactly its own flag.
    const Case cases[] = {{2, 2, {false, false, true}, C},
                          {-5, 0, {false, false, false}, A},
                          {7, 2, {false, false, false}, C},
                          {1, 1, {false, true, false}, B}};
    for (const auto& c : cases)
    {
        // A new widget per case, since the viewed index and the flags would carry over from the
        // case before.
        BoundWidget fresh (&generator, {A, B, C});
        ASSERT_TRUE (SignalConnector (&source, &fresh).Connect ("Int", "SwitchParam"));
        intSignal (c.index);
        EXPECT_EQ (fresh.GetViewedIndex(), c.viewed) << c.index;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ (fresh.IsNotified (i), c.notified[static_cast<std::size_t> (i)]) << c.index << " entry " << i;
        EXPECT_EQ (fresh.views.back(), c.shown) << c.index;
        // Once a view exists, the name given is that of the viewed parameter, even though A is the
        // id asked for. With C shown the answer is P30.
        EXPECT_EQ (fresh.GetParamName (A), "P" + std::to_string (c.shown)) << c.index;
        // The source outlives this iteration's widget, so the connection has to go before the
        // widget does.
        SignalConnector (&source, &fresh).Disconnect ("Int", "SwitchParam");
    }
}

TEST_F (IViewControlledTest, NotifyIdxMovesTheViewOnlyOnceAViewExists)
{
    // With no view yet, the flag is set but the index stays -1 and nothing is redrawn.
    notifyIdx (1, 1);
    EXPECT_TRUE (widget.IsNotified (1));
    EXPECT_EQ (widget.GetViewedIndex(), -1);
    EXPECT_TRUE (widget.views.empty());

    switchTo (2);
    // Drops the update that the switch itself caused, so that the one left below comes from the
    // index notification.
    widget.views.clear();
    notifyIdx (0, 1);
    EXPECT_EQ (widget.GetViewedIndex(), 0);
    EXPECT_EQ (widget.views, (std::vector<unsigned>{A}));
}

TEST_F (IViewControlledTest, ResetSlotWritesTheViewedDefaultToEveryNotifiedParameter)
{
    // All three are flagged but no view is chosen, so the first parameter's default, 0.10, is the
    // one written to each. The text carried by the signal has no effect on the result.
    notifyAll();
    send ("Text", "ResetParam", [&]
          { textSignal ("ignored"); });
    EXPECT_EQ (model.writes, (std::vector<std::string>{"10=0.10", "20=0.10", "30=0.10"}));

    model.writes.clear();
    // Called directly, the reset gives each notified parameter its own default instead: 0.10, 0.20
    // and 0.30.
    widget.ResetParameters (false);
    EXPECT_EQ (model.writes, (std::vector<std::string>{"10=0.10", "20=0.20", "30=0.30"}));
}

TEST_F (IViewControlledTest, ReplacingTheParametersKeepsTheViewedOneWhenItStays)
{
    // C moves from index 0 to index 1 in the new list and the view follows it by id, not by
    // position. No switch was made before, so the first parameter counted as the viewed one.
    BoundWidget firstC (&generator, {C});
    firstC.AttachExclusiveMultipleParamId ({B, C});
    EXPECT_EQ (firstC.GetViewedIndex(), 1);
    EXPECT_EQ (firstC.views.back(), C);

    TestSupport::LogCapture::EnableCategory ("gui", eLogError);
    TestSupport::LogCapture log;
    // The widget's current parameter, 10, isn't in the new list. That is logged and the view falls
    // back to index 0, which is B.
    widget.AttachExclusiveMultipleParamId ({B, C});
    EXPECT_TRUE (log.Contains ("gui", "error", "Cannot find param id 10 on the parameter controller list (size:2)"));
    EXPECT_EQ (widget.GetViewedIndex(), 0);
    EXPECT_EQ (widget.views.back(), B);

    // A refused list leaves the binding as it was.
    EXPECT_THROW (widget.AttachExclusiveMultipleParamId ({}), CException);
    EXPECT_EQ (widget.GetParamCount(), 2u);
}

TEST_F (IViewControlledTest, IndexErrorsAnswerTheirMarkersAndLog)
{
    TestSupport::LogCapture::EnableCategory ("gui", eLogError);
    TestSupport::LogCapture log;
    EXPECT_EQ (widget.GetParamIdFromIdx (1), B);
    // The two lookups have different markers: an index without an entry gives the unsigned
    // 0xFFFFFFFF, an id without one gives -1. Both are logged with the list size, and neither
    // throws.
    EXPECT_EQ (widget.GetParamIdFromIdx (3), 0xFFFFFFFFu);
    EXPECT_EQ (widget.GetParamIdFromIdx (-1), 0xFFFFFFFFu);
    EXPECT_TRUE (log.Contains ("gui", "error", "Cannot find index 3 on the parameter controller list (size:3)"));
    EXPECT_TRUE (log.Contains ("gui", "error", "Cannot find index -1 on the parameter controller list (size:3)"));
    EXPECT_EQ (widget.GetParamIdxFromId (C), 2);
    // This id is above the largest int. Printed as signed it would read -294967296, so the log
    // text below also checks that it stays unsigned.
    EXPECT_EQ (widget.GetParamIdxFromId (4000000000u), -1);
    EXPECT_TRUE (log.Contains ("Cannot find param id 4000000000 on the parameter controller list (size:3)"));
}

TEST_F (IViewControlledTest, SmallQueries)
{
    EXPECT_EQ (widget.GetMacroParamId(), -1);
    widget.SetMacroParamId (77);
    EXPECT_EQ (widget.GetMacroParamId(), 77);
    // The tooltip comes from the parameter's display name until one is set on the widget; after
    // that the set text wins for whichever id is asked.
    EXPECT_EQ (widget.GetTooltipName (B), "Display 20");
    widget.SetTooltipName ("Cutoff");
    EXPECT_EQ (widget.GetTooltipName (B), "Cutoff");
    model.values[A] = 0.5f;
    EXPECT_EQ (widget.GetMappedValue (A), "0.500000");
}

TEST_F (IViewControlledTest, ConstructionErrorsRegisterNothing)
{
    struct Case
    {
        const IParameterControllerGenerator* generator;
        std::vector<unsigned> ids;
        const char* text;
    };
    const Case cases[] = {
        {nullptr, {A}, "Init failed, ParameterController Generator is null for component widget"},
        {&generator, {}, "Init failed, no param id defined for componentwidget"},
    };
    for (const auto& c : cases)
    {
        // The owner outlives the failed binding. A slot left registered on it would point into an
        // object that was never completed, hence the check for SwitchParam at the end.
        SmartComponent owner ("widget");
        struct Binding : IViewControlled
        {
            using IViewControlled::IViewControlled;
            void UpdateViewFromModel (unsigned) override {}
        };
        try
        {
            Binding binding (c.generator, c.ids, &owner);
            // Records the failure without leaving the test, so the remaining case still runs.
            ADD_FAILURE() << "constructed";
        }
        catch (const CException& error)
        {
            EXPECT_NE (std::string (error.what()).find (c.text), std::string::npos) << error.what();
        }
        EXPECT_FALSE (owner.IsExisting ("SwitchParam"));
    }
}

TEST_F (IViewControlledTest, DiscreteChecks)
{
    // Gives A four items. A count of 4 then passes, and 5 throws with both numbers in the message:
    // the parameter's first, the component's second.
    model.itemCounts[A] = 4;
    EXPECT_NO_THROW (widget.EnsureParamNbDiscreteValue (A, 4));
    try
    {
        widget.EnsureParamNbDiscreteValue (A, 5);
        FAIL();
    }
    catch (const CException& error)
    {
        EXPECT_NE (std::string (error.what())
                       .find ("IViewControlled - The parameter P10(attached to widget) have 4 discrete values but this "
                              "not match to the component nb values (5)"),
                   std::string::npos);
    }
    try
    {
        // B was given no item count, so the model treats it as continuous and the check throws.
        widget.EnsureParamIsDiscrete (B);
        FAIL();
    }
    catch (const CException& error)
    {
        EXPECT_NE (std::string (error.what()).find ("The parameter P20(attached to widget) should be discrete but isn't"),
                   std::string::npos);
    }
}

} // namespace
} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
