// The cable manager: building its jacks and cables, drag and drop between
// jacks, the jack menus and what each writes, and the configurations it refuses.

#include "PanelWidgetsFixture.h"

#include "Cables/CableInput.h"
#include "Cables/CableManager.h"
#include "Cables/CableOutput.h"
#include "widgets/containers/PopupMenuRunner.h"

#include <gtest/gtest.h>

using namespace Quorvel;
using namespace Quorvel::JuceQuorvelLib;
using namespace Quorvel::JuceQuorvelLib::WidgetTesting;
using Quorvel::JuceQuorvelLib::DeclarativeUI::SmartComponent;

namespace
{
/** Answers every menu at once and keeps all its entries, those of submenus
    included, each with the submenu it sits in ("" at the top). */
class MenuRecorder : public IPopupMenuRunner
{
public:
    // One row of the flattened menu. The submenu field holds the text of the parent item, so the
    // parent's own row carries the submenu it sits in itself, "" at the top level.
    struct Entry
    {
        std::string submenu;
        int id;
        std::string text;
        bool enabled;
        bool ticked;
        bool separator;
    };

    // Stands in for the user. The last recording is dropped first, so entries and header describe
    // the latest menu alone, while shown keeps counting across menus. The menu is recorded before
    // the answer goes back, so a test can set the answer, click and then inspect what was offered.
    int Show (juce::PopupMenu& menu, const juce::PopupMenu::Options&) override
    {
        ++shown;
        entries.clear();
        header.clear();
        record (menu, "");
        return answer;
    }

    // Returns the first row with this text in recorded order, or nullptr. When two submenus offer
    // the same text, the one in the later submenu is not reachable this way and the test has to
    // walk entries. The pointer goes into the vector, so it must not be kept past the next Show.
    const Entry* Find (const std::string& text) const
    {
        for (const auto& entry : entries)
            if (entry.text == text)
                return &entry;
        return nullptr;
    }

    // The item id handed back to the caller. The tests use 0 for a menu that is dismissed without
    // a choice.
    int answer = 0;
    int shown = 0;
    std::string header;
    std::vector<Entry> entries;

private:
    // Walks depth first: a parent row is stored before the rows of its submenu, and those before
    // the parent's next sibling. Tests that use positions, such as entries[7], rely on this order.
    // Separators take a row of their own, whereas a section header goes to the header field and
    // does not shift the positions.
    void record (const juce::PopupMenu& menu, const std::string& submenu)
    {
        // The iterator starts in front of the first item, so next has to run before getItem can be
        // read.
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& item = it.getItem();
            if (item.isSectionHeader)
                header = item.text.toStdString();
            else
                entries.push_back ({submenu, item.itemID, item.text.toStdString(), item.isEnabled, item.isTicked,
                                    item.isSeparator});
            // The item's text becomes the submenu name of everything below it.
            if (item.subMenu != nullptr)
                record (*item.subMenu, item.text.toStdString());
        }
    }
};

// Three inputs (parameters 101 to 103, four values each, none index 0) and four
// outputs: "Patch Out n" stands for value text tn, and Out 4 for t0.
const char* const kJacks = R"(
  <cableinput title="Patch In 1" param="101" x="20" y="220" w="20" h="20" none-index="0" bypass-index="1"/>
  <cableinput title="Patch In 2" param="102" x="120" y="220" w="20" h="20"/>
  <cableinput title="Patch In 3" param="103" x="220" y="220" w="20" h="20" none-index="0"/>
  <cableoutput title="Patch Out 1" out-target="t1" x="20" y="40" w="20" h="20" cable-color="ff2020"/>
  <cableoutput title="Patch Out 2" out-target="t2" x="120" y="40" w="20" h="20" cable-color="20ff20"/>
  <cableoutput title="Patch Out 3" out-target="t3" x="220" y="40" w="20" h="20" cable-color="2020ff"/>
  <cableoutput title="Patch Out 4" out-target="t0" x="320" y="40" w="20" h="20"/>)";

// The position in this list gives the input index: 101 is input 0 and belongs to "Patch In 1", 102
// is input 1 and 103 is input 2. Cable indexes and the input menu ids follow the same count.
const char* const kParams = R"(<multiple_params param="101"/><multiple_params param="102"/><multiple_params param="103"/>)";

