/*
 * Checks how the preset browser's model opens, creates, upgrades or leaves alone its SQLite
 * catalogue, and how it answers for instruments and status variables. The tests build models on
 * one database path from the fixture and then look at the file through the model's own connection
 * or a separate one. What happens on opening depends on the schema version found: a new file gets
 * eleven tables and version 17, version 16 is emptied and rebuilt, and version 18 is left as it
 * is. The last test shows which answers remain when the SQLite library can't be loaded.
 */
#include "CatalogueTestSupport.h"

#include "TestSupport/StdoutCapture.h"

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace
{
using namespace CatalogueTestSupport;

class PresetBrowserModelTest : public CatalogueFixture
{
protected:
    // Each call builds another model on the same path, so a test can reopen the catalogue while an
    // earlier model is still alive.
    std::unique_ptr<PresetBrowserModel> open (std::vector<std::string> names = {"Tone Field"}) const
    {
        return std::make_unique<PresetBrowserModel> (dbPath, names, "MULTI", systemSqlite());
    }

    /** The schema text SQLite keeps for a creation statement. */
    static std::string stored (std::string statement)
    {
        // SQLite keeps a creation statement without this clause and without the closing semicolon,
        // so both are taken off before comparing. A statement that lacks the clause makes erase
        // throw, which fails the test.
        const std::string ifNotExists = "IF NOT EXISTS ";
        statement.erase (statement.find (ifNotExists), ifNotExists.size());
        while (! statement.empty() && (statement.back() == ' ' || statement.back() == ';'))
            statement.pop_back();
        return statement;
    }
};

TEST_F (PresetBrowserModelTest, ANewCatalogueHasTheCurrentSchema)
{
    // The capture has to start before the model is built, because the progress lines are printed
    // while it opens.
    TestSupport::StdoutCapture output;
    auto model = open();
    const auto& database = model->getDatabase();

    // Its creation is told on the console, table by table; opening it again tells only the instruments.
    std::string progress;
    for (const char* table : {"Status", "Characteristics", "Instruments", "Packs", "Preset_Characteristics", "Preset_Id",
                              "Sound_Designers", "Types", "Variations", "Preset_Playlists", "Playlists"})
        progress += std::string ("Creating table ") + table + " : success\n";
    progress += "Adding Instruments : success\n";
    EXPECT_NE (output.text().find (progress), std::string::npos) << output.text();
    // The length so far marks where the second opening starts, so that substr compares just the
    // lines it adds.
    const auto created = output.text().size();
    open ({"Tone Field"});
    EXPECT_EQ (output.text().substr (created), "Adding Instruments : success\n");

    EXPECT_EQ (database.getSchemaVersion(), 17);
    EXPECT_EQ (cell (database, "PRAGMA journal_mode"), "wal");
    // Ordering by rowid gives the tables in the order they were created, which is also the order
    // of the statements compared by index below.
    EXPECT_EQ (column (database, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY rowid"),
               (std::vector<std::string>{"Status", "Characteristics", "Instruments", "Packs", "Preset_Characteristics",
                                         "Preset_Id", "Sound_Designers", "Types", "Variations", "Preset_Playlists",
                                         "Playlists"}));
    const std::vector<std::string> statements = {
        PresetBrowserModel::sCreateTableStatus, PresetBrowserModel::sCreateTableCharacteristics,
        PresetBrowserModel::sCreateTableInstruments, PresetBrowserModel::sCreateTablePacks,
        PresetBrowserModel::sCreateTablePreset_Characteristics, PresetBrowserModel::sCreateTablePreset_Id,
        PresetBrowserModel::sCreateTableSound_Designers, PresetBrowserModel::sCreateTableTypes,
        PresetBrowserModel::sCreateTableVariations, PresetBrowserModel::sCreateTablePreset_Playlists,
        PresetBrowserModel::sCreateTablePlaylists};
    const auto schema = column (database, "SELECT sql FROM sqlite_master WHERE type = 'table' ORDER BY rowid");
    ASSERT_EQ (schema.size(), statements.size());
    for (std::size_t i = 0; i < schema.size(); ++i)
        EXPECT_EQ (schema[i], stored (statements[i]));

    EXPECT_NE (PresetBrowserModel::sCreateTablePreset_Id.find (
                   "`instrument_variation_key_id`\tINTEGER DEFAULT 1, `featured_idx` INTEGER DEFAULT 10000, `mode`\t"),
               std::string::npos);
    // The columns read back by the next query are left out here, so that it sees their defaults.
    // The rating reads 0.0 and not 0 because it is held as a real number.
    database.execute ("INSERT INTO Preset_Id (name, type, instrument_key, sound_designer, pack, file_path, "
                      "time_last_save) VALUES ('n', 0, 1, 0, 0, '/p', '0')");
    EXPECT_EQ (cell (database, "SELECT instrument_variation_key_id || ',' || featured_idx || ',' || favorite || ',' || "
                               "mode || ',' || hide_in_browser || ',' || rating FROM Preset_Id"),
               "1,10000,0,0,0,0.0");
}

TEST_F (PresetBrowserModelTest, InstrumentsAreRegisteredByTheirTableName)
{
    struct Case
    {
        std::vector<std::string> names;
        std::string ids;
        bool standalone;
    };
    // Names without a matching instrument, the empty one included, add no id. Two known names give
    // "1,3" and one gives "1", and just the single instrument counts as standalone.
    const Case cases[] = {
        {{"Tone Field"}, "1", true},
        {{"Tone Field", "Pellane"}, "1,3", false},
        {{"Nothing", ""}, "", false},
    };
    for (const auto& c : cases)
    {
        auto model = open (c.names);
        EXPECT_EQ (model->getInstrumentIdsAsString(), c.ids);
        EXPECT_EQ (model->isStandalone(), c.standalone);
        EXPECT_EQ (model->hasInstrumentIds(), ! c.ids.empty());
    }
    auto model = open ({"Pellane"});
    EXPECT_EQ (cell (model->getDatabase(), "SELECT name || ':' || version FROM Instruments WHERE key_id = 3"),
               "Pellane:3");
    EXPECT_EQ (model->GetDatabaseDir(), root);
}

TEST_F (PresetBrowserModelTest, AnOldSchemaIsEmptiedInPlaceUnderOtherConnections)
{
    {
        // The block closes this connection before the model opens. Version 16 is one below the
        // current 17, which is what makes the model empty the file.
        Database old (dbPath, 1000, systemSqlite());
        old.execute ("CREATE TABLE Preset_Id (a); CREATE TABLE Legacy (b); INSERT INTO Legacy VALUES (1)");
        old.setSchemaVersion (16);
    }
    // This connection stays open across the upgrade and must see its result afterwards.
    Database other (dbPath, 1000, systemSqlite());
    struct stat before;
    ASSERT_EQ (::stat (dbPath.c_str(), &before), 0);

    auto model = open();

    struct stat after;
    ASSERT_EQ (::stat (dbPath.c_str(), &after), 0);
    // An equal inode number shows that the file was emptied and not deleted and made again. With a
    // new file, the connection opened earlier would go on reading the old, unlinked one.
    EXPECT_EQ (before.st_ino, after.st_ino);
    EXPECT_EQ (model->getDatabase().getSchemaVersion(), 17);
    EXPECT_EQ (other.getSchemaVersion(), 17);
    EXPECT_EQ (other.count ("SELECT COUNT(*) FROM sqlite_master WHERE name = 'Legacy'"), 0u);
    EXPECT_EQ (other.count ("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table'"), 11u);
    EXPECT_EQ (other.count ("SELECT COUNT(*) FROM Preset_Id"), 0u);
}

TEST_F (PresetBrowserModelTest, NewerAndUnversionedFilesKeepTheirTables)
{
    {
        Database file (dbPath, 1000, systemSqlite());
        file.execute ("CREATE TABLE Mine (a)");
        // A version above 17 belongs to a newer schema, so the model neither lowers it nor creates
        // its own tables: Mine stays the single one.
        file.setSchemaVersion (18);
    }
    {
        auto model = open();
        EXPECT_EQ (model->getDatabase().getSchemaVersion(), 18);
        EXPECT_EQ (model->getDatabase().count ("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table'"), 1u);
    }
    {
        Database file (dbPath, 1000, systemSqlite());
        file.setSchemaVersion (0);
    }
    // Version 0 together with an existing table is raised to 17, but the table is kept and no
    // others are created, so the count is still 1.
    auto model = open();
    EXPECT_EQ (model->getDatabase().getSchemaVersion(), 17);
    EXPECT_EQ (model->getDatabase().count ("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table'"), 1u);
}

TEST_F (PresetBrowserModelTest, StatusVariables)
{
    auto model = open();
    // Both start with values that a missing variable must overwrite, which proves that the call
    // resets them.
    std::string value = "x";
    std::uint64_t timestamp = 7;
    EXPECT_EQ (model->GetStatusVariable ("DBUpdate", value, timestamp), 0);
    EXPECT_EQ (value, "");
    EXPECT_EQ (timestamp, 0u);

    // The same string carries the new value in and the previous one out: "1" goes in and "" comes
    // back, then "0" goes in and "1" comes back.
    value = "1";
    EXPECT_EQ (model->ExchangeStatusVariable ("DBUpdate", value, timestamp, true), 0);
    EXPECT_EQ (value, "");
    value = "0";
    EXPECT_EQ (model->ExchangeStatusVariable ("DBUpdate", value, timestamp, false), 0);
    EXPECT_EQ (value, "1");
    // The tolerance of 2 leaves room for the clock to move on between the write and this reading.
    EXPECT_NEAR (static_cast<double> (timestamp), static_cast<double> (Database::getDateUnsigned()), 2.0);
}

TEST (PresetBrowserModelSchema, IdentifiersAreCheckedAgainstTheSchema)
{
    // Letter case doesn't matter and an empty column checks the table alone. The rest must match
    // in full: "factory " fails for its trailing blank, and sqlite_master fails although SQLite
    // itself has it.
    const std::tuple<std::string, std::string, bool> cases[] = {
        {"Packs", "name", true},
        {"Sound_designers", "NAME", true},
        {"Preset_Id", "hide_in_browser", true},
        {"Preset_Id", "", true},
        {"Packs", "name; DROP TABLE x", false},
        {"sqlite_master", "sql", false},
        {"Packs", "factory ", false},
        {"", "", false},
    };
    for (const auto& [table, column, known] : cases)
        EXPECT_EQ (PresetBrowserModel::IsSchemaIdentifier (table, column), known) << table << "." << column;
}

TEST_F (PresetBrowserModelTest, WithoutSqliteTheModelStillBuilds)
{
    // The given library path doesn't exist in the temporary folder, so no connection can be made.
    // The id "1" is still found, which shows that it doesn't depend on the database.
    PresetBrowserModel model (dbPath, {"Tone Field"}, "MULTI", {mFolder.file ("none/libsqlite.so")});
    EXPECT_FALSE (model.getDatabase().isInitialized());
    EXPECT_EQ (model.getInstrumentIdsAsString(), "1");
    std::string value;
    std::uint64_t timestamp = 0;
    EXPECT_EQ (model.ExchangeStatusVariable ("DBUpdate", value, timestamp, true), Database::kNoConnection);
}

} // namespace
} // namespace JuceQuorvelLib
} // namespace Quorvel
