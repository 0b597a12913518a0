// The dialog, the OK/Cancel dialog and the error dialog: layout, and real modal showings driven from inside their loop.
#include "dialogs/ErrorMessageDialog.h"
#include "dialogs/OkCancelDialog.h"
#include "dialogs/QuorvelDialog.h"
#include "dialogs/UITexts.h"

#include "UiSupport/JuceGui.h"

#include <gtest/gtest.h>

#include <functional>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace
{
// Builds dialogs on the stack and checks them in two ways. Layout tests read the bounds of labels,
// entries and buttons without showing anything. Modal tests hand showAnd an action that presses
// keys or buttons from inside the loop, then compare the number the loop returns; counters
// captured by reference tell how often the callbacks ran.
class DialogTest : public ::testing::Test
{
protected:
    void SetUp() override { TestSupport::EnsureJuceGui(); }

    /** Shows the dialog modally; action runs inside its modal loop (the nested loop serves the posted call). */
    static int showAnd (QuorvelDialog& dialog, std::function<void()> action)
    {
        // Posted before the dialog is shown, because the next call blocks until the dialog closes.
        // The action, or something it posts in turn, has to close the dialog, or the test never
        // returns.
        juce::MessageManager::callAsync (std::move (action));
        return dialog.ShowDialogModalAndClose();
    }

    // Calls the target's handler directly, so keyboard focus plays no part and the caller decides
    // whether the entry, the button or the window gets the key.
    static void press (juce::Component& target, int key) { target.keyPressed (juce::KeyPress (key)); }
};

// A null component gives an empty rectangle, so a missing button fails the comparison instead of
// crashing the test.
juce::Rectangle<int> boundsOf (const juce::Component* component)
{
    return component != nullptr ? component->getBounds() : juce::Rectangle<int>();
}

TEST_F (DialogTest, ButtonsFormARightAlignedRowThatNarrowsToFit)
{
    OkCancelDialog okCancel ("Q", "Sure?", QuorvelDialog::DoNothing, {}, {});
    EXPECT_EQ (okCancel.GetCancelButton()->getButtonText(), "Cancel");
    EXPECT_EQ (okCancel.GetOkButton()->getButtonText(), "Ok");
    // Cancel spans 200 to 280 and OK starts at 300, which makes the gap between buttons 20.
    EXPECT_EQ (boundsOf (okCancel.GetCancelButton()), juce::Rectangle<int> (200, 173, 80, 22));
    EXPECT_EQ (boundsOf (okCancel.GetOkButton()), juce::Rectangle<int> (300, 173, 80, 22));
    EXPECT_EQ (okCancel.GetDescriptionLabel().getBounds(), juce::Rectangle<int> (10, 5, 380, 163));

    // At width 300 the three buttons and three gaps of 20 fit exactly: (300 - 60) / 3 = 80. At 299
    // the division gives 239 / 3 = 79, and the 2 pixels left over appear at the left, since the
    // row is laid out from the right: 200, 101, 2.
    for (const auto& [width, buttonWidth, xs] : {std::tuple<int, int, std::vector<int>>{300, 80, {0, 100, 200}},
                                                 std::tuple<int, int, std::vector<int>>{299, 79, {2, 101, 200}}})
    {
        QuorvelDialog dialog ("D", width, 100, nullptr);
        for (int i = 0; i < 3; ++i)
            dialog.AddTextButton ("b", QuorvelDialog::DoNothing);
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_EQ (dialog.GetTextButton (static_cast<std::size_t> (i))->getX(), xs[static_cast<std::size_t> (i)]) << width;
            EXPECT_EQ (dialog.GetTextButton (static_cast<std::size_t> (i))->getWidth(), buttonWidth) << width;
        }
    }

    ErrorMessageDialog error ("It failed");
    EXPECT_EQ (error.getName(), "Error");
    EXPECT_EQ (error.GetDescriptionLabel().getBounds(), juce::Rectangle<int> (10, 5, 340, 100));
    EXPECT_EQ (boundsOf (error.GetTextButton (0)), juce::Rectangle<int> (260, 123, 80, 22));
    ErrorMessageDialog empty ("");
    // Without text the label takes no width, but the button must remain so that the dialog can
    // still be answered.
    EXPECT_EQ (empty.GetDescriptionLabel().getBounds().getWidth(), 0);
    EXPECT_EQ (empty.GetTextButtonCount(), 1u);
}

