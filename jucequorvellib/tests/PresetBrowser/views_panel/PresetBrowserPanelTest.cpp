// The browser panel built from a UI description over a catalogue of forty
// presets: its wiring and the errors of a description without a mandatory
// child, search, type filter, sorting and the sort preferences, selection and
// its announcement, the selection kept across a re-filter, the re-entrancy
// guard, the standalone browser, playlists edited through the result list and
// the playlist file, and how the assembled browser looks.

#include "BrowserPanelFixture.h"

#include "../../widgets/WidgetTestSupport.h"
#include "../PlaylistsWidgetSupport.h"
#include "UiSupport/MessageLoop.h"
#include "dialogs/OkCancelDialog.h"
#include "widgets/PresetBrowser/PresetBrowserResultListHeader.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace BrowserPanelTests
{
namespace
{
using Playlists = std::vector<std::pair<int, std::string>>;

class BrowserPanel : public BrowserPanelFixture
{
protected:
    Playlists playlistsOfCatalogue() const { return CatalogueTestSupport::playlistsOf (*controller); }

    /** The occupied slots of playlist idx as "slot=preset name". */
    Names occupied (int idx) const { return CatalogueTestSupport::occupiedSlots (*controller, paths, idx); }

    /** Drags rows out of the result list as the user does, and drops them onto playlist entry position. */
    void dragRowsOntoPlaylist (const Names& names, int position)
    {
        std::vector<int> rows;
        for (const auto& name : names)
            rows.push_back (rowOf (name));
        auto& body = list();
        body.SetSelectedRows (rows, false);
        const juce::Point<float> press (60.0f, static_cast<float> (rows.front() * body.GetRowHeight() + 5));
        body.mouseDrag (MouseAt (body, press.translated (0.0f, 10.0f), 0, press));
        body.mouseUp (MouseAt (body, press.translated (0.0f, 10.0f), 0, press));
        const auto* target = playlists().GetEntry (position);
        playlists().itemDropped (
            {juce::var (juce::String (PresetBrowserResultList::kPresetDrag)), &body, {target->getX() + 5, target->getY() + 10}});
    }

    void selectPlaylist (int position)
    {
        WidgetTests::click (*playlists().GetEntry (position));
    }

    /** Creates a playlist through the add entry, as the user types its name. */
    void createPlaylist (const std::string& name) { PlaylistsWidgetSupport::createThroughAddEntry (playlists(), name); }

    /** Types into the search bar: the rows of the search are there when it returns. */
    void search (const std::string& text) { Find<SmartSearchBar> ("searchbar")->SetTextBoxText (text); }

    /** The presets whose names hold text, sorted as the catalogue sorts them by name. */
    Names holding (const std::string& text) const
    {
        Names names;
        for (const auto& [name, path] : paths)
            if (juce::String (name).containsIgnoreCase (text))
                names.push_back (name);
        std::sort (names.begin(), names.end());
        return names;
    }

    bool listed (const std::string& name) const
    {
        const auto names = rowNames();
        return std::find (names.begin(), names.end(), name) != names.end();
    }

    /** The name of the only selected row, "(none)" for no selection. */
    std::string selectedName()
    {
        const auto rows = list().GetSelectedRows();
        if (rows.empty())
            return "(none)";
        return rows.size() == 1 ? list().GetRows()[static_cast<std::size_t> (rows.front())].name : std::string ("(many)");
    }

    /** A DragAndDropContainer around the root, so that rows can be dragged out of the list. */
    struct DragHost : public juce::Component
        , public juce::DragAndDropContainer
    {
    };
    DragHost host;

    void SetUp() override
    {
        BrowserPanelFixture::SetUp();
        host.setSize (800, 400);
        host.addAndMakeVisible (root);
    }

    void TearDown() override
    {
        BrowserPanelFixture::TearDown();
        host.removeChildComponent (&root);
    }
};

//==============================================================================
TEST_F (BrowserPanel, RegistersItsChildrenAndShowsEveryPreset)
{
    ASSERT_TRUE (Build()) << mSink.GetText();
    auto& browser = panel();
    EXPECT_TRUE (controller->IsPresetBrowserGUIInitialized());
    EXPECT_EQ (controller->GetPresetBrowserView(), &browser);
    EXPECT_EQ (controller->getTypesComponent(), &grid ("Types Filter"));
    EXPECT_EQ (controller->getPlaylistsComponent(), &playlists());
    EXPECT_EQ (browser.GetResultList(), &list());
    EXPECT_FALSE (browser.ShouldSaveBounds());
    EXPECT_EQ (list().GetRows().size(), 40u);
    EXPECT_EQ (footer(), "0 of 40 Selected");
    // The description's colour and coefficient reach the catalogue's shared values.
    EXPECT_EQ (PresetBrowserController::sHighlightColor, 0xff4080c0u);
    EXPECT_FLOAT_EQ (PresetBrowserController::sDarkerColorCoef, 0.25f);
    // Two instruments: not standalone, the instruments filter shows.
    EXPECT_FALSE (browser.isStandalone());
    EXPECT_TRUE (Find<SmartComponent> ("Instruments Box")->isVisible());
    EXPECT_EQ (entry (grid ("Types Filter"), "Lead").GetText(), "Lead");

    // A second browser while the first is registered stays inert: it finds no children.
    PresetBrowser second ("Second", manager, kInstrumentToneField);
    second.UpdateAfterChildrenLoading();
    EXPECT_EQ (second.GetResultList(), nullptr);
    EXPECT_EQ (controller->GetPresetBrowserView(), &browser);
}

TEST_F (BrowserPanel, TheDestroyedBrowserLeavesTheCatalogueForTheNextOne)
{
    ASSERT_TRUE (Build()) << mSink.GetText();
    destroyUi();
    // Its timers must not reach a view that is gone, and a new browser registers.
    EXPECT_FALSE (controller->IsPresetBrowserGUIInitialized());
    EXPECT_EQ (controller->GetPresetBrowserView(), nullptr);
    EXPECT_EQ (controller->getTypesComponent(), nullptr);
    ASSERT_TRUE (Build()) << mSink.GetText();
    EXPECT_EQ (controller->GetPresetBrowserView(), &panel());
    EXPECT_EQ (list().GetRows().size(), 40u);
}

TEST_F (BrowserPanel, AMissingMandatoryChildNamesWhatIsMissing)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Factory Packs Filter", "Failed to load mandatory banks filters"},
        {"User Packs Filter", "Failed to load mandatory banks filters"},
        {"Types Filter", "Failed to load mandatory types filters"},
        {"Characteristics Filter", "Failed to load mandatory characteristcs filter"},
        {"Variations Filter 3", "Failed to load mandatory variations filter for instrument "},
        {"Playlists Filter", "Failed to load mandatory playlists filter"},
        {"Instruments Filter", "Failed to load mandatory instrument filter"},
        {"clear_filter_button", "Failed to load mandatory component clear_filter_button to clear filters"},
        {"PRL Body", "Failed to load mandatory component PRL Body"},
        {"PRL Header", "Failed to load mandatory component PRL Header"},
        {"PRL Footer", "Failed to load mandatory component PRL Footer"},
        {"searchbar", "Failed to load mandatory component searchbar"},
        {"Filter Viewport", "Failed to load mandatory component filter viewport"},
    };
    for (const auto& [leftOut, message] : cases)
    {
        mSink.Clear();
        destroyUi();
        controller->SetPresetBrowserGUIInitialized (false);
        EXPECT_FALSE (Build (BrowserDescription (leftOut))) << leftOut;
        EXPECT_TRUE (mSink.Contains (message)) << leftOut << ": " << mSink.GetText();
    }
}

