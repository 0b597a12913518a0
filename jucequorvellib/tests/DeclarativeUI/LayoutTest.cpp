/*
 * Checks how a layout places child components along a row or column and keeps the size of their
 * container in step with them. Each test adds items to a box, builds the layout from XML, starts
 * it with onAllGUILoaded and then resizes, hides or deletes components as a user interface would.
 * The layout reacts by itself, or on a slot call when listening is off, and the result is read
 * back as text with the position and length of every item and then the box. Further tests cover
 * screen limits, control by a tabbed group and refused XML.
 */
#include "DeclarativeUI/AnimationTestSupport.h"
#include "DeclarativeUI/DisplayInfo.h"
#include "DeclarativeUI/Layout.h"
#include "DeclarativeUI/SShared.h"
#include "DeclarativeUI/SignalConnector.h"
#include "DeclarativeUI/SmartComponent.h"

#include "CException.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/ThrowsWith.h"
#include "UiSupport/JuceGui.h"
#include "widgets/containers/TabbedGroup.h"

#include <gtest/gtest.h>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace DeclarativeUI
{
namespace
{
// A listener that is found by name but isn't a tabbed group. A layout that names it as its group
// is refused just as if the name were missing.
class OtherAction : public ISmartComponentListener
{
public:
    OtherAction()
        : ISmartComponentListener ("other")
    {
    }
    void onSmartComponentClicked (SmartComponent*, const juce::MouseEvent&) override {}
};

// Two screens side by side whose lower edges are at 600 and 1000. The main one ends higher, so a
// limit taken from it alone would give a different height.
class TallDisplays : public IDisplayInfo
{
public:
    float GetMainDisplayScale() const override { return 1.0f; }
    juce::Rectangle<int> GetMainDisplayArea() const override { return {0, 0, 1280, 600}; }
    std::vector<juce::Rectangle<int>> GetUserAreas() const override { return {{0, 0, 1280, 600}, {1280, 0, 800, 1000}}; }
};

class LayoutTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestSupport::EnsureJuceGui();
        // The names in the shared struct have to be in place before Make, since the layout looks
        // up its component and its group while it is being created.
        root.setSize (1000, 800);
        box = AddChild (root, "box", {0, 0, 10, 30});
        shared.mRootComponent = &root;
        shared.mListeners["tabs"] = &tabs;
        shared.mListeners["other"] = &other;
    }

    /** Items a, b, c... of the given lengths inside the box. */
    void Items (const std::vector<int>& lengths, bool row = true)
    {
        for (std::size_t i = 0; i < lengths.size(); ++i)
        {
            // Names run a, b, c by index. Each item starts at 0, 0, so the positions the tests
            // read come from the layout. In a row the length is the width and the depth is 30, as
            // for the box; in a column the length is the height.
            const std::string name (1, static_cast<char> ('a' + i));
            AddChild (*box, name, row ? juce::Rectangle<int> (0, 0, lengths[i], 30) : juce::Rectangle<int> (0, 0, 10, lengths[i]));
        }
    }

    Layout& Make (const std::string& xml)
    {
        // The XML text lives only until this function returns. Create hands over a raw pointer
        // that the unique_ptr takes; if it throws, the previous layout is still in place because
        // reset is never reached.
        XmlText text (xml);
        layout.reset (Layout::Create (text.Root(), "layout", shared));
        return *layout;
    }

    // Gives "x+width" for each item and then the box width, as in "0+100 100+50 | 150". Hidden
    // items are listed too, with the bounds they last had.
    std::string Row() const
    {
        std::string text;
        for (const auto& item : layout->GetItems())
            text += std::to_string (item.mComponent->getX()) + "+" + std::to_string (item.mComponent->getWidth()) + " ";
        return text + "| " + std::to_string (box->getWidth());
    }

    std::string Column() const
    {
        std::string text;
        for (const auto& item : layout->GetItems())
            text += std::to_string (item.mComponent->getY()) + "+" + std::to_string (item.mComponent->getHeight()) + " ";
        return text + "| " + std::to_string (box->getHeight());
    }

    SmartComponent root{"root"};
    SmartComponent* box = nullptr;
    SShared shared;
    TabbedGroup tabs{"tabs", false};
    OtherAction other;
    // Declared last and so destroyed first, while the components and listeners it works with still
    // exist.
    std::unique_ptr<Layout> layout;
};

const char* kThree = R"(<layout component="box" horizontal="1" fixed-width="%F%">
  <smartcomponent title="a"/><smartcomponent title="b"/><smartcomponent title="c"/></layout>)";

