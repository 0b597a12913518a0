// The selectable list built from a UI description: which items it finds,
// how clicks with and without modifiers, keys and visibility changes move the
// selection, what it reports, and how it stacks its items.

#include "widgets/WidgetTestSupport.h"

#include "widgets/containers/SCList.h"

#include <gtest/gtest.h>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace WidgetTests
{
namespace
{
/** Records "SCList_LastActive" and "SCList_CleanItem" as "<signal> <name> <index>". */
void watchList (SCList& list, std::vector<std::string>& events)
{
    // The ASSERTs need a function that returns void, which is why this is not part of BuildList. A
    // failing ASSERT leaves only this helper: the calling test goes on, with the signals not yet
    // connected missing from its record.
    for (const auto* name : {&SCList::sSignal_LastActive, &SCList::sSignal_CleanItem})
    {
        DeclarativeUI::SignalInfo info;
        ASSERT_TRUE (list.GetSignal (*name, info));
        // The cast matches the exact type held in info.value, signature included. A signal
        // declared with other arguments makes boost::any_cast throw instead of connecting wrongly.
        auto* signal = boost::any_cast<DeclarativeUI::SignalOf<void (const std::string&, int)>*> (info.value);
        // The signal name is copied into the handler because the loop variable is gone when it
        // fires. The vector is taken by reference, so a test's events.clear() empties the very
        // record the handlers append to.
        signal->connect ([&events, signal = *name] (const std::string& list, int index)
                         { events.push_back (signal + " " + list + " " + std::to_string (index)); });
    }
}

// The left button is always added to the given modifiers, so noModifiers gives a plain left click.
// Press point and current point are the same and the drag flag is false, so this is a click
// without movement.
juce::MouseEvent clickWith (juce::Component& target, juce::ModifierKeys::Flags modifiers)
{
    const auto now = juce::Time::getCurrentTime();
    const juce::Point<float> at (2.0f, 2.0f);
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at,
                             juce::ModifierKeys (modifiers | juce::ModifierKeys::leftButtonModifier), 1.0f, 0.0f,
                             0.0f, 0.0f, 0.0f, &target, &target, now, at, now, 1, false);
}
} // namespace

// Fixture that builds a list from markup, records its two signals in emission order and turns its
// selection into one comparable string. Titles count from 1 and indexes from 0, so "L_Item_1" is
// index 0 in every Click, Selection and event.
class SCListTest : public WidgetFixture
{
protected:
    /** A list "L" of count items 20 px high (item n at (n - 1) * 20), item 2 with a clean child. */
    SCList* BuildList (int count, const std::string& attributes = {})
    {
        std::string items;
        for (int i = 1; i <= count; ++i)
        {
            const auto n = std::to_string (i);
            // The background colour is the idle colour the colour test compares with. The button
            // in item 2 takes that item's own title plus "_Clean", and GetClean is expected to
            // find it there.
            items += "<smartcomponent title=\"L_Item_" + n + "\" x=\"0\" y=\"" + std::to_string ((i - 1) * 20)
                + "\" w=\"100\" h=\"20\" bg-color=\"FF101010\" check-bounds=\"0\">"
                + (i == 2 ? "<button title=\"L_Item_2_Clean\" x=\"80\" y=\"0\" w=\"20\" h=\"20\"/>" : "")
                + "</smartcomponent>";
        }
        // The height is exactly the sum of the rows, for example 100 for 5 items. A test may call
        // this repeatedly: the assignment lets go of the previous builder only after Build has
        // returned, and pointers from an earlier call must not be used afterwards.
        builder = Build ("<sclist title=\"L\" check-bounds=\"0\" x=\"0\" y=\"0\" w=\"100\" h=\"" + std::to_string (count * 20) + "\" "
                         + attributes + ">" + items + "</sclist>");
        // A list that was not found comes back as nullptr, so each caller asserts on the result
        // first. The handlers are connected before any click, so the record starts with the first
        // selection change a test makes.
        auto* list = Find<SCList> ("L");
        if (list != nullptr)
            watchList (*list, events);
        return list;
    }

    // Hands the event straight to the list's click handler, without going through the item's own
    // mouse handling. The index must exist, because GetComponent throws std::out_of_range past the
    // end.
    void Click (SCList& list, int index, juce::ModifierKeys::Flags modifiers = juce::ModifierKeys::noModifiers)
    {
        auto* item = list.GetComponent (index);
        list.onSmartComponentClicked (item, clickWith (*item, modifiers));
    }