TEST_F (BrowserPanel, SearchTypeSortAndAClickLoadTheChosenPreset)
{
    ASSERT_TRUE (Build()) << mSink.GetText();
    listenToSelections();
    auto& browser = panel();

    // Column 1 shows names, column 2 packs: chosen in the header's menus.
    chooseColumnKind (1, kOrderName);
    chooseColumnKind (2, kOrderPack);
    EXPECT_EQ (browser.GetPrimaryOrder(), kOrderName);
    EXPECT_EQ (browser.GetSecondaryOrder(), kOrderPack);

    search ("er");
    // Only names that hold the text, sorted by name (the catalogue compares without case).
    Names expected;
    for (const auto& [name, path] : paths)
        if (juce::String (name).containsIgnoreCase ("er"))
            expected.push_back (name);
    std::sort (expected.begin(), expected.end());
    EXPECT_EQ (rowNames(), expected);

    WidgetTests::click (entry (grid ("Types Filter"), "Lead"));
    EXPECT_EQ (grid ("Types Filter").GetSelectedNames(), (Names{"Lead"}));
    const auto& results = controller->getModel().getResultList();
    ASSERT_FALSE (results.empty());
    for (const auto& result : results)
        EXPECT_EQ (result.type, "Lead") << result.name;

    // Sort by column 2: packs first, then names; then column 1 again: names first, packs second.
    WidgetTests::click (*Find<SmartComponent> ("PRL Header Sort Button 2"));
    EXPECT_EQ (browser.GetPrimaryOrder(), kOrderPack);
    EXPECT_EQ (browser.GetSecondaryOrder(), kOrderName);
    Names byPack;
    for (const auto& row : list().GetRows())
        byPack.push_back (row.secondText + "/" + row.name);
    EXPECT_TRUE (std::is_sorted (byPack.begin(), byPack.end()) || std::is_sorted (byPack.rbegin(), byPack.rend()));
    const bool packsDescending = browser.IsPrimaryDescending();

    WidgetTests::click (*Find<SmartComponent> ("PRL Header Sort Button 1"));
    EXPECT_EQ (browser.GetPrimaryOrder(), kOrderName);
    EXPECT_EQ (browser.GetSecondaryOrder(), kOrderPack);
    EXPECT_EQ (browser.IsSecondaryDescending(), packsDescending);
    const auto names = rowNames();
    EXPECT_TRUE (std::is_sorted (names.begin(), names.end()) || std::is_sorted (names.rbegin(), names.rend()));

    // A click on a row selects it in the catalogue and announces its file for slot 0.
    const int row = 0;
    const std::string name = names[0];
    clickRow (row);
    EXPECT_EQ (selections, (Names{paths[name] + " @0"}));
    EXPECT_EQ (browser.getSelectedPresetPath(), paths[name]);
    EXPECT_EQ (footer(), "1 of " + std::to_string (names.size()) + " Selected");

    // The preferences hold the column kinds, and a new browser starts from them.
    EXPECT_EQ (manager.prefs[PresetBrowser::sPref_PresetBrowserResultList_Column1Type], 1.0f);
    EXPECT_EQ (manager.prefs[PresetBrowser::sPref_PresetBrowserResultList_Column2Type], 6.0f);
    destroyUi();
    ASSERT_TRUE (Build()) << mSink.GetText();
    EXPECT_EQ (panel().GetPrimaryOrder(), kOrderName);
    EXPECT_EQ (panel().GetSecondaryOrder(), kOrderPack);
    EXPECT_EQ (Find<PresetBrowserResultListHeader> ("PRL Header")->GetCol1Type(), kOrderName);
    EXPECT_EQ (Find<PresetBrowserResultListHeader> ("PRL Header")->GetCol2Type(), kOrderPack);
}

