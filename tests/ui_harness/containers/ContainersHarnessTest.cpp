// Tabbed groups, the selectable list, the zoomable viewport and the resize
// corner in the real controller and builder, driven by scripts as a designer
// drives them. The pictures are compared with references beside this file
// (TF_UPDATE_REFERENCES=1 rewrites them).

#include "UiHarness/UiHarness.h"

#include "DeclarativeUI/SmartComponent.h"
#include "widgets/containers/SCList.h"

#include "TestSupport/TemporaryFolder.h"
#include "UiSupport/ImageCompare.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <juce_gui_basics/juce_gui_basics.h>

using Quorvel::UiHarness::Harness;
using namespace Quorvel;
using Quorvel::JuceQuorvelLib::DeclarativeUI::SmartComponent;

namespace
{
// TF_TEST_SOURCE_DIR comes from the build, so the description is found whatever directory the test
// is started in.
const std::string kDescription = std::string (TF_TEST_SOURCE_DIR) + "/data/containers_description.xml";

/** A harness over the containers' description and a UI of the given components and actions. */
struct Scenario
{
    // The UI file has to be written before the harness is made, since the harness is given its
    // path. The components sit in a 400 by 240 container and are placed relative to its top left
    // corner. Both strings go into the XML unescaped, so they must already be well-formed.
    Scenario (const std::string& components, const std::string& actions = {})
    {
        folder.write ("ui.xml", "<rootnode><database instruments=\"Tone Field,Corvasse\"/>"
                                "<components x=\"0\" y=\"0\" w=\"400\" h=\"240\" bg-color=\"FF1B1E23\">"
                          + components + "</components><actions>" + actions + "</actions></rootnode>");
        harness = std::make_unique<Harness> (Harness::Options{{}, kDescription, folder.file ("ui.xml")});
    }

    bool run (const std::string& script)
    {
        const auto added = harness->RunAdding (script);
        return added.ok;
    }

    // Throws rather than returning null, so tests can chain calls on the result. GoogleTest by
    // default reports the exception as a failure of the running test.
    SmartComponent& item (const std::string& name)
    {
        auto* found = harness->Find (name);
        if (found == nullptr)
            throw std::runtime_error ("no component " + name);
        return *found;
    }

    // A search from npos gives npos again, so in a chain of searches that start at the previous
    // hit, one absent line makes the later ones fail too.
    std::size_t find (const std::string& text, std::size_t from = 0) const { return harness->Transcript().find (text, from); }

    /** The editor's picture, compared with its reference within a tolerance for font rendering. */
    void expectLooksLike (const std::string& name)
    {
        const auto result = UiHarness::CompareEditorPicture (*harness, folder.file (name),
                                                             std::string (TF_TEST_SOURCE_DIR) + "/reference/" + name,
                                                             std::string (TF_TEST_BINARY_DIR) + "/containers-" + name);
        // A non-fatal check, so a differing picture does not keep the test from its remaining
        // steps.
        EXPECT_TRUE (result.matches) << result.message;
    }

    // Declared before the harness and therefore destroyed after it: the UI file stays on disk for
    // as long as the harness lives.
    TestSupport::TemporaryFolder folder;
    std::unique_ptr<Harness> harness;
};

// Begins with a space and ends without one, because it is appended straight after the closing
// quote of h and followed by the end of the tag.
const char* kTabLook = " bg-color=\"FF262A31\" bg-active-color=\"FF3A3F47\" text-color=\"FFB8C0CC\" "
                       "text-color-active=\"FFE89A3C\" fontsize=\"12\" border=\"1\" border-color=\"FF4A505A\"";

/** Three tabs over three coloured pages, prefixed: "<p>Tab_1" ... and "<p>Page_1" ... */
std::string tabsAndPages (const std::string& prefix, int y)
{
    const char* colours[] = {"FF2F4858", "FF4A3F5C", "FF5C4A3F"};
    std::string text;
    for (int i = 1; i <= 3; ++i)
    {
        const auto n = std::to_string (i);
        // The left edges are 10, 80 and 150; with a width of 64 that leaves a gap of 6 between the
        // buttons.
        text += "<button title=\"" + prefix + "Tab_" + n + "\" text=\"PAGE " + n + "\" x=\"" + std::to_string (10 + (i - 1) * 70)
            + "\" y=\"" + std::to_string (y) + "\" w=\"64\" h=\"20\"" + kTabLook + "/>";
    }
    // The pages share one container, 200 wide and 4 px below the tabs: with y = 10 the tabs end at
    // 30 and the pages start at 34.
    text += "<smartcomponent title=\"" + prefix + "Pages\" x=\"10\" y=\"" + std::to_string (y + 24) + "\" w=\"200\" h=\"150\">";
    for (int i = 1; i <= 3; ++i)
    {
        const auto n = std::to_string (i);
        // The pages lie on top of each other at 0,0, so visibility decides which one is seen.
        // Their heights are 90, 120 and 150, and the test of the resizable group counts on these
        // numbers.
        text += "<label title=\"" + prefix + "Page_" + n + "\" x=\"0\" y=\"0\" w=\"200\" h=\"" + std::to_string (60 + 30 * i)
            + "\" text=\"Page " + n + "\" text-color=\"FFF2F2F2\" fontsize=\"14\" bg-color=\"" + colours[i - 1] + "\"/>";
    }
    return text + "</smartcomponent>";
}

// Pairs tab n with page n by title, so the prefix must be the one given to tabsAndPages. The order
// of the lines gives the zero-based indexes used in the tests: Tab_3 is index 2.
std::string controllers (const std::string& prefix)
{
    std::string text;
    for (int i = 1; i <= 3; ++i)
    {
        const auto n = std::to_string (i);
        text += "<controller control=\"" + prefix + "Tab_" + n + "\" component=\"" + prefix + "Page_" + n + "\"/>";
    }
    return text;
}
} // namespace

