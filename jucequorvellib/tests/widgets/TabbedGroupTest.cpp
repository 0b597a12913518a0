// Tabbed groups built from UI descriptions: which page shows after clicks,
// slot calls and parameter changes, what the groups emit and write, the
// sliding animation tick by tick and the base component a resizable group
// keeps fitted to its page.

#include "widgets/WidgetTestSupport.h"

#include "CException.h"
#include "widgets/controls/Button.h"
#include "widgets/containers/ResizableTabbedGroup.h"
#include "widgets/containers/ResizableTabbedGroupControlled.h"
#include "widgets/containers/SlidingTabbedGroupControlled.h"
#include "widgets/containers/TabbedGroupControlled.h"

#include <gtest/gtest.h>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace WidgetTests
{
namespace
{
/** Three tab buttons over three pages of different heights, a one-button
    switch with an off page, and a "Base" panel beside them that the
    resizable groups fit. */
const char* kComponents = R"(
  <button title="Tab_1" x="0" y="0" w="40" h="20"/>
  <button title="Tab_2" x="40" y="0" w="40" h="20"/>
  <button title="Tab_3" x="80" y="0" w="40" h="20"/>
  <button title="Toggle" x="120" y="0" w="40" h="20"/>
  <smartcomponent title="Page_1" x="0" y="30" w="200" h="100"/>
  <smartcomponent title="Page_2" x="0" y="30" w="200" h="120"/>
  <smartcomponent title="Page_3" x="0" y="30" w="200" h="80"/>
  <smartcomponent title="Off_Page" x="0" y="30" w="150" h="50"/>
  <smartcomponent title="Base" x="200" y="30" w="200" h="260"/>)";

// The order of the connections gives the indices used throughout: Tab_1 with Page_1 is 0, Tab_3
// with Page_3 is 2.
const char* kThreeTabs = R"(<controller control="Tab_1" component="Page_1"/>
      <controller control="Tab_2" component="Page_2"/><controller control="Tab_3" component="Page_3"/>)";

} // namespace

// Each test builds a group from an action list, drives it by clicks, slots or the model, and
// compares the visible pages as a string such as "010".
class TabbedGroupTest : public WidgetFixture
{
protected:
    void SetUp() override
    {
        WidgetFixture::SetUp();
        // Parameter 20 is the one the descriptions bind as "Switch"; three items match the three
        // tabs.
        model.itemCounts[20] = 3;
    }

    /** Builds the components above and one action list; false when the build failed. */
    bool BuildGroup (const std::string& actions)
    {
        // A test may build several times, so the components of the previous build go first.
        // Pointers and references taken from Group, Item or Tab before this call must be fetched
        // again afterwards.
        root.RemoveChildren();
        folder.write ("main.xml", std::string ("<rootnode><sharedcomponents/><components x=\"0\" y=\"0\" w=\"400\" h=\"300\">") + kComponents + "</components><actions>" + actions + "</actions></rootnode>");
        builder = std::make_unique<WidgetBuilder> (presets, midi, &root, model);
        built = builder->BuildUI (folder.file ("main.xml"), {}, true);
        return built;
    }

    // Gives null both when nothing has this title and when the listener is of another kind, so T
    // also serves as a type check.
    template <class T = TabbedGroup>
    T* Group (const std::string& title = "g") const
    {
        return dynamic_cast<T*> (builder->GetComponentListener (title));
    }

    // The child is dereferenced at once, so the name has to exist in the description last built.
    SmartComponent& Item (const std::string& name) const { return *root.GetChild (name, true, 0); }
    // Casting to a reference throws std::bad_cast for a component that is no button, which fails
    // the test instead of returning null.
    Button& Tab (const std::string& name) const { return dynamic_cast<Button&> (Item (name)); }

    /** "1" for each visible page and "0" for each hidden one, in page order. */
    std::string Shown() const
    {
        std::string text;
        for (const char* name : {"Page_1", "Page_2", "Page_3"})
            text += Item (name).isVisible() ? "1" : "0";
        return text;
    }