TEST_F (BrowserPanel, ASearchRunsOnTheCallersThreadAndTheListIsCompleteWhenItReturns)
{
    ASSERT_TRUE (Build()) << mSink.GetText();
    chooseColumnKind (1, kOrderName);
    auto* bar = Find<SmartSearchBar> ("searchbar");

    // The keystroke returns with the search's rows listed, the catalogue's and the list's alike.
    bar->SetTextBoxText ("er");
    const auto found = rowNames();
    ASSERT_FALSE (found.empty());
    EXPECT_LT (found.size(), 40u);
    EXPECT_EQ (found, holding ("er"));
    const auto& results = controller->getModel().getResultList();
    ASSERT_EQ (results.size(), found.size());
    for (std::size_t i = 0; i < found.size(); ++i)
        EXPECT_EQ (results[i].name, found[i]) << i;
    EXPECT_EQ (footer(), "0 of " + std::to_string (found.size()) + " Selected");
    TestSupport::pumpFor (std::chrono::milliseconds (20));
    EXPECT_EQ (rowNames(), found) << "nothing of the search arrives later";

    // A click right after a keystroke filters the rows of the new text.
    bar->SetTextBoxText ("a");
    WidgetTests::click (entry (grid ("Types Filter"), "Lead"));
    const auto clicked = rowNames();
    ASSERT_FALSE (clicked.empty());
    for (const auto& result : controller->getModel().getResultList())
    {
        EXPECT_EQ (result.type, "Lead") << result.name;
        EXPECT_TRUE (juce::String (result.name).containsIgnoreCase ("a")) << result.name;
    }
    TestSupport::pumpFor (std::chrono::milliseconds (20));
    EXPECT_EQ (rowNames(), clicked);

    // The pause after the last key announces the search again, and the query
    // runs again with the text and the filters unchanged: a preset renamed
    // meanwhile shows renamed.
    const std::string renamed = clicked.front();
    ASSERT_EQ (controller->getDatabase().execute ("UPDATE Preset_Id SET name = 'Amaranth' WHERE name = ?", {SqlValue (renamed)}), 0);
    EXPECT_EQ (rowNames(), clicked) << "the rows are the last query's";
    bar->timerCallback();
    auto expected = clicked;
    expected.front() = "Amaranth";
    std::sort (expected.begin(), expected.end());
    EXPECT_EQ (rowNames(), expected);
}

