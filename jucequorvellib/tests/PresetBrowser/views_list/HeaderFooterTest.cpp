// The result list's header and footer: the sort buttons and their directions,
// the column menus, the playlist title, the wiring of the four buttons, and
// the footer's count.

#include "BrowserListTestSupport.h"

#include "widgets/controls/Button.h"
#include "widgets/containers/FA.h"
#include "widgets/containers/PopupMenuRunner.h"

#include <gtest/gtest.h>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace BrowserListTests
{
namespace
{
using Strings = std::vector<std::string>;
} // namespace

class HeaderFooterTest : public BrowserListFixture
{
protected:
    PresetBrowserResultListHeader* BuildHeader()
    {
        EXPECT_TRUE (Build (ListPanel())) << log.GetText();
        auto* header = Find<PresetBrowserResultListHeader> ("PRL Header");
        // The listener joins only after the build, so the log starts with what the test itself
        // does. The result may be null, which is why callers assert on it.
        if (header != nullptr)
            header->GetListeners().insert (&listener);
        return header;
    }

    void Click (const std::string& button)
    {
        auto* element = Find<Button> (button);
        // A fatal assertion leaves only this helper; the calling test goes on after a missing
        // button.
        ASSERT_NE (element, nullptr) << button;
        WidgetTests_click (*element);
    }

    static void WidgetTests_click (juce::Component& target)
    {
        const auto centre = target.getLocalBounds().getCentre().toFloat();
        target.mouseDown (MouseAt (target, centre));
        target.mouseUp (MouseAt (target, centre));
    }

    WidgetTesting::MenuAnswer menu;
    // Refers to menu, so it is declared after it: members are destroyed in reverse order, and the
    // override ends while menu still exists.
    PopupMenuSeam::ScopedOverride menuOverride{menu};
};

TEST_F (HeaderFooterTest, SortButtonsMakeTheirColumnPrimaryThenInvertIt)
{
    auto* header = BuildHeader();
    ASSERT_NE (header, nullptr);
    EXPECT_TRUE (header->IsLoaded());
    auto* sort1 = Find<Button> (PresetBrowserResultListHeader::kSortButton1);
    auto* sort2 = Find<Button> (PresetBrowserResultListHeader::kSortButton2);
    // The text colour shows which column is primary: the primary column's sort button has the
    // first colour, the other one the second.
    const auto sorted = juce::Colour (0xFFE89A3C), plain = juce::Colour (0xFFC8CCD4);
    EXPECT_EQ (sort1->GetTextColour(), sorted);
    EXPECT_EQ (sort2->GetTextColour(), plain);

    Click (PresetBrowserResultListHeader::kSortButton2); // primary now: direction kept
    EXPECT_EQ (header->GetPrimaryColumn(), 1);
    EXPECT_EQ (sort1->GetTextColour(), plain);
    EXPECT_EQ (sort2->GetTextColour(), sorted);
    Click (PresetBrowserResultListHeader::kSortButton2); // already primary: inverted
    EXPECT_EQ (sort2->GetIconText(), FA::kChevronThinDown);
    // Column 2 was primary, so the first click only brings column 1 back with its direction kept,
    // and the second click inverts it.
    Click (PresetBrowserResultListHeader::kSortButton1);
    Click (PresetBrowserResultListHeader::kSortButton1);
    EXPECT_EQ (sort1->GetIconText(), FA::kChevronThinDown);
    // The number is the column's kind, not its position: the second button reports 2, the number
    // the menu test below gets for kOrderType.
    EXPECT_EQ (listener.Take(), Strings ({"sort 2 up", "sort 2 down", "sort 7 up", "sort 7 down"}));
}

TEST_F (HeaderFooterTest, SelectMenusChooseTheColumnKinds)
{
    auto* header = BuildHeader();
    ASSERT_NE (header, nullptr);
    // Answers count from 1, so 2 picks the second entry, which is the name; 0 stands for a
    // dismissed menu.
    menu.answer = 2;
    Click (PresetBrowserResultListHeader::kSelectButton1);
    ASSERT_EQ (menu.entries.size(), 2u);
    EXPECT_EQ (menu.entries[0].text, "Featured");
    EXPECT_TRUE (menu.entries[0].ticked) << "column 1 starts as featured";
    EXPECT_EQ (header->GetCol1Type(), kOrderName);

    // The running product is the product itself, so the instruments are offered.
    const std::vector<std::pair<int, PresetOrderResult>> choices{
        {1, kOrderType}, {2, kOrderSoundDesigner}, {3, kOrderFavorite}, {4, kOrderPack}, {5, kOrderInstrument}};
    for (const auto& [answer, kind] : choices)
    {
        menu.answer = answer;
        Click (PresetBrowserResultListHeader::kSelectButton2);
        EXPECT_EQ (header->GetCol2Type(), kind) << answer;
    }
    // These entries come from the last menu, opened while the kind was still kOrderPack. The tick
    // is therefore on Bank, although the answer then switched the column to the instrument.
    Strings texts;
    for (const auto& entry : menu.entries)
        texts.push_back (entry.text + (entry.ticked ? "*" : ""));
    EXPECT_EQ (texts, Strings ({"Type", "Sound Designer", "Favorite", "Bank*", "Instrument"}));
    // The first event belongs to the column 1 menu, the other five to the loop in the order of its
    // choices.
    EXPECT_EQ (listener.Take(), Strings ({"column 1", "column 2", "column 3", "column 4", "column 6", "column 5"}));

    menu.answer = 0; // dismissed
    Click (PresetBrowserResultListHeader::kSelectButton2);
    // The log was emptied by the Take above, so this shows that a dismissed menu sends no event.
    EXPECT_TRUE (listener.events.empty());
    EXPECT_EQ (header->GetPrimaryColumn(), 0) << "a kind choice never moves the primary column";
    EXPECT_EQ (PresetBrowserResultListHeader::Column2Label (kOrderInstrument), "INSTRUMENT");
    EXPECT_EQ (PresetBrowserResultListHeader::Column1Label (kOrderName), "NAME");
}

TEST_F (HeaderFooterTest, PlaylistModeHidesTheSortButtonsAndNamesThePlaylist)
{
    auto* header = BuildHeader();
    ASSERT_NE (header, nullptr);
    // The title stays empty until SetPlaylistMode is called for the first time.
    EXPECT_EQ (header->GetTitle(), "");
    header->SetPlaylistMode (true, "Live");
    EXPECT_EQ (header->GetTitle(), "Playlist : Live");
    EXPECT_FALSE (Find<Button> (PresetBrowserResultListHeader::kSortButton1)->isVisible());
    EXPECT_FALSE (Find<Button> (PresetBrowserResultListHeader::kSortButton2)->isVisible());
    // With the mode off the name is ignored: "Live" is passed, yet the title becomes "Results".
    header->SetPlaylistMode (false, "Live");
    EXPECT_EQ (header->GetTitle(), "Results");
    EXPECT_TRUE (Find<Button> (PresetBrowserResultListHeader::kSortButton1)->isVisible());
}

TEST_F (HeaderFooterTest, AMissingButtonIsNamedAndStyleConstantsAreRequired)
{
    // Only the first sort button is given, so the build has to fail and name a button that isn't
    // there.
    EXPECT_FALSE (Build (R"(<presetbrowserresultlistheader title="PRL Header" x="0" y="0" w="380" h="40">
                              <button title="PRL Header Sort Button 1" x="0" y="0" w="20" h="20"/>
                            </presetbrowserresultlistheader>)"));
    EXPECT_NE (log.GetText().find ("PRL component is missing : PRL Header Sel Button 1"), std::string::npos)
        << log.GetText();
    for (const std::string constant : {"BROWSER_GLOB_COLOR_3", "BROWSER_FONT", "BROWSER_FONTSIZE_TITLE_2",
                                       "BROWSER_SCROLLBAR_WIDTH"})
    {
        // Without clearing, a message from an earlier round would still be in the log that is
        // searched below.
        log.Clear();
        // The panel markup is the one that builds in the other tests; only the named constant
        // makes this build fail.
        EXPECT_FALSE (Build (ListPanel(), StyleConstants (constant)));
        EXPECT_NE (log.GetText().find ("constant is missing : " + constant), std::string::npos) << constant;
    }
}

TEST_F (HeaderFooterTest, TheFooterCountsTheSelection)
{
    ASSERT_TRUE (Build (ListPanel())) << log.GetText();
    auto* footer = Find<PresetBrowserResultListFooter> ("PRL Footer");
    ASSERT_NE (footer, nullptr);
    // The selected count comes first, then the total.
    footer->SetNumSelected (2, 40);
    EXPECT_EQ (footer->GetText(), "2 of 40 Selected");
}

TEST_F (HeaderFooterTest, HeaderAndFooterLookLikeTheirReferences)
{
    auto* header = BuildHeader();
    ASSERT_NE (header, nullptr);
    // Column kind, title and both arrows are set explicitly, so the picture doesn't rest on the
    // state the panel starts in.
    header->InitCol2Type (kOrderSoundDesigner);
    header->SetPlaylistMode (false, {});
    Find<Button> (PresetBrowserResultListHeader::kSortButton1)->SetIconText (FA::kChevronThinUp);
    Find<Button> (PresetBrowserResultListHeader::kSortButton2)->SetIconText (FA::kChevronThinUp);
    ExpectLooksLike (*header, "header");
    auto* footer = Find<PresetBrowserResultListFooter> ("PRL Footer");
    footer->SetNumSelected (2, 40);
    ExpectLooksLike (*footer, "footer");
}

TEST_F (HeaderFooterTest, NeitherPaintsBeforeItsWiring)
{
    PresetBrowserResultListHeader::SStyle headerStyle;
    // An opaque background makes any painting visible as alpha above zero in the check below.
    headerStyle.backgroundColour = juce::Colours::red;
    PresetBrowserResultListFooter::SStyle footerStyle;
    footerStyle.backgroundColour = juce::Colours::red;
    PresetBrowserResultListHeader header ("PRL Header", headerStyle, kInstrumentToneField);
    PresetBrowserResultListFooter footer ("PRL Footer", footerStyle);
    // The casts give both elements one common pointer type, which the braced list needs for its
    // type to be deduced.
    for (DeclarativeUI::SmartComponent* element : {static_cast<DeclarativeUI::SmartComponent*> (&header),
                                                   static_cast<DeclarativeUI::SmartComponent*> (&footer)})
    {
        element->setSize (50, 20);
        // The last argument clears the image, so each pixel starts with alpha 0.
        juce::Image image (juce::Image::ARGB, 50, 20, true);
        {
            // The inner scope ends the Graphics object before the pixel is read, so its drawing is
            // finished by then.
            juce::Graphics g (image);
            element->cpaint (g);
        }
        // Samples the centre of the 50 by 20 area, which a filled background would cover.
        EXPECT_EQ (image.getPixelAt (25, 10).getAlpha(), 0);
    }
}

} // namespace BrowserListTests
} // namespace JuceQuorvelLib
} // namespace Quorvel
