/*
 * Keeps the preset catalogue's tables in step with preset files: it adds, updates, links, finds
 * and deletes rows through SQL on getDatabase(), with values bound as parameters. A preset row
 * stores the keys of its type, designer, pack and variation, so those are resolved first, the
 * preset row is written next and its characteristic links last. addNewPresetAndGetKey creates the
 * tag rows it needs, while addPresetRow looks up packs, designers, types and characteristics that
 * must already be there. Methods with a transaction flag open one ScopedTransaction and commit it
 * at the end, and pass false to the calls they make inside it. Deleting a preset and changing its
 * favourite flag also touch the file on disk.
 */
#include "PresetBrowser/PresetBrowserController.h"

#include "CLog.h"
#include "jucequorvellib/src/Preset/PresetData.h"

#include <filesystem>
#include <sys/stat.h>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace
{
// The 64-bit parameter lets int keys, 0/1 flags and instrument ids all go through the same
// SqlValue constructor.
SqlValue number (std::int64_t value)
{
    return SqlValue (value);
}

// A timestamp of 0 means "not given": the file's modification time in seconds is used then, or a
// generated timestamp when the file cannot be examined, for example because it does not exist. Any
// other value is returned as it is and the file is not looked at.
std::uint64_t timestampOf (const std::string& path, std::uint64_t timestamp)
{
    if (timestamp != 0)
        return timestamp;
    struct stat info;
    if (::stat (path.c_str(), &info) != 0)
        return PresetDataId::GenerateTimestamp();
    return static_cast<std::uint64_t> (info.st_mtime);
}

/** The key cached for name, else what ask answers, kept when it is a key
    (not 0, which is what a lookup that found no row answers). */
template <class Name, class Ask>
auto cachedKey (std::map<Name, int>* cache, const Name& name, Ask&& ask)
{
    // With no cache, ask runs on every call; this is how single additions use it.
    if (cache != nullptr)
    {
        const auto found = cache->find (name);
        if (found != cache->end())
            return found->second;
    }
    const int key = ask();
    // A 0 kept in the map would go on answering "no row" after the row had been added, so a failed
    // lookup is asked again next time.
    if (cache != nullptr && key != 0)
        cache->emplace (name, key);
    return key;
}

/** "?, ?, ..." for count values. */
std::string placeholders (std::size_t count, const std::string& one = "?")
{
    // The defaults with count 3 give "?, ?, ?"; count 2 with "(?, ?)" gives "(?, ?), (?, ?)", one
    // group per row of a multi-row insert. A count of 0 gives empty text, which would leave an
    // unfinished statement after VALUES, so the callers here deal with empty input before they
    // build their SQL.
    std::string text;
    for (std::size_t i = 0; i < count; ++i)
        text += (i == 0 ? "" : ", ") + one;
    return text;
}

} // namespace

// With the database not initialized this answers false even when a transaction was asked for. The
// caller's transaction pointer then stays null, which is why each commit is guarded by a null
// check.
bool PresetBrowserController::beginIfAllowed (bool useTransaction) const
{
    return useTransaction && IsDbInitialized();
}

// Returns the first cell as an int. Text without digits, such as an empty cell, becomes 0, so
// callers read 0 as "not found" and no row may use it as its key.
int PresetBrowserController::getDbId (const std::string& sql, const std::vector<SqlValue>& values) const
{
    std::string cell;
    getDatabase().getCell (sql, values, cell);
    return std::atoi (cell.c_str());
}

// The path stays empty when the key has no row, so callers can test for that instead of a separate
// result.
std::string PresetBrowserController::GetPresetPath (const std::string& key) const
{
    std::string path;
    getDatabase().getCell ("SELECT file_path FROM Preset_Id WHERE key_id = ?", {SqlValue (key)}, path);
    return path;
}

// Adds without a cache, so each tag costs a query, and with the path marked as not yet canonical,
// so addPresetRow converts it. The result is the new row's key, or -1 after a logged failure.
int PresetBrowserController::addPresetFromFile (const PresetDataId& id, const std::string& path,
                                                std::uint64_t timestamp, bool useTransaction,
                                                bool hideInBrowser) const
{
    return addPresetRow (id, path, false, timestamp, useTransaction, hideInBrowser);
}