TEST_F (BrowserPanel, AColumnKindIsStoredForItsColumnWhicheverIsPrimary)
{
    ASSERT_TRUE (Build()) << mSink.GetText();
    auto& browser = panel();
    // Primary featured (column 1), secondary type (column 2).
    browser.PresetBrowserRLSortChanged (kOrderType, false);
    EXPECT_EQ (browser.GetPrimaryOrder(), kOrderType);
    EXPECT_TRUE (browser.IsPrimaryDescending());
    chooseColumnKind (2, kOrderSoundDesigner);
    EXPECT_EQ (browser.GetPrimaryOrder(), kOrderSoundDesigner);
    chooseColumnKind (1, kOrderName);
    EXPECT_EQ (browser.GetSecondaryOrder(), kOrderName);
    EXPECT_EQ (manager.prefs[PresetBrowser::sPref_PresetBrowserResultList_Column1Type], 1.0f);
    EXPECT_EQ (manager.prefs[PresetBrowser::sPref_PresetBrowserResultList_Column2Type], 3.0f);
    // The second column shows the sound designers now.
    EXPECT_EQ (list().GetRows()[static_cast<std::size_t> (rowOf ("Basalt"))].secondText, "Bob");
    // Sorting within the primary's own column only flips its direction.
    browser.PresetBrowserRLSortChanged (kOrderSoundDesigner, true);
    EXPECT_EQ (browser.GetPrimaryOrder(), kOrderSoundDesigner);
    EXPECT_FALSE (browser.IsPrimaryDescending());
    EXPECT_EQ (browser.GetSecondaryOrder(), kOrderName);
}

TEST_F (BrowserPanel, ShiftClickSelectsARangeAndTheFooterCountsIt)
{
    ASSERT_TRUE (Build()) << mSink.GetText();
    listenToSelections();
    clickRow (3);
    clickRow (4, juce::ModifierKeys::shiftModifier);
    EXPECT_EQ (list().GetSelectedRows(), (std::vector<int>{3, 4}));
    EXPECT_EQ (footer(), "2 of 40 Selected");
    // A selection of two announces nothing to load.
    EXPECT_EQ (selections.size(), 1u);
}

TEST_F (BrowserPanel, ReFilteringKeepsTheSelectionByCatalogueKey)
{
    ASSERT_TRUE (Build()) << mSink.GetText();
    chooseColumnKind (1, kOrderName);
    list().SetSelectedRows ({rowOf ("Fern"), rowOf ("Amber")}, false);

    // Fern stays, at its new row; Amber leaves the results and the selection.
    search ("n");
    ASSERT_EQ (list().GetSelectedRows().size(), 1u);
    EXPECT_EQ (list().GetRows()[static_cast<std::size_t> (list().GetSelectedRows()[0])].name, "Fern");
    EXPECT_NE (rowOf ("Fern"), 0);
    EXPECT_EQ (footer(), "1 of " + std::to_string (list().GetRows().size()) + " Selected");
}