TEST (ContainersHarness, ATabClickShowsItsPageAndReportsTheSwitch)
{
    // Two labels serve as probes. Each is the target of one of the group's signals, so its
    // visibility tells that this signal arrived and with which index.
    Scenario s (tabsAndPages ("", 10)
                    + R"(<label title="Switch Marker" x="230" y="40" w="60" h="20" text="switched" bg-color="FF2E333B" text-color="FFF2F2F2"/>
                         <label title="Finish Marker" x="230" y="70" w="60" h="20" text="finished" bg-color="FF2E333B" text-color="FFF2F2F2"/>)",
                "<tabbed_group title=\"Tabs\">" + controllers ("")
                    + R"(</tabbed_group>
                    <connect title="s" src="Tabs" signal="SwitchVisible" slot="OpenOrClose" dest="Switch Marker"/>
                    <connect title="f" src="Tabs" signal="ChangeFinishedForComponent" slot="OpenOrClose" dest="Finish Marker"/>)");
    ASSERT_TRUE (s.harness->IsReady()) << s.harness->Transcript();
    EXPECT_TRUE (s.item ("Page_1").isVisible());
    EXPECT_FALSE (s.item ("Page_2").isVisible());

    // A switch to index 2 opens the markers, a switch back to index 0 closes them.
    ASSERT_TRUE (s.run ("click Tab_3")) << s.harness->Transcript();
    EXPECT_TRUE (s.item ("Page_3").isVisible());
    EXPECT_FALSE (s.item ("Page_1").isVisible());
    EXPECT_TRUE (s.item ("Switch Marker").isVisible());
    EXPECT_TRUE (s.item ("Finish Marker").isVisible());
    // Taken while page 3 and both markers are showing; the next click hides them again.
    s.expectLooksLike ("tabs.png");
    ASSERT_TRUE (s.run ("click Tab_1"));
    EXPECT_TRUE (s.item ("Page_1").isVisible());
    EXPECT_FALSE (s.item ("Switch Marker").isVisible());
    EXPECT_FALSE (s.item ("Finish Marker").isVisible());
}

TEST (ContainersHarness, AGroupBoundToAThreeItemSettingWritesItsItems)
{
    // The default element ties the group to the Shape parameter. Three items spread over the range
    // as index / 2: tab 2 writes 0.5, tab 3 writes 1.0 and tab 1 writes 0.0.
    Scenario s (tabsAndPages ("", 10), "<tabbed_group title=\"Tabs\"><default param=\"Shape\"/>" + controllers ("") + "</tabbed_group>");
    ASSERT_TRUE (s.harness->IsReady()) << s.harness->Transcript();
    ASSERT_TRUE (s.run ("click Tab_2\nclick Tab_3\nclick Tab_1")) << s.harness->Transcript();
    // The second and third searches start at the hit before them, so the edits are checked for the
    // order of the clicks as well as for being there.
    const auto half = s.find ("host perform Shape = 0.5");
    const auto one = s.find ("host perform Shape = 1.0", half);
    const auto zero = s.find ("host perform Shape = 0.0", one);
    EXPECT_NE (half, std::string::npos) << s.harness->Transcript();
    EXPECT_NE (one, std::string::npos) << s.harness->Transcript();
    EXPECT_NE (zero, std::string::npos) << s.harness->Transcript();
    EXPECT_TRUE (s.item ("Page_1").isVisible());

    // The plug-in side choosing an item shows its page.
    ASSERT_TRUE (s.run ("param Shape 1.0\nwait 50"));
    EXPECT_TRUE (s.item ("Page_3").isVisible());
    EXPECT_FALSE (s.item ("Page_1").isVisible());
}