class CableManagerTest : public PanelWidgetsFixture
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first, then each parameter gets four values. Index n of four
        // is written as n/3, which is why the expected edits below read 0.0000, 0.3333, 0.6667 and
        // 1.0000.
        PanelWidgetsFixture::SetUp();
        for (const unsigned id : {101u, 102u, 103u})
            Items (id, 4);
    }

    // Builds the standard manager. The attributes are spliced into the opening tag and the
    // children follow the jacks, so a test adds only what differs. The manager sits at 0,0, so a
    // jack's x and y are also its place in the panel. Check the result before calling manager() or
    // jack().
    bool BuildPatch (const std::string& attributes = {}, const std::string& children = {}, const std::string& jacks = kJacks)
    {
        return Build (R"(<cablemanager title="Patch" x="0" y="0" w="400" h="300" nb-inputs="3" nb-outputs="4" none-index="0" )"
                      + attributes + ">" + kParams + jacks + children + "</cablemanager>");
    }

    // Dereferences the lookup without a test, as jack() below does, so both need a panel that was
    // built and a title that exists.
    CableManager& manager() { return *Find<CableManager> ("Patch"); }
    SmartComponent& jack (const std::string& name) { return *Find<SmartComponent> ("Patch " + name); }

    /** A left-button gesture that began on a jack, now at a point of another element. */
    static juce::MouseEvent at (SmartComponent& from, juce::Component& over, bool right = false)
    {
        // During a drag the events stay with the jack where the gesture began, so the target's
        // centre is converted to that jack's coordinates. From Out 2 at 120,40 to In 1 at 20,220:
        // the centre is 30,230 in the manager and -90,190 seen from Out 2.
        const auto point = from.getLocalPoint (&over, over.getLocalBounds().getCentre()).toFloat();
        const auto now = juce::Time::getCurrentTime();
        const auto mods = juce::ModifierKeys (right ? juce::ModifierKeys::rightButtonModifier : juce::ModifierKeys::leftButtonModifier);
        // The jack is both the event component and the originator, 5,5 is where the button went
        // down, and the final true marks the mouse as dragged.
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), point, mods, 1.0f, 0.0f, 0.0f, 0.0f,
                                 0.0f, &from, &from, now, {5.0f, 5.0f}, now, 1, true);
    }

    /** Presses on a jack, drags over an element and releases there. */
    void dragAndDrop (SmartComponent& from, juce::Component& onto)
    {
        // The first drag event is still over the starting jack and is what begins the gesture; no
        // mouseDown is needed. The second carries the cable to the target, and the release at the
        // same point decides what it is dropped on.
        from.mouseDrag (at (from, from));
        from.mouseDrag (at (from, onto));
        from.mouseUp (at (from, onto));
    }

    // Sends the full press and release with the right button. Together they open one menu, as the
    // input menu test checks through the shown counter.
    void rightClick (SmartComponent& on)
    {
        on.mouseDown (at (on, on, true));
        on.mouseUp (at (on, on, true));
    }

    // Must be declared before the seam, which is given this object: members are built in order and
    // destroyed in reverse, so the recorder outlives the override.
    MenuRecorder menu;
    PopupMenuSeam::ScopedOverride seam{menu};
};
} // namespace