    // Same format as Shown, so one expected string can serve for pages and buttons alike.
    std::string Toggles() const
    {
        std::string text;
        for (const char* name : {"Tab_1", "Tab_2", "Tab_3"})
            text += Tab (name).GetToggleState() ? "1" : "0";
        return text;
    }

    // Replaced by every BuildGroup; Group looks its listeners up here, so it must not be called
    // before the first build.
    std::unique_ptr<WidgetBuilder> builder;
};

TEST_F (TabbedGroupTest, ClicksShowTheTabsPageAndReportTheSwitch)
{
    ASSERT_TRUE (BuildGroup (std::string ("<tabbed_group title=\"g\">") + kThreeTabs + "</tabbed_group>"));
    // Without a "default" the first connection starts active.
    EXPECT_EQ (Shown(), "100");
    EXPECT_EQ (Toggles(), "100");
    SignalRecorder signals;
    // "ChangeFinished" is watched although no such event is expected: its absence from the list
    // below shows that a group of several tabs reports the other two instead.
    for (const char* name : {"SwitchVisible", "ChangeFinishedForComponent", "ChangeFinished"})
        signals.Watch (*Group(), name);

    struct SCase
    {
        const char* tab;
        const char* shown;
    };
    // Tab_3 comes twice in a row to cover a click on the tab that is already active.
    for (const auto& c : {SCase{"Tab_3", "001"}, SCase{"Tab_3", "001"}, SCase{"Tab_2", "010"}, SCase{"Tab_1", "100"}})
    {
        click (Tab (c.tab));
        EXPECT_EQ (Shown(), c.shown) << c.tab;
        // Clicking the active tab flips it off first; the group turns it back on.
        EXPECT_EQ (Toggles(), c.shown) << c.tab;
    }
    // Four clicks give four pairs, the repeated click on Tab_3 included. The number is the
    // zero-based page index, and "SwitchVisible" comes first in each pair.
    EXPECT_EQ (signals.events, (std::vector<std::string>{"SwitchVisible(2)", "ChangeFinishedForComponent(2)", "SwitchVisible(2)", "ChangeFinishedForComponent(2)", "SwitchVisible(1)", "ChangeFinishedForComponent(1)", "SwitchVisible(0)", "ChangeFinishedForComponent(0)"}));
}

TEST_F (TabbedGroupTest, SlotsActivateHideAndShowEverything)
{
    // An idx of 1 opens the second page, since indices start at 0.
    ASSERT_TRUE (BuildGroup (std::string ("<tabbed_group title=\"g\"><default idx=\"1\"/>") + kThreeTabs
                             + "</tabbed_group>"));
    EXPECT_EQ (Shown(), "010");
    auto* group = Group();
    DeclarativeUI::SignalInfo info;
    // The number in the slot name is zero-based as well, so this one shows Page_3.
    ASSERT_TRUE (group->GetSlot ("SetActivePage_2", info));
    // any_cast needs the exact stored type: void() for the numbered slot, void (int) for
    // "SetActive". Another signature would throw boost::bad_any_cast.
    boost::any_cast<std::function<void()>> (info.value)();
    EXPECT_EQ (Shown(), "001");
    // Overwrites info, so the later call with 7 goes through this slot too.
    ASSERT_TRUE (group->GetSlot ("SetActive", info));
    boost::any_cast<std::function<void (int)>> (info.value) (0);
    EXPECT_EQ (Shown(), "100");
    // A bad index from a slot is logged, never thrown into the caller.
    boost::any_cast<std::function<void (int)>> (info.value) (7);
    EXPECT_TRUE (log.Contains ("Idx 7 not valid for tabbed button group g"));
    // The refused index leaves the page shown before in place.
    EXPECT_EQ (Shown(), "100");

    // Hides the tab together with its page. Page 0 was the active one and no other page takes
    // over, hence "000".
    group->HidePage (0);
    EXPECT_FALSE (Item ("Tab_1").isVisible());
    EXPECT_EQ (Shown(), "000");
    // Three tabs end at index 2, so 3 is the first index out of range.
    group->HidePage (3);
    EXPECT_TRUE (log.Contains ("Inavlid index for TabbedGroup::HidePage inIdx = 3, mName = g"));
    // Suspends the rule of one visible page and brings the hidden tab back; the next SetActive
    // restores the rule.
    group->SetAllVisible();
    EXPECT_EQ (Shown(), "111");
    EXPECT_TRUE (Item ("Tab_1").isVisible());
    group->SetActive (1);
    EXPECT_EQ (Shown(), "010");
}