std::string three (const char* fixed)
{
    std::string text = kThree;
    // The 3 is the length of the placeholder, which becomes "0" or "1" for the fixed-width
    // attribute.
    text.replace (text.find ("%F%"), 3, fixed);
    return text;
}

TEST_F (LayoutTest, FixedWidthRowSharesANewWidthInProportion)
{
    Items ({100, 100, 200});
    Make (three ("1")).onAllGUILoaded();
    EXPECT_EQ (Row(), "0+100 100+100 200+200 | 400");
    EXPECT_EQ (layout->GetFixedWidth(), 400);
    // The items keep their part of the total: 300 / 400 is 0.75, so 100, 100 and 200 become 75, 75
    // and 150. The new width is then the fixed one.
    box->setSize (300, 30);
    EXPECT_EQ (Row(), "0+75 75+75 150+150 | 300");
    EXPECT_EQ (layout->GetFixedWidth(), 300);
}

TEST_F (LayoutTest, FractionalSharesCarryTheirRemainder)
{
    Items ({333, 333, 334});
    Make (three ("1")).onAllGUILoaded();
    box->setSize (100, 30);
    // The exact shares are 33.3, 33.3 and 33.4. The first is placed as 33 and passes on 0.3; the
    // second, now 33.6, is placed as 34 and passes on -0.4; the third comes to 33. Without the
    // carry the row would end at 99 and leave a gap.
    EXPECT_EQ (Row(), "0+33 33+34 67+33 | 100");
}

TEST_F (LayoutTest, ShrinkingToNothingKeepsTheProportions)
{
    Items ({100, 100, 200});
    Make (three ("1")).onAllGUILoaded();
    // At width 0 all lengths vanish, and scaling from them would divide zero by zero. The
    // proportions have to survive this step, so that 400 brings back the first row and no stored
    // length turns into NaN.
    box->setSize (0, 30);
    box->setSize (400, 30);
    EXPECT_EQ (Row(), "0+100 100+100 200+200 | 400");
    for (const auto& item : layout->GetItems())
        EXPECT_TRUE (std::isfinite (item.mLength));
}

TEST_F (LayoutTest, FixedLengthModeTakesAWideningFromTheOthers)
{
    Items ({100, 100, 200});
    Make (three ("1")).onAllGUILoaded();
    // The total stays at 400, so b and c share the remaining 260 in their old ratio of 1 to 2:
    // 86.67 is placed as 87, and the carry turns 173.33 into 173.
    box->GetChild ("a", false, 0)->setSize (140, 30);
    EXPECT_EQ (Row(), "0+140 140+87 227+173 | 400");
    // A length at or above the total is cut to total - 1.
    box->GetChild ("a", false, 0)->setSize (900, 30);
    // One unit is left for the other items, so their lengths don't reach zero together and they
    // still have a ratio to share by.
    EXPECT_EQ (layout->GetItems()[0].mLength, 399.0f);
}

TEST_F (LayoutTest, MinimumLengthAndItsCarry)
{
    Items ({20, 100, 100});
    Make (R"(<layout component="box" horizontal="1" fixed-width="1"><smartcomponent title="a" min-length="50"/>
             <smartcomponent title="b"/><smartcomponent title="c"/></layout>)")
        .onAllGUILoaded();
    // The total was 220, so b and c would each get 99.55. With the 30.09 that a takes too much, b
    // comes to 69.45 and is placed as 69; the 0.45 left over lifts c to 100, and the sum is 219
    // again.
    box->setSize (219, 30);
    // a's share is 19.9 but it gets 50; the carry of -30 shortens b.
    EXPECT_EQ (Row(), "0+50 50+69 119+100 | 219");
}

TEST_F (LayoutTest, HiddenItemsTakeNoRoomAndShowingReLaysOut)
{
    Items ({100, 50, 100});
    // Without a fixed width the box follows its items, so it shrinks from 250 to 200 when b is
    // hidden and grows back when b is shown.
    Make (three ("0")).onAllGUILoaded();
    EXPECT_EQ (Row(), "0+100 100+50 150+100 | 250");
    box->GetChild ("b", false, 0)->setVisible (false);
    // The middle entry is the hidden b, still with its old bounds; c has moved into its place at
    // 100.
    EXPECT_EQ (Row(), "0+100 100+50 100+100 | 200");
    box->GetChild ("b", false, 0)->setVisible (true);
    EXPECT_EQ (Row(), "0+100 100+50 150+100 | 250");
}

