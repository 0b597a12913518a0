// A hardware controller's walk through the browser's filters: the places it
// visits, the jumps between filters, toggling, and the text of its display.

#include "FilledCatalogueFixture.h"

#include <gtest/gtest.h>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace
{
using namespace CatalogueTestSupport;

/** The filled catalogue with every filter showing its entries, and a view with a
    clear-filter button. Acid has no preset: the encoder never stops there. */
class CatalogueHardwareNavigation : public FilledCatalogue
{
protected:
    // Walks the browser's filters as a hardware encoder would and checks the display text, the
    // highlight and the queries that follow. The base fixture is set up first because the view and
    // the entries need its controller and widgets; the closing query then fills the matching names
    // that decide where the encoder can stop. HighlightFilter moves through single entries,
    // ActiveFilterCategory jumps between filters, and GetAndToggleHighlightedFilter acts on the
    // place they reached. The controller keeps that place between calls, so the steps within a
    // test depend on each other.
    void SetUp() override
    {
        FilledCatalogue::SetUp();
        view = std::make_unique<FakeBrowserView> (*controller);
        controller->SetPresetBrowserView (view.get());
        auto show = [] (FakeFilterWidget& widget, const char* name, std::vector<std::string> entries)
        {
            widget.displayName = name;
            widget.entries = std::move (entries);
        };
        show (widgets->types, "Types", {"Bass", "Keys", "Lead", "Pad"});
        show (widgets->factoryPacks, "Factory", {"Core", "Vintage"});
        show (widgets->userPacks, "User", {"Mine", "Rock'n"});
        show (widgets->characteristics, "Characteristics", {"Acid", "Bright", "Dark", "Hard", "Soft"});
        show (widgets->instruments, "Instruments", {GetInstrumentName (kInstrumentPellane), GetInstrumentName (kInstrumentToneField), "MULTI"});
        queryByName();
    }

    // Reverse order of SetUp: the controller lets go of the view before the view is destroyed, and
    // the base fixture goes last.
    void TearDown() override
    {
        controller->SetPresetBrowserView (nullptr);
        view.reset();
        FilledCatalogue::TearDown();
    }

    // Moves the highlight by delta places and returns the display text of the place reached.
    std::string step (int delta) { return controller->HighlightFilter (delta).toHwMsg(); }

    std::unique_ptr<FakeBrowserView> view;
};

// The text is the filter's name, a colon and a line break, then a star for a selected entry or a
// space for an unselected one, then the entry. An empty info still gives the colon, the break and
// the space.
TEST (CatalogueFilterInfo, DisplayText)
{
    EXPECT_EQ ((FilterInfo{"Brass", "Types", true}.toHwMsg()), "Types:\n*Brass");
    EXPECT_EQ ((FilterInfo{"Brass", "Types", false}.toHwMsg()), "Types:\n Brass");
    EXPECT_EQ ((FilterInfo{"All", "Clear", false}.toHwMsg()), "Clear:\n All");
    EXPECT_EQ (FilterInfo{}.toHwMsg(), ":\n ");
}

TEST_F (CatalogueHardwareNavigation, StepsVisitMatchingEntriesOnlyAndStopAtBothEnds)
{
    // The walk starts on the clear-filter place, which is also its lower end, so a step back stays
    // there.
    EXPECT_EQ (step (-1), "Clear:\n All");
    EXPECT_TRUE (view->clearButtonHovered);

    // Fourteen places. Acid and MULTI are shown as entries but missing here, because no preset
    // matches them. The loop below takes sixteen steps, so the last two have nowhere to go.
    const std::vector<std::string> expected = {
        "Types:\n Bass", "Types:\n Keys", "Types:\n Lead", "Types:\n Pad", "Factory:\n Core", "Factory:\n Vintage",
        "User:\n Mine", "User:\n Rock'n", "Characteristics:\n Bright", "Characteristics:\n Dark",
        "Characteristics:\n Hard", "Characteristics:\n Soft", "Instruments:\n " + GetInstrumentName (kInstrumentPellane),
        "Instruments:\n " + GetInstrumentName (kInstrumentToneField)};
    std::vector<std::string> visited;
    for (std::size_t i = 0; i < expected.size() + 2; ++i)
        visited.push_back (step (+1));
    EXPECT_FALSE (view->clearButtonHovered);

    // The last place is kept: no wrap-around.
    auto clamped = expected;
    clamped.push_back (expected.back());
    clamped.push_back (expected.back());
    EXPECT_EQ (visited, clamped);

    // One highlight at a time, in the instruments widget.
    EXPECT_EQ (widgets->instruments.highlighted, 1);
    for (auto* widget : {&widgets->types, &widgets->factoryPacks, &widgets->userPacks, &widgets->characteristics})
        EXPECT_EQ (widget->highlighted, -1);

    EXPECT_EQ (step (-100), "Clear:\n All");
    EXPECT_EQ (widgets->instruments.highlighted, -1);
    // From the clear place, three steps pass Bass and Keys and reach Lead. Lead is entry 2, and
    // with rows 20 high the view is asked to scroll to y = 2 * 20 = 40.
    EXPECT_EQ (step (+3), "Types:\n Lead");
    ASSERT_FALSE (view->scrolls.empty());
    EXPECT_EQ (view->scrolls.back().widget, &widgets->types);
    EXPECT_EQ (view->scrolls.back().y, 40);
    EXPECT_EQ (view->scrolls.back().height, 20);
}

TEST_F (CatalogueHardwareNavigation, HiddenPanelsAndHiddenVariationsAreNotVisited)
{
    widgets->characteristics.parentVisible = false;
    widgets->instruments.parentVisible = false;
    // A step of 100 is cut off at the last place. With both later panels hidden, that is the last
    // user pack.
    EXPECT_EQ (step (+100), "User:\n Rock'n");

    FakeFilterWidget variations (controller->getDatabase(), {"Variations", "pi.instrument_variation_key_id", "", "", true});
    variations.displayName = "Variations";
    variations.entries = {"Warm"};
    controller->setVariationsComponent (&variations, kInstrumentPellane);
    // Set by hand, as no query runs after the widget is registered; without a matching name the
    // encoder would not stop at Warm.
    variations.matching = {"Warm"};
    variations.visible = false;
    EXPECT_EQ (step (+100), "User:\n Rock'n");
    variations.visible = true;
    EXPECT_EQ (step (+100), "Variations:\n Warm");
    // The variations widget is local to this test, so the controller must forget it before it is
    // destroyed.
    controller->ClearUglyUIData();
}

TEST_F (CatalogueHardwareNavigation, ToggleSelectsTheHighlightedEntryAndRunsTheQueryAgain)
{
    // Playlist mode is switched on first so that the toggle below can be seen to end it.
    controller->SetPlaylistMode (true);
    const int requeries = view->requeries;
    step (+3);

    // With false the call only describes the highlighted entry: nothing is selected and no query
    // runs.
    const auto described = controller->GetAndToggleHighlightedFilter (false);
    EXPECT_EQ (described.toHwMsg(), "Types:\n Lead");
    EXPECT_TRUE (widgets->types.selected.empty());
    EXPECT_EQ (view->requeries, requeries);

    EXPECT_EQ (controller->GetAndToggleHighlightedFilter (true).toHwMsg(), "Types:\n*Lead");
    EXPECT_EQ (widgets->types.selected, std::set<std::string>{"Lead"});
    EXPECT_FALSE (controller->IsPlaylistMode());
    EXPECT_EQ (view->requeries, requeries + 1);
    EXPECT_EQ (resultNames (*controller), (std::vector<std::string>{"abC", "Alpha", "Delta"}));

    // A second toggle takes the selection back, and the star disappears from the text.
    EXPECT_EQ (controller->GetAndToggleHighlightedFilter (true).toHwMsg(), "Types:\n Lead");
    EXPECT_TRUE (widgets->types.selected.empty());

    // The clear-filter place clicks its button.
    step (-100);
    EXPECT_EQ (controller->GetAndToggleHighlightedFilter (true).toHwMsg(), "Clear:\n*All");
    EXPECT_EQ (view->clearButtonClicks, 1);
}

TEST_F (CatalogueHardwareNavigation, JumpsGoFromFilterToFilterAndBackToClear)
{
    FakeFilterWidget variations (controller->getDatabase(), {"Variations", "pi.instrument_variation_key_id", "", "", true});
    variations.displayName = "Variations";
    variations.entries = {"Warm"};
    controller->setVariationsComponent (&variations, kInstrumentPellane);
    variations.matching = {"Warm"};
    variations.visible = true;

    std::vector<std::string> jumps;
    // Seven calls: the first only shows the current place, four go through the filters, and the
    // last two show the wrap back to Clear and on to Types. User packs and variations are passed
    // over, although both have matching entries.
    for (int i = 0; i < 7; ++i)
        jumps.push_back (controller->ActiveFilterCategory().toHwMsg());
    const std::vector<std::string> expected = {"Clear:\n All", "Types:\n Bass", "Factory:\n Core",
                                               "Characteristics:\n Bright",
                                               "Instruments:\n " + GetInstrumentName (kInstrumentPellane),
                                               "Clear:\n All", "Types:\n Bass"};
    EXPECT_EQ (jumps, expected);

    // Back among the presets: the selected preset's row is highlighted again;
    // the next jump first shows where the encoder was.
    controller->setSelectedPresetInModel (2);
    // Rows count from 0 and are sorted by name, so row 2 after abC and Alpha is Beta.
    EXPECT_EQ (controller->ActiveFilterPreset(), "Beta");
    EXPECT_EQ (controller->ActiveFilterCategory().toHwMsg(), "Types:\n Bass");
    controller->ClearUglyUIData();
}

TEST_F (CatalogueHardwareNavigation, TheMultiEntryIsSelectedOnlyWhenItHasPresets)
{
    const int requeries = view->requeries;
    // No preset matches MULTI yet, so the request is refused and nothing is selected, but the
    // query still runs.
    EXPECT_FALSE (controller->SelectMultiFilter (true));
    EXPECT_TRUE (widgets->instruments.selected.empty());
    EXPECT_EQ (view->requeries, requeries + 1);

    // Adds the match by hand, since the catalogue has no preset that would make the query supply
    // it.
    widgets->instruments.matching.push_back ("MULTI");
    EXPECT_TRUE (controller->SelectMultiFilter (true));
    EXPECT_EQ (widgets->instruments.selected, std::set<std::string>{"MULTI"});

    // The result tells whether MULTI is now selected, so taking it off returns false as well. Each
    // of the three calls ran one query, hence the total of three.
    EXPECT_FALSE (controller->SelectMultiFilter (false));
    EXPECT_TRUE (widgets->instruments.selected.empty());
    EXPECT_EQ (view->requeries, requeries + 3);
}

} // namespace
} // namespace JuceQuorvelLib
} // namespace Quorvel
