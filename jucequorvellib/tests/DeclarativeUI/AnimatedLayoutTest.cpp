/*
 * Drives the sliding row layout and the toggling animator by hand: Tick advances a ManualClock,
 * calls timerCallback and returns the three x positions and the box width as one string.
 * SlidingTest builds a box of three items, each 100 wide, and the shared state in which names from
 * the XML are looked up; ToggleTest adds an animator and calls its "animate" slot. Each tick
 * starts from what the earlier ones left, so the steps of a test cannot be reordered.
 */
#include "DeclarativeUI/AnimatedLayout.h"
#include "DeclarativeUI/AnimationTestSupport.h"
#include "DeclarativeUI/ComponentAnimator.h"
#include "DeclarativeUI/SShared.h"
#include "DeclarativeUI/SmartComponent.h"

#include "CException.h"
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
class SlidingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestSupport::EnsureJuceGui();
        root.setSize (1000, 800);
        box = AddChild (root, "box", {0, 0, 400, 30});
        for (const char* name : {"a", "b", "c"})
            AddChild (*box, name, {0, 0, 100, 30});
        shared.mRootComponent = &root;
        // The key is the name that a layout's tabbed-group attribute gives.
        shared.mListeners["pages"] = &pages;
    }

    // The lookup result is dereferenced at once, so the item must still be in the box.
    SmartComponent& Item (const char* name) { return *box->GetChild (name, false, 0); }

    // Reads all three items, so it cannot be used once one of them is deleted; such a test
    // advances the clock and calls timerCallback itself.
    template <class Action>
    std::string Tick (Action& action, ManualClock& clock, int ms)
    {
        clock.Advance (ms);
        action.timerCallback();
        return std::to_string (Item ("a").getX()) + "," + std::to_string (Item ("b").getX()) + ","
            + std::to_string (Item ("c").getX()) + " | " + std::to_string (box->getWidth());
    }

    SmartComponent root{"root"};
    SmartComponent* box = nullptr;
    SShared shared;
    TabbedGroup pages{"pages", false};
};

// Item a stays at 0, so the 500 ms show on b and c, which name no time of their own and are
// half-way after 250 ms.
const char* kRow = R"(<animated-layout component="box" horizontal="1">
  <smartcomponent title="a" time-ms="500" nb-step="3"/><smartcomponent title="b"/><smartcomponent title="c"/>
</animated-layout>)";

TEST_F (SlidingTest, AReLayoutSlidesOverItsDurationAndGrowsAtOnce)
{
    XmlText text (kRow);
    std::unique_ptr<AnimatedLayout> layout (AnimatedLayout::Create (text.Root(), "row", shared));
    ManualClock clock (layout->GetClock());
    layout->onAllGUILoaded();
    // The first pass places everything at once.
    EXPECT_EQ (Tick (*layout, clock, 0), "0,100,200 | 300");
    EXPECT_TRUE (layout->GetSlides().empty());

    Item ("a").setSize (200, 30);
    // The first item never slides; the layout component grows before the items move.
    EXPECT_EQ (Tick (*layout, clock, 0), "0,100,200 | 400");
    // b goes from 100 to 200 and c from 200 to 300, so 250 of 500 ms puts them at 150 and 250.
    EXPECT_EQ (Tick (*layout, clock, 250), "0,150,250 | 400");
    EXPECT_EQ (Tick (*layout, clock, 250), "0,200,300 | 400");
    // At exactly 500 ms the items have arrived but their slides are still listed; one more
    // millisecond removes them. This is why other steps add up to 501.
    EXPECT_FALSE (layout->GetSlides().empty());
    EXPECT_EQ (Tick (*layout, clock, 1), "0,200,300 | 400");
    EXPECT_TRUE (layout->GetSlides().empty());

    // Shrinking waits for the tick that finishes the first slide to end.
    Item ("a").setSize (50, 30);
    EXPECT_EQ (Tick (*layout, clock, 0), "0,200,300 | 400");
    // With a 50 wide, b heads for 50 and c for 150: half-way they are at 200 - 75 = 125 and 300 -
    // 75 = 225.
    EXPECT_EQ (Tick (*layout, clock, 250), "0,125,225 | 400");
    EXPECT_EQ (Tick (*layout, clock, 251), "0,50,225 | 250");
    // The shrink re-placed the items: c's newer slide, started where it stood,
    // sets its position from then on.
    EXPECT_EQ (Tick (*layout, clock, 501), "0,50,150 | 250");
    EXPECT_TRUE (layout->GetSlides().empty());
}