TEST_F (CableManagerTest, AConnectedInputShowsACableBetweenTheJackCentresInTheOutputsColour)
{
    // The value is in the table before the build, so the manager finds the connection while it is
    // being built. Index 2 is t2, the text Out 2 stands for.
    table.values[101] = Normalised (2, 4);
    ASSERT_TRUE (BuildPatch()) << log.GetText();
    auto* shown = manager().GetCable (0);
    ASSERT_NE (shown, nullptr);
    EXPECT_TRUE (shown->GetStyle().isVisible());
    const auto& nodes = shown->GetNodes();
    // The front node sits at the input's centre, 20 + 20/2 = 30 and 220 + 20/2 = 230. The back
    // node sits at the centre of Out 2, 120 + 10 = 130 and 40 + 10 = 50.
    EXPECT_EQ (nodes.front().getX(), 30.0);
    EXPECT_EQ (nodes.front().getY(), 230.0);
    EXPECT_EQ (nodes.back().getX(), 130.0);
    EXPECT_EQ (nodes.back().getY(), 50.0);
    // The colour attribute has six digits and no alpha, and the cable takes it as opaque. Shade 0
    // is the dark end of the table, at half the brightness.
    const auto green = juce::Colour (0xff20ff20);
    EXPECT_EQ (shown->GetStyle().GetShade (0).getARGB(), green.withMultipliedBrightness (0.5f).getARGB());
    // The cables are as wide as the first input jack.
    EXPECT_EQ (shown->GetStyle().GetCableWidth(), 20);

    // Inputs at the none index draw nothing.
    EXPECT_FALSE (manager().GetCable (1)->GetStyle().isVisible());
    // The drag cable exists from the build on and is merely hidden while nothing is dragged.
    EXPECT_FALSE (manager().GetDragCable().GetStyle().isVisible());

    // A change from elsewhere re-lays the cable.
    table.values[101] = Normalised (3, 4);
    // Writing to the table by hand tells nobody, so the test passes the change on itself. The same
    // cable object is laid again, which keeps the pointer taken above valid: its end goes to the
    // centre of Out 3, 220 + 10 = 230.
    manager().UpdateViewFromModel (101);
    EXPECT_EQ (shown->GetNodes().back().getX(), 230.0);
    // 0.0 is index 0, the none index, so the cable is hidden instead of being led to Out 4, whose
    // target t0 has that same index.
    table.values[101] = 0.0f;
    manager().UpdateViewFromModel (101);
    EXPECT_FALSE (shown->GetStyle().isVisible());
}

TEST_F (CableManagerTest, ACableToAHiddenOutputIsNotDrawnUntilItIsLaidOutAgain)
{
    // Parameter 102 belongs to In 2, so the cable concerned is number 1, and value index 1 leads
    // to Out 1.
    table.values[102] = Normalised (1, 4);
    ASSERT_TRUE (BuildPatch());
    jack ("Out 1").setVisible (false); // the manager is not on screen: nothing is unplugged
    EXPECT_EQ (table.values[102], Normalised (1, 4));
    // Laying out is the moment when the visibility of the output is looked at, so each change of
    // the jack is followed by a reset before the cable is checked.
    manager().ResetCable (1);
    EXPECT_FALSE (manager().GetCable (1)->GetStyle().isVisible());
    jack ("Out 1").setVisible (true);
    manager().ResetCable (1);
    EXPECT_TRUE (manager().GetCable (1)->GetStyle().isVisible());
}

TEST_F (CableManagerTest, DraggingFromAnOutputOntoAnInputConnectsThem)
{
    ASSERT_TRUE (BuildPatch());
    std::vector<int> draggedY;
    // The listener gets a y in the manager's coordinates: the pointer is at the centre of Out 2,
    // so 40 + 10 gives 50. The vector is captured by reference and has to outlive the gesture.
    ASSERT_TRUE (Listen<void (int)> (manager(), SmartComponent::sSignal_ComponentDraggedY, [&] (int y)
                                     { draggedY.push_back (y); }));

    auto& output = jack ("Out 2");
    output.mouseDrag (at (output, output));
    // The drag states seen in these tests are 0 for no drag, 1 for a new cable from an empty
    // input, 2 for a cable pulled off a connected input and 3 for one drawn from an output.
    EXPECT_EQ (manager().GetDragState(), 3);
    EXPECT_TRUE (manager().GetDragCable().GetStyle().isVisible());
    EXPECT_EQ (draggedY, (std::vector<int>{50}));
    output.mouseDrag (at (output, jack ("In 1")));
    // The loose end follows the pointer, which is now over the centre of In 1 at x = 30.
    EXPECT_EQ (manager().GetDragCable().GetNodes().back().getX(), 30.0);
    output.mouseUp (at (output, jack ("In 1")));

    // The whole gesture makes a single write, to the input's parameter and not to anything of the
    // output: t2 is index 2, written as 2/3.
    EXPECT_EQ (table.edits, (std::vector<std::string>{"101=0.6667"}));
    EXPECT_EQ (manager().GetDragState(), 0);
    EXPECT_FALSE (manager().GetDragCable().GetStyle().isVisible());
    EXPECT_TRUE (manager().GetCable (0)->GetStyle().isVisible());
}