// Resolves the names in id to row keys, through the maps in keys when they are given, so that a
// long run of presets sharing a few packs and designers asks for each only once. A pack, designer
// or type without a row yields 0 and is not created here; the variation goes through
// getAndAddVariation instead.
PresetBrowserController::RowTags PresetBrowserController::lookUpTags (const PresetDataId& id, TagKeys* keys) const
{
    RowTags tags;
    // The flag is part of the map key because it is part of the query: a factory pack and a user
    // pack may share the name "Bass" and still be two rows with two keys.
    tags.pack = cachedKey (keys != nullptr ? &keys->packs : nullptr, std::make_pair (id.pack, id.factory),
                           [&]
                           {
                               return getDbId ("SELECT key_id FROM Packs WHERE name = ? AND factory = ?",
                                               {SqlValue (id.pack), number (id.factory ? 1 : 0)});
                           });
    tags.designer = cachedKey (keys != nullptr ? &keys->designers : nullptr, id.soundDesigner,
                               [&]
                               {
                                   return getDbId ("SELECT key_id FROM Sound_Designers WHERE name = ?",
                                                   {SqlValue (id.soundDesigner)});
                               });
    tags.type = cachedKey (keys != nullptr ? &keys->types : nullptr, id.type,
                           [&]
                           { return getDbId ("SELECT key_id FROM Types WHERE name = ?", {SqlValue (id.type)}); });
    // A variation is identified by its instrument and its number together, so the number alone
    // would mix up the variations of different instruments.
    tags.variation = cachedKey (keys != nullptr ? &keys->variations : nullptr,
                                std::make_pair (id.instrument, static_cast<int> (id.variation)),
                                [&]
                                { return getAndAddVariation (id.variation, id.instrument, false); });
    return tags;
}

// Adds one row and its links, and turns any standard exception into a log entry and -1, so a
// caller working through many files can go on. An exception skips the commit. Pass pathIsCanonical
// only for a path that GetCanonicalPresetPath has already produced: the text is stored as given,
// and later lookups compare it with canonical paths.
int PresetBrowserController::addPresetRow (const PresetDataId& id, const std::string& path, bool pathIsCanonical,
                                           std::uint64_t timestamp, bool useTransaction, bool hideInBrowser,
                                           TagKeys* keys) const
{
    std::unique_ptr<ScopedTransaction> transaction;
    try
    {
        if (beginIfAllowed (useTransaction))
            transaction = std::make_unique<ScopedTransaction> (getDatabase());
        timestamp = timestampOf (path, timestamp);

        const RowTags tags = lookUpTags (id, keys);
        const int key = insertPreset (id.name, tags.type, id.instrument, tags.designer, tags.pack, tags.variation,
                                      pathIsCanonical ? path : GetCanonicalPresetPath (path), id.comment, timestamp,
                                      std::to_string (static_cast<int> (id.mode)), id.favorite, hideInBrowser);
        // Runs after the insert because the links need the new key, and with false because the
        // transaction opened above already covers it. If a characteristic has no row, linking logs
        // that and changes nothing, but the preset row is kept and its key returned.
        linkPresetToCharacteristics (id.characteristics, std::to_string (key), false, keys);
        if (transaction != nullptr)
            transaction->commit();
        return key;
    }
    catch (const std::exception&)
    {
        logger().buildLog ("database", eLogError, "Error on addPresetFromFile ", id.ToString());
        return -1;
    }
}

// Takes ready tag keys and makes the path canonical before storing it, so that the row can later
// be found by the same text.
int PresetBrowserController::addPreset (const std::string& name, int typeKey, InstrumentId instrument,
                                        int soundDesignerKey, int packKey, int variationKey,
                                        const std::string& filePath, const std::string& comment,
                                        std::uint64_t timestamp, const std::string& modeText, bool favorite,
                                        bool hideInBrowser) const
{
    return insertPreset (name, typeKey, instrument, soundDesignerKey, packKey, variationKey,
                         GetCanonicalPresetPath (filePath), comment, timestamp, modeText, favorite, hideInBrowser);
}

