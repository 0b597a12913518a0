/*
 * Drives the playlist calls of the preset catalogue against a database, presets on disk and the
 * playlist file, and checks that the three agree. Every test starts with Alpha and Beta written to
 * disk and catalogued. Changes go in through the controller and are read back as slots, as raw SQL
 * values or as the text of the file. Other tests go from the file's side to the database:
 * rebuilding, cleaning, missing presets and paths beyond the root. The last two follow slots and
 * raw query rows into the browser's model.
 */
#include "CatalogueTestSupport.h"

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace
{
using namespace CatalogueTestSupport;

class CataloguePlaylistTest : public CatalogueFixture
{
protected:
    void SetUp() override
    {
        // The base class comes first, as it prepares what writePreset and fillNow use; the presets
        // come before the fill, which catalogues what it finds on disk.
        CatalogueFixture::SetUp();
        alpha = writePreset (kInstrumentToneField, "PackA", "Alpha");
        beta = writePreset (kInstrumentToneField, "PackA", "Beta");
        catalogue = fillNow();
    }

    void TearDown() override
    {
        // The catalogue holds the database, so it has to go before the base class takes its
        // surroundings down.
        catalogue.reset();
        CatalogueFixture::TearDown();
    }

    // Gives "slot=path" texts, such as "3=" for an empty slot 3. The slot number is spelled out
    // because it differs from the index in the list once a slot beyond 127 exists.
    std::vector<std::string> slotPaths (int idx) const
    {
        std::vector<std::string> paths;
        for (const auto& [slot, path] : catalogue->GetPresetsInPlaylist (idx))
            paths.push_back (std::to_string (slot) + "=" + path);
        return paths;
    }

    // Reads from disk on each call, so two results can be compared to see whether the file
    // changed.
    std::string file() const { return PresetTestSupport::readWholeFile (PlaylistFile::GetPlaylistFile()); }

    std::string alpha, beta;
    std::unique_ptr<PresetBrowserController> catalogue;
};

TEST_F (CataloguePlaylistTest, ANewPlaylistHasEveryEmptySlot)
{
    // Another product's playlist at the same position is not this product's.
    catalogue->getDatabase().execute ("INSERT INTO Playlists (name, idx, instrument_id) VALUES ('Theirs', 0, 3)");
    catalogue->AddPlaylist ("Live", 0);
    // Two rows now share position 0, and just the one of this product is listed.
    ASSERT_EQ (catalogue->GetPlaylists().size(), 1u);
    EXPECT_EQ (catalogue->GetPlaylists()[0].name, "Live");
    // Adding at a taken position renames the playlist there, so the other product's name must be
    // seen to survive.
    EXPECT_EQ (cell (catalogue->getDatabase(), "SELECT name FROM Playlists WHERE instrument_id = 3"), "Theirs");

    const auto slots = catalogue->GetPresetsInPlaylist (0);
    ASSERT_EQ (slots.size(), 128u);
    for (int i = 0; i < 128; ++i)
        EXPECT_EQ (slots[static_cast<std::size_t> (i)], std::make_pair (i, std::string())) << i;
    // An empty slot is a stored row with preset key -1, read back as an empty path. The row
    // inserted by hand got no slots, so all 128 belong to "Live".
    EXPECT_EQ (catalogue->getDatabase().count ("SELECT COUNT(*) FROM Preset_Playlists WHERE preset_key = -1"), 128u);
}

TEST_F (CataloguePlaylistTest, AddingRenamingAndRefusing)
{
    catalogue->AddPlaylist ("Live", 0);
    catalogue->AddPresetToPlaylist (alpha, 0, 3);
    const std::string written = file();

    // An empty name or a negative position changes neither the database nor the file.
    catalogue->AddPlaylist ("", 1);
    catalogue->AddPlaylist ("Negative", -1);
    EXPECT_EQ (catalogue->GetPlaylists().size(), 1u);
    EXPECT_EQ (file(), written);

    // Position 0 is taken, so this renames "Live" and keeps its slots: Alpha stays in slot 3.
    catalogue->AddPlaylist ("Rock 'n' Roll", 0);
    const auto playlists = catalogue->GetPlaylists();
    ASSERT_EQ (playlists.size(), 1u);
    EXPECT_EQ (playlists[0].name, "Rock 'n' Roll");
    EXPECT_EQ (catalogue->GetPresetsInPlaylist (0)[3].second, alpha);
    EXPECT_EQ (catalogue->GetPlaylistsFromPreset (alpha), (std::vector<std::pair<int, std::string>>{{0, "Rock 'n' Roll"}}));
    // Empty slots read as empty paths, yet an empty path must not find the playlists that have
    // them.
    EXPECT_TRUE (catalogue->GetPlaylistsFromPreset ("").empty());
}

TEST_F (CataloguePlaylistTest, SlotsFollowTheCataloguedPath)
{
    catalogue->AddPlaylist ("Live", 0);
    const std::string relative = std::filesystem::relative (beta, std::filesystem::current_path()).string();
    const std::string linked = root + "/Linked";
    // Gives Alpha a second spelling, through a link to its instrument folder.
    std::filesystem::create_directory_symlink (instrumentFolder (kInstrumentToneField), linked);

    // A relative path and a linked one are both resolved to the catalogued path, which is what the
    // slots return.
    catalogue->AddPresetToPlaylist (relative, 0, 0);
    catalogue->AddPresetToPlaylist (linked + "/Factory/PackA/Alpha", 0, 1);
    catalogue->AddPresetToPlaylist (alpha, 0, 2);
    // A path the catalogue doesn't know empties the slot: Alpha, put into slot 2 a line earlier,
    // is gone again.
    catalogue->AddPresetToPlaylist (root + "/not catalogued", 0, 2);
    // A catalogued preset beyond the 128 slots gets a new row; the uncatalogued path for slot 140
    // gets none. That makes 128 + 1 = 129 rows, with slot 130 at index 128.
    catalogue->AddPresetToPlaylist (alpha, 0, 130);
    catalogue->AddPresetToPlaylist (root + "/not catalogued", 0, 140);

    auto paths = slotPaths (0);
    ASSERT_EQ (paths.size(), 129u);
    EXPECT_EQ (paths[0], "0=" + beta);
    EXPECT_EQ (paths[1], "1=" + alpha);
    EXPECT_EQ (paths[2], "2=");
    EXPECT_EQ (paths[128], "130=" + alpha);

    catalogue->AddPlaylist ("Other", 1);
    catalogue->AddPresetToPlaylist (alpha, 1, 0);
    // Clears every slot of playlist 0 that holds Alpha, here 1 and 130. The rows stay as empty
    // slots, and playlist 1 keeps its own Alpha.
    catalogue->RemovePresetFromPlaylist (linked + "/Factory/PackA/Alpha", 0);
    paths = slotPaths (0);
    EXPECT_EQ (paths[1], "1=");
    EXPECT_EQ (paths[128], "130=");
    EXPECT_EQ (catalogue->GetPresetsInPlaylist (1)[0].second, alpha);
}

TEST_F (CataloguePlaylistTest, DeletingAndMovingKeepOtherPositions)
{
    for (int i = 0; i < 3; ++i)
        catalogue->AddPlaylist (i == 2 ? "Twin" : "P" + std::to_string (i), i);
    catalogue->AddPlaylist ("Twin", 5);

    // The playlists behind the deleted one are not renumbered.
    catalogue->DeletePlaylist (1);
    catalogue->UpdatePlaylistIdx ("Twin", 2, 9);

    std::vector<std::string> listed;
    for (const auto& playlist : catalogue->GetPlaylists())
        listed.push_back (std::to_string (playlist.idx) + ":" + playlist.name);
    EXPECT_EQ (listed, (std::vector<std::string>{"0:P0", "9:Twin", "9:Twin"}));
    // The deleted playlist took its slot rows along: three playlists remain, 3 * 128 = 384 rows.
    EXPECT_EQ (catalogue->getDatabase().count ("SELECT COUNT(*) FROM Preset_Playlists"), 3u * 128u);
}

TEST_F (CataloguePlaylistTest, TheFileRoundTripsExactly)
{
    // The ampersand has to be escaped in XML and must come back as a plain one.
    catalogue->AddPlaylist ("Live & Loud", 0);
    catalogue->AddPresetToPlaylist (alpha, 0, 0);
    catalogue->AddPresetToPlaylist (beta, 0, 5);
    catalogue->AddPresetToPlaylist (alpha, 0, 127);
    catalogue->AddPlaylist ("Empty", 2);
    const std::string written = file();

    // rfind with position 0 looks at the start alone, so this asks whether the text begins with
    // the declaration.
    EXPECT_EQ (written.rfind ("<?xml version=\"1.0\" encoding=\"utf-8\"?>", 0), 0u) << written;
    std::vector<PlaylistFile::SPlaylistInfo> list;
    ASSERT_TRUE (PlaylistFile::ParseFromFile (list));
    ASSERT_EQ (list.size(), 2u);
    EXPECT_EQ (list[0].name, "Live & Loud");
    EXPECT_EQ (list[0].idx, 0);
    // Just the filled slots are written, 3 of 128, each with its slot number: the second item has
    // index 5, not 1.
    ASSERT_EQ (list[0].items.size(), 3u);
    // Stored without the presets root, so the path begins with the instrument's folder.
    EXPECT_EQ (list[0].items[0].path, "/Tone Field 2/Factory/PackA/Alpha");
    EXPECT_EQ (list[0].items[1].idx, 5);
    EXPECT_EQ (list[0].items[2].idx, 127);
    EXPECT_TRUE (list[1].items.empty());

    // A catalogue rebuilt from scratch takes the playlists back from the file.
    catalogue.reset();
    // The -wal and -shm files belong to SQLite's write-ahead log. All three go, after the
    // catalogue is closed, so the playlists can come back from the playlist file alone.
    std::filesystem::remove (dbPath);
    std::filesystem::remove (dbPath + "-wal");
    std::filesystem::remove (dbPath + "-shm");
    catalogue = fillNow();
    EXPECT_EQ (catalogue->GetPresetsInPlaylist (0)[5].second, beta);
    // "Empty" has no items in the file, and still gets its 128 slots back.
    EXPECT_EQ (catalogue->GetPresetsInPlaylist (2).size(), 128u);
    catalogue.reset();
    // Read after the catalogue is gone, so neither loading the playlists nor closing has altered
    // the text.
    EXPECT_EQ (file(), written);
}

TEST_F (CataloguePlaylistTest, CleaningFollowsTheFileAndTheDisk)
{
    catalogue->AddPlaylist ("Kept", 0);
    catalogue->AddPlaylist ("Dropped", 1);
    catalogue->AddPresetToPlaylist (alpha, 0, 0);
    catalogue->AddPresetToPlaylist (beta, 0, 1);
    // Written after the fill, so Gamma has to be added to the catalogue by hand.
    const std::string gamma = writePreset (kInstrumentToneField, "PackA", "Gamma");
    PresetDataId id;
    ASSERT_TRUE (PresetData::ReadPresetId (gamma, id));
    catalogue->addNewPreset (id, gamma, 0, true);
    catalogue->AddPresetToPlaylist (gamma, 0, 2);
    // Shows that the slot was filled; without this, finding it empty after the cleaning would
    // prove nothing.
    ASSERT_EQ (catalogue->GetPresetsInPlaylist (0)[2].second, gamma);

    // Items for slots 0 and 1 but none for slot 2, and no "Dropped". The item paths match no
    // preset: Alpha stays in slot 0 all the same, so cleaning goes by slot number.
    const std::vector<PlaylistFile::SPlaylistInfo> list = {{"Kept", 0, {{"/x", 0}, {"/y", 1}}}};
    std::filesystem::remove (beta);
    PlaylistFile::CleaningPlaylistDB (*catalogue, list);

    ASSERT_EQ (catalogue->GetPlaylists().size(), 1u);
    EXPECT_TRUE (mSink.Contains ("[Playlist Cleaning] Playlist Dropped [idx:1] on db not found on file : Delete"));
    const auto paths = slotPaths (0);
    EXPECT_EQ (paths[0], "0=" + alpha);
    // Slot 1 has an item in the list, but Beta's file was removed. Slot 2 is the other way round:
    // Gamma is on disk and has no item.
    EXPECT_EQ (paths[1], "1=");
    EXPECT_EQ (paths[2], "2=");

    PlaylistFile::LoadFromFileIntoDB (*catalogue, {{"Kept", 0, {{"/Tone Field 2/Factory/PackA/Gone", 3}}}}, true);
    // The double slash arises because root and stored path are joined with a slash and the stored
    // path begins with one.
    EXPECT_TRUE (mSink.Contains ("[Playlist] Preset " + root + "//Tone Field 2/Factory/PackA/Gone not found on filesystem "
                                                               "for playlist Kept"));
}

TEST_F (CataloguePlaylistTest, PathsThatLeaveThePresetsRootAreRefusedAndTheOthersKept)
{
    // A catalogued preset beside the root, and a link inside the root that leads to it.
    const std::string outside = mFolder.path() + "/Outside";
    std::filesystem::create_directories (outside);
    const std::string written = writePreset (kInstrumentToneField, "PackA", "Stray");
    const std::string name = std::filesystem::path (written).filename().string();
    const std::string stray = outside + "/" + name;
    // writePreset puts presets under the root, so this one is moved out afterwards and then
    // catalogued where it lies. An empty slot can thus not be put down to an unknown preset.
    std::filesystem::rename (written, stray);
    PresetDataId id;
    ASSERT_TRUE (PresetData::ReadPresetId (stray, id));
    catalogue->addNewPreset (id, stray, 0, true);
    const std::string toneField = "/" + GetStandardFolderName (kInstrumentToneField);
    std::filesystem::create_directory_symlink (outside, root + toneField + "/Escape");

    const struct
    {
        std::string path;
        bool refused; ///< a line says the item leaves the root
    } cases[] = {
        {"/../Outside/" + name, true},
        {toneField + "/../../Outside/" + name, true},
        {toneField + "/Escape/" + name, true},
        {"../Outside/" + name, true},
        // Stepping up inside a path stored whole is no way out either.
        {root + "/../Outside/" + name, false},
    };
    // The two accepted spellings: Alpha relative to the root, Beta as a whole path.
    std::vector<PlaylistFile::SPresetInfo> items = {{alpha.substr (root.size()), 0}, {beta, 1}};
    // The list's size before each push is the slot number, so case i lands in slot i + 2.
    for (const auto& c : cases)
        items.push_back ({c.path, static_cast<int> (items.size())});

    PlaylistFile::LoadFromFileIntoDB (*catalogue, {{"Live", 0, items}}, true);

    const auto paths = slotPaths (0);
    EXPECT_EQ (paths[0], "0=" + alpha);
    EXPECT_EQ (paths[1], "1=" + beta);
    for (std::size_t i = 0; i < std::size (cases); ++i)
    {
        SCOPED_TRACE (cases[i].path);
        EXPECT_EQ (paths[i + 2], std::to_string (i + 2) + "=");
        // The whole path ends as an empty slot too, but without the line about leaving the root.
        EXPECT_EQ (mSink.Count ("[Playlist] Preset " + cases[i].path + " of playlist Live leaves the presets root"),
                   cases[i].refused ? 1u : 0u);
    }
}

TEST_F (CataloguePlaylistTest, APlaylistShowsItsSlotsAsResultRows)
{
    catalogue->AddPlaylist ("Live", 4);
    catalogue->AddPresetToPlaylist (beta, 4, 1);
    CountingView view;
    catalogue->SetPresetBrowserView (&view);

    // Every slot becomes a row, the empty ones with no path and id 0, and the view is redrawn once
    // for all 128.
    catalogue->filterPlaylist (4);

    const auto& rows = catalogue->getModel().getResultList();
    ASSERT_EQ (rows.size(), 128u);
    EXPECT_EQ (rows[1].getPresetPath(), beta);
    EXPECT_EQ (rows[1].name, "Beta");
    EXPECT_EQ (rows[1].pack, "PackA");
    EXPECT_TRUE (rows[1].factory);
    EXPECT_EQ (rows[1].instrument, kInstrumentToneField);
    EXPECT_EQ (rows[0].getPresetPath(), "");
    EXPECT_EQ (rows[0].getDBId(), 0u);
    EXPECT_EQ (view.redraws, 1);
    EXPECT_EQ (catalogue->GetCurrentPlaylistIndex(), 4);

    // No playlist is at position 7, which leaves no valid results.
    catalogue->filterPlaylist (7);
    EXPECT_EQ (catalogue->getModel().getValidResultSize(), 0u);
    // The view is a local object, so the controller has to let go of it before the test returns.
    catalogue->SetPresetBrowserView (nullptr);
}

TEST_F (CataloguePlaylistTest, ResultRowsOfAnotherWidthAreSkipped)
{
    PresetBrowserModel& model = catalogue->getModel();
    model.resetValidResultSize();
    // One cell more than a row has, so that the call with 17 columns stays inside the array.
    std::vector<std::string> texts (17, "1");
    texts[15] = "10000";
    texts[12] = "yes";
    std::vector<char*> cells;
    for (auto& text : texts)
        cells.push_back (text.data());

    // Rows of 15 or 17 columns and a missing model are skipped with result 0. SQLite ends a query
    // when its row callback returns anything else.
    EXPECT_EQ (PresetBrowserController::dbFilterFunc (&model, 15, cells.data(), nullptr), 0);
    EXPECT_EQ (PresetBrowserController::dbFilterFunc (&model, 17, cells.data(), nullptr), 0);
    EXPECT_EQ (PresetBrowserController::dbFilterFunc (nullptr, 16, cells.data(), nullptr), 0);
    EXPECT_EQ (model.getValidResultSize(), 0u);

    EXPECT_EQ (PresetBrowserController::dbFilterFunc (&model, 16, cells.data(), nullptr), 0);
    // The same row again with two null cells, which must read as false: factory is true in the
    // first row and false in the second.
    cells[15] = nullptr;
    cells[13] = nullptr;
    PresetBrowserController::dbFilterFunc (&model, 16, cells.data(), nullptr);
    ASSERT_EQ (model.getValidResultSize(), 2u);
    EXPECT_FALSE (model.getResultList()[0].IsFeatured());
    EXPECT_FALSE (model.getResultList()[0].favorite);
    EXPECT_TRUE (model.getResultList()[0].factory);
    EXPECT_FALSE (model.getResultList()[1].IsFeatured());
    EXPECT_FALSE (model.getResultList()[1].factory);
}

} // namespace
} // namespace JuceQuorvelLib
} // namespace Quorvel