TEST_F (LayoutTest, KeepRatioFollowsTheDepth)
{
    Items ({60, 100});
    box->GetChild ("a", false, 0)->setSize (60, 30);
    Make (R"(<layout component="box" horizontal="1"><smartcomponent title="a" keep-ratio="1"/>
             <smartcomponent title="b"/></layout>)")
        .onAllGUILoaded();
    EXPECT_EQ (Row(), "0+60 60+100 | 160");
    // The item is 60 by 30, a ratio of 2 to 1, so a depth of 60 asks for a length of 120. The row
    // keeps its 160, which leaves 40 for b.
    box->setSize (box->getWidth(), 60);
    // a doubles with the depth; the free item gives up what it took.
    EXPECT_EQ (Row(), "0+120 120+40 | 160");
}

TEST_F (LayoutTest, ListenCompsOffWaitsForTheSlot)
{
    Items ({100, 100});
    Make (R"(<layout component="box" horizontal="1" listen-comps="0"><smartcomponent title="a"/>
             <smartcomponent title="b"/></layout>)")
        .onAllGUILoaded();
    box->GetChild ("a", false, 0)->setSize (150, 30);
    // Nothing has reacted: a is 150 wide and covers part of b, which still starts at 100, and the
    // box is still 200.
    EXPECT_EQ (Row(), "0+150 100+100 | 200");
    SignalInfo slot;
    ASSERT_TRUE (layout->GetSlot ("resizelayout", slot));
    // The cast by value needs the exact stored type; with another function signature boost throws
    // bad_any_cast.
    boost::any_cast<std::function<void()>> (slot.value)();
    EXPECT_EQ (Row(), "0+150 150+100 | 250");
}

TEST_F (LayoutTest, ResizeEndTakesTheItemsDepthAndIgnoresABadIndex)
{
    Items ({100, 100, 100});
    Make (R"(<layout component="box" horizontal="1" listen-comps="0"><smartcomponent title="a"/>
             <smartcomponent title="b"/><smartcomponent title="c"/></layout>)")
        .onAllGUILoaded();
    box->GetChild ("c", false, 0)->setSize (100, 45);
    SignalInfo slot;
    ASSERT_TRUE (layout->GetSlot ("resize-end", slot));
    auto resizeEnd = boost::any_cast<std::function<void (int)>> (slot.value);
    // The index picks the item whose depth the box takes over, here c with 45. Listening is off,
    // so the box was still 30 high until this call.
    resizeEnd (2);
    EXPECT_EQ (box->getHeight(), 45);
    TestSupport::LogCapture capture;
    // The valid indexes are 0 to 2. Both calls leave the height alone, and the refused index is
    // named in the log.
    resizeEnd (3);
    resizeEnd (-1);
    EXPECT_EQ (box->getHeight(), 45);
    EXPECT_TRUE (capture.Contains ("resize-end index 3"));
}

TEST_F (LayoutTest, TabbedGroupDrivesTheLayoutInsteadOfVisibility)
{
    Items ({100, 100});
    Make (R"(<layout component="box" horizontal="1" tabbed-group="tabs"><smartcomponent title="a"/>
             <smartcomponent title="b"/></layout>)")
        .onAllGUILoaded();
    box->GetChild ("a", false, 0)->setVisible (false);
    // With a group attached, hiding a doesn't take it out of the row, unlike in a layout without
    // one.
    EXPECT_EQ (Row(), "0+100 100+100 | 200");
    // The order of these calls gives the page numbers: a is page 0 and b is page 1.
    tabs.AddConnection (nullptr, box->GetChild ("a", false, 0), nullptr);
    tabs.AddConnection (nullptr, box->GetChild ("b", false, 0), nullptr);
    tabs.SetActive (1);
    // Page 1 is active, so b alone is laid out, from 0, and the box is as wide as b. The first
    // entry is a with its old bounds.
    EXPECT_EQ (Row(), "0+100 0+100 | 100");
    // An index the group has no page for is refused before anything is sent.
    EXPECT_THROW (tabs.SetActive (-1), CException);
    EXPECT_EQ (Row(), "0+100 0+100 | 100");
}

TEST_F (LayoutTest, FitToScreenColumnStopsAtTheLowestScreenEdge)
{
    TallDisplays displays;
    // Declared after the displays it installs, so the override ends before they are destroyed.
    DisplayInfo::ScopedOverride installed (displays);
    // The start position is part of the limit and has to be set before the layout is made. Two
    // items of 1000 would need 2000, but 1000 - 100 leaves 900.
    box->setTopLeftPosition (0, 100);
    Items ({1000, 1000}, false);
    Make (R"(<layout component="box" fit-to-screen="1"><smartcomponent title="a"/><smartcomponent title="b"/></layout>)")
        .onAllGUILoaded();
    // The lowest usable edge is 1000; the column starts at 100.
    EXPECT_EQ (box->getHeight(), 900);
    EXPECT_EQ (layout->getLayoutTotalHeight(), 900);
}