TEST_F (CableManagerTest, PullingACableOffUnplugsAtOnceAndDroppingItBackRestoresIt)
{
    table.values[101] = Normalised (2, 4);
    ASSERT_TRUE (BuildPatch());
    auto& input = jack ("In 1");

    // The write of the none index comes with the first drag event, before any release, so the
    // sound or state behind the parameter changes as soon as the cable is pulled.
    input.mouseDrag (at (input, input));
    EXPECT_EQ (manager().GetDragState(), 2);
    EXPECT_EQ (table.edits, (std::vector<std::string>{"101=0.0000"}));
    EXPECT_FALSE (manager().GetCable (0)->GetStyle().isVisible());
    EXPECT_TRUE (jack ("In 2").GetDisplayBorder()) << "inputs are the drop targets";
    // The release is over the jack the cable came from. The manager still knows the output it was
    // plugged into and writes that value again, and the borders that marked the drop targets go
    // out.
    input.mouseUp (at (input, input));
    EXPECT_EQ (table.edits, (std::vector<std::string>{"101=0.0000", "101=0.6667"}));
    EXPECT_FALSE (jack ("In 2").GetDisplayBorder());

    // Dropped on another input, the cable moves there; dropped on empty panel space, it stays out.
    table.edits.clear();
    dragAndDrop (input, jack ("In 3"));
    // The old input is cleared before the new one is set, so the two parameters are written in
    // this order. Parameter 103 takes over index 2, the value 101 had.
    EXPECT_EQ (table.edits, (std::vector<std::string>{"101=0.0000", "103=0.6667"}));
    table.edits.clear();
    auto& third = jack ("In 3");
    third.mouseDrag (at (third, third));
    // The centre of the manager is 200,150, between the row of outputs at y 40 to 60 and the row
    // of inputs at y 220 to 240, so no jack is under the pointer.
    third.mouseUp (at (third, manager()));
    EXPECT_EQ (table.edits, (std::vector<std::string>{"103=0.0000"}));
}

TEST_F (CableManagerTest, ANewCableFromAnEmptyInputConnectsToTheOutputItIsDroppedOn)
{
    ASSERT_TRUE (BuildPatch());
    auto& input = jack ("In 2");
    // Parameter 102 is at index 0, so there is no cable to pull off and a new one starts. That is
    // why the outputs are marked here, while a pulled cable marks the inputs.
    input.mouseDrag (at (input, input));
    EXPECT_EQ (manager().GetDragState(), 1);
    EXPECT_TRUE (jack ("Out 3").GetDisplayBorder()) << "outputs are the drop targets";
    input.mouseUp (at (input, jack ("Out 3")));
    // Starting from an input writes the none index even when it was empty already. The drop on Out
    // 3 then writes index 3, which is 3/3.
    EXPECT_EQ (table.edits, (std::vector<std::string>{"102=0.0000", "102=1.0000"}));

    // An output dropped on empty space changes nothing; a right-button drag starts nothing.
    table.edits.clear();
    dragAndDrop (jack ("Out 1"), manager());
    auto& output = jack ("Out 1");
    // The pointer is over a valid input, so the right button alone accounts for nothing being
    // started or written.
    output.mouseDrag (at (output, jack ("In 1"), true));
    EXPECT_EQ (manager().GetDragState(), 0);
    EXPECT_TRUE (table.edits.empty());
}

