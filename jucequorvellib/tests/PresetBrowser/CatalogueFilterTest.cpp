// The browser query on a filled catalogue: selections, facets, search, sort,
// re-running and clearing.

#include "FilledCatalogueFixture.h"

#include <gtest/gtest.h>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace
{
using namespace CatalogueTestSupport;
using Names = std::vector<std::string>;

// Runs the browser controller's preset query on a catalogue of seven known presets and compares
// rows, facets and widget state with literal expectations. A test sets selections on the fake
// widgets, starts a query through queryByName, filterPresetList or FilterSelected, and then reads
// the model's result list and the widgets' matching names. The query refills those matching names,
// so they are read only after it. Names are compared as ordered lists, so sorting and case
// handling are checked along with the filtering. Controller, widgets and preset paths come from
// the fixture; views and variation widgets are locals of the test that needs them.
class CatalogueFilter : public FilledCatalogue
{
};

// The whole case table runs twice, first with namesOffRows off and then on. Both passes must give
// the same presets and the same facets.
TEST_F (CatalogueFilter, SelectionsGiveTheirPresetsAndEveryFacetItsMatchingNames)
{
    // Each facet by a statement of its own, and, where the facet's presets are
    // the listed ones, by the names read off the listed rows.
    for (const bool offRows : {false, true})
    {
        for (const auto& c : FilledCatalogueFacetCases())
        {
            SCOPED_TRACE (std::string (c.what) + (offRows ? ", names off the rows" : ""));
            // The characteristics widget is left out of this loop, so its setting is the same in
            // both passes.
            for (auto* widget : {&widgets->types, &widgets->factoryPacks, &widgets->userPacks, &widgets->instruments})
                widget->namesOffRows = offRows;
            // One controller serves all cases, so each selection is set anew, empty ones included.
            // Otherwise the previous case's choice would still narrow this query.
            widgets->characteristics.SetSelected (c.characteristics);
            widgets->types.SetSelected (c.types);
            widgets->factoryPacks.SetSelected (c.factoryPacks);
            widgets->userPacks.SetSelected (c.userPacks);
            widgets->instruments.SetSelected (c.instruments);

            queryByName (c.search);

            EXPECT_EQ (resultNames (*controller), c.presets);
            EXPECT_EQ (widgets->characteristics.matching, c.characteristicsFacet);
            EXPECT_EQ (widgets->types.matching, c.typesFacet);
            EXPECT_EQ (widgets->factoryPacks.matching, c.factoryFacet);
            EXPECT_EQ (widgets->userPacks.matching, c.userFacet);
            EXPECT_EQ (widgets->instruments.matching, c.instrumentsFacet);
        }
    }
}

TEST_F (CatalogueFilter, NamesWhoseKeysAreTooFarApartForAnIndexStillMatch)
{
    // A key far beyond the others (a catalogue edited by hand, say) must not
    // make the names read off the rows lose a pack.
    const auto& database = controller->getDatabase();
    // 2 to the power 40, or 1099511627776: the pack keys now span a range far too wide for a table
    // indexed by key.
    const std::int64_t farKey = std::int64_t (1) << 40;
    // The presets must be moved first, because the subquery finds them through the pack's present
    // key. Were Packs updated first, the subquery would already return the far key, no preset
    // would match it, and Gamma would be left with a key that no pack has.
    ASSERT_EQ (database.execute ("UPDATE Preset_Id SET pack = ? WHERE pack = (SELECT key_id FROM Packs WHERE name = 'Vintage')",
                                 {SqlValue (farKey)}),
               0);
    ASSERT_EQ (database.execute ("UPDATE Packs SET key_id = ? WHERE name = 'Vintage'", {SqlValue (farKey)}), 0);
    widgets->factoryPacks.namesOffRows = true;
    widgets->types.SetSelected ({"Pad"});

    queryByName();

    // Both Pad presets are listed, but O'Neil is in the user pack Rock'n. That leaves Vintage, now
    // reached through the far key, as the only factory name.
    EXPECT_EQ (resultNames (*controller), (Names{"Gamma", "O'Neil"}));
    EXPECT_EQ (widgets->factoryPacks.matching, (Names{"Vintage"}));
}

TEST_F (CatalogueFilter, ResultRowsCarryThePresetsIdentity)
{
    // The apostrophe in the pack name has to reach the query as plain data. O'Neil is the pack's
    // only preset, so exactly one row is expected.
    widgets->userPacks.SetSelected ({"Rock'n"});
    queryByName();

    // ASSERT rather than EXPECT, since the row reference below needs a first element.
    ASSERT_EQ (controller->getModel().getValidResultSize(), 1u);
    const auto& row = controller->getModel().getResultList()[0];
    EXPECT_EQ (row.name, "O'Neil");
    EXPECT_EQ (row.pack, "Rock'n");
    EXPECT_EQ (row.type, "Pad");
    EXPECT_EQ (row.soundDesigner, "Ann");
    EXPECT_EQ (row.instrument, kInstrumentToneField);
    EXPECT_FALSE (row.factory);
    // The row is expected to hold the canonical path, with symbolic links resolved, so the
    // fixture's path is resolved the same way before comparing.
    EXPECT_EQ (row.getPresetPath(), std::filesystem::canonical (paths["O'Neil"]).string());
    EXPECT_EQ (std::to_string (row.getDBId()), keyOf ("O'Neil"));
}

TEST_F (CatalogueFilter, HiddenPresetsAndFavouritesOnly)
{
    controller->SetColumnForAllPresets ({keyOf ("Gamma")}, "hide_in_browser", "1");
    controller->SetColumnForAllPresets ({keyOf ("Beta"), keyOf ("abC")}, "favorite", "1");

    queryByName();
    // Gamma is gone and the other six remain. abC comes before Alpha because the name order
    // ignores case; by byte value the capital A would come first.
    EXPECT_EQ (resultNames (*controller), (Names{"abC", "Alpha", "Beta", "Delta", "O'Neil", "Xabc"}));
    // The hidden preset was the pack's only one.
    EXPECT_EQ (widgets->factoryPacks.matching, (Names{"Core"}));

    // The second argument keeps favourites only, and the facets follow it: with Beta (Bass) and
    // abC (Lead) left, Keys and Pad drop out of the types.
    controller->filterPresetList ("", true, kOrderName, false, kOrderNone, false);
    EXPECT_EQ (resultNames (*controller), (Names{"abC", "Beta"}));
    EXPECT_EQ (widgets->types.matching, (Names{"Bass", "Lead"}));
}

TEST_F (CatalogueFilter, SortKeys)
{
    // After the favourites flag come two pairs of sort key and descending flag. Types fall from
    // Pad through Lead and Keys to Bass, while names rise within a type: abC, Alpha and Delta are
    // the three Leads.
    controller->filterPresetList ("", false, kOrderType, true, kOrderName, false);
    EXPECT_EQ (resultNames (*controller), (Names{"Gamma", "O'Neil", "abC", "Alpha", "Delta", "Xabc", "Beta"}));

    // The directions are now reversed: packs rise from Core to Vintage while names fall within a
    // pack. The step up from Alpha to Delta is where Core ends and Mine begins.
    controller->filterPresetList ("", false, kOrderPack, false, kOrderName, true);
    EXPECT_EQ (resultNames (*controller), (Names{"Xabc", "Beta", "Alpha", "Delta", "abC", "O'Neil", "Gamma"}));

    // Featured first whatever the direction; the others by name in that direction.
    controller->SetColumnForAllPresets ({keyOf ("Delta")}, "featured_idx", "1");
    controller->SetColumnForAllPresets ({keyOf ("Beta")}, "featured_idx", "2");
    // Even with descending set, index 1 stays ahead of index 2. The flag reverses only the five
    // presets that are not featured, from Xabc down to abC.
    controller->filterPresetList ("", false, kOrderFeatured, true, kOrderNone, false);
    EXPECT_EQ (resultNames (*controller), (Names{"Delta", "Beta", "Xabc", "O'Neil", "Gamma", "Alpha", "abC"}));
    EXPECT_TRUE (controller->getModel().getResultList()[0].IsFeatured());
    EXPECT_FALSE (controller->getModel().getResultList()[2].IsFeatured());
}

TEST_F (CatalogueFilter, FilterSelectedWithoutAViewRepeatsTheLastSearchAndSort)
{
    // Leaves its search text and sort keys in the controller's last query, which FilterSelected
    // falls back on when no view is registered.
    controller->filterPresetList ("a", false, kOrderType, true, kOrderName, false);
    widgets->instruments.SetSelected ({GetInstrumentName (kInstrumentToneField)});

    controller->FilterSelected();

    const auto& last = controller->getLastQuery();
    EXPECT_EQ (last.searchText, "a");
    EXPECT_EQ (last.order, kOrderType);
    EXPECT_TRUE (last.orderDescending);
    EXPECT_EQ (last.secondOrder, kOrderName);
    EXPECT_EQ (last.playlistIdx, -1);
    // The search drops only O'Neil, which has no letter a. The instrument selection then removes
    // abC and Xabc, and the other four keep the type order Pad, Lead, Lead, Bass.
    EXPECT_EQ (resultNames (*controller), (Names{"Gamma", "Alpha", "Delta", "Beta"}));
}

TEST_F (CatalogueFilter, FilterSelectedLeavesAPlaylistForTheFilterQuery)
{
    controller->AddPlaylist ("Live", 0);
    // Beta is a Bass, so it must disappear once the Lead selection replaces the playlist as the
    // source of the list.
    controller->AddPresetToPlaylist (paths["Beta"], 0, 0);
    controller->filterPlaylist (0);
    ASSERT_EQ (resultNames (*controller).front(), "Beta");

    widgets->types.SetSelected ({"Lead"});
    controller->FilterSelected();

    EXPECT_FALSE (controller->IsPlaylistMode());
    EXPECT_EQ (resultNames (*controller), (Names{"abC", "Alpha", "Delta"}));
}

TEST_F (CatalogueFilter, ViewRequeriesWithItsOwnSearchAndSort)
{
    FakeBrowserView view (*controller);
    // With a view registered, FilterSelected asks the view to query again, so search text and sort
    // come from the view and not from the last query.
    controller->SetPresetBrowserView (&view);
    view.searchText = "e";
    view.order = kOrderName;
    view.descending = true;
    widgets->types.SetSelected ({"Pad", "Lead"});

    controller->FilterSelected();

    EXPECT_EQ (view.requeries, 1);
    // Two types in one filter widen the list to five presets. The search for e then keeps O'Neil
    // and Delta, in falling name order.
    EXPECT_EQ (resultNames (*controller), (Names{"O'Neil", "Delta"}));
    // The view is a local object and the controller outlives it, so the pointer has to be
    // withdrawn before the test returns.
    controller->SetPresetBrowserView (nullptr);
}

TEST_F (CatalogueFilter, ClearingKeepsTheSortAndReselectsThePreset)
{
    FakeBrowserView view (*controller);
    controller->SetPresetBrowserView (&view);
    view.searchText = "a";
    view.order = kOrderType;
    view.descending = true;
    view.secondOrder = kOrderName;
    widgets->types.SetSelected ({"Lead"});
    widgets->characteristics.SetSelected ({"Dark"});
    widgets->playlists.SetSelected ({"Live"});
    controller->FilterSelected();
    // Beta is a Bass and therefore not in the list filtered by Lead. It is set as the selected
    // preset so that clearing has something to select again once all seven presets are back.
    controller->getModel().mSelectedPresetPath = paths["Beta"];
    controller->getModel().mSelectedPreset.name = "Beta";

    controller->ClearFilterPresetListKeepSort();

    EXPECT_EQ (view.searchText, "");
    // Widgets that had no selection are cleared as well, and so is the playlists widget; the count
    // of one shows that no widget is cleared twice.
    for (const auto* widget : {&widgets->factoryPacks, &widgets->userPacks, &widgets->types, &widgets->characteristics,
                               &widgets->playlists, &widgets->instruments})
    {
        EXPECT_TRUE (widget->selected.empty());
        EXPECT_EQ (widget->clears, 1);
    }
    EXPECT_EQ (resultNames (*controller), (Names{"Gamma", "O'Neil", "abC", "Alpha", "Delta", "Xabc", "Beta"}));
    EXPECT_EQ (controller->getLastQuery().searchText, "");
    EXPECT_EQ (view.redraws, 1);
    EXPECT_EQ (view.selections, 1);
    EXPECT_EQ (view.selectedName, "Beta");
    EXPECT_EQ (view.selectedPath, paths["Beta"]);
    controller->SetPresetBrowserView (nullptr);
}

TEST_F (CatalogueFilter, ClearWithArgumentsAndClearAllFilters)
{
    widgets->types.SetSelected ({"Lead"});
    // The selections are dropped before the query runs: with Lead still active, Beta would be
    // missing from the matches for "ta".
    controller->clearFilterPresetList ("ta", false, kOrderName, false, kOrderNone, false);
    EXPECT_TRUE (widgets->types.selected.empty());
    EXPECT_EQ (resultNames (*controller), (Names{"Beta", "Delta"}));

    // Clearing the visitable filters does not run the query again.
    widgets->types.SetSelected ({"Lead"});
    widgets->characteristics.SetSelected ({"Dark"});
    // A widget whose panel is hidden is not visitable, so ClearAllFilters passes over it and Dark
    // stays selected.
    widgets->characteristics.parentVisible = false;
    controller->ClearAllFilters();
    EXPECT_TRUE (widgets->types.selected.empty());
    EXPECT_EQ (widgets->characteristics.selected, (std::set<std::string>{"Dark"}));
    EXPECT_EQ (resultNames (*controller), (Names{"Beta", "Delta"}));
}

TEST_F (CatalogueFilter, VisitableFiltersInTheirOrder)
{
    FakeFilterWidget variations (controller->getDatabase(),
                                 {"Variations", "instrument_variation_key_id", "instrument_id", "3", false});
    controller->setVariationsComponent (&variations, kInstrumentPellane);

    using Widgets = std::vector<ISmartFilledComponent*>;
    // The pointers are compared in sequence, since the hardware encoder walks the filters in this
    // order. The playlists widget is not among them.
    EXPECT_EQ (controller->GetAllVisitableFilters(),
               (Widgets{&widgets->types, &widgets->factoryPacks, &widgets->userPacks, &widgets->characteristics,
                        &widgets->instruments, &variations}));

    // A filter drops out in either of two ways: the panel around it is hidden, or the widget
    // itself is.
    widgets->instruments.parentVisible = false;
    variations.visible = false;
    EXPECT_EQ (controller->GetAllVisitableFilters(),
               (Widgets{&widgets->types, &widgets->factoryPacks, &widgets->userPacks, &widgets->characteristics}));

    controller->ClearUglyUIData();
    EXPECT_TRUE (controller->GetAllVisitableFilters().empty());
    EXPECT_EQ (controller->getTypesComponent(), nullptr);
}

TEST_F (CatalogueFilter, VariationWidgetsFollowTheInstrumentSelectionOnTheProduct)
{
    ASSERT_EQ (controller->GetInstrumentId(), kInstrumentToneField);
    FakeFilterWidget variations (controller->getDatabase(),
                                 {"Variations", "instrument_variation_key_id", "instrument_id", "3", false});
    controller->setVariationsComponent (&variations, kInstrumentPellane);
    // A selection and a highlight left from earlier use; the query has to remove both when it
    // hides the widget.
    variations.SetSelected ({"Undefined"});
    variations.highlighted = 2;

    queryByName();
    EXPECT_FALSE (variations.visible);
    EXPECT_TRUE (variations.selected.empty());
    EXPECT_EQ (variations.highlighted, -1);
    // Row 2 had the highlight, so it alone is restyled when the highlight is reset to -1.
    EXPECT_EQ (variations.restyled, (std::vector<int>{2}));
    EXPECT_EQ (variations.matchingUpdates, 1);

    widgets->instruments.SetSelected ({GetInstrumentName (kInstrumentPellane)});
    queryByName();
    EXPECT_TRUE (variations.visible);
    EXPECT_EQ (resultNames (*controller), (Names{"abC", "Xabc"}));
}

TEST_F (CatalogueFilter, RegistrationRefusesMissingWidgets)
{
    FakeFilterWidget widget (controller->getDatabase(), {"Types", "pi.type", "", "", true});
    struct Case
    {
        std::function<void()> call;
        std::string message;
    };
    // The texts are compared whole, so a change of wording in the controller needs the same change
    // here.
    const Case cases[] = {
        {[&]
         { controller->setPacksComponents (&widget, nullptr); },
         "Failed to load mandatory banks filters"},
        {[&]
         { controller->setTypesComponent (nullptr); },
         "Failed to load mandatory types filters"},
        {[&]
         { controller->setCharacteristicsComponent (nullptr); },
         "Failed to load mandatory characteristcs filter"},
        {[&]
         { controller->setPlaylistsComponent (nullptr); },
         "Failed to load mandatory playlists filter"},
        {[&]
         { controller->setInstrumentsComponent (nullptr); },
         "Failed to load mandatory instrument filter"},
        {[&]
         { controller->setVariationsComponent (nullptr, kInstrumentKelvo6); },
         "Failed to load mandatory variations filter for instrument " + GetInstrumentName (kInstrumentKelvo6)
             + ". You should probably increment VARIATIONS_NB on JQL/data/resources/gui_xml/gui-preset-browser.xml"},
    };
    for (const auto& c : cases)
    {
        // A try block instead of EXPECT_THROW, because the message is checked too. An exception of
        // another type is not caught here and fails the test.
        try
        {
            c.call();
            ADD_FAILURE() << "no exception for " << c.message;
        }
        catch (const std::runtime_error& error)
        {
            EXPECT_EQ (std::string (error.what()), c.message);
        }
    }
    // The first case passed a usable factory widget together with a null user widget. The refusal
    // must come before either is stored, so the fixture's widget is still registered.
    EXPECT_EQ (controller->getFactoryPacksComponent(), &widgets->factoryPacks);
    // The widget is present this time; the id alone, one past the last instrument, causes the
    // exception.
    EXPECT_THROW (controller->setVariationsComponent (&widget, kInstrumentIdCount), std::out_of_range);
}

} // namespace
} // namespace JuceQuorvelLib
} // namespace Quorvel