// Expects a canonical path and tag keys that are already resolved. The values must stay in the
// order of the column list, since the twelve placeholders are filled by position.
int PresetBrowserController::insertPreset (const std::string& name, int typeKey, InstrumentId instrument,
                                           int soundDesignerKey, int packKey, int variationKey,
                                           const std::string& canonical, const std::string& comment,
                                           std::uint64_t timestamp, const std::string& modeText, bool favorite,
                                           bool hideInBrowser) const
{
    // In SQLite, OR REPLACE deletes a row that breaks a uniqueness rule and inserts a fresh one,
    // which may then have another key_id. The timestamp is bound as text, which can hold the whole
    // unsigned 64-bit range.
    getDatabase().execute (
        "INSERT OR REPLACE INTO Preset_Id (name, type, instrument_key, sound_designer, pack, "
        "instrument_variation_key_id, file_path, time_last_save, comment, mode, favorite, hide_in_browser) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {SqlValue (name), number (typeKey), number (static_cast<std::int64_t> (instrument)), number (soundDesignerKey),
         number (packKey), number (variationKey), SqlValue (canonical), SqlValue (std::to_string (timestamp)),
         SqlValue (comment), number (std::atoi (modeText.c_str())), number (favorite ? 1 : 0),
         number (hideInBrowser ? 1 : 0)});
    // The key is read back through the path, the one value here that identifies the file.
    return getDbId ("SELECT key_id FROM Preset_Id WHERE file_path = ?", {SqlValue (canonical)});
}

// Same work as addNewPresetAndGetKey with the key dropped; exceptions reach the caller.
void PresetBrowserController::addNewPreset (const PresetDataId& id, const std::string& path, unsigned long long time,
                                            bool transaction)
{
    addNewPresetAndGetKey (id, path, time, transaction);
}

// Records a batch inside one transaction. A preset that throws is logged and skipped, and the loop
// goes on to the commit, so one bad entry does not cost the others their rows.
void PresetBrowserController::addNewPresets (const std::vector<std::pair<PresetDataId, std::string>>& presets)
{
    std::unique_ptr<ScopedTransaction> transaction;
    if (beginIfAllowed (true))
        transaction = std::make_unique<ScopedTransaction> (getDatabase());
    for (const auto& [id, path] : presets)
    {
        try
        {
            // The 0 makes each row take its own file's modification time, and false avoids opening
            // a transaction inside the batch's one.
            addNewPresetAndGetKey (id, path, 0, false);
        }
        catch (const std::exception& error)
        {
            logger().buildLog ("database", eLogError, "could not record the preset ", id.ToString(), " : ",
                               error.what());
        }
    }
    if (transaction != nullptr)
        transaction->commit();
}

// Records a saved preset: it makes sure the instrument and tag rows exist, then updates the row
// that has this path or inserts a new one, and returns its key. Unlike addPresetRow it catches
// nothing, so callers must be ready for exceptions.
int PresetBrowserController::addNewPresetAndGetKey (const PresetDataId& id, const std::string& path,
                                                    std::uint64_t timestamp, bool useTransaction)
{
    std::unique_ptr<ScopedTransaction> transaction;
    if (beginIfAllowed (useTransaction))
        transaction = std::make_unique<ScopedTransaction> (getDatabase());
    timestamp = timestampOf (path, timestamp);

    addInstrument (id.instrument, GetInstrumentName (id.instrument),
                   std::to_string (GetInstrumentMajorVersion (id.instrument)));
    // These calls return the key of an existing row or of one they have just added, and 0 for an
    // empty name.
    const int pack = addPack (id.pack, id.factory);
    const int designer = addSoundDesigner (id.soundDesigner);
    const int type = addType (id.type);
    const int variation = getAndAddVariation (id.variation, id.instrument, false);

    // The row is found by the canonical path the catalogue stores, so saving
    // through a relative or linked path refreshes the existing row.
    const std::string canonical = GetCanonicalPresetPath (path);
    std::string existing;
    getDatabase().getCell ("SELECT key_id FROM Preset_Id WHERE file_path = ?", {SqlValue (canonical)}, existing);

    int key = 0;
    const std::string modeText = std::to_string (static_cast<int> (id.mode));
    if (! existing.empty())
    {
        // Updating in place keeps key_id, which the characteristic links and playlist places refer
        // to. The keys arrive as text and are never empty: a preset without a pack passes "0", so
        // the column is set to 0 instead of being left alone. The final false makes a hidden row
        // visible again.
        updatePreset (existing, std::to_string (designer), id.favorite, id.comment, timestamp, modeText,
                      std::to_string (type), std::to_string (pack), std::to_string (variation), id.name, canonical,
                      true, true, false);
        key = std::atoi (existing.c_str());
    }
    else
    {
        key = addPreset (id.name, type, id.instrument, designer, pack, variation, canonical, id.comment, timestamp,
                         modeText, id.favorite, false);
    }

    // Must come before the linking, which refuses the whole list when one of the names has no row.
    addCharacteristics (id.characteristics);
    linkPresetToCharacteristics (id.characteristics, std::to_string (key), false);
    if (transaction != nullptr)
        transaction->commit();
    return key;
}