TEST_F (CableManagerTest, HidingAJackWhileThePanelIsOnScreenUnplugsItsCables)
{
    table.values[101] = Normalised (2, 4);
    table.values[103] = Normalised (2, 4);
    table.values[102] = Normalised (1, 4);
    ASSERT_TRUE (BuildPatch());
    // A component counts as showing only when it and its parents are visible and the top one is on
    // the desktop. The hiding rule depends on this, so the root gets a window here, unlike in the
    // other hiding test.
    root.addToDesktop (0);
    root.setVisible (true);
    ASSERT_TRUE (manager().isShowing());

    jack ("Out 2").setVisible (false);
    // Hiding an output clears every input plugged into it, in input order. In 2 is connected to
    // Out 1 and is left out.
    EXPECT_EQ (table.edits, (std::vector<std::string>{"101=0.0000", "103=0.0000"}));
    // Hiding an input clears its own parameter alone.
    jack ("In 2").setVisible (false);
    EXPECT_EQ (table.edits.back(), "102=0.0000");

    // A hidden manager leaves the connections alone.
    table.edits.clear();
    jack ("Out 2").setVisible (true);
    // Connects In 1 to Out 3, so that hiding Out 3 below would have a cable to unplug if the
    // manager were still showing. The manager has to be hidden before the jack for this to be
    // tested.
    table.values[101] = Normalised (3, 4);
    manager().setVisible (false);
    jack ("Out 3").setVisible (false);
    EXPECT_TRUE (table.edits.empty());
    root.removeFromDesktop();
}

TEST_F (CableManagerTest, TheTimerStepsTheCablesOnScreenAndFreezesTheOthers)
{
    table.values[101] = Normalised (2, 4);
    ASSERT_TRUE (BuildPatch());
    root.addToDesktop (0);
    root.setVisible (true);
    auto& cable = *manager().GetCable (0);
    // Node 20 lies near the middle of the cable, away from both fixed ends. Component y grows
    // downwards, so a larger value means the cable hangs lower.
    const double middle = cable.GetNodes()[20].getY();
    manager().timerCallback();
    EXPECT_GT (cable.GetNodes()[20].getY(), middle) << "it starts to sag";

    jack ("In 1").setVisible (false); // unplugs it: the cable is hidden and stays as it was
    EXPECT_FALSE (cable.GetStyle().isVisible());
    // Read after the jack was hidden, so that the comparison covers the timer call and nothing
    // that the unplugging did.
    const double frozen = cable.GetNodes()[20].getY();
    manager().timerCallback();
    EXPECT_EQ (cable.GetNodes()[20].getY(), frozen);
    root.removeFromDesktop();
}

TEST_F (CableManagerTest, AValueWithoutAnOutputJackDrawsNoCableAndIsReportedOnce)
{
    table.values[101] = Normalised (3, 4);
    // No output stands for t3.
    const std::string jacks = R"(
      <cableinput title="Patch In 1" param="101" x="20" y="220" w="20" h="20"/>
      <cableinput title="Patch In 2" param="102" x="120" y="220" w="20" h="20"/>
      <cableinput title="Patch In 3" param="103" x="220" y="220" w="20" h="20"/>
      <cableoutput title="Patch Out 1" out-target="t1" x="20" y="40" w="20" h="20"/>
      <cableoutput title="Patch Out 2" out-target="t2" x="120" y="40" w="20" h="20"/>
      <cableoutput title="Patch Out 3" out-target="t0" x="220" y="40" w="20" h="20"/>)";
    // The build succeeds: each input and each of the three outputs can be matched, and a current
    // value that no output stands for is a matter of state, not of configuration.
    ASSERT_TRUE (Build (R"(<cablemanager title="Patch" x="0" y="0" w="400" h="300" nb-inputs="3" nb-outputs="3" none-index="0">)"
                        + std::string (kParams) + jacks + "</cablemanager>"))
        << log.GetText();
    EXPECT_FALSE (manager().GetCable (0)->GetStyle().isVisible());
    // Both the reset and the resize lay the cable again and meet the missing output again, yet the
    // log must still hold one message. Without that memory each layout would repeat it.
    manager().ResetCable (0);
    manager().setSize (390, 300);
    EXPECT_EQ (log.Count ("No cable output for value index 3"), 1u) << log.GetText();

    // Pulling a cable out of that input still works: it just has no colour to take.
    auto& input = jack ("In 1");
    // The gesture writes the usual pair, the none index and then index 2 for Out 2, so the lookup
    // of the old output's colour must cope with finding none.
    dragAndDrop (input, jack ("Out 2"));
    EXPECT_EQ (table.edits, (std::vector<std::string>{"101=0.0000", "101=0.6667"}));
}