TEST_F (TabbedGroupTest, OneButtonSwitchesBetweenItsPageAndTheOffPage)
{
    ASSERT_TRUE (BuildGroup (R"(<tabbed_group title="g">
        <controller control="Toggle" component="Page_1" component_off="Off_Page"/></tabbed_group>)"));
    auto* group = Group();
    SignalRecorder signals;
    signals.Watch (*group, "ChangeFinished");
    signals.Watch (*group, "SwitchVisible");
    struct SCase
    {
        int index;
        bool on;
    };
    // With one button the index is read as a switch: 1 and 3 turn it on, 0 and -1 turn it off.
    // None is rejected, unlike in a group of several tabs.
    for (const auto& c : {SCase{1, true}, SCase{0, false}, SCase{3, true}, SCase{-1, false}})
    {
        group->SetActive (c.index);
        EXPECT_EQ (Tab ("Toggle").GetToggleState(), c.on) << c.index;
        EXPECT_EQ (Item ("Page_1").isVisible(), c.on) << c.index;
        EXPECT_EQ (Item ("Off_Page").isVisible(), ! c.on) << c.index;
    }
    // One "ChangeFinished" per call, and no "SwitchVisible" although it is watched.
    EXPECT_EQ (signals.events, std::vector<std::string> (4, "ChangeFinished"));
    // A click flips the button, and the pages follow its new state.
    click (Tab ("Toggle"));
    // The last call above, with -1, left the button off, so this click turned it on.
    EXPECT_TRUE (Item ("Page_1").isVisible());
    EXPECT_FALSE (Item ("Off_Page").isVisible());
    // Show takes a component instead of an index; asking for the off page has to clear the button
    // as well.
    group->Show (&Item ("Off_Page"));
    EXPECT_FALSE (Tab ("Toggle").GetToggleState());
}

TEST_F (TabbedGroupTest, SelectOnMouseEntryIgnoresClicks)
{
    ASSERT_TRUE (BuildGroup (std::string ("<tabbed_group title=\"g\" select-on-mouse-entry=\"1\">") + kThreeTabs
                             + "</tabbed_group>"));
    // Page_1 was active from the build and has to survive the click.
    click (Tab ("Tab_2"));
    EXPECT_EQ (Shown(), "100");
    // The handler is called directly, as no real pointer moves over the tab.
    Tab ("Tab_3").mouseEnter (mouseAt (Tab ("Tab_3"), {1.0f, 1.0f}));
    EXPECT_EQ (Shown(), "001");
}

TEST_F (TabbedGroupTest, BuildErrorsNameTheGroup)
{
    // Each case names the fault, the actions to build and the message that has to be logged.
    struct SCase
    {
        const char* what;
        std::string actions;
        const char* error;
    };
    // A missing idx is read as -1 and refused like any bad index; idx 3 is one past the last of
    // three tabs.
    const std::vector<SCase> cases{
        {"default without idx", std::string ("<tabbed_group title=\"g\"><default/>") + kThreeTabs + "</tabbed_group>",
         "Idx -1 not valid for tabbed button group g"},
        {"idx past the tabs", std::string ("<tabbed_group title=\"g\"><default idx=\"3\"/>") + kThreeTabs + "</tabbed_group>",
         "Idx 3 not valid for tabbed button group g"},
        {"tab after a one-button switch",
         R"(<tabbed_group title="g"><controller control="Tab_1" component="Page_1" component_off="Off_Page"/>
            <controller control="Tab_2" component="Page_2"/></tabbed_group>)",
         "Cannot add another connection when using a tabbed group controlled by one toggle for component g"},
        {"show boolean", "<tabbed_group title=\"g\" set-active-on-show=\"2\"/>",
         "Invalid argument for attribute set-active-on-show in node g: required 0 or 1"},
        {"resizable tab that is no button",
         R"(<resizable_tabbed_group title="g"><controller control="Page_1"/></resizable_tabbed_group>)",
         "Controller (Page_1) on group g should be a toggle button"},
    };
    for (const auto& c : cases)
    {
        // Two cases share most of their message, and an entry left from an earlier build must not
        // satisfy a later check.
        log.Clear();
        EXPECT_FALSE (BuildGroup (c.actions)) << c.what;
        EXPECT_TRUE (log.Contains (c.error)) << c.what;
    }
    // With "set-active-on-show" off, the same "default" activates nothing.
    EXPECT_TRUE (BuildGroup (std::string ("<tabbed_group title=\"g\" set-active-on-show=\"0\"><default/>") + kThreeTabs
                             + "</tabbed_group>"));
}