// Changes only the columns it is given. Empty text means "leave as it is", while comment and
// favourite have their own write flags because an empty comment and false are real values. The
// save time and the hidden flag are written on every call. With just typeKey "4" and name "Pad",
// the SET list is time_last_save, type, name, hide_in_browser, and five values are bound, the
// preset key last.
int PresetBrowserController::updatePreset (const std::string& presetKey, const std::string& soundDesignerKey,
                                           bool favorite, const std::string& comment, std::uint64_t timestamp,
                                           const std::string& modeText, const std::string& typeKey,
                                           const std::string& packKey, const std::string& variationKey,
                                           const std::string& name, const std::string& filePath, bool writeComment,
                                           bool writeFavorite, bool hideInBrowser) const
{
    std::string sql = "UPDATE Preset_Id SET time_last_save = ?";
    std::vector<SqlValue> values{SqlValue (std::to_string (timestamp))};
    // Adds a column and its value together, so that placeholders and values stay in the same
    // order. A column name cannot be bound as a parameter and goes into the SQL as text, so pass
    // only literals here.
    auto set = [&sql, &values] (const char* column, SqlValue value)
    {
        sql += std::string (", ") + column + " = ?";
        values.push_back (std::move (value));
    };
    if (! soundDesignerKey.empty())
        set ("sound_designer", number (std::atoll (soundDesignerKey.c_str())));
    if (writeFavorite)
        set ("favorite", number (favorite ? 1 : 0));
    if (writeComment)
        set ("comment", SqlValue (comment));
    if (! typeKey.empty())
        set ("type", number (std::atoll (typeKey.c_str())));
    if (! packKey.empty())
        set ("pack", number (std::atoll (packKey.c_str())));
    if (! variationKey.empty())
        set ("instrument_variation_key_id", number (std::atoll (variationKey.c_str())));
    if (! name.empty())
        set ("name", SqlValue (name));
    if (! filePath.empty())
        set ("file_path", SqlValue (filePath));
    if (! modeText.empty())
        set ("mode", number (std::atoll (modeText.c_str())));
    set ("hide_in_browser", number (hideInBrowser ? 1 : 0));
    sql += " WHERE key_id = ?";
    // Has to be the last value, because the WHERE placeholder follows all those of the SET list.
    values.push_back (SqlValue (presetKey));
    return getDatabase().execute (sql, values);
}

// Convenience form for an integer key; it looks the names up without a cache.
void PresetBrowserController::linkPresetToCharacteristics (const PresetDataId& id, int presetKey,
                                                           bool useTransaction) const
{
    linkPresetToCharacteristics (id.characteristics, std::to_string (presetKey), useTransaction);
}