TEST_F (CableManagerTest, TheInputMenuOffersTheOutputsAndWritesWhatIsChosen)
{
    table.values[101] = Normalised (2, 4);
    // The order lists value indexes, so 3_1_2 offers t3, t1 and t2 in that sequence.
    ASSERT_TRUE (BuildPatch ({}, R"(<output-submenu title="Outs" display-order="3_1_2"/>)"));
    menu.answer = 0;
    rightClick (jack ("In 1"));
    ASSERT_EQ (menu.shown, 1);
    EXPECT_EQ (menu.header, "Parameter 101");
    std::vector<std::string> offered;
    for (const auto& entry : menu.entries)
        if (entry.submenu == "Outs")
            offered.push_back (entry.text + (entry.ticked ? "*" : "") + "=" + std::to_string (entry.id));
    // An entry's id is 10 plus its value index and not its place in the menu: t3 comes first but
    // has id 13. The star marks the current value, index 2.
    EXPECT_EQ (offered, (std::vector<std::string>{"t3=13", "t1=11", "t2*=12"}));
    ASSERT_NE (menu.Find ("Outs"), nullptr);
    // The parent is ticked as well, because the current output is inside that submenu.
    EXPECT_TRUE (menu.Find ("Outs")->ticked);
    EXPECT_NE (menu.Find ("Remove Connection"), nullptr);
    EXPECT_EQ (menu.Find ("Bypass Default Connection"), nullptr) << "only offered while unplugged";
    EXPECT_TRUE (table.edits.empty()) << "a dismissed menu writes nothing";

    struct Case
    {
        int answer;
        const char* write;
    };
    // The rows build on one another, so their order counts. Id 2 removes the connection and writes
    // the none index, which leaves the jack unplugged for id 1, the bypass with index 1, so 1/3.
    // Id 13 is 10 + 3, so 1.0, and id 10 is index 0. The last row leaves the jack unplugged, which
    // the bypass check below needs.
    const Case cases[] = {{2, "101=0.0000"}, {1, "101=0.3333"}, {13, "101=1.0000"}, {10, "101=0.0000"}};
    for (const auto& c : cases)
    {
        table.edits.clear();
        menu.answer = c.answer;
        rightClick (jack ("In 1"));
        EXPECT_EQ (table.edits, (std::vector<std::string>{c.write})) << c.answer;
    }

    // Unplugged, with a bypass index: the bypass entry appears; a jack without one never offers it.
    menu.answer = 0;
    rightClick (jack ("In 1"));
    EXPECT_NE (menu.Find ("Bypass Default Connection"), nullptr);
    rightClick (jack ("In 3"));
    EXPECT_EQ (menu.Find ("Bypass Default Connection"), nullptr);
    EXPECT_EQ (menu.Find ("Remove Connection"), nullptr) << "already at its none index";
}

TEST_F (CableManagerTest, RemoveConnectionOnAJackWithoutItsOwnNoneIndexWritesTheManagersNoneIndex)
{
    // In 2 declares no none-index of its own, so the 0 written for the removal can come from the
    // manager alone.
    table.values[102] = Normalised (3, 4);
    ASSERT_TRUE (BuildPatch());
    menu.answer = 2;
    rightClick (jack ("In 2"));
    EXPECT_EQ (table.edits, (std::vector<std::string>{"102=0.0000"}));
}