TEST_F (TabbedGroupTest, EveryElementNameMakesItsKindOfGroup)
{
    struct SCase
    {
        std::string actions;
        std::function<bool (DeclarativeUI::ISmartComponentListener*)> isExpected;
    };
    // Generic, so it accepts whichever pointer type the dynamic_cast yields.
    const auto is = [] (auto* typed)
    { return typed != nullptr; };
    const std::string tabs = kThreeTabs;
    // A "default" with a param selects the parameter-bound class. A sliding group without one is
    // built as a plain TabbedGroup, which typeid checks exactly; a dynamic_cast would also let
    // derived groups pass.
    const std::vector<SCase> cases{
        {"<sliding_tabbed_group title=\"g\">" + tabs + "</sliding_tabbed_group>",
         [&] (auto* l)
         { return typeid (*l) == typeid (TabbedGroup); }},
        {"<sliding_tabbed_group title=\"g\"><default param=\"Switch\"/>" + tabs + "</sliding_tabbed_group>",
         [&] (auto* l)
         { return is (dynamic_cast<SlidingTabbedGroupControlled*> (l)); }},
        {"<resizable_tabbed_group title=\"g\">" + tabs + "</resizable_tabbed_group>",
         [&] (auto* l)
         { return is (dynamic_cast<ResizableTabbedGroup*> (l)); }},
        {"<resizable_tabbed_group title=\"g\"><default param=\"Switch\"/>" + tabs + "</resizable_tabbed_group>",
         [&] (auto* l)
         { return is (dynamic_cast<ResizableTabbedGroupControlled*> (l)); }},
        {"<tabbed_group title=\"g\"><default param=\"Switch\"/>" + tabs + "</tabbed_group>",
         [&] (auto* l)
         { return typeid (*l) == typeid (TabbedGroupControlled); }},
    };
    for (const auto& c : cases)
    {
        ASSERT_TRUE (BuildGroup (c.actions)) << c.actions;
        EXPECT_TRUE (c.isExpected (builder->GetComponentListener ("g"))) << c.actions;
    }
}

//==============================================================================
TEST_F (TabbedGroupTest, ParameterBoundClicksWriteTheTabsValueInOneEdit)
{
    ASSERT_TRUE (BuildGroup (std::string ("<tabbed_group title=\"g\"><default param=\"Switch\"/>") + kThreeTabs
                             + "</tabbed_group>"));
    // Drops whatever the build itself wrote or opened, so that the lists hold just the three
    // clicks.
    builder->journal.clear();
    model.writes.clear();
    for (const char* name : {"Tab_2", "Tab_3", "Tab_1"})
        click (Tab (name));
    // A tab writes index / (items - 1): with three items 1/2, 2/2 and 0/2.
    EXPECT_EQ (model.writes, (std::vector<std::string>{"20=0.50", "20=1.00", "20=0.00"}));
    // One begin and one end for each click. The writes are kept in another list, so this compares
    // the gestures alone.
    EXPECT_EQ (builder->journal,
               (std::vector<std::string>{"begin 20", "end 20", "begin 20", "end 20", "begin 20", "end 20"}));
    EXPECT_EQ (Shown(), "100");
}