// Makes the preset's links equal to names: links outside the list are removed and missing ones
// added. Each name must be distinct and must already have a row in Characteristics. An empty list
// removes all links of the preset.
void PresetBrowserController::linkPresetToCharacteristics (const std::vector<std::string>& names,
                                                           const std::string& presetKey, bool useTransaction,
                                                           TagKeys* cache) const
{
    const auto& database = getDatabase();
    std::unique_ptr<ScopedTransaction> transaction;
    if (beginIfAllowed (useTransaction))
        transaction = std::make_unique<ScopedTransaction> (database);

    if (names.empty())
    {
        database.execute ("DELETE FROM Preset_Characteristics WHERE preset_key = ?", {SqlValue (presetKey)});
    }
    else
    {
        std::vector<std::string> keys;
        if (cache == nullptr)
        {
            std::vector<SqlValue> nameValues (names.begin(), names.end());
            database.getResultsAsVector ("SELECT key_id FROM Characteristics WHERE name IN ("
                                             + placeholders (names.size()) + ")",
                                         nameValues, keys);
        }
        else
        {
            // As the IN list answers: each distinct name once, in the order of
            // the names' index, and nothing for a name without a row.
            for (const auto& name : std::set<std::string> (names.begin(), names.end()))
            {
                const int key = cachedKey (&cache->characteristics, name,
                                           [&]
                                           {
                                               return getDbId ("SELECT key_id FROM Characteristics WHERE name = ?",
                                                               {SqlValue (name)});
                                           });
                if (key != 0)
                    keys.push_back (std::to_string (key));
            }
        }
        // Checked before anything is deleted, so a failed lookup leaves the old links as they
        // were. With names "Warm" and "Dark" and a row only for "Warm", there is one key for two
        // names and the method returns. A repeated name ends here too, since it yields one key.
        if (keys.size() != names.size())
        {
            logger().buildLog ("database", eLogError, "assert fail  => ", "keys.size() == names.size()", "\n",
                               "at file : ", CLog::fileNameOf (__FILE__), " +", __LINE__, "\n",
                               "Some characteristics are missing in the database");
            return;
        }

        // The preset key goes first because its placeholder precedes the NOT IN list.
        std::vector<SqlValue> values{SqlValue (presetKey)};
        for (const auto& key : keys)
            values.push_back (number (std::atoll (key.c_str())));
        // Only links that are no longer wanted go; those that stay are not rewritten.
        database.execute ("DELETE FROM Preset_Characteristics WHERE preset_key = ? AND characteristic_key NOT IN ("
                              + placeholders (keys.size()) + ")",
                          values);

        // One pair per link, flattened: preset 7 with keys 3 and 5 binds 7, 3, 7, 5 to "(?, ?),
        // (?, ?)".
        std::vector<SqlValue> pairs;
        for (const auto& key : keys)
        {
            pairs.push_back (SqlValue (presetKey));
            pairs.push_back (number (std::atoll (key.c_str())));
        }
        database.execute ("INSERT OR IGNORE INTO Preset_Characteristics (preset_key, characteristic_key) VALUES "
                              + placeholders (keys.size(), "(?, ?)"),
                          pairs);
    }
    if (transaction != nullptr)
        transaction->commit();
}

//==============================================================================
void PresetBrowserController::addInstrument (InstrumentId instrument, const std::string& name,
                                             const std::string& version) const
{
    // The enum value itself serves as key_id, so a preset's instrument_key needs no lookup. An
    // instrument without a value or a name gets no row.
    if (instrument == kInstrumentNone || name.empty())
        return;
    // An instrument already listed keeps its stored name and version; an empty version is stored
    // as "1".
    getDatabase().execute ("INSERT OR IGNORE INTO Instruments (key_id, name, version) VALUES (?, ?, ?)",
                           {number (static_cast<std::int64_t> (instrument)), SqlValue (name),
                            SqlValue (version.empty() ? std::string ("1") : version)});
}

// Finds the id from the name and returns kInstrumentNone, adding nothing, when the name is
// unknown. An empty version is refused here, so the "1" fallback of the other overload is not
// reached this way.
InstrumentId PresetBrowserController::addInstrument (const std::string& name, const std::string& version) const
{
    if (name.empty() || version.empty())
        return kInstrumentNone;
    const InstrumentId id = JuceQuorvelLib::GetInstrumentId (name);
    if (id == kInstrumentNone)
        return kInstrumentNone;
    addInstrument (id, name, version);
    return id;
}

// Adds the pack if it is missing and returns its key either way. An empty name adds nothing and
// returns 0, the key that stands for "no pack" in a preset row.
int PresetBrowserController::addPack (const std::string& name, bool factory) const
{
    if (name.empty())
        return 0;
    getDatabase().execute ("INSERT OR IGNORE INTO Packs (name, factory) VALUES (?, ?)",
                           {SqlValue (name), number (factory ? 1 : 0)});
    // An ignored insert creates no row whose id could be used, so the key is queried in both
    // cases, with the same name and flag.
    return getDbId ("SELECT key_id FROM Packs WHERE name = ? AND factory = ?",
                    {SqlValue (name), number (factory ? 1 : 0)});
}

// Works as addPack does, with the name alone as the identity.
int PresetBrowserController::addSoundDesigner (const std::string& name) const
{
    if (name.empty())
        return 0;
    getDatabase().execute ("INSERT OR IGNORE INTO Sound_Designers (name) VALUES (?)", {SqlValue (name)});
    return getDbId ("SELECT key_id FROM Sound_Designers WHERE name = ?", {SqlValue (name)});
}

int PresetBrowserController::addType (const std::string& name) const
{
    if (name.empty())
        return 0;
    getDatabase().execute ("INSERT OR IGNORE INTO Types (name) VALUES (?)", {SqlValue (name)});
    return getDbId ("SELECT key_id FROM Types WHERE name = ?", {SqlValue (name)});
}