TEST_F (BrowserPanel, ARebuildStartedFromInsideARebuildDoesNothing)
{
    ASSERT_TRUE (Build()) << mSink.GetText();
    auto& browser = panel();
    int nested = 0;
    // The list announces its new rows from inside the rebuild: a rebuild asked for
    // there (a listener, the controller's FilterSelected) must return at once.
    WidgetTesting::Listen<void()> (list(), PresetBrowserResultList::sSignal_ListChanged,
                                   [&]
                                   {
                                       ++nested;
                                       // No rows can come for it here: typing only, no wait.
                                       Find<SmartSearchBar> ("searchbar")->SetTextBoxText ("Nothing matches this");
                                       controller->FilterSelected();
                                   });
    browser.filterResultList (true);
    EXPECT_EQ (nested, 1);
    EXPECT_EQ (list().GetRows().size(), 40u);
}

TEST_F (BrowserPanel, AStandaloneBrowserHidesTheInstrumentsFilter)
{
    manager.ResetDB();
    startCatalogue ({GetInstrumentName (kInstrumentToneField)});
    ASSERT_TRUE (Build()) << mSink.GetText();
    EXPECT_TRUE (panel().isStandalone());
    EXPECT_FALSE (Find<SmartComponent> ("Instruments Box")->isVisible());
    EXPECT_EQ (list().GetRows().size(), 30u);
}

TEST_F (BrowserPanel, StudioViewAndTheCurrentPresetChangeNothingWhenAlreadyThere)
{
    ASSERT_TRUE (Build()) << mSink.GetText();
    listenToSelections();
    auto& browser = panel();
    chooseColumnKind (1, kOrderName);

    browser.SwitchInstrumentInStudioView (kInstrumentPellane);
    EXPECT_EQ (list().GetRows().size(), 10u);
    EXPECT_EQ (list().GetSelectedRows(), (std::vector<int>{0}));
    ASSERT_EQ (selections.size(), 1u);
    EXPECT_EQ (mSink.GetLinesWith ("[STUDIO VIEW] Switching to instrument").size(), 1u);
    browser.SwitchInstrumentInStudioView (kInstrumentPellane);
    EXPECT_EQ (selections.size(), 1u);
    EXPECT_EQ (mSink.GetLinesWith ("[STUDIO VIEW] Switching to instrument").size(), 1u);

    // The current preset is followed in the list, once.
    const auto& second = controller->getModel().getResultList()[1];
    const PresetDataId id = second.getDataId();
    browser.PresetCurrentChanged (id);
    EXPECT_EQ (list().GetSelectedRows(), (std::vector<int>{1}));
    EXPECT_EQ (browser.getSelectedPresetPath(), second.getPresetPath());
    list().SetSelectedRows ({}, false);
    browser.PresetCurrentChanged (id);
    EXPECT_TRUE (list().GetSelectedRows().empty());

    // Stepping stops at the end without wrapping.
    EXPECT_TRUE (browser.GetNext());
    EXPECT_EQ (list().GetSelectedRows(), (std::vector<int>{2}));
    browser.setSelectedPreset (9);
    EXPECT_FALSE (browser.GetNext());
    EXPECT_TRUE (browser.GetPrevious());
    EXPECT_EQ (list().GetSelectedRows(), (std::vector<int>{8}));
}

TEST_F (BrowserPanel, AQuerySelectsAgainOnlyTheRowsThatWereSelected)
{
    ASSERT_TRUE (Build()) << mSink.GetText();
    chooseColumnKind (1, kOrderName);
    const ResultListData fern = controller->getModel().getResultList()[static_cast<std::size_t> (rowOf ("Fern"))];
    std::string otherType;
    // A type of the search's presets below, so that its entry is not greyed.
    for (const auto& row : controller->getModel().getResultList())
        if (row.type != fern.type && juce::String (row.name).containsIgnoreCase ("er"))
            otherType = row.type;
    ASSERT_FALSE (otherType.empty());
    auto& browser = panel();

    // The preset becomes current while the list has no row of it: nothing is selected.
    search ("no such preset");
    ASSERT_TRUE (list().GetRows().empty());
    browser.PresetCurrentChanged (fern.getDataId());
    EXPECT_EQ (selectedName(), "(none)");
    EXPECT_EQ (browser.getSelectedPresetPath(), fern.getPresetPath());
    EXPECT_EQ (controller->getModel().getSelectedPresetIdxInResultList(), -1);

    // The rows that list it later do not select it: no row was selected before them.
    search ("er");
    ASSERT_TRUE (listed ("Fern"));
    EXPECT_EQ (selectedName(), "(none)");
    EXPECT_EQ (footer(), "0 of " + std::to_string (list().GetRows().size()) + " Selected");
    // Told again, it is the model's selection already: nothing changes.
    browser.PresetCurrentChanged (fern.getDataId());
    EXPECT_EQ (selectedName(), "(none)");

    // A selected row is selected again by the query that keeps it...
    clickRow (rowOf ("Fern"));
    ASSERT_EQ (selectedName(), "Fern");
    auto& other = entry (grid ("Types Filter"), otherType);
    WidgetTests::click (other);
    EXPECT_FALSE (listed ("Fern"));
    EXPECT_EQ (selectedName(), "(none)") << "its key is not among the rows";
    EXPECT_EQ (footer(), "0 of " + std::to_string (list().GetRows().size()) + " Selected");

    // ...and a key the query before skipped is forgotten: the rows that list it again select nothing.
    WidgetTests::click (other);
    ASSERT_TRUE (listed ("Fern"));
    EXPECT_EQ (selectedName(), "(none)");
    EXPECT_EQ (controller->getModel().getSelectedPresetPath(), fern.getPresetPath()) << "the catalogue's selection stays";
}