TEST_F (TabbedGroupTest, TheParameterValueChoosesThePage)
{
    ASSERT_TRUE (BuildGroup (std::string ("<tabbed_group title=\"g\"><default param=\"Switch\"/>") + kThreeTabs
                             + "</tabbed_group>"));
    auto* group = Group<TabbedGroupControlled>();
    struct SCase
    {
        int items;
        float value;
        int index;
    };
    // v * n truncated, never past the last item; no items means the first page.
    for (const auto& c : {SCase{4, 1.0f, 3}, SCase{4, 0.74f, 2}, SCase{3, 0.5f, 1}, SCase{3, 0.0f, 0},
                          SCase{0, 0.9f, 0}, SCase{3, -0.5f, 0}})
    {
        // The index is worked out from the model at each call. 4 * 0.74 = 2.96 gives 2, 4 * 1.0 =
        // 4 is cut to 3, and 3 * -0.5 is raised to 0.
        model.itemCounts[20] = c.items;
        model.values[20] = c.value;
        EXPECT_EQ (group->GetIdxAssociatedToParam(), c.index) << c.items << " " << c.value;
    }
    model.itemCounts[20] = 3;
    // With three items 1.0 * 3 = 3 is cut to 2, the last page.
    model.values[20] = 1.0f;
    // "SetActive" ignores its argument: the parameter's page shows.
    group->SetActive (0);
    EXPECT_EQ (Shown(), "001");
    // 0.5 * 3 = 1.5 truncates to 1.
    model.values[20] = 0.5f;
    group->UpdateViewFromModel (20);
    EXPECT_EQ (Shown(), "010");

    SignalRecorder signals;
    signals.Watch (*group, "SwitchVisible");
    // Announces the current page once the whole UI exists, without any change of page.
    group->onAllGUILoaded();
    EXPECT_EQ (signals.events, std::vector<std::string>{"SwitchVisible(1)"});

    model.writes.clear();
    // Index 2 of three items is written as 2/2 = 1.00; 9 is cut to 2 and writes the same.
    group->ActivateParameter (2);
    group->ActivateParameter (9); // clamped: written values stay in range
    EXPECT_EQ (model.writes, (std::vector<std::string>{"20=1.00", "20=1.00"}));
    EXPECT_EQ (Shown(), "001");
    // 0.20 is none of the values the tabs write (0.00, 0.50, 1.00), so a reset cannot be mistaken
    // for an activation.
    group->ResetParameter();
    EXPECT_EQ (model.writes.back(), "20=0.20");

    // A parameter of more items than pages is logged, not thrown, at run time.
    model.itemCounts[20] = 5;
    // 1.0 * 5 is cut to 4, a valid item but no page, since the pages end at index 2.
    model.values[20] = 1.0f;
    group->UpdateViewFromModel (20);
    EXPECT_TRUE (log.Contains ("Idx 4 not valid for tabbed button group g"));
}