namespace
{
template <typename Container>
void insertNames (const Database& database, const char* table, const Container& names)
{
    // Without this, empty input would produce a VALUES clause with no rows, which is a syntax
    // error.
    if (names.empty())
        return;
    std::vector<SqlValue> values (names.begin(), names.end());
    // Adds all names in one statement: two types become "INSERT OR IGNORE INTO Types (name) VALUES
    // (?), (?)". The table name is put in as text, so callers must pass a literal. Nothing is
    // returned; keys are looked up later by name.
    database.execute (std::string ("INSERT OR IGNORE INTO ") + table + " (name) VALUES "
                          + placeholders (values.size(), "(?)"),
                      values);
}
} // namespace

void PresetBrowserController::addCharacteristics (const std::vector<std::string>& names) const
{
    insertNames (getDatabase(), "Characteristics", names);
}

void PresetBrowserController::addCharacteristics (const std::set<std::string>& names) const
{
    insertNames (getDatabase(), "Characteristics", names);
}

void PresetBrowserController::addTypes (const std::set<std::string>& names) const
{
    insertNames (getDatabase(), "Types", names);
}

void PresetBrowserController::addSoundDesigners (const std::set<std::string>& names) const
{
    insertNames (getDatabase(), "Sound_Designers", names);
}

// Fills Packs ahead of a run of addPresetRow calls, which do not create packs themselves. Each
// pair supplies two values, the name and then the flag as 0 or 1.
void PresetBrowserController::addPacks (const std::set<std::pair<std::string, bool>>& packs) const
{
    if (packs.empty())
        return;
    std::vector<SqlValue> values;
    for (const auto& [name, factory] : packs)
    {
        values.push_back (SqlValue (name));
        values.push_back (number (factory ? 1 : 0));
    }
    getDatabase().execute ("INSERT OR IGNORE INTO Packs (name,factory) VALUES " + placeholders (packs.size(), "(?, ?)"),
                           values);
}

void PresetBrowserController::addInstruments (const std::set<InstrumentId>& instruments) const
{
    if (instruments.empty())
        return;
    // Three values per instrument in the order key, name, major version, so two instruments bind
    // six values to two groups.
    std::vector<SqlValue> values;
    for (const auto instrument : instruments)
    {
        values.push_back (number (static_cast<std::int64_t> (instrument)));
        values.push_back (SqlValue (GetInstrumentName (instrument)));
        values.push_back (SqlValue (std::to_string (GetInstrumentMajorVersion (instrument))));
    }
    getDatabase().execute ("INSERT OR IGNORE INTO Instruments (key_id, name, version) VALUES "
                               + placeholders (instruments.size(), "(?, ?, ?)"),
                           values);
}

//==============================================================================
void PresetBrowserController::DeletePreset (const std::string& key, const std::string& path)
{
    // The file goes first: a preset whose file stays must keep its row and its
    // playlist places, whatever transaction state the connection is in.
    std::error_code error;
    // The error_code form reports failure without throwing. A file that is already gone is not an
    // error for it, so the rows of such a preset are still cleaned up.
    std::filesystem::remove (path, error);
    if (error)
    {
        logger().buildLog ("preset", eLogError, QUORVEL_HERE, "Failed to remove preset ", key,
                           " with error : ", error.message());
        return;
    }

    const auto& database = getDatabase();
    std::unique_ptr<ScopedTransaction> transaction;
    if (beginIfAllowed (true))
        transaction = std::make_unique<ScopedTransaction> (database);
    // The playlist place is emptied with -1 instead of being deleted, so the playlist keeps its
    // row for that place. It shares a transaction with the two deletes, so that the three tables
    // change together.
    database.execute ("UPDATE Preset_Playlists SET preset_key = -1 WHERE preset_key = ?", {SqlValue (key)});
    database.execute ("DELETE FROM Preset_Characteristics WHERE preset_key = ?", {SqlValue (key)});
    database.execute ("DELETE FROM Preset_Id WHERE key_id = ?", {SqlValue (key)});
    if (transaction != nullptr)
        transaction->commit();
}

// The path is read from the row before the deletion starts, since the row is the only source for
// it here.
void PresetBrowserController::DeletePresetWithId (const std::string& key)
{
    DeletePreset (key, GetPresetPath (key));
}