TEST_F (DialogTest, EntriesStackUnderTheLabelAndCustomComponentsFitTheWidth)
{
    QuorvelDialog dialog ("D", 300, 130, nullptr);
    // With 20 on both sides the entry below gets 300 - 2 * 20 = 260 pixels, starting at x = 20.
    dialog.mPaddingWidth = 20;
    dialog.SetLabelDescription ("Name?", 50);
    dialog.AddTextEntry ("name", "", "x", 25, 32, QuorvelDialog::DoNothing, false);
    // The entry's top is 10 plus the label's height of 50. The dialog without a label text, below,
    // puts its first row at 10.
    EXPECT_EQ (boundsOf (dialog.GetTextEntry (0)), juce::Rectangle<int> (20, 60, 260, 25));

    QuorvelDialog unlabelled ("E", 400, 200, nullptr);
    unlabelled.SetLabelDescription ("", -1);
    unlabelled.AddToggleButton ("t", "T", true, 20, QuorvelDialog::DoNothing);
    EXPECT_EQ (boundsOf (unlabelled.GetToggleButton (0)).getY(), 10);

    // Too wide and zero wide content both end at 280, the dialog's 300 less 10 on either side.
    for (const int width : {500, 0})
    {
        QuorvelDialog custom ("C", 300, 100, nullptr);
        juce::Component content;
        content.setSize (width, 40);
        custom.AddCustomComp (&content, [] {});
        EXPECT_EQ (content.getWidth(), 280) << width;
        // A null component with an empty callback has no expectation of its own; the call just has
        // to return.
        custom.AddCustomComp (nullptr, {});
    }
}

TEST_F (DialogTest, OkCancelAnswersOneForReturnZeroForEscapeAndMinusOneForClose)
{
    // Escape gives two answers depending on who receives it: the entry treats it as Cancel (0),
    // the window as being closed (-1).
    const struct
    {
        const char* how;
        std::function<void (OkCancelDialog&)> act;
        int result;
    } cases[] = {
        {"Return", [] (OkCancelDialog& d)
         { press (*d.GetTextEntry (0), juce::KeyPress::returnKey); },
         1},
        {"Escape in the entry", [] (OkCancelDialog& d)
         { press (*d.GetTextEntry (0), juce::KeyPress::escapeKey); },
         0},
        {"Escape in the window", [] (OkCancelDialog& d)
         { press (*d.GetWindow(), juce::KeyPress::escapeKey); },
         -1},
        {"close button", [] (OkCancelDialog& d)
         { d.GetWindow()->closeButtonPressed(); },
         -1},
    };
    for (const auto& c : cases)
    {
        int okCalls = 0;
        OkCancelDialog dialog ("Q", "Name?", [&okCalls] (QuorvelDialog*)
                               {
                                   ++okCalls;
                                   return true; },
                               {}, {});
        dialog.AddTextEntry ("name", "", "", 25, 32, QuorvelDialog::DoNothing, false);
        int closeSignals = 0;
        DeclarativeUI::SignalInfo info;
        // The signal arrives as a pointer inside a boost::any. The cast below must name exactly
        // the stored type or it throws, and without this assertion it would work on an info that
        // was not filled in.
        ASSERT_TRUE (dialog.GetSignal ("ButtonClosePressed", info));
        (*boost::any_cast<DeclarativeUI::SignalOf<void()>*> (info.value)).connect ([&closeSignals]
                                                                                   { ++closeSignals; });

        const int result = showAnd (dialog, [&dialog, &c]
                                    {
                                        // The entry was created empty, so finding "Keys" after the
                                        // showing proves that text entered during the loop
                                        // survives OK, Cancel and closing alike.
                                        dialog.GetTextEntry (0)->setText ("Keys", true);
                                        c.act (dialog); });
        EXPECT_EQ (result, c.result) << c.how;
        EXPECT_EQ (okCalls, c.result == 1 ? 1 : 0) << c.how << ": only 1 confirms";
        // The close signal belongs to the window's own ways of closing; neither Return nor Cancel
        // may raise it.
        EXPECT_EQ (closeSignals, c.result == -1 ? 1 : 0) << c.how;
        EXPECT_EQ (dialog.GetAttributeValue ("name"), "Keys") << c.how << ": the values are kept however it closed";
        // The window exists just while the dialog is shown, which is why the actions fetch it
        // inside the loop.
        EXPECT_EQ (dialog.GetWindow(), nullptr);
    }
}