TEST (ContainersHarness, ASlidingGroupSlidesTheShortWayRoundInTwelveTicks)
{
    Scenario s (tabsAndPages ("", 10),
                "<sliding_tabbed_group title=\"Tabs\"><default param=\"Shape\"/>" + controllers ("") + "</sliding_tabbed_group>");
    ASSERT_TRUE (s.harness->IsReady()) << s.harness->Transcript();
    auto& first = s.item ("Page_1");
    auto& third = s.item ("Page_3");
    // From page 1 to page 3 is one step back round the ring: page 3 enters from the left.
    ASSERT_TRUE (s.run ("param Shape 1.0"));
    // The slide takes time, so the test waits for states: page 1 moving to the right marks the
    // start, page 1 being hidden marks the end.
    ASSERT_TRUE (s.harness->WaitUntil ([&first]
                                       { return first.getX() > 0; }))
        << "the slide starts";
    EXPECT_TRUE (first.isVisible() && third.isVisible());
    EXPECT_LT (third.getX(), 0);
    // The two pages move as one strip, a container's width apart: with page 1 at 50, page 3 is at
    // -150.
    EXPECT_EQ (first.getX() - third.getX(), 200);
    ASSERT_TRUE (s.harness->WaitUntil ([&first]
                                       { return ! first.isVisible(); }))
        << "the slide ends";
    EXPECT_TRUE (third.isVisible());
    EXPECT_EQ (third.getPosition(), juce::Point<int> (0, 0));
}

TEST (ContainersHarness, AResizableGroupFitsItsBaseToThePage)
{
    // Base starts 60 high, so neither of the heights checked below can be left over from the
    // start.
    Scenario s (tabsAndPages ("", 10) + R"(<smartcomponent title="Base" x="230" y="34" w="150" h="60" bg-color="FF3A3F47"/>)",
                "<resizable_tabbed_group title=\"Tabs\" base-component=\"Base\" base-h=\"40\">" + controllers ("")
                    + "</resizable_tabbed_group>");
    ASSERT_TRUE (s.harness->IsReady()) << s.harness->Transcript();
    // Page 2 is 120 px high.
    ASSERT_TRUE (s.run ("slot Tabs SetActive 1\nshow Base")) << s.harness->Transcript();
    EXPECT_NE (s.find ("show Base: \"\" colour"), std::string::npos);
    // The height is that of the page plus base-h: 120 + 40 = 160 here and 150 + 40 = 190 for page
    // 3 below. The width stays as it was.
    EXPECT_EQ (s.item ("Base").getHeight(), 160);
    EXPECT_EQ (s.item ("Base").getWidth(), 150);
    ASSERT_TRUE (s.run ("slot Tabs SetActive 2"));
    EXPECT_EQ (s.item ("Base").getHeight(), 190);
}

