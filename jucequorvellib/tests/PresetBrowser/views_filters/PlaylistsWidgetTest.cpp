// The playlists widget over a filled catalogue: numbering, creating through the
// add entry, appending dropped rows, moving a playlist into a gap, deleting
// through the dialog, and the playlist file it leads the catalogue to write,
// reload and keep.

#include "FilterViewsFixture.h"

#include "UiSupport/JuceGui.h"
#include "UiSupport/MessageLoop.h"
#include "../../widgets/WidgetTestSupport.h"
#include "../PlaylistsWidgetSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace
{
using namespace FilterViewsTesting;
using Playlists = std::vector<std::pair<int, std::string>>;

class PlaylistsWidget : public FilledCatalogue
{
protected:
    void SetUp() override
    {
        // The delete dialog opens a window: the toolkit's desktop must be up, as in any UI test.
        TestSupport::EnsureJuceGui();
        FilledCatalogue::SetUp();
        build();
        queryByName();
    }

    void TearDown() override
    {
        controller->ClearUglyUIData();
        grids.reset();
        FilledCatalogue::TearDown();
    }

    void build()
    {
        grids = std::make_unique<RealFilterGrids> (*controller, Grid::kObscure);
        grids->registerWith (*controller);
        grids->playlists->SetPresetDragSource (&resultList, [this]
                                               { return draggedRows; });
        grids->fill();
    }

    /** The widget refilled from the catalogue, as the browser does after a change. */
    void refill()
    {
        auto& widget = *grids->playlists;
        widget.fillFromQuery (widget.BuildMatchingQuery ("", "", "Playlists"));
    }

    PlaylistComponent& widget() { return *grids->playlists; }

    Playlists playlists() const { return CatalogueTestSupport::playlistsOf (*controller); }

    /** The occupied slots of playlist idx as "slot=preset name". */
    Names occupied (int idx) const { return CatalogueTestSupport::occupiedSlots (*controller, paths, idx); }

    /** A drag at a point of entry position, in the widget's coordinates. */
    juce::DragAndDropTarget::SourceDetails dragAt (const std::string& description, juce::Component* source, int position,
                                                   int yInEntry) const
    {
        const auto* entry = grids->playlists->GetEntry (position);
        return {juce::var (juce::String (description)), source, {entry->getX() + 5, entry->getY() + yInEntry}};
    }

    /** Rows of the result list (sorted by name) whose presets have these names. */
    std::vector<int> rowsOf (const Names& names) const
    {
        std::vector<int> rows;
        const auto all = resultNames (*controller);
        for (const auto& name : names)
            rows.push_back (static_cast<int> (std::find (all.begin(), all.end(), name) - all.begin()));
        return rows;
    }

    void dropRows (const Names& names, int position)
    {
        draggedRows = rowsOf (names);
        widget().itemDropped (dragAt (PlaylistComponent::kPresetDrag, &resultList, position, 10));
    }

    /** Types name into the add entry and ends the edit with Return. */
    void createThroughAddEntry (const std::string& name) { PlaylistsWidgetSupport::createThroughAddEntry (widget(), name); }

    juce::Component resultList;
    std::vector<int> draggedRows;
    std::unique_ptr<RealFilterGrids> grids;
};

TEST_F (PlaylistsWidget, EntriesShowTheNumberPlusOneAndANewPlaylistFollowsTheLargest)
{
    controller->AddPlaylist ("A", 0);
    controller->AddPlaylist ("B", 1);
    controller->AddPlaylist ("C", 4);
    refill();
    EXPECT_EQ (entryStates (widget()), (Names{"1 - A", "2 - B", "5 - C", " + "}));
    EXPECT_EQ (widget().GetNextPlaylistIndexAvailable(), 5);
    EXPECT_TRUE (widget().GetEntry (3)->isVisible());
    EXPECT_NE (widget().GetEntry (0)->GetDeleteIcon(), nullptr);
    EXPECT_NE (widget().GetEntry (0)->GetEditIcon(), nullptr);

    // The last number taken: no add entry, even with lower numbers free.
    controller->AddPlaylist ("Z", 127);
    refill();
    EXPECT_EQ (widget().GetNextPlaylistIndexAvailable(), -1);
    EXPECT_FALSE (widget().GetEntry (4)->isVisible());
}

TEST_F (PlaylistsWidget, ANameTypedIntoTheAddEntryCreatesThePlaylist)
{
    createThroughAddEntry ("Live");
    EXPECT_EQ (playlists(), (Playlists{{0, "Live"}}));
    EXPECT_EQ (entryStates (widget()), (Names{"1 - Live", " + "}));
    EXPECT_FALSE (widget().GetEntry (0)->GetToggleState());
    EXPECT_NE (PresetTestSupport::readWholeFile (PlaylistComponent::GetPlaylistFile()).find ("name=\"Live\""),
               std::string::npos);

    // A name stops at 21 characters of the allowed set.
    createThroughAddEntry ("Set/1 with a very long name");
    ASSERT_EQ (playlists().size(), 2u);
    EXPECT_EQ (playlists()[1], (std::pair<int, std::string> (1, "Set1 with a very long")));
}

TEST_F (PlaylistsWidget, DroppedRowsGoAfterTheLastOccupiedSlot)
{
    controller->AddPlaylist ("Live", 0);
    controller->AddPlaylist ("Studio", 1);
    controller->AddPresetToPlaylist (paths["Delta"], 1, 10);
    refill();
    WidgetTests::SignalRecorder signals;
    signals.Watch (widget(), PlaylistComponent::sSignal_UpdatePresetInfo);

    EXPECT_EQ (widget().GetNextPresetIndexAvailable (0), 0);
    EXPECT_EQ (widget().GetNextPresetIndexAvailable (1), 11);
    EXPECT_EQ (widget().GetNextPresetIndexAvailable (7), -1);

    dropRows ({"Alpha", "Beta", "Gamma"}, 0);
    dropRows ({"Alpha", "Beta", "Gamma"}, 1);
    EXPECT_EQ (occupied (0), (Names{"0=Alpha", "1=Beta", "2=Gamma"}));
    EXPECT_EQ (occupied (1), (Names{"10=Delta", "11=Alpha", "12=Beta", "13=Gamma"}));
    EXPECT_EQ (signals.events, (Names{"UpdatePresetInfo", "UpdatePresetInfo"}));

    // A drop from anywhere else, or of rows out of range, adds nothing.
    juce::Component stranger;
    draggedRows = {1};
    widget().itemDropped (dragAt (PlaylistComponent::kPresetDrag, &stranger, 0, 10));
    draggedRows = {99, -1};
    widget().itemDropped (dragAt (PlaylistComponent::kPresetDrag, &resultList, 0, 10));
    EXPECT_EQ (occupied (0).size(), 3u);

    // A playlist whose last slot is used takes no more, and does not flash for a drag.
    controller->AddPresetToPlaylist (paths["Beta"], 1, 127);
    dropRows ({"Xabc"}, 1);
    EXPECT_EQ (occupied (1).size(), 5u);
    EXPECT_FALSE (mSink.GetLinesWith ("Cannot add preset idx -1 on playlist 1").empty());
    widget().DraggingMultiplePresetStarted (20);
    EXPECT_EQ (widget().GetDropFlags(), (std::vector<bool>{true, false, false}));
    widget().DraggingMultiplePresetStarted (125);
    EXPECT_EQ (widget().GetDropFlags(), (std::vector<bool>{false, false, false}));
}

TEST_F (PlaylistsWidget, AnEntryDroppedJustAboveAnotherMovesIntoTheGap)
{
    controller->AddPlaylist ("Two", 2);
    controller->AddPlaylist ("Nine", 9);
    controller->AddPlaylist ("Twelve", 12);
    refill();
    widget().SelectPlaylistOnGuiSide (12);
    auto* twelve = widget().GetEntry (2);

    // Onto the lower two thirds, onto the first entry or onto the add entry: nothing.
    for (const auto& [position, y] : {std::pair<int, int>{1, 10}, {0, 2}, {3, 2}})
    {
        widget().itemDropped (dragAt (kPlaylistDrag, twelve, position, y));
        EXPECT_EQ (playlists(), (Playlists{{2, "Two"}, {9, "Nine"}, {12, "Twelve"}})) << position << "/" << y;
    }

    widget().itemDragMove (dragAt (kPlaylistDrag, twelve, 1, 2));
    EXPECT_TRUE (widget().GetDraggingLine().isVisible());
    EXPECT_EQ (widget().GetDraggingLine().getY(), widget().GetEntry (1)->getY() - 2);

    widget().itemDropped (dragAt (kPlaylistDrag, twelve, 1, 2));
    EXPECT_FALSE (widget().GetDraggingLine().isVisible());
    EXPECT_EQ (playlists(), (Playlists{{2, "Two"}, {3, "Twelve"}, {9, "Nine"}}));
    EXPECT_EQ (entryStates (widget()), (Names{"3 - Two", "4 - Twelve", "10 - Nine", " + "}));
    EXPECT_EQ (widget().GetSelectedPlaylist(), 3u);
    EXPECT_TRUE (widget().GetEntry (1)->GetToggleState());

    // Now 2 and 3 are neighbours: nothing fits between them.
    widget().itemDropped (dragAt (kPlaylistDrag, widget().GetEntry (2), 1, 2));
    EXPECT_EQ (playlists(), (Playlists{{2, "Two"}, {3, "Twelve"}, {9, "Nine"}}));
}

TEST_F (PlaylistsWidget, OnlyTheDialogsOkDeletesAtTheNextTick)
{
    controller->AddPlaylist ("Live", 0);
    controller->AddPlaylist ("Studio", 1);
    refill();
    widget().SelectPlaylistOnGuiSide (1);
    WidgetTests::SignalRecorder signals;
    signals.Watch (widget(), DeclarativeUI::SmartComponent::sSignal_MouseDownVoid);
    signals.Watch (widget(), PlaylistComponent::sSignal_UpdatePresetInfo);

    auto& dialog = grids->deleteDialog;
    auto answer = [&dialog] (int result)
    { juce::MessageManager::callAsync ([&dialog, result]
                                       { dialog.CloseDialog (result); }); };

    for (int refused : {0, -1})
    {
        answer (refused);
        WidgetTests::click (*widget().GetEntry (1)->GetDeleteIcon());
        TestSupport::pumpFor (std::chrono::milliseconds (250));
        EXPECT_EQ (playlists().size(), 2u) << refused;
    }
    EXPECT_EQ (dialog.GetWindowTitle(), "Delete Playlist");
    EXPECT_EQ (dialog.GetDescriptionLabel().getText(), "Are you sure you want to delete the playlist Studio ?");
    EXPECT_EQ (mSink.GetLinesWith ("delete playlist action canceled by the user").size(), 2u);

    // Another playlist goes: the selection stays.
    answer (1);
    WidgetTests::click (*widget().GetEntry (0)->GetDeleteIcon());
    ASSERT_TRUE (TestSupport::pumpUntil ([this]
                                         { return playlists().size() == 1; }));
    EXPECT_EQ (playlists(), (Playlists{{1, "Studio"}}));
    EXPECT_EQ (entryStates (widget()), (Names{"2 - Studio", " + "}));
    EXPECT_EQ (widget().GetSelectedPlaylist(), 1u);
    EXPECT_EQ (signals.events, (Names{"MouseDownVoid", "UpdatePresetInfo"}));

    // The selected one goes: nothing is selected.
    answer (1);
    widget().DeletePlaylist (1);
    ASSERT_TRUE (TestSupport::pumpUntil ([this]
                                         { return playlists().empty(); }));
    EXPECT_EQ (widget().GetSelectedPlaylist(), static_cast<std::uint32_t> (-1));
    EXPECT_EQ (entryStates (widget()), (Names{" + "}));
}

TEST_F (PlaylistsWidget, TheFileIsExactAndARestartReloadsItWhileABadFileChangesNothing)
{
    createThroughAddEntry ("Live");
    controller->AddPlaylist ("Empty", 3);
    refill();
    dropRows ({"Gamma", "Alpha"}, 0);
    dropRows ({"O'Neil"}, 0);

    const std::string file = PlaylistComponent::GetPlaylistFile();
    const std::string expectedPath = std::string (TF_TEST_SOURCE_DIR) + "/PresetBrowser/views_filters/references/plugin.playlist.xml";
    const char* update = std::getenv ("TF_UPDATE_REFERENCES");
    if (update != nullptr && std::string (update) == "1")
        PresetTestSupport::writeWholeFile (expectedPath, PresetTestSupport::readWholeFile (file));
    EXPECT_EQ (PresetTestSupport::readWholeFile (file), PresetTestSupport::readWholeFile (expectedPath));

    const Playlists expected{{0, "Live"}, {3, "Empty"}};
    const Names slots{"0=Gamma", "1=Alpha", "2=O'Neil"};

    // A rebuilt catalogue takes the playlists back from the file.
    controller->ClearUglyUIData();
    grids.reset();
    controller.reset();
    std::filesystem::remove (dbPath);
    controller = fillNow (&manager);
    EXPECT_EQ (playlists(), expected);
    EXPECT_EQ (occupied (0), slots);
    build();
    EXPECT_EQ (entryStates (widget()), (Names{"1 - Live", "4 - Empty", " + "}));

    // A damaged or missing file leaves the catalogue's playlists as they are.
    for (const char* damage : std::initializer_list<const char*>{"<rootnode><playlist idx=\"0\" name=\"Gone\"><item", "", nullptr})
    {
        controller->ClearUglyUIData();
        grids.reset();
        controller.reset();
        if (damage != nullptr)
            PresetTestSupport::writeWholeFile (file, damage);
        else
            std::filesystem::remove (file);
        controller = fillNow (&manager);
        EXPECT_EQ (playlists(), expected) << (damage != nullptr ? damage : "missing");
        EXPECT_EQ (occupied (0), slots);
        build();
    }
}

//==============================================================================
/** The presets root reached through a link, as a user may have it. */
class PlaylistFileLinks : public FilledCatalogue
{
};

TEST_F (PlaylistFileLinks, EntriesSurviveALinkedPresetsFolder)
{
    const std::string linked = mFolder.path() + "/LinkedPresets";
    std::filesystem::create_directory_symlink (root, linked);
    PlaylistComponent::SetLocations (PlaylistComponent::GetPlaylistFile(), linked);

    controller->AddPlaylist ("Live", 0);
    controller->AddPresetToPlaylist (paths["Alpha"], 0, 0);
    controller->AddPresetToPlaylist (linked + paths["Beta"].substr (root.size()), 0, 1);
    ASSERT_TRUE (PlaylistComponent::SaveToFile (*controller));
    const std::string written = PresetTestSupport::readWholeFile (PlaylistComponent::GetPlaylistFile());
    // Both are stored from the root, whichever way the preset was reached.
    EXPECT_NE (written.find ("path=\"/" + GetStandardFolderName (kInstrumentToneField)), std::string::npos) << written;
    EXPECT_EQ (written.find (mFolder.path()), std::string::npos) << written;

    // A file that holds entries whole, through the link, keeps them at load.
    const std::string whole = linked + paths["Gamma"].substr (root.size());
    controller->DeletePlaylist (0);
    PlaylistComponent::LoadFromFileIntoDB (*controller, {{"Live", 0, {{whole, 4}, {"/nowhere/Gone.preset", 5}}}}, true);
    Names kept;
    for (const auto& [slot, path] : controller->GetPresetsInPlaylist (0))
        if (! path.empty())
            kept.push_back (std::to_string (slot) + "=" + path);
    EXPECT_EQ (kept, (Names{"4=" + paths["Gamma"]}));
    EXPECT_FALSE (mSink.GetLinesWith ("/nowhere/Gone.preset not found on filesystem").empty());
}

//==============================================================================
TEST_F (PlaylistsWidget, LooksOfAGreyedTypeGridAndOfThePlaylists)
{
    controller->ClearUglyUIData();
    grids = std::make_unique<RealFilterGrids> (*controller, Grid::kObscure);
    grids->registerWith (*controller);
    controller->AddPlaylist ("Live", 0);
    controller->AddPlaylist ("Studio", 2);
    grids->fill();
    grids->types->SetSelected ({"Keys"});
    queryByName();
    widget().SelectPlaylistOnGuiSide (2);

    // The packs of the chosen type stand out; the others are greyed.
    const auto packs = looksLike (*grids->factoryPacks, "factory-packs-obscured");
    EXPECT_TRUE (packs.matches) << packs.message;
    const auto types = looksLike (*grids->types, "types-one-selected");
    EXPECT_TRUE (types.matches) << types.message;
    const auto list = looksLike (widget(), "playlists-two");
    EXPECT_TRUE (list.matches) << list.message;
}

} // namespace
} // namespace JuceQuorvelLib
} // namespace Quorvel