TEST_F (SlidingTest, ATabbedGroupKeepsTheHiddenPageOnScreenUntilTheSlidesEnd)
{
    XmlText text (R"(<animated-layout component="box" horizontal="1" tabbed-group="pages">
        <smartcomponent title="a"/><smartcomponent title="b"/><smartcomponent title="c"/></animated-layout>)");
    std::unique_ptr<AnimatedLayout> layout (AnimatedLayout::Create (text.Root(), "row", shared));
    ManualClock clock (layout->GetClock());
    layout->onAllGUILoaded();
    pages.AddConnection (nullptr, &Item ("b"), nullptr);
    pages.AddConnection (nullptr, &Item ("c"), nullptr);
    // Connections count from 0, so this picks c and asks b to hide. b records the request at once
    // but stays visible while c slides over its place.
    pages.SetActive (1);
    EXPECT_TRUE (Item ("b").isVisible());
    EXPECT_FALSE (Item ("b").GetRequiredVisible());
    EXPECT_EQ (Tick (*layout, clock, 0), "0,100,200 | 300");
    EXPECT_EQ (Tick (*layout, clock, 501), "0,100,100 | 200");
    EXPECT_FALSE (Item ("b").isVisible());
}

TEST_F (SlidingTest, DeletedItemsStopTheSlidesAndZeroDurationEndsAtOnce)
{
    XmlText text (R"(<animated-layout component="box" horizontal="1"><smartcomponent title="a" time-ms="0" nb-step="1"/>
        <smartcomponent title="b"/><smartcomponent title="c"/></animated-layout>)");
    std::unique_ptr<AnimatedLayout> layout (AnimatedLayout::Create (text.Root(), "row", shared));
    ManualClock clock (layout->GetClock());
    layout->onAllGUILoaded();
    Item ("a").setSize (200, 30);
    // The clock does not move, yet b and c already stand at their new places and no slide is left.
    EXPECT_EQ (Tick (*layout, clock, 0), "0,200,300 | 400");
    EXPECT_TRUE (layout->GetSlides().empty());

    Item ("a").setSize (100, 30);
    delete box->ReleaseChildInMap ("c");
    // Deleting c empties the whole item list, not just its own entry, and the next tick has to run
    // without items.
    EXPECT_TRUE (layout->GetItems().empty());
    clock.Advance (10);
    layout->timerCallback();
    EXPECT_TRUE (layout->GetSlides().empty());
}

TEST_F (SlidingTest, OnlySmartComponentChildren)
{
    for (const char* xml : {"<animated-layout component=\"box\"><group/></animated-layout>",
                            "<animated-layout component=\"box\"><replace/></animated-layout>"})
    {
        XmlText text (xml);
        try
        {
            delete AnimatedLayout::Create (text.Root(), "row", shared);
            ADD_FAILURE() << xml;
        }
        catch (const CException& e)
        {
            EXPECT_NE (std::string (e.what()).find ("[LAYOUT] Unknown node "), std::string::npos);
            EXPECT_NE (std::string (e.what()).find ("(Create::Line"), std::string::npos);
        }
    }
}

//==============================================================================
class ToggleTest : public SlidingTest
{
protected:
    // Builds an animator that moves a between 0 and "half" of the box. The constant is 0.5 during
    // Create and 0.9 afterwards, so a target of 0.5 * 400 = 200 proves that it was read at
    // creation; a later read would give 360.
    std::unique_ptr<ComponentAnimator> Make (const std::string& extra = {})
    {
        XmlText text (R"(<component-animator component="box" horizontal="1">
            <smartcomponent title="a" time-ms="500" nb-step="10" initial-pos-x="0" final-pos-x="half"/>)"
                      + extra + "</component-animator>");
        shared.mDoubleConstants["half"] = 0.5;
        std::unique_ptr<ComponentAnimator> animator (ComponentAnimator::Create (text.Root(), "toggle", shared));
        shared.mDoubleConstants["half"] = 0.9;
        return animator;
    }
    void Animate (ComponentAnimator& animator)
    {
        SignalInfo slot;
        ASSERT_TRUE (animator.GetSlot ("animate", slot));
        // any_cast needs the exact stored type and throws for another signature. A failed
        // assertion above leaves this helper alone, and the calling test goes on.
        boost::any_cast<std::function<void()>> (slot.value)();
    }
};