TEST (ContainersHarness, AShiftClickSelectsARangeAndPageDownStepsATenth)
{
    std::string items;
    // Rows are 24 apart and 22 high, so the fifth ends at 4 * 24 + 22 = 118, inside the list's
    // height of 120, and can be clicked without scrolling.
    for (int i = 1; i <= 5; ++i)
        items += "<label title=\"L_Item_" + std::to_string (i) + "\" x=\"0\" y=\"" + std::to_string ((i - 1) * 24)
            + "\" w=\"180\" h=\"22\" text=\"Item " + std::to_string (i) + "\" text-color=\"FFF2F2F2\" bg-color=\"FF262A31\"/>";
    Scenario s ("<sclist title=\"L\" x=\"10\" y=\"10\" w=\"180\" h=\"120\" active-color=\"FF8A5A24\">" + items + "</sclist>");
    ASSERT_TRUE (s.harness->IsReady()) << s.harness->Transcript();
    auto* list = dynamic_cast<JuceQuorvelLib::SCList*> (&s.item ("L"));
    ASSERT_NE (list, nullptr);
    std::vector<int> reported;
    JuceQuorvelLib::DeclarativeUI::SignalInfo info;
    ASSERT_TRUE (list->GetSignal (JuceQuorvelLib::SCList::sSignal_LastActive, info));
    // The signal is handed over as a pointer inside a boost::any. The cast has to name its exact
    // signature; with another one it throws bad_any_cast.
    boost::any_cast<JuceQuorvelLib::DeclarativeUI::SignalOf<void (const std::string&, int)>*> (info.value)
        ->connect ([&reported] (const std::string&, int index)
                   { reported.push_back (index); });

    ASSERT_TRUE (s.run ("click L_Item_5")) << s.harness->Transcript();
    // The first click sets the end from which the shift click extends. Its own report is dropped
    // here, so only those of the shift click are counted.
    reported.clear();
    ASSERT_TRUE (s.run ("click L_Item_2 shift")) << s.harness->Transcript();
    // Indexes are zero-based: the range runs from 4, clicked first, back to 1, clicked with shift.
    // One report comes for the whole range, and it carries 4, not the index just clicked.
    EXPECT_EQ (list->GetCurrentIndexes(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ (reported, std::vector<int>{4});
    s.expectLooksLike ("sclist.png");

    // Five items: a page is one item.
    ASSERT_TRUE (s.run ("click L_Item_1"));
    // The last flag is page down. A tenth of five items is less than one, yet the selection still
    // moves one item, from index 0 to 1.
    list->HandleKeys (false, false, false, true);
    EXPECT_EQ (list->GetCurrentIdx(), 1);
}

TEST (ContainersHarness, ACommandDragZoomsTheChildAndNeverBelowTheViewport)
{
    Scenario s (R"(<zoomablecomponent title="Zoom" x="10" y="10" w="200" h="200" attached_comp="Content" show-scrollbar="horizontal" scrollbar-width="8">
                     <label title="Content" x="0" y="0" w="400" h="200" check-bounds="0" bg-color="FF2F4858" text="zoomable content"
                            text-color="FFF2F2F2" fontsize="14"/>
                   </zoomablecomponent>)");
    ASSERT_TRUE (s.harness->IsReady()) << s.harness->Transcript();
    auto& content = s.item ("Content");
    // Dragging down enlarges: 50 px take the width from 400 to 500.
    ASSERT_TRUE (s.run ("drag Zoom 0 50 ctrl steps 1")) << s.harness->Transcript();
    EXPECT_EQ (content.getWidth(), 500);
    s.expectLooksLike ("zoomable.png");
    // The long drag up stops at 200, the width of the viewport, so no empty strip opens beside the
    // content.
    ASSERT_TRUE (s.run ("drag Zoom 0 -190 ctrl steps 1"));
    EXPECT_EQ (content.getWidth(), 200);
}

TEST (ContainersHarness, AUniformCornerKeepsTheRatioAndStopsAtTheScreenBottom)
{
    // The corner ends at 144 + 16 = 160 and 104 + 16 = 120, exactly on the panel's bottom right.
    // The last check expects it there again after the resizing.
    Scenario s (R"(<smartcomponent title="Panel" x="20" y="20" w="160" h="120" bg-color="FF2F4858">
                     <resizablecornercomponent title="Corner" x="144" y="104" w="16" h="16" mode="uniform"/>
                   </smartcomponent>)");
    ASSERT_TRUE (s.harness->IsReady()) << s.harness->Transcript();
    s.expectLooksLike ("corner.png");
    auto& panel = s.item ("Panel");
    // The horizontal move decides here: 160 + 40 = 200 wide, and the 4:3 ratio then gives 150
    // high. Adding the vertical 10 would have given 130.
    ASSERT_TRUE (s.run ("drag Corner 40 10 steps 2")) << s.harness->Transcript();
    EXPECT_EQ (panel.getWidth(), 200);
    EXPECT_EQ (panel.getHeight(), 150);

    ASSERT_TRUE (s.run ("drag Corner 4000 4000 steps 2"));
    // The lowest edge of the displays' user areas.
    int bottom = 0;
    for (const auto& display : juce::Desktop::getInstance().getDisplays().displays)
        bottom = std::max (bottom, display.userArea.getBottom());
    // Both sides are in screen coordinates; the panel's plain bounds are relative to its parent
    // and could not be compared with a display's area.
    EXPECT_EQ (panel.getScreenBounds().getBottom(), bottom);
    // Sizes are whole pixels, so the ratio can be slightly off 4:3 after the height is cut.
    EXPECT_NEAR (static_cast<double> (panel.getWidth()) / panel.getHeight(), 4.0 / 3.0, 0.01);
    EXPECT_EQ (s.item ("Corner").getBounds().getBottomRight(), juce::Point<int> (panel.getWidth(), panel.getHeight()));
}