    // Writes the selected indexes, a bar and the current index. Items 0 and 3 with 3 current give
    // "0 3 | 3", and an empty selection gives "| -1". The order is the one GetCurrentIndexes
    // returns, so the expectations check that too.
    static std::string Selection (const SCList& list)
    {
        std::string text;
        for (const int index : list.GetCurrentIndexes())
            text += std::to_string (index) + " ";
        return text + "| " + std::to_string (list.GetCurrentIdx());
    }

    std::unique_ptr<WidgetBuilder> builder;
    std::vector<std::string> events;
};

TEST_F (SCListTest, ItemsAreTheNumberedChildrenUpToTheFirstGap)
{
    builder = Build (R"(<sclist title="L" x="0" y="0" w="100" h="100">
        <smartcomponent title="L_Item_1" x="0" y="0" w="100" h="20"/>
        <smartcomponent title="L_Item_2" x="0" y="20" w="100" h="20"/>
        <smartcomponent title="L_Item_4" x="0" y="40" w="100" h="20"/></sclist>)");
    auto* list = Find<SCList> ("L");
    ASSERT_NE (list, nullptr);
    // "L_Item_4" is in the markup, but with no "L_Item_3" the numbering ends at 2. That leaves
    // indexes 0 and 1, so index 2 must throw even though a further child exists.
    EXPECT_EQ (list->GetItemCount(), 2u);
    EXPECT_EQ (list->GetComponent (1)->getName(), "L_Item_2");
    EXPECT_THROW (list->GetComponent (2), std::out_of_range);
    EXPECT_EQ (list->GetCurrentComponent(), nullptr);

    // This flag takes "0" or "1", as the other tests write it. A word such as "yes" makes the
    // build fail, which shows in the flag and the log rather than as an exception reaching the
    // test.
    builder = Build (R"(<sclist title="L" x="0" y="0" w="100" h="100" allow-empty-selection="yes"/>)");
    EXPECT_FALSE (built);
    EXPECT_TRUE (log.Contains ("allow-empty-selection"));
}

TEST_F (SCListTest, ShiftClickSelectsTheRangeAndReportsTheAnchorOnce)
{
    auto* list = BuildList (5);
    ASSERT_NE (list, nullptr);
    // This click sets the anchor, index 4. Its own signal is cleared so that only what the shift
    // click reports is compared below.
    Click (*list, 4);
    events.clear();
    Click (*list, 1, juce::ModifierKeys::shiftModifier);
    // Items 2, 3, 4 and 5 (indexes 1 to 4): the anchor last and current.
    EXPECT_EQ (Selection (*list), "1 2 3 4 | 4");
    // Four items become selected, yet there is a single signal, and it names the anchor 4 rather
    // than the clicked item 1.
    EXPECT_EQ (events, std::vector<std::string>{"SCList_LastActive L 4"});

    // A plain click replaces the selection.
    Click (*list, 2);
    EXPECT_EQ (Selection (*list), "2 | 2");
    // Shift without a current item is a plain click.
    list->clearCurrentIdx();
    Click (*list, 3, juce::ModifierKeys::shiftModifier);
    EXPECT_EQ (Selection (*list), "3 | 3");
}

TEST_F (SCListTest, CommandClickAddsAndRemovesSingleItems)
{
    // Each case holds the selection after three steps, in the format of Selection(), and the
    // complete list of signals over all of them.
    struct SCase
    {
        const char* attributes;
        const char* afterAdd;
        const char* afterRemovingCurrent;
        const char* afterRemovingLast;
        std::vector<std::string> signals;
    };
    const std::vector<SCase> cases{
        // The item added last becomes current; removing the only one empties the selection silently.
        {"", "0 3 | 3", "0 | 0", "| -1", {"SCList_LastActive L 0", "SCList_LastActive L 3", "SCList_LastActive L 0"}},
        // The current item stays while others are added.
        {"multi-select-order=\"1\"", "0 3 | 0", "3 | 3", "| -1", {"SCList_LastActive L 0", "SCList_LastActive L 0", "SCList_LastActive L 3"}},
        // The last selected item cannot be taken away.
        {"allow-empty-selection=\"0\"", "0 3 | 3", "0 | 0", "0 | 0", {"SCList_LastActive L 0", "SCList_LastActive L 3", "SCList_LastActive L 0"}},
    };
    for (const auto& c : cases)
    {
        events.clear();
        auto* list = BuildList (5, c.attributes);
        ASSERT_NE (list, nullptr) << c.attributes;
        Click (*list, 0);
        Click (*list, 3, juce::ModifierKeys::commandModifier);
        EXPECT_EQ (Selection (*list), c.afterAdd) << c.attributes;
        // A command click on a selected item removes it. In the first case removing 3 makes 0
        // current again and reports it. With multi-select-order="1" item 0 is still current, so 0
        // is removed and 3 takes over.
        Click (*list, list->GetCurrentIdx(), juce::ModifierKeys::commandModifier);
        EXPECT_EQ (Selection (*list), c.afterRemovingCurrent) << c.attributes;
        // Now one item is left. Removing it gives "| -1" without a signal; with
        // allow-empty-selection="0" the click changes nothing and is silent as well. That is why
        // every case expects three signals for four clicks.
        Click (*list, list->GetCurrentIdx(), juce::ModifierKeys::commandModifier);
        EXPECT_EQ (Selection (*list), c.afterRemovingLast) << c.attributes;
        EXPECT_EQ (events, c.signals) << c.attributes;
    }
}

