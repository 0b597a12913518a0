/*
 * Opens the preset catalogue, an SQLite file, and readies it for browsing: an older schema is
 * emptied, tables are created in a file that has none, the indexes are ensured and the served
 * instruments are registered, in that order because each step builds on the one before. The ids of
 * the instruments stay in memory beside the connection. Status variables are a small name and
 * value store in the same file, which instances exchange under a write lock. Two static checks vet
 * identifiers and numbers before they are spelled into SQL.
 */
#include "PresetBrowser/PresetBrowserModel.h"

#include "CLog.h"
#include "ModulePath.h"
#include "stlutils.h"

#include <map>
#include <set>

namespace Quorvel
{
namespace JuceQuorvelLib
{
const std::string PresetBrowserModel::sCreateTableStatus =
    "CREATE TABLE IF NOT EXISTS `Status` (`name` TEXT NOT NULL, `value` TEXT NOT NULL, `timestamp` TEXT NOT NULL, "
    "PRIMARY KEY(name)); ";
const std::string PresetBrowserModel::sCreateTableCharacteristics =
    "CREATE TABLE IF NOT EXISTS `Characteristics` (`key_id` INTEGER, `name` TEXT UNIQUE NOT NULL, PRIMARY "
    "KEY(key_id));";
const std::string PresetBrowserModel::sCreateTableInstruments =
    "CREATE TABLE IF NOT EXISTS `Instruments` (`key_id` INTEGER, `name` TEXT NOT NULL, `version` TEXT NOT NULL, "
    "PRIMARY KEY(key_id));";
// A name is unique only together with factory: ('Bass', 0) and ('Bass', 1) are two packs, while a
// second ('Bass', 1) is refused.
const std::string PresetBrowserModel::sCreateTablePacks =
    "CREATE TABLE IF NOT EXISTS `Packs` ( `key_id` INTEGER, `name` TEXT NOT NULL, `factory` INTEGER DEFAULT 0, "
    "PRIMARY KEY(key_id),CONSTRAINT uc_Pack UNIQUE (name,factory));";
const std::string PresetBrowserModel::sCreateTablePreset_Characteristics =
    "CREATE TABLE IF NOT EXISTS `Preset_Characteristics` ( `key_id` INTEGER NOT NULL, `preset_key` INTEGER, "
    "`characteristic_key` INTEGER, PRIMARY KEY(key_id), FOREIGN KEY(`preset_key`) REFERENCES Preset_Id(key_id), "
    "FOREIGN KEY(`characteristic_key`) REFERENCES Characteristics(key_id), CONSTRAINT uc_Preset_Char UNIQUE "
    "(preset_key,characteristic_key)); ";
// The two constants are spelled in at program start, giving DEFAULT 1 for the variation and
// DEFAULT 10000 for featured_idx. file_path is unique, so one path cannot be catalogued twice.
const std::string PresetBrowserModel::sCreateTablePreset_Id =
    "CREATE TABLE IF NOT EXISTS `Preset_Id` ( `key_id` INTEGER, `name`\tTEXT NOT NULL, `type`\tINTEGER NOT NULL, "
    "`instrument_key` INTEGER NOT NULL, `sound_designer` INTEGER NOT NULL, `rating` REAL NOT NULL DEFAULT 0.0, "
    "`pack`\tINTEGER NOT NULL, `comment` TEXT NOT NULL DEFAULT '', `file_path` TEXT UNIQUE NOT NULL, "
    "`time_last_save` TEXT NOT NULL, `favorite`\tINTEGER DEFAULT 0, `instrument_variation_key_id`\tINTEGER DEFAULT "
    + std::to_string (sGetDefaultVariationsKeyId) + ", `featured_idx` INTEGER DEFAULT "
    + std::to_string (kDBNbPresetFeaturedMax)
    + ", `mode`\tINTEGER DEFAULT 0, `hide_in_browser` INTEGER DEFAULT 0, PRIMARY KEY(key_id), FOREIGN "
      "KEY(`instrument_key`) REFERENCES Instruments ( key_id ) ); ";
const std::string PresetBrowserModel::sCreateTableSound_Designers =
    "CREATE TABLE IF NOT EXISTS `Sound_Designers` ( `key_id` INTEGER, `name` TEXT UNIQUE NOT NULL, PRIMARY "
    "KEY(key_id)); ";
const std::string PresetBrowserModel::sCreateTableTypes =
    "CREATE TABLE IF NOT EXISTS `Types` (`key_id` INTEGER, `name` TEXT UNIQUE NOT NULL, PRIMARY KEY(key_id)); ";
const std::string PresetBrowserModel::sCreateTableVariations =
    "CREATE TABLE IF NOT EXISTS `Variations` (`key_id` INTEGER, `name` TEXT NOT NULL, `variation_idx` INTEGER "
    "DEFAULT 0, `instrument_id` INTEGER DEFAULT 0, PRIMARY KEY(key_id), CONSTRAINT uc_Variation UNIQUE "
    "(variation_idx,name,instrument_id)); ";
const std::string PresetBrowserModel::sCreateTablePreset_Playlists =
    "CREATE TABLE IF NOT EXISTS `Preset_Playlists` ( `key_id` INTEGER NOT NULL, `preset_key` INTEGER DEFAULT -1, "
    "`playlist_key` INTEGER, `idx` INTEGER DEFAULT 0, PRIMARY KEY(key_id), FOREIGN KEY(`preset_key`) REFERENCES "
    "Preset_Id(key_id), FOREIGN KEY(`playlist_key`) REFERENCES Playlists(key_id) ); ";
const std::string PresetBrowserModel::sCreateTablePlaylists =
    "CREATE TABLE IF NOT EXISTS `Playlists` (`key_id` INTEGER, `name` TEXT NOT NULL DEFAULT '', `idx` INTEGER "
    "DEFAULT 0, `instrument_id` INTEGER DEFAULT 0, `factory` INTEGER DEFAULT 0,  PRIMARY KEY(key_id));";
const std::string PresetBrowserModel::sCountDatabaseTables = "SELECT COUNT(*) FROM sqlite_master WHERE type = 'table'";

namespace
{
constexpr int kBusyTimeOutMs = 1000;

std::string lowerCase (std::string text)
{
    // tolower is undefined for negative values other than EOF, which a plain char outside ASCII
    // can become, hence the cast to unsigned char.
    for (auto& c : text)
        c = static_cast<char> (std::tolower (static_cast<unsigned char> (c)));
    return text;
}
} // namespace

bool PresetBrowserModel::IsSchemaIdentifier (const std::string& table, const std::string& column)
{
    // The names are in lower case because both arguments are lowered before the lookup. A column
    // added to a CREATE TABLE statement must be added here too, or it is refused.
    static const std::map<std::string, std::set<std::string>> schema = {
        {"status", {"name", "value", "timestamp"}},
        {"characteristics", {"key_id", "name"}},
        {"instruments", {"key_id", "name", "version"}},
        {"packs", {"key_id", "name", "factory"}},
        {"preset_characteristics", {"key_id", "preset_key", "characteristic_key"}},
        {"preset_id",
         {"key_id", "name", "type", "instrument_key", "sound_designer", "rating", "pack", "comment", "file_path",
          "time_last_save", "favorite", "instrument_variation_key_id", "featured_idx", "mode", "hide_in_browser"}},
        {"sound_designers", {"key_id", "name"}},
        {"types", {"key_id", "name"}},
        {"variations", {"key_id", "name", "variation_idx", "instrument_id"}},
        {"preset_playlists", {"key_id", "preset_key", "playlist_key", "idx"}},
        {"playlists", {"key_id", "name", "idx", "instrument_id", "factory"}},
    };
    // An empty column asks about the table alone. Preset_Id with Rating is accepted, Packs with
    // rating is not.
    const auto found = schema.find (lowerCase (table));
    return found != schema.end() && (column.empty() || found->second.count (lowerCase (column)) != 0);
}

bool PresetBrowserModel::IsDecimalLiteral (const std::string& text)
{
    // Eighteen digits reach at most 999999999999999999, below the 64-bit limit of
    // 9223372036854775807, so no overflow test is needed. The sign counts as a character, which
    // leaves a negative number 17 digits.
    if (text.empty() || text.size() > 18)
        return false;
    const std::size_t first = text[0] == '-' ? 1 : 0;
    if (first == text.size())
        return false;
    for (std::size_t i = first; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9')
            return false;
    return true;
}

PresetBrowserModel::PresetBrowserModel (const std::string& path, const std::vector<std::string>& instrumentNames,
                                        const std::string& multiInstrumentName,
                                        const std::vector<std::string>& libraryCandidates)
    : mDatabase (path, kBusyTimeOutMs, libraryCandidates)
    , mDatabasePath (path)
{
    // A file at version 0 is only stamped with 17, one from 1 to 16 is emptied, and one at 17 or
    // above, such as 18, keeps its contents and its version.
    const int version = mDatabase.getSchemaVersion();
    if (version == 0)
        mDatabase.setSchemaVersion (sSchemaVersion);
    else if (version < sSchemaVersion)
        emptyOldSchema();

    if (mDatabase.count (sCountDatabaseTables) == 0)
        createTables();
    // Runs on every open, so a file whose tables already existed gains the indexes it lacks.
    createIndexes();

    setInstrumentIds (instrumentNames, multiInstrumentName);
}

void PresetBrowserModel::emptyOldSchema()
{
    // Other instances may hold the file open: it is emptied in place, under one
    // exclusive transaction, rather than deleted beneath their connections.
    if (mDatabase.execute ("BEGIN EXCLUSIVE") != 0)
        return;

    // Read again under the lock: another instance may have emptied the file since the constructor
    // looked, and its new tables must not be dropped.
    const int version = mDatabase.getSchemaVersion();
    if (version > 0 && version < sSchemaVersion)
    {
        // The names are collected before the first DROP, so that no query is still reading
        // sqlite_master while the drops change it. Names starting with sqlite_ are reserved for
        // SQLite's own tables.
        std::vector<std::string> tables;
        mDatabase.getResultsAsVector ("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'",
                                      tables);
        bool dropped = true;
        for (const auto& table : tables)
        {
            // Doubling the quotes keeps any name a single identifier: a"b is spelled "a""b".
            std::string quoted;
            for (char c : table)
                quoted += c == '"' ? std::string ("\"\"") : std::string (1, c);
            // The call stands left of &&, so a non-zero result does not stop the remaining drops.
            dropped = mDatabase.execute ("DROP TABLE IF EXISTS \"" + quoted + "\"") == 0 && dropped;
        }
        if (! dropped)
        {
            mDatabase.execute ("ROLLBACK");
            return;
        }
        // Set while the exclusive lock is still held, so that an instance waiting to do the same
        // reads 17 afterwards and drops nothing.
        mDatabase.setSchemaVersion (sSchemaVersion);
    }
    mDatabase.execute ("COMMIT");
}

void PresetBrowserModel::createTables() const
{
    struct Table
    {
        const char* progress;
        const std::string& statement;
    };
    // Preset_Characteristics refers to Preset_Id before that table exists, which SQLite accepts:
    // it resolves foreign keys when rows change, not when a table is created.
    const Table tables[] = {
        {"Creating table Status : ", sCreateTableStatus},
        {"Creating table Characteristics : ", sCreateTableCharacteristics},
        {"Creating table Instruments : ", sCreateTableInstruments},
        {"Creating table Packs : ", sCreateTablePacks},
        {"Creating table Preset_Characteristics : ", sCreateTablePreset_Characteristics},
        {"Creating table Preset_Id : ", sCreateTablePreset_Id},
        {"Creating table Sound_Designers : ", sCreateTableSound_Designers},
        {"Creating table Types : ", sCreateTableTypes},
        {"Creating table Variations : ", sCreateTableVariations},
        {"Creating table Preset_Playlists : ", sCreateTablePreset_Playlists},
        {"Creating table Playlists : ", sCreateTablePlaylists},
    };

    // A new catalogue is rare and worth seeing where the program's console is read.
    auto& log = logger();
    ScopedTransaction transaction (mDatabase);
    try
    {
        for (const auto& table : tables)
        {
            // Printed before the statement runs, so that when a table's statement throws, the fail
            // line follows the name of that table.
            log.printToStandardOutput (table.progress);
            mDatabase.execute (table.statement);
            log.printToStandardOutput ("success\n");
        }
        // Inside the transaction, so that tables and indexes are committed together.
        createIndexes();
        transaction.commit();
    }
    catch (const std::runtime_error&)
    {
        log.printToStandardOutput ("fail\n");
        throw;
    }
}

void PresetBrowserModel::createSchema() const
{
    if (mDatabase.count (sCountDatabaseTables) == 0)
        createTables();
}

void PresetBrowserModel::setInstrumentIds (const std::vector<std::string>& names, const std::string& multiName)
{
    // Cleared first, so a second call replaces the list. Without names the list stays empty, but
    // the multi-instrument name is still taken.
    mInstrumentIds.clear();
    mMultiInstrumentName = multiName;
    if (names.empty())
        return;

    logger().printToStandardOutput ("Adding Instruments : ");

    for (const auto& name : names)
    {
        const InstrumentId id = GetInstrumentId (name);
        const std::int32_t major = GetInstrumentMajorVersion (id);
        if (major == 0 || name.empty())
            continue;
        // A row that already reads the same is not written again: every start
        // would otherwise leave a write in the log for the next checkpoint.
        const std::vector<SqlValue> row = {SqlValue (static_cast<std::int64_t> (id)), SqlValue (name),
                                           SqlValue (std::to_string (major))};
        // All three values must match, so a changed name or version makes the count 0 and the row
        // is replaced through its key_id.
        if (mDatabase.count ("SELECT COUNT(*) FROM Instruments WHERE key_id = ? AND name = ? AND version = ?", row) != 1)
            mDatabase.execute ("INSERT OR REPLACE INTO Instruments (key_id, name, version) VALUES (?, ?, ?)", row);
        // Reached for unchanged rows too, since the list holds the served instruments and not the
        // rows written. A name given twice is listed twice.
        mInstrumentIds.push_back (std::to_string (static_cast<std::uint32_t> (id)));
    }
    logger().printToStandardOutput ("success\n");
}

std::string PresetBrowserModel::getInstrumentIdsAsString() const
{
    return stlutils::join (",", mInstrumentIds.begin(), mInstrumentIds.end());
}

std::string PresetBrowserModel::GetDatabaseDir() const
{
    return GetFolder (mDatabasePath);
}

//==============================================================================
int PresetBrowserModel::GetStatusVariable (const std::string& name, std::string& value, std::uint64_t& timestamp) const
{
    // Reset up front because a name without a row also returns 0: the caller then finds an empty
    // value and timestamp 0.
    value.clear();
    timestamp = 0;
    try
    {
        return mDatabase.execute ("SELECT value,timestamp FROM Status WHERE name = ?", {SqlValue (name)},
                                  [&value, &timestamp] (int columns, char** cells, char**)
                                  {
                                      if (columns >= 2)
                                      {
                                          value = cells[0] != nullptr ? cells[0] : "";
                                          timestamp = cells[1] != nullptr ? std::strtoull (cells[1], nullptr, 10) : 0;
                                      }
                                      return 0;
                                  });
    }
    catch (const DatabaseError& error)
    {
        // The failure becomes a code here, which is how ExchangeStatusVariable learns of a failed
        // read while its transaction is open.
        return error.mCode;
    }
}

int PresetBrowserModel::SetStatusVariable (const std::string& name, const std::string& value) const
{
    try
    {
        return mDatabase.execute ("INSERT OR REPLACE INTO Status (name, value, timestamp) VALUES (?, ?, ?)",
                                  {SqlValue (name), SqlValue (value), SqlValue (Database::getDate())});
    }
    catch (const DatabaseError& error)
    {
        return error.mCode;
    }
}

int PresetBrowserModel::ExchangeStatusVariable (const std::string& name, std::string& value, std::uint64_t& timestamp,
                                                bool fullCheckpoint) const
{
    if (mDatabase.isInitialized())
        mDatabase.checkpoint (fullCheckpoint);

    // IMMEDIATE takes the write lock before the read, so two instances starting
    // together cannot both read a free claim.
    const int begun = mDatabase.execute ("BEGIN IMMEDIATE");
    // Nothing has been read or written yet, so value and timestamp keep what the caller passed.
    if (begun != 0)
        return begun;
    try
    {
        // The old value goes into a local because value still holds the one to be written. With A
        // stored and B passed in, the row becomes B and value comes back as A, with A's timestamp.
        std::string previous;
        const int read = GetStatusVariable (name, previous, timestamp);
        if (read != 0)
        {
            // Nothing was written, so this COMMIT only ends the transaction and gives up the write
            // lock.
            mDatabase.execute ("COMMIT");
            return read;
        }
        const int written = SetStatusVariable (name, value);
        value = previous;
        mDatabase.execute ("COMMIT");
        if (mDatabase.isInitialized())
            mDatabase.checkpoint (fullCheckpoint);
        return written;
    }
    catch (...)
    {
        // Without it the connection could stay inside the transaction and keep other instances
        // from writing.
        mDatabase.execute ("ROLLBACK");
        throw;
    }
}

} // namespace JuceQuorvelLib
} // namespace Quorvel