// The row is searched by the canonical form, as the catalogue stores it, while the file is removed
// through the path as given.
void PresetBrowserController::DeletePresetWithPath (const std::string& path)
{
    std::string key;
    getDatabase().getCell ("SELECT key_id FROM Preset_Id WHERE file_path = ?", {SqlValue (GetCanonicalPresetPath (path))},
                           key);
    DeletePreset (key, path);
}

void PresetBrowserController::SetFavorite (const std::vector<std::string>& keys, bool favorite)
{
    // Updates the catalogue for all keys with one statement; the loop below then carries the flag
    // into each preset's file.
    SetColumnForAllPresets (keys, "favorite", favorite ? "1" : "0");
    for (const auto& key : keys)
    {
        const std::string path = GetPresetPath (key);
        PresetData data;
        if (! PresetData::ReadPresetFile (path, data, true))
        {
            logger().buildLog ("preset", eLogError, QUORVEL_HERE, "Cannot read preset ", path);
            return;
        }
        data.id.favorite = favorite;
        // A factory preset's own file is not rewritten through WritePresetFile; its changed id
        // goes through WritePresetFactoryModifiedInfo instead.
        const bool written = data.id.factory ? PresetData::WritePresetFactoryModifiedInfo (path, data.id)
                                             : PresetData::WritePresetFile (path, data);
        if (! written)
        {
            logger().buildLog ("preset", eLogError, QUORVEL_HERE, "Cannot write preset ", path);
            return;
        }
    }
}

// Sets one column to the same value in all the given rows; an empty key list does nothing.
void PresetBrowserController::SetColumnForAllPresets (const std::vector<std::string>& keys, const std::string& column,
                                                      const std::string& value)
{
    if (keys.empty())
        return;
    // The column name becomes part of the SQL text because it cannot be bound, so it has to be a
    // known Preset_Id column; anything else is logged and refused.
    if (! PresetBrowserModel::IsSchemaIdentifier ("Preset_Id", column))
    {
        logger().buildLog ("database", eLogError, QUORVEL_HERE, "Refused to set unknown column ", column);
        return;
    }
    // The new value comes first, then the keys, as the placeholders stand: value "1" for keys "3"
    // and "8" binds 1, 3, 8.
    std::vector<SqlValue> values{SqlValue (value)};
    values.insert (values.end(), keys.begin(), keys.end());
    getDatabase().execute ("UPDATE Preset_Id SET " + column + " = ? WHERE key_id IN (" + placeholders (keys.size())
                               + ")",
                           values);
}

//==============================================================================
std::string PresetBrowserController::getPresetPath (const PresetDataId& id) const
{
    // Matches name, instrument and pack name; the factory flag plays no part. Because of the inner
    // join, a preset whose pack key is 0 or has no row in Packs is not found and gives an empty
    // path.
    std::string path;
    getDatabase().getCell ("SELECT file_path FROM Preset_Id pi INNER JOIN Packs p ON p.key_id = pi.pack WHERE "
                           "pi.name = ? AND pi.instrument_key = ? AND p.name = ?",
                           {SqlValue (id.name), number (static_cast<std::int64_t> (id.instrument)), SqlValue (id.pack)},
                           path);
    return path;
}

// Looks across all instruments and packs. Presence is judged by the path, so a row with an empty
// file_path counts as not found.
bool PresetBrowserController::findPresetName (const std::string& name) const
{
    std::string path;
    getDatabase().getCell ("SELECT file_path FROM Preset_Id WHERE name = ?", {SqlValue (name)}, path);
    return ! path.empty();
}

// True for a factory or a user pack of that name, as the flag is not compared.
bool PresetBrowserController::findPackName (const std::string& name) const
{
    std::string found;
    getDatabase().getCell ("SELECT name FROM Packs WHERE name = ?", {SqlValue (name)}, found);
    return ! found.empty();
}

// Counts the presets of the model's instruments, or of the whole catalogue when none is chosen. No
// other filter is applied and hidden presets are counted too, so this is an upper limit for a
// result list, not its present size.
unsigned PresetBrowserController::getMaxResultSize() const
{
    const auto& ids = mModel.getInstrumentIds();
    if (ids.empty())
        return static_cast<unsigned> (getDatabase().count ("SELECT COUNT(key_id) FROM Preset_Id"));
    std::vector<SqlValue> values (ids.begin(), ids.end());
    return static_cast<unsigned> (getDatabase().count (
        "SELECT COUNT(key_id) FROM Preset_Id WHERE instrument_key IN (" + placeholders (ids.size()) + ")", values));
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