TEST_F (SCListTest, KeysMoveTheSelectionWithinTheVisibleItems)
{
    auto* list = BuildList (25);
    ASSERT_NE (list, nullptr);
    struct SCase
    {
        const char* key;
        int from;
        int to;
    };
    // Page steps are ceil(visible / 10): 3 for 25 items.
    for (const auto& c : {SCase{"up", -1, 0}, SCase{"up", 0, 0}, SCase{"down", 5, 6}, SCase{"down", 24, 24},
                          SCase{"pagedown", 5, 8}, SCase{"pagedown", 23, 24}, SCase{"pageup", 2, 0},
                          SCase{"pageup", 10, 7}})
    {
        // A start of -1 means no current item, so the selection is emptied first and set only for
        // real indexes. The events are cleared after this preparation, leaving just what the key
        // reports.
        list->clearCurrentIdx();
        if (c.from >= 0)
            list->SetActiveIndex (c.from, false);
        events.clear();
        const std::string key = c.key;
        list->HandleKeys (key == "up", key == "down", key == "pageup", key == "pagedown");
        // Steps stop at the ends: page down from 23 would reach 26 and stays at 24, page up from 2
        // would reach -1 and stays at 0. Without a current item, "up" selects index 0.
        EXPECT_EQ (Selection (*list), std::to_string (c.to) + " | " + std::to_string (c.to)) << c.key << c.from;
        // The signal is expected even when the index does not change, as with "up" at 0 and "down"
        // at 24.
        EXPECT_EQ (events, std::vector<std::string>{"SCList_LastActive L " + std::to_string (c.to)}) << c.key;
    }
    // No key held: nothing moves.
    events.clear();
    list->HandleKeys (false, false, false, false);
    EXPECT_TRUE (events.empty());

    // Hidden items leave the count: 5 of 25 hidden gives steps of 2.
    for (int i = 20; i < 25; ++i)
        list->GetComponent (i)->setVisible (false);
    EXPECT_EQ (list->getValidComponentsSize(), 20u);
    list->SetActiveIndex (5, false);
    // With 20 visible items the page step is ceil(20 / 10) = 2, so 5 becomes 7. Counting the
    // hidden items would still give 3 and end at 8.
    list->HandleKeys (false, false, false, true);
    EXPECT_EQ (list->GetCurrentIdx(), 7);
}

TEST_F (SCListTest, SelectedItemsTakeTheActiveColourAndGiveItBack)
{
    auto* list = BuildList (3, "active-color=\"FF00FF00\"");
    ASSERT_NE (list, nullptr);
    const auto active = juce::Colour (0xFF00FF00);
    const auto idle = juce::Colour (0xFF101010);
    Click (*list, 0);
    Click (*list, 2, juce::ModifierKeys::commandModifier);
    EXPECT_EQ (list->GetComponent (0)->GetBackgroundColor(), active);
    EXPECT_EQ (list->GetComponent (1)->GetBackgroundColor(), idle);
    EXPECT_EQ (list->GetComponent (2)->GetBackgroundColor(), active);
    // The plain click drops two items at once, so both must return to the colour from their own
    // markup while the new one takes the active colour.
    Click (*list, 1);
    EXPECT_EQ (list->GetComponent (0)->GetBackgroundColor(), idle);
    EXPECT_EQ (list->GetComponent (1)->GetBackgroundColor(), active);
    EXPECT_EQ (list->GetComponent (2)->GetBackgroundColor(), idle);
    // Past the last item means the last item.
    list->clearCurrentIdx();
    list->SetActiveIndex (9, false);
    EXPECT_EQ (Selection (*list), "2 | 2");
}