TEST_F (ToggleTest, TogglesBetweenItsPositions)
{
    auto animator = Make();
    ManualClock clock (animator->GetClock());
    // From x = 5 the item is first put at its initial 0 and then slides to 200; compare the next
    // test, where x = 100 sends it the other way.
    Item ("a").setTopLeftPosition (5, 0);
    Animate (*animator);
    EXPECT_EQ (Tick (*animator, clock, 0), "0,0,0 | 400");
    EXPECT_EQ (Tick (*animator, clock, 250), "100,0,0 | 400");
    EXPECT_EQ (Tick (*animator, clock, 251), "200,0,0 | 400");
    EXPECT_TRUE (animator->GetSlides().empty());
    Animate (*animator);
    EXPECT_EQ (Tick (*animator, clock, 0), "200,0,0 | 400");
    EXPECT_EQ (Tick (*animator, clock, 501), "0,0,0 | 400");
}

TEST_F (ToggleTest, AnItemAwayFromBothPointsJumpsAndASecondCallTurnsBack)
{
    auto animator = Make();
    ManualClock clock (animator->GetClock());
    Item ("a").setTopLeftPosition (100, 0);
    Animate (*animator);
    EXPECT_EQ (Tick (*animator, clock, 0), "200,0,0 | 400");
    EXPECT_EQ (Tick (*animator, clock, 250), "100,0,0 | 400");
    Animate (*animator);
    // The way back takes the 250 ms already spent, not a full 500: after 125 ms a is half-way from
    // 100 to 200, and 126 more end it.
    EXPECT_EQ (Tick (*animator, clock, 125), "150,0,0 | 400");
    EXPECT_EQ (Tick (*animator, clock, 126), "200,0,0 | 400");
    EXPECT_TRUE (animator->GetSlides().empty());
}

TEST_F (ToggleTest, ItemsWithoutPositionsGoToTheirPlaceInTheRow)
{
    auto animator = Make (R"(<smartcomponent title="b"/><smartcomponent title="c"/>)");
    ManualClock clock (animator->GetClock());
    Item ("a").setTopLeftPosition (5, 0);
    Item ("b").setTopLeftPosition (100, 0);
    Item ("c").setTopLeftPosition (0, 0);
    // Places come from the widths in the row, not from where a slides to: b belongs at 100 and c
    // at 200, even though a ends at 200.
    Animate (*animator);
    // b already stands at its place; c slides from 0 to 200.
    EXPECT_EQ (animator->GetSlides().size(), 2u);
    EXPECT_EQ (Tick (*animator, clock, 0), "0,100,0 | 400");
    EXPECT_EQ (Tick (*animator, clock, 250), "100,100,100 | 400");
    // Hiding b during a slide leaves c's target at 200; the row is worked out anew at the next
    // Animate.
    Item ("b").setVisible (false);
    EXPECT_EQ (Tick (*animator, clock, 251), "200,100,200 | 400");
    Animate (*animator);
    EXPECT_EQ (Tick (*animator, clock, 0), "200,100,200 | 400");
    // Hidden b does not advance the row: c closes up over it.
    EXPECT_EQ (Tick (*animator, clock, 501), "0,100,100 | 400");
}

TEST_F (ToggleTest, WithoutALayoutComponentNothingHappens)
{
    // Hosted together with ignore-if-hosted, the animator is still created and still has its slot,
    // but a call starts no slide.
    shared.mHosted = true;
    XmlText text (R"(<component-animator component="box" ignore-if-hosted="1"/>)");
    std::unique_ptr<ComponentAnimator> animator (ComponentAnimator::Create (text.Root(), "toggle", shared));
    Animate (*animator);
    animator->timerCallback();
    EXPECT_TRUE (animator->GetSlides().empty());
    XmlText bad (R"(<component-animator component="box"><x/></component-animator>)");
    EXPECT_THROW (delete ComponentAnimator::Create (bad.Root(), "toggle", shared), CException);
}

} // namespace
} // namespace DeclarativeUI
} // namespace JuceQuorvelLib
} // namespace Quorvel