TEST_F (CableManagerTest, TheOutputMenuOffersTheInputsAndRemovesItsConnections)
{
    table.values[101] = Normalised (1, 4);
    table.values[103] = Normalised (1, 4);
    ASSERT_TRUE (BuildPatch ({}, R"(<input-submenu title="Front" display-order="0_1"/><input-submenu title="Back" display-order="2_0_1"/>)"));
    menu.answer = 0;
    rightClick (jack ("Out 1"));
    EXPECT_EQ (menu.header, "t1");
    // Two parents, two items in Front and three in Back make 7 rows; the separator and the remove
    // entry make 9. Depth first, row 0 is Front and row 1 its first item.
    ASSERT_EQ (menu.entries.size(), 9u);
    EXPECT_EQ (menu.entries[1].text, "Parameter 101");
    // In this menu the id is 10 plus the input index, so parameter 101 gives 10. An input listed
    // in both submenus refers to the same parameter each time.
    EXPECT_EQ (menu.entries[1].id, 10);
    EXPECT_TRUE (menu.entries[7].separator);
    EXPECT_EQ (menu.entries[8].text, "Remove Connections");

    menu.answer = 2;
    rightClick (jack ("Out 1"));
    // The inputs connected to this output are cleared in input order. In 2 is at the none index
    // and gets no write.
    EXPECT_EQ (table.edits, (std::vector<std::string>{"101=0.0000", "103=0.0000"}));

    table.edits.clear();
    // Id 11 is input 1, parameter 102. The value comes from the jack that was clicked: Out 3 is
    // index 3, so 1.0.
    menu.answer = 11;
    rightClick (jack ("Out 3"));
    EXPECT_EQ (table.edits, (std::vector<std::string>{"102=1.0000"}));

    // Nothing plugged into Out 2: neither the separator nor the remove entry.
    menu.answer = 0;
    rightClick (jack ("Out 2"));
    EXPECT_EQ (menu.entries.size(), 7u);
    EXPECT_EQ (menu.Find ("Remove Connections"), nullptr);
}