TEST_F (SCListTest, ACleanChildIsReportedWithoutSelecting)
{
    auto* list = BuildList (3);
    ASSERT_NE (list, nullptr);
    Click (*list, 0);
    events.clear();
    auto* clean = SCList::GetClean (list->GetComponent (1));
    ASSERT_NE (clean, nullptr);
    // The click goes to the button itself, not through Click, so the list has to learn of it from
    // its child. The report carries index 1, the row owning the button, while item 0 stays
    // selected.
    click (*clean);
    EXPECT_EQ (events, std::vector<std::string>{"SCList_CleanItem L 1"});
    EXPECT_EQ (Selection (*list), "0 | 0");
}

TEST_F (SCListTest, FittingStacksTheVisibleItemsAndTheListHeight)
{
    auto* list = BuildList (4, "fit-on-child-resize=\"1\"");
    ASSERT_NE (list, nullptr);
    // Only the child is resized; the list must restack on its own. Growing by 30 moves the later
    // rows from 40 and 60 to 70 and 90, and the list from 80 to 110.
    list->GetComponent (1)->setSize (100, 50);
    const auto tops = [&]
    {
        std::string text;
        for (int i = 0; i < 4; ++i)
            text += std::to_string (list->GetComponent (i)->getY()) + " ";
        return text + "| " + std::to_string (list->getHeight());
    };
    EXPECT_EQ (tops(), "0 20 70 90 | 110");
    // An invalid item takes no room: the row after it moves up to the same top, 70, and the height
    // loses 20. The item stays in the list, so index 3 still means the last row.
    list->SetValid (list->GetComponent (2), false);
    EXPECT_EQ (tops(), "0 20 70 70 | 90");
    EXPECT_EQ (list->getValidComponentsSize(), 3u);
    // Items follow the list's width.
    list->setSize (150, list->getHeight());
    EXPECT_EQ (list->GetComponent (3)->getWidth(), 150);
    EXPECT_EQ (tops(), "0 20 70 70 | 90") << list->GetComponent (2)->isVisible();

    // A bad first row is logged and leaves rows and count alone.
    for (const int first : {-1, 9})
    {
        list->ReorganizeToFit (first);
        EXPECT_EQ (tops(), "0 20 70 70 | 90") << first;
        EXPECT_EQ (list->getValidComponentsSize(), 3u) << first;
    }
    // The size in the message counts all 4 items, the hidden one included, whereas
    // getValidComponentsSize gives 3.
    EXPECT_TRUE (log.Contains ("SCList: ReorganizeToFit called with invalid index 9 (size = 4)"));
}

TEST_F (SCListTest, InsertedItemsAreOwnedStackedAndDeleted)
{
    auto* list = BuildList (2, "fit-on-child-resize=\"1\"");
    ASSERT_NE (list, nullptr);
    auto extra = std::make_unique<SmartComponent> ("extra");
    extra->setSize (10, 30);
    // Taken before the move, because the unique_ptr is empty afterwards. The SafePointer turns
    // null when the component is deleted, which is how the test sees that the list owned it.
    juce::Component::SafePointer<SmartComponent> watched (extra.get());
    list->Insert (std::move (extra), true);
    EXPECT_EQ (list->GetItemCount(), 3u);
    // The item arrives 10 wide and is stretched to the list's 100. It keeps its height of 30 and
    // lands below two rows of 20, hence y = 40 and a list height of 70.
    EXPECT_EQ (list->GetComponent (2)->getBounds(), juce::Rectangle<int> (0, 40, 100, 30));
    EXPECT_EQ (list->getHeight(), 70);
    list->Insert (nullptr, true);
    EXPECT_TRUE (log.Contains ("Attemp to insert a nullptr in SCList L_Listener"));

    std::vector<std::unique_ptr<SmartComponent>> more;
    more.push_back (std::make_unique<SmartComponent> ("more"));
    // The overload for several items takes them out of the caller's vector, which must be empty
    // afterwards.
    list->Insert (more);
    EXPECT_TRUE (more.empty());
    EXPECT_EQ (list->GetComponent (3)->getY(), 70);

    // Removes both inserted items, so the height returns to 2 * 20 = 40.
    list->DeleteBack (true, 2);
    EXPECT_EQ (watched, nullptr);
    EXPECT_EQ (list->GetItemCount(), 2u);
    EXPECT_EQ (list->getHeight(), 40);
    // Named items stay in the tree.
    list->DeleteAll();
    EXPECT_TRUE (list->Empty());
    EXPECT_NE (root.GetChild ("L_Item_1", true, 0), nullptr);
    // On an empty list there is no last item to fall back to, so the request is ignored and the
    // current index stays -1.
    list->SetActiveIndex (0, true);
    EXPECT_EQ (list->GetCurrentIdx(), -1);
}

} // namespace WidgetTests
} // namespace JuceQuorvelLib
} // namespace Quorvel