TEST_F (TabbedGroupTest, OneButtonParameterGroupWritesOnOrOff)
{
    ASSERT_TRUE (BuildGroup (R"(<tabbed_group title="g"><default param="Switch"/>
        <controller control="Toggle" component="Page_1" component_off="Off_Page"/></tabbed_group>)"));
    // The parameter's value 0 turned the switch off at the build.
    EXPECT_FALSE (Tab ("Toggle").GetToggleState());
    // The off page has to be visible from the start, not just after a first click.
    EXPECT_TRUE (Item ("Off_Page").isVisible());
    model.writes.clear();
    click (Tab ("Toggle"));
    click (Tab ("Toggle"));
    // The switch writes its two ends. Parameter 20 still has three items here, so the rule for
    // tabs would have written 0.50 for index 1.
    EXPECT_EQ (model.writes, (std::vector<std::string>{"20=1.00", "20=0.00"}));
}

//==============================================================================
class SlidingTabbedGroupTest : public TabbedGroupTest
{
protected:
    // The item count has to equal the four connections before the build, which already activates a
    // page. The fourth, Off_Page, has no button and is reached through the parameter alone.
    void SetUp() override
    {
        TabbedGroupTest::SetUp();
        model.itemCounts[20] = 4;
        // A fatal failure in SetUp makes gtest skip the test body, so the tests may use group
        // without checking it.
        ASSERT_TRUE (BuildGroup (R"(<sliding_tabbed_group title="g"><default param="Switch"/>
            <controller control="Tab_1" component="Page_1"/><controller control="Tab_2" component="Page_2"/>
            <controller control="Tab_3" component="Page_3"/><controller component="Off_Page"/>
            </sliding_tabbed_group>)"));
        group = Group<SlidingTabbedGroupControlled>();
        ASSERT_NE (group, nullptr);
        // Watched after the build, so the signals of the first activation are not recorded.
        signals.Watch (*group, "SwitchVisible");
    }

    // Thirds pick the intended page of four: index 1 gives 0.333 * 4 = 1.33, so 1; index 3 gives
    // 4, cut to 3. Works for 0 to 3.
    void SelectPage (int index)
    {
        model.values[20] = static_cast<float> (index) / 3.0f;
        group->UpdateViewFromModel (20);
    }

    // Left edges of the page going out and the page coming in, as "from,to"; equal strings mean
    // that nothing moved.
    std::string Positions() const
    {
        return std::to_string (group->GetPage (static_cast<std::size_t> (group->GetFromIndex()))->getX()) + ","
            + std::to_string (group->GetPage (static_cast<std::size_t> (group->GetToIndex()))->getX());
    }

    // Belongs to the build made in SetUp and would be stale after another BuildGroup.
    SlidingTabbedGroupControlled* group = nullptr;
    SignalRecorder signals;
};

TEST_F (SlidingTabbedGroupTest, ASlideTakesTwelveTicksTheShortWayRound)
{
    // The build's activation showed page 0 and started the group.
    EXPECT_EQ (Shown(), "100");
    struct SCase
    {
        // Four pages form the ring: 0 to 3 is three steps forward or one back, 3 to 1 is two
        // either way, 1 to 2 is one forward. Each case starts from the page where the one before
        // ended.
        int from, to;
        bool fromTheLeft;
    };
    // 0 -> 3 is one step back round the ring; 3 -> 1 a tie, entered from the right.
    for (const auto& c : {SCase{0, 3, true}, SCase{3, 1, false}, SCase{1, 2, false}})
    {
        signals.events.clear();
        SelectPage (c.to);
        EXPECT_TRUE (group->isTimerRunning());
        EXPECT_EQ (group->GetDirection(), c.fromTheLeft);
        // Runs one tick fewer than kTicks, to look at the slide just before its end.
        for (int tick = 1; tick < SlidingTabbedGroupControlled::kTicks; ++tick)
            group->timerCallback();
        EXPECT_TRUE (group->isTimerRunning());
        // The switch is reported when the slide ends, not when it starts.
        EXPECT_TRUE (signals.events.empty());
        auto* from = group->GetPage (static_cast<std::size_t> (c.from));
        auto* to = group->GetPage (static_cast<std::size_t> (c.to));
        EXPECT_TRUE (from->isVisible() && to->isVisible());
        // Both pages move together, one page width apart.
        EXPECT_EQ (std::abs (from->getX() - to->getX()), from->getWidth());
        // The last tick does all the closing work: it stops the timer, hides the old page, puts
        // the new one at the origin and sends the signal.
        group->timerCallback();
        EXPECT_FALSE (group->isTimerRunning());
        EXPECT_FALSE (from->isVisible());
        EXPECT_EQ (to->getPosition(), juce::Point<int> (0, 0));
        EXPECT_EQ (signals.events, std::vector<std::string>{"SwitchVisible(" + std::to_string (c.to) + ")"});
    }
}

TEST_F (SlidingTabbedGroupTest, ANewTargetRestartsFromTheOldTarget)
{
    // Begins the slide from 0 to 1 and leaves it after five ticks, before it can finish.
    SelectPage (1);
    for (int tick = 0; tick < 5; ++tick)
        group->timerCallback();
    const auto halfway = Positions();
    // The same target changes nothing.
    SelectPage (1);
    // A repeated update for the running target must neither restart the slide nor make it jump.
    EXPECT_EQ (Positions(), halfway);
    SelectPage (2);
    // Page 1 becomes the start although it had not arrived yet; page 0 drops out.
    EXPECT_EQ (group->GetFromIndex(), 1);
    EXPECT_EQ (group->GetToIndex(), 2);
    // The new slide needs the full number of ticks; the five spent on the old one do not count.
    for (int tick = 0; tick < SlidingTabbedGroupControlled::kTicks; ++tick)
        group->timerCallback();
    EXPECT_FALSE (group->isTimerRunning());
    EXPECT_EQ (Shown(), "001");
    // The abandoned slide to page 1 is not reported at all.
    EXPECT_EQ (signals.events, std::vector<std::string>{"SwitchVisible(2)"});
}

TEST_F (SlidingTabbedGroupTest, ATickAfterThePagesWentStopsTheTimer)
{
    // Starts the timer, so that a slide is under way when its pages go.
    SelectPage (2);
    // The released child belongs to the caller, hence the delete. Losing one connected page makes
    // the group drop all four connections.
    delete root.ReleaseChildInMap ("Off_Page");
    EXPECT_EQ (group->GetTabCount(), 0u);
    // The tick finds a from and a to index but no pages behind them, and has to stop without
    // looking them up.
    group->timerCallback();
    EXPECT_FALSE (group->isTimerRunning());
}

//==============================================================================
TEST_F (TabbedGroupTest, AResizableGroupFitsTheBaseToThePageShown)
{
    ASSERT_TRUE (BuildGroup (std::string (R"(<resizable_tabbed_group title="g" base-component="Base" base-h="40">)")
                             + kThreeTabs + "</resizable_tabbed_group>"));
    auto* group = Group<ResizableTabbedGroup>();
    ASSERT_NE (group, nullptr);
    auto& base = Item ("Base");
    // Goes up, down and back to 1, giving 160, 120, 160 and 140: the margin is added to the page's
    // own height each time and must not pile up.
    for (const int index : {1, 2, 1, 0})
    {
        group->SetActive (index);
        EXPECT_EQ (base.getWidth(), 200) << index;
        EXPECT_EQ (base.getHeight(), group->GetPage (static_cast<std::size_t> (index))->getHeight() + 40) << index;
    }
    group->SetActive (1);
    EXPECT_EQ (base.getHeight(), 160);

    // The visible page growing follows; a hidden page does not count.
    Item ("Page_2").setSize (200, 130);
    // 130 + 40, without a new SetActive: the group reacts to the page's own resize.
    EXPECT_EQ (base.getHeight(), 170);
    Item ("Page_3").setSize (200, 10);
    EXPECT_EQ (base.getHeight(), 170);

    // The base given in the description is listened to: its deletion is noticed.
    delete root.ReleaseChildInMap ("Base");
    // Null instead of a dangling pointer. The base is not one of the pages, so all three tabs
    // stay, unlike after the deletion of a page.
    EXPECT_EQ (group->GetBaseComponent(), nullptr);
    EXPECT_EQ (group->GetTabCount(), 3u);
}

TEST_F (TabbedGroupTest, ResizeFlagsChooseTheDimensionsThatFollow)
{
    struct SCase
    {
        // Bit 1 lets the width follow and bit 2 the height; without the attribute the height alone
        // does. The margins are added to the page: 200 + 10 = 210. They may be expressions, as
        // "5*2" shows, and count as 0 when absent.
        const char* attributes;
        int width, height;
    };
    // Page_2 is 200 x 120; Base starts at 200 x 260.
    for (const auto& c : {SCase{R"(resize-flags="3" base-w="10")", 210, 120},
                          SCase{R"(resize-flags="1" base-w="5*2")", 210, 260},
                          SCase{R"(resize-flags="0" base-w="10" base-h="10")", 200, 260},
                          SCase{R"(base-h="40")", 200, 160}})
    {
        // Every case rebuilds, so Base is back at 200 x 260 and a dimension that does not follow
        // shows its starting size.
        ASSERT_TRUE (BuildGroup (std::string ("<resizable_tabbed_group title=\"g\" base-component=\"Base\" ")
                                 + c.attributes + ">" + kThreeTabs + "</resizable_tabbed_group>"));
        Group()->SetActive (1);
        EXPECT_EQ (Item ("Base").getWidth(), c.width) << c.attributes;
        EXPECT_EQ (Item ("Base").getHeight(), c.height) << c.attributes;
    }
}

TEST_F (TabbedGroupTest, AResizableSwitchFitsTheBaseToTheOffPageOrItsMargins)
{
    ASSERT_TRUE (BuildGroup (R"(<resizable_tabbed_group title="g" base-component="Base" resize-flags="3" base-w="4" base-h="6">
        <controller control="Toggle" component="Page_1" component_off="Off_Page"/></resizable_tabbed_group>)"));
    auto& base = Item ("Base");
    // For a one-button group 0 means off, so Base fits the 150 x 50 off page: 150 + 4 and 50 + 6.
    Group()->SetActive (0);
    EXPECT_EQ (base.getBounds().getWidth(), 154);
    EXPECT_EQ (base.getHeight(), 56);
    click (Tab ("Toggle"));
    // Switched on, it fits Page_1 of 200 x 100 with the same margins.
    EXPECT_EQ (base.getWidth(), 204);
    EXPECT_EQ (base.getHeight(), 106);

    // The rebuild ends the life of the component behind base, so the checks below look "Base" up
    // again.
    ASSERT_TRUE (BuildGroup (R"(<resizable_tabbed_group title="g" base-component="Base" resize-flags="3" base-w="4" base-h="6">
        <controller control="Toggle" component="Page_1"/></resizable_tabbed_group>)"));
    Group()->SetActive (0);
    // With no off page there is nothing to measure, and the margins alone make up the size.
    EXPECT_EQ (Item ("Base").getWidth(), 4);
    EXPECT_EQ (Item ("Base").getHeight(), 6);
}

TEST_F (TabbedGroupTest, AParameterBoundResizableGroupFollowsTheModel)
{
    ASSERT_TRUE (BuildGroup (std::string (R"(<resizable_tabbed_group title="g" base-component="Base" base-h="40">)")
                             + "<default param=\"Switch\"/>" + kThreeTabs + "</resizable_tabbed_group>"));
    auto* group = Group<ResizableTabbedGroupControlled>();
    ASSERT_NE (group, nullptr);
    // 0.5 * 3 truncates to page 1, whose height of 120 plus the margin of 40 gives 160.
    model.values[20] = 0.5f;
    group->UpdateViewFromModel (20);
    EXPECT_EQ (Shown(), "010");
    EXPECT_EQ (Item ("Base").getHeight(), 160);
    // Without a base every operation behaves as a plain group.
    ASSERT_TRUE (BuildGroup (std::string (R"(<resizable_tabbed_group title="g" base-component="Nothing">)")
                             + "<default param=\"Switch\"/>" + kThreeTabs + "</resizable_tabbed_group>"));
    Group()->SetActive (2);
    // "Nothing" names no component, so the panel called Base is not tied to the group and keeps
    // its starting height.
    EXPECT_EQ (Item ("Base").getHeight(), 260);
}

} // namespace WidgetTests
} // namespace JuceQuorvelLib
} // namespace Quorvel