TEST_F (LayoutTest, ItemDeletionEmptiesTheLayout)
{
    Items ({100, 100});
    // Cuts item c out of the XML, since the box has just a and b and an unknown title is refused.
    // The 27 is the length of that element, and the offset found in one copy of the text holds for
    // the other.
    Make (three ("0").replace (three ("0").find ("<smartcomponent title=\"c\"/>"), 27, "")).onAllGUILoaded();
    // The release takes the child out of the box and hands its ownership to the caller, who
    // deletes it. The layout drops all its items and its component, not just the deleted one, and
    // has to bear the later load call and its own destruction in that state.
    delete box->ReleaseChildInMap ("a");
    EXPECT_TRUE (layout->GetItems().empty());
    EXPECT_EQ (layout->GetLayoutComponent(), nullptr);
    layout->onAllGUILoaded();
    layout.reset();
}

TEST_F (LayoutTest, ElementErrors)
{
    // Gives the box a and b, so an entry that names a gets past the title lookup and fails on its
    // attribute; zz is the title that doesn't exist.
    Items ({10, 10});
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"(<layout component="nobody"/>)", "The layout component nobody has not been found."},
        {R"(<layout tabbed-group="other"/>)", "The layout component other has not been found."},
        {R"(<layout tabbed-group="missing"/>)", "The layout component missing has not been found."},
        {R"(<layout component="box"><smartcomponent/></layout>)", "Attribute (title) required not defined"},
        {R"(<layout component="box"><smartcomponent title="zz"/></layout>)",
         "The layout child component zz has not been found."},
        {R"(<layout component="box"><smartcomponent title="a" fixed-width="1"/></layout>)",
         "Can't have items with fixed-width in a vertical layout."},
        {R"(<layout component="box" horizontal="1"><smartcomponent title="a" fixed-height="1"/></layout>)",
         "Can't have items with fixed-height in an horizontal layout."},
        {R"(<layout component="box"><smartcomponent title="a" min-width="1"/></layout>)",
         "Can't have items with min-width in a vertical layout."},
        {R"(<layout component="box" horizontal="1"><smartcomponent title="a" min-height="1"/></layout>)",
         "Can't have items with min-height in an horizontal layout."},
        {R"(<layout component="box"><smartcomponent title="a" keep-ratio="1" fixed-length="1"/></layout>)",
         "Layout item  a: can't have both \"keep-ratio\" and (\"fixed-length\" or \"min-length\")"},
        {R"(<layout component="box"><smartcomponent title="a" keep-ratio="1" min-length="1"/></layout>)",
         "Layout item  a: can't have both"},
        {R"(<layout component="box"><other/></layout>)", "[LAYOUT] Unknown node other(GetLayoutAttribute"},
        {R"(<layout component="box"><smartcomponent title="a" min-length="x1"/></layout>)",
         R"(smartcomponent "a": attribute min-length: "x1" is not a whole number)"},
        {R"(<layout component="box" horizontal="1"><smartcomponent title="a" min-width="99999999999px"/></layout>)",
         R"(smartcomponent "a": attribute min-width: "99999999999px" is out of range for a whole number)"},
        {R"(<layout component="box" horizontal="yes"/>)",
         "Invalid argument for attribute horizontal in node layout: required 0 or 1"},
        {R"(<layout component="box"><smartcomponent title="a" fixed-length="2"/></layout>)",
         "Invalid argument for attribute fixed-length in node layout"},
    };
    // The errors come from Make alone, without onAllGUILoaded, so a bad description is refused
    // before any component is moved.
    TestSupport::ExpectEachThrowsCExceptionWith (cases, [&] (const std::string& input)
                                                 { Make (input); });
    // Accepted: fixed-width ignored beside fixed-length in a column; keep-ratio
    // beside a false fixed flag; an empty group passed over.
    EXPECT_NO_THROW (Make (R"(<layout component="box"><smartcomponent title="a" fixed-length="1" fixed-width="1"/>
        <smartcomponent title="b" keep-ratio="1" fixed-length="0"/><group/></layout>)"));
}

TEST_F (LayoutTest, IgnoredWhenHosted)
{
    shared.mHosted = true;
    // No component is called nobody, and that name is an error in the cases above. Here the
    // element is skipped before the lookup, leaving a layout without a component that still
    // accepts the load call.
    Make (R"(<layout component="nobody" ignore-if-hosted="1"/>)");
    EXPECT_EQ (layout->GetLayoutComponent(), nullptr);
    layout->onAllGUILoaded();
}

} // namespace
} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
