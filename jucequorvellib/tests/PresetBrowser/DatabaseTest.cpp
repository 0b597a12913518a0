/*
 * Checks the SQLite wrapper through the result codes it answers, where 0 means success, through
 * values read back with SQL, and through the lines that mSink captures. The tests that need a
 * database open it at the fixture's dbPath in a temporary folder, often twice, because a second
 * connection shows what the first left in the file. The earliest tests vary the library candidates
 * passed to the constructor; later ones load the system library and cover opening, damage, row
 * readers, binding, transactions and locking. Captured lines accumulate, so mSink is cleared
 * wherever earlier output would blur a later check.
 */
#include "CatalogueTestSupport.h"

#include <chrono>
#include <fstream>
#include <thread>

namespace Quorvel
{
namespace JuceQuorvelLib
{
namespace
{
using namespace CatalogueTestSupport;

class DatabaseTest : public CatalogueFixture
{
protected:
    void SetUp() override
    {
        CatalogueFixture::SetUp();
        // The damage tests look for the "ReCreateDatabase" notice, so this category is switched on
        // at notice level once the base set-up has run.
        LogCapture::EnableCategory ("database", eLogNotice);
    }

    // Writes bytes unchanged below the temporary folder and answers the path. The name may include
    // a subfolder, but that folder must exist already, since the stream does not create it.
    std::string writeBytes (const std::string& name, const std::string& bytes) const
    {
        const std::string path = mFolder.file (name);
        // The stream is a temporary that closes at the end of this statement, so the bytes are in
        // the file before a Database opens it.
        std::ofstream (path, std::ios::binary) << bytes;
        return path;
    }
};

TEST_F (DatabaseTest, WithoutAnyLibraryEveryStatementAnswersNoConnection)
{
    Database database (dbPath, 1000, {mFolder.file ("Shared/libsqlite.so"), mFolder.file ("dev/libsqlite.so")});

    EXPECT_FALSE (database.isInitialized());
    // One line reports both candidates together, not one line per candidate.
    EXPECT_EQ (mSink.Count ("Failed to find sqlite dynamic library"), 1u);
    EXPECT_TRUE (mSink.Contains ("database", "error",
                                 "Failed to find sqlite dynamic library" + mFolder.file ("Shared/libsqlite.so") + "  ; "
                                     + mFolder.file ("dev/libsqlite.so")));
    // From here on the log must stay empty: calls without a connection report failure by their
    // answer alone.
    mSink.Clear();
    EXPECT_EQ (database.execute ("SELECT 1"), Database::kNoConnection);
    // A sentinel, to show that a failed read leaves the caller's string untouched.
    std::string value = "kept";
    EXPECT_EQ (database.getCell ("SELECT 1", value), Database::kNoConnection);
    EXPECT_EQ (value, "kept");
    EXPECT_EQ (database.count ("SELECT 1"), 0u);
    EXPECT_EQ (database.getSchemaVersion(), 0);
    EXPECT_EQ (mSink.GetLineCount(), 0u);
    EXPECT_FALSE (std::filesystem::exists (dbPath));
}

TEST_F (DatabaseTest, OnlyTheFirstExistingCandidateIsTried)
{
    // A file that is not a library comes first; the good system library after it is not tried.
    const std::string broken = writeBytes ("libsqlite.so", "not a library");
    Database database (dbPath, 1000, {mFolder.file ("missing/libsqlite.so"), broken, "libsqlite3.so.0"});

    EXPECT_FALSE (database.isInitialized());
    // The missing first path is passed over, but the second exists and so settles the choice even
    // though it cannot be loaded.
    EXPECT_TRUE (mSink.Contains ("Failed to load sqlite dynamic library from " + broken));
    // The asserted expression is matched as text, so renaming anything in it means changing this
    // line too.
    EXPECT_TRUE (mSink.Contains ("assert fail  => loadLibrarySuccess = mSharedSQLite.LoadLibrary(devPath.c_str(), false)"));
}

TEST_F (DatabaseTest, ALibraryWithoutTheEntryPointsStaysUninitialised)
{
    // zlib is a genuine shared library, so loading succeeds and the failure comes from looking up
    // the SQLite functions.
    Database database (dbPath, 1000, {"libz.so.1"});

    EXPECT_FALSE (database.isInitialized());
    EXPECT_TRUE (mSink.Contains ("database", "error", "Failed to load sqlite functions"));
}

TEST_F (DatabaseTest, TheStandardCandidatesEndWithTheSystemLibraryAndSkipTheWorkingFolder)
{
    const auto candidates = Database::GetStandardLibraryCandidates ("/a/b/db.db3");

    ASSERT_GE (candidates.size(), 2u);
    // The first candidate is derived from the database's own folder: /a/b/db.db3 leads to
    // /a/b/../Shared.
    EXPECT_EQ (candidates.front(), "/a/b/../Shared/libsqlite.so");
    EXPECT_EQ (candidates.back(), "libsqlite3.so.0");
    for (const auto& candidate : candidates)
        EXPECT_NE (candidate, "./libsqlite.so");
}

TEST_F (DatabaseTest, ANewFileIsEmptyAndInWalMode)
{
    Database database (dbPath, 1000, systemSqlite());

    ASSERT_TRUE (database.isInitialized());
    EXPECT_EQ (cell (database, "PRAGMA journal_mode"), "wal");
    EXPECT_EQ (database.getSchemaVersion(), 0);
    EXPECT_EQ (database.count ("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table'"), 0u);
    EXPECT_TRUE (mSink.Contains ("[execute] PRAGMA journal_mode=WAL"));

    mSink.Clear();
    Database again (dbPath, 1000, systemSqlite());
    EXPECT_TRUE (mSink.Contains ("openDatabase"));
    EXPECT_FALSE (mSink.Contains ("PRAGMA journal_mode=WAL"));
}

TEST_F (DatabaseTest, ADamagedFileIsRecreatedWithoutItsCompanions)
{
    // This is the file dbPath names. Filled with one repeated byte, it lacks the header SQLite
    // requires and cannot be read as a database.
    writeBytes ("Presets/db.db3", std::string (8192, '\x5a'));
    writeBytes ("Presets/db.db3-journal", std::string (512, '\x11'));
    writeBytes ("Presets/db.db3-shm", std::string (512, '\x22'));

    Database database (dbPath, 1000, systemSqlite());

    ASSERT_TRUE (database.isInitialized());
    EXPECT_TRUE (mSink.Contains ("database", "notice", "ReCreateDatabase"));
    EXPECT_FALSE (database.isCorrupted());
    // The -shm file is not checked, because an open connection in WAL mode can have one of its
    // own.
    EXPECT_FALSE (std::filesystem::exists (dbPath + "-journal"));
    EXPECT_EQ (database.execute ("CREATE TABLE t (a)"), 0);
}

TEST_F (DatabaseTest, AnIndexThatDisagreesWithItsRowsCountsAsDamage)
{
    {
        Database database (dbPath, 1000, systemSqlite());
        // The index stores the values of a, 1 and 2. Once its definition names b, a full check
        // expects 10 and 20 instead.
        ASSERT_EQ (database.execute ("CREATE TABLE t (a, b); CREATE INDEX i ON t (a); INSERT INTO t VALUES (1, 10), (2, 20)"),
                   0);
        EXPECT_FALSE (database.isCorrupted());
        // The index's definition now names the other column: its entries no longer match the rows.
        ASSERT_EQ (database.execute ("PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = 'CREATE INDEX i ON "
                                     "t (b)' WHERE name = 'i'; PRAGMA writable_schema = OFF"),
                   0);
    }
    {
        // With false as the last argument the damaged file is kept, so isCorrupted can report on
        // it and the next opening still finds the damage.
        Database asItIs (dbPath, 1000, systemSqlite(), false);
        // quick_check does not compare index entries with table rows, so it passes here;
        // isCorrupted has to detect more than that.
        EXPECT_EQ (cell (asItIs, "PRAGMA quick_check"), "ok") << "every page and record is sound";
        EXPECT_TRUE (asItIs.isCorrupted());
    }
    mSink.Clear();

    Database database (dbPath, 1000, systemSqlite());

    EXPECT_TRUE (mSink.Contains ("database", "notice", "ReCreateDatabase"));
    // Recovery starts from an empty file: the table and its rows are gone, not repaired.
    EXPECT_EQ (database.count ("SELECT COUNT(*) FROM sqlite_master"), 0u);
}

TEST_F (DatabaseTest, RowFunctions)
{
    Database database (dbPath, 1000, systemSqlite());
    ASSERT_EQ (database.execute ("CREATE TABLE t (a, b); INSERT INTO t VALUES (1, NULL), (2, 3)"), 0);

    std::string value = "before";
    // Two columns are not a single cell: the call succeeds but leaves the value alone.
    EXPECT_EQ (database.getCell ("SELECT a, b FROM t", value), 0);
    EXPECT_EQ (value, "before");
    // With one column and several rows, the last row wins.
    EXPECT_EQ (database.getCell ("SELECT a FROM t ORDER BY a", value), 0);
    EXPECT_EQ (value, "2");

    std::vector<std::string> values;
    EXPECT_EQ (database.getResultsAsVector ("SELECT a, b FROM t ORDER BY a", values), 0);
    // Cells are appended row by row and NULL is skipped, so (1, NULL) and (2, 3) give three
    // values. A value's position therefore does not tell its column.
    EXPECT_EQ (values, (std::vector<std::string>{"1", "2", "3"}));

    std::map<std::string, std::string> row;
    database.getResultsAsMap ("SELECT a, b FROM t ORDER BY a", row);
    // Rows share one map keyed by column name, so the second row's a replaces the first's.
    EXPECT_EQ (row, (std::map<std::string, std::string>{{"a", "2"}, {"b", "3"}}));

    std::vector<std::map<std::string, std::string>> rows;
    database.getMultiRowsAsMaps ("SELECT a, b FROM t ORDER BY a", rows);
    ASSERT_EQ (rows.size(), 2u);
    // The first row's b is NULL and gets no key, leaving only a.
    EXPECT_EQ (rows[0].size(), 1u);

    EXPECT_EQ (database.count ("SELECT COUNT(*) FROM t"), 2u);
}

TEST_F (DatabaseTest, ARowFunctionThatThrowsFailsTheStatementQuietly)
{
    Database database (dbPath, 1000, systemSqlite());
    database.execute ("CREATE TABLE t (a); INSERT INTO t VALUES ('not a number')");

    // The text cannot be converted to a number. The exception stays inside the call, which answers
    // 0 and logs the statement as failed; forEachRow, by contrast, lets exceptions through.
    EXPECT_EQ (database.count ("SELECT a FROM t"), 0u);
    EXPECT_TRUE (mSink.Contains ("[execute] PREVIOUS CMD THROW"));
    EXPECT_TRUE (mSink.Contains ("[execute] query failed with error code 1 "));
}

TEST_F (DatabaseTest, EachRowReadsIntegersAsIntegersAndEverythingElseAsText)
{
    Database database (dbPath, 1000, systemSqlite());
    // The column v has no declared type, so each value keeps the storage class it was written
    // with. The keys are assigned 1 to 5 in this order.
    ASSERT_EQ (database.execute ("CREATE TABLE t (k INTEGER PRIMARY KEY, v); INSERT INTO t (v) VALUES "
                                 "(-9223372036854775808), (NULL), (2.5), ('7'), (x'37')"),
               0);

    std::vector<std::string> seen;
    EXPECT_EQ (database.forEachRow ("SELECT k, v FROM t ORDER BY k",
                                    [&seen] (const Database::Row& row)
                                    {
                                        const auto cell = row.cell (1);
                                        const char* text = row.text (1);
                                        // Builds "key:kind and integer:text". Dereferencing the
                                        // key is sound because an INTEGER PRIMARY KEY is never
                                        // NULL.
                                        seen.push_back (std::to_string (*row.integer (0)) + ":"
                                                        + (cell.null ? "null" : "") + (cell.integer ? "int " : "")
                                                        + (cell.integer ? std::to_string (*cell.integer) : "") + ":"
                                                        + (text != nullptr ? text : "-"));
                                    }),
               0);
    // The text '7' is not turned into an integer, and the blob x'37' reads as "7" because 0x37 is
    // that character. The first value is the lowest 64-bit integer, which must survive without
    // overflow.
    EXPECT_EQ (seen, (std::vector<std::string>{"1:int -9223372036854775808:-9223372036854775808", "2:null:-", "3::2.5", "4::7", "5::7"}));

    // An exception from the row function ends the statement, which stays usable.
    EXPECT_THROW (database.forEachRow ("SELECT k FROM t", [] (const Database::Row&)
                                       { throw std::runtime_error ("stop"); }),
                  std::runtime_error);
    int rows = 0;
    EXPECT_EQ (database.forEachRow ("SELECT k FROM t", [&rows] (const Database::Row&)
                                    { ++rows; }),
               0);
    EXPECT_EQ (rows, 5);

    mSink.Clear();
    EXPECT_NE (database.forEachRow ("SELECT nothing FROM nowhere", [] (const Database::Row&) {}), 0);
    EXPECT_TRUE (mSink.Contains ("[execute] query failed with error code 1 "));
}

TEST_F (DatabaseTest, BoundValuesAreStoredRawAndEscapingIsForSqlText)
{
    Database database (dbPath, 1000, systemSqlite());
    database.execute ("CREATE TABLE t (name TEXT)");

    EXPECT_EQ (database.execute ("INSERT INTO t (name) VALUES (?)", {SqlValue (std::string ("O'Brien"))}), 0);
    EXPECT_EQ (cell (database, "SELECT name FROM t"), "O'Brien");
    // The doubled quote is SQL syntax only: the parser folds it back to one, so it matches the raw
    // value bound above.
    EXPECT_EQ (cell (database, "SELECT COUNT(*) FROM t WHERE name = '" + Database::escapeParam ("O'Brien") + "'"), "1");
    EXPECT_EQ (cell (database, "SELECT COUNT(*) FROM t WHERE name = ?", {SqlValue (std::string ("O'Brien"))}), "1");
    // A placeholder without a value is refused. SQLite alone would treat it as NULL and insert the
    // row.
    EXPECT_NE (database.execute ("INSERT INTO t (name) VALUES (?)", std::vector<SqlValue>()), 0);

    // Every quote is doubled, even in text that looks escaped already, so escaping must be applied
    // exactly once.
    const std::pair<std::string, std::string> cases[] = {{"", ""}, {"plain", "plain"}, {"a'b", "a''b"}, {"''", "''''"}};
    for (const auto& [text, escaped] : cases)
        EXPECT_EQ (Database::escapeParam (text), escaped) << text;
}

TEST_F (DatabaseTest, DatesAreWholeSecondsSinceTheEpoch)
{
    // std::time reads the kernel's coarse clock, which may still show the
    // second before the one the system clock has just begun.
    const auto now = []
    {
        return static_cast<std::uint64_t> (
            std::chrono::duration_cast<std::chrono::seconds> (std::chrono::system_clock::now().time_since_epoch()).count());
    };
    // Bounds taken on both sides of the call allow for a second that ticks over in between.
    const auto before = now();
    const std::string date = Database::getDate();
    const auto after = now();

    EXPECT_EQ (date.find_first_not_of ("0123456789"), std::string::npos);
    EXPECT_GE (std::stoull (date), before);
    EXPECT_LE (std::stoull (date), after);
}

TEST_F (DatabaseTest, ScopedTransactionRollsBackUnlessCommitted)
{
    Database database (dbPath, 1000, systemSqlite());
    database.execute ("CREATE TABLE t (a)");
    {
        ScopedTransaction transaction (database);
        database.execute ("INSERT INTO t VALUES (1)");
    }
    // Counted after the scope closes, because the rollback happens when the transaction object is
    // destroyed.
    EXPECT_EQ (database.count ("SELECT COUNT(*) FROM t"), 0u);
    // Drops the first block's output, so a ROLLBACK found later could only come from the committed
    // transaction.
    mSink.Clear();
    {
        ScopedTransaction transaction (database);
        database.execute ("INSERT INTO t VALUES (1)");
        transaction.commit();
    }
    EXPECT_EQ (database.count ("SELECT COUNT(*) FROM t"), 1u);
    EXPECT_FALSE (mSink.Contains ("ROLLBACK"));
}

TEST_F (DatabaseTest, ABusyStatementIsTriedFourTimes)
{
    Database writer (dbPath, 0, systemSqlite());
    writer.execute ("CREATE TABLE t (a)");
    Database blocked (dbPath, 0, systemSqlite());
    // BEGIN IMMEDIATE takes the write lock at once and holds it until the COMMIT below.
    ASSERT_EQ (writer.execute ("BEGIN IMMEDIATE"), 0);
    writer.execute ("INSERT INTO t VALUES (1)");
    mSink.Clear();

    const auto start = std::chrono::steady_clock::now();
    const int result = blocked.execute ("INSERT INTO t VALUES (2)");
    const auto elapsed = std::chrono::steady_clock::now() - start;

    // 5 is SQLITE_BUSY, handed to the caller once the tries are used up.
    EXPECT_EQ (result, 5);
    // Four tries have three pauses between them, 3 x 50 = 150 ms. Only a lower bound is checked,
    // so a slow machine cannot fail the test.
    EXPECT_GE (elapsed, std::chrono::milliseconds (150)); // three 50 ms pauses
    // The failure is logged once for the whole call, not once per try.
    EXPECT_EQ (mSink.Count ("[execute] query failed with error code 5 "), 1u);
    writer.execute ("COMMIT");
    // The same connection succeeds as soon as the lock is released, so giving up earlier left it
    // usable.
    EXPECT_EQ (blocked.execute ("INSERT INTO t VALUES (2)"), 0);
}

} // namespace
} // namespace JuceQuorvelLib
} // namespace Quorvel