TEST_F (BrowserPanel, HardwareBrowsingVisitsAndClicksTheRealClearFilterButton)
{
    ASSERT_TRUE (Build()) << mSink.GetText();
    WidgetTests::click (entry (grid ("Types Filter"), "Keys"));
    ASSERT_LT (list().GetRows().size(), 40u);

    // The clear-filter button is the first place the encoder visits; its click clears every filter.
    EXPECT_EQ (controller->ActiveFilterCategory().toHwMsg(), "Clear:\n All");
    controller->GetAndToggleHighlightedFilter (true);
    EXPECT_TRUE (grid ("Types Filter").GetSelectedNames().empty());
    EXPECT_EQ (list().GetRows().size(), 40u);
    EXPECT_EQ (footer(), "0 of 40 Selected");
}

//==============================================================================
TEST_F (BrowserPanel, PlaylistsAreFilledReorderedAndSavedThroughTheResultList)
{
    ASSERT_TRUE (Build()) << mSink.GetText();
    auto& browser = panel();
    chooseColumnKind (1, kOrderName);
    controller->AddPlaylist ("Studio", 1);
    controller->AddPresetToPlaylist (paths["Delta"], 1, 10);
    browser.UpdateSmartFilledComponents();

    createPlaylist ("Live");
    ASSERT_EQ (playlistsOfCatalogue(), (Playlists{{1, "Studio"}, {2, "Live"}}));

    // Rows dragged out of the list go after the last slot used.
    dragRowsOntoPlaylist ({"Amber", "Basalt", "Cobalt"}, 1);
    EXPECT_EQ (occupied (2), (Names{"0=Amber", "1=Basalt", "2=Cobalt"}));
    dragRowsOntoPlaylist ({"Amber", "Basalt", "Cobalt"}, 0);
    EXPECT_EQ (occupied (1), (Names{"10=Delta", "11=Amber", "12=Basalt", "13=Cobalt"}));

    // The playlist shows its slots in playlist mode.
    selectPlaylist (1);
    EXPECT_TRUE (controller->IsPlaylistMode());
    EXPECT_TRUE (list().IsPlaylistMode());
    EXPECT_EQ (Find<PresetBrowserResultListHeader> ("PRL Header")->GetTitle(), "Playlist : Live");
    ASSERT_GE (list().GetRows().size(), 3u);
    EXPECT_EQ ((Names{list().GetRows()[0].name, list().GetRows()[1].name, list().GetRows()[2].name}),
               (Names{"Amber", "Basalt", "Cobalt"}));

    // Reorder: Cobalt dropped onto Amber's slot swaps them.
    browser.PresetBrowserRLRowChanged (0, 2, true);
    EXPECT_EQ (occupied (2), (Names{"0=Cobalt", "1=Basalt", "2=Amber"}));
    EXPECT_EQ ((Names{list().GetRows()[0].name, list().GetRows()[1].name, list().GetRows()[2].name}),
               (Names{"Cobalt", "Basalt", "Amber"}));
    // Renumber into a gap: Basalt moves onto an empty slot, its own is emptied.
    browser.PresetBrowserRLRowChanged (5, 1, false);
    browser.PresetBrowserRLRowChanged (1, -1, false);
    EXPECT_EQ (occupied (2), (Names{"0=Cobalt", "2=Amber", "5=Basalt"}));
    EXPECT_FALSE (mSink.GetLinesWith ("Clean preset on playlist 2 at idx 1").empty());

    // With no playlist selected any more, a rebuild leaves playlist mode.
    playlists().SelectPlaylistOnGuiSide (-1);
    browser.filterResultList (true);
    EXPECT_FALSE (controller->IsPlaylistMode());
    EXPECT_FALSE (list().IsPlaylistMode());
    EXPECT_EQ (Find<PresetBrowserResultListHeader> ("PRL Header")->GetTitle(), "Results");
    EXPECT_EQ (list().GetRows().size(), 40u);

    // Delete Studio through the dialog, answered OK.
    auto* dialog = Find<OkCancelDialog> (PlaylistComponent::sDeleteDialogName);
    ASSERT_NE (dialog, nullptr);
    juce::MessageManager::callAsync ([dialog]
                                     { dialog->CloseDialog (1); });
    WidgetTests::click (*playlists().GetEntry (0)->GetDeleteIcon());
    ASSERT_TRUE (TestSupport::pumpUntil ([this]
                                         { return playlistsOfCatalogue().size() == 1; }));
    EXPECT_EQ (playlistsOfCatalogue(), (Playlists{{2, "Live"}}));

    const std::string file = PlaylistComponent::GetPlaylistFile();
    const std::string expectedPath = std::string (TF_TEST_SOURCE_DIR) + "/PresetBrowser/views_panel/references/plugin.playlist.xml";
    const char* update = std::getenv ("TF_UPDATE_REFERENCES");
    if (update != nullptr && std::string (update) == "1")
        PresetTestSupport::writeWholeFile (expectedPath, PresetTestSupport::readWholeFile (file));
    EXPECT_EQ (PresetTestSupport::readWholeFile (file), PresetTestSupport::readWholeFile (expectedPath));

    // A restart with a new catalogue takes the playlists back from the file.
    const Names slots{"0=Cobalt", "2=Amber", "5=Basalt"};
    auto restart = [this]
    {
        destroyUi();
        manager.ResetDB();
        std::filesystem::remove (dbPath);
        startCatalogue (instrumentNames());
        ASSERT_TRUE (Build()) << mSink.GetText();
    };
    restart();
    EXPECT_EQ (playlistsOfCatalogue(), (Playlists{{2, "Live"}}));
    EXPECT_EQ (occupied (2), slots);
    EXPECT_EQ (playlists().GetEntry (0)->GetText(), "3 - Live");

    // A damaged or missing file leaves the catalogue's playlists as they are.
    for (const char* damage : std::initializer_list<const char*>{"<rootnode><playlist idx=\"0\" name=\"Gone\"><item", nullptr})
    {
        destroyUi();
        manager.ResetDB();
        if (damage != nullptr)
            PresetTestSupport::writeWholeFile (file, damage);
        else
            std::filesystem::remove (file);
        startCatalogue (instrumentNames());
        ASSERT_TRUE (Build()) << mSink.GetText();
        EXPECT_EQ (playlistsOfCatalogue(), (Playlists{{2, "Live"}})) << (damage != nullptr ? damage : "missing");
        EXPECT_EQ (occupied (2), slots);
    }
}

//==============================================================================
TEST_F (BrowserPanel, LooksWithResultsGreyedFiltersAndAPlaylist)
{
    ASSERT_TRUE (Build()) << mSink.GetText();
    auto& browser = panel();
    chooseColumnKind (1, kOrderName);
    clickRow (2);
    expectLooksLike ("browser-results");

    // A type chosen: the packs without such presets are greyed.
    WidgetTests::click (entry (grid ("Types Filter"), "Keys"));
    expectLooksLike ("browser-obscured");

    WidgetTests::click (entry (grid ("Types Filter"), "Keys"));
    controller->AddPlaylist ("Live", 0);
    controller->AddPresetToPlaylist (paths["Marble"], 0, 0);
    controller->AddPresetToPlaylist (paths["Onyx"], 0, 1);
    browser.UpdateSmartFilledComponents();
    selectPlaylist (0);
    expectLooksLike ("browser-playlist");
}

} // namespace
} // namespace BrowserPanelTests
} // namespace JuceQuorvelLib
} // namespace Quorvel