TEST_F (CableManagerTest, TheEnablingSlotsGreyItemsAndSubmenusCountedAcrossSubmenus)
{
    ASSERT_TRUE (BuildPatch ({}, R"(<input-submenu title="Front" display-order="0_1"/><input-submenu title="Back" display-order="2_0_1"/>
                                     <output-submenu title="Outs" display-order="1_2"/>)"));
    DeclarativeUI::SignalInfo slot;
    // Calls a slot by name, as a panel would. The pointer form of any_cast yields null for another
    // type, so the signature has to be exactly void (int, int). The ASSERT leaves just this
    // lambda, which therefore returns nothing, and the test goes on.
    const auto call = [&] (const char* name, int index, int on)
    {
        ASSERT_TRUE (manager().GetSlot (name, slot));
        (*boost::any_cast<std::function<void (int, int)>> (&slot.value)) (index, on);
    };
    // Items are counted through all submenus in order: Front holds 0 and 1, Back holds 2, 3 and 4.
    // Item 3 is therefore parameter 101 in Back, and the same parameter in Front stays enabled.
    call ("SetInputMenuItemEnabled", 3, 0);
    call ("SetInputMenuItemEnabled", 5, 0); // beyond the items: nothing
    call ("SetInputMenuItemEnabled", -1, 0); // negative: nothing
    call ("SetOutputSubMenuEnabled", 0, 0);
    // Again a position and not a value index: item 1 of the order 1_2 is t2.
    call ("SetOutputMenuItemEnabled", 1, 0);

    rightClick (jack ("Out 1"));
    std::vector<std::string> states;
    for (const auto& entry : menu.entries)
        if (! entry.submenu.empty())
            states.push_back (entry.submenu + ":" + entry.text + (entry.enabled ? "" : " (grey)"));
    EXPECT_EQ (states, (std::vector<std::string>{"Front:Parameter 101", "Front:Parameter 102", "Back:Parameter 103", "Back:Parameter 101 (grey)", "Back:Parameter 102"}));

    rightClick (jack ("In 1"));
    ASSERT_NE (menu.Find ("Outs"), nullptr);
    // Greying the submenu leaves the flags of its items as they are: t1 stays enabled inside it,
    // and t2 is grey because of its own slot call.
    EXPECT_FALSE (menu.Find ("Outs")->enabled);
    EXPECT_FALSE (menu.Find ("t2")->enabled);
    EXPECT_TRUE (menu.Find ("t1")->enabled);
}

TEST_F (CableManagerTest, UnusableConfigurationsAreRefusedWithTheirReason)
{
    struct Case
    {
        std::string attributes;
        std::string children;
        std::string jacks;
        std::string message;
    };
    const std::string counts = R"(nb-inputs="3" nb-outputs="4" none-index="0")";
    // Cuts the jack list just in front of Out 4. This works because Out 4 is the last jack, so
    // nothing behind it is lost and a case can append its own version.
    const std::string noOut4 = std::string (kJacks).substr (0, std::string (kJacks).find ("<cableoutput title=\"Patch Out 4\""));
    // Each row departs from a valid panel in one respect, so the message names that cause. For
    // submenu orders, 0_3 fails on its range, as the inputs run from 0 to 2, while 0_1_2_0_1 stays
    // in range and is refused for its form.
    const Case cases[] = {
        {R"(nb-outputs="4" none-index="0")", {}, kJacks, "Attribute (nb-inputs) required not defined"},
        {R"(nb-inputs="3" none-index="0")", {}, kJacks, "Attribute (nb-outputs) required not defined"},
        {R"(nb-inputs="3" nb-outputs="4")", {}, kJacks, "Attribute (none-index) required not defined"},
        {R"(nb-inputs="2" nb-outputs="4" none-index="0")", {}, kJacks, "Cable Manager - The number of cable inputs does not match the number of parameters"},
        {counts, {}, std::string (kJacks).replace (std::string (kJacks).find ("Patch In 2"), 10, "Patch In 7"), "Cable Manager - Cable input not found: Patch In 2"},
        {counts, {}, std::string (kJacks).replace (std::string (kJacks).find ("param=\"103\""), 11, "param=\"104\""), "Cable Manager - Param id for cable input: Patch In 3 not found in the cable manager param list"},
        {counts, {}, noOut4, "Cable Manager - Cable output not found: Patch Out 4"},
        {counts, {}, noOut4 + R"(<cableoutput title="Patch Out 4" out-target="t9" x="0" y="0" w="9" h="9"/>)", "Cable Manager - Target : t9, for cable ouput: Patch Out 4 not found in the cable manager out target list"},
        {counts, {}, noOut4 + R"(<cableoutput title="Patch Out 4" x="0" y="0" w="9" h="9"/>)", "Attribute (out-target) required not defined"},
        {counts, R"(<output-submenu title="O" display-order="0_1_2_3"/>)", kJacks,
         "display-order 0_1_2_3 attribute on component Patch not well formed (idxVstX_idxVstY_...)"},
        {counts, R"(<output-submenu title="O" display-order="1_-1"/>)", kJacks,
         "display-order 1_-1 attribute on component Patch out of order for indexParam -1"},
        {counts, R"(<input-submenu title="I" display-order="0_3"/>)", kJacks,
         "display-order 0_3 attribute on component Patch out of order for indexParam 3"},
        {counts, R"(<input-submenu title="I" display-order="0_1_2_0_1"/>)", kJacks,
         "display-order 0_1_2_0_1 attribute on component Patch not well formed (idxVstX_idxVstY_...)"},
        {counts, R"(<input-submenu title="I" display-order="0_x"/>)", kJacks, "display-order 0_x attribute on component Patch holds x"},
        {counts + R"( finger_active="yes")", {}, kJacks, "Invalid argument for attribute finger_active in node Patch: required 0 or 1"},
        {counts + R"( gravity="heavy")", {}, kJacks, R"(cablemanager "Patch": attribute gravity: "heavy" is not a number)"},
    };
    for (const auto& c : cases)
    {
        // Cleared for each case, so a message left by an earlier one cannot satisfy the check.
        log.Clear();
        const bool built = Build (R"(<cablemanager title="Patch" x="0" y="0" w="400" h="300" )" + c.attributes + ">" + kParams
                                  + c.jacks + c.children + "</cablemanager>");
        EXPECT_FALSE (built) << c.message;
        EXPECT_TRUE (log.Contains (c.message)) << c.message << "\n"
                                               << log.GetText();
    }

    // A submenu without its title or order is left out quietly; an output beyond nb-outputs is not looked for.
    log.Clear();
    // Here the build must succeed: with nb-outputs at 4 the fifth output is ignored, although its
    // target t0 is also that of Out 4, and the two incomplete submenus leave both lists empty.
    EXPECT_TRUE (BuildPatch ({}, R"(<output-submenu display-order="0"/><input-submenu title="I"/>)",
                             std::string (kJacks) + R"(<cableoutput title="Patch Out 5" out-target="t0" x="0" y="0" w="9" h="9"/>)"))
        << log.GetText();
    EXPECT_TRUE (manager().GetOutputSubMenus().empty());
    EXPECT_TRUE (manager().GetInputSubMenus().empty());
}
