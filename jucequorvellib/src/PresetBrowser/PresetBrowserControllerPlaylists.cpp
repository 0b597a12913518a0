/*
 * Keeps the playlists of the current instrument in the database and turns filter queries into rows
 * of the result list. A playlist is addressed by its position and mInstrumentId, and its slots are
 * rows of their own in which preset key -1 stands for an empty slot. The methods that change a
 * playlist end by saving the playlist file, unless a fill is running or the database is not
 * initialised. Filtering takes the other direction: the query's rows are read by column position
 * into ResultListData and handed to the model, after which the components are told.
 */
#include "PresetBrowser/PresetBrowserController.h"

#include "CLog.h"
#include "PresetBrowser/PlaylistFile.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <utility>

namespace Quorvel
{
namespace JuceQuorvelLib
{
// Sixteen columns, read by index from 0 to 15 in both forms of readResultRow, so their order must
// not change on one side only. The FROM part added by the caller has to supply the aliases pi, t,
// p, sd and i.
const std::string PresetBrowserController::sFilterResultSelect =
    "SELECT pi.key_id, pi.name AS pName, t.name AS tName, p.name AS pkName, pi.key_id AS pKey, pi.file_path AS pPath, "
    "sd.name AS sdName, p.name AS packName, t.name AS typeName, i.name AS iName, pi.key_id AS pID, "
    "pi.instrument_key, pi.favorite, p.factory, pi.mode, pi.featured_idx";

std::string PresetBrowserController::instrumentText() const
{
    return InstrumentIdToStringId (mInstrumentId);
}

// Positions repeat between instruments, so both values are needed to find one playlist. The
// callers take an empty key to mean that there is no such playlist.
std::string PresetBrowserController::playlistKey (int idx) const
{
    std::string key;
    getDatabase().getCell ("SELECT key_id FROM Playlists WHERE idx = ? AND instrument_id = ?",
                           {SqlValue (std::int64_t (idx)), SqlValue (std::int64_t (mInstrumentId))}, key);
    return key;
}

void PresetBrowserController::applyPlaylistFileRule() const
{
    // A change made while a fill loads the file is the file's own content.
    if (mFillRunning || ! IsDbInitialized())
        return;
    // From here on UpdatePlaylistFile may write: it saves nothing as long as this flag is unset.
    mPlaylistsInStep = true;
    UpdatePlaylistFile();
}

void PresetBrowserController::UpdatePlaylistFile() const
{
    if (mFillRunning || ! IsDbInitialized() || ! mPlaylistsInStep || ! getDatabase().isInitialized())
        return;
    PlaylistFile::SaveToFile (*this);
}

// Presets are looked up by comparing path texts, so a link or ".." must be resolved first. If the
// file is gone the given path is returned unchanged and can still match a row.
std::string PresetBrowserController::GetCanonicalPresetPath (const std::string& path) const
{
    std::error_code error;
    auto canonical = std::filesystem::canonical (path, error);
    return error ? path : canonical.string();
}

// On a position already in use this only renames the playlist, and its slots stay as they are. A
// new playlist gets all its slot rows at once, so later changes can update a slot in place.
void PresetBrowserController::AddPlaylist (const std::string& name, int idx) const
{
    if (idx < 0 || name.empty())
        return;

    const auto& database = getDatabase();
    const std::string key = playlistKey (idx);
    if (! key.empty())
    {
        database.execute ("UPDATE Playlists SET name = ? WHERE key_id = ?", {SqlValue (name), SqlValue (key)});
    }
    else
    {
        database.execute ("INSERT INTO Playlists (name, idx, instrument_id) VALUES (?, ?, ?)",
                          {SqlValue (name), SqlValue (std::int64_t (idx)), SqlValue (std::int64_t (mInstrumentId))});
        // The new row's key is read back from the table. If the insert failed it is empty, and no
        // slots are created without a playlist.
        const std::string created = playlistKey (idx);
        if (! created.empty())
        {
            // One statement creates all slots. With a size of 3 the rows would be (-1, ?, 0),(-1,
            // ?, 1),(-1, ?, 2), and the playlist key is bound once for each of them.
            std::string sql = "INSERT INTO Preset_Playlists (preset_key, playlist_key, idx) VALUES ";
            for (std::size_t i = 0; i < kPlaylistSize; ++i)
                sql += (i == 0 ? "" : ",") + std::string ("(-1, ?, ") + std::to_string (i) + ")";
            database.execute (sql, std::vector<SqlValue> (kPlaylistSize, SqlValue (std::int64_t (std::atoll (created.c_str())))));
        }
    }
    applyPlaylistFileRule();
}

void PresetBrowserController::AddPresetToPlaylist (const std::string& presetPath, int playlistIdx, int slotIdx) const
{
    // A move below the first row names no slot: every row stays as it is.
    if (slotIdx < 0)
    {
        logger().buildLog ("database", eLogWarning, QUORVEL_HERE, "no playlist slot ", slotIdx, ": nothing changed");
        return;
    }
    // An unknown playlist changes no row. An unknown preset is no error: it empties the slot if
    // that slot exists.
    const auto& database = getDatabase();
    const std::string path = GetCanonicalPresetPath (presetPath);
    const std::string playlist = playlistKey (playlistIdx);
    std::string preset;
    database.getCell ("SELECT key_id FROM Preset_Id WHERE file_path = ?", {SqlValue (path)}, preset);

    if (! playlist.empty())
    {
        std::string slot;
        database.getCell ("SELECT key_id FROM Preset_Playlists WHERE idx = ? AND playlist_key = ?",
                          {SqlValue (std::int64_t (slotIdx)), SqlValue (playlist)}, slot);
        // An existing slot is overwritten, with -1 when the preset is not in the catalogue. A
        // missing slot is inserted only for a known preset, and OR IGNORE drops the insert if it
        // would break a uniqueness rule.
        if (! slot.empty())
            database.execute ("UPDATE Preset_Playlists SET preset_key = ? WHERE key_id = ?",
                              {SqlValue (std::int64_t (preset.empty() ? -1 : std::atoll (preset.c_str()))),
                               SqlValue (slot)});
        else if (! preset.empty())
            database.execute (
                "INSERT OR IGNORE INTO Preset_Playlists (preset_key, playlist_key, idx) VALUES (?, ?, ?)",
                {SqlValue (std::int64_t (std::atoll (preset.c_str()))), SqlValue (std::int64_t (std::atoll (playlist.c_str()))),
                 SqlValue (std::int64_t (slotIdx))});
    }
    applyPlaylistFileRule();
}

void PresetBrowserController::DeletePlaylist (int idx) const
{
    const auto& database = getDatabase();
    const std::string key = playlistKey (idx);
    if (! key.empty())
    {
        // Groups both deletes, so that slots and playlist go together. During a fill or before the
        // database is initialised no transaction is opened, and the pointer stays null. The
        // enclosing block ends the transaction before the playlist file is written.
        std::unique_ptr<ScopedTransaction> transaction;
        if (IsDbInitialized() && ! mFillRunning)
            transaction = std::make_unique<ScopedTransaction> (database);
        database.execute ("DELETE FROM Preset_Playlists WHERE playlist_key = ?", {SqlValue (key)});
        // The remaining playlists keep their positions: deleting 1 out of 0, 1 and 2 leaves 0 and
        // 2.
        database.execute ("DELETE FROM Playlists WHERE key_id = ?", {SqlValue (key)});
        if (transaction != nullptr)
            transaction->commit();
    }
    applyPlaylistFileRule();
}

void PresetBrowserController::RemovePresetFromPlaylist (const std::string& presetPath, int playlistIdx) const
{
    const auto& database = getDatabase();
    const std::string playlist = playlistKey (playlistIdx);
    std::string preset;
    database.getCell ("SELECT key_id FROM Preset_Id WHERE file_path = ?", {SqlValue (GetCanonicalPresetPath (presetPath))},
                      preset);
    // The slots are emptied, not deleted, so the others keep their positions. A preset held in
    // slots 2 and 5 is taken out of both.
    if (! playlist.empty() && ! preset.empty())
        database.execute ("UPDATE Preset_Playlists SET preset_key = -1 WHERE preset_key = ? AND playlist_key = ?",
                          {SqlValue (preset), SqlValue (playlist)});
    applyPlaylistFileRule();
}

std::vector<PresetBrowserController::SDBPlaylistInfo> PresetBrowserController::GetPlaylists() const
{
    std::vector<SDBPlaylistInfo> playlists;
    getDatabase().execute ("SELECT idx, name FROM Playlists WHERE instrument_id = ? ORDER BY idx ASC",
                           {SqlValue (std::int64_t (mInstrumentId))},
                           [&playlists] (int columns, char** cells, char**)
                           {
                               // The query returns position before name, while the record takes
                               // the name first, hence the crossed indices.
                               if (columns >= 2)
                                   playlists.push_back ({cells[1] != nullptr ? cells[1] : "",
                                                         cells[0] != nullptr ? std::atoi (cells[0]) : 0});
                               return 0;
                           });
    return playlists;
}

std::vector<std::pair<int, std::string>> PresetBrowserController::GetPlaylistsFromPreset (const std::string& presetPath) const
{
    std::vector<std::pair<int, std::string>> playlists;
    if (presetPath.empty())
        return playlists;
    // DISTINCT lists a playlist once even when the preset fills several of its slots. SQLite
    // ignores letter case in table names, so Preset_id here is the same table as Preset_Id.
    getDatabase().execute (
        "SELECT DISTINCT(p.name), p.idx FROM Playlists p INNER JOIN Preset_Playlists pp ON pp.playlist_key = p.key_id "
        "INNER JOIN Preset_id pi ON pi.key_id = pp.preset_key WHERE pi.file_path = ? ORDER BY p.idx ASC",
        {SqlValue (GetCanonicalPresetPath (presetPath))},
        [&playlists] (int columns, char** cells, char**)
        {
            if (columns >= 2)
                playlists.emplace_back (cells[1] != nullptr ? std::atoi (cells[1]) : 0, cells[0] != nullptr ? cells[0] : "");
            return 0;
        });
    return playlists;
}

std::vector<std::pair<int, std::string>> PresetBrowserController::GetPresetsInPlaylist (int idx) const
{
    std::vector<std::pair<int, std::string>> slots;
    slots.reserve (kPlaylistSize);
    // The outer join keeps empty slots: key -1 matches no preset, the path comes back as NULL, and
    // an empty slot 3 becomes the pair (3, ""). An inner join would drop it from the result.
    getDatabase().execute (
        "SELECT pp.idx, pi.file_path FROM Preset_Playlists pp INNER JOIN Playlists pl ON pl.key_id =  pp.playlist_key "
        "LEFT OUTER JOIN Preset_id pi ON pi.key_id = pp.preset_key WHERE instrument_id = ? AND pl.idx = ? ORDER BY "
        "pp.idx ASC",
        {SqlValue (std::int64_t (mInstrumentId)), SqlValue (std::int64_t (idx))},
        [&slots] (int columns, char** cells, char**)
        {
            if (columns >= 2)
                slots.emplace_back (cells[0] != nullptr ? std::atoi (cells[0]) : 0, cells[1] != nullptr ? cells[1] : "");
            return 0;
        });
    return slots;
}

void PresetBrowserController::UpdatePlaylistIdx (const std::string& name, int oldIdx, int newIdx) const
{
    juce::ignoreUnused (oldIdx);
    // A playlist at a negative position could no longer be addressed.
    if (newIdx < 0)
    {
        logger().buildLog ("database", eLogWarning, QUORVEL_HERE, "no playlist position ", newIdx, ": nothing changed");
        return;
    }
    // The playlist is found by its name within the instrument. The others are not shifted, so
    // swapping two playlists takes a call for each.
    getDatabase().execute ("UPDATE Playlists SET idx = ? WHERE name = ? AND instrument_id = ?",
                           {SqlValue (std::int64_t (newIdx)), SqlValue (name), SqlValue (std::int64_t (mInstrumentId))});
    applyPlaylistFileRule();
}

void PresetBrowserController::filterPlaylist (int idx)
{
    mLastPlaylistIndex = idx;
    // Comes before the query, because the callback appends its rows to the model.
    mModel.resetValidResultSize();
    // Starting from the slots with outer joins gives a row for an empty slot too, with NULL in the
    // preset columns. The list therefore shows the playlist slot by slot, in slot order.
    getDatabase().execute (
        sFilterResultSelect
            + " FROM Preset_Playlists ppl LEFT OUTER JOIN Preset_id pi ON pi.key_id = ppl.preset_key LEFT OUTER JOIN "
              "Types t ON t.key_id = pi.type LEFT OUTER JOIN Instruments i ON i.key_id = pi.instrument_key LEFT OUTER "
              "JOIN Packs p ON p.key_id = pi.pack LEFT OUTER JOIN Sound_Designers sd ON sd.key_id = pi.sound_designer "
              " INNER JOIN Playlists pl ON pl.key_id = ppl.playlist_key WHERE pl.idx = ? and pl.instrument_id = ? "
              "ORDER BY ppl.idx ASC",
        {SqlValue (std::int64_t (idx)), SqlValue (std::int64_t (mInstrumentId))}, &PresetBrowserController::dbFilterFunc,
        &mModel);
    // The components are told last, when the model already holds the new rows.
    if (mPlaylistsComponent != nullptr)
        mPlaylistsComponent->SelectPlaylistOnGuiSide (idx);
    if (mPresetBrowser != nullptr)
        mPresetBrowser->filterResultList (false);
}

// Returns false and leaves the row untouched if the number of columns differs. That test is what
// allows the fixed indices below.
bool PresetBrowserController::readResultRow (int columnCount, char** values, ResultListData& row)
{
    if (columnCount != kResultColumns)
        return false;
    // Written in place: a full list reads a hundred thousand rows, and every
    // temporary text would be one more allocation per cell.
    auto text = [values] (int column)
    { return values[column] != nullptr ? values[column] : ""; };
    auto number = [values] (int column)
    { return values[column] != nullptr ? std::atoi (values[column]) : 0; };

    PresetDataId& id = row.editDataId();
    // Clears what the row held before, including fields that this query does not supply.
    id = PresetDataId();
    id.pack.assign (text (3));
    id.name.assign (text (1));
    id.type.assign (text (2));
    id.soundDesigner.assign (text (6));
    id.instrument = static_cast<InstrumentId> (number (11));
    id.favorite = std::strcmp (text (12), "1") == 0;
    id.factory = std::strcmp (text (13), "1") == 0;
    id.mode = static_cast<PresetDataId::Mode> (number (14));
    // NULL and kDBNbPresetFeaturedMax both mean not featured; other values, 0 included, mean
    // featured.
    const bool featured = values[15] != nullptr && std::atoi (values[15]) != PresetBrowserModel::kDBNbPresetFeaturedMax;
    // An empty playlist slot has no preset key and gets id 0.
    const auto dbId = static_cast<std::uint64_t> (static_cast<std::int64_t> (number (4)));
    row.setCatalogueContent (dbId, text (5), featured);
    return true;
}

// Same result layout as the text form, but without a test of the column count: the caller must
// pass a row of the sixteen columns in sFilterResultSelect.
void PresetBrowserController::readResultRow (const Database::Row& cells, ResultListData& row)
{
    // The catalogue holds integers where the text form reads numbers: they are
    // taken as integers, without SQLite spelling each one as text first. A
    // value of another kind is read from its text, as the text form reads it.
    auto text = [&cells] (int column)
    {
        const char* value = cells.text (column);
        return value != nullptr ? value : "";
    };
    // An integer 7 is taken directly, the text "7" goes through atoi, and NULL gives 0. The cell
    // is a parameter so that a caller that already holds it need not fetch it again.
    auto numberOf = [&text] (const Database::Row::Cell& cell, int column)
    {
        if (cell.integer)
            return static_cast<int> (*cell.integer);
        return cell.null ? 0 : std::atoi (text (column));
    };
    auto number = [&cells, &numberOf] (int column)
    { return numberOf (cells.cell (column), column); };
    // Accepts the integer 1 or exactly the text "1", the same texts that the strcmp tests of the
    // other form accept.
    auto isOne = [&cells, &text] (int column)
    {
        const auto cell = cells.cell (column);
        if (cell.integer)
            return *cell.integer == 1;
        return ! cell.null && std::strcmp (text (column), "1") == 0;
    };

    // The id is not reset here, so fields that are not assigned below, such as the comment, keep
    // what the row already held.
    PresetDataId& id = row.editDataId();
    id.pack.assign (text (3));
    id.name.assign (text (1));
    id.type.assign (text (2));
    id.soundDesigner.assign (text (6));
    id.instrument = static_cast<InstrumentId> (number (11));
    id.favorite = isOne (12);
    id.factory = isOne (13);
    id.mode = static_cast<PresetDataId::Mode> (number (14));
    const auto featuredCell = cells.cell (15);
    const bool featured = ! featuredCell.null && numberOf (featuredCell, 15) != PresetBrowserModel::kDBNbPresetFeaturedMax;
    const auto dbId = static_cast<std::uint64_t> (static_cast<std::int64_t> (number (4)));
    row.setCatalogueContent (dbId, text (5), featured);
}

// Callback for filterPlaylist, whose context is the model. It returns 0 even for a row it skips,
// so one odd row does not end the query.
int PresetBrowserController::dbFilterFunc (void* context, int columnCount, char** values, char**)
{
    ResultListData row;
    if (context != nullptr && readResultRow (columnCount, values, row))
        static_cast<PresetBrowserModel*> (context)->pushBackResultData (std::move (row));
    return 0;
}

int PresetBrowserController::dbFilterRowsFunc (void* context, int columnCount, char** values, char**)
{
    auto* rows = static_cast<std::vector<ResultListData>*> (context);
    if (rows == nullptr)
        return 0;
    // The row is created in the vector first and filled there, which spares a move per row. If
    // reading fails it is taken off again, and the list is as long as before.
    rows->emplace_back();
    if (! readResultRow (columnCount, values, rows->back()))
        rows->pop_back();
    return 0;
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