TEST_F (DialogTest, ARefusedNameKeepsTheDialogOpenUntilItIsMended)
{
    int okCalls = 0, customCalls = 0;
    OkCancelDialog dialog ("Q", "Name?", [&okCalls] (QuorvelDialog*)
                           {
                               ++okCalls;
                               return true; },
                           {}, {});
    // The slash makes this name unacceptable, so the first OK is refused. The second entry stays
    // empty with its last argument true, and that does not stop the later OK.
    dialog.AddTextEntry ("name", "", "a/b", 25, 32, QuorvelDialog::DoNothing, false);
    dialog.AddTextEntry ("free", "", "", 25, 32, QuorvelDialog::DoNothing, true);
    juce::Component custom;
    custom.setSize (10, 10);
    dialog.AddCustomComp (&custom, [&customCalls]
                          { ++customCalls; });

    const int result = showAnd (dialog, [&dialog]
                                {
                                    // triggerClick posts the click instead of running it at once.
                                    // The checks are therefore posted after it, and run when the
                                    // click has been handled and the dialog is still open.
                                    dialog.GetOkButton()->triggerClick();
                                    juce::MessageManager::callAsync ([&dialog]
                                                                     {
                                                                         EXPECT_FALSE (dialog.GetOkButton()->isEnabled());
                                                                         // The refusal takes over the description label to
                                                                         // tell the user what is wrong.
                                                                         EXPECT_EQ (dialog.GetDescriptionLabel().getText(),
                                                                                    EditorTexts::kUseAlphanumericOnly);
                                                                         EXPECT_EQ (dialog.GetDescriptionLabel().getHeight(), 30);
                                                                         // Mending the text has to enable OK again. That is
                                                                         // checked one message later, so that the change
                                                                         // notice has been delivered first.
                                                                         dialog.GetTextEntry (0)->setText ("ab", true);
                                                                         juce::MessageManager::callAsync ([&dialog]
                                                                                                          {
                                                                                                              EXPECT_TRUE (dialog.GetOkButton()->isEnabled());
                                                                                                              dialog.GetOkButton()->triggerClick();
                                                                                                          });
                                                                     }); });
    EXPECT_EQ (result, 1);
    // One call for two clicks: a refused OK never reaches the dialog's own callback.
    EXPECT_EQ (okCalls, 1);
    EXPECT_EQ (customCalls, 2) << "the custom component hears every OK, refused or not";
}

TEST_F (DialogTest, TheErrorDialogAnswersZeroForOkAndMinusOneForEscapeOrClose)
{
    // The answer 0 matches the index of the Ok button, the same index GetTextButton takes. Escape
    // and close go through the window and give -1, so a caller can tell them from a press of Ok.
    const struct
    {
        const char* how;
        std::function<void (ErrorMessageDialog&)> act;
        int result;
    } cases[] = {
        {"Ok", [] (ErrorMessageDialog& d)
         { d.GetTextButton (0)->triggerClick(); },
         0},
        {"Return on Ok", [] (ErrorMessageDialog& d)
         { press (*d.GetTextButton (0), juce::KeyPress::returnKey); },
         0},
        {"Escape", [] (ErrorMessageDialog& d)
         { press (*d.GetWindow(), juce::KeyPress::escapeKey); },
         -1},
        {"close", [] (ErrorMessageDialog& d)
         { d.GetWindow()->closeButtonPressed(); },
         -1},
    };
    for (const auto& c : cases)
    {
        ErrorMessageDialog dialog ("It failed");
        EXPECT_EQ (showAnd (dialog, [&dialog, &c]
                            { c.act (dialog); }),
                   c.result)
            << c.how;
    }
}

TEST_F (DialogTest, ACallbackThatAnswersFalseKeepsTheDialogOpen)
{
    int refusals = 0;
    QuorvelDialog dialog ("D", 300, 100, nullptr);
    // The counter rises before the comparison: the first click gives 1 > 1, false, and the dialog
    // stays; the second gives 2 > 1, true, and it closes.
    dialog.AddTextButton ("No", [&refusals] (QuorvelDialog*)
                          { return ++refusals > 1; });
    dialog.AddTextButton ("Yes", QuorvelDialog::DoNothing);
    const int result = showAnd (dialog, [&dialog]
                                {
                                    dialog.GetTextButton (0)->triggerClick();
                                    // Posted from within the loop so that it follows the first
                                    // click. Had that click closed the dialog, the count would
                                    // stop at 1.
                                    juce::MessageManager::callAsync ([&dialog] { dialog.GetTextButton (0)->triggerClick(); }); });
    // 0 is the index of "No", the button whose callback finally agreed.
    EXPECT_EQ (result, 0);
    EXPECT_EQ (refusals, 2);
}

} // namespace
} // namespace JuceQuorvelLib
} // namespace Quorvel
